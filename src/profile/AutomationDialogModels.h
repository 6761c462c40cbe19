#pragma once

#include "profile/ListDialogModel.h"
#include "profile/ZezConfig.h"

#include <string>
#include <vector>

// The dialogs that edit the automation lists in place and write their files when they
// close: triggers with their groups, gags and hilites.

// What the triggers dialog shows of the selected trigger and of the group in the filter.
struct TriggerFields {
    std::string reaction;
    int route = 0;
    bool disabled = false;
    bool echo = false;
    bool playSound = false;
    std::string soundFile;
    bool replace = false;
    std::string replaceText;
    bool delay = false;
    std::string delaySecs;
    bool multipass = false;
    int belongsTo = 0;          // place in GroupNames(); 0: no group
    bool groupDisabled = false; // the group shown in the filter
};

// "DezUzivoz Triggers": the list shows the triggers of the group chosen in the filter
// (every trigger under "<ALL>"), named by their patterns.
class CTriggerListModel : public CListDialogModel<TriggerRec> {
public:
    static constexpr int ROUTE_COUNT = 9; // "Not routed", four windows, four with echo

    CTriggerListModel(CZezConfig& config, UiHost& ui);

    // "<ALL>" and then the groups: the entries of the filter and of "Belongs to:".
    std::vector<std::string> GroupNames() const;
    // The filter's place in GroupNames(); 0 when it shows "<ALL>".
    int FilterIndex() const;
    void SetFilter(int index);

    TriggerFields Fields() const;
    // A field was changed: Apply becomes possible.
    void FieldEdited() { m_edited = true; }
    bool CanApply() const { return m_edited; }
    // Stores the fields into the selected trigger and the group flag into the filter's group.
    void Apply(const TriggerFields& fields);

    void SelectIndex(int index) override;
    // The new trigger joins the group shown in the filter.
    bool New() override;
    // "Add group...": the new group is shown in the filter; true when the filter changed.
    bool AddGroup();
    // "Del group...": its triggers lose their group; true when it was removed.
    bool DeleteGroup();
    void ReportGroupAddFailure();
    bool Close() override;

protected:
    bool Listed(const TriggerRec& trigger) const override;
    void Edited() override { m_config.automationEdits.Bump(); }

private:
    TriggerGroupRec* FilterGroup();
    const TriggerGroupRec* FilterGroup() const;

    CZezConfig& m_config;
    std::string m_filter; // empty: "<ALL>"
    bool m_edited = false;
};

// "DezUzivoz Gags": patterns only.
class CGagListModel : public CListDialogModel<GagRec> {
public:
    CGagListModel(CZezConfig& config, UiHost& ui);
    bool Close() override;

protected:
    void Edited() override { m_config.automationEdits.Bump(); }

private:
    CZezConfig& m_config;
};

// "DezUzivoz HiLite Dlg": each pattern with the colours its lines are drawn in.
class CHiliteListModel : public CListDialogModel<HiliteRec> {
public:
    struct Colors {
        ColorRef fg = 0;
        ColorRef bg = 0;
    };

    CHiliteListModel(CZezConfig& config, UiHost& ui);
    // A new hilite starts in the screen's bold yellow on its background, so that it shows at
    // once (black on black would hide the lines it matches).
    bool New() override;
    // The selected hilite's colours; black on black when none is selected.
    Colors SelectedColors() const;
    // The colour choosers store at once into the selected hilite.
    void SetForeground(ColorRef color);
    void SetBackground(ColorRef color);
    bool Close() override;

protected:
    void Edited() override { m_config.automationEdits.Bump(); }

private:
    CZezConfig& m_config;
};
