#pragma once

#include "input/Variables.h"
#include "profile/Records.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A colour as 0x00BBGGRR (Records.h).
inline constexpr ColorRef StatRgb(unsigned r, unsigned g, unsigned b) {
    return static_cast<ColorRef>(r | (g << 8) | (b << 16));
}
inline constexpr ColorRef STAT_TEXT_COLOR = StatRgb(210, 210, 210);
inline constexpr ColorRef STAT_FRAME_COLOR = StatRgb(128, 128, 128);
inline constexpr ColorRef STAT_BAR_LOW = StatRgb(250, 10, 10);
inline constexpr ColorRef STAT_BAR_MIDDLE = StatRgb(250, 250, 10);
inline constexpr ColorRef STAT_BAR_HIGH = StatRgb(10, 250, 10);

// A rectangle that excludes its right and bottom edges.
struct StatRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const StatRect&) const = default;
};

// One thing the stat window draws, in order.
struct StatDraw {
    enum Kind {
        Text,        // text at (rect.left, rect.top) on one line
        WrappedText, // text word-wrapped inside rect
        Frame,       // a one-pixel frame around rect
        Bar,         // rect filled
    };
    Kind kind = Text;
    StatRect rect;
    ColorRef color = STAT_TEXT_COLOR;
    std::string text;

    bool operator==(const StatDraw&) const = default;
};

// The width in pixels of a text in the stat window's font.
using StatTextWidth = std::function<int(std::string_view)>;

// What the statlets draw, in list order, for a window of the given width.
std::vector<StatDraw> LayoutStatlets(const std::list<StatletRec>& statlets, const UserVarList& vars,
                                     const StatTextWidth& width, int windowWidth);
