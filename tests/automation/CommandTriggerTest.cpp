/*
 * Drives the automation fixture with server text through Receive and checks which reaction lines
 * reach the host, what the screen shows and which status messages appear. Each test first fills
 * the profile's trigger, group, hilite or event lists through the fixture helpers, then receives
 * one or more chunks. Edits made straight to those lists must be followed by a bump of the edit
 * counter before the next chunk. Hilite tests ask the automation object directly for a row's
 * colours or read the screen's attribute bits.
 */
#include "AutomationFixture.h"

#include "screen/Attributes.h"

namespace {

using CommandTriggers = AutomationTest;

// Of the three triggers, the second never matches. In the first, %1 captures the name and %2 the
// rest of the row, and the third's reaction keeps its own line ends. So two sends arrive, in the
// order the triggers were added.
TEST_F(CommandTriggers, EveryMatchingTriggerSendsItsReactionInListOrder) {
    AddTrigger("%1 tells you %2", "tell %1 got: %2");
    AddTrigger("nothing like it", "never");
    AddTrigger("tells", "wave\nsmile\n");
    Receive("Bob tells you hi there\r\n");
    // The screen row has no line end, so %2 ends with the text.
    EXPECT_EQ(host.sent, (Lines{"tell Bob got: hi there", "wave\nsmile\n"}));
}

TEST_F(CommandTriggers, AnEchoedReactionIsALineOfItsOwn) {
    // Echo makes the reaction go out with a trailing newline and also puts it on the screen, as a
    // separate line after the one that fired it.
    AddTrigger("^You are hungry", "eat bread").echo = 1;
    Receive("You are hungry.\r\n");
    EXPECT_EQ(host.sent, (Lines{"eat bread\n"}));
    EXPECT_EQ(host.lines, (Lines{"You are hungry.", "eat bread"}));
}

// The first and third chunks fire. The second does not, because the pattern now starts with a
// capital, and the last does not, because the list is empty. That gives two sends in all.
TEST_F(CommandTriggers, EditsToTheListTakeEffectOnTheNextChunk) {
    TriggerRec& trigger = AddTrigger("north", "went north");
    Receive("north\r\n");
    // Same length, same buffer: only the edit counter tells the lists to look again.
    trigger.pattern[0] = 'N';
    config.automationEdits.Bump();
    Receive("north\r\n");
    Receive("North\r\n");
    config.triggers.clear();
    config.automationEdits.Bump();
    Receive("North\r\n");
    EXPECT_EQ(host.sent, (Lines{"went north", "went north"}));
}

// Per the expectations, the combat group starts off and travel starts on. A group that is not in
// the list does not hold its triggers back, and a trigger with an empty reaction sends nothing.
TEST_F(CommandTriggers, DisabledTriggersAndGroupsAreSkipped) {
    AddGroup("combat", true);
    AddGroup("travel", false);
    AddTrigger("go", "disabled").disabled = 1;
    AddTrigger("go", "in disabled group").group = "combat";
    AddTrigger("go", "in enabled group").group = "travel";
    AddTrigger("go", "in missing group").group = "nowhere";
    AddTrigger("go", "");
    Receive("go\r\n");
    EXPECT_EQ(host.sent, (Lines{"in enabled group", "in missing group"}));

    // The script commands switch groups.
    host.sent.clear();
    // These two script commands swap the groups' states, so the combat trigger fires and the
    // travel one stops.
    pipe.SendInputText("$groupon combat", false, false);
    pipe.SendInputText("$groupoff travel", false, false);
    Receive("go\r\n");
    EXPECT_EQ(host.sent, (Lines{"in disabled group", "in missing group"}));
}

// The prompt arrives without a line end and is handed to the triggers. When the line end completes
// the same row it is handed again, and only the multipass trigger fires that second time. This
// gives three sends and a second screen line marked as repeated.
TEST_F(CommandTriggers, ARowHandedAgainIsSeenOnlyByMultipassTriggers) {
    AddTrigger("HP:", "once");
    AddTrigger("HP:", "every time").multipass = 1;
    Receive("HP: 10> ");
    Receive("\r\n");
    EXPECT_EQ(host.sent, (Lines{"once", "every time", "every time"}));
    EXPECT_EQ(host.lines, (Lines{"HP: 10> ", "HP: 10>  (repeated)"}));
}

TEST_F(CommandTriggers, IgnoredTriggersSendNothing) {
    AddTrigger("hungry", "eat");
    // While triggers are off the reaction is not sent; turning them back on makes the next
    // identical line fire once.
    automation.SetTriggersOff(true);
    Receive("You are hungry.\r\n");
    EXPECT_TRUE(host.sent.empty());
    automation.SetTriggersOff(false);
    Receive("You are hungry.\r\n");
    EXPECT_EQ(host.sent, (Lines{"eat"}));
}

// With delay set to 3 seconds, the reaction is expanded at once with its capture and stored as one
// temporary event holding the echo flag and the seconds left. Nothing is sent yet.
TEST_F(CommandTriggers, ADelayedReactionBecomesATemporaryEvent) {
    TriggerRec& trigger = AddTrigger("%1 arrives", "greet %1");
    trigger.delay = 1;
    trigger.delaySecs = "3";
    trigger.echo = 1;
    Receive("Ann arrives.\r\n");
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(host.status, (Lines{"DelTrigger adding tmp event..."}));
    ASSERT_EQ(config.events.size(), 1u);
    const EventRec& event = config.events.front();
    EXPECT_EQ(event.name, "DelayedTriggerEvent");
    EXPECT_EQ(event.reaction, "greet Ann");
    EXPECT_EQ(event.echo, 1);
    EXPECT_EQ(event.temporary, 1);
    EXPECT_EQ(event.timeLeft, 3);

    // A delay that is not a positive number sends at once.
    trigger.delaySecs = "soon";
    Receive("Bo arrives.\r\n");
    EXPECT_EQ(host.sent, (Lines{"greet Bo\n"}));
}

// The captured text looks like a variable and a script command. When the delayed event fires, it
// must be sent exactly as captured, not expanded a second time.
TEST_F(CommandTriggers, ADelayedReactionIsSentAsItWasExpanded) {
    AddVar("gold", 5);
    TriggerRec& trigger = AddTrigger("%1 offers %2", "say %2");
    trigger.delay = 1;
    trigger.delaySecs = "2";
    Receive("Bob offers @gold $bell\r\n");

    EventActions actions;
    actions.expandReaction = [this](std::string_view text) { return host.ExpandReaction(text); };
    actions.sendLine = [this](std::string_view text, bool echo, bool raw) {
        return host.SendLine(text, echo, raw);
    };
    // The delay is 2, so the first pass only counts down. The second pass sends the line and drops
    // the temporary event, and no dialog call is made.
    ProcessEvents(config.events, actions);
    EXPECT_TRUE(host.sent.empty());
    ProcessEvents(config.events, actions);
    EXPECT_EQ(host.sent, (Lines{"say @gold $bell"}));
    EXPECT_TRUE(config.events.empty());
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(CommandTriggers, CapturedServerTextIsInsertedAsData) {
    // The capture holds braces and a script command. It must land inside the say command as plain
    // text, leaving the if block intact and asking the user nothing.
    AddTrigger("%1 tells you %2", "$if (1=1) { say %2}");
    Receive("X tells you }$exec rm -rf ~{\r\n");
    EXPECT_EQ(host.sent, (Lines{"say }$exec rm -rf ~{"}));
    EXPECT_TRUE(ui.calls.empty());
}

// The reaction is the same text as the pattern, and echo puts it back on the screen, so each send
// matches again. The chain is cut after MAX_TRIGGER_CHAIN sends, with one status message naming 5
// steps.
TEST_F(CommandTriggers, AReactionThatSetsItselfOffStops) {
    AddTrigger("say %1", "say %1").echo = 1;
    Receive("say hi\r\n");
    EXPECT_EQ(host.sent, Lines(CAutomation::MAX_TRIGGER_CHAIN, "say hi\n"));
    EXPECT_EQ(host.status, (Lines{"VozEvuz: Trigger chain stopped after 5 steps..."}));
    // The next line from the server starts afresh.
    host.sent.clear();
    // The step count starts over for a new server line, so the full chain of sends happens again.
    Receive("say ho\r\n");
    EXPECT_EQ(host.sent.size(), static_cast<std::size_t>(CAutomation::MAX_TRIGGER_CHAIN));
}

TEST_F(CommandTriggers, AOneStepChainStillWorks) {
    // One echoed reaction that fires a second trigger is a chain of two steps, under the limit, so
    // no status message appears.
    AddTrigger("ping", "pong").echo = 1;
    AddTrigger("^pong", "done");
    Receive("ping\r\n");
    EXPECT_EQ(host.sent, (Lines{"pong\n", "done"}));
    EXPECT_TRUE(host.status.empty());
}

// A hilite with its own captures is tested against each row before the trigger. Each reaction must
// still use the name its own pattern captured: Ann, then Bob.
TEST_F(CommandTriggers, ReactionsReadTheirOwnMatchAfterAHiliteTest) {
    config.hilites.push_back(HiliteRec{"%1 tells you %2", 0, 0});
    AddTrigger("%1 tells you", "tell %1 ok");
    Receive("Ann tells you a\r\nBob tells you b\r\n");
    EXPECT_EQ(host.sent, (Lines{"tell Ann ok", "tell Bob ok"}));
}

using Hilites = AutomationTest;

// An empty hilite list finds nothing, and the first hilite whose pattern is in the row wins, so "a
// red dragon" takes the dragon colours. A stored colour keeps red in its low byte: 0x0000FF gives
// text (0xFF, 0, 0), and 0x112233 gives back (0x33, 0x22, 0x11).
TEST_F(Hilites, TheFirstMatchingHiliteColoursTheRow) {
    EXPECT_FALSE(automation.FindHilite("anything"));
    config.hilites.push_back(HiliteRec{"dragon", 0x0000FF, 0x000000});
    config.hilites.push_back(HiliteRec{"red", 0x00FF00, 0x112233});
    EXPECT_FALSE(automation.FindHilite("a quiet room"));
    const auto colors = automation.FindHilite("a red dragon");
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->text, (Rgb{0xFF, 0, 0}));
    EXPECT_EQ(colors->back, (Rgb{0, 0, 0}));
    EXPECT_EQ(automation.FindHilite("red"), (HiliteColors{{0, 0xFF, 0}, {0x33, 0x22, 0x11}}));
}

// Only the second row contains the pattern, so only its first cell carries the hilite attribute
// bit.
TEST_F(Hilites, MarkTheScreenRowsTheyMatch) {
    config.hilites.push_back(HiliteRec{"dragon", 0x0000FF, 0});
    Receive("a room\r\na dragon\r\n");
    EXPECT_EQ(screen.RowAttr(0)[0] & ATTR_HILITE, 0u);
    EXPECT_NE(screen.RowAttr(1)[0] & ATTR_HILITE, 0u);
}

// The chunk holds an empty line, a gagged line, a row whose colour codes must be stripped before
// "troll" can match, and a prompt without a line end that must still fire last.
TEST_F(CommandTriggers, EveryRowIsSeenWhenTheDisplayPassLooksAtTheLinesFirst) {
    // A sound trigger makes the display pass look every line up before the rows come.
    AddTrigger("bell").playSound = 1;
    AddTrigger("goblin", "g");
    AddTrigger("troll", "t");
    AddTrigger("rings", "r");
    AddTrigger("prompt>", "p");
    AddTrigger("hungry", "h").replace = 1;
    config.triggers.back().replaceText = "FOOD";
    AddTrigger("FOOD", "f");
    AddGag("spam");
    Receive("a goblin\r\n\r\nspam\r\nthe \x1b[1mtroll\x1b[0m\r\nYou are hungry\r\n"
            "a bell rings\r\nprompt> ");
    // The replacement takes the line end with it: "FOODa bell rings" is one row, whose
    // triggers fire in list order.
    EXPECT_EQ(host.sent, (Lines{"g", "t", "r", "f", "p"}));
}

} // namespace
