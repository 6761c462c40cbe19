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
        const CCompiledPattern& pattern = m_gagPatterns.At(index++, gag.pattern);
        if (pattern.MayMatch(signature) && pattern.Match(text, m_captures)) {
            gagged = true;
        }
    }
    return gagged;
}
