/*
 * Counts down a list of timed events once per second, fires each at zero, lists them for the
 * tracker and adds temporary ones. ProcessEvents walks the list in order; for a firing event it
 * calls PlayEventSound, then SendEventReaction, and then decides the event's fate. Everything it
 * needs from the session comes through EventActions, and each callback and the sound pointer may
 * be unset, in which case that step is skipped.
 */
#include "connection/Events.h"

#include "platform/SoundPlayer.h"

namespace {

// An event that plays a sound but names no file gets the fixed beep, and silence when there is no
// player.
void PlayEventSound(const EventRec& event, const EventActions& actions) {
    if (!event.playSound) {
        return;
    }
    if (event.soundFile.empty()) {
        if (actions.sound != nullptr) {
            actions.sound->Beep(EVENT_BEEP_HZ, EVENT_BEEP_MS);
        }
        return;
    }
    // The debug line needs both the flag and a status callback.
    if (actions.clientDebug && actions.status) {
        actions.status("VozEvuz: Playing event sound (" + event.name + ": " + event.soundFile +
                       ")...");
    }
    // A file that cannot be played is not reported.
    if (actions.sound != nullptr) {
        actions.sound->PlayFile(event.soundFile);
    }
}

void SendEventReaction(const EventRec& event, const EventActions& actions) {
    if (event.reaction.empty()) {
        return;
    }
    // A temporary event holds a delayed trigger reaction, expanded when the trigger fired.
    const std::string result = actions.expandReaction && !event.temporary
                                   ? actions.expandReaction(event.reaction)
                                   : event.reaction;
    // A reaction that expands to nothing is not sent.
    if (result.empty() || !actions.sendLine) {
        return;
    }
    // An echoed reaction is a command line of its own; otherwise it goes out as written.
    if (event.echo) {
        actions.sendLine(result, true, false);
    } else {
        actions.sendLine(result, false, true);
    }
}

} // namespace

void ProcessEvents(std::list<EventRec>& events, const EventActions& actions) {
    for (auto it = events.begin(); it != events.end();) {
        // Taken first: the current event may be destroyed below.
        const auto next = std::next(it);
        EventRec& event = *it;
        if (event.disabled) {
            it = next;
            continue;
        }
        // Any negative time is set to EVENT_TIMED_OUT and the event takes no part in the
        // countdown.
        if (event.timeLeft < 0) {
            event.timeLeft = EVENT_TIMED_OUT;
            it = next;
            continue;
        }
        // Example: timeLeft 3 becomes 2, 1, then 0, so the event fires on the third call.
        event.timeLeft -= 1;
        if (event.timeLeft != 0) {
            it = next;
            continue;
        }
        PlayEventSound(event, actions);
        SendEventReaction(event, actions);
        if (event.temporary) {
            events.erase(it);
        } else if (event.repeat) {
            ResetEvent(event);
        } else {
            event.timeLeft = EVENT_TIMED_OUT;
        }
        it = next;
    }
}

// Example: a disabled event gives "Event: X(disabled)", a live one with 4 left gives "Event:
// X\tTime Left: 4".
std::vector<std::string> EventTrackerLines(const std::list<EventRec>& events) {
    std::vector<std::string> lines;
    lines.reserve(events.size());
    for (const EventRec& event : events) {
        std::string line = "Event: " + event.name;
        if (event.disabled) {
            line += "(disabled)";
        } else if (event.timeLeft < 0) {
            line += "(timed out)";
        } else {
            line += "\tTime Left: " + std::to_string(event.timeLeft);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Because the event is pushed to the front, the next ProcessEvents visits it first. The returned
// reference stays valid until the event fires and is erased. With seconds 5, cycleSecs becomes "5"
// and the event fires on the fifth call.
EventRec& AddTemporaryEvent(std::list<EventRec>& events, std::string name, std::string reaction,
                            int echo, int seconds) {
    EventRec event;
    event.name = std::move(name);
    event.reaction = std::move(reaction);
    event.echo = echo;
    event.temporary = 1;
    event.repeat = 0;
    event.timeLeft = seconds;
    event.cycleSecs = std::to_string(seconds);
    events.push_front(std::move(event));
    return events.front();
}
