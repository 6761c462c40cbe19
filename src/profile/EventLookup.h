#pragma once

#include "profile/Records.h"

#include <list>
#include <string_view>

// The first event whose name is a case-insensitive prefix of the argument after its
// leading blanks (the lookup of the event script commands); nullptr when the list or the
// argument is empty.
EventRec* FindEventForCommand(std::list<EventRec>& events, std::string_view argument);

// An event's cycle in seconds. A cycle too long for an int saturates, as every other
// interval setting does, so that it never turns into a short or negative countdown.
int EventCycleSeconds(const EventRec& event);

// Starts the event's countdown again from its cycle.
void ResetEvent(EventRec& event);
