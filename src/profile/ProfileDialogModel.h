#pragma once

#include "profile/Profiles.h"

#include <string>
#include <vector>

class Instances;
class SettingsStore;
class UiHost;

// The rules of the profile selection dialog, without its widgets: the list, the
// automatic choice, "&Select", "&Delete" and the "Default" tick.
class CProfileDialogModel {
public:
    enum class Opening {
        Show,   // the user chooses
        Chosen, // the automatic choice took a profile: close as if "&Select" was pressed
        NoList, // profiles.cfg cannot be read: run the new-profile wizard instead
    };

    // loaded: the profile this copy runs, empty when none.
    CProfileDialogModel(const CProfileDirectory& dir, UiHost& ui, Instances* instances,
                        SettingsStore* store, std::string loaded, bool alwaysProfile);

    Opening Open();

    const std::vector<std::string>& Names() const { return m_names; }
    int Selected() const { return m_selected; }
    bool DefaultTicked() const { return m_defaultTicked; }
    // The profile to load once the dialog closed with OK.
    const std::string& Chosen() const { return m_chosen; }
    bool ProfileLoaded() const { return !m_loaded.empty(); }

    // The user selected a list entry: "Default" is ticked exactly for the default.
    void SelectEntry(int index);
    // "&Select": true when the dialog closes with OK.
    bool Select();
    // "&Delete" on the selected entry.
    void Delete();
    // The "Default" check box was ticked or cleared.
    void SetDefault(bool ticked);
    // The wizard created a profile: the dialog closes with OK on it.
    void TakeCreated(const std::string& name) { m_chosen = name; }

private:
    bool IsRunning(const std::string& name) const;
    const std::string* SelectedName() const;

    const CProfileDirectory& m_dir;
    UiHost& m_ui;
    Instances* m_instances;
    SettingsStore* m_store;
    std::string m_loaded;
    bool m_alwaysProfile;
    std::vector<std::string> m_names;
    int m_selected = -1;
    bool m_defaultTicked = false;
    std::string m_chosen;
};
