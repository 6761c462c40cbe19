// Splitting, repeat counts, the spam limit, speedwalks, nicks and the plain send.

#include "InputFixture.h"

#include "input/Speedwalk.h"

#include <climits>

namespace {

struct SplitCase {
    const char* input;
    Lines sent;
};

// Empty pieces are skipped, and a "$n" prefix repeats only its own piece: "$2 a*b" sends a, a, b.
// The word after "$" is dropped whole, so "$2x y" sends y twice.
TEST_F(InputTest, SplitsAndRepeatsCommands) {
    const SplitCase cases[] = {
        {"north*south", {"north\n", "south\n"}},
        {"north*", {"north\n"}},
        {"a**b", {"a\n", "b\n"}},
        {"*", {}},
        {"$3 kill rat", {"kill rat\n", "kill rat\n", "kill rat\n"}},
        {"$3", {}},
        {"$0 x", {}},
        {"$2 a*b", {"a\n", "a\n", "b\n"}},
        {"$2x y", {"y\n", "y\n"}},
    };
    for (const SplitCase& c : cases) {
        // Resetting the pipeline's last sent text keeps each case free of state from the one
        // before.
        session.sent.clear();
        pipe.lastSent.clear();
        Submit(c.input);
        EXPECT_EQ(session.sent, c.sent) << c.input;
    }
}

// Every character of CmdSplit splits a line; an empty setting turns splitting off.
TEST_F(InputTest, SplitCharactersComeFromTheSetting) {
    config.CmdSplit = ";|";
    Submit("a;b*c|d");
    EXPECT_EQ(session.sent, (Lines{"a\n", "b*c\n", "d\n"}));
    session.sent.clear();
    config.CmdSplit.clear();
    Submit("a;b");
    EXPECT_EQ(session.sent, (Lines{"a;b\n"}));
}

struct RepeatCase {
    const char* segment;
    int count;
    const char* rest;
};

// The prefix is removed from the argument in place. Only a digit right after "$" starts one, and a
// segment that is empty or holds only the prefix gives 0. Digits wrap as a 32-bit int, so
// 2147483648 becomes INT_MIN.
TEST(ParseRepeatCount, StripsThePrefix) {
    const RepeatCase cases[] = {
        {"", 0, ""},
        {"x", 1, "x"},
        {"$", 1, "$"},
        {"$x 1", 1, "$x 1"},
        {"$3 kill rat", 3, "kill rat"},
        {"$3", 0, ""},
        {"$10 a b", 10, "a b"},
        {"$4294967297 x", 1, "x"}, // wraps as 32-bit arithmetic
        {"$2147483648 x", INT_MIN, "x"},
    };
    for (const RepeatCase& c : cases) {
        std::string s = c.segment;
        EXPECT_EQ(CCommandPipeline::ParseRepeatCount(s), c.count) << c.segment;
        EXPECT_EQ(s, c.rest) << c.segment;
    }
}

TEST_F(InputTest, SpeedwalkRepeatsWithSplitting) {
    config.Speedwalk = 1;
    Submit("$2 n*$3 s");
    EXPECT_EQ(session.sent, (Lines{"n\n", "n\n", "s\n", "s\n", "s\n"}));
}

// Each piece keeps its carriage return; an empty piece is not sent but still enters history.
TEST_F(InputTest, CutsAtLineFeedsAndKeepsHistory) {
    Submit("a\r\nb\n\nc\n");
    EXPECT_EQ(session.sent, (Lines{"a\r\n", "b\n", "c\n"}));
    EXPECT_EQ(session.history, (Lines{"a\r", "b", "", "c"}));

    session.history.clear();
    // History entries are cut to 255 characters, and a false second argument adds none.
    pipe.SendInputText(std::string(300, 'x'), true, true);
    ASSERT_EQ(session.history.size(), 1u);
    EXPECT_EQ(session.history[0].size(), 255u);
    pipe.SendInputText("no history", false, true);
    EXPECT_EQ(session.history.size(), 1u);
}

// Only a different text, here "look", resets the repeat count.
TEST_F(InputTest, SpamLimitRefusesTheTwentyFirstRepeat) {
    for (int i = 0; i < 21; ++i) {
        Submit("kill rat");
    }
    EXPECT_EQ(session.sent.size(), 20u);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0],
              "VozEvuz: Spam Limit hit, not sending text (Config->Misc to edit). | Error...");
    Submit("kill rat"); // still refused: the count is not reset by a refusal
    EXPECT_EQ(host.boxes.size(), 2u);
    Submit("look");
    Submit("kill rat");
    EXPECT_EQ(session.sent.size(), 22u);

    // Later pieces of the same submission are checked on their own.
    config.InbufSpamLines = "0";
    // With the limit at "0" the first x goes out, the repeated x is refused with a third box, and
    // y is still sent.
    Submit("x\nx\ny");
    EXPECT_EQ(session.sent.back(), "y\n");
    EXPECT_EQ(session.sent[session.sent.size() - 2], "x\n");
    EXPECT_EQ(host.boxes.size(), 3u);
}

// An empty optional means the text is not a speedwalk; an empty vector means a walk of no steps.
struct WalkCase {
    const char* text;
    std::optional<std::vector<SpeedwalkStep>> steps;
};

// Uppercase N, E, W and S give diagonals, while uppercase U or D, a space, or text without a
// direction rejects the walk. A trailing count is dropped, and a line break drops a pending count,
// so "2\nn" walks n once.
TEST(Speedwalk, ParsesStepsAndCounts) {
    using S = SpeedwalkStep;
    const WalkCase cases[] = {
        {"3n2Ee", std::vector<S>{{"n", 3}, {"sw", 2}, {"e", 1}}},
        {"NEWS", std::vector<S>{{"ne", 1}, {"sw", 1}, {"nw", 1}, {"se", 1}}},
        {"ud", std::vector<S>{{"u", 1}, {"d", 1}}},
        {"UD", std::nullopt},
        {"3n 2e", std::nullopt},
        {"12", std::nullopt},
        {"", std::nullopt},
        {"n3", std::vector<S>{{"n", 1}}},
        {"0n", std::vector<S>{}},
        {"n\r\ns", std::vector<S>{{"n", 1}, {"s", 1}}},
        {"2\nn", std::vector<S>{{"n", 1}}},
        {"4294967298n", std::vector<S>{{"n", 2}}},
    };
    for (const WalkCase& c : cases) {
        EXPECT_EQ(ParseSpeedwalk(c.text), c.steps) << c.text;
    }
}

// Variables are substituted before the speedwalk parse, so "@path" walks "2W".
TEST_F(InputTest, SpeedwalkNeedsTheSettingAndSubstitutesVariables) {
    Submit("3n");
    EXPECT_EQ(session.sent, (Lines{"3n\n"}));
    config.Speedwalk = 1;
    AddVar("path", "2W");
    session.sent.clear();
    Submit("@path");
    EXPECT_EQ(session.sent, (Lines{"nw\n", "nw\n"}));
    // A huge count stops at the first failed send instead of running on.
    session.connected = false;
    Submit("2000000000n");
    EXPECT_EQ(session.screen, (Lines{"VozEvuz: Not connected..."}));
}

// Nicks replace substrings in list order: "eggs" becomes "ego gets", then "ewalk gets". A nick
// with an empty name or replacement is skipped, and variables are substituted after the nicks.
TEST_F(InputTest, SubstitutesNicksAndVariablesBeforeSending) {
    config.nicks.push_back(NickRec{"gg", "go get"});
    config.nicks.push_back(NickRec{"go", "walk"}); // sees the result of the first
    config.nicks.push_back(NickRec{"x", ""});      // empty: ignored
    config.nicks.push_back(NickRec{"", "never"});
    AddVar("hp", 20);
    Submit("eggs x @hp");
    EXPECT_EQ(session.sent, (Lines{"ewalk gets x 20\n"}));
    EXPECT_EQ(session.echoed, (Lines{"ewalk gets x 20"}));
}

// LocalIgnore sends the keyword to the server instead of running it.
TEST_F(InputTest, ScriptCommandsRunUnlessLocalIgnore) {
    Submit("$bell");
    EXPECT_TRUE(session.sent.empty());
    EXPECT_EQ(host.calls, (Lines{"beep 37 37"}));
    config.LocalIgnore = 1;
    Submit("$bell");
    EXPECT_EQ(session.sent, (Lines{"$bell\n"}));
}

// Repeats stop at MAX_REPEAT_COUNT with one status line; ParseSpeedwalk itself caps counts at
// MAX_SPEEDWALK_COUNT.
TEST_F(InputTest, HugeRepeatsAndSpeedwalksAreCapped) {
    const std::string limited = "VozEvuz: Repeat count limited to " +
                                std::to_string(CCommandPipeline::MAX_REPEAT_COUNT) + ".";
    Submit("$2000000 kill rat");
    EXPECT_EQ(session.sent.size(), static_cast<std::size_t>(CCommandPipeline::MAX_REPEAT_COUNT));
    EXPECT_EQ(session.status, (Lines{limited}));

    session.sent.clear();
    config.Speedwalk = 1;
    Submit("2000000n");
    EXPECT_EQ(session.sent.size(), static_cast<std::size_t>(MAX_SPEEDWALK_COUNT));
    EXPECT_EQ(ParseSpeedwalk("500n"), (std::vector<SpeedwalkStep>{{"n", MAX_SPEEDWALK_COUNT}}));
}

// A single notice shows that the failure ended every later repeat and piece.
TEST_F(InputTest, RepeatsStopAtTheFirstFailedSend) {
    session.connected = false;
    Submit("$50 look*$50 north");
    EXPECT_EQ(session.screen, (Lines{"Not connected..."}));
}

TEST_F(InputTest, ReportsWhenNotConnected) {
    session.connected = false;
    Submit("look");
    EXPECT_EQ(session.screen, (Lines{"Not connected..."}));
}

} // namespace
