#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the profile dialog knows when it opens.
struct ProfileChoiceInput {
    std::vector<std::string> names; // profiles.cfg in order
    std::string defaultName;        // profile.def, empty: none
    bool profileLoaded = false;     // this copy already runs a profile
    bool alwaysProfile = false;     // "Always profile on startup."
    // Whether a profile may be taken without asking (not running elsewhere).
    std::function<bool(const std::string&)> mayTake;
};

// The dialog's state after opening: the selected entry, the "Default" tick, and the
// profile taken at once when the automatic choice applies.
struct ProfileChoice {
    int selected = -1;
    bool defaultTicked = false;
    std::optional<std::string> chosen;
};

ProfileChoice ChooseProfile(const ProfileChoiceInput& input);
