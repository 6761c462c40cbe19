// The first pass over a chunk's lines: which tags, gags and display triggers apply.

#include "automation/Automation.h"
#include "automation/AutomationHost.h"
#include "automation/LineEntry.h"
#include "automation/LineSplit.h"
#include "automation/StripControlCodes.h"
#include "automation/TriggerScan.h"
#include "automation/WebTag.h"
#include "profile/ZezConfig.h"

namespace {

// Only triggers with a display half take part in the marking: a route, a sound or a
// replacement.
bool HasDisplayHalf(const TriggerRec& trigger) {
    return trigger.route != 0 || trigger.playSound || trigger.replace;
}

} // namespace

void CAutomation::RefreshTriggers() {
    if (m_triggerPatterns.Refresh(m_config.triggers, Scan(), m_config.automationEdits.Value())) {
        m_displayTriggers = 0;
        for (std::size_t i = 0; i < m_triggerPatterns.Size(); ++i) {
            m_displayTriggers += HasDisplayHalf(*m_triggerPatterns.At(i).record) ? 1 : 0;
        }
    }
}

bool CAutomation::MarkingNeeded(std::string_view chunk) {
    if (!m_config.gags.empty() || m_config.WebWin) {
        return true;
    }
    if (!m_triggersOff && !m_config.triggers.empty()) {
        RefreshTriggers();
        if (m_displayTriggers > 0) {
            return true;
        }
    }
    // Only a sound tag could change a line.
    return m_config.MSPActive && HoldsSoundTag(chunk);
}

bool CAutomation::HoldsSoundTag(std::string_view chunk) {
    // A tag starts with "!!": a line without a '!' holds none (stripping only takes bytes
    // away), and most chunks have none at all.
    if (chunk.find('!') == std::string_view::npos) {
        return false;
    }
    std::string stripped;
    for (const std::string_view line : SplitLines(chunk)) {
        if (line.find('!') == std::string_view::npos) {
            continue;
        }
        stripped.assign(line);
        StripControlCodes(stripped);
        if (ParseMspTag(stripped)) {
            return true;
        }
    }
    return false;
}

void CAutomation::MarkLine(LineEntry& entry) {
    entry.stripped = entry.text;
    StripControlCodes(entry.stripped, m_config.modern.Utf8 != 0);
    const std::string& stripped = entry.stripped;
    if (stripped.empty()) {
        return;
    }
    if (m_config.WebWin && FindWebWindowTag(stripped, entry.webAddress)) {
        DebugStatus("VozEvuz: Initial Zez tag detected: " + entry.webAddress + "...");
        entry.webTag = true;
    }
    if (m_config.MSPActive) {
        entry.msp = ParseMspTag(stripped);
        if (entry.msp) {
            DebugStatus("VozEvuz: Initial MSP tag detected: " + stripped + "...");
        }
    }
    entry.gagged = IsGagged(stripped);
    if (!m_triggersOff) {
        MarkTriggers(entry, stripped);
    }
}

void CAutomation::MarkTriggers(LineEntry& entry, std::string_view stripped) {
    RefreshTriggers();
    if (m_displayTriggers == 0) {
        return;
    }
    KeptLine& kept = NextKeptLine();
    kept.text.assign(stripped);
    ForMatchingTriggers(
        stripped, HasDisplayHalf,
        [this, &entry](const TriggerRec& trigger) {
            if (trigger.playSound) {
                entry.sound = true;
                if (!trigger.soundFile.empty()) {
                    entry.soundFile = trigger.soundFile;
                }
            }
            // The last matching trigger decides, also when it routes nowhere.
            entry.route = trigger.route;
            if (trigger.replace) {
                entry.replaced = true;
                if (!trigger.replaceText.empty()) {
                    entry.replacement = m_host.ExpandReaction(trigger.replaceText);
                }
            }
            return true;
        },
        &kept);
}

CAutomation::KeptLine& CAutomation::NextKeptLine() {
    if (m_keptCount == m_keptLines.size()) {
        m_keptLines.emplace_back();
    }
    KeptLine& kept = m_keptLines[m_keptCount++];
    kept.candidates.build = 0;
    return kept;
}

const CPatternList<TriggerRec>::Kept* CAutomation::KeptCandidatesFor(std::string_view text) {
    // Rows come in the order of their lines; a line without a row (blank) is passed over.
    // A row is the start of its line (a wrapped line's later rows are looked up anew).
    constexpr std::size_t LOOK_AHEAD = 2;
    for (std::size_t i = m_keptCursor; i < m_keptCount && i < m_keptCursor + LOOK_AHEAD; ++i) {
        const KeptLine& kept = m_keptLines[i];
        if (std::string_view(kept.text).starts_with(text)) {
            const auto* known = m_triggerPatterns.KnownCandidates(kept.candidates);
            if (known != nullptr) {
                m_keptCursor = i + 1;
            }
            return known;
        }
    }
    return nullptr;
}
