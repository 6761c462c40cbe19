#pragma once

// The scan that both trigger passes share; only their sources include it, as it needs the
// configuration whole.

#include "automation/Automation.h"
#include "profile/ZezConfig.h"

template <class TakesPart, class Act>
void CAutomation::ForMatchingTriggers(std::string_view line, TakesPart takesPart, Act act,
                                      KeptLine* keep) {
    RefreshTriggers();
    // The command pass over a row reuses the display pass's look-up of its line.
    const auto* known = keep == nullptr ? KeptCandidatesFor(line) : nullptr;
    const auto enabled = [&](std::size_t i) {
        const TriggerRec& record = *m_triggerPatterns.At(i).record;
        return takesPart(record) && !record.disabled && !m_config.IsGroupDisabled(record.group);
    };
    m_triggerPatterns.ForCandidates(
        line, enabled,
        [&](std::size_t i) {
            return !m_triggerPatterns.Match(i, line, m_captures) ||
                   act(*m_triggerPatterns.At(i).record);
        },
        known, keep == nullptr ? nullptr : &keep->candidates);
}
