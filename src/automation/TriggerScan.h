#pragma once

// The scan that both trigger passes share; only their sources include it, as it needs the
// configuration whole.

#include "automation/Automation.h"
#include "profile/ZezConfig.h"

template <class TakesPart, class Act>
void CAutomation::ForMatchingTriggers(std::string_view line, TakesPart takesPart, Act act) {
    const CLineSignature signature(line);
    m_triggerPatterns.Refresh(m_config.triggers, Scan());
    for (std::size_t i = 0; i < m_triggerPatterns.Size(); ++i) {
        const auto& [filter, record] = m_triggerPatterns.At(i);
        if (!filter.MayMatch(signature) || !takesPart(*record) || record->disabled ||
            m_config.IsGroupDisabled(record->group) ||
            !m_triggerPatterns.Match(i, line, m_captures)) {
            continue;
        }
        if (!act(*record)) {
            return;
        }
    }
}
