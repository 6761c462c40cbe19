#include "automation/Automation.h"
#include "profile/ColorRef.h"
#include "profile/ZezConfig.h"

std::optional<HiliteColors> CAutomation::FindHilite(std::string_view text) {
    if (m_config.hilites.empty()) {
        return std::nullopt;
    }
    const CLineSignature signature(text);
    m_hilitePatterns.Refresh(m_config.hilites, Scan());
    for (std::size_t i = 0; i < m_hilitePatterns.Size(); ++i) {
        const auto& [filter, hilite] = m_hilitePatterns.At(i);
        if (filter.MayMatch(signature) && m_hilitePatterns.Match(i, text, m_captures)) {
            return HiliteColors{color_ref::ToRgb(hilite->fgColor),
                                color_ref::ToRgb(hilite->bgColor)};
        }
    }
    return std::nullopt;
}
