// The expansion frame: its stages in order, the script stage, and server captures that
// stay data.

#include "InputFixture.h"

namespace {

// Reaction text, its expected expansion, and the screen lines and host calls it must produce.
struct ReactionCase {
    const char* text;
    const char* out;
    Lines screen;
    Lines calls;
};

TEST_F(InputTest, ScriptStageRunsAndRemovesCommands) {
    const ReactionCase cases[] = {
        {"say hi\r\n$bell\r\nsay bye", "say hi\r\nsay bye", {}, {"beep 37 37"}},
        {"kill rat\n$break\nflee", "kill rat\n", {}, {}},
        {"say I have $5 gold\nlook", "say I have look", {"Undefined $command: 5"}, {}},
        {"$BELL\n$Bell\n$$bell", "", {}, {"beep 37 37", "beep 37 37", "beep 37 37"}},
        {"$IF (1=1) {x}", "", {"Undefined $command: IF"}, {}},
        {"a$", "a", {}, {}},
        {"$flash(x)\nb", "b", {}, {"flash"}},
        {"$ x\ny", "y", {"Undefined $command: "}, {}},
    };
    for (const ReactionCase& c : cases) {
        session.screen.clear();
        host.calls.clear();
        EXPECT_EQ(Expand(c.text), c.out) << c.text;
        EXPECT_EQ(session.screen, c.screen) << c.text;
        EXPECT_EQ(host.calls, c.calls) << c.text;
    }
}

TEST_F(InputTest, StagesRunInOrder) {
    AddVar("hp", 20);
    CaptureSlots slots;
    slots.Set(1, "hp");
    // Captures, then variables, then the condition, then the script stage.
    EXPECT_EQ(ExpandLive("$if (@%1 < 50) { flee\n$bell\n}rest", slots), "flee\nrest");
    EXPECT_EQ(host.calls, (Lines{"beep 37 37"}));
}

// The undefined-keyword message shows only the first 63 characters of the name.
TEST_F(InputTest, KeywordsLongerThanTheirWidthAreCut) {
    const std::string keyword = "bell" + std::string(100, 'x');
    Expand("$" + keyword + " y\nz");
    EXPECT_EQ(session.screen, (Lines{"Undefined $command: " + keyword.substr(0, 63)}));
}

// The 8191-character cut holds both for plain text and for text grown by variables.
TEST_F(InputTest, ExpansionIsCutToItsWidth) {
    EXPECT_EQ(Expand(std::string(10000, 'a')).size(), 8191u);
    AddVar("big", std::string(5000, 'b'));
    EXPECT_EQ(Expand("@big @big").size(), 8191u);
}

// Captured server text is neither run nor expanded, so its "@hp", "$if" and "$exec" pass through
// as words. A bare numeric capture still compares as a number, a capture cannot close a quoted
// comparison, and "1 ! 2" is reported as an invalid comparison.
TEST_F(InputTest, ServerCapturesStayData) {
    AddVar("hp", 20);
    CaptureSlots& shared = captures;
    const ReactionCase cases[] = {
        {"say %1", "say $exec rm -rf /", {}, {}},
        {"say %2", "say @hp \\@hp", {}, {}},
        {"say %3", "say $if (1=1) {x}", {}, {}},
        {"$if (%4 > 5) { big}", "big", {}, {}},
        {"$if (\"%5\" = \"a\") { yes}", "", {}, {}},
        {"$if (%6 = 1) { yes}", "", {"Error: invalid comparison to $if"}, {}},
        {"$statuslog %1", "", {}, {}},
    };
    shared.Set(1, "$exec rm -rf /");
    shared.Set(2, "@hp \\@hp");
    shared.Set(3, "$if (1=1) {x}");
    shared.Set(4, "12");
    shared.Set(5, "5 > 3) {x");
    shared.Set(6, "1 ! 2");
    for (const ReactionCase& c : cases) {
        session.screen.clear();
        EXPECT_EQ(Expand(c.text), c.out) << c.text;
        EXPECT_EQ(session.screen, c.screen) << c.text;
        EXPECT_TRUE(host.calls.empty()) << c.text;
    }
    // $statuslog shows the capture as plain text.
    EXPECT_EQ(session.status, (Lines{"$exec rm -rf /"}));

    // A quoted alias name built from server text runs the alias with data arguments.
    AddAlias("say", "say %0\n");
    shared.Set(1, "$bell");
    EXPECT_EQ(Expand("$alias \"say %1\""), "");
    EXPECT_EQ(session.sent, (Lines{"say $bell\n"}));
    EXPECT_TRUE(host.calls.empty());

    // Typed alias arguments are live, as they always were.
    CaptureSlots typed;
    typed.Set(1, "$bell");
    EXPECT_EQ(ExpandLive("%1", typed), "");
    EXPECT_EQ(host.calls, (Lines{"beep 37 37"}));
    // The fixture's shared captures are cleared so later tests start without them.
    shared.Clear();
}

} // namespace
