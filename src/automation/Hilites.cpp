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
    std::size_t index = 0;
    for (const HiliteRec& hilite : m_config.hilites) {
        const std::size_t position = index++;
        if (m_hilitePatterns.MayMatch(position, hilite.pattern, Scan(), signature) &&
            m_hilitePatterns.Match(position, text, m_captures)) {
            return HiliteColors{ToRgb(hilite.fgColor), ToRgb(hilite.bgColor)};
        }
    }
    return std::nullopt;
}
