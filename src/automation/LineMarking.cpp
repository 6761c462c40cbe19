// The first pass over a chunk's lines: which tags, gags and display triggers apply.

#include "automation/Automation.h"
#include "automation/AutomationHost.h"
#include "automation/LineEntry.h"
#include "automation/StripControlCodes.h"
#include "automation/TriggerScan.h"
#include "automation/WebTag.h"
#include "profile/ZezConfig.h"

bool CAutomation::MarkingNeeded(std::string_view chunk) const {
    if (!m_config.gags.empty() || m_config.WebWin ||
        (!m_triggersOff && !m_config.triggers.empty())) {
        return true;
    }
    // Only a sound tag could change a line, and a tag starts with "!!": a chunk without a
    // '!' holds none (stripping only takes bytes away), so its lines need no look.
    return m_config.MSPActive && chunk.find('!') != std::string_view::npos;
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
    // Only triggers with a display half: a route, a sound or a replacement.
    const auto takesPart = [](const TriggerRec& trigger) {
        return trigger.route != 0 || trigger.playSound || trigger.replace;
    };
    ForMatchingTriggers(stripped, takesPart, [this, &entry](const TriggerRec& trigger) {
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
    });
}
