/*
 * Points the configuration at the named profile, rebuilds that profile's directory when it is
 * gone, and reads the profile's settings.
 */
#include "profile/ProfileLoad.h"

#include "profile/Profiles.h"
#include "profile/ZezConfig.h"

#include <system_error>

bool LoadProfile(CZezConfig& config, const CProfileDirectory& dir, const std::string& name) {
    config.SetProfile(dir.InstallDir(), name);
    std::error_code error;
    // An error while checking also counts as missing, so creating the directory is tried.
    if (!std::filesystem::is_directory(dir.ProfileDir(name), error)) {
        if (dir.CreateProfileDirectory(name)) {
            config.Status("The directory of profile " + name + " was missing: made it again.");
        }
    }
    return config.LoadConfig(std::nullopt, true);
}
