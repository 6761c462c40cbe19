#include "automation/Automation.h"
#include "profile/ZezConfig.h"

bool CAutomation::IsGagged(std::string_view text) {
    if (m_config.gags.empty()) {
        return false;
    }
    const CLineSignature signature(text);
    bool gagged = false;
    std::size_t index = 0;
    // Every gag is tested: each match fills the capture slots.
    for (const GagRec& gag : m_config.gags) {
        const std::size_t position = index++;
        if (m_gagPatterns.MayMatch(position, gag.pattern, Scan(), signature) &&
            m_gagPatterns.Match(position, text, m_captures)) {
            gagged = true;
        }
    }
    return gagged;
}
