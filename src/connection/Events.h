#pragma once

#include "profile/EventLookup.h"
#include "profile/Records.h"

#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

class SoundPlayer;

// What the per-second event step needs from the session.
struct EventActions {
    // The shared expansion of a reaction (trigger capture slots); the text itself when unset.
    std::function<std::string(std::string_view reaction)> expandReaction;
    // The one send operation: SendLine(text, echo, raw).
    std::function<int(std::string_view text, bool echo, bool raw)> sendLine;
    // A status line (shown only while ClientDebug is on, the caller decides).
    std::function<void(std::string_view text)> status;
    SoundPlayer* sound = nullptr;
    bool clientDebug = false;
};

// Beep of an event that plays a sound but names no file.
inline constexpr int EVENT_BEEP_HZ = 37;
inline constexpr int EVENT_BEEP_MS = 37;
// timeLeft of an event that has fired and does not repeat.
inline constexpr int EVENT_TIMED_OUT = -1;

// One second of every event in list order: counts down, fires at exactly 0 (sound, then
// reaction), then restarts a repeating event, times out a single one and destroys a
// temporary one. A disabled event keeps its time.
void ProcessEvents(std::list<EventRec>& events, const EventActions& actions);

// The lines of the event tracker, one per event in list order.
std::vector<std::string> EventTrackerLines(const std::list<EventRec>& events);

// Inserts a temporary event at the head of the list (a delayed trigger reaction).
EventRec& AddTemporaryEvent(std::list<EventRec>& events, std::string name, std::string reaction,
                            int echo, int seconds);
