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
    m_hilitePatterns.Refresh(m_config.hilites, Scan());
    // The first hilite in list order that matches decides.
    std::optional<HiliteColors> colors;
    m_hilitePatterns.ForCandidates(text, [&](std::size_t i) {
        if (!m_hilitePatterns.Match(i, text, m_captures)) {
            return true;
        }
        const HiliteRec& hilite = *m_hilitePatterns.At(i).record;
        colors = HiliteColors{ToRgb(hilite.fgColor), ToRgb(hilite.bgColor)};
        return false;
    });
    return colors;
}
