/*
 * Tests how a profile is picked at start and where the install directory lives. ChooseProfile
 * looks at the names, the default, whether a profile is already loaded, the always-ask flag and a
 * mayTake check. From these it either takes a profile at once or says which entry to select and
 * whether to tick the default box. The directory comes from an explicit path first, then the
 * stored InstallDir setting, then a DezUzivoz folder under the XDG data home. That folder is
 * created owner-only together with its parents.
 */
#include "profile/ProfileChoice.h"
#include "platform/MemorySettingsStore.h"
#include "profile/Profiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdlib.h>

namespace {

// One table row: the input given to ChooseProfile and the result it should produce.
struct ChoiceCase {
    const char* what;
    std::vector<std::string> names;
    std::string defaultName;
    bool loaded;
    bool always;
    // Name of a profile held by another instance. mayTake refuses only this name; an empty string
    // refuses nothing, since none of the names in these rows is empty.
    std::string running;
    // Expected: the profile taken at once ("" none), the selection and the tick.
    std::string chosen;
    int selected;
    bool ticked;
};

TEST(ProfileChoiceTest, AutomaticChoiceRules) {
    // Example: in "default running elsewhere", names are a and b with default b, but mayTake
    // refuses b. Nothing is taken, index 1 (b) is selected and the default box is ticked. With no
    // profiles at all, the selection is -1.
    const std::vector<ChoiceCase> cases = {
        {"one profile goes straight in", {"solo"}, "", false, false, "", "solo", 0, false},
        {"one profile, always ask", {"solo"}, "", false, true, "", "", 0, false},
        {"one profile already loaded here", {"solo"}, "", true, false, "", "", 0, false},
        {"one profile running elsewhere", {"solo"}, "", false, false, "solo", "", 0, false},
        {"default taken", {"a", "b"}, "b", false, false, "", "b", 0, false},
        {"default running elsewhere: ticked", {"a", "b"}, "b", false, false, "b", "", 1, true},
        {"default with always ask: ticked", {"a", "b"}, "b", false, true, "", "", 1, true},
        {"default while switching: ticked", {"a", "b"}, "b", true, false, "", "", 1, true},
        {"default that is no profile", {"a", "b"}, "c", false, false, "", "", 0, false},
        {"no default: first selected", {"a", "b"}, "", false, false, "", "", 0, false},
        {"one running, default is it", {"a"}, "a", false, false, "a", "", 0, true},
        {"no profiles", {}, "a", false, false, "", "", -1, false},
    };
    for (const ChoiceCase& test : cases) {
        ProfileChoiceInput input;
        input.names = test.names;
        input.defaultName = test.defaultName;
        input.profileLoaded = test.loaded;
        input.alwaysProfile = test.always;
        // The lambda captures test by reference and is used only by this iteration's ChooseProfile
        // call.
        input.mayTake = [&](const std::string& name) { return name != test.running; };
        const ProfileChoice choice = ChooseProfile(input);
        EXPECT_EQ(choice.chosen.value_or(""), test.chosen) << test.what;
        // selected and defaultTicked matter only when nothing was taken at once, so they are
        // checked only then.
        if (!choice.chosen) {
            EXPECT_EQ(choice.selected, test.selected) << test.what;
            EXPECT_EQ(choice.defaultTicked, test.ticked) << test.what;
        }
    }
}

TEST(ProfileChoiceTest, InstallDirectoryFromOverrideThenSettingsThenDataHome) {
    const std::filesystem::path current = std::filesystem::current_path();
    // XDG_DATA_HOME is saved here and restored at the end, so the environment seen by other tests
    // does not change.
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string savedValue = saved != nullptr ? saved : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    CMemorySettingsStore empty;
    CMemorySettingsStore stored;
    stored.SetString("Global", "InstallDir", "/srv/dez");
    // An explicit path wins over the stored setting.
    EXPECT_EQ(ResolveInstallDir(&stored, std::filesystem::path("/opt/dez")), "/opt/dez");
    EXPECT_EQ(ResolveInstallDir(&stored, std::nullopt), "/srv/dez");
    // An empty explicit path counts as no override, so the stored setting is used.
    EXPECT_EQ(ResolveInstallDir(&stored, std::filesystem::path()), "/srv/dez");
    // Nothing configured: the data directory, never the current one.
    EXPECT_EQ(ResolveInstallDir(&empty, std::nullopt), "/data/home/DezUzivoz");
    EXPECT_EQ(ResolveInstallDir(nullptr, std::nullopt), "/data/home/DezUzivoz");
    // A relative override is made absolute against the current directory and normalised:
    // rel/../dez becomes the current directory plus dez.
    EXPECT_EQ(ResolveInstallDir(nullptr, std::filesystem::path("rel/../dez")), current / "dez");
    // Restores the earlier value, or unsets the variable if it had none.
    if (saved != nullptr) {
        ::setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST(ProfileChoiceTest, DataHomeFollowsTheBaseDirectoryRules) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // Example: with XDG_DATA_HOME unset and HOME /home/u, the result is
    // /home/u/.local/share/DezUzivoz. A trailing slash on the data home gives no doubled
    // separator, and an empty result means there is no usable directory.
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/DezUzivoz"},
        {"/x/data/", "/home/u", "/x/data/DezUzivoz"},
        {nullptr, "/home/u", "/home/u/.local/share/DezUzivoz"},
        {"", "/home/u", "/home/u/.local/share/DezUzivoz"},
        // A relative XDG_DATA_HOME is ignored, and a relative HOME is no home.
        {"data", "/home/u", "/home/u/.local/share/DezUzivoz"},
        {"data", "home/u", ""},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(DataHomeInstallDir(test.dataHome, test.home), test.expected)
            << (test.dataHome != nullptr ? test.dataHome : "(unset)") << " / "
            << (test.home != nullptr ? test.home : "(unset)");
    }
}

TEST(ProfileChoiceTest, DataDirectoryIsCreatedPrivateWithItsParents) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "dez-datahome-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the directory, so pattern names it
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path dir = root / "share" / "DezUzivoz";
    std::error_code error;
    // Neither share nor DezUzivoz exists yet, so the call must create the parent as well. Both end
    // up with owner-only permissions.
    ASSERT_TRUE(CreatePrivateDirectory(dir, error)) << error.message();
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(root / "share").permissions(), fs::perms::owner_all);
    // A directory already there keeps the mode its owner gave it.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_TRUE(CreatePrivateDirectory(dir, error));
    EXPECT_EQ(fs::status(dir).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // A file in the way is an error, not a success.
    { std::ofstream(root / "file") << "x"; }
    // A regular file in place of a parent makes the call fail and set error.
    EXPECT_FALSE(CreatePrivateDirectory(root / "file" / "DezUzivoz", error));
    EXPECT_TRUE(error);
    fs::remove_all(root);
}

} // namespace
