/*
 * Carries submitted text to the connection. SendInputText cuts it into lines and checks each for
 * spam, SendSplitCommands cuts lines on the CmdSplit characters, and RunRepeated applies a
 * "$<count> " prefix. ProcessCommand tries a speedwalk, then an alias, then a script command, and
 * otherwise sends the line with nicks replaced. A work scope per line holds one budget that every
 * command, alias expansion and speedwalk step draws from.
 */
#include "input/CommandPipeline.h"

#include "input/InputSession.h"
#include "input/InputText.h"
#include "input/MarkedText.h"
#include "input/Speedwalk.h"
#include "input/Variables.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"

namespace {

constexpr std::string_view SPAM_MESSAGE =
    "VozEvuz: Spam Limit hit, not sending text (Config->Misc to edit).";
constexpr std::string_view SPAM_CAPTION = "Error...";
constexpr std::string_view BUDGET_MESSAGE =
    "VozEvuz: Too many commands from one line, the rest is dropped.";

} // namespace

// Only a reference to triggerCaptures is kept, so the session's slots must outlive the pipeline.
CCommandPipeline::CCommandPipeline(CZezConfig& config, UiHost& ui, InputSession& session,
                                   const CaptureSlots& triggerCaptures)
    : m_config(config), m_triggerCaptures(triggerCaptures), m_ui(ui), m_session(session) {}

void CCommandPipeline::Status(std::string_view text) {
    m_session.ShowMessage(text, false);
}

void CCommandPipeline::DebugStatus(std::string_view text) {
    if (m_config.ClientDebug) {
        m_session.ShowMessage(text, false);
    }
}

void CCommandPipeline::ScreenLine(std::string_view text) {
    m_session.ShowMessage(text, true);
}

// Nested scopes share one budget: only the outermost refills it and clears the reported flag, and
// the destructor never restores it.
CCommandPipeline::CWorkScope::CWorkScope(CCommandPipeline& pipeline) : m_pipeline(pipeline) {
    if (m_pipeline.m_workDepth++ == 0) {
        m_pipeline.m_budget = MAX_EXPANSIONS_PER_LINE;
        m_pipeline.m_budgetReported = false;
    }
}

CCommandPipeline::CWorkScope::~CWorkScope() {
    --m_pipeline.m_workDepth;
}

bool CCommandPipeline::ChargeExpansion() {
    // Work outside a line or a reaction has no budget to run out of.
    if (m_workDepth == 0) {
        return true;
    }
    if (m_budget > 0) {
        --m_budget;
        return true;
    }
    // Only the first refusal after a refill posts the message; later refusals stay silent.
    if (!m_budgetReported) {
        m_budgetReported = true;
        Status(BUDGET_MESSAGE);
    }
    return false;
}

void CCommandPipeline::SendInputText(std::string_view text, bool addToHistory, bool echo) {
    const CWorkScope scope(*this);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A trailing line feed adds no empty last piece; "a\n\nb" gives "a", "" and "b".
        const std::size_t lf = text.find('\n', pos);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        const std::string_view piece = text.substr(pos, end - pos);
        pos = lf == std::string_view::npos ? text.size() : lf + 1;
        // A refused repeat is neither put in history nor sent.
        if (IsSpamRepeat(piece)) {
            continue;
        }
        if (addToHistory) {
            m_session.AddToHistory(piece.substr(0, MAX_HISTORY_ENTRY));
        }
        SendSplitCommands(piece, echo);
    }
}

bool CCommandPipeline::IsSpamRepeat(std::string_view piece) {
    if (piece != lastSent) {
        repeatCount = 0;
        lastSent = std::string(piece);
        return false;
    }
    // A refused piece leaves lastSent as it is, so the same text keeps being refused until a
    // different piece arrives. With InbufSpamLines "3", identical pieces count 0, 1, 2, 3, and the
    // fourth is refused.
    repeatCount = WrapAdd(repeatCount, 1);
    if (repeatCount < ParseDecimalWrapping(m_config.InbufSpamLines)) {
        return false;
    }
    m_ui.MessageBox(SPAM_MESSAGE, SPAM_CAPTION);
    return true;
}

void CCommandPipeline::SendSplitCommands(std::string_view line, bool echo) {
    const std::string& separators = m_config.CmdSplit;
    if (separators.empty() || line.find_first_of(separators) == std::string_view::npos) {
        std::string command(line);
        RunRepeated(command, echo);
        return;
    }
    std::string_view rest = line;
    while (!rest.empty()) {
        const std::size_t cut = rest.find_first_of(separators);
        std::string segment(rest.substr(0, cut));
        // With CmdSplit ";", the line "n;;s" runs "n", then an empty segment that runs nothing,
        // then "s". A trailing separator adds no empty segment.
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (!RunRepeated(segment, echo)) {
            return;
        }
    }
}

bool CCommandPipeline::RunRepeated(std::string& segment, bool echo) {
    int n = ParseRepeatCount(segment);
    if (n > MAX_REPEAT_COUNT) {
        Status("VozEvuz: Repeat count limited to " + std::to_string(MAX_REPEAT_COUNT) + ".");
        n = MAX_REPEAT_COUNT;
    }
    for (int k = 0; k < n; ++k) {
        if (!ProcessCommand(segment, echo)) {
            return false;
        }
    }
    return true;
}

int CCommandPipeline::ParseRepeatCount(std::string& segment) {
    if (segment.empty()) {
        return 0;
    }
    // Only "$" followed by a digit is a repeat prefix; any other segment runs once.
    if (segment.size() < 2 || segment[0] != '$' || !IsDigit(segment[1])) {
        return 1;
    }
    // For "$3 look" the count is read from "3 look" and the segment becomes "look". A prefix with
    // no blank after it clears the segment and runs nothing.
    std::size_t i = segment.find_first_not_of('$');
    const int count = ParseDecimalWrapping(std::string_view(segment).substr(i));
    const std::size_t space = segment.find(' ');
    if (space == std::string::npos) {
        segment.clear();
        return 0;
    }
    segment.erase(0, space + 1);
    return count;
}

bool CCommandPipeline::ProcessCommand(std::string_view command, bool echo) {
    if (!ChargeExpansion()) {
        return false;
    }
    // A speedwalk or alias counts as handled. Returning false once the budget message is posted
    // stops the rest of the line.
    if (TrySpeedwalk(command, echo) || ExpandAlias(command, echo)) {
        return !m_budgetReported;
    }
    // A variable's server text is data here too: it never starts a command.
    const CMarkedText substituted = SubstituteVariables(CMarkedText(command), m_config.vars);
    if (substituted.Syntax(0) == '$' && !m_config.LocalIgnore) {
        const std::string_view text = substituted.text;
        std::size_t end = 1;
        while (end < text.size() && !IsBlank(text[end])) {
            ++end;
        }
        // The keyword runs from after the '$' to the first blank, and the arguments and their
        // marks both start at that blank.
        const std::string_view keyword = text.substr(1, end - 1);
        ScriptState state;
        RunScriptCommand(
            keyword, ScriptArgs{text.substr(end), std::string_view(substituted.marks).substr(end)},
            state);
        return true;
    }
    std::string work = SubstituteNicks(substituted.text);
    if (!m_session.IsConnected()) {
        ScreenLine("Not connected...");
        return false;
    }
    return m_session.SendLine(work, echo, false) >= 0;
}

std::string CCommandPipeline::SubstituteNicks(std::string text) const {
    // Nicks apply in config order, each to the result of the one before, replacing non-overlapping
    // occurrences left to right: abbrev "xx" with standsFor "the warrior" turns "kill xx" into
    // "kill the warrior".
    for (const NickRec& nick : m_config.nicks) {
        // An empty abbreviation would match everywhere; a longer one than a name can be
        // is not a valid nick.
        if (nick.standsFor.empty() || nick.abbrev.empty() || nick.abbrev.size() > MAX_NAME) {
            continue;
        }
        std::string result;
        std::size_t pos = 0;
        for (std::size_t hit = text.find(nick.abbrev); hit != std::string::npos;
             hit = text.find(nick.abbrev, pos)) {
            AppendCut(result, std::string_view(text).substr(pos, hit - pos));
            AppendCut(result, nick.standsFor);
            pos = hit + nick.abbrev.size();
            // Once the result reaches MAX_EXPANSION, the rest of the text is dropped rather than
            // appended.
            if (result.size() >= MAX_EXPANSION) {
                pos = text.size();
                break;
            }
        }
        AppendCut(result, std::string_view(text).substr(pos));
        text = std::move(result);
    }
    return text;
}

bool CCommandPipeline::TrySpeedwalk(std::string_view text, bool echo) {
    if (!m_config.Speedwalk || text.empty()) {
        return false;
    }
    const CMarkedText substituted = SubstituteVariables(CMarkedText(text), m_config.vars);
    // Server text in a variable is never taken for directions and counts.
    if (substituted.AnyLiteral()) {
        return false;
    }
    const std::optional<std::vector<SpeedwalkStep>> steps = ParseSpeedwalk(substituted.text);
    if (!steps) {
        return false;
    }
    // Each sent step is charged. A spent budget or failed send ends the walk but still reports it
    // handled, so the text is not also tried as an alias.
    for (const SpeedwalkStep& step : *steps) {
        for (int k = 0; k < step.count; ++k) {
            // Once the connection is gone the remaining steps have nowhere to go.
            if (!ChargeExpansion() || m_session.SendLine(step.text, echo, false) < 0) {
                return true;
            }
        }
    }
    return true;
}

void CCommandPipeline::StartAliasRecording() {
    m_recorder.StartAliasRecording(m_config, m_ui);
}

void CCommandPipeline::FinishAliasRecording() {
    m_recorder.FinishAliasRecording(m_config, m_ui);
}
