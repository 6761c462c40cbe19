/*
 * Tests zez.cfg as CZezConfig writes and reads it. ConfigFileBytes writes one "Key:value" line per
 * entry of ZezConfigKeys. ParseConfigBytes reads such text back, and SaveConfig and LoadConfig
 * move it to and from the profile folder. The helpers turn a whole config into per-key text
 * through the key table, so two objects can be compared key by key. The reader cases pin down the
 * reader's rules: a missing key is skipped, an unknown line stops all later keys, and a file
 * ending early leaves the rest as they were.
 */
#include "ProfileFixture.h"

#include <sys/stat.h>

namespace {

// A config whose every key differs from its default and from 0.
CZezConfig Distinct() {
    CZezConfig config;
    // Counting up by one from 2 gives every key its own value. For example, the first key gets 2
    // if it is an integer key, and the third gets "v4" if it is a text key, so a value read into
    // the wrong key shows.
    int n = 2;
    for (const ZezConfigKey& key : ZezConfigKeys()) {
        // A non-null intField marks an integer key, which takes a bare number; text keys get a "v"
        // in front.
        SetZezConfigValue(config, key,
                          key.intField != nullptr ? std::to_string(n) : "v" + std::to_string(n));
        ++n;
    }
    return config;
}

std::string Lf(const CZezConfig& config) {
    // The reader tests use this as the file's LF-only text.
    return FromDiskText(config.ConfigFileBytes());
}

// Every key's value as text, for whole-object comparisons.
std::vector<std::string> Values(const CZezConfig& config) {
    std::vector<std::string> values;
    for (const ZezConfigKey& key : ZezConfigKeys()) {
        values.push_back(ZezConfigValueText(config, key));
    }
    return values;
}

std::string ValueOf(const CZezConfig& config, const char* key) {
    // The key found is dereferenced without a check, so only names from the table may be passed.
    return ZezConfigValueText(config, *FindZezConfigKey(key));
}

} // namespace

TEST(ZezConfigFile, WritesEveryKeyInTableOrderWithCrLfAndNoFinalLineEnd) {
    CZezConfig config;
    config.TermBg = "bg.bmp";
    const std::string bytes = config.ConfigFileBytes();
    // The line-end counts below are tied to the table's 95 entries.
    ASSERT_EQ(ZezConfigKeys().size(), 95u);
    EXPECT_EQ(bytes.rfind("AlwaysDownload:0\r\nAlwaysOnTop:0\r\nAppendCR:1\r\n", 0), 0u);
    EXPECT_TRUE(bytes.ends_with("\r\nStatsBg:\r\nTermBg:bg.bmp"));
    // 95 entries: 94 line ends, and no bare LF.
    std::size_t crlf = 0;
    // Each search restarts two bytes after the CRLF it found, so 95 lines give 94 matches. The LF
    // count after the loop then shows that no LF stands without a CR.
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
         at = bytes.find("\r\n", at + 2)) {
        ++crlf;
    }
    EXPECT_EQ(crlf, 94u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 94);
    // The expected order runs WebWin, AutoClientTime, AfkTime, and AfkTime is written with an
    // empty value.
    EXPECT_NE(bytes.find("\r\nWebWin:0\r\nAutoClientTime:5\r\nAfkTime:\r\n"), std::string::npos);
}

TEST(ZezConfigFile, RoundTripKeepsEveryValue) {
    const CZezConfig written = Distinct();
    CZezConfig read;
    read.ParseConfigBytes(written.ConfigFileBytes());
    EXPECT_EQ(Values(read), Values(written));
}

TEST(ZezConfigFile, ReadsLfOnlyFilesAlike) {
    const CZezConfig written = Distinct();
    CZezConfig read;
    read.ParseConfigBytes(Lf(written));
    EXPECT_EQ(Values(read), Values(written));
}

TEST(ZezConfigFile, SequentialReaderCases) {
    const CZezConfig full = Distinct();
    const std::string text = Lf(full);
    // Each key's line is matched together with its value and LF, so the edits below replace or
    // follow the whole line.
    const std::string appendCr = "AppendCR:" + ValueOf(full, "AppendCR") + "\n";
    const std::string onTop = "AlwaysOnTop:" + ValueOf(full, "AlwaysOnTop") + "\n";
    const std::string long300(300, 'x');

    struct Case {
        const char* name;
        std::string file;
        // Keys expected to keep the fresh object's value; every other key is read.
        std::vector<std::string> unchanged;
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::vector<std::string> afterAppendCr;
    bool seen = false;
    for (const ZezConfigKey& key : ZezConfigKeys()) {
        if (seen) {
            afterAppendCr.emplace_back(key.name);
        }
        // seen is set after the test, so AppendCR itself stays out of the keys that an unknown
        // line inserted after it leaves unread.
        seen = seen || std::string_view(key.name) == "AppendCR";
    }
    std::string missing = text;
    missing.erase(missing.find(onTop), onTop.size());
    std::string extra = text;
    extra.insert(extra.find(appendCr) + appendCr.size(), "NotAKey:1\n");
    std::string longValue = text;
    const std::string login = "LoginText:" + ValueOf(full, "LoginText");
    longValue.replace(longValue.find(login), login.size(), "LoginText:" + long300);
    std::string notNumber = text;
    notNumber.replace(notNumber.find(onTop), onTop.size(), "AlwaysOnTop:yes\n");
    // The text is cut just before the MotdIP line, so MotdIP and every key after it are missing.
    std::string truncated = text.substr(0, text.find("MotdIP:"));

    std::vector<std::string> fromMotdIp;
    seen = false;
    for (const ZezConfigKey& key : ZezConfigKeys()) {
        // Here seen is set before the test, so MotdIP itself is counted among the keys the
        // truncated file leaves unchanged.
        seen = seen || std::string_view(key.name) == "MotdIP";
        if (seen) {
            fromMotdIp.emplace_back(key.name);
        }
    }

    const std::vector<Case> cases = {
        {"missing key costs nothing", missing, {"AlwaysOnTop"}, {}},
        {"unknown line stops all later keys", extra, afterAppendCr, {}},
        {"300-character value keeps 254, later keys still read",
         longValue,
         {},
         {{"LoginText", long300.substr(0, 254)}}},
        {"non-number keeps the value, later keys still read", notNumber, {"AlwaysOnTop"}, {}},
        {"file ending early keeps the rest", truncated, fromMotdIp, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZezConfig read;
        const CZezConfig fresh;
        read.ParseConfigBytes(c.file);
        for (const ZezConfigKey& key : ZezConfigKeys()) {
            const bool keep =
                std::find(c.unchanged.begin(), c.unchanged.end(), key.name) != c.unchanged.end();
            const auto special = std::find_if(c.values.begin(), c.values.end(),
                                              [&](const auto& v) { return v.first == key.name; });
            // An explicit value in values comes first. A key in unchanged must match a freshly
            // built config. Any other key must hold the value written from Distinct.
            const std::string expected = special != c.values.end() ? special->second
                                         : keep                    ? ZezConfigValueText(fresh, key)
                                                                   : ZezConfigValueText(full, key);
            EXPECT_EQ(ZezConfigValueText(read, key), expected) << key.name;
        }
    }
}

TEST(ZezConfigFile, PasswordNotSavedIsWrittenAndNeverReadAsPassword) {
    CZezConfig config;
    config.Password = "hunter2";
    config.SavePassword = 0;
    const std::string bytes = config.ConfigFileBytes();
    // With SavePassword 0 the line holds the marker NotSaved instead of the password. Reading it
    // clears Password, replacing "old".
    EXPECT_NE(bytes.find("\r\nPassword:NotSaved\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("hunter2"), std::string::npos);
    CZezConfig read;
    read.Password = "old";
    read.ParseConfigBytes(bytes);
    EXPECT_EQ(read.Password, "");

    config.SavePassword = 1;
    read.ParseConfigBytes(config.ConfigFileBytes());
    EXPECT_EQ(read.Password, "hunter2");
}

TEST(ZezConfigFile, TextValueIsNeverWrittenWithALineEnd) {
    CZezConfig config;
    // Line ends inside a text value are dropped on write, so the line count stays the same and
    // TicSecs, which comes later, is still read.
    config.LoginText = "north\r\nsouth\n";
    config.TicSecs = "30";
    CZezConfig read;
    read.ParseConfigBytes(config.ConfigFileBytes());
    EXPECT_EQ(read.LoginText, "northsouth");
    EXPECT_EQ(read.TicSecs, "30");
}

TEST(ZezConfigFile, ResetToDefaultsLeavesTheUnresetKeys) {
    CZezConfig config = Distinct();
    const CZezConfig before = config;
    // The listed keys must keep their Distinct values, while AppendCR, ScrollLines and Password
    // return to 1, "200" and empty.
    config.ResetToDefaults();
    for (const char* name : {"AutoAfk", "AfkTime", "TileBg", "StretchBg", "ClientDebug", "CliCons",
                             "CliSecs", "MudCons", "MudSecs"}) {
        EXPECT_EQ(ValueOf(config, name), ValueOf(before, name)) << name;
    }
    EXPECT_EQ(config.EnableTermBg, before.TileBg);
    EXPECT_EQ(config.AppendCR, 1);
    EXPECT_EQ(config.ScrollLines, "200");
    EXPECT_EQ(config.Password, "");
}

TEST(ZezConfigFile, ScrollbackAboveTheLimitIsClampedOnLoad) {
    // Any stored value above 50000 is loaded as 50000, and smaller ones load as stored. A file of
    // one line with no line end is enough.
    for (const auto& [stored, loaded] : {std::pair{"50000", "50000"}, std::pair{"50001", "50000"},
                                         std::pair{"1000000", "50000"}, std::pair{"20", "20"}}) {
        CZezConfig config;
        config.ParseConfigBytes(std::string("ScrollLines:") + stored);
        EXPECT_EQ(config.ScrollLines, loaded) << stored;
    }
}

TEST_F(ProfileTest, SaveConfigCreatesZezCfgForItsOwnerOnly) {
    m_config.Password = "secret";
    ASSERT_TRUE(m_config.SaveConfig());
    struct stat info {};
    ASSERT_EQ(::stat(PathOf("zez.cfg").c_str(), &info), 0);
    // Only the owner may read and write the saved file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // No temporary file is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(""))) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

TEST_F(ProfileTest, OpenFailuresAreReportedAndChangeNothing) {
    // The "absent" profile has no folder, so the load and both saves fail. Each failure is
    // reported, and TicSecs keeps its value.
    m_config.SetProfile(m_installDir, "absent");
    m_config.TicSecs = "7";
    EXPECT_FALSE(m_config.LoadConfig(std::nullopt, true));
    EXPECT_FALSE(m_config.SaveConfig());
    EXPECT_EQ(m_ui.status, (std::vector<std::string>{"Unable to open config file for reading.",
                                                     "Unable to open zez.cfg for writing."}));
    EXPECT_EQ(m_config.TicSecs, "7");

    // With a session view the write failure goes to its screen.
    std::vector<std::string> screen;
    // Once a screen callback is set, the write failure goes to the callback; only the callback's
    // messages are checked here.
    m_config.SetScreenMessage([&](std::string_view text) { screen.emplace_back(text); });
    EXPECT_FALSE(m_config.SaveConfig());
    EXPECT_EQ(screen, std::vector<std::string>{"Unable to open zez.cfg for writing."});
}

TEST_F(ProfileTest, FailedSaveKeepsTheOldFileWhole) {
    m_config.TicSecs = "11";
    ASSERT_TRUE(m_config.SaveConfig());
    const std::string before = ReadRaw("zez.cfg");
    // A directory where the temporary file would go cannot be written.
    ::chmod(PathOf("").c_str(), 0500);
    m_config.TicSecs = "12";
    // The directory is read-only at this point, so the save cannot create its temporary file.
    const bool saved = m_config.SaveConfig();
    ::chmod(PathOf("").c_str(), 0700);
    if (::geteuid() != 0) { // root ignores the directory's permissions
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadRaw("zez.cfg"), before);
    }
    // A failed save does not roll back the in-memory value.
    EXPECT_EQ(m_config.TicSecs, "12");
}
