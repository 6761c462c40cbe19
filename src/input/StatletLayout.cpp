/*
 * Turns each statlet record into an ordered list of draw commands (text, wrapped text, frame, bar)
 * for the stat window, and the output order is the draw order. Each record's format and min, max
 * and cur fields have their @variables substituted first, and the numeric fields are then parsed
 * as integers. A horizontal bar puts the optional "name: " label first, then a frame, the fill and
 * the format text to its right. A vertical bar has a frame with the fill rising from its bottom,
 * with the name and format centred below it. Any other type prints the label, then the format
 * word-wrapped up to the window's right edge.
 */
#include "input/StatletLayout.h"

#include "input/InputText.h"

#include <cmath>

namespace {

constexpr int NAME_GAP = 2;           // pixels between a shown name and what follows it
constexpr int HORIZ_BAR_LENGTH = 58;  // full length of a horizontal bar
constexpr int HORIZ_FRAME_RIGHT = 60; // frame and text offsets from the name's end
constexpr int HORIZ_FRAME_TOP = 3;
constexpr int HORIZ_FRAME_BOTTOM = 13;
constexpr int HORIZ_BAR_TOP = 4;
constexpr int HORIZ_BAR_BOTTOM = 12;
constexpr int VERT_BAR_LENGTH = 44;
constexpr int VERT_FRAME_WIDTH = 9;
constexpr int VERT_BAR_RIGHT = 8;
constexpr int VERT_CENTRE = 4;
constexpr int VERT_FIRST_LABEL = 45;
constexpr int VERT_SECOND_LABEL = 57;
// Whole percentages below 15 pick the low colour, below 40 the middle colour, and anything else
// the high colour.
constexpr double LOW_PERCENT = 15.0;
constexpr double MIDDLE_PERCENT = 40.0;
constexpr double PERCENT = 100.0;
// Bars far beyond the frame are cut here, well inside int.
constexpr double BAR_LENGTH_LIMIT = 1.0e6;

// Substitutes @variables into a field and then parses it as a wrapping decimal, so a field "@hp"
// yields that variable's number.
int Value(std::string_view text, const UserVarList& vars) {
    return ParseDecimalWrapping(SubstituteVariables(text, vars));
}

struct BarFill {
    bool valid = false; // max equals min: no bar
    ColorRef color = STAT_BAR_LOW;
    int length = 0;
};

// The fill is the share of the min..max range that cur reaches. For example, min 0, max 200 and
// cur 50 give 25 percent, which picks the middle colour, and a horizontal length of trunc(0.25 *
// 58) = 14. A cur above max gives a length past the frame.
BarFill Fill(const StatletRec& s, const UserVarList& vars, int fullLength) {
    const double lo = Value(s.min, vars);
    const double hi = Value(s.max, vars);
    const double cur = Value(s.cur, vars);
    BarFill fill;
    // Equal bounds would divide by zero, so the fill stays invalid and only the frame is drawn.
    if (hi == lo) {
        return fill;
    }
    const double percent = (cur - lo) / (hi - lo) * PERCENT;
    const double whole = std::trunc(percent);
    fill.valid = true;
    fill.color = whole < LOW_PERCENT      ? STAT_BAR_LOW
                 : whole < MIDDLE_PERCENT ? STAT_BAR_MIDDLE
                                          : STAT_BAR_HIGH;
    const double length = std::trunc(percent / PERCENT * fullLength);
    // The clamp keeps the cast to int in range when cur is far outside a narrow range.
    fill.length = static_cast<int>(std::clamp(length, -BAR_LENGTH_LIMIT, BAR_LENGTH_LIMIT));
    return fill;
}

// Zero or negative lengths (cur at or below min) produce empty or inverted rectangles, and those
// are dropped here.
void AddBar(std::vector<StatDraw>& out, const StatRect& rect, ColorRef color) {
    if (rect.right > rect.left && rect.bottom > rect.top) {
        out.push_back({StatDraw::Bar, rect, color, {}});
    }
}

} // namespace

std::vector<StatDraw> LayoutStatlets(const std::list<StatletRec>& statlets, const UserVarList& vars,
                                     const StatTextWidth& width, int windowWidth) {
    std::vector<StatDraw> out;
    for (const StatletRec& s : statlets) {
        const std::string format = SubstituteVariables(s.format, vars);
        const std::string label = s.name + ": ";
        // When the name is hidden, w and g are both zero, so every offset below starts at s.x.
        const int w = s.showName ? width(label) : 0;
        const int g = s.showName ? NAME_GAP : 0;
        switch (s.type) {
        case StatletRec::TYPE_HORIZ_BAR: {
            if (s.showName) {
                out.push_back({StatDraw::Text, {s.x, s.y, s.x, s.y}, STAT_TEXT_COLOR, label});
            }
            // The frame runs from after the label and gap to 60 pixels past the label's end, on
            // rows 3 to 13 below s.y.
            out.push_back({StatDraw::Frame,
                           {s.x + w + g, s.y + HORIZ_FRAME_TOP, s.x + w + HORIZ_FRAME_RIGHT,
                            s.y + HORIZ_FRAME_BOTTOM},
                           STAT_FRAME_COLOR,
                           {}});
            const BarFill fill = Fill(s, vars, HORIZ_BAR_LENGTH);
            if (fill.valid) {
                // The fill's left edge includes the gap but its right edge does not, so with the
                // name shown a length of 2 or less draws nothing.
                AddBar(out,
                       {s.x + w + 1 + g, s.y + HORIZ_BAR_TOP, s.x + w + 1 + fill.length,
                        s.y + HORIZ_BAR_BOTTOM},
                       fill.color);
            }
            // The format text starts at the frame's right edge, plus the gap.
            const int textX = s.x + w + HORIZ_FRAME_RIGHT + g;
            out.push_back({StatDraw::Text, {textX, s.y, textX, s.y}, STAT_TEXT_COLOR, format});
            break;
        }
        case StatletRec::TYPE_VERT_BAR: {
            out.push_back({StatDraw::Frame,
                           {s.x, s.y, s.x + VERT_FRAME_WIDTH, s.y + VERT_BAR_LENGTH},
                           STAT_FRAME_COLOR,
                           {}});
            const BarFill fill = Fill(s, vars, VERT_BAR_LENGTH);
            if (fill.valid) {
                // The fill grows up from the frame's bottom. A length of 22 gives a top of s.y +
                // 22 and a bottom of s.y + 43, which is an excluded edge.
                AddBar(out,
                       {s.x + 1, s.y + VERT_BAR_LENGTH - fill.length, s.x + VERT_BAR_RIGHT,
                        s.y + VERT_BAR_LENGTH - 1},
                       fill.color);
            }
            const int centre = s.x + VERT_CENTRE;
            // The format uses the first label row unless the name takes that row, in which case it
            // moves to the second.
            int textY = s.y + VERT_FIRST_LABEL;
            if (s.showName) {
                // Centred on column s.x + 4. A name 30 pixels wide starts at s.x + 4 - 15.
                const int nx = centre - width(s.name) / 2;
                out.push_back({StatDraw::Text, {nx, textY, nx, textY}, STAT_TEXT_COLOR, s.name});
                textY = s.y + VERT_SECOND_LABEL;
            }
            const int fx = centre - width(format) / 2;
            out.push_back({StatDraw::Text, {fx, textY, fx, textY}, STAT_TEXT_COLOR, format});
            break;
        }
        default: {
            if (s.showName) {
                out.push_back({StatDraw::Text, {s.x, s.y, s.x, s.y}, STAT_TEXT_COLOR, label});
            }
            const int left = s.x + w + g;
            // Wrapping is bounded by the window's width on the right, and the rectangle has no
            // height.
            out.push_back(
                {StatDraw::WrappedText, {left, s.y, windowWidth, s.y}, STAT_TEXT_COLOR, format});
            break;
        }
        }
    }
    return out;
}
