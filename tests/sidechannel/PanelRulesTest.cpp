/*
 * Tests the pure rules behind the side panels, with no connection or event loop involved. They
 * cover the map cell colour chosen from a cell's flag bits, the window the zoomed map shows, the
 * reply heading built from a message title, which board commands are enabled for a given panel
 * state, and which file names count as identify entries.
 */
#include "sidechannel/PanelRules.h"

#include <gtest/gtest.h>

// When several known bits are set, the one ranked first picks the colour, so 0x1 with 0x100 still
// gives the 0x1 colour. A value with only unknown bits, including the sign bit on its own, gives
// no colour at all.
TEST(PanelRules, MapCellColourFollowsTheOrderOfPrecedence) {
    struct Case {
        std::int32_t flags;
        std::optional<MapColour> colour;
    };
    const Case cases[] = {
        {0, std::nullopt},
        {0x1, MapColour{210, 210, 210}},
        {0x1 | 0x100, MapColour{210, 210, 210}},
        {0x2 | 0x4, MapColour{0, 0, 100}},
        {0x10 | 0x1000, MapColour{128, 128, 128}}, // 0x1000 ranks before 0x10
        {0x40, MapColour{0, 210, 0}},
        {0x80, MapColour{130, 95, 0}},
        {0x100, MapColour{0, 210, 210}},
        {0x200, std::nullopt}, // non-zero but no known bit: left unfilled
        {static_cast<std::int32_t>(0x80000000u), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapCellColour(c.flags), c.colour) << std::hex << c.flags;
    }
}

// Unzoomed, all 22 cells show at 4 pixels each, so the view is 88 pixels wide. Zoomed, only the
// middle 10 cells, 6 through 15, show. The view is then 80 pixels wide, which works out to 8
// pixels a cell.
TEST(PanelRules, MapViewZoomShowsTheMiddleAtTheLargeCellSize) {
    MapView view;
    EXPECT_EQ(view.PixelSize(), 22 * 4);
    EXPECT_TRUE(view.Shows(0));
    EXPECT_TRUE(view.Shows(21));
    view.zoomed = true;
    EXPECT_EQ(view.ShownCells(), 10);
    EXPECT_EQ(view.PixelSize(), 80);
    EXPECT_FALSE(view.Shows(5));
    EXPECT_TRUE(view.Shows(6));
    EXPECT_TRUE(view.Shows(15));
    EXPECT_FALSE(view.Shows(16));
}

// The heading is "re: " followed by everything after the first "::", spaces and later marks
// included. A title with no mark gives an empty heading rather than a bare "re: ".
TEST(PanelRules, ReplyHeadingTakesWhatFollowsTheFirstMark) {
    EXPECT_EQ(ReplyHeading("1 hero:: Harvest"), "re:  Harvest"); // the space is kept
    EXPECT_EQ(ReplyHeading("1 hero::a::b"), "re: a::b");
    EXPECT_EQ(ReplyHeading("no mark here"), "");
    EXPECT_EQ(ReplyHeading("ends::"), "re: ");
}

// Requesting the index only needs the connection. Posting also needs an open board and a message
// list. Replying and removing further need a selected index inside the list, so index 2 of a
// two-message list disables remove.
TEST(PanelRules, BoardCommandsNeedTheConnectionABoardAndAMessage) {
    SidePanelState panels;
    EXPECT_FALSE(AvailableBoardCommands(panels, false).requestIndex);
    BoardCommands commands = AvailableBoardCommands(panels, true);
    EXPECT_TRUE(commands.requestIndex);
    EXPECT_FALSE(commands.post);
    panels.openBoard = 7;
    panels.messages = {"a", "b"};
    commands = AvailableBoardCommands(panels, true);
    EXPECT_TRUE(commands.post);
    EXPECT_FALSE(commands.reply);
    panels.selectedMessage = 1;
    commands = AvailableBoardCommands(panels, true);
    EXPECT_TRUE(commands.reply);
    EXPECT_TRUE(commands.remove);
    panels.selectedMessage = 2; // past the list
    EXPECT_FALSE(AvailableBoardCommands(panels, true).remove);
    panels.selectedMessage = 1;
    EXPECT_FALSE(AvailableBoardCommands(panels, false).post);
}

// Only a name ending exactly in ".id", with something before the suffix, yields an entry, and the
// entry is the part before ".id".
TEST(PanelRules, IdentifyEntryNameKeepsOnlyIdFiles) {
    EXPECT_EQ(IdentifyEntryName("sword.id"), "sword");
    EXPECT_EQ(IdentifyEntryName("sword.idx"), std::nullopt);
    EXPECT_EQ(IdentifyEntryName(".id"), std::nullopt);
    EXPECT_EQ(IdentifyEntryName("notes.txt"), std::nullopt);
}
