/*
 * Turns an input line into alias arguments and expands an alias body. AliasWord takes the
 * lower-cased first word, AliasCaptures splits what follows into ten slots, and ExpandArguments
 * replaces %-references in the body with those slots. ExpandAlias joins these inside the pipeline
 * and sends the result as a speedwalk or as one line.
 */
#include "input/AliasExpansion.h"

#include "input/CommandPipeline.h"
#include "input/InputSession.h"
#include "input/InputText.h"
#include "profile/ZezConfig.h"

#include <algorithm>

// For "  Kill orc" the word is "kill" and end is 6, the index of the blank after it; end is
// written even when the word is refused.
std::optional<std::string> AliasWord(std::string_view text, std::size_t* end) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    std::string word;
    for (; i < text.size() && !IsBlank(text[i]); ++i) {
        word += ToLower(text[i]);
    }
    if (end != nullptr) {
        *end = i;
    }
    // No alias name is longer, so a longer word is refused rather than cut to a match.
    if (word.empty() || word.size() > MAX_NAME) {
        return std::nullopt;
    }
    return word;
}

CaptureSlots AliasCaptures(std::string_view rest) {
    CaptureSlots slots;
    std::size_t i = 0;
    while (i < rest.size() && IsBlank(rest[i])) {
        ++i;
    }
    // Slot 0 keeps the rest after leading blanks, trailing blanks included. For "bob  the sword",
    // slots 1 to 3 get "bob", "the" and "sword", and slots 4 to 9 stay empty.
    slots.Set(0, rest.substr(i));
    for (std::size_t slot = 1; slot < CaptureSlots::COUNT; ++slot) {
        while (i < rest.size() && IsBlank(rest[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < rest.size() && !IsBlank(rest[i])) {
            ++i;
        }
        slots.Set(slot, rest.substr(start, i - start));
    }
    return slots;
}

CMarkedText ExpandArguments(std::string_view text, const CaptureSlots& slots, char globChar,
                            bool literal) {
    CMarkedText out;
    std::size_t i = 0;
    // The limit is checked before each piece, so the output can pass MAX_EXPANSION by the last
    // piece appended.
    while (i < text.size() && out.size() < MAX_EXPANSION) {
        if (text[i] != '%') {
            const std::size_t next = std::min(text.find('%', i), text.size());
            out.Append(text.substr(i, next - i), false);
            i = next;
            continue;
        }
        std::size_t run = 0;
        while (i + run < text.size() && text[i + run] == '%') {
            ++run;
        }
        // A run of percent signs at the very end is copied as it stands.
        if (i + run >= text.size()) {
            out.Append(text.substr(i), false);
            break;
        }
        const char follower = text[i + run];
        if (run == 1 && globChar != '\0' && follower == globChar) {
            out.Append(slots[0], literal);
        } else if (run == 1 && IsDigit(follower)) {
            out.Append(slots[static_cast<std::size_t>(follower - '0')], literal);
        } else {
            out.Append(text.substr(i, run + 1), false);
        }
        i += run + 1;
    }
    return out;
}

bool CCommandPipeline::ExpandAlias(std::string_view text, bool echo, bool literalArgs) {
    if (m_config.aliases.empty()) {
        return false;
    }
    std::size_t wordEnd = 0;
    const std::optional<std::string> word = AliasWord(text, &wordEnd);
    if (!word) {
        return false;
    }
    const auto alias = std::find_if(m_config.aliases.begin(), m_config.aliases.end(),
                                    [&](const AliasRec& a) { return a.name == *word; });
    if (alias == m_config.aliases.end()) {
        return false;
    }
    // A spent budget still returns true, so the word counts as handled and nothing is sent.
    if (!ChargeExpansion()) {
        return true;
    }
    if (m_aliasDepth >= MAX_ALIAS_DEPTH) {
        Status("VozEvuz: Alias " + *word + " runs itself too deeply, not expanded.");
        return true;
    }
    const CaptureSlots slots = AliasCaptures(text.substr(wordEnd));
    // The alias may be renamed or deleted while it runs: expand a copy.
    const std::string aliasText = alias->text;
    CMarkedText out;
    ++m_aliasDepth;
    ExpandMarked(aliasText, out, &slots, literalArgs);
    --m_aliasDepth;
    if (out.size() == 0) {
        return true;
    }
    // Server text is sent as it stands, never walked.
    if (out.AnyLiteral() || !TrySpeedwalk(out.text, echo)) {
        m_session.SendLine(out.text, echo, true);
    }
    return true;
}
