/*
 * Tests CreateProfile, which adds a named profile to an install directory from the wizard's
 * CNewProfile values, and RunImport with the ImportCommands table. Creation builds the directory
 * layout, appends the name to profiles.cfg and writes a zez.cfg that a fresh CZezConfig can then
 * load. Refused names and write failures leave existing files as they were and report through
 * boxes on m_ui. An import either puts records in front of the current list or clears the list
 * first, chosen by RunImport's last argument.
 */
#include "InstallFixture.h"

#include "profile/Import.h"
#include "profile/ProfileWizardModel.h"
#include "profile/ZezConfig.h"

#include <unistd.h>

namespace {

class ProfileCreateTest : public InstallTest {
protected:
    // These values differ from the defaults where later checks look. savePassword false means the
    // password must not reach disk.
    CNewProfile Values(std::string name) const {
        CNewProfile values;
        values.name = std::move(name);
        values.address = "localhost";
        values.port = "4000";
        values.username = "Wanderer";
        values.password = "secret";
        values.autoConnect = true;
        values.savePassword = false;
        return values;
    }

    void SetUp() override {
        InstallTest::SetUp();
        // m_dir is rebuilt here because m_installDir is only known after InstallTest::SetUp.
        m_dir = CProfileDirectory(m_installDir);
    }

    CProfileDirectory m_dir{""};
    CZezConfig m_current;
};

TEST_F(ProfileCreateTest, FirstProfileMakesTheLayoutAndItsSettings) {
    // m_current carries settings the new profile should inherit (AutoAfk) or get back at their
    // defaults (Explicit). It also carries AlwaysProfile, which should land in the Global section
    // of m_store and not in the profile.
    m_current.AutoAfk = 7; // not reset: a new profile keeps it
    m_current.Explicit = 0;
    m_current.SetSettingsStore(&m_store);
    m_current.AlwaysProfile = 1;
    ASSERT_EQ(CreateProfile(m_dir, m_current, Values("hero"), m_ui), ProfileCreation::Created);
    // The first profile creates the shared directories as well as its own.
    for (const char* dir : {"profiles", "binary", "text", "cmdtmp", "objids", "profiles/hero"}) {
        EXPECT_TRUE(std::filesystem::is_directory(m_installDir / dir)) << dir;
    }
    EXPECT_EQ(Read("profiles.cfg"), "hero\n");
    EXPECT_TRUE(Exists("profiles/hero/fkeys.ndx"));
    EXPECT_EQ(m_store.GetInt("Global", "AlwaysProfile"), 1);

    CZezConfig loaded;
    loaded.SetProfile(m_installDir, "hero");
    ASSERT_TRUE(loaded.LoadConfig(std::nullopt, true));
    EXPECT_EQ(loaded.IpAddress, "localhost");
    EXPECT_EQ(loaded.IpPort, "4000");
    EXPECT_EQ(loaded.Username, "Wanderer");
    EXPECT_EQ(loaded.Password, ""); // not saved
    EXPECT_EQ(loaded.SavePassword, 0);
    EXPECT_EQ(loaded.AutoTermCheck, 1);
    EXPECT_EQ(loaded.Explicit, 1); // back to its default
    EXPECT_EQ(loaded.AutoAfk, 7);
    // The configuration in use is untouched until the caller loads the new profile.
    EXPECT_EQ(m_current.ProfileName(), "");
    EXPECT_EQ(m_current.Explicit, 0);

    // A second creation appends its name after the first, in creation order.
    ASSERT_EQ(CreateProfile(m_dir, m_current, Values("second"), m_ui), ProfileCreation::Created);
    EXPECT_EQ(Read("profiles.cfg"), "hero\nsecond\n");
}

TEST_F(ProfileCreateTest, TweakedSettingsGoInButNeverOverThePagesValues) {
    // IpPort here loses to values.port, and the CmdSplit value holds a line break that is not
    // stored (it reads back as *). The unknown key is ignored without making the creation fail.
    CNewProfile values = Values("tweaked");
    values.settings = {
        {"MCCP2", "0"},
        {"LoginText", "look;score"},
        {"IpPort", "9999"},          // the address page's value wins
        {"CmdSplit", "a\nIpPort:1"}, // would split its zez.cfg entry
        {"NoSuchKey", "1"},
        {"TermBg", "bg.png"},
    };
    ASSERT_EQ(CreateProfile(m_dir, m_current, values, m_ui), ProfileCreation::Created);
    CZezConfig loaded;
    loaded.SetProfile(m_installDir, "tweaked");
    ASSERT_TRUE(loaded.LoadConfig(std::nullopt, true));
    EXPECT_EQ(loaded.MCCP2, 0);
    EXPECT_EQ(loaded.LoginText, "look;score");
    EXPECT_EQ(loaded.IpPort, "4000");
    EXPECT_EQ(loaded.CmdSplit, "*");
    EXPECT_EQ(loaded.TermBg, "bg.png"); // the last key: the file still reads to its end
}

TEST_F(ProfileCreateTest, RefusedNamesLeaveNothingBehind) {
    // orphan and lists hold files under profiles but are not listed in profiles.cfg. Their names
    // are refused so those files stay intact.
    Write("profiles.cfg", "taken\n");
    Write("profiles/orphan/zez.cfg", "AlwaysDownload:1");
    Write("profiles/lists/alias.ndx", "V45\nk\nkill#\n");
    const struct {
        std::string name;
        const char* message;
    } cases[] = {
        {"taken", "Profile already exists!"},
        {"orphan", "profiles/orphan already holds files"},
        {"lists", "profiles/lists already holds files"},
        {"", "Enter a profile name."},
        {"a/b", "cannot contain '/'"},
        {"..\\up", "cannot contain '/'"},
        {"..", "cannot be"},
        {".", "cannot be"},
        {"two\nlines", "control characters"},
        {std::string(126, 'n'), "at most 125"},
    };
    // Each case must give exactly one error box holding its message and the Error... title, and
    // must leave no files behind.
    for (const auto& test : cases) {
        m_ui.boxes.clear();
        EXPECT_EQ(CreateProfile(m_dir, m_current, Values(test.name), m_ui),
                  ProfileCreation::Refused)
            << test.name;
        ASSERT_EQ(m_ui.boxes.size(), 1u) << test.name;
        EXPECT_NE(m_ui.boxes[0].find(test.message), std::string::npos) << m_ui.boxes[0];
        EXPECT_NE(m_ui.boxes[0].find("| Error..."), std::string::npos) << m_ui.boxes[0];
    }
    EXPECT_EQ(Read("profiles.cfg"), "taken\n");
    EXPECT_EQ(Read("profiles/orphan/zez.cfg"), "AlwaysDownload:1");
    EXPECT_EQ(Read("profiles/lists/alias.ndx"), "V45\nk\nkill#\n");
    EXPECT_FALSE(Exists("a"));
    EXPECT_FALSE(Exists("profiles/a"));
    // 125 characters is the longest accepted name: 126 was refused above, and 125 is created here.
    EXPECT_TRUE(CreateProfile(m_dir, m_current, Values(std::string(125, 'n')), m_ui) ==
                ProfileCreation::Created);
}

TEST_F(ProfileCreateTest, UnwritableInstallDirectoryFailsCleanly) {
    // root can write even without the write bit, so a plain file named profiles blocks the layout
    // instead.
    if (::geteuid() == 0) {
        // root writes anyway: stand in a file where the profiles directory should be.
        Write("profiles", "not a directory");
    } else {
        std::filesystem::permissions(m_installDir, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    }
    // The failure shows one generic error box and leaves no profiles.cfg.
    EXPECT_EQ(CreateProfile(m_dir, m_current, Values("hero"), m_ui), ProfileCreation::Failed);
    EXPECT_EQ(m_ui.boxes, std::vector<std::string>{"Error adding profile! | Error..."});
    EXPECT_FALSE(Exists("profiles.cfg"));
}

TEST_F(ProfileCreateTest, ImportAddsInFrontOrReplacesAfterClearing) {
    CZezConfig config;
    config.SetUiHost(&m_ui);
    config.aliases.push_back({"own", "mine"});
    Write("import/alias.ndx", "V45\r\nfirst\r\none#\r\nsecond\r\ntwo#\r\n");
    // Finds the alias import command by its target file; if several match, the last one is kept.
    const ImportCommand* aliases = nullptr;
    for (const ImportCommand& command : ImportCommands()) {
        if (command.file == ProfileFile::Aliases) {
            aliases = &command;
        }
    }
    ASSERT_NE(aliases, nullptr);
    EXPECT_STREQ(aliases->question, "Clear current aliases?");

    // Without clearing, the imported records go in front of own. The file lists first then second,
    // and the result is second, first, own, so each record read goes in front of the one before
    // it.
    RunImport(config, *aliases, m_installDir / "import/alias.ndx", false);
    std::vector<std::string> names;
    for (const AliasRec& alias : config.aliases) {
        names.push_back(alias.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"second", "first", "own"}));

    // Clearing first leaves only the two imported aliases.
    RunImport(config, *aliases, m_installDir / "import/alias.ndx", true);
    EXPECT_EQ(config.aliases.size(), 2u);
    EXPECT_EQ(config.aliases.front().name, "second");
    EXPECT_EQ(m_ui.status.back(), "2 aliases loaded...");
}

TEST_F(ProfileCreateTest, GeneralImportResetsThenReadsWithoutTheLists) {
    CZezConfig source;
    source.IpPort = "5555";
    source.aliases.push_back({"theirs", "x"});
    // ConfigFileBytes gives the zez.cfg text for source. Its IpPort 5555 is what the import must
    // bring over.
    Write("import/zez.cfg", source.ConfigFileBytes());
    Write("import/alias.ndx", "V45\r\ntheirs\r\nx#\r\n");

    CZezConfig config;
    config.Explicit = 0;
    config.aliases.push_back({"own", "mine"});
    // There are 15 import commands. The first has no target file and is the general zez.cfg
    // import.
    ASSERT_EQ(ImportCommands().size(), 15u);
    const ImportCommand& general = ImportCommands().front();
    EXPECT_FALSE(general.file.has_value());
    // The general import resets settings to their defaults before reading, so Explicit goes back
    // to 1. It does not load the alias.ndx lying beside the imported file, so own stays as the
    // only alias.
    RunImport(config, general, m_installDir / "import/zez.cfg", false);
    EXPECT_EQ(config.IpPort, "5555");
    EXPECT_EQ(config.Explicit, 1);
    ASSERT_EQ(config.aliases.size(), 1u);
    EXPECT_EQ(config.aliases.front().name, "own");
}

} // namespace
