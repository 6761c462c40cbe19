/*
 * Holds the new-profile wizard's fixed data, meaning the server list and the keys its pages own,
 * and performs its Finish. CreateProfile checks the name against profiles.cfg and the directory,
 * then creates the directories. It builds a copy of the current configuration with the wizard's
 * values, saves it and appends the name to profiles.cfg, deleting the profile's files when saving
 * or appending fails.
 */
#include "profile/ProfileWizardModel.h"

#include "platform/UiHost.h"
#include "profile/Profiles.h"
#include "profile/ZezConfig.h"

#include <array>
#include <system_error>

namespace {

constexpr const char* ERROR_CAPTION = "Error...";

constexpr std::array AFFILIATED_MUDS = {
    AffiliatedMud{"Stand-in server (this machine)", "localhost", "4000"},
    AffiliatedMud{"Aardwolf", "aardmud.org", "4000"},
    AffiliatedMud{"Achaea", "achaea.com", "23"},
    AffiliatedMud{"BatMUD", "batmud.bat.org", "23"},
    AffiliatedMud{"Discworld", "discworld.starturtle.net", "4242"},
    AffiliatedMud{"Materia Magica", "materiamagica.com", "4000"},
};

constexpr std::array WIZARD_PAGE_KEYS = {"Username",      "Password",  "SavePassword",
                                         "AutoTermCheck", "IpAddress", "IpPort"};

} // namespace

bool IsWizardPageKey(std::string_view key) {
    // A linear scan over the six keys, with matching exact and case-sensitive.
    for (const char* pageKey : WIZARD_PAGE_KEYS) {
        if (key == pageKey) {
            return true;
        }
    }
    return false;
}

std::span<const AffiliatedMud> AffiliatedMuds() {
    return AFFILIATED_MUDS;
}

ProfileCreation CreateProfile(const CProfileDirectory& dir, const CZezConfig& current,
                              const CNewProfile& values, UiHost& ui) {
    if (const std::optional<std::string> problem = ProfileNameProblem(values.name)) {
        ui.MessageBox(*problem, ERROR_CAPTION);
        return ProfileCreation::Refused;
    }
    // A directory that holds files but lost its line in profiles.cfg is still a profile:
    // creating over it would overwrite them.
    std::error_code error;
    // is_empty on a missing directory reports an error, which counts here as no leftover files.
    const bool leftOver = !std::filesystem::is_empty(dir.ProfileDir(values.name), error) && !error;
    // A name already listed is refused before the leftover directory is considered, with its own
    // message.
    if (dir.ProfileExists(values.name)) {
        ui.MessageBox("Profile already exists!", ERROR_CAPTION);
        return ProfileCreation::Refused;
    }
    if (leftOver) {
        ui.MessageBox("The directory profiles/" + values.name +
                          " already holds files: choose another name, or move them away first.",
                      ERROR_CAPTION);
        return ProfileCreation::Refused;
    }
    if (!dir.CreateSharedDirectories() || !dir.CreateProfileDirectory(values.name)) {
        ui.MessageBox("Error adding profile!", ERROR_CAPTION);
        ui.StatusLine("Unable to create the profile's directories in " + dir.InstallDir().string() +
                      ".");
        return ProfileCreation::Failed;
    }

    // Works on a copy, so current is never changed, not even when saving fails.
    CZezConfig profile = current;
    profile.SetProfile(dir.InstallDir(), values.name);
    profile.ResetToDefaults();
    for (const auto& [key, value] : values.settings) {
        const ZezConfigKey* entry = FindZezConfigKey(key);
        // A line end in a value would split its zez.cfg entry and shift every later key.
        const bool oneLine = value.find_first_of("\r\n") == std::string::npos;
        // Keys unknown to FindZezConfigKey, keys the pages own and values spanning lines are
        // dropped without a message. The page keys are set from values below anyway.
        if (entry != nullptr && !IsWizardPageKey(key) && oneLine) {
            SetZezConfigValue(profile, *entry, value);
        }
    }
    profile.Username = values.username;
    profile.Password = values.password;
    profile.SavePassword = values.savePassword ? 1 : 0;
    profile.AutoTermCheck = values.autoConnect ? 1 : 0;
    profile.IpAddress = values.address;
    profile.IpPort = values.port;
    // Files written before the failure are deleted, but the shared directories made earlier stay.
    // AppendProfile goes through WriteFileAtomic, so a failed append leaves profiles.cfg as it
    // was.
    if (!profile.SaveConfig() || !dir.AppendProfile(values.name)) {
        dir.DeleteProfileFiles(values.name);
        ui.MessageBox("Error adding profile!", ERROR_CAPTION);
        return ProfileCreation::Failed;
    }
    return ProfileCreation::Created;
}
