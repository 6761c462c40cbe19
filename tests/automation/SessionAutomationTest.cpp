// The automation as the session wires it: script commands, the screen's hilites, the
// event list and the sound player.

#include "automation/Automation.h"
#include "common/SessionHarness.h"
#include "connection/Events.h"
#include "platform/ByteSink.h"
#include "platform/SoundPlayer.h"
#include "screen/Attributes.h"

#include <gtest/gtest.h>

namespace {

// Wires a session harness so that its view sends bytes through this fixture and plays sounds
// through it. Each test drives the view with typed input or incoming text, then checks the bytes
// written, the sounds asked for, the screen attributes, the status lines or the event list. Send
// appends every outgoing byte to wire and reports the whole length as sent. PlayFile and Beep each
// append one line per call to sounds.
class SessionAutomation : public ::testing::Test, public ByteSink, public SoundPlayer {
protected:
    SessionAutomation() {
        h.view.AttachConnection(this);
        h.view.SetSoundPlayer(this);
    }

    long Send(const std::uint8_t* bytes, std::size_t length) override {
        wire.append(reinterpret_cast<const char*>(bytes), length);
        return static_cast<long>(length);
    }
    void PlayFile(std::string_view path) override { sounds.push_back(std::string(path)); }
    void Beep(int hz, int ms) override {
        sounds.push_back("beep " + std::to_string(hz) + " " + std::to_string(ms));
    }
    void StopAll() override {}

    // Puts the trigger at the front of the configured list, so the newest trigger comes first. It
    // returns that stored record so a test can set its delay, echo or sound fields after adding
    // it.
    TriggerRec& AddTrigger(const std::string& pattern, const std::string& reaction) {
        TriggerRec trigger;
        trigger.pattern = pattern;
        trigger.reaction = reaction;
        h.config.triggers.push_front(trigger);
        return h.config.triggers.front();
    }

    SessionHarness h;
    std::string wire;
    std::vector<std::string> sounds;
};

TEST_F(SessionAutomation, TrigsOffAndTrigsOnSwitchTheTriggers) {
    AddTrigger("hungry", "eat\n");
    h.view.SendInputText("$trigsoff", false, false);
    h.view.ProcessIncomingText("You are hungry.\r\n");
    EXPECT_EQ(wire, "");
    h.view.SendInputText("$trigson", false, false);
    h.view.ProcessIncomingText("You are hungry.\r\n");
    EXPECT_EQ(wire, "eat\n");
}

TEST_F(SessionAutomation, AnEchoThatSetsItsTriggerOffAgainStops) {
    // With echo set, the expected wire holds one "say hi\n" per allowed step. Each sent reaction
    // matched the same trigger again until the chain limit cut it off.
    AddTrigger("say %1", "say %1").echo = 1;
    h.view.ProcessIncomingText("say hi\r\n");
    std::string expected;
    for (int i = 0; i < CAutomation::MAX_TRIGGER_CHAIN; ++i) {
        expected += "say hi\n";
    }
    EXPECT_EQ(wire, expected);
    EXPECT_EQ(h.status.back(), "VozEvuz: Trigger chain stopped after 5 steps...");
}

TEST_F(SessionAutomation, HilitesMarkTheMainScreensRows) {
    h.config.hilites.push_front(HiliteRec{"dragon", 0xFF, 0});
    h.view.ProcessIncomingText("a room\r\na dragon\r\n");
    // Row 0 holds "a room" and must stay unmarked; only row 1, which contains "dragon", carries
    // ATTR_HILITE on its first cell.
    EXPECT_EQ(h.view.Screen().RowAttr(0)[0] & ATTR_HILITE, 0u);
    EXPECT_NE(h.view.Screen().RowAttr(1)[0] & ATTR_HILITE, 0u);
}

TEST_F(SessionAutomation, DelayedReactionsFireFromTheEventList) {
    TriggerRec& trigger = AddTrigger("%1 arrives", "greet %1");
    trigger.delay = 1;
    trigger.delaySecs = "1";
    h.view.ProcessIncomingText("Ann arrives.\r\n");
    // A delayed trigger queues one event instead of sending, so nothing reaches the wire until the
    // event list is processed.
    ASSERT_EQ(h.config.events.size(), 1u);
    EXPECT_EQ(h.config.events.front().name, "DelayedTriggerEvent");
    EXPECT_EQ(wire, "");
    EventActions actions;
    // ProcessEvents reaches the session only through these actions, and sendLine routes the stored
    // reaction to the view's SendLine. %1 binds to "Ann", the text before " arrives", and the
    // reaction has no newline, so none is expected.
    actions.sendLine = [this](std::string_view text, bool echo, bool raw) {
        return h.view.SendLine(text, echo, raw);
    };
    ProcessEvents(h.config.events, actions);
    EXPECT_EQ(wire, "greet Ann");
}

TEST_F(SessionAutomation, TriggerSoundsReachTheSoundPlayer) {
    TriggerRec& file = AddTrigger("thunder", "");
    file.playSound = 1;
    file.soundFile = "boom.wav";
    AddTrigger("rain", "").playSound = 1;
    h.view.ProcessIncomingText("thunder\r\nrain\r\n");
    // The thunder trigger plays its own file. The rain trigger has playSound set but no file, so
    // it asks for a beep, which the fake records as its hz and ms.
    EXPECT_EQ(sounds, (std::vector<std::string>{"boom.wav", "beep 37 37"}));
}

} // namespace
