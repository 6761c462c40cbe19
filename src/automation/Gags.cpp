#include "automation/Automation.h"
#include "profile/ZezConfig.h"

bool CAutomation::IsGagged(std::string_view text) {
    if (m_config.gags.empty()) {
        return false;
    }
    bool gagged = false;
    m_gagPatterns.Refresh(m_config.gags, Scan(), m_config.automationEdits.Value());
    // Every gag is tested: each match fills the capture slots.
    m_gagPatterns.ForCandidates(text, [&](std::size_t i) {
        if (m_gagPatterns.Match(i, text, m_captures)) {
            gagged = true;
        }
        return true;
    });
    return gagged;
}
