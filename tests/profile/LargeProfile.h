/*
 * Builds a large profile from the variant number: each list gets 2000 generated records, and each
 * fixed table, colour, font and statlet gets one entry carrying the variant.
 */
#pragma once

#include "profile/ZezConfig.h"

#include <string>

// A profile with thousands of records in its lists, in one of two variants whose every
// file differs: saving one over the other rewrites them all.
inline void FillLargeProfile(CZezConfig& c, int variant) {
    constexpr int RECORDS = 2000;
    // The tag keeps the two variants' names apart, e.g. record 5 is "v0-5" in variant 0 and "v1-5"
    // in variant 1.
    const std::string tag = "v" + std::to_string(variant) + "-";
    c.TicSecs = std::to_string(60 + variant);
    for (int i = 0; i < RECORDS; ++i) {
        const std::string n = tag + std::to_string(i);
        c.aliases.push_front({"al" + n, "say " + n + "\nemote waves " + std::string(40, 'x')});
        TriggerRec t;
        t.pattern = "^%0 hits " + n;
        t.reaction = "flee " + n;
        // Trigger groups cycle through seven names, group0 to group6, in both variants.
        t.group = "group" + std::to_string(i % 7);
        c.triggers.push_front(t);
        c.gags.push_front({"gag " + n});
        c.hilites.push_front({"hi " + n, static_cast<ColorRef>(i), static_cast<ColorRef>(variant)});
        c.nicks.push_front({"n" + n, "nick " + n});
        c.vars.push_front({UserVarRec::TYPE_STRING, "var" + n, "value " + n, 0});
        EventRec e;
        e.name = "ev" + n;
        e.cycleSecs = "30";
        e.timeLeft = 30;
        e.reaction = "score " + n;
        c.events.push_front(e);
    }
    // The first field is the disabled flag, so variant 1 disables group0 and variant 0 leaves it
    // enabled.
    c.triggerGroups.push_front({variant, "group0"});
    c.fkeys[0][0] = tag + "look";
    c.npkeys[5] = tag + "glance";
    c.cbuts[15] = {tag + "Heal", "cast heal\n"};
    c.afkText = tag + "afk";
    c.colors[CLR_RED] = {1, 2, static_cast<std::uint8_t>(variant)};
    c.fonts[12].faceName = tag + "Face";
    c.statlets.push_back({1, 1, 3, 4, tag + "hp", "0", "@max", "@hp", "%d"});
}
