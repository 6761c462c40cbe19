// What each statlet draws where.

#include "input/StatletLayout.h"

#include <gtest/gtest.h>

namespace {

// Every character is 6 pixels wide.
int Width(std::string_view text) {
    // A fixed width lets every expected position be worked out by hand.
    return static_cast<int>(text.size()) * 6;
}

// Builds a statlet named hp at (10, 20) whose maximum and label both come from the variable max.
StatletRec Bar(int type, const char* cur, int showName = 0) {
    StatletRec s;
    s.type = type;
    s.name = "hp";
    s.min = "0";
    s.max = "@max";
    s.cur = cur;
    s.format = "@max";
    s.x = 10;
    s.y = 20;
    s.showName = showName;
    return s;
}

struct BarCase {
    const char* cur;
    ColorRef color;
    int length; // 0: no bar drawn
};

TEST(StatletLayout, HorizontalBarColourAndLength) {
    UserVarList vars;
    SetVariable(vars, "max", std::nullopt, 100);
    // The lengths equal the fill fraction of 58 pixels, rounded down. For example, 39 of 100 gives
    // 22.62, so 22 pixels, and 200 gives 116 because values over the maximum are not capped. Below
    // 15 the bar is low, from 15 to 39 it is middle, and from 40 up it is high. Zero and negative
    // values draw no bar.
    const BarCase cases[] = {
        {"10", STAT_BAR_LOW, 5},    {"50", STAT_BAR_HIGH, 29},   {"14", STAT_BAR_LOW, 8},
        {"15", STAT_BAR_MIDDLE, 8}, {"39", STAT_BAR_MIDDLE, 22}, {"40", STAT_BAR_HIGH, 23},
        {"0", STAT_BAR_LOW, 0},     {"-50", STAT_BAR_LOW, 0},    {"200", STAT_BAR_HIGH, 116},
    };
    for (const BarCase& c : cases) {
        const std::vector<StatDraw> draws =
            LayoutStatlets({Bar(StatletRec::TYPE_HORIZ_BAR, c.cur)}, vars, Width, 300);
        ASSERT_GE(draws.size(), 2u) << c.cur;
        // The unnamed frame spans 60 pixels across and 10 down, starting 3 pixels below the
        // statlet's y.
        EXPECT_EQ(draws[0], (StatDraw{StatDraw::Frame, {10, 23, 70, 33}, STAT_FRAME_COLOR, {}}));
        if (c.length == 0) {
            ASSERT_EQ(draws.size(), 2u) << c.cur;
        } else {
            ASSERT_EQ(draws.size(), 3u) << c.cur;
            EXPECT_EQ(draws[1], (StatDraw{StatDraw::Bar, {11, 24, 11 + c.length, 32}, c.color, {}}))
                << c.cur;
        }
        // The maximum's label "100" sits at the frame's right edge, x 70, on the statlet's own
        // row.
        EXPECT_EQ(draws.back(),
                  (StatDraw{StatDraw::Text, {70, 20, 70, 20}, STAT_TEXT_COLOR, "100"}));
    }
}

TEST(StatletLayout, NamedBarsAndText) {
    UserVarList vars;
    SetVariable(vars, "max", std::nullopt, 100);
    SetVariable(vars, "gold", std::string_view("12 coins"), 0);
    // A text statlet shows its format with variables substituted, so "Gold: @gold" becomes "Gold:
    // 12 coins".
    StatletRec text = Bar(StatletRec::TYPE_HORIZ_TEXT, "0", 1);
    text.format = "Gold: @gold";
    const std::list<StatletRec> statlets = {Bar(StatletRec::TYPE_HORIZ_BAR, "50", 1),
                                            Bar(StatletRec::TYPE_VERT_BAR, "50", 1),
                                            Bar(StatletRec::TYPE_VERT_BAR, "50", 0), text};
    // In the vertical labels, "hp" is 12 pixels wide, so centring it on x + 4 = 14 puts it at 14 -
    // 6 = 8. "100" is 18 pixels wide, so it lands at 14 - 9 = 5. With a name shown, the value
    // moves down 12 rows, from 65 to 77. Without a name it takes row 65 itself.
    const std::vector<StatDraw> expected = {
        // Horizontal, name "hp: " is 24 pixels wide.
        {StatDraw::Text, {10, 20, 10, 20}, STAT_TEXT_COLOR, "hp: "},
        {StatDraw::Frame, {36, 23, 94, 33}, STAT_FRAME_COLOR, {}},
        {StatDraw::Bar, {37, 24, 64, 32}, STAT_BAR_HIGH, {}},
        {StatDraw::Text, {96, 20, 96, 20}, STAT_TEXT_COLOR, "100"},
        // Vertical with its name: 22 of 44 pixels, labels centred on x + 4.
        {StatDraw::Frame, {10, 20, 19, 64}, STAT_FRAME_COLOR, {}},
        {StatDraw::Bar, {11, 42, 18, 63}, STAT_BAR_HIGH, {}},
        {StatDraw::Text, {8, 65, 8, 65}, STAT_TEXT_COLOR, "hp"},
        {StatDraw::Text, {5, 77, 5, 77}, STAT_TEXT_COLOR, "100"},
        {StatDraw::Frame, {10, 20, 19, 64}, STAT_FRAME_COLOR, {}},
        {StatDraw::Bar, {11, 42, 18, 63}, STAT_BAR_HIGH, {}},
        {StatDraw::Text, {5, 65, 5, 65}, STAT_TEXT_COLOR, "100"},
        // Text: name, then the wrapped text 2 pixels after it up to the right edge.
        {StatDraw::Text, {10, 20, 10, 20}, STAT_TEXT_COLOR, "hp: "},
        {StatDraw::WrappedText, {36, 20, 300, 20}, STAT_TEXT_COLOR, "Gold: 12 coins"},
    };
    // The draws come out in list order, and each statlet's items keep the sequence listed above.
    EXPECT_EQ(LayoutStatlets(statlets, vars, Width, 300), expected);
}

TEST(StatletLayout, EqualMinAndMaxDrawAnEmptyBar) {
    UserVarList vars;
    // Min and max are both 0, so the range is empty.
    SetVariable(vars, "max", std::nullopt, 0);
    for (int type : {StatletRec::TYPE_HORIZ_BAR, StatletRec::TYPE_VERT_BAR}) {
        const std::vector<StatDraw> draws = LayoutStatlets({Bar(type, "5")}, vars, Width, 300);
        // Neither orientation draws a bar item, but the frame is still the first draw.
        for (const StatDraw& d : draws) {
            EXPECT_NE(d.kind, StatDraw::Bar);
        }
        EXPECT_EQ(draws[0].kind, StatDraw::Frame);
    }
}

} // namespace
