// Readers of the list files, fed hand-written files of every version.
#include "ProfileFixture.h"

#include <functional>

namespace {

// One hand-written file: the list it feeds, its LF text, a check run on the config after reading,
// and the status lines expected in order.
struct ReadCase {
    const char* name;
    ProfileFile file;
    std::string text; // LF line ends; each case is also read with CR LF
    std::function<void(const CZezConfig&)> check;
    std::vector<std::string> status;
};

// One "name=text" entry per alias from the list head, so the checks also see list order.
std::vector<std::string> AliasTexts(const CZezConfig& c) {
    std::vector<std::string> out;
    for (const AliasRec& r : c.aliases) {
        out.push_back(r.name + "=" + r.text);
    }
    return out;
}

// Gives each group as "name=disabled".
std::vector<std::string> GroupNames(const CZezConfig& c) {
    std::vector<std::string> out;
    for (const TriggerGroupRec& r : c.triggerGroups) {
        out.push_back(r.name + "=" + std::to_string(r.disabled));
    }
    return out;
}

const std::string CONVERT_ALIAS =
    "Pre-v4.5 aliases detected, converting... see help on new alias result variables.";
const std::string CONVERT_VAR =
    "Pre-v4.7 variable detected, converting... see help on new user var features.";

std::vector<ReadCase> ReadCases() {
    const std::string long300(300, 'a');
    return {
        {"alias before 4.5 is converted",
         ProfileFile::Aliases,
         "kill\nkill &1%#\n",
         [](const CZezConfig& c) {
             // A file without a version line is converted: the old "&1" becomes "%1", the old "%"
             // becomes "*", and the '#' ends the record; the expected status holds the conversion
             // message twice before the count.
             EXPECT_EQ(AliasTexts(c), std::vector<std::string>{"kill=kill %1*"});
         },
         {CONVERT_ALIAS, CONVERT_ALIAS, "1 aliases loaded..."}},
        {"alias 4.5 is read unchanged, newest last in file first in list",
         ProfileFile::Aliases,
         "V45\nk1\nkill &1%#\nk2\nline1\nline2#\n",
         [](const CZezConfig& c) {
             // With a V45 line the same "&1%" is kept, and "k2", read last, heads the list.
             EXPECT_EQ(AliasTexts(c), (std::vector<std::string>{"k2=line1\nline2", "k1=kill &1%"}));
         },
         {"2 aliases loaded..."}},
        {"alias name over the limit: the rest starts the next field",
         ProfileFile::Aliases,
         "V45\n" + long300 + "\nbody#\n",
         [long300](const CZezConfig& c) {
             // The name keeps 253 of the 300 characters; the other 47 begin the text, which goes
             // on with "\nbody".
             EXPECT_EQ(AliasTexts(c), std::vector<std::string>{long300.substr(0, 253) + "=" +
                                                               long300.substr(253) + "\nbody"});
         },
         {"1 aliases loaded..."}},
        {"trigger without version line has three fields",
         ProfileFile::Triggers,
         "1\n^You hit\nsay ouch#\n",
         [](const CZezConfig& c) {
             // Without a version line a trigger is an echo flag, a pattern and a reaction; route
             // and group keep their defaults, 0 and "".
             ASSERT_EQ(c.triggers.size(), 1u);
             const TriggerRec& t = c.triggers.front();
             EXPECT_EQ(t.echo, 1);
             EXPECT_EQ(t.pattern, "^You hit");
             EXPECT_EQ(t.reaction, "say ouch");
             EXPECT_EQ(t.route, 0);
             EXPECT_EQ(t.group, "");
         },
         {"1 triggers loaded..."}},
        {"trigger 42 adds route to replaceText",
         ProfileFile::Triggers,
         "V42\n3\n1\n1\nding.wav\n1\nnew text\n0\npat\nr#\n",
         [](const CZezConfig& c) {
             // V42 reads route, disabled, playSound, sound file, replace and replace text before
             // the rest; the group stays empty, since it arrives in 44.
             const TriggerRec& t = c.triggers.front();
             EXPECT_EQ(t.route, 3);
             EXPECT_EQ(t.disabled, 1);
             EXPECT_EQ(t.playSound, 1);
             EXPECT_EQ(t.soundFile, "ding.wav");
             EXPECT_EQ(t.replace, 1);
             EXPECT_EQ(t.replaceText, "new text");
             EXPECT_EQ(t.pattern, "pat");
             EXPECT_EQ(t.group, "");
         },
         {"1 triggers loaded..."}},
        {"trigger 44 adds the group, 45 the delay",
         ProfileFile::Triggers,
         "V45\n0\n0\n0\n\n0\n\ncombat\n1\n5\n1\npat\nr#\n",
         [](const CZezConfig& c) {
             // In V45 "combat" follows the replace text, then delay 1 and delay seconds "5";
             // multipass, absent before 451, stays 0.
             const TriggerRec& t = c.triggers.front();
             EXPECT_EQ(t.group, "combat");
             EXPECT_EQ(t.delay, 1);
             EXPECT_EQ(t.delaySecs, "5");
             EXPECT_EQ(t.multipass, 0);
             EXPECT_EQ(t.echo, 1);
         },
         {"1 triggers loaded..."}},
        {"trigger 451 adds multipass",
         ProfileFile::Triggers,
         "V451\n0\n0\n0\n\n0\n\n\n0\n\n1\n0\npat\nr#\n",
         [](const CZezConfig& c) {
             // V451 puts multipass just before echo, so "1\n0" gives multipass 1 and echo 0.
             EXPECT_EQ(c.triggers.front().multipass, 1);
             EXPECT_EQ(c.triggers.front().echo, 0);
         },
         {"1 triggers loaded..."}},
        {"reaction holding '#' is read up to it as the files always were",
         ProfileFile::Triggers,
         "1\np1\na#b\nc#\n1\np2\nr2#\n",
         [](const CZezConfig& c) {
             ASSERT_EQ(c.triggers.size(), 2u);
             // Records are pushed to the head, so back() is the first record in the file.
             EXPECT_EQ(c.triggers.back().reaction, "a");
             // The rest became the next record: echo "c#" (0), pattern "1".
             EXPECT_EQ(c.triggers.front().pattern, "1");
             EXPECT_EQ(c.triggers.front().reaction, "p2\nr2");
         },
         {"2 triggers loaded..."}},
        {"empty group file gives one enabled <default>",
         ProfileFile::TriggerGroups,
         "",
         [](const CZezConfig& c) {
             // An empty file still yields one enabled "<default>" group, and the status counts it.
             EXPECT_EQ(GroupNames(c), std::vector<std::string>{"<default>=0"});
         },
         {"1 trigger groups loaded..."}},
        {"group file before 44 holds no readable record",
         ProfileFile::TriggerGroups,
         "V43\nfoo\n1\nbar\n0\n",
         [](const CZezConfig& c) {
             // A V43 group file gives the same result as an empty one.
             EXPECT_EQ(GroupNames(c), std::vector<std::string>{"<default>=0"});
         },
         {"1 trigger groups loaded..."}},
        {"groups 44",
         ProfileFile::TriggerGroups,
         "V44\ng1\n1\ng2\n0\n",
         [](const CZezConfig& c) {
             // Groups read from the file head the list newest first, and no "<default>" is added
             // when records exist.
             EXPECT_EQ(GroupNames(c), (std::vector<std::string>{"g2=0", "g1=1"}));
         },
         {"2 trigger groups loaded..."}},
        {"events before 43 are not read",
         ProfileFile::Events,
         "0\n0\n0\n1\n60\n\ntick\nsay hi#\n",
         [](const CZezConfig& c) { EXPECT_TRUE(c.events.empty()); },
         {}},
        {"events 43 start counting at their cycle",
         ProfileFile::Events,
         "V43\n1\n0\n0\n0\n90\nbell.wav\ntick\nsay hi#\n",
         [](const CZezConfig& c) {
             ASSERT_EQ(c.events.size(), 1u);
             const EventRec& e = c.events.front();
             EXPECT_EQ(e.echo, 1);
             EXPECT_EQ(e.repeat, 0);
             // timeLeft starts at the 90 second cycle; in this file the first field is echo (1)
             // and the second repeat (0).
             EXPECT_EQ(e.timeLeft, 90);
             EXPECT_EQ(e.cycleSecs, "90");
             EXPECT_EQ(e.soundFile, "bell.wav");
             EXPECT_EQ(e.name, "tick");
             EXPECT_EQ(e.reaction, "say hi");
             EXPECT_EQ(e.temporary, 0);
         },
         {"1 events loaded..."}},
        {"vars before 4.7 become String variables",
         ProfileFile::Vars,
         "hp\n42#\n",
         [](const CZezConfig& c) {
             ASSERT_EQ(c.vars.size(), 1u);
             // Type 0 is String, and the whole old value becomes its string.
             EXPECT_EQ(c.vars.front().type, 0);
             EXPECT_EQ(c.vars.front().strValue, "42");
         },
         {CONVERT_VAR, CONVERT_VAR, "1 user vars loaded..."}},
        {"vars 470 Numeric and String",
         ProfileFile::Vars,
         "V470\nhp\n1\n42\nname\n0\nBob\nSmith#\n",
         [](const CZezConfig& c) {
             ASSERT_EQ(c.vars.size(), 2u);
             // "hp", first in the file, ends at the back; a Numeric value is one line, while a
             // String value runs across lines to the '#'.
             EXPECT_EQ(c.vars.back().name, "hp");
             EXPECT_EQ(c.vars.back().type, 1);
             EXPECT_EQ(c.vars.back().numValue, 42);
             EXPECT_EQ(c.vars.front().strValue, "Bob\nSmith");
         },
         {"2 user vars loaded..."}},
        {"statlets keep file order",
         ProfileFile::Statlets,
         "V470\nhp\n1\n0\n@max\n@hp\n10\n20\n1\n%d/%d#\nmv\n2\n\n\n\n0\n0\n0\n#\n",
         [](const CZezConfig& c) {
             // Unlike the other lists, front() is the first statlet in the file; the second
             // record, with empty fields and a bare '#', still counts.
             ASSERT_EQ(c.statlets.size(), 2u);
             const StatletRec& s = c.statlets.front();
             EXPECT_EQ(s.name, "hp");
             EXPECT_EQ(s.type, 1);
             EXPECT_EQ(s.max, "@max");
             EXPECT_EQ(s.cur, "@hp");
             EXPECT_EQ(s.x, 10);
             EXPECT_EQ(s.y, 20);
             EXPECT_EQ(s.showName, 1);
             EXPECT_EQ(s.format, "%d/%d");
             EXPECT_EQ(c.statlets.back().name, "mv");
         },
         {"2 statlets loaded..."}},
        {"hilite colours",
         ProfileFile::Hilites,
         "255 0\nDragon\n",
         [](const CZezConfig& c) {
             // The first line holds the foreground and background numbers, the next the pattern.
             ASSERT_EQ(c.hilites.size(), 1u);
             EXPECT_EQ(c.hilites.front().pattern, "Dragon");
             EXPECT_EQ(c.hilites.front().fgColor, 255u);
             EXPECT_EQ(c.hilites.front().bgColor, 0u);
         },
         {"1 hilites loaded..."}},
        {"gags stop at an empty line",
         ProfileFile::Gags,
         "spam\nmore\n\nlost\n",
         [](const CZezConfig& c) {
             // "lost", after the empty line, is never read, and "more", read last, heads the list.
             ASSERT_EQ(c.gags.size(), 2u);
             EXPECT_EQ(c.gags.front().pattern, "more");
         },
         {"2 gags loaded..."}},
        {"nicks report nothing",
         ProfileFile::Nicks,
         "gw\ngreat wyrm\nof old#\n",
         [](const CZezConfig& c) {
             ASSERT_EQ(c.nicks.size(), 1u);
             // Nick text runs across lines to the '#', and no status line is expected.
             EXPECT_EQ(c.nicks.front().standsFor, "great wyrm\nof old");
         },
         {}},
        {"short key tables keep their reset values",
         ProfileFile::NumPadKeys,
         "l\nsw2\n",
         [](const CZezConfig& c) {
             EXPECT_EQ(c.npkeys[0], "l");
             EXPECT_EQ(c.npkeys[1], "sw2");
             // Only the two lines given replace entries; entry 2 keeps its reset value.
             EXPECT_EQ(c.npkeys[2], "south");
         },
         {}},
        {"function keys: plain, Shift, Ctrl, Alt per key",
         ProfileFile::FKeys,
         "f1#\nsf1#\ncf1#\naf1#\nf2\nline#\n",
         [](const CZezConfig& c) {
             EXPECT_EQ(c.fkeys[0][3], "af1");
             // Four entries per key; the file ends after key 2's plain entry, so its Shift entry
             // stays "".
             EXPECT_EQ(c.fkeys[1][0], "f2\nline");
             EXPECT_EQ(c.fkeys[1][1], "");
         },
         {}},
        {"custom buttons",
         ProfileFile::CustomButtons,
         "Heal\ncast heal\n#\n",
         [](const CZezConfig& c) {
             EXPECT_EQ(c.cbuts[0].label, "Heal");
             // The '#' on its own line leaves the action ending in a line break; button 1 keeps
             // its reset label.
             EXPECT_EQ(c.cbuts[0].action, "cast heal\n");
             EXPECT_EQ(c.cbuts[1].label, "CustBut1");
         },
         {}},
        {"afk text",
         ProfileFile::Afk,
         "say afk\nsleep#\n",
         [](const CZezConfig& c) { EXPECT_EQ(c.afkText, "say afk\nsleep"); },
         {}},
    };
}

} // namespace

// Each case starts from ClearFile so the list holds its reset state, then is parsed as LF and
// again as CR LF through ToDiskText, and must give the same config and status both times.
TEST(ListFileReaders, HandWrittenFilesOfEveryVersion) {
    for (const ReadCase& c : ReadCases()) {
        for (const bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (crlf ? " (CR LF)" : " (LF)"));
            CRecordingUiHost ui;
            CZezConfig config;
            config.SetUiHost(&ui);
            config.ClearFile(c.file);
            config.ParseFile(c.file, crlf ? ToDiskText(c.text) : c.text);
            c.check(config);
            EXPECT_EQ(ui.status, c.status);
        }
    }
}

TEST(ListFileReaders, ColorsAreLittleEndianColorRefs) {
    CZezConfig config;
    // The 136 bytes are 16 custom colours at 0, 16 mud colours at 64, Normal at 128 and Background
    // at 132, four bytes each with red, green and blue in bytes 0, 1 and 2.
    std::string bytes(136, '\0');
    bytes[0] = 1;        // custom 0: red 1
    bytes[64 + 1] = 2;   // Mud colour 0: green 2
    bytes[128 + 2] = 3;  // Normal: blue 3
    bytes[132] = '\xff'; // Background: red 255
    config.ParseFile(ProfileFile::Colors, bytes);
    EXPECT_EQ(config.colors.custom[0], (Rgb{1, 0, 0}));
    EXPECT_EQ(config.colors[0], (Rgb{0, 2, 0}));
    EXPECT_EQ(config.colors[CLR_NORMAL], (Rgb{0, 0, 3}));
    EXPECT_EQ(config.colors[CLR_BACKGROUND], (Rgb{255, 0, 0}));
    // FileBytes returns the same 136 bytes that were read.
    EXPECT_EQ(*config.FileBytes(ProfileFile::Colors), bytes);

    // A short file replaces only what it holds.
    CZezConfig shortFile;
    // 66 bytes end two bytes into mud colour 0, so Normal, at 128, keeps the default of a fresh
    // config.
    shortFile.ParseFile(ProfileFile::Colors, bytes.substr(0, 66));
    EXPECT_EQ(shortFile.colors[0], (Rgb{0, 2, 0}));
    EXPECT_EQ(shortFile.colors[CLR_NORMAL], CZezConfig().colors[CLR_NORMAL]);
}

TEST(ListFileReaders, FontsUseTheSixtyByteLayout) {
    CZezConfig config;
    const std::string defaults = *config.FileBytes(ProfileFile::Fonts);
    // 780 bytes hold 13 slots of 60 bytes, and slot 1 starts at byte 60.
    ASSERT_EQ(defaults.size(), 780u);
    FontSpec font;
    font.height = -16;
    font.weight = 700;
    font.italic = 1;
    font.pitchAndFamily = 0x31;
    font.faceName = "DejaVu Sans Mono";
    config.fonts[1] = font;
    const std::string bytes = *config.FileBytes(ProfileFile::Fonts);
    const std::string slot = bytes.substr(60, 60);
    // In a slot the height is a little-endian 32-bit value at 0 (-16 is f0 ff ff ff), the weight
    // sits at 16 (700 is bc 02), italic at 20, pitch and family at 27, and the face name from 28,
    // NUL-terminated, with zero bytes to the slot's end.
    EXPECT_EQ(slot.substr(0, 4), std::string("\xf0\xff\xff\xff", 4));
    EXPECT_EQ(slot.substr(16, 4), std::string("\xbc\x02\x00\x00", 4));
    EXPECT_EQ(slot[20], 1);
    EXPECT_EQ(slot[27], 0x31);
    EXPECT_EQ(slot.substr(28, 17), std::string("DejaVu Sans Mono\0", 17));
    EXPECT_EQ(slot.substr(28 + 16), std::string(16, '\0'));

    CZezConfig read;
    read.ParseFile(ProfileFile::Fonts, bytes);
    EXPECT_EQ(read.fonts[1], font);
    // Slot 0, never set, reads back as SystemFixed, whose weight is 0 and whose face name is not
    // empty.
    EXPECT_EQ(read.fonts[0], FontSpec::SystemFixed());
    EXPECT_EQ(read.fonts[0].weight, 0);
    EXPECT_FALSE(read.fonts[0].faceName.empty());
}

TEST(FixedTables, ResetsGiveTheBuiltInEntries) {
    CZezConfig config;
    config.npkeys.fill("x");
    config.cbuts[3].label = "x";
    config.fkeys[2][1] = "x";
    // ClearFile restores each table's built-in entries: numpad keys such as "look", "exits" and
    // "down", button i labelled "CustBut<i>" with action "Action<i>" and a line break, and empty
    // function keys.
    config.ClearFile(ProfileFile::NumPadKeys);
    config.ClearFile(ProfileFile::CustomButtons);
    config.ClearFile(ProfileFile::FKeys);
    EXPECT_EQ(config.npkeys[0], "look");
    EXPECT_EQ(config.npkeys[5], "exits");
    EXPECT_EQ(config.npkeys[11], "down");
    for (std::size_t i = 0; i < config.cbuts.size(); ++i) {
        EXPECT_EQ(config.cbuts[i].label, "CustBut" + std::to_string(i));
        EXPECT_EQ(config.cbuts[i].action, "Action" + std::to_string(i) + "\n");
    }
    EXPECT_EQ(config.fkeys[2][1], "");
}

TEST(TriggerGroups, MissingGroupCountsAsEnabled) {
    CZezConfig config;
    config.triggerGroups.push_front({1, "combat"});
    config.triggerGroups.push_front({0, "combat"}); // the newest wins
    // IsGroupDisabled uses the first record from the head with exactly that name, so "Combat" does
    // not match, and a missing group counts as enabled (0).
    EXPECT_EQ(config.IsGroupDisabled("combat"), 0);
    config.triggerGroups.pop_front();
    EXPECT_EQ(config.IsGroupDisabled("combat"), 1);
    EXPECT_EQ(config.IsGroupDisabled("Combat"), 0);
    EXPECT_EQ(config.FindTriggerGroup("gone"), nullptr);
}
