// Edits of the trigger and gag lists between two chunks, through each path that makes
// them: the next chunk sees the lists as edited, also when their length stays the same.
#include "AutomationFixture.h"

#include "profile/AutomationDialogModels.h"

#include <functional>

namespace {

using ListEdits = AutomationTest;

// Three ways of editing the list each run from the same start, a single trigger on "goblin". After
// the edit, the next chunk must fire only on "troll".
TEST_F(ListEdits, EveryEditorOfTheTriggersReachesTheNextChunk) {
    struct Case {
        const char* path;
        // Turns the one trigger on "goblin" into one on "troll".
        std::function<void(CZezConfig&, CRecordingHost&)> edit;
    };
    // The rename case selects the only trigger and answers the name prompt with "troll". The
    // delete case answers yes to the confirmation, then makes a new trigger with the reaction
    // filled in. The file case serialises another profile's triggers and parses them into this one
    // after clearing it.
    const Case cases[] = {
        {"renamed in the dialog",
         [](CZezConfig& profile, CRecordingHost& asker) {
             CTriggerListModel model(profile, asker);
             model.SelectIndex(0);
             asker.textAnswers.emplace_back("troll");
             ASSERT_TRUE(model.Rename());
         }},
        {"deleted and made anew in the dialog",
         [](CZezConfig& profile, CRecordingHost& asker) {
             CTriggerListModel model(profile, asker);
             model.SelectIndex(0);
             asker.yesNoAnswers.push_back(true);
             ASSERT_TRUE(model.Delete());
             asker.textAnswers.emplace_back("troll");
             ASSERT_TRUE(model.New());
             TriggerFields fields;
             fields.reaction = "hit";
             model.Apply(fields);
         }},
        {"read from the profile's file",
         [](CZezConfig& profile, CRecordingHost& /*asker*/) {
             CZezConfig other;
             TriggerRec troll;
             troll.pattern = "troll";
             troll.reaction = "hit";
             other.triggers.push_front(troll);
             const std::optional<std::string> bytes = other.FileBytes(ProfileFile::Triggers);
             ASSERT_TRUE(bytes);
             profile.ClearFile(ProfileFile::Triggers);
             profile.ParseFile(ProfileFile::Triggers, *bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        config.triggers.clear();
        AddTrigger("goblin", "hit");
        // Written straight into the list, as only a test does: it says so itself.
        config.automationEdits.Bump();
        host.sent.clear();
        Receive("a goblin\r\n");
        ASSERT_EQ(host.sent, (Lines{"hit"}));
        // The edit gets the fixture's recording host, so the queued answers reach the dialog's
        // prompts.
        c.edit(config, ui);
        ASSERT_EQ(config.triggers.size(), 1u);
        // "a goblin" no longer fires, so sent keeps only the earlier "hit"; "a troll" then adds
        // the second.
        Receive("a goblin\r\n");
        EXPECT_EQ(host.sent, (Lines{"hit"}));
        Receive("a troll\r\n");
        EXPECT_EQ(host.sent, (Lines{"hit", "hit"}));
    }
}

TEST_F(ListEdits, ATriggerGivenARouteInTheDialogRoutesTheNextChunk) {
    AddTrigger("tells you", "nod");
    Receive("Bob tells you hi\r\n");
    EXPECT_TRUE(host.calls.empty());

    // The trigger's current fields are read, only the route is changed, and they are applied. Per
    // the expectation, a route of 5 reaches window 1.
    CTriggerListModel model(config, ui);
    model.SelectIndex(0);
    TriggerFields fields = model.Fields();
    fields.route = 5;
    model.Apply(fields);
    Receive("Bob tells you bye\r\n");
    EXPECT_EQ(host.calls, (Lines{"route 1: Bob tells you bye\r\n"}));
}

TEST_F(ListEdits, AGagRenamedInTheDialogGagsTheNextChunk) {
    AddGag("spam");
    EXPECT_EQ(Receive("junk\r\nspam\r\n"), "junk\r\n");
    // The gag is renamed through its dialog model, so on the next chunk "junk" is dropped and
    // "spam" shown.
    CGagListModel model(config, ui);
    model.SelectIndex(0);
    ui.textAnswers.emplace_back("junk");
    ASSERT_TRUE(model.Rename());
    EXPECT_EQ(Receive("junk\r\nspam\r\n"), "spam\r\n");
}

} // namespace
