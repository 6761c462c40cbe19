#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CProfileDirectory;
class CZezConfig;
class UiHost;

// What the new-profile wizard collects on its pages.
struct CNewProfile {
    std::string name;
    std::string address;
    std::string port;
    std::string username;
    std::string password;
    bool autoConnect = false;
    bool savePassword = true;
    // Further zez.cfg keys and values from "Tweak...", applied over the defaults.
    std::vector<std::pair<std::string, std::string>> settings;
};

// Whether a zez.cfg key is one that the wizard's own pages fill in ("Tweak..." leaves
// those to the pages).
bool IsWizardPageKey(std::string_view key);

// An entry of "Affiliated MUDs:": a game server whose address and port the list fills in.
struct AffiliatedMud {
    const char* label;
    const char* address;
    const char* port;
};

std::span<const AffiliatedMud> AffiliatedMuds();

enum class ProfileCreation {
    Created,
    Refused, // the name is unusable or taken: the wizard is shown again
    Failed,  // the files could not be made; nothing of the profile is left behind
};

// The wizard's Finish: checks the name, then makes the directories, the profile's files
// from the current settings reset to defaults plus the wizard's values, and its line in
// profiles.cfg. The current configuration itself is left as it is: the caller loads
// the new profile.
ProfileCreation CreateProfile(const CProfileDirectory& dir, const CZezConfig& current,
                              const CNewProfile& values, UiHost& ui);
