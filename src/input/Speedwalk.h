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

// The steps of a speedwalk text ("3n2Ee"), in order; nullopt when the text is not a
// speedwalk (a character outside digits, line ends and direction letters, or no letter).
// Counts are kept as counts, so that a huge one costs no memory.
std::optional<std::vector<SpeedwalkStep>> ParseSpeedwalk(std::string_view text);
