/*
 * Expands a reaction text in four stages: arguments and capture slots, then @ variables, then $if
 * conditions, then $ script commands. CMarkedText carries the literal marks through every stage,
 * so characters taken from server text stay data. The plain overloads drop the marks and return
 * only the text.
 */
#include "input/AliasExpansion.h"
#include "input/CommandPipeline.h"
#include "input/Conditions.h"
#include "input/InputSession.h"
#include "input/Variables.h"
#include "profile/ZezConfig.h"

void CCommandPipeline::ExpandReaction(std::string_view text, std::string& out,
                                      const CaptureSlots* captures) {
    // Without explicit captures, the trigger's own capture slots are used and their text is marked
    // literal.
    ExpandReaction(text, out, captures, captures == nullptr);
}

void CCommandPipeline::ExpandReaction(std::string_view text, std::string& out,
                                      const CaptureSlots* captures, bool literalCaptures) {
    CMarkedText marked;
    ExpandMarked(text, marked, captures, literalCaptures);
    out = std::move(marked.text);
}

void CCommandPipeline::ExpandMarked(std::string_view text, CMarkedText& out,
                                    const CaptureSlots* captures, bool literalCaptures) {
    const CWorkScope scope(*this);
    out = CMarkedText();
    // The first character of AliasGlobChar, or '\0' when it is empty.
    const char globChar = m_config.AliasGlobChar.empty() ? '\0' : m_config.AliasGlobChar[0];
    const CaptureSlots& slots = captures != nullptr ? *captures : m_triggerCaptures;
    const CMarkedText arguments = ExpandArguments(text, slots, globChar, literalCaptures);
    const CMarkedText substituted = SubstituteVariables(arguments, m_config.vars);
    CMarkedText resolved;
    // When EvaluateConditions returns 0, the script stage is skipped and out stays the empty text
    // set above.
    if (EvaluateConditions(substituted, resolved, [this](std::string_view e) { ScreenLine(e); }) ==
        0) {
        return;
    }
    RunScriptStage(resolved, out);
}

void CCommandPipeline::RunScriptStage(const CMarkedText& text, CMarkedText& out) {
    ScriptState state;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Literal characters read as '\0', so a $ from server text is copied as data inside the
        // surrounding run.
        if (text.Syntax(i) != '$') {
            std::size_t next = i + 1;
            while (next < n && text.Syntax(next) != '$') {
                ++next;
            }
            out.AppendFrom(text, i, next - i);
            i = next;
            continue;
        }
        // Several $ in a row count as one, and a $ at the very end is dropped.
        while (text.Syntax(i) == '$') {
            ++i;
        }
        if (i >= n) {
            break;
        }
        // The keyword ends at a space, a line end, "(" or a literal character.
        std::size_t end = i;
        while (end < n) {
            const char c = text.Syntax(end);
            if (c == '\0' || c == ' ' || IsLineEnd(c) || c == '(') {
                break;
            }
            ++end;
        }
        const std::string_view keyword = std::string_view(text.text).substr(i, end - i);
        const ScriptArgs args{std::string_view(text.text).substr(end),
                              std::string_view(text.marks).substr(end)};
        // The handler reports how much of the argument it used, and scanning resumes right after
        // that part.
        const int consumed = RunScriptCommand(keyword, args, state);
        i = end + static_cast<std::size_t>(consumed);
        if (state.stop) {
            break;
        }
    }
}
