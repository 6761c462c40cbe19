/*
 * Finds an event by a command's argument and derives an event's countdown from its cycle text.
 * ResetEvent goes through EventCycleSeconds, so both read the cycle the same way.
 */
#include "profile/EventLookup.h"

#include "common/CharClass.h"
#include "common/Decimal.h"

EventRec* FindEventForCommand(std::list<EventRec>& events, std::string_view argument) {
    std::size_t start = 0;
    while (start < argument.size() && IsBlank(argument[start])) {
        ++start;
    }
    const std::string_view name = argument.substr(start);
    if (name.empty()) {
        return nullptr;
    }
    for (EventRec& event : events) {
        // A name longer than the argument cannot be its prefix; this check also keeps name[i]
        // within bounds. Example: "rain" matches "  Rainy day", and an empty event name matches
        // any argument.
        if (event.name.size() > name.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < event.name.size() && same; ++i) {
            same = ToLower(event.name[i]) == ToLower(name[i]);
        }
        if (same) {
            return &event;
        }
    }
    return nullptr;
}

int EventCycleSeconds(const EventRec& event) {
    return ParseDecimalSaturating(event.cycleSecs);
}

void ResetEvent(EventRec& event) {
    event.timeLeft = EventCycleSeconds(event);
}
