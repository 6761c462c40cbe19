// Saving and loading whole profiles through the profile directory.
#include "ProfileFixture.h"

#include <sys/stat.h>

namespace {

// A profile with something in every list and table, texts over several lines included.
void Fill(CZezConfig& c) {
    // Most lists are filled with push_front, so they end up in the reverse order of these calls;
    // statlets use push_back.
    c.aliases.push_front({"k", "kill %1\nget all corpse"});
    c.aliases.push_front({"gg", "get gold"});
    // One TriggerRec is reused. Only pattern and reaction change before the second push_front, so
    // both triggers share every other field.
    TriggerRec t;
    t.route = 5;
    t.playSound = 1;
    t.soundFile = "ding.wav";
    t.replace = 1;
    t.replaceText = "**";
    t.group = "combat";
    t.delay = 1;
    t.delaySecs = "3";
    t.multipass = 1;
    t.echo = 1;
    t.pattern = "^%0 hits you";
    t.reaction = "say ouch\nflee";
    c.triggers.push_front(t);
    t.pattern = "second";
    t.reaction = "";
    c.triggers.push_front(t);
    c.triggerGroups.push_front({1, "combat"});
    c.triggerGroups.push_front({0, "travel"});
    EventRec e;
    e.name = "tick";
    e.cycleSecs = "30";
    e.timeLeft = 30;
    e.reaction = "score\nsave";
    c.events.push_front(e);
    // A negative numeric value and a string with a line break must both survive a round trip.
    c.vars.push_front({UserVarRec::TYPE_NUMERIC, "hp", "", -12});
    c.vars.push_front({UserVarRec::TYPE_STRING, "target", "orc\nchief", 0});
    c.statlets.push_back({1, 1, 3, 4, "hp", "0", "@max", "@hp", "%d"});
    c.statlets.push_back({2, 0, 5, 6, "mv", "", "", "", "x\ny"});
    c.gags.push_front({"spam"});
    c.gags.push_front({"more spam"});
    c.hilites.push_front({"Dragon", 0xff, 0x123456});
    c.nicks.push_front({"gw", "great wyrm"});
    c.fkeys[0][0] = "look";
    c.fkeys[11][3] = "quit\nyes";
    c.npkeys[5] = "glance";
    c.cbuts[15] = {"Heal", "cast heal\n"};
    c.afkText = "say afk";
    c.colors[CLR_RED] = {1, 2, 3};
    c.colors.custom[15] = {4, 5, 6};
    c.fonts[12].faceName = "Other";
    c.fonts[12].weight = 400;
}

// A printable digest of every list, for comparisons of whole profiles.
std::string Digest(const CZezConfig& c) {
    // Every field of every record is appended in list order, so two configs with the same records
    // in a different order give different digests.
    std::string s;
    for (const auto& r : c.aliases)
        s += "A " + r.name + "=" + r.text + "\n";
    for (const auto& r : c.triggers) {
        s += "T " + std::to_string(r.echo) + std::to_string(r.playSound) +
             std::to_string(r.disabled) + std::to_string(r.replace) + std::to_string(r.delay) +
             std::to_string(r.multipass) + std::to_string(r.route) + "|" + r.replaceText + "|" +
             r.pattern + "|" + r.reaction + "|" + r.soundFile + "|" + r.group + "|" + r.delaySecs +
             "\n";
    }
    for (const auto& r : c.triggerGroups)
        s += "G " + r.name + std::to_string(r.disabled) + "\n";
    for (const auto& r : c.events) {
        s += "E " + std::to_string(r.echo) + std::to_string(r.playSound) +
             std::to_string(r.disabled) + std::to_string(r.repeat) + std::to_string(r.temporary) +
             "|" + std::to_string(r.timeLeft) + "|" + r.cycleSecs + "|" + r.reaction + "|" +
             r.name + "|" + r.soundFile + "\n";
    }
    for (const auto& r : c.vars) {
        s += "V " + std::to_string(r.type) + r.name + "=" + r.strValue + "/" +
             std::to_string(r.numValue) + "\n";
    }
    for (const auto& r : c.statlets) {
        s += "S " + std::to_string(r.type) + std::to_string(r.showName) + std::to_string(r.x) +
             std::to_string(r.y) + r.name + "|" + r.min + "|" + r.max + "|" + r.cur + "|" +
             r.format + "\n";
    }
    for (const auto& r : c.gags)
        s += "g " + r.pattern + "\n";
    for (const auto& r : c.hilites) {
        s += "H " + r.pattern + std::to_string(r.fgColor) + "/" + std::to_string(r.bgColor) + "\n";
    }
    for (const auto& r : c.nicks)
        s += "N " + r.abbrev + "=" + r.standsFor + "\n";
    for (const auto& k : c.fkeys) {
        for (const auto& slot : k)
            s += "F " + slot + "\n";
    }
    for (const auto& slot : c.npkeys)
        s += "P " + slot + "\n";
    for (const auto& b : c.cbuts)
        s += "B " + b.label + "=" + b.action + "\n";
    s += "K " + c.afkText + "\n";
    for (const Rgb& rgb : c.colors.table)
        s += "C " + std::to_string(rgb.r + rgb.g * 256 + rgb.b * 65536) + "\n";
    for (const Rgb& rgb : c.colors.custom)
        s += "c " + std::to_string(rgb.r + rgb.g * 256 + rgb.b * 65536) + "\n";
    for (const FontSpec& f : c.fonts)
        s += "f " + f.faceName + std::to_string(f.weight) + "\n";
    return s;
}

} // namespace

// Exact file bytes for one small record per list.
TEST_F(ProfileTest, WrittenFilesAreByteExact) {
    TriggerRec t;
    t.echo = 1;
    t.pattern = "^You hit";
    t.reaction = "say ouch";
    m_config.triggers.push_front(t);
    m_config.aliases.push_front({"k", "kill\nall"});
    m_config.triggerGroups.push_front({1, "combat"});
    EventRec e;
    e.name = "tick";
    e.reaction = "score";
    m_config.events.push_front(e);
    m_config.vars.push_front({1, "hp", "", 42});
    m_config.vars.push_front({0, "t", "orc", 0});
    m_config.statlets.push_back({1, 1, 3, 4, "hp", "0", "9", "5", "%d"});
    m_config.gags.push_front({"spam"});
    m_config.hilites.push_front({"Dragon", 255, 0});
    m_config.nicks.push_front({"gw", "great wyrm"});
    m_config.afkText = "sleep";
    ASSERT_TRUE(m_config.SaveConfig());

    // Each list file starts with its V line, then each record's fields in a fixed order, and a
    // multi-line text ends with '#'.
    EXPECT_EQ(ReadRaw("trigs.ndx"),
              Crlf("V460\n0\n0\n0\n\n0\n\n\n0\n\n0\n1\n^You hit\nsay ouch#\n"));
    EXPECT_EQ(ReadRaw("alias.ndx"), Crlf("V45\nk\nkill\nall#\n"));
    EXPECT_EQ(ReadRaw("triggrps.ndx"), Crlf("V44\ncombat\n1\n"));
    EXPECT_EQ(ReadRaw("events.ndx"), Crlf("V43\n0\n0\n0\n1\n60\n\ntick\nscore#\n"));
    // t comes before hp because the last push_front is saved first.
    EXPECT_EQ(ReadRaw("vars.ndx"), Crlf("V470\nt\n0\norc#\nhp\n1\n42\n"));
    EXPECT_EQ(ReadRaw("statlets.ndx"), Crlf("V470\nhp\n1\n0\n9\n5\n3\n4\n1\n%d#\n"));
    EXPECT_EQ(ReadRaw("gags.ndx"), Crlf("spam\n"));
    EXPECT_EQ(ReadRaw("hilites.ndx"), Crlf("255 0\nDragon\n"));
    EXPECT_EQ(ReadRaw("nicks.ndx"), Crlf("gw\ngreat wyrm#\n"));
    EXPECT_EQ(ReadRaw("afk.txt"), Crlf("sleep#\n"));
    std::string fkeys;
    // An empty fkeys table still writes all 48 slots, each an empty text ended by '#'.
    for (int i = 0; i < 48; ++i) {
        fkeys += "#\n";
    }
    EXPECT_EQ(ReadRaw("fkeys.ndx"), Crlf(fkeys));
    // No npkeys are set in this test, yet 12 lines of text are written, so the slots have
    // non-empty defaults.
    EXPECT_EQ(ReadRaw("npkeys.ndx"),
              Crlf("look\nsw\nsouth\nse\nwest\nexits\neast\nnw\nnorth\nne\nup\ndown\n"));
    EXPECT_TRUE(ReadRaw("cbuts.ndx").starts_with(Crlf("CustBut0\nAction0\n#\nCustBut1\n")));
    // colors.dat is 136 bytes long.
    EXPECT_EQ(ReadRaw("colors.dat").size(), 136u);
    EXPECT_EQ(ReadRaw("colors.dat").substr(128), std::string("\x80\x80\x80\0\0\0\0\0", 8));
    EXPECT_EQ(ReadRaw("fonts.dat").size(), 780u);
}

TEST_F(ProfileTest, EveryFileRoundTripsAndListOrderReversesPerCycle) {
    Fill(m_config);
    ASSERT_TRUE(m_config.SaveConfig());
    CZezConfig once;
    Bind(once);
    ASSERT_TRUE(once.LoadConfig(std::nullopt, true));
    // One save-and-load cycle reverses the lists, so the digests differ here. A second cycle
    // restores the order and must match in full, zez.cfg bytes included.
    EXPECT_EQ(once.aliases.front().name, "k");   // the last one is now first
    EXPECT_EQ(once.statlets.front().name, "hp"); // statlets keep their order
    EXPECT_NE(Digest(once), Digest(m_config));

    ASSERT_TRUE(once.SaveConfig());
    CZezConfig twice;
    Bind(twice);
    ASSERT_TRUE(twice.LoadConfig(std::nullopt, true));
    EXPECT_EQ(Digest(twice), Digest(m_config));
    EXPECT_EQ(twice.ConfigFileBytes(), m_config.ConfigFileBytes());
}

TEST_F(ProfileTest, EmptyListDeletesItsFile) {
    m_config.aliases.push_front({"a", "b"});
    ASSERT_TRUE(m_config.SaveConfig());
    ASSERT_TRUE(Exists("alias.ndx"));
    m_config.aliases.clear();
    ASSERT_TRUE(m_config.SaveConfig());
    EXPECT_FALSE(Exists("alias.ndx"));
    // With the file gone, loading the aliases alone reports it as missing and leaves the list
    // empty.
    m_ui.status.clear();
    m_config.LoadFile(ProfileFile::Aliases);
    EXPECT_EQ(m_ui.status, std::vector<std::string>{"Unable to open alias.ndx for reading."});
    EXPECT_TRUE(m_config.aliases.empty());
}

TEST_F(ProfileTest, TemporaryEventsAreNeverSaved) {
    EventRec e;
    e.name = "DelayedTriggerEvent";
    e.temporary = 1;
    m_config.events.push_front(e);
    // A temporary event is left out, so only the V line is written.
    ASSERT_TRUE(m_config.SaveFile(ProfileFile::Events));
    EXPECT_EQ(ReadRaw("events.ndx"), "V43\r\n");
}

// Three triggers: one reaction holds '#', and one pattern is 300 characters plus a second line.
TEST_F(ProfileTest, HashOrLongFieldNeverShiftsLaterRecords) {
    TriggerRec t;
    t.pattern = "first";
    t.reaction = "say #1 is\nthe best";
    m_config.triggers.push_front(t);
    t.pattern = std::string(300, 'p') + "\nhidden";
    t.reaction = "two";
    m_config.triggers.push_front(t);
    t.pattern = "last";
    t.reaction = "three";
    m_config.triggers.push_front(t);
    // A nameless alias would end the alias file early, so only one alias is expected back.
    m_config.aliases.push_front({"", "a nameless alias would end the file"});
    m_config.aliases.push_front({"ok", "kept"});
    ASSERT_TRUE(m_config.SaveConfig());
    EXPECT_EQ(m_ui.status,
              (std::vector<std::string>{
                  "trigs.ndx: a text holding '#' or a line too long was saved shortened.",
                  "alias.ndx: a text holding '#' or a line too long was saved shortened."}));

    CZezConfig read;
    Bind(read);
    ASSERT_TRUE(read.LoadConfig(std::nullopt, true));
    ASSERT_EQ(read.triggers.size(), 3u);
    auto it = read.triggers.begin();
    EXPECT_EQ(it->pattern, "first");
    EXPECT_EQ(it->reaction, "say "); // what a reader keeps of it anyway
    ++it;
    // The long pattern is cut to 252 characters and its second line is dropped, so "two" is still
    // read as the reaction of the same record.
    EXPECT_EQ(it->pattern, std::string(252, 'p'));
    EXPECT_EQ(it->reaction, "two");
    ++it;
    EXPECT_EQ(it->pattern, "last");
    ASSERT_EQ(read.aliases.size(), 1u);
    // Memory keeps the full texts.
    EXPECT_EQ(m_config.triggers.back().reaction, "say #1 is\nthe best");
}

TEST_F(ProfileTest, UnreadEventsFileIsKeptAsBak) {
    // These bytes lack the V line that events.ndx starts with, so the loader does not read them.
    const std::string old = Crlf("0\n0\n0\n1\n60\n\ntick\nsay hi#\n");
    m_config.SaveConfig();
    WriteRaw("events.ndx", old);
    // others_read is added to show that the .bak copy's mode does not follow the old file's mode.
    std::filesystem::permissions(PathOf("events.ndx"), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write |
                                                           std::filesystem::perms::others_read);
    m_ui.status.clear();
    // The load still succeeds, with no events. The unread file is set aside only when the next
    // save would replace it.
    ASSERT_TRUE(m_config.LoadConfig(std::nullopt, true));
    EXPECT_TRUE(m_config.events.empty());
    EventRec e;
    e.name = "new";
    m_config.events.push_front(e);
    ASSERT_TRUE(m_config.SaveConfig());
    EXPECT_EQ(ReadRaw("events.ndx.bak"), old);
    // The copy is as private as every saved file, whatever the old file allowed.
    EXPECT_EQ(std::filesystem::status(PathOf("events.ndx.bak")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(ReadRaw("events.ndx").starts_with("V43\r\n"));
    EXPECT_NE(std::find(m_ui.status.begin(), m_ui.status.end(),
                        "events.ndx was not loaded: kept as events.ndx.bak."),
              m_ui.status.end());
}

TEST_F(ProfileTest, ListsAreKeptWhenZezCfgCouldNotBeRead) {
    Fill(m_config);
    ASSERT_TRUE(m_config.SaveConfig());
    const std::string aliases = ReadRaw("alias.ndx");
    std::filesystem::remove(PathOf("zez.cfg"));

    CZezConfig other;
    Bind(other);
    // Without zez.cfg the load fails. The save that follows moves every list file it would replace
    // or delete to .bak, so nothing is lost.
    EXPECT_FALSE(other.LoadConfig(std::nullopt, true));
    ASSERT_TRUE(other.SaveConfig()); // an empty alias list would delete alias.ndx
    EXPECT_EQ(ReadRaw("alias.ndx.bak"), aliases);
    EXPECT_FALSE(Exists("alias.ndx"));
    EXPECT_TRUE(Exists("trigs.ndx.bak"));
}

TEST_F(ProfileTest, UnreadableZezCfgIsKeptAsBak) {
    ASSERT_TRUE(m_config.SaveConfig());
    const std::string before = ReadRaw("zez.cfg");
    std::filesystem::rename(PathOf("zez.cfg"), PathOf("moved"));
    // A directory named zez.cfg exists but cannot be read as a file, so LoadConfig fails. The save
    // then renames the whole directory to zez.cfg.bak, keeping the file inside it.
    std::filesystem::create_directory(PathOf("zez.cfg")); // exists, cannot be read as a file
    std::filesystem::rename(PathOf("moved"), PathOf("zez.cfg") / "inside");
    CZezConfig other;
    Bind(other);
    EXPECT_FALSE(other.LoadConfig(std::nullopt, true));
    EXPECT_TRUE(other.SaveConfig());
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("zez.cfg.bak")));
    EXPECT_EQ(ReadRaw("zez.cfg.bak/inside"), before);
}

TEST_F(ProfileTest, OddListFilesAreRefusedAndTheRestOfTheProfileLoads) {
    namespace fs = std::filesystem;
    Fill(m_config);
    ASSERT_TRUE(m_config.SaveConfig());
    // A FIFO would block the read, /dev/zero never ends, a huge (sparse) file fills memory.
    fs::remove(PathOf("alias.ndx"));
    ASSERT_EQ(::mkfifo(PathOf("alias.ndx").c_str(), 0600), 0);
    fs::remove(PathOf("trigs.ndx"));
    fs::create_symlink("/dev/zero", PathOf("trigs.ndx"));
    // resize_file makes events.ndx one byte longer than MAX_LOCAL_FILE_BYTES without writing any
    // data.
    fs::resize_file(PathOf("events.ndx"), MAX_LOCAL_FILE_BYTES + 1);

    CZezConfig other;
    Bind(other);
    m_ui.status.clear();
    // LoadConfig still returns true: the refused lists stay empty and the other lists load.
    ASSERT_TRUE(other.LoadConfig(std::nullopt, true));
    EXPECT_TRUE(other.aliases.empty());
    EXPECT_TRUE(other.triggers.empty());
    EXPECT_TRUE(other.events.empty());
    EXPECT_EQ(other.triggerGroups.size(), m_config.triggerGroups.size());
    for (const char* message : {"alias.ndx is not a regular file: not loaded.",
                                "trigs.ndx is not a regular file: not loaded.",
                                "events.ndx is larger than 16 MiB: not loaded."}) {
        EXPECT_NE(std::find(m_ui.status.begin(), m_ui.status.end(), message), m_ui.status.end())
            << message;
    }
    // Saving sets the refused files aside rather than writing through them.
    ASSERT_TRUE(other.SaveConfig());
    // Each refused path is renamed as it stands, FIFO and symlink included, so nothing is read
    // through them or written into them.
    EXPECT_TRUE(fs::is_fifo(PathOf("alias.ndx.bak")));
    EXPECT_TRUE(fs::is_symlink(PathOf("trigs.ndx.bak")));
    EXPECT_EQ(fs::file_size(PathOf("events.ndx.bak")), MAX_LOCAL_FILE_BYTES + 1);
}

TEST_F(ProfileTest, ListFileThatCannotBeWrittenIsReported) {
    m_config.aliases.push_front({"a", "b"});
    // A directory at the target path makes writing fail. The failure is reported and memory keeps
    // the alias.
    std::filesystem::create_directory(PathOf("alias.ndx")); // in the way of the rename
    m_config.SaveConfig();
    EXPECT_NE(
        std::find(m_ui.status.begin(), m_ui.status.end(), "Unable to open alias.ndx for writing."),
        m_ui.status.end());
    EXPECT_EQ(m_config.aliases.size(), 1u);
}

TEST_F(ProfileTest, UnchangedSaveStillNarrowsTheMode) {
    namespace fs = std::filesystem;
    const fs::path file = m_installDir / "private.cfg";
    // WriteFileAtomic takes an optional mode. Given 0600 with unchanged content it still changes
    // the mode, while the default mode leaves the mode alone.
    ASSERT_TRUE(WriteFileAtomic(file, "secret", 0644));
    fs::permissions(file, fs::perms(0644));
    // The same bytes again: nothing is written, but others may no longer read it.
    ASSERT_TRUE(WriteFileAtomic(file, "secret", 0600));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0600));
    // A list saved with the default mode keeps what the umask gave it.
    fs::permissions(file, fs::perms(0644));
    ASSERT_TRUE(WriteFileAtomic(file, "secret"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0644));
}

TEST_F(ProfileTest, ImportAddsWithoutClearing) {
    m_config.aliases.push_front({"mine", "x"});
    const std::filesystem::path file = m_installDir / "shared.ndx";
    ASSERT_TRUE(WriteFileAtomic(file, Crlf("V45\nhers\ny#\n")));
    m_config.LoadFile(ProfileFile::Aliases, file);
    ASSERT_EQ(m_config.aliases.size(), 2u);
    EXPECT_EQ(m_config.aliases.front().name, "hers");
    m_config.LoadFile(ProfileFile::Aliases, m_installDir / "missing.ndx");
    EXPECT_EQ(m_ui.status.back(), "Unable to open missing.ndx for reading.");
    EXPECT_EQ(m_config.aliases.size(), 2u);
}

TEST_F(ProfileTest, HandWrittenProfileLoadsAndSavesUnchanged) {
    // One record per list (a save reverses longer lists), every table in full.
    std::string zez;
    int n = 0;
    // zez.cfg gets one line per key in ZezConfigKeys order, joined by CR LF with no final line
    // end. Number keys take n % 3 and text keys take t followed by n.
    for (const ZezConfigKey& key : ZezConfigKeys()) {
        zez += (n == 0 ? "" : "\r\n") + std::string(key.name) + ":" +
               (key.intField != nullptr ? std::to_string(n % 3) : "t" + std::to_string(n));
        ++n;
    }
    std::string fkeys;
    for (int i = 0; i < 48; ++i) {
        fkeys += "f" + std::to_string(i) + "\nline#\n";
    }
    std::string cbuts;
    for (int i = 0; i < 16; ++i) {
        cbuts += "B" + std::to_string(i) + "\nact\n#\n";
    }
    // colors.dat is 136 bytes, split into 34 groups of 4. In each group the first and third bytes
    // are set from the group's offset.
    std::string colors(136, '\0');
    std::string fonts(780, '\0');
    for (std::size_t i = 0; i < colors.size(); i += 4) {
        colors[i] = static_cast<char>(i);
        colors[i + 2] = static_cast<char>(i / 2);
    }
    // fonts.dat is 780 bytes, split into 13 records of 60. Each record gets the same bytes,
    // including the name Fixed at offset 28.
    for (std::size_t i = 0; i < fonts.size(); i += 60) {
        fonts[i] = static_cast<char>(0xf4); // height -12
        fonts[i + 1] = fonts[i + 2] = fonts[i + 3] = static_cast<char>(0xff);
        fonts[i + 16] = static_cast<char>(0x90); // weight 400
        fonts[i + 17] = 0x01;
        fonts.replace(i + 28, 5, "Fixed");
    }
    const std::vector<std::pair<std::string, std::string>> files = {
        {"zez.cfg", zez},
        {"alias.ndx", Crlf("V45\nk\nkill %1\nget all#\n")},
        {"trigs.ndx",
         Crlf("V460\n2\n1\n1\nhit.wav\n1\n***\ncombat\n1\n3\n1\n1\n^%0 hits\nsay ouch\nflee#\n")},
        {"triggrps.ndx", Crlf("V44\ncombat\n1\n")},
        {"events.ndx", Crlf("V43\n1\n1\n0\n1\n90\nbell.wav\ntick\nscore#\n")},
        {"vars.ndx", Crlf("V470\nhp\n1\n-42\n")},
        {"statlets.ndx",
         Crlf("V470\nhp\n1\n0\n@max\n@hp\n10\n20\n1\n%d/%d#\nmv\n2\n\n\n\n0\n0\n0\n#\n")},
        {"gags.ndx", Crlf("spam\n")},
        {"hilites.ndx", Crlf("255 4294967295\nDragon\n")},
        {"nicks.ndx", Crlf("gw\ngreat wyrm#\n")},
        {"fkeys.ndx", Crlf(fkeys)},
        {"npkeys.ndx", Crlf("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n-\n+\n")},
        {"cbuts.ndx", Crlf(cbuts)},
        {"afk.txt", Crlf("say afk\nsleep#\n")},
        {"colors.dat", colors},
        {"fonts.dat", fonts},
    };
    for (const auto& [name, bytes] : files) {
        WriteRaw(name, bytes);
    }
    // Loading then saving must write every file back byte for byte.
    ASSERT_TRUE(m_config.LoadConfig(std::nullopt, true));
    ASSERT_TRUE(m_config.SaveConfig());
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(ReadRaw(name), bytes) << name;
    }
    EXPECT_EQ(m_config.fonts[3].height, -12);
    EXPECT_EQ(m_config.fonts[3].weight, 400);
    // The background 4294967295 in hilites.ndx reads into the unsigned field as 0xffffffff.
    EXPECT_EQ(m_config.hilites.front().bgColor, 0xffffffffu);
}
