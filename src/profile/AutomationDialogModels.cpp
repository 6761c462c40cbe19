/*
 * Binds the trigger, gag and hilite lists of a CZezConfig to the shared list-dialog model, giving
 * each its dialog texts and pattern width. Every stored change calls Edited, which bumps the
 * config's automationEdits counter, and Close writes the list's profile file. The trigger model
 * adds a group filter, held as a group name where empty means "<ALL>". It also keeps an m_edited
 * flag so that Apply is offered only after a field changes. Selecting, changing the filter,
 * creating a trigger and applying each clear that flag.
 */
#include "profile/AutomationDialogModels.h"
#include "profile/ColorRef.h"

#include <algorithm>

namespace {

const ListDialogTexts TRIGGER_TEXTS = {
    "DezUzivoz - Create New Trigger", "Enter the new trigger:",
    "DezUzivoz - Modify Trigger",     "Modify the trigger:",
    "Confirm trigger delete...",      "Delete trigger: ",
    "Error adding trigger...",        nullptr,
};

const ListDialogTexts GAG_TEXTS = {
    "DezUzivoz - Create New Gag", "Enter the new gag:", "DezUzivoz - Modify Gag", "Modify the gag:",
    "Confirm gag delete...",      "Delete gag: ",       "Error adding gag...",    nullptr,
};

const ListDialogTexts HILITE_TEXTS = {
    "DezUzivoz - Create New HiLite", "Enter the new hilite:",
    "DezUzivoz - Modify HiLite",     "Modify the hilite:",
    "Confirm hilite delete...",      "Delete hilite: ",
    "Error adding hilite...",        nullptr,
};

constexpr const char* NEW_GROUP_TITLE = "DezUzivoz - Create New Trigger Group";
constexpr const char* NEW_GROUP_PROMPT = "Enter the new group:";
constexpr const char* GROUP_ADD_ERROR = "Error adding group...";
constexpr const char* GROUP_UNDELETABLE = "Unable to delete that group...";
constexpr const char* GROUP_DELETE_CAPTION =
    "Confirm group delete... all triggers in this group will be moved to <ALL>...";
constexpr const char* GROUP_DELETE_PREFIX = "Delete group: ";

} // namespace

CTriggerListModel::CTriggerListModel(CZezConfig& config, UiHost& ui)
    : CListDialogModel(config.triggers, ui, TRIGGER_TEXTS, TriggerRec::PATTERN_SIZE),
      m_config(config) {}

// Index 0 is always the all-groups entry, so group i of triggerGroups sits at place i+1. For
// example, groups "combat" and "chat" give place 2 to "chat". FilterIndex, SetFilter, Fields and
// Apply all trade in this numbering.
std::vector<std::string> CTriggerListModel::GroupNames() const {
    std::vector<std::string> names{ALL_GROUPS_NAME};
    for (const TriggerGroupRec& group : m_config.triggerGroups) {
        names.push_back(group.name);
    }
    return names;
}

int CTriggerListModel::FilterIndex() const {
    if (m_filter.empty()) {
        return 0;
    }
    const std::vector<std::string> names = GroupNames();
    // The search starts after index 0, so a group name can never match the all-groups entry. A
    // filter naming a group that no longer exists falls back to 0.
    const auto found = std::find(names.begin() + 1, names.end(), m_filter);
    return found == names.end() ? 0 : static_cast<int>(found - names.begin());
}

void CTriggerListModel::SetFilter(int index) {
    const std::vector<std::string> names = GroupNames();
    // Any index that is zero, negative or past the last group leaves the filter empty, which shows
    // every trigger.
    m_filter = index > 0 && static_cast<std::size_t>(index) < names.size()
                   ? names[static_cast<std::size_t>(index)]
                   : std::string();
    // A trigger the filter hides is no longer the one the fields show.
    if (SelectedIndex() < 0) {
        SelectIndex(-1);
    }
    m_edited = false;
}

bool CTriggerListModel::Listed(const TriggerRec& trigger) const {
    return m_filter.empty() || trigger.group == m_filter;
}

// Gives null both for "<ALL>" and for a filter whose group is no longer in triggerGroups;
// otherwise it points into m_config.triggerGroups.
TriggerGroupRec* CTriggerListModel::FilterGroup() {
    if (m_filter.empty()) {
        return nullptr;
    }
    for (TriggerGroupRec& group : m_config.triggerGroups) {
        if (group.name == m_filter) {
            return &group;
        }
    }
    return nullptr;
}

const TriggerGroupRec* CTriggerListModel::FilterGroup() const {
    // Reuses the non-const lookup, which only reads, and hands the result back as const.
    return const_cast<CTriggerListModel*>(this)->FilterGroup();
}

TriggerFields CTriggerListModel::Fields() const {
    TriggerFields fields;
    // The group flag is filled even when no trigger is selected, because it belongs to the
    // filter's group and not to the trigger.
    if (const TriggerGroupRec* group = FilterGroup()) {
        fields.groupDisabled = group->disabled != 0;
    }
    const TriggerRec* trigger = Selected();
    if (trigger == nullptr) {
        return fields;
    }
    fields.reaction = trigger->reaction;
    // Routes are kept within 0 to ROUTE_COUNT - 1, which is 8. A stored 12 shows as 8 and a stored
    // -1 shows as 0.
    fields.route = std::clamp(trigger->route, 0, ROUTE_COUNT - 1);
    fields.disabled = trigger->disabled != 0;
    fields.echo = trigger->echo != 0;
    fields.playSound = trigger->playSound != 0;
    fields.soundFile = trigger->soundFile;
    fields.replace = trigger->replace != 0;
    fields.replaceText = trigger->replaceText;
    fields.delay = trigger->delay != 0;
    fields.delaySecs = trigger->delaySecs;
    fields.multipass = trigger->multipass != 0;
    // A trigger whose group is not among the groups shows belongsTo 0, the same as having no
    // group.
    if (!trigger->group.empty()) {
        const std::vector<std::string> names = GroupNames();
        const auto found = std::find(names.begin() + 1, names.end(), trigger->group);
        fields.belongsTo = found == names.end() ? 0 : static_cast<int>(found - names.begin());
    }
    return fields;
}

void CTriggerListModel::Apply(const TriggerFields& fields) {
    // The group's disabled flag is stored whether or not a trigger is selected. Only a stored
    // trigger calls Edited, so changing the group flag alone does not bump automationEdits.
    if (TriggerGroupRec* group = FilterGroup()) {
        group->disabled = fields.groupDisabled ? 1 : 0;
    }
    if (TriggerRec* trigger = Selected()) {
        trigger->reaction = fields.reaction;
        trigger->route = std::clamp(fields.route, 0, ROUTE_COUNT - 1);
        trigger->disabled = fields.disabled ? 1 : 0;
        trigger->echo = fields.echo ? 1 : 0;
        trigger->playSound = fields.playSound ? 1 : 0;
        // One-line fields of the trigger file, each within its width.
        trigger->soundFile = CleanRecordName(fields.soundFile, TriggerRec::SOUND_FILE_SIZE);
        trigger->replace = fields.replace ? 1 : 0;
        trigger->replaceText = CleanRecordName(fields.replaceText, TriggerRec::REPLACE_TEXT_SIZE);
        trigger->delay = fields.delay ? 1 : 0;
        trigger->delaySecs = CleanRecordName(fields.delaySecs, TriggerRec::DELAY_SECS_SIZE);
        trigger->multipass = fields.multipass ? 1 : 0;
        const std::vector<std::string> names = GroupNames();
        // A belongsTo of 0, or one past the list, stores an empty group, which makes the trigger
        // groupless.
        trigger->group =
            fields.belongsTo > 0 && static_cast<std::size_t>(fields.belongsTo) < names.size()
                ? names[static_cast<std::size_t>(fields.belongsTo)]
                : std::string();
        Edited();
    }
    // A trigger moved out of the group in the filter leaves the list.
    if (SelectedIndex() < 0) {
        SelectIndex(-1);
    }
    m_edited = false;
}

// Clears the flag so that fields typed against the previous trigger are not offered for Apply to
// the newly selected one.
void CTriggerListModel::SelectIndex(int index) {
    CListDialogModel::SelectIndex(index);
    m_edited = false;
}

bool CTriggerListModel::New() {
    if (!CListDialogModel::New()) {
        return false;
    }
    // The new trigger gets the filter's name only when that group exists. Under "<ALL>", or with a
    // vanished group, it gets no group. The flag is cleared after Edited because the fields now
    // show the fresh trigger.
    Selected()->group = FilterGroup() == nullptr ? std::string() : m_filter;
    Edited();
    m_edited = false;
    return true;
}

bool CTriggerListModel::AddGroup() {
    const std::optional<std::string> typed =
        Ui().AskTitledText(NEW_GROUP_TITLE, NEW_GROUP_PROMPT, DEFAULT_PROMPT_TEXT);
    if (!typed) {
        return false;
    }
    // A cancelled prompt, a name that cleans to empty, or the all-groups name leaves everything
    // unchanged and returns false.
    std::string name = CleanRecordName(*typed, TriggerGroupRec::NAME_SIZE);
    // Groups are found by name: a second one of the same name could never be reached.
    if (name.empty() || name == ALL_GROUPS_NAME) {
        return false;
    }
    const std::vector<std::string> names = GroupNames();
    // Typing the name of an existing group adds nothing and only switches the filter to it. A new
    // group goes to the front, so it takes place 1 in GroupNames.
    if (std::find(names.begin() + 1, names.end(), name) == names.end()) {
        TriggerGroupRec group;
        group.name = name;
        m_config.triggerGroups.push_front(std::move(group));
    }
    m_filter = std::move(name);
    // The index is derived again from the name so that SetFilter runs its selection check and
    // clears the edit flag.
    SetFilter(FilterIndex());
    return true;
}

bool CTriggerListModel::DeleteGroup() {
    // "<ALL>" and a filter naming no existing group cannot be deleted; an error box is shown
    // instead.
    if (FilterGroup() == nullptr) {
        Ui().MessageBox(GROUP_UNDELETABLE, LIST_ERROR_CAPTION);
        return false;
    }
    const std::string name = m_filter;
    if (!Ui().Confirm(GROUP_DELETE_PREFIX + name, GROUP_DELETE_CAPTION)) {
        return false;
    }
    // Triggers leave the group before the group is removed, so no trigger names a group that is
    // gone. Edited is then called once for all of them.
    for (TriggerRec& trigger : m_config.triggers) {
        if (trigger.group == name) {
            trigger.group.clear();
        }
    }
    Edited();
    m_config.triggerGroups.remove_if(
        [&name](const TriggerGroupRec& group) { return group.name == name; });
    // The filter returns to "<ALL>", where the triggers that just lost their group are still
    // listed.
    SetFilter(0);
    return true;
}

void CTriggerListModel::ReportGroupAddFailure() {
    Ui().MessageBox(GROUP_ADD_ERROR, LIST_ERROR_CAPTION);
}

bool CTriggerListModel::Close() {
    // Both files are saved before the results are combined, so a failed trigger save still lets
    // the groups file be written.
    const bool triggers = m_config.SaveFile(ProfileFile::Triggers);
    const bool groups = m_config.SaveFile(ProfileFile::TriggerGroups);
    return triggers && groups;
}

// ---------------------------------------------------------------------------------------

CGagListModel::CGagListModel(CZezConfig& config, UiHost& ui)
    : CListDialogModel(config.gags, ui, GAG_TEXTS, GagRec::PATTERN_SIZE), m_config(config) {}

bool CGagListModel::Close() {
    return m_config.SaveFile(ProfileFile::Gags);
}

// ---------------------------------------------------------------------------------------

CHiliteListModel::CHiliteListModel(CZezConfig& config, UiHost& ui)
    : CListDialogModel(config.hilites, ui, HILITE_TEXTS, HiliteRec::PATTERN_SIZE),
      m_config(config) {}

bool CHiliteListModel::New() {
    if (!CListDialogModel::New()) {
        return false;
    }
    HiliteRec* hilite = Selected();
    // The default colours are taken from the current colour table, packed with color_ref::FromRgb,
    // so they follow any colours the user has changed.
    hilite->fgColor = color_ref::FromRgb(m_config.colors[CLR_BOLD_YELLOW]);
    hilite->bgColor = color_ref::FromRgb(m_config.colors[CLR_BACKGROUND]);
    Edited();
    return true;
}

CHiliteListModel::Colors CHiliteListModel::SelectedColors() const {
    const HiliteRec* hilite = Selected();
    return hilite == nullptr ? Colors{} : Colors{hilite->fgColor, hilite->bgColor};
}

void CHiliteListModel::SetForeground(ColorRef color) {
    if (HiliteRec* hilite = Selected()) {
        hilite->fgColor = color;
        Edited();
    }
}

void CHiliteListModel::SetBackground(ColorRef color) {
    if (HiliteRec* hilite = Selected()) {
        hilite->bgColor = color;
        Edited();
    }
}

bool CHiliteListModel::Close() {
    return m_config.SaveFile(ProfileFile::Hilites);
}
