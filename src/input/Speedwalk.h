#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One direction of a speedwalk and how many times it is sent (0 or less: never).
struct SpeedwalkStep {
    std::string_view text;
    int count = 1;

    bool operator==(const SpeedwalkStep&) const = default;
};

// The most times one step of a speedwalk is sent.
inline constexpr int MAX_SPEEDWALK_COUNT = 100;

// The steps of a speedwalk text ("3n2Ee"), in order; nullopt when the text is not a
// speedwalk (a character outside digits, line ends and direction letters, or no letter).
// Counts are kept as counts (at most MAX_SPEEDWALK_COUNT), so a huge one costs nothing.
std::optional<std::vector<SpeedwalkStep>> ParseSpeedwalk(std::string_view text);
