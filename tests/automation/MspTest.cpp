/*
 * Tests the MSP tag parser and the file name check on their own. The parser is expected to find a
 * SOUND or MUSIC tag anywhere in a line and read its file and upper-case key parameters. It fills
 * defaults for the rest and keeps the whole line. The name check decides which file names stay
 * inside their folder.
 */
#include "automation/Msp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ParseMspTag, ReadsFileAndParameters) {
    const auto item = ParseMspTag("!!SOUND(rain.wav V=50 P=60)\r\n");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, MspItem::KIND_SOUND);
    EXPECT_EQ(item->file, "rain.wav");
    EXPECT_EQ(item->V, 50);
    EXPECT_EQ(item->P, 60);
    // L and C were not given, so they keep their defaults of 1 and 0.
    EXPECT_EQ(item->L, 1);
    EXPECT_EQ(item->C, 0);
    EXPECT_EQ(item->line, "!!SOUND(rain.wav V=50 P=60)\r\n");

    const auto music = ParseMspTag("You hear !!MUSIC(theme.mid C=1 L=2 T=weather U=http://x/)");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->kind, MspItem::KIND_MUSIC);
    EXPECT_EQ(music->file, "theme.mid");
    EXPECT_EQ(music->C, 1);
    EXPECT_EQ(music->L, 2);
    EXPECT_EQ(music->T, "weather");
    EXPECT_EQ(music->U, "http://x/");
}

TEST(ParseMspTag, EdgeCases) {
    struct Case {
        std::string line;
        std::string file;
        int V;
        int P;
    };
    // The defaults are V 100 and P 50. A tag without its closing bracket still yields its file,
    // and with both tags in a line the sound one is returned.
    const std::vector<Case> cases = {
        {"!!SOUND(a.wav v=10)", "a.wav", 100, 50},   // lower-case keys are ignored
        {"!!SOUND(a.wav P=-1)", "a.wav", 100, -1},   // a negative priority is kept
        {"!!SOUND(a.wav V= P=7)", "a.wav", 100, 7},  // an empty value is skipped
        {"!!SOUND(a.wav V=12abc)", "a.wav", 12, 50}, // leading digits only
        {"!!SOUND(rain.wav\r\n", "rain.wav", 100, 50},
        {"!!MUSIC(m.mid) !!SOUND(s.wav)", "s.wav", 100, 50}, // sound wins
    };
    for (const Case& c : cases) {
        const auto item = ParseMspTag(c.line);
        ASSERT_TRUE(item) << c.line;
        EXPECT_EQ(item->file, c.file) << c.line;
        EXPECT_EQ(item->V, c.V) << c.line;
        EXPECT_EQ(item->P, c.P) << c.line;
    }
    // An empty line, a tag with no bracket and a lower-case tag name all give no item.
    EXPECT_FALSE(ParseMspTag(""));
    EXPECT_FALSE(ParseMspTag("!!SOUND rain.wav"));
    EXPECT_FALSE(ParseMspTag("!!sound(rain.wav)"));
}

TEST(IsSafeMspName, RefusesNamesThatLeaveTheCache) {
    // Empty names and names with dots inside a file name pass. Parent-folder parts, either slash,
    // a drive colon and a control byte fail.
    for (const char* name : {"rain.wav", "Off", "", "weather", "a.b.wav", "x..wav"}) {
        EXPECT_TRUE(IsSafeMspName(name)) << name;
    }
    for (const char* name : {"../x.wav", "..", "a/b.wav", "/etc/passwd", "a\\b.wav", "C:x.wav",
                             "c:\\x.wav", "bell\a.wav"}) {
        EXPECT_FALSE(IsSafeMspName(name)) << name;
    }
}

} // namespace
