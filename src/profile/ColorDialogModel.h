#pragma once

#include "profile/ColorTable.h"

// What the colour dialog edits: the colour table itself, so that the screens show each
// choice at once, with the colours as they were when the dialog opened kept for Cancel.
class CColorDialogModel {
public:
    explicit CColorDialogModel(CColorTable& colors) : m_colors(colors), m_opened(colors) {}

    const Rgb& Color(int index) const { return m_colors[index]; }
    void SetColor(int index, const Rgb& rgb) { m_colors[index] = rgb; }
    // The colour picker's own custom colours, saved with the table.
    std::array<Rgb, CUSTOM_COLOR_COUNT>& Custom() { return m_colors.custom; }

    // "Defaults" answered with Yes: the eighteen colours go back to their defaults; the
    // picker's custom colours stay.
    void ResetToDefaults() { m_colors.ResetToDefaults(); }
    // Cancel: every colour as it was when the dialog opened.
    void Revert() { m_colors = m_opened; }
    bool Changed() const {
        return m_colors.table != m_opened.table || m_colors.custom != m_opened.custom;
    }

private:
    CColorTable& m_colors;
    CColorTable m_opened;
};
