/*
 * Checks the tables and helpers behind the settings dialogs: the activity-sound list against
 * zez.cfg keys, the check on sound file names, the usage-stat labels and duration text, and the
 * colour dialog model. Several tests write a CZezConfig with ConfigFileBytes and read it back with
 * ParseConfigBytes. That holds each table to what the settings file really keeps. The colour test
 * drives CColorDialogModel, which edits the config's CColorTable in place, through a set, a reset
 * to defaults and a revert.
 */
#include "profile/ActivitySounds.h"
#include "profile/ColorDialogModel.h"
#include "profile/UsageStats.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(ActivitySounds, EachLabelEditsItsOwnKeyOfZezCfg) {
    struct Case {
        const char* key;
        const char* label;
    };
    const Case expected[] = {
        {"TermConWav", "Term &connection:"},
        {"TermDisconWav", "Term &disconnection:"},
        {"ClientConWav", "Client c&onnection:"},
        {"ClientDisconWav", "Client disco&nnection:"},
        {"BellWav", "Term &bell:"},
    };
    ASSERT_EQ(ActivitySounds().size(), std::size(expected));
    CZezConfig written;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ActivitySound& sound = ActivitySounds()[i];
        EXPECT_STREQ(sound.key, expected[i].key);
        EXPECT_STREQ(sound.label, expected[i].label);
        // sound.file is a pointer to a std::string member of CZezConfig, and each entry writes a
        // value built from its own key. Two entries sharing a member would show as a wrong value
        // after the read.
        written.*sound.file = "/sounds/" + std::string(sound.key) + ".wav";
    }
    // Through the file: every sound comes back under its own key and nowhere else.
    CZezConfig read;
    read.ParseConfigBytes(written.ConfigFileBytes());
    for (const ActivitySound& sound : ActivitySounds()) {
        const ZezConfigKey* key = FindZezConfigKey(sound.key);
        ASSERT_NE(key, nullptr) << sound.key;
        // The key table must point at the same member as the sound entry, which is what ties the
        // dialog's label to its line in the file.
        EXPECT_EQ(key->textField, sound.file) << sound.key;
        EXPECT_EQ(read.*sound.file, "/sounds/" + std::string(sound.key) + ".wav");
    }
}

TEST(ActivitySounds, NamesZezCfgWouldNotGiveBackAreRefused) {
    struct Case {
        std::string file;
        bool accepted;
    };
    // "/snd/" is five characters, so TEXT_LIMIT - 5 x's make a name of exactly TEXT_LIMIT
    // characters, which is accepted, while one more x is refused. Line breaks of either kind are
    // refused as well.
    const Case cases[] = {
        {"", true},
        {"/home/me/sounds/ding.wav", true},
        {"/snd/" + std::string(CZezConfig::TEXT_LIMIT - 5, 'x'), true},
        {"/snd/" + std::string(CZezConfig::TEXT_LIMIT - 4, 'x'), false},
        {"/snd/a\nb.wav", false},
        {"/snd/a\rb.wav", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!ActivitySoundProblem(c.file).has_value(), c.accepted) << c.file;
        // The check and the settings file agree on what survives a save and a load.
        CZezConfig written;
        written.BellWav = c.file;
        CZezConfig read;
        read.ParseConfigBytes(written.ConfigFileBytes());
        // A refused name must come back different after the save and load, so the check refuses
        // exactly what the file loses.
        EXPECT_EQ(read.BellWav == c.file, c.accepted) << c.file;
    }
}

TEST(UsageStats, DurationsInDaysHoursMinutesAndSeconds) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // Each field carries into the next at 60 seconds, 60 minutes and 24 hours, days have no upper
    // unit, and a negative count shows as zero.
    const Case cases[] = {
        {0, "0d, 00h, 00m, 00s"},
        {59, "0d, 00h, 00m, 59s"},
        {60, "0d, 00h, 01m, 00s"},
        {3599, "0d, 00h, 59m, 59s"},
        {3600, "0d, 01h, 00m, 00s"},
        {86399, "0d, 23h, 59m, 59s"},
        {86400, "1d, 00h, 00m, 00s"},
        {93784, "1d, 02h, 03m, 04s"},
        {1000LL * 86400 + 45296, "1000d, 12h, 34m, 56s"},
        {-5, "0d, 00h, 00m, 00s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
    }
}

TEST(UsageStats, TheFourCountersAsShown) {
    CZezConfig config;
    config.MudSecs = 93784;
    config.MudCons = 3;
    // Counters that ran past the top of a signed int keep counting up.
    config.CliSecs = -1;
    config.CliCons = INT_MIN;
    const std::vector<UsageStat> stats = UsageStats(config);
    ASSERT_EQ(stats.size(), 4u);
    EXPECT_STREQ(stats[0].label, "Term connection time:");
    EXPECT_EQ(stats[0].value, "1d, 02h, 03m, 04s");
    EXPECT_STREQ(stats[1].label, "Term connections:");
    EXPECT_EQ(stats[1].value, "3");
    EXPECT_STREQ(stats[2].label, "Client connection time:");
    // CliSecs of -1 is read as the unsigned 4294967295 seconds: 49710 days are 4294944000 seconds,
    // and the 23295 left are 6 h, 28 m and 15 s. In the same way INT_MIN shows as 2147483648.
    EXPECT_EQ(stats[2].value, "49710d, 06h, 28m, 15s");
    EXPECT_STREQ(stats[3].label, "Client connections:");
    EXPECT_EQ(stats[3].value, "2147483648");
}

TEST(ColorDialogModel, DefaultsRestoreEveryEntryAndCancelRestoresTheOpenedTable) {
    struct Case {
        int index;
        const char* name;
        Rgb byDefault;
    };
    const Case cases[] = {
        {CLR_RED, "Red", {210, 0, 0}},
        {CLR_GREEN, "Green", {0, 210, 0}},
        {CLR_BLUE, "Blue", {0, 0, 210}},
        {CLR_YELLOW, "Yellow", {210, 210, 0}},
        {CLR_MAGENTA, "Magenta", {210, 0, 210}},
        {CLR_CYAN, "Cyan", {0, 210, 210}},
        {CLR_WHITE, "White", {210, 210, 210}},
        {CLR_GREY, "Grey", {128, 128, 128}},
        {CLR_BOLD_RED, "Bold Red", {255, 0, 0}},
        {CLR_BOLD_GREEN, "Bold Green", {0, 255, 0}},
        {CLR_BOLD_BLUE, "Bold Blue", {0, 0, 255}},
        {CLR_BOLD_YELLOW, "Bold Yellow", {255, 255, 0}},
        {CLR_BOLD_MAGENTA, "Bold Magenta", {255, 0, 255}},
        {CLR_BOLD_CYAN, "Bold Cyan", {0, 255, 255}},
        {CLR_BOLD_WHITE, "Bold White", {255, 255, 255}},
        {CLR_BOLD_NORMAL, "Bold Normal", {192, 192, 192}},
        {CLR_NORMAL, "Normal", {128, 128, 128}},
        {CLR_BACKGROUND, "Background", {0, 0, 0}},
    };
    // Every colour index has exactly one case, and ColorName one past the last index gives an
    // empty string.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(CLR_COUNT));
    EXPECT_STREQ(ColorName(CLR_COUNT), "");

    // A profile's own colours, as loaded.
    CZezConfig config;
    for (const Case& c : cases) {
        // Each loaded colour differs by its index and has a red of 7, which no default has, so a
        // reset that missed an entry would show.
        config.colors[c.index] = {7, static_cast<std::uint8_t>(c.index), 9};
    }
    config.colors.custom[3] = {1, 2, 3};
    const CColorTable loaded = config.colors;

    CColorDialogModel model(config.colors);
    EXPECT_FALSE(model.Changed());
    model.SetColor(CLR_BACKGROUND, {20, 30, 40});
    model.Custom()[5] = {4, 5, 6};
    // SetColor writes straight into config.colors, so the model edits the profile's own table
    // rather than a copy.
    EXPECT_EQ(config.colors[CLR_BACKGROUND], (Rgb{20, 30, 40}));
    model.ResetToDefaults();
    for (const Case& c : cases) {
        EXPECT_STREQ(ColorName(c.index), c.name);
        EXPECT_EQ(model.Color(c.index), c.byDefault) << c.name;
    }
    // The picker's custom colours are no part of the defaults.
    EXPECT_EQ(config.colors.custom[3], (Rgb{1, 2, 3}));
    // The custom colour set through model.Custom() also lands in config.colors, and
    // ResetToDefaults leaves it and the loaded custom[3] as they are.
    EXPECT_EQ(config.colors.custom[5], (Rgb{4, 5, 6}));
    EXPECT_TRUE(model.Changed());

    // Revert puts back both the table and the custom colours as they were when the model was
    // built, undoing custom[5] too, and clears Changed.
    model.Revert();
    EXPECT_EQ(config.colors.table, loaded.table);
    EXPECT_EQ(config.colors.custom, loaded.custom);
    EXPECT_FALSE(model.Changed());
}

} // namespace
