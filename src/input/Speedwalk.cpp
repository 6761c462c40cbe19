/*
 * Parses a speedwalk in two passes. The first pass rejects any character outside digits, line ends
 * and direction letters, and requires at least one letter. The second pass builds the steps.
 */
#include "input/Speedwalk.h"

#include "input/InputText.h"

#include <algorithm>

namespace {

// What a direction letter sends; nullptr for anything else.
const char* StepFor(char c) {
    // Lowercase letters send themselves, and four uppercase letters send the two-letter directions
    // listed below.
    switch (c) {
    case 'n':
        return "n";
    case 'e':
        return "e";
    case 's':
        return "s";
    case 'w':
        return "w";
    case 'u':
        return "u";
    case 'd':
        return "d";
    case 'N':
        return "ne";
    case 'S':
        return "se";
    case 'W':
        return "nw";
    case 'E':
        return "sw";
    default:
        return nullptr;
    }
}

} // namespace

std::optional<std::vector<SpeedwalkStep>> ParseSpeedwalk(std::string_view text) {
    bool anyStep = false;
    for (const char c : text) {
        if (StepFor(c) != nullptr) {
            anyStep = true;
        } else if (!IsDigit(c) && !IsLineEnd(c)) {
            return std::nullopt;
        }
    }
    if (!anyStep) {
        return std::nullopt;
    }
    std::vector<SpeedwalkStep> steps;
    std::size_t i = 0;
    while (i < text.size()) {
        if (const char* step = StepFor(text[i])) {
            steps.push_back({step, 1});
            ++i;
            continue;
        }
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        // A number applies to the next character only when it is a direction letter. A number
        // followed by a line end is skipped together with it, and a number at the very end is
        // dropped.
        std::size_t used = 0;
        const int count = ParseDecimalWrapping(text.substr(i), &used);
        i += used;
        if (i >= text.size()) {
            break;
        }
        if (const char* step = StepFor(text[i])) {
            // Example: "3n0s" gives n three times and no s step, because a count of 0 or less is
            // dropped and a large count is capped at MAX_SPEEDWALK_COUNT.
            if (count > 0) {
                steps.push_back({step, std::min(count, MAX_SPEEDWALK_COUNT)});
            }
        }
        ++i;
    }
    return steps;
}
