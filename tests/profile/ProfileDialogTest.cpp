/*
 * Tests CProfileDialogModel, the logic behind the profile dialog, and CProfileDirectory, which
 * reads and edits profiles.cfg and profile.def in the install directory. Open decides whether the
 * dialog shows, takes a profile at once or needs the wizard. SelectEntry picks a row; Select,
 * SetDefault and Delete then act on it and ask through m_ui when m_instances says another instance
 * holds that profile. Deleting also removes the profile's sections from m_store. Answers come from
 * m_ui.yesNoAnswers, and these tests treat an empty queue as a No.
 */
#include "InstallFixture.h"

#include "profile/ProfileDialogModel.h"
#include "profile/ProfileLoad.h"
#include "profile/ZezConfig.h"

namespace {

class ProfileDialogTest : public InstallTest {
protected:
    // loaded names the profile this process already runs, and always is passed as the always-ask
    // flag.
    CProfileDialogModel Model(std::string loaded = "", bool always = true) {
        return CProfileDialogModel(m_dir, m_ui, &m_instances, &m_store, std::move(loaded), always);
    }
    // A profile with a few files and settings sections, as a session leaves it.
    void MakeProfile(const std::string& name) {
        Write("profiles/" + name + "/zez.cfg", "AlwaysDownload:0");
        Write("profiles/" + name + "/alias.ndx", "V45\r\nk\r\nkill#\r\n");
        // Settings sections take the profile name plus a suffix, so deletion can find them by
        // name.
        m_store.SetInt(name + "-FrameSettings", "ShowCmd", 3);
        m_store.SetInt(name + "-Bar9", "Visible", 1);
        m_store.SetInt(name + "-SplitterPositions", "Top", 100);
    }

    void SetUp() override {
        InstallTest::SetUp();
        m_dir = CProfileDirectory(m_installDir);
    }

    CProfileDirectory m_dir{""};
};

TEST_F(ProfileDialogTest, OddListLinesNeverHideOrInventProfiles) {
    const std::string longName(200, 'x');
    // Covers CR LF and LF line ends, an empty line, a 200-character name and a last line with no
    // line end.
    Write("profiles.cfg", "alpha\r\n\r\nbeta\n" + longName + "\ngamma");
    Write("profile.def", "beta\r\nalpha\r\n");
    const std::vector<std::string> names = m_dir.ReadProfileList().value();
    // The empty line is skipped, and the long name is cut to 126 characters but still listed.
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta", std::string(126, 'x'), "gamma"}));
    EXPECT_EQ(m_dir.ReadDefault(), "beta");
    // Names must match exactly: a different case or a prefix does not count.
    EXPECT_TRUE(m_dir.ProfileExists("gamma"));
    EXPECT_FALSE(m_dir.ProfileExists("Gamma"));
    EXPECT_FALSE(m_dir.ProfileExists("alph"));

    // Appending keeps every line the file had, the unterminated last one included.
    ASSERT_TRUE(m_dir.AppendProfile("delta"));
    // A line end is added after gamma before delta, and every other line keeps its original end.
    EXPECT_EQ(Read("profiles.cfg"), "alpha\r\n\r\nbeta\n" + longName + "\ngamma\ndelta\n");
}

TEST_F(ProfileDialogTest, MissingListAsksForTheWizard) {
    CProfileDialogModel model = Model("", false);
    // With no profiles.cfg, Open reports NoList and posts a status message.
    EXPECT_EQ(model.Open(), CProfileDialogModel::Opening::NoList);
    EXPECT_EQ(m_ui.status, std::vector<std::string>{"Unable to open profiles.cfg for reading."});
}

TEST_F(ProfileDialogTest, OpeningTakesTheOnlyProfileUnlessItRunsElsewhere) {
    Write("profiles.cfg", "solo\n");
    CProfileDialogModel first = Model("", false);
    ASSERT_EQ(first.Open(), CProfileDialogModel::Opening::Chosen);
    EXPECT_EQ(first.Chosen(), "solo");

    // Once solo is marked as held elsewhere, the single profile is no longer taken at once, and
    // selecting it needs a Yes.
    m_instances.running.insert("solo");
    CProfileDialogModel second = Model("", false);
    EXPECT_EQ(second.Open(), CProfileDialogModel::Opening::Show);
    EXPECT_FALSE(second.Select());
    EXPECT_EQ(m_ui.asked, std::vector<std::string>{"solo appears to be running, select anyway? | "
                                                   "Confirm profile selection..."});
    m_ui.yesNoAnswers = {true};
    EXPECT_TRUE(second.Select());
    EXPECT_EQ(second.Chosen(), "solo");
}

TEST_F(ProfileDialogTest, SelectingTheLoadedProfileSaysSo) {
    Write("profiles.cfg", "here\nthere\n");
    CProfileDialogModel model = Model("here");
    ASSERT_EQ(model.Open(), CProfileDialogModel::Opening::Show);
    model.SelectEntry(0);
    EXPECT_FALSE(model.Select());
    EXPECT_EQ(m_ui.boxes, std::vector<std::string>{"Already running this profile... | DezUzivoz"});
    EXPECT_TRUE(m_ui.asked.empty());
}

TEST_F(ProfileDialogTest, DefaultTickWritesAndUntickDeletesProfileDef) {
    Write("profiles.cfg", "a\nb\n");
    CProfileDialogModel model = Model();
    model.Open();
    model.SelectEntry(1);
    EXPECT_FALSE(model.DefaultTicked());
    // Ticking writes the selected name to profile.def at once.
    model.SetDefault(true);
    EXPECT_EQ(Read("profile.def"), "b\n");
    model.SelectEntry(0);
    // The tick follows the selection: it shows only on the entry that is the default.
    EXPECT_FALSE(model.DefaultTicked());
    model.SelectEntry(1);
    EXPECT_TRUE(model.DefaultTicked());
    model.SetDefault(false);
    EXPECT_FALSE(Exists("profile.def"));
}

TEST_F(ProfileDialogTest, DeleteRemovesFilesSectionsAndItsLine) {
    Write("profiles.cfg", "keep\ngone\n");
    MakeProfile("keep");
    MakeProfile("gone");
    Write("profiles/gone/sub/note.txt", "not a profile file");
    CProfileDialogModel model = Model();
    model.Open();
    model.SelectEntry(1);

    model.Delete(); // answered No
    EXPECT_TRUE(Exists("profiles/gone/zez.cfg"));
    ASSERT_EQ(m_ui.asked.size(), 1u);
    EXPECT_EQ(m_ui.asked[0], "Delete profile gone? | Confirm profile deletion...");

    m_ui.yesNoAnswers = {true};
    model.Delete();
    EXPECT_FALSE(Exists("profiles/gone/zez.cfg"));
    EXPECT_FALSE(Exists("profiles/gone/alias.ndx"));
    // Only files are deleted: a directory someone put there keeps the profile's.
    EXPECT_TRUE(Exists("profiles/gone/sub/note.txt"));
    // ProfileSettingsSections lists every section tied to gone, and none of them may remain.
    for (const std::string& section : ProfileSettingsSections("gone")) {
        EXPECT_FALSE(m_store.HasSection(section)) << section;
    }
    EXPECT_TRUE(m_store.HasSection("keep-FrameSettings"));
    EXPECT_TRUE(Exists("profiles/keep/alias.ndx"));
    EXPECT_EQ(Read("profiles.cfg"), "keep\n");
    EXPECT_EQ(model.Names(), std::vector<std::string>{"keep"});

    // The last profile takes profiles.cfg with it; the next start opens the wizard.
    m_ui.yesNoAnswers = {true};
    model.SelectEntry(0);
    // Deleting the last profile removes profiles.cfg and the profile's directory, so the next Open
    // falls back to NoList.
    model.Delete();
    EXPECT_FALSE(Exists("profiles.cfg"));
    EXPECT_FALSE(Exists("profiles/keep"));
    EXPECT_EQ(Model().Open(), CProfileDialogModel::Opening::NoList);
}

TEST_F(ProfileDialogTest, DeleteRefusesTheLoadedProfileAndWarnsOfARunningOne) {
    Write("profiles.cfg", "mine\nother\n");
    MakeProfile("mine");
    MakeProfile("other");
    m_instances.running.insert("other");
    CProfileDialogModel model = Model("mine");
    model.Open();
    model.SelectEntry(0);
    // The loaded profile is refused outright with a box, and no question is asked.
    model.Delete();
    EXPECT_EQ(m_ui.boxes,
              std::vector<std::string>{"Profile is running, cannot delete... | DezUzivoz"});
    EXPECT_TRUE(Exists("profiles/mine/zez.cfg"));

    model.SelectEntry(1);
    // other is held by another instance and no Yes is queued, so the question counts as No and
    // nothing changes.
    model.Delete();
    EXPECT_EQ(m_ui.asked, std::vector<std::string>{"other appears to be running, delete anyway? | "
                                                   "Confirm profile deletion..."});
    EXPECT_TRUE(Exists("profiles/other/zez.cfg"));
    EXPECT_EQ(Read("profiles.cfg"), "mine\nother\n");
}

TEST_F(ProfileDialogTest, NamesThatLeaveTheInstallDirectoryTouchNothing) {
    // profiles.cfg edited by hand to point outside.
    Write("profiles.cfg", "../outside\nok\n");
    Write("outside/zez.cfg", "precious");
    const std::filesystem::path outside = m_installDir / "profiles" / ".." / "outside";
    CProfileDialogModel model = Model();
    model.Open();
    model.SelectEntry(0);
    // The name points outside the profiles directory, so Select refuses it with a box.
    EXPECT_FALSE(model.Select());
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_NE(m_ui.boxes[0].find("cannot be loaded"), std::string::npos);

    m_ui.yesNoAnswers = {true};
    // Deleting such a name drops only its line in profiles.cfg and leaves outside/zez.cfg
    // untouched.
    model.Delete();
    EXPECT_EQ(Read("outside/zez.cfg"), "precious");
    EXPECT_EQ(Read("profiles.cfg"), "ok\n");
}

TEST_F(ProfileDialogTest, ProfileWhoseDirectoryVanishedLoadsAndSavesAgain) {
    Write("profiles.cfg", "lost\n");
    CZezConfig config;
    config.SetUiHost(&m_ui);
    // The listed profile has no directory. Loading fails but recreates the directory, so the save
    // that follows succeeds and a second load reads the saved value back.
    EXPECT_FALSE(LoadProfile(config, m_dir, "lost"));
    EXPECT_TRUE(std::filesystem::is_directory(m_installDir / "profiles" / "lost"));
    config.Username = "back";
    ASSERT_TRUE(config.SaveConfig());
    CZezConfig again;
    ASSERT_TRUE(LoadProfile(again, m_dir, "lost"));
    EXPECT_EQ(again.Username, "back");
}

} // namespace
