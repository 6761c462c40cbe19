/*
 * Looks up a line's colours: the candidate hilite patterns are tried in list order against the
 * text, and the first match gives foreground and background as RGB values.
 */
#include "automation/Automation.h"
#include "profile/ColorRef.h"
#include "profile/ZezConfig.h"

std::optional<HiliteColors> CAutomation::FindHilite(std::string_view text) {
    if (m_config.hilites.empty()) {
        return std::nullopt;
    }
    m_hilitePatterns.Refresh(m_config.hilites, Scan(), m_config.automationEdits.Value());
    // The first hilite in list order that matches decides.
    std::optional<HiliteColors> colors;
    m_hilitePatterns.ForCandidates(text, [&](std::size_t i) {
        if (!m_hilitePatterns.Match(i, text, m_captures)) {
            return true;
        }
        const HiliteRec& hilite = *m_hilitePatterns.At(i).record;
        colors = HiliteColors{color_ref::ToRgb(hilite.fgColor), color_ref::ToRgb(hilite.bgColor)};
        // Returning false ends the walk, so later hilites neither override these colours nor write
        // their captures.
        return false;
    });
    return colors;
}
