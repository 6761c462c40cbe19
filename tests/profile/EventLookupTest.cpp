// Finding an event for the event commands and starting its countdown again.

#include "profile/EventLookup.h"

#include <gtest/gtest.h>

namespace {

// A command matches when an event's name is a prefix of its argument, ignoring case and leading
// spaces or tabs. The first match in the list wins, so "TI" matches before "tick". "t" and "" are
// shorter than every name, so they find nothing.
TEST(EventCommands, LookupTakesFirstEventWhoseNameStartsTheArgument) {
    std::list<EventRec> events(2);
    events.front().name = "TI";
    events.back().name = "tick";
    EXPECT_EQ(FindEventForCommand(events, "tick\r\n"), &events.front());
    EXPECT_EQ(FindEventForCommand(events, " \ttiCK"), &events.front());
    EXPECT_EQ(FindEventForCommand(events, "t"), nullptr);
    EXPECT_EQ(FindEventForCommand(events, ""), nullptr);
    events.back().cycleSecs = "7";
    events.back().timeLeft = -1;
    // ResetEvent restarts the countdown from cycleSecs, giving 7.
    ResetEvent(events.back());
    EXPECT_EQ(events.back().timeLeft, 7);
}

} // namespace
