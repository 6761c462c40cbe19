/*
 * Tests how a window's placement is read from and written to a settings section named from the
 * profile and the window, joined by a dash. ReadWindowPlacement turns the stored ShowCmd, edges,
 * sizes, Hidden and AlwaysOnTop values into a WindowPlacement, with fallbacks that the read cases
 * pin down. WriteWindowPlacement writes back what a placement holds. Each case fills a fresh
 * CMemorySettingsStore, so no case sees another's values.
 */
#include "platform/MemorySettingsStore.h"
#include "profile/FramePlacement.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Values = std::map<std::string, std::string>;

constexpr const char* SECTION = "alpha-StatFrameSettings";

// One read case: the values put in the store and each field ReadWindowPlacement should return,
// where an empty optional means that field is left unset.
struct ReadCase {
    const char* what;
    Values stored;
    int showCmd;
    std::optional<int> left, top, width, height;
    std::optional<bool> hidden;
    bool onTop;
};

TEST(WindowPlacementTest, SectionIsProfileDashWindow) {
    EXPECT_EQ(WindowSection("alpha", "StatFrameSettings"), SECTION);
    EXPECT_EQ(WindowSection("two words", "RouteWinA"), "two words-RouteWinA");
}

TEST(WindowPlacementTest, ReadRules) {
    // LeftWinCoord gates most of the rest: without it ShowCmd, the geometry and AlwaysOnTop fall
    // back to defaults, while Hidden is still read and 5 counts as hidden. With it, a missing top
    // reads as 0, sizes below 1 and text that is not a number stay unset, and "x" for AlwaysOnTop
    // reads as false.
    const std::vector<ReadCase> cases = {
        {"nothing stored", {}, SHOW_DEFAULT, {}, {}, {}, {}, {}, false},
        {"all stored",
         {{"ShowCmd", "3"},
          {"LeftWinCoord", "-20"},
          {"TopWinCoord", "40"},
          {"WinWidth", "300"},
          {"WinHeight", "200"},
          {"Hidden", "0"},
          {"AlwaysOnTop", "1"}},
         SHOW_MAXIMIZED,
         -20,
         40,
         300,
         200,
         false,
         true},
        {"no left edge: geometry and on-top ignored, visibility kept",
         {{"ShowCmd", "3"},
          {"TopWinCoord", "40"},
          {"WinWidth", "300"},
          {"Hidden", "5"},
          {"AlwaysOnTop", "1"}},
         SHOW_DEFAULT,
         {},
         {},
         {},
         {},
         true,
         false},
        {"sizes below 1 and a missing top",
         {{"LeftWinCoord", "10"}, {"WinWidth", "0"}, {"WinHeight", "-4"}},
         SHOW_DEFAULT,
         10,
         0,
         {},
         {},
         {},
         false},
        {"numbers that are no numbers",
         {{"LeftWinCoord", "10"}, {"WinWidth", "wide"}, {"AlwaysOnTop", "x"}},
         SHOW_DEFAULT,
         10,
         0,
         {},
         {},
         {},
         false},
    };
    for (const ReadCase& c : cases) {
        CMemorySettingsStore store;
        for (const auto& [name, value] : c.stored) {
            store.SetString(SECTION, name, value);
        }
        const WindowPlacement p = ReadWindowPlacement(store, SECTION);
        EXPECT_EQ(p.showCmd, c.showCmd) << c.what;
        EXPECT_EQ(p.left, c.left) << c.what;
        EXPECT_EQ(p.top, c.top) << c.what;
        EXPECT_EQ(p.width, c.width) << c.what;
        EXPECT_EQ(p.height, c.height) << c.what;
        EXPECT_EQ(p.hidden, c.hidden) << c.what;
        EXPECT_EQ(p.alwaysOnTop, c.onTop) << c.what;
    }
}

TEST(WindowPlacementTest, WrittenPlacementReadsBackAndTouchesOnlyItsSection) {
    CMemorySettingsStore store;
    WindowPlacement written;
    written.showCmd = SHOW_MINIMIZED;
    written.left = 5;
    written.top = 6;
    written.width = 700;
    written.height = 80;
    written.hidden = true;
    written.alwaysOnTop = true;
    WriteWindowPlacement(store, SECTION, written);

    const WindowPlacement read = ReadWindowPlacement(store, SECTION);
    EXPECT_TRUE(read.Minimized());
    EXPECT_EQ(read.left, 5);
    EXPECT_EQ(read.top, 6);
    EXPECT_EQ(read.width, 700);
    EXPECT_EQ(read.height, 80);
    EXPECT_EQ(read.hidden, true);
    EXPECT_TRUE(read.alwaysOnTop);
    // Writing this window's section does not create the section of another window of the same
    // profile.
    EXPECT_FALSE(store.HasSection("alpha-FrameSettings"));

    // A placement without geometry leaves the stored geometry alone.
    WindowPlacement shownOnly;
    shownOnly.hidden = false;
    WriteWindowPlacement(store, SECTION, shownOnly);
    EXPECT_EQ(store.GetInt(SECTION, "WinWidth"), 700);
    // The unset geometry keeps the earlier width of 700, while Hidden is rewritten as 0.
    EXPECT_EQ(store.GetInt(SECTION, "Hidden"), 0);
}

} // namespace
