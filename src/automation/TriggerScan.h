#pragma once

// The scan that both trigger passes share; only their sources include it, as it needs the
// configuration whole.

#include "automation/Automation.h"
#include "profile/ZezConfig.h"

template <class TakesPart, class Act>
void CAutomation::ForMatchingTriggers(std::string_view line, TakesPart takesPart, Act act) {
    RefreshTriggers();
    const auto enabled = [&](std::size_t i) {
        const TriggerRec& record = *m_triggerPatterns.At(i).record;
        return takesPart(record) && !record.disabled && !m_config.IsGroupDisabled(record.group);
    };
    m_triggerPatterns.ForCandidates(line, enabled, [&](std::size_t i) {
        return !m_triggerPatterns.Match(i, line, m_captures) ||
               act(*m_triggerPatterns.At(i).record);
    });
}
