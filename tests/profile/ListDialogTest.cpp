/*
 * Tests the list dialog models for aliases, variables, statlets and events, each driven through
 * CNamedListModel calls such as New, Rename, Delete, SelectIndex, Apply and Close, while the test
 * reads the CZezConfig lists or the written files directly. CAnsweringUi plays the user: it pops
 * scripted answers for input boxes, gives one fixed Yes/No to every confirmation and logs each
 * question in asked, while the boxes and window commands checked come from its CRecordingUiHost
 * base. Table-driven tests build each model through a ModelFactory and read its list through a
 * ListView bound to a pointer-to-member, so one body covers all four dialogs.
 */
#include "ProfileFixture.h"

#include "profile/ListDialogModels.h"

#include <functional>
#include <memory>

namespace {

// Answers input boxes and Yes/No questions from queues and records what was asked.
class CAnsweringUi : public CRecordingUiHost {
public:
    // Logs "title | prompt | initial" before answering; with the queue empty it answers nullopt,
    // which the tests use as Cancel.
    std::optional<std::string> AskTitledText(std::string_view title, std::string_view prompt,
                                             std::string_view initial) override {
        asked.push_back(std::string(title) + " | " + std::string(prompt) + " | " +
                        std::string(initial));
        if (texts.empty()) {
            return std::nullopt;
        }
        // Entries are optional so a test can also queue a Cancel between real answers, as the
        // cancel, empty and line-break case does.
        std::optional<std::string> answer = texts.front();
        texts.pop_front();
        return answer;
    }
    // Logged as "caption | prompt", the reverse of the argument order; every question gets the
    // same yes value until a test changes it.
    bool Confirm(std::string_view prompt, std::string_view caption) override {
        asked.push_back(std::string(caption) + " | " + std::string(prompt));
        return yes;
    }

    std::deque<std::optional<std::string>> texts;
    bool yes = true;
};

// Adds records through the dialog's "&New..." in the order given.
void AddNamedWith(CAnsweringUi& ui, CNamedListModel& model,
                  std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // One answer is queued per New; on a refusal the ASSERT names the rejected entry and
        // returns from this helper only, so the calling test goes on.
        ui.texts.emplace_back(name);
        ASSERT_TRUE(model.New()) << name;
    }
}

class ListDialogTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // After the base SetUp, host calls made by m_config itself also go to m_answers, the same
        // object the models here are given.
        m_config.SetUiHost(&m_answers);
    }

    void AddNamed(CNamedListModel& model, std::initializer_list<const char*> names) {
        AddNamedWith(m_answers, model, names);
    }

    CAnsweringUi m_answers;
};

using ModelFactory = std::function<std::unique_ptr<CNamedListModel>(CZezConfig&, UiHost&)>;

template <typename Model> ModelFactory Factory() {
    // Wraps the constructor of Model over the given config and host, so models of different types
    // share one Case table behind CNamedListModel.
    return [](CZezConfig& config, UiHost& ui) { return std::make_unique<Model>(config, ui); };
}

// The number of records in the list a dialog edits, and the name at its head.
struct ListView {
    std::function<std::size_t(const CZezConfig&)> size;
    std::function<std::string(const CZezConfig&)> headName;
};

template <typename Rec> ListView ViewOf(std::list<Rec> CZezConfig::*list) {
    return {[list](const CZezConfig& config) { return (config.*list).size(); },
            [list](const CZezConfig& config) {
                return (config.*list).empty() ? std::string("<none>") : (config.*list).front().name;
            }};
}

// For each dialog, the first question is its New box with "default" as the initial text, a new
// record goes to the list head and becomes selected, and only the event dialog refuses a name
// already in use.
TEST_F(ListDialogTest, NewAsksWithTheDialogsWordsAndAddsAtTheHead) {
    struct Case {
        const char* dialog;
        ModelFactory make;
        ListView view;
        const char* question;
        bool duplicatesRefused;
    };
    const Case cases[] = {
        {"aliases", Factory<CAliasListModel>(), ViewOf(&CZezConfig::aliases),
         "DezUzivoz - Create New Alias | Enter the new alias: | default", false},
        {"variables", Factory<CVariableListModel>(), ViewOf(&CZezConfig::vars),
         "DezUzivoz - Create New Variable | Enter the new var name: | default", false},
        {"statlets", Factory<CStatletListModel>(), ViewOf(&CZezConfig::statlets),
         "DezUzivoz - Create New Statlet | Enter the new statlet name: | default", false},
        {"events", Factory<CEventListModel>(), ViewOf(&CZezConfig::events),
         "DezUzivoz - Create New Event | Enter the name of the new event: | default", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        CZezConfig config;
        CAnsweringUi ui;
        std::unique_ptr<CNamedListModel> model = c.make(config, ui);

        ui.texts = {"first", "second"};
        ASSERT_TRUE(model->New());
        ASSERT_TRUE(model->New());
        EXPECT_EQ(ui.asked.front(), c.question);
        EXPECT_EQ(c.view.headName(config), "second");
        // SelectedIndex indexes the sorted Names, so this checks the selection by name rather than
        // by position.
        EXPECT_EQ(model->Names()[static_cast<std::size_t>(model->SelectedIndex())], "second");

        // Cancel, an empty name, and a name that is only a line break add nothing.
        ui.texts = {std::nullopt, "", "\r\nrest"};
        // Each New consumes one queued answer, so all three inputs are tried in turn.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(model->New());
        }
        EXPECT_EQ(c.view.size(config), 2u);

        ui.texts = {"first"};
        // "first" is already taken, so the event dialog returns false, keeps 2 records and shows
        // one error box, while the other dialogs add a third record and show none.
        EXPECT_EQ(model->New(), !c.duplicatesRefused);
        EXPECT_EQ(c.view.size(config), c.duplicatesRefused ? 2u : 3u);
        EXPECT_EQ(ui.boxes,
                  c.duplicatesRefused
                      ? std::vector<std::string>{"Event name already exists... | Error..."}
                      : std::vector<std::string>{});
    }
}

// A name is cut at its first line break and to the field width, 255 characters for an alias and
// 254 for an event, while spaces at either end are kept; e.g. 300 typed 'a' store 255 as an alias
// and 254 as an event.
TEST_F(ListDialogTest, NamesAreOneLineWithinTheFieldWidth) {
    struct Case {
        std::string typed;
        std::string alias; // char[256]
        std::string event; // char[255]
    };
    const Case cases[] = {
        {"go\r\nnorth", "go", "go"},
        {std::string(300, 'a'), std::string(255, 'a'), std::string(254, 'a')},
        {" spaced name ", " spaced name ", " spaced name "},
    };
    for (const Case& c : cases) {
        CZezConfig config;
        CAnsweringUi ui;
        CAliasListModel aliases(config, ui);
        CEventListModel events(config, ui);
        // Two copies of the input, one for each model's New.
        ui.texts = {c.typed, c.typed};
        ASSERT_TRUE(aliases.New());
        ASSERT_TRUE(events.New());
        EXPECT_EQ(config.aliases.front().name, c.alias);
        EXPECT_EQ(config.events.front().name, c.event);
    }
}

// Names orders the five names without regard to case, so "Gamma" ends last and index 2 is the
// later "beta", which is the head of m_config.aliases.
TEST_F(ListDialogTest, TheListIsSortedWithoutCaseAndSelectionFollowsTheRecord) {
    CAliasListModel model(m_config, m_answers);
    AddNamed(model, {"beta", "alpha", "Gamma", "Alpha", "beta"});
    EXPECT_EQ(model.Names(), (std::vector<std::string>{"Alpha", "alpha", "beta", "beta", "Gamma"}));
    // The newest of two equal names is the one the pipeline finds, and it comes first.
    model.SelectIndex(2);
    model.Apply("newest");
    EXPECT_EQ(m_config.aliases.front().text, "newest");

    model.SelectIndex(4);
    EXPECT_EQ(model.Selected()->name, "Gamma");
    // A record that went away behind the dialog (a script, a timer) is no longer selected.
    m_config.aliases.remove_if([](const AliasRec& rec) { return rec.name == "Gamma"; });
    EXPECT_EQ(model.Selected(), nullptr);
    EXPECT_EQ(model.SelectedIndex(), -1);
    EXPECT_FALSE(model.Delete());
    EXPECT_FALSE(model.Rename());
    // An index past the end of the names selects nothing.
    model.SelectIndex(99);
    EXPECT_EQ(model.Selected(), nullptr);
}

TEST_F(ListDialogTest, DeleteAsksFirstAndSelectsTheNextName) {
    CVariableListModel model(m_config, m_answers);
    AddNamed(model, {"a", "b", "c"});
    // Index 1 in the sorted names is "b".
    model.SelectIndex(1);

    m_answers.yes = false;
    // A No answer deletes nothing and returns false, but the question is still logged as caption
    // then prompt.
    EXPECT_FALSE(model.Delete());
    EXPECT_EQ(m_config.vars.size(), 3u);
    EXPECT_EQ(m_answers.asked.back(), "Confirm var delete... | Delete var: b");

    m_answers.yes = true;
    EXPECT_TRUE(model.Delete());
    EXPECT_EQ(model.Names(), (std::vector<std::string>{"a", "c"}));
    // After "b" is deleted, the name that followed it, "c", is selected.
    EXPECT_EQ(model.Selected()->name, "c");
    EXPECT_TRUE(model.Delete());
    // With no name after "c", the selection goes to the one remaining name, "a"; emptying the list
    // leaves no selection, so a further Delete fails.
    EXPECT_EQ(model.Selected()->name, "a");
    EXPECT_TRUE(model.Delete());
    EXPECT_EQ(model.Selected(), nullptr);
    EXPECT_FALSE(model.Delete());

    // Each dialog asks in its own words.
    CAliasListModel aliases(m_config, m_answers);
    CStatletListModel statlets(m_config, m_answers);
    CEventListModel events(m_config, m_answers);
    AddNamed(aliases, {"k"});
    AddNamed(statlets, {"hp"});
    AddNamed(events, {"tick"});
    m_answers.yes = false;
    aliases.Delete();
    statlets.Delete();
    events.Delete();
    // Each Delete asks once, after the three AddNamed calls, so the last three log entries are the
    // three confirmations in call order.
    const std::vector<std::string> questions(m_answers.asked.end() - 3, m_answers.asked.end());
    EXPECT_EQ(questions, (std::vector<std::string>{
                             "Confirm alias delete... | Delete alias: k",
                             "Confirm statlet delete... | Delete statlet: hp",
                             "Confirm event delete... | Delete event: tick",
                         }));
}

// Each case renames the head event "tick" while "other" exists; the box shows the current name as
// initial text, and an empty, unchanged or taken name leaves the record as it was.
TEST_F(ListDialogTest, RenameKeepsNamesUsableAndEventNamesUnique) {
    struct Case {
        const char* answer; // nullptr: Cancel
        bool renamed;
        const char* box;
    };
    const Case cases[] = {
        {"tock", true, nullptr},
        {nullptr, false, nullptr},
        {"", false, nullptr},     // would end the file when read back
        {"tick", false, nullptr}, // unchanged
        {"other", false, "Event name already exists... | Error..."}, // taken by another event
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == nullptr ? "cancel" : c.answer);
        CZezConfig config;
        CAnsweringUi ui;
        CEventListModel model(config, ui);
        // "other" goes in first so that "tick", added after it, is both the selected record and
        // the list head.
        AddNamedWith(ui, model, {"other"});
        ui.texts = {"tick"};
        ASSERT_TRUE(model.New());
        // Cleared so only Rename's question is compared.
        ui.asked.clear();
        // For Cancel nothing is queued, and the empty queue answers nullopt.
        if (c.answer != nullptr) {
            ui.texts = {std::string(c.answer)};
        }
        EXPECT_EQ(model.Rename(), c.renamed);
        EXPECT_EQ(ui.asked, std::vector<std::string>{
                                "DezUzivoz - Modify Event Name | Modify the event name: | tick"});
        // c.answer is read only when renamed is true, which is never so for the Cancel case's
        // nullptr.
        EXPECT_EQ(config.events.front().name, c.renamed ? c.answer : "tick");
        EXPECT_EQ(ui.boxes,
                  c.box == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    }

    // Aliases may share a name.
    CAliasListModel aliases(m_config, m_answers);
    // After two News "b" is selected, which the initial text in the logged question confirms.
    AddNamed(aliases, {"a", "b"});
    m_answers.texts = {"a"};
    EXPECT_TRUE(aliases.Rename());
    EXPECT_EQ(aliases.Names(), (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(m_answers.asked.back(), "DezUzivoz - Modify Alias | Modify the alias: | b");
}

// The alias characters present when the model is built are written back by Apply, overriding the
// "changed elsewhere" values; CanApply needs both a selected record and a pending TextEdited.
TEST_F(ListDialogTest, AliasApplyStoresTheTextAndTheAliasCharacters) {
    m_config.AliasVarChar = "%";
    m_config.AliasGlobChar = "*";
    CAliasListModel model(m_config, m_answers);
    m_config.AliasVarChar = "changed elsewhere";
    m_config.AliasGlobChar = "changed elsewhere";
    EXPECT_FALSE(model.CanApply());
    // Flagging an edit with no record selected still leaves nothing to apply.
    model.TextEdited();
    EXPECT_FALSE(model.CanApply()); // nothing selected

    AddNamed(model, {"go"});
    EXPECT_EQ(model.Text(), "");
    model.TextEdited();
    EXPECT_TRUE(model.CanApply());
    model.Apply("%1 %*\n");
    // Apply clears the pending edit, and Text reads the stored text back.
    EXPECT_FALSE(model.CanApply());
    EXPECT_EQ(m_config.aliases.front().text, "%1 %*\n");
    EXPECT_EQ(model.Text(), "%1 %*\n");
    EXPECT_EQ(m_config.AliasVarChar, "%");
    EXPECT_EQ(m_config.AliasGlobChar, "*");

    // Choosing another alias drops the pending edit.
    model.TextEdited();
    // Reselecting, even the same index 0, clears the pending edit.
    model.SelectIndex(0);
    EXPECT_FALSE(model.CanApply());
}

// The stored text always equals what was typed; a Numeric value takes the leading integer of the
// text ("12abc" gives 12, "abc" gives 0), while a String variable, or an unknown type stored as
// String, keeps the numValue 7 planted before Apply.
TEST_F(ListDialogTest, VariableApplyParsesNumericValues) {
    struct Case {
        int type;
        const char* value;
        int storedType;
        int number;
    };
    const Case cases[] = {
        {UserVarRec::TYPE_STRING, "Bob the Brave", UserVarRec::TYPE_STRING, 7},
        {UserVarRec::TYPE_NUMERIC, "42", UserVarRec::TYPE_NUMERIC, 42},
        {UserVarRec::TYPE_NUMERIC, "-5", UserVarRec::TYPE_NUMERIC, -5},
        {UserVarRec::TYPE_NUMERIC, "12abc", UserVarRec::TYPE_NUMERIC, 12},
        {UserVarRec::TYPE_NUMERIC, "abc", UserVarRec::TYPE_NUMERIC, 0},
        {5, "x", UserVarRec::TYPE_STRING, 7}, // not a type of the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CZezConfig config;
        CAnsweringUi ui;
        CVariableListModel model(config, ui);
        AddNamedWith(ui, model, {"hp"});
        EXPECT_EQ(config.vars.front().type, UserVarRec::TYPE_STRING);
        // The planted 7 shows whether Apply touches numValue.
        config.vars.front().numValue = 7;
        model.Apply({c.type, c.value});
        const UserVarRec& var = config.vars.front();
        EXPECT_EQ(var.type, c.storedType);
        EXPECT_EQ(var.strValue, c.value);
        EXPECT_EQ(var.numValue, c.number);
    }

    // A Numeric variable shows its number, which scripts may have changed since.
    CVariableListModel model(m_config, m_answers);
    AddNamed(model, {"tic"});
    model.Apply({UserVarRec::TYPE_NUMERIC, "60"});
    m_config.vars.front().numValue = 59;
    EXPECT_EQ(model.Fields().value, "59");
    EXPECT_EQ(model.Fields().type, UserVarRec::TYPE_NUMERIC);
}

// The Apply fields checked here are type, showName, x, y, max and format: x "12" becomes 12, y
// "-3x" keeps its leading integer -3, max "@maxmana\nrest" is cut at its line break, and one
// StatRefresh window command is sent.
TEST_F(ListDialogTest, StatletApplyStoresTheFieldsAndRepaints) {
    CStatletListModel model(m_config, m_answers);
    AddNamed(model, {"hp", "mana"});
    EXPECT_EQ(model.Names(), (std::vector<std::string>{"hp", "mana"}));
    EXPECT_EQ(m_config.statlets.front().name, "mana"); // made in the dialog: at the head

    model.Apply({StatletRec::TYPE_VERT_BAR, true, "12", "-3x", "0", "@maxmana\nrest", "@mana",
                 "@mana of @maxmana"});
    const StatletRec& statlet = m_config.statlets.front();
    EXPECT_EQ(statlet.type, StatletRec::TYPE_VERT_BAR);
    EXPECT_EQ(statlet.showName, 1);
    EXPECT_EQ(statlet.x, 12);
    EXPECT_EQ(statlet.y, -3);
    EXPECT_EQ(statlet.max, "@maxmana");
    EXPECT_EQ(statlet.format, "@mana of @maxmana");
    EXPECT_EQ(m_answers.windowCommands, std::vector<WindowAction>{WindowAction::StatRefresh});
    // Fields formats x and y from the stored numbers, so "-3x" reads back as "-3".
    EXPECT_EQ(model.Fields().x, "12");
    EXPECT_EQ(model.Fields().y, "-3");
}

// A new event starts with a 60 second cycle, repeat on, every flag off and the default reaction;
// Apply restarts timeLeft at the leading integer of the cycle text while the text itself is kept,
// e.g. "10s" gives 10 and Fields still shows "10s".
TEST_F(ListDialogTest, EventApplyRestartsTheCountdownFromTheCycle) {
    CEventListModel model(m_config, m_answers);
    AddNamed(model, {"tick"});
    // The reference is read after every Apply, so the test expects Apply to edit this record in
    // place.
    const EventRec& event = m_config.events.front();
    EXPECT_EQ(event.cycleSecs, "60");
    EXPECT_EQ(event.repeat, 1);
    EXPECT_EQ(event.disabled + event.echo + event.playSound + event.temporary, 0);
    EXPECT_EQ(event.timeLeft, 60);
    EXPECT_EQ(event.reaction, DEFAULT_EVENT_REACTION);

    struct Case {
        const char* cycle;
        int timeLeft;
    };
    for (const Case& c : {Case{"3", 3}, Case{"abc", 0}, Case{"10s", 10}}) {
        // Set to -1 before each Apply so the checked value can only come from Apply.
        m_config.events.front().timeLeft = -1; // timed out
        // As the checks below show, the fields are disabled, repeat, echo, playSound, sound file,
        // cycle and reaction.
        model.Apply({true, false, true, true, "ding.wav", c.cycle, "say hi\nbow"});
        EXPECT_EQ(event.timeLeft, c.timeLeft) << c.cycle;
    }
    EXPECT_EQ(event.disabled, 1);
    EXPECT_EQ(event.repeat, 0);
    EXPECT_EQ(event.echo, 1);
    EXPECT_EQ(event.playSound, 1);
    EXPECT_EQ(event.soundFile, "ding.wav");
    EXPECT_EQ(event.reaction, "say hi\nbow");
    EXPECT_EQ(model.Fields().cycle, "10s");
}

// Each model lives in its own scope and its Close writes its list file; the expected bytes are the
// LF text passed through Crlf, each headed by its file's version line.
TEST_F(ListDialogTest, CloseWritesTheListFile) {
    {
        CAliasListModel aliases(m_config, m_answers);
        AddNamed(aliases, {"k"});
        aliases.Apply("kill %1\n");
        ASSERT_TRUE(aliases.Close());
    }
    {
        CVariableListModel vars(m_config, m_answers);
        AddNamed(vars, {"name", "hp"});
        vars.Apply({UserVarRec::TYPE_NUMERIC, "42"});
        ASSERT_TRUE(vars.Close());
    }
    {
        CStatletListModel statlets(m_config, m_answers);
        AddNamed(statlets, {"hp"});
        statlets.Apply({StatletRec::TYPE_HORIZ_BAR, true, "5", "6", "0", "100", "@hp", "HP"});
        ASSERT_TRUE(statlets.Close());
    }
    {
        CEventListModel events(m_config, m_answers);
        AddNamed(events, {"tick"});
        events.Apply({false, true, false, false, "", "30", "look"});
        ASSERT_TRUE(events.Close());
    }
    EXPECT_EQ(ReadRaw("alias.ndx"), Crlf("V45\nk\nkill %1\n#\n"));
    // Variables are written from the head, so "hp", added last, comes before "name", whose empty
    // String value ends at the '#'.
    EXPECT_EQ(ReadRaw("vars.ndx"), Crlf("V470\nhp\n1\n42\nname\n0\n#\n"));
    EXPECT_EQ(ReadRaw("statlets.ndx"), Crlf("V470\nhp\n1\n0\n100\n@hp\n5\n6\n1\nHP#\n"));
    EXPECT_EQ(ReadRaw("events.ndx"), Crlf("V43\n0\n0\n0\n1\n30\n\ntick\nlook#\n"));

    // Deleting the last alias deletes the file.
    CAliasListModel aliases(m_config, m_answers);
    // A new alias model over the same config sees the one alias "k"; deleting it and closing
    // removes alias.ndx instead of writing an empty list.
    aliases.SelectIndex(0);
    ASSERT_TRUE(aliases.Delete());
    ASSERT_TRUE(aliases.Close());
    EXPECT_FALSE(Exists("alias.ndx"));
}

TEST_F(ListDialogTest, AListBoxThatRefusesANameIsReported) {
    CStatletListModel model(m_config, m_answers);
    // Called when the list box refuses a name; the error box wording names the dialog's list.
    model.ReportAddFailure();
    EXPECT_EQ(m_answers.boxes, std::vector<std::string>{"Error adding statlet... | Error..."});
}

} // namespace
