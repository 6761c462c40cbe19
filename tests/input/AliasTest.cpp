// Alias lookup, capture slots, the argument stage and alias recording.

#include "InputFixture.h"

#include "input/AliasExpansion.h"

#include <algorithm>

namespace {

// %1 is the first word and %* the whole argument text. The alias text brings its own line end, and
// the result is sent raw and echoed as is. The expected output shows that "go" serves both "go"
// and "GO" and that "Go" is never used.
TEST_F(InputTest, AliasExpandsWithArgumentsAndSendsRaw) {
    AddAlias("go", "%1 %*\n");
    AddAlias("Go", "never");
    Submit("go north fast");
    Submit("GO north");
    EXPECT_EQ(session.sent, (Lines{"north north fast\n", "north north\n"}));
    EXPECT_EQ(session.echoed, (Lines{"north north fast\n", "north north\n"}));
}

// The alias result is tried as a speedwalk ("3n" becomes three "n" lines) and as $ commands
// ("$bell" gives one "beep 37 37"). "n*s" is neither, so it goes out whole, raw, with no line end
// added.
TEST_F(InputTest, AliasResultIsTriedAsSpeedwalkButNotSplit) {
    config.Speedwalk = 1;
    AddAlias("walk", "3n");
    AddAlias("both", "n*s");
    AddAlias("quiet", "$bell");
    Submit("walk");
    Submit("both");
    Submit("quiet");
    EXPECT_EQ(session.sent, (Lines{"n\n", "n\n", "n\n", "n*s"}));
    EXPECT_EQ(host.calls, (Lines{"beep 37 37"}));
}

// The alias name must equal the whole first word. "k" does not fire for "kk rat". A 255-character
// name does not match a 300-character word, so the word is not cut before lookup.
TEST_F(InputTest, AliasNamesAreMatchedWhole) {
    AddAlias("k", "kill %1\n");
    const std::string longWord(300, 'k');
    AddAlias(longWord.substr(0, 255), "cut\n");
    Submit("kk rat");
    Submit(longWord);
    EXPECT_EQ(session.sent, (Lines{"kk rat\n", longWord + "\n"}));
}

TEST(AliasCaptures, SlotsHoldRestAndWords) {
    // Slot 0 holds the text after the leading blanks with its inner spacing kept. Slots 1 to 9
    // hold single words split on spaces and tabs.
    const CaptureSlots slots = AliasCaptures("  a  b\tc d e f g h i j k");
    EXPECT_EQ(slots[0], "a  b\tc d e f g h i j k");
    EXPECT_EQ(slots[1], "a");
    EXPECT_EQ(slots[3], "c");
    EXPECT_EQ(slots[9], "i"); // the tenth word is only in slot 0
    const CaptureSlots few = AliasCaptures("x");
    EXPECT_EQ(few[2], "");
    // Both the rest slot and a word slot are cut to SLOT_MAX.
    const CaptureSlots cut = AliasCaptures(std::string(300, 'w'));
    EXPECT_EQ(cut[0].size(), CaptureSlots::SLOT_MAX);
    EXPECT_EQ(cut[1].size(), CaptureSlots::SLOT_MAX);
}

struct ArgumentCase {
    const char* text;
    const char* expanded;
};

TEST(ArgumentStage, InsertsSlots) {
    CaptureSlots slots;
    slots.Set(0, "a b c");
    slots.Set(1, "a");
    // Only one digit follows %, so "%12" is slot 1 followed by "2". "%%", an unknown letter and a
    // trailing % stay as typed. "%0" and "%*" both give slot 0, and the unset slot 9 gives
    // nothing.
    const ArgumentCase cases[] = {
        {"%1", "a"},
        {"%12", "a2"},
        {"%%1", "%%1"},
        {"%x", "%x"},
        {"100%", "100%"},
        {"%*", "a b c"},
        {"%0", "a b c"},
        {"%9.", "."},
        {"50%% off", "50%% off"},
        {"%%", "%%"},
        {"x%1y%*z", "xaya b cz"},
    };
    for (const ArgumentCase& c : cases) {
        EXPECT_EQ(ExpandArguments(c.text, slots, '*', false).text, c.expanded) << c.text;
    }
    // The third argument picks the rest character. With '\0', "%*" stays literal; with '+', "%+"
    // takes slot 0.
    EXPECT_EQ(ExpandArguments("%*", slots, '\0', false).text, "%*");
    EXPECT_EQ(ExpandArguments("%+", slots, '+', false).text, "a b c");
}

TEST_F(InputTest, AliasRunningItselfStopsAtALimit) {
    AddAlias("loop", "x\n$alias \"loop\"");
    Submit("loop");
    // Each level sends one "x" before calling itself again. Exactly MAX_ALIAS_DEPTH lines leave
    // before the depth check stops the chain with a single status line.
    EXPECT_EQ(session.sent.size(), static_cast<std::size_t>(CCommandPipeline::MAX_ALIAS_DEPTH));
    EXPECT_EQ(session.status, (Lines{"VozEvuz: Alias loop runs itself too deeply, not expanded."}));
}

TEST_F(InputTest, NestedAliasesShareOneBudgetPerLine) {
    // Five calls per level, eight levels deep: far more than one line may cost.
    AddAlias("fan", "x\n$alias \"fan\"\n$alias \"fan\"\n$alias \"fan\"\n$alias \"fan\"\n"
                    "$alias \"fan\"");
    Submit("fan");
    // The budget is shared by every branch. However many branches hit it, at most
    // MAX_EXPANSIONS_PER_LINE lines go out and the budget message shows once.
    EXPECT_LE(session.sent.size(),
              static_cast<std::size_t>(CCommandPipeline::MAX_EXPANSIONS_PER_LINE));
    const Lines budget{"VozEvuz: Too many commands from one line, the rest is dropped."};
    EXPECT_EQ(std::count(session.status.begin(), session.status.end(), budget[0]), 1);

    // The next line has a budget of its own.
    session.sent.clear();
    session.status.clear();
    Submit("look");
    EXPECT_EQ(session.sent, (Lines{"look\n"}));
    EXPECT_TRUE(session.status.empty());
}

TEST_F(InputTest, RecordingStoresWhatWasSent) {
    CAliasRecorder& rec = pipe.Recorder();
    // Finishing with no recording in progress only reports an error box.
    pipe.FinishAliasRecording();
    EXPECT_EQ(host.boxes, (Lines{"Not recording an alias! | Error..."}));

    AddAlias("old", "");
    // The answers are used in order by the name prompts. "old" collides with an existing alias,
    // nullopt cancels, and "path" starts the recording.
    host.textAnswers = {std::string("old"), std::nullopt, std::string("path")};
    pipe.StartAliasRecording(); // exists
    pipe.StartAliasRecording(); // cancelled
    EXPECT_FALSE(rec.recording);
    pipe.StartAliasRecording();
    EXPECT_TRUE(rec.recording);
    EXPECT_TRUE(rec.CanFinish());
    EXPECT_EQ(host.asked, Lines(3, "Enter alias name: | DezUzivoz - Record Alias"));
    // Starting again while recording reports it in a box without asking; asked above stayed at
    // three.
    pipe.StartAliasRecording();
    rec.OnSent("n\n");
    rec.OnSent("open door\n");
    AddAlias("path", "taken meanwhile");
    // Finishing fails while an alias named "path" exists, and recording stays on so it can be
    // tried again. pop_front removes that newest alias, and the retry stores the sent lines joined
    // in the order sent.
    pipe.FinishAliasRecording();
    EXPECT_TRUE(rec.recording);
    config.aliases.pop_front();
    pipe.FinishAliasRecording();
    EXPECT_FALSE(rec.recording);
    EXPECT_EQ(config.aliases.front().name, "path");
    EXPECT_EQ(config.aliases.front().text, "n\nopen door\n");
    EXPECT_EQ(host.boxes,
              (Lines{"Not recording an alias! | Error...", "Alias already exists: old | Error...",
                     "Already recording path | Error...", "Error adding alias! | Error...",
                     "Added alias: path | DezUzivoz"}));
}

} // namespace
