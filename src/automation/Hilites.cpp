#include "automation/Automation.h"
#include "profile/ZezConfig.h"

namespace {

constexpr unsigned CHANNEL_BITS = 8;
constexpr ColorRef CHANNEL_MASK = 0xFF;

// A stored colour is 0x00BBGGRR.
Rgb ToRgb(ColorRef color) {
    return {static_cast<std::uint8_t>(color & CHANNEL_MASK),
            static_cast<std::uint8_t>((color >> CHANNEL_BITS) & CHANNEL_MASK),
            static_cast<std::uint8_t>((color >> (2 * CHANNEL_BITS)) & CHANNEL_MASK)};
}

} // namespace

std::optional<HiliteColors> CAutomation::FindHilite(std::string_view text) {
    if (m_config.hilites.empty()) {
        return std::nullopt;
    }
    const CLineSignature signature(text);
    m_hilitePatterns.Refresh(m_config.hilites, Scan());
    for (std::size_t i = 0; i < m_hilitePatterns.Size(); ++i) {
        const auto& [filter, hilite] = m_hilitePatterns.At(i);
        if (filter.MayMatch(signature) && m_hilitePatterns.Match(i, text, m_captures)) {
            return HiliteColors{ToRgb(hilite->fgColor), ToRgb(hilite->bgColor)};
        }
    }
    return std::nullopt;
}
