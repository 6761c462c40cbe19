/*
 * Works out the profile dialog's state on opening from the list, the default name and two flags. A
 * profile is only taken automatically when none is loaded and "always profile" is off: the only
 * profile if there is one, else the default, each only if mayTake allows it. Otherwise the
 * default's entry is selected and ticked, else the first entry.
 */
#include "profile/ProfileChoice.h"

#include <algorithm>

ProfileChoice ChooseProfile(const ProfileChoiceInput& input) {
    ProfileChoice choice;
    const std::vector<std::string>& names = input.names;
    if (names.empty()) {
        return choice;
    }
    choice.selected = 0;
    choice.defaultTicked = !input.defaultName.empty() && names.front() == input.defaultName;
    // With a profile loaded or "always profile" set, nothing is taken without the user.
    const bool automatic = !input.profileLoaded && !input.alwaysProfile;
    // An empty mayTake lets every name be taken.
    auto mayTake = [&](const std::string& name) { return !input.mayTake || input.mayTake(name); };

    if (names.size() == 1 && automatic && mayTake(names.front())) {
        choice.chosen = names.front();
        return choice;
    }
    if (input.defaultName.empty()) {
        return choice;
    }
    const auto found = std::find(names.begin(), names.end(), input.defaultName);
    if (found == names.end()) {
        return choice;
    }
    if (automatic && mayTake(*found)) {
        choice.chosen = *found;
        return choice;
    }
    // Reached when the default exists but cannot be taken, such as when it is running elsewhere.
    choice.selected = static_cast<int>(found - names.begin());
    choice.defaultTicked = true;
    return choice;
}
