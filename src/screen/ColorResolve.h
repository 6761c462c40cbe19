#pragma once

#include "profile/ColorTable.h"
#include "screen/ExtendedColours.h"

#include <cstdint>

// How one cell is drawn: text and background colour, and whether the underlined URL
// font is selected.
struct CellColors {
    Rgb text;
    Rgb back;
    bool urlFont = false;

    friend bool operator==(const CellColors&, const CellColors&) = default;
};

// Colours of a cell with the given attribute word. useTableColors is the ColorCheck
// setting. A URL cell and a cell with no colour bit keep some colours of the cell drawn
// before, so the painter passes the previous result (or the window's colours) in.
// Extended colours (when given) replace the text or background the bits give; reverse
// video then swaps them.
CellColors ResolveColors(std::uint32_t attr, bool useTableColors, const CColorTable& colors,
                         const CellColors& previous, const ExtendedColour* extended = nullptr);

// The colours of a selected cell.
inline constexpr Rgb SELECTED_TEXT{0, 0, 0};
inline constexpr Rgb SELECTED_BACK{230, 230, 230};
inline constexpr Rgb URL_TEXT{0, 210, 210};
