#include "profile/ProfileChoice.h"
#include "platform/MemorySettingsStore.h"
#include "profile/Profiles.h"

#include <gtest/gtest.h>

namespace {

struct ChoiceCase {
    const char* what;
    std::vector<std::string> names;
    std::string defaultName;
    bool loaded;
    bool always;
    std::string running;
    // Expected: the profile taken at once ("" none), the selection and the tick.
    std::string chosen;
    int selected;
    bool ticked;
};

TEST(ProfileChoiceTest, AutomaticChoiceRules) {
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
        input.mayTake = [&](const std::string& name) { return name != test.running; };
        const ProfileChoice choice = ChooseProfile(input);
        EXPECT_EQ(choice.chosen.value_or(""), test.chosen) << test.what;
        if (!choice.chosen) {
            EXPECT_EQ(choice.selected, test.selected) << test.what;
            EXPECT_EQ(choice.defaultTicked, test.ticked) << test.what;
        }
    }
}

TEST(ProfileChoiceTest, InstallDirectoryFromOverrideThenSettingsThenCurrentDirectory) {
    const std::filesystem::path current = std::filesystem::current_path();
    CMemorySettingsStore empty;
    CMemorySettingsStore stored;
    stored.SetString("Global", "InstallDir", "/srv/dez");
    EXPECT_EQ(ResolveInstallDir(&stored, std::filesystem::path("/opt/dez")), "/opt/dez");
    EXPECT_EQ(ResolveInstallDir(&stored, std::nullopt), "/srv/dez");
    EXPECT_EQ(ResolveInstallDir(&stored, std::filesystem::path()), "/srv/dez");
    EXPECT_EQ(ResolveInstallDir(&empty, std::nullopt), current);
    EXPECT_EQ(ResolveInstallDir(nullptr, std::filesystem::path("rel/../dez")), current / "dez");
}

} // namespace
