/*
 * Tests the trigger, gag and hilite list models behind the automation dialogs. They are driven
 * through CRecordingUiHost, whose textAnswers and yesNoAnswers are used in order for each question
 * and whose asked and boxes logs record the prompts. The models edit the CZezConfig directly.
 * Close writes it out, and Reloaded reads the files into a fresh config to show what was saved.
 * For triggers, a group doubles as the list filter, with "<ALL>" at index 0.
 */
#include "ProfileFixture.h"

#include "profile/AutomationDialogModels.h"
#include "profile/ColorRef.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Names = std::vector<std::string>;

class AutomationDialogTest : public ProfileTest {
protected:
    // Adds records through the dialog's new-record question in the order given.
    void AddNamed(CNamedListModel& model, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // The answer is queued before New asks its question.
            m_ui.textAnswers.emplace_back(name);
            ASSERT_TRUE(model.New()) << name;
        }
    }
    void AddGroup(CTriggerListModel& model, const char* name) {
        m_ui.textAnswers.emplace_back(name);
        ASSERT_TRUE(model.AddGroup()) << name;
    }
    // The configuration as its files give it back.
    CZezConfig Reloaded(std::initializer_list<ProfileFile> files) {
        // A fresh config, so only what the files hold shows up.
        CZezConfig config;
        Bind(config);
        for (ProfileFile file : files) {
            config.LoadFile(file);
        }
        return config;
    }
};

TEST_F(AutomationDialogTest, EachDialogAsksInItsOwnWords) {
    struct Case {
        const char* dialog;
        // Each model is built as its base class, so all three dialogs run the same steps.
        std::function<std::unique_ptr<CNamedListModel>(CZezConfig&, UiHost&)> make;
        Names questions; // new, rename, delete
        const char* addError;
    };
    const Case cases[] = {
        {"triggers",
         [](CZezConfig& c, UiHost& u) { return std::make_unique<CTriggerListModel>(c, u); },
         {"Enter the new trigger: | DezUzivoz - Create New Trigger",
          "Modify the trigger: | DezUzivoz - Modify Trigger",
          "Delete trigger: renamed | Confirm trigger delete..."},
         "Error adding trigger... | Error..."},
        {"gags",
         [](CZezConfig& c, UiHost& u) { return std::make_unique<CGagListModel>(c, u); },
         {"Enter the new gag: | DezUzivoz - Create New Gag",
          "Modify the gag: | DezUzivoz - Modify Gag",
          "Delete gag: renamed | Confirm gag delete..."},
         "Error adding gag... | Error..."},
        {"hilites",
         [](CZezConfig& c, UiHost& u) { return std::make_unique<CHiliteListModel>(c, u); },
         {"Enter the new hilite: | DezUzivoz - Create New HiLite",
          "Modify the hilite: | DezUzivoz - Modify HiLite",
          "Delete hilite: renamed | Confirm hilite delete..."},
         "Error adding hilite... | Error..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        CZezConfig config;
        CRecordingUiHost ui;
        std::unique_ptr<CNamedListModel> model = c.make(config, ui);
        // Cancel and an empty pattern add nothing.
        ui.textAnswers = {std::nullopt, "", "pattern", "renamed"};
        EXPECT_FALSE(model->New());
        EXPECT_FALSE(model->New());
        ASSERT_TRUE(model->New());
        ASSERT_TRUE(model->Rename());
        EXPECT_EQ(model->Names(), Names{"renamed"});
        // The first delete is declined and changes nothing; the second is confirmed.
        ui.yesNoAnswers = {false, true};
        EXPECT_FALSE(model->Delete());
        EXPECT_TRUE(model->Delete());
        EXPECT_TRUE(model->Names().empty());
        model->ReportAddFailure();

        // The first two questions, from the cancelled and empty New calls, are skipped. The delete
        // question appears twice, once for each answer.
        const Names asked(ui.asked.begin() + 2, ui.asked.end());
        EXPECT_EQ(asked, (Names{c.questions[0], c.questions[1], c.questions[2], c.questions[2]}));
        EXPECT_EQ(ui.boxes, Names{c.addError});
    }
}

TEST_F(AutomationDialogTest, TheFilterShowsAGroupAndNewTriggersJoinIt) {
    CTriggerListModel model(m_config, m_ui);
    AddNamed(model, {"you are hungry"});
    // Adding a group selects it as the filter at index 1, after "<ALL>", and no trigger belongs to
    // it yet.
    AddGroup(model, "combat");
    EXPECT_EQ(m_ui.asked.back(), "Enter the new group: | DezUzivoz - Create New Trigger Group");
    EXPECT_EQ(model.GroupNames(), (Names{"<ALL>", "combat"}));
    EXPECT_EQ(model.FilterIndex(), 1);
    EXPECT_TRUE(model.Names().empty());

    // A trigger added while a group is the filter joins that group and goes to the front of the
    // config's list.
    AddNamed(model, {"* attacks you"});
    EXPECT_EQ(m_config.triggers.front().pattern, "* attacks you");
    EXPECT_EQ(m_config.triggers.front().group, "combat");
    EXPECT_EQ(model.Names(), Names{"* attacks you"});

    model.SetFilter(0);
    EXPECT_EQ(model.Names(), (Names{"* attacks you", "you are hungry"}));
    // The selected trigger is listed under "<ALL>" too and stays selected.
    ASSERT_NE(model.Selected(), nullptr);
    EXPECT_EQ(model.Selected()->pattern, "* attacks you");
    AddNamed(model, {"ungrouped"});
    // Under "<ALL>" a new trigger gets no group.
    EXPECT_EQ(m_config.triggers.front().group, "");

    // A group of the same name is shown, not added again; "<ALL>" is no group name.
    AddGroup(model, "combat");
    // Neither "<ALL>" nor an empty name is added, so the config still holds one group.
    m_ui.textAnswers = {"<ALL>", ""};
    EXPECT_FALSE(model.AddGroup());
    EXPECT_FALSE(model.AddGroup());
    EXPECT_EQ(m_config.triggerGroups.size(), 1u);
}

TEST_F(AutomationDialogTest, ApplyStoresTheFieldsWithinTheirWidths) {
    CTriggerListModel model(m_config, m_ui);
    AddGroup(model, "healing");
    model.SetFilter(0);
    AddNamed(model, {"You are bleeding"});
    // Apply is allowed only after a field has been edited, and is refused again once applied.
    EXPECT_FALSE(model.CanApply());
    model.FieldEdited();
    EXPECT_TRUE(model.CanApply());

    TriggerFields fields;
    fields.reaction = "quaff red\nbandage";
    fields.route = 6;
    fields.disabled = true;
    fields.echo = true;
    fields.playSound = true;
    // The 300-character sound file is stored as 254 characters, the replacement keeps only its
    // first line, and the delay is cut to 15 characters.
    fields.soundFile = std::string(300, 's');
    fields.replace = true;
    fields.replaceText = "[BLEED]\r\nsecond line";
    fields.delay = true;
    fields.delaySecs = "12345678901234567890";
    fields.multipass = true;
    // Entry 1 of "Belongs to:" is the first group, "healing".
    fields.belongsTo = 1;
    model.Apply(fields);
    EXPECT_FALSE(model.CanApply());

    const TriggerRec& trigger = m_config.triggers.front();
    EXPECT_EQ(trigger.reaction, "quaff red\nbandage");
    EXPECT_EQ(trigger.route, 6);
    EXPECT_EQ(trigger.soundFile, std::string(254, 's'));
    EXPECT_EQ(trigger.replaceText, "[BLEED]");
    EXPECT_EQ(trigger.delaySecs, "123456789012345");
    EXPECT_EQ(trigger.group, "healing");
    // Each of the six flags is stored as 1, so their sum is 6.
    EXPECT_EQ(trigger.disabled + trigger.echo + trigger.playSound + trigger.replace +
                  trigger.delay + trigger.multipass,
              6);
    EXPECT_EQ(model.Fields().belongsTo, 1);
    // Fields reads back the stored record, cut sound file included.
    EXPECT_EQ(model.Fields().soundFile, std::string(254, 's'));

    // The first entry of "Belongs to:" and an entry that is gone both mean no group.
    for (int belongsTo : {0, 7}) {
        fields.belongsTo = belongsTo;
        model.Apply(fields);
        EXPECT_EQ(m_config.triggers.front().group, "");
    }

    // Close saves, and the reload shows that pattern, reaction, route, cut delay and group survive
    // the files.
    ASSERT_TRUE(model.Close());
    const CZezConfig saved = Reloaded({ProfileFile::Triggers, ProfileFile::TriggerGroups});
    ASSERT_EQ(saved.triggers.size(), 1u);
    EXPECT_EQ(saved.triggers.front().pattern, "You are bleeding");
    EXPECT_EQ(saved.triggers.front().reaction, "quaff red\nbandage");
    EXPECT_EQ(saved.triggers.front().route, 6);
    EXPECT_EQ(saved.triggers.front().delaySecs, "123456789012345");
    ASSERT_EQ(saved.triggerGroups.size(), 1u);
    EXPECT_EQ(saved.triggerGroups.front().name, "healing");
}

TEST_F(AutomationDialogTest, GroupsAreDisabledAndDeletedFromTheFilter) {
    CTriggerListModel model(m_config, m_ui);
    AddGroup(model, "spam");
    AddNamed(model, {"a", "b"});
    // The test starts from the current fields so that only the group choice and the group flag
    // change.
    TriggerFields fields = model.Fields();
    fields.belongsTo = 1;
    fields.groupDisabled = true;
    model.Apply(fields);
    // Applying with the group chosen sets that group's disabled flag.
    EXPECT_EQ(m_config.triggerGroups.front().disabled, 1);
    EXPECT_TRUE(model.Fields().groupDisabled);

    // Moving a trigger out of the group in the filter takes it off the list.
    fields.belongsTo = 0;
    // Under the "spam" filter, the selected trigger leaves the list once it has no group, and the
    // selection is cleared.
    model.Apply(fields);
    EXPECT_EQ(model.Names(), Names{"a"});
    EXPECT_EQ(model.Selected(), nullptr);

    // Under "<ALL>" the group flag is left alone.
    model.SetFilter(0);
    // With "<ALL>" as the filter, there is no group to delete, so an error box appears. Applying
    // empty fields there leaves the group flag set.
    EXPECT_FALSE(model.DeleteGroup());
    EXPECT_EQ(m_ui.boxes.back(), "Unable to delete that group... | Error...");
    model.Apply(TriggerFields{});
    EXPECT_EQ(m_config.triggerGroups.front().disabled, 1);

    model.SetFilter(1);
    // Confirming removes the group, returns the filter to "<ALL>" and leaves every trigger without
    // a group.
    m_ui.yesNoAnswers = {false, true};
    EXPECT_FALSE(model.DeleteGroup());
    EXPECT_TRUE(model.DeleteGroup());
    EXPECT_EQ(m_ui.asked.back(), "Delete group: spam | Confirm group delete... all triggers in "
                                 "this group will be moved to <ALL>...");
    EXPECT_TRUE(m_config.triggerGroups.empty());
    EXPECT_EQ(model.FilterIndex(), 0);
    EXPECT_EQ(model.Names(), (Names{"a", "b"}));
    for (const TriggerRec& trigger : m_config.triggers) {
        EXPECT_EQ(trigger.group, "") << trigger.pattern;
    }
}

TEST_F(AutomationDialogTest, GagsAndHilitesAreSavedWithTheirColours) {
    {
        CGagListModel gags(m_config, m_ui);
        AddNamed(gags, {"* gossips *", "* auctions *"});
        ASSERT_TRUE(gags.Close());
    }
    {
        CHiliteListModel hilites(m_config, m_ui);
        // Nothing selected: the colour choosers change nothing.
        hilites.SetForeground(0x123456);
        AddNamed(hilites, {"* tells you *"});
        // A new hilite shows at once: bold yellow on the screen's background.
        EXPECT_EQ(hilites.SelectedColors().fg,
                  color_ref::FromRgb(m_config.colors[CLR_BOLD_YELLOW]));
        EXPECT_EQ(hilites.SelectedColors().bg, color_ref::FromRgb(m_config.colors[CLR_BACKGROUND]));
        EXPECT_NE(hilites.SelectedColors().fg, hilites.SelectedColors().bg);
        hilites.SetForeground(0x0000FF);
        hilites.SetBackground(0x00FF00);
        // Chosen colours are kept as given.
        EXPECT_EQ(hilites.SelectedColors().fg, 0x0000FFu);
        EXPECT_EQ(hilites.SelectedColors().bg, 0x00FF00u);
        ASSERT_TRUE(hilites.Close());
    }
    const CZezConfig saved = Reloaded({ProfileFile::Gags, ProfileFile::Hilites});
    std::vector<std::string> gags;
    for (const GagRec& gag : saved.gags) {
        gags.push_back(gag.pattern);
    }
    // The order of the reloaded gags is not checked, only their count and membership.
    EXPECT_EQ(gags.size(), 2u);
    EXPECT_NE(std::find(gags.begin(), gags.end(), "* gossips *"), gags.end());
    ASSERT_EQ(saved.hilites.size(), 1u);
    EXPECT_EQ(saved.hilites.front().pattern, "* tells you *");
    EXPECT_EQ(saved.hilites.front().fgColor, 0x0000FFu);
    EXPECT_EQ(saved.hilites.front().bgColor, 0x00FF00u);
}

} // namespace
