/*
 * Holds the profile dialog's rules, using the profile directory for storage and UiHost for
 * messages and questions. Open must run first: it reads profiles.cfg, runs ChooseProfile and
 * stores the list, selection and tick. The other actions work on m_selected and put a profile to
 * load into m_chosen. Instances and SettingsStore may be null; then no profile counts as running
 * and no stored settings sections are removed.
 */
#include "profile/ProfileDialogModel.h"

#include "platform/Instances.h"
#include "platform/SettingsStore.h"
#include "platform/UiHost.h"
#include "profile/ProfileChoice.h"

namespace {

constexpr const char* ERROR_CAPTION = "Error...";
constexpr const char* NOTE_CAPTION = "DezUzivoz";
constexpr const char* SELECT_CAPTION = "Confirm profile selection...";
constexpr const char* DELETE_CAPTION = "Confirm profile deletion...";

} // namespace

CProfileDialogModel::CProfileDialogModel(const CProfileDirectory& dir, UiHost& ui,
                                         Instances* instances, SettingsStore* store,
                                         std::string loaded, bool alwaysProfile)
    : m_dir(dir), m_ui(ui), m_instances(instances), m_store(store), m_loaded(std::move(loaded)),
      m_alwaysProfile(alwaysProfile) {}

bool CProfileDialogModel::IsRunning(const std::string& name) const {
    return m_instances != nullptr && m_instances->IsProfileRunning(name);
}

// Guards every action against a selection of -1, or one left past the end after the list shrank.
const std::string* CProfileDialogModel::SelectedName() const {
    if (m_selected < 0 || static_cast<std::size_t>(m_selected) >= m_names.size()) {
        return nullptr;
    }
    return &m_names[static_cast<std::size_t>(m_selected)];
}

CProfileDialogModel::Opening CProfileDialogModel::Open() {
    std::optional<std::vector<std::string>> names = m_dir.ReadProfileList();
    if (!names) {
        m_ui.StatusLine("Unable to open profiles.cfg for reading.");
        return Opening::NoList;
    }
    ProfileChoiceInput input;
    input.names = std::move(*names);
    input.defaultName = m_dir.ReadDefault();
    input.profileLoaded = ProfileLoaded();
    input.alwaysProfile = m_alwaysProfile;
    // The automatic choice only takes a name that can be loaded and is not running in another
    // copy.
    input.mayTake = [this](const std::string& name) {
        return IsUsableProfileName(name) && !IsRunning(name);
    };
    const ProfileChoice choice = ChooseProfile(input);
    // ChooseProfile only read the names, so the list is moved back in here rather than read again.
    m_names = std::move(input.names);
    m_selected = choice.selected;
    m_defaultTicked = choice.defaultTicked;
    if (choice.chosen) {
        m_chosen = *choice.chosen;
        return Opening::Chosen;
    }
    return Opening::Show;
}

void CProfileDialogModel::SelectEntry(int index) {
    m_selected = index;
    const std::string* name = SelectedName();
    // The default is read from disk on each selection, so a change made by SetDefault shows at
    // once.
    m_defaultTicked = name != nullptr && *name == m_dir.ReadDefault();
}

bool CProfileDialogModel::Select() {
    const std::string* name = SelectedName();
    if (name == nullptr) {
        return false;
    }
    if (*name == m_loaded) {
        m_ui.MessageBox("Already running this profile...", NOTE_CAPTION);
        return false;
    }
    if (const std::optional<std::string> problem = ProfileNameProblem(*name)) {
        // A hand-edited profiles.cfg may name something that is no directory of ours.
        m_ui.MessageBox("Profile \"" + *name + "\" cannot be loaded: " + *problem, ERROR_CAPTION);
        return false;
    }
    // A profile running in another copy may still be selected, but only after the user confirms.
    if (IsRunning(*name) &&
        !m_ui.Confirm(*name + " appears to be running, select anyway?", SELECT_CAPTION)) {
        return false;
    }
    m_chosen = *name;
    return true;
}

void CProfileDialogModel::Delete() {
    const std::string* selected = SelectedName();
    if (selected == nullptr) {
        return;
    }
    const std::string name = *selected;
    if (name == m_loaded) {
        m_ui.MessageBox("Profile is running, cannot delete...", NOTE_CAPTION);
        return;
    }
    const std::string question = IsRunning(name) ? name + " appears to be running, delete anyway?"
                                                 : "Delete profile " + name + "?";
    if (!m_ui.Confirm(question, DELETE_CAPTION)) {
        return;
    }
    // A name that cannot be loaded has no files or settings of ours, so only its list entry goes.
    if (IsUsableProfileName(name)) {
        m_dir.DeleteProfileFiles(name);
        if (m_store != nullptr) {
            for (const std::string& section : ProfileSettingsSections(name)) {
                m_store->RemoveSection(section);
            }
        }
    }
    m_names.erase(m_names.begin() + m_selected);
    // The entry is already out of m_names, so a failed write is reported while the dialog keeps
    // the shorter list.
    if (!m_dir.WriteProfileList(m_names)) {
        m_ui.MessageBox("Error deleting profile...", ERROR_CAPTION);
    }
    // The selection stays at the same index, clamped to the new end: deleting index 2 of three
    // names leaves two and selects index 1.
    SelectEntry(m_names.empty() ? -1 : std::min(m_selected, static_cast<int>(m_names.size()) - 1));
}

// Clearing the tick, or ticking with nothing selected, removes the default file.
void CProfileDialogModel::SetDefault(bool ticked) {
    const std::string* name = SelectedName();
    if (ticked && name != nullptr) {
        if (!m_dir.WriteDefault(*name)) {
            m_ui.MessageBox("Error writing default profile...", ERROR_CAPTION);
            m_defaultTicked = false;
            return;
        }
        m_defaultTicked = true;
        return;
    }
    m_dir.RemoveDefault();
    m_defaultTicked = false;
}
