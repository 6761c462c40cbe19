#include "automation/Automation.h"
#include "profile/ZezConfig.h"

bool CAutomation::IsGagged(std::string_view text) {
    if (m_config.gags.empty()) {
        return false;
    }
    const CLineSignature signature(text);
    bool gagged = false;
    m_gagPatterns.Refresh(m_config.gags, Scan());
    // Every gag is tested: each match fills the capture slots.
    for (std::size_t i = 0; i < m_gagPatterns.Size(); ++i) {
        if (m_gagPatterns.At(i).filter.MayMatch(signature) &&
            m_gagPatterns.Match(i, text, m_captures)) {
            gagged = true;
        }
    }
    return gagged;
}
