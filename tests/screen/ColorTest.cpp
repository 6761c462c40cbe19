/*
 * Checks ResolveColors, which turns a cell attribute, the ColorCheck flag, a colour table and the
 * previous cell's colours into text and background colours and a URL-font flag. The cases show
 * when the built-in palette or the table is used, when the previous cell's colours carry over, and
 * how bold and reverse video change the result.
 */
#include "profile/ColorTable.h"
#include "screen/Attributes.h"
#include "screen/ColorResolve.h"

#include <gtest/gtest.h>

namespace {

// One attribute, the ColorCheck choice, and the text and background ResolveColors must return.
struct ColorCase {
    std::uint32_t attr;
    bool table; // ColorCheck
    Rgb text;
    Rgb back;
};

constexpr Rgb BLACK{0, 0, 0};
// What the previous cell left behind, to see which colours a word keeps.
const CellColors PREVIOUS{{1, 2, 3}, {4, 5, 6}, false};

TEST(ColorResolution, BuiltInAndTableColours) {
    // Without the table ATTR_FG_RED gives 210,0,0, and bold raises it to 255. ATTR_NORMAL gives
    // 128 grey, and bold makes it 173 without the table but 192 with it. With the table, 0 or a
    // background-only attribute keeps the previous text colour. ATTR_NORMAL with ATTR_REVERSE
    // swaps only with the table, while a coloured foreground swaps either way.
    const ColorCase cases[] = {
        {ATTR_NORMAL, false, {128, 128, 128}, BLACK},
        {ATTR_NORMAL | ATTR_BOLD, false, {173, 173, 173}, BLACK},
        {ATTR_NORMAL | ATTR_REVERSE, false, {128, 128, 128}, BLACK},
        {ATTR_NORMAL | ATTR_FG_MASK, false, {128, 128, 128}, BLACK},
        {ATTR_NORMAL | ATTR_FG_MASK, true, {210, 210, 210}, BLACK},
        {ATTR_FG_RED, false, {210, 0, 0}, BLACK},
        {ATTR_FG_RED | ATTR_BOLD, false, {255, 0, 0}, BLACK},
        {ATTR_FG_GREEN | ATTR_FG_BLUE | ATTR_BOLD, false, {0, 255, 255}, BLACK},
        {ATTR_GREY | ATTR_FG_RED, false, {155, 155, 155}, BLACK},
        {ATTR_GREY, true, {128, 128, 128}, BLACK},
        {ATTR_FG_RED | ATTR_FG_GREEN, true, {210, 210, 0}, BLACK},
        {ATTR_FG_RED | ATTR_FG_BLUE | ATTR_BOLD, true, {255, 0, 255}, BLACK},
        {ATTR_FG_BLUE, true, {0, 0, 210}, BLACK},
        {ATTR_NORMAL | ATTR_BOLD, true, {192, 192, 192}, BLACK},
        {0, true, PREVIOUS.text, BLACK},
        {ATTR_BG_RED | ATTR_BG_GREEN, false, BLACK, {210, 210, 0}},
        {ATTR_BG_RED | ATTR_BG_BLUE | ATTR_NORMAL, false, {128, 128, 128}, {210, 0, 210}},
        {ATTR_BG_GREEN | ATTR_BG_BLUE, true, PREVIOUS.text, {0, 210, 210}},
        {ATTR_BG_MASK | ATTR_NORMAL, false, {128, 128, 128}, BLACK},
        {ATTR_FG_GREEN | ATTR_REVERSE, false, BLACK, {0, 210, 0}},
        {ATTR_FG_GREEN | ATTR_BG_BLUE | ATTR_REVERSE, true, {0, 0, 210}, {0, 210, 0}},
        {ATTR_NORMAL | ATTR_REVERSE, true, BLACK, {128, 128, 128}},
    };
    const CColorTable colors;
    for (const ColorCase& c : cases) {
        const CellColors out = ResolveColors(c.attr, c.table, colors, PREVIOUS);
        EXPECT_EQ(out.text, c.text) << std::hex << c.attr << " table " << c.table;
        EXPECT_EQ(out.back, c.back) << std::hex << c.attr << " table " << c.table;
        EXPECT_FALSE(out.urlFont);
    }
}

// A URL cell takes the URL font and a fixed text colour, and keeps the previous background even
// though ATTR_BG_RED is set.
TEST(ColorResolution, UrlCellsKeepTheBackground) {
    const CColorTable colors;
    const CellColors out = ResolveColors(ATTR_URL | ATTR_BG_RED, false, colors, PREVIOUS);
    EXPECT_TRUE(out.urlFont);
    EXPECT_EQ(out.text, (Rgb{0, 210, 210}));
    EXPECT_EQ(out.back, PREVIOUS.back);
}

// Bold adds 45 to each channel modulo 256, which is how 128 becomes 173 above. Here 250 + 45 = 295
// wraps to 39, 100 becomes 145 and 0 becomes 45.
TEST(ColorResolution, BoldNormalWrapsLikeABytePerChannel) {
    CColorTable colors;
    colors[CLR_NORMAL] = {250, 100, 0};
    const CellColors out = ResolveColors(ATTR_NORMAL | ATTR_BOLD, false, colors, PREVIOUS);
    EXPECT_EQ(out.text, (Rgb{39, 145, 45}));
}

} // namespace
