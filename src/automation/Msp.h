#pragma once

#include <optional>
#include <string>
#include <string_view>

// A sound or music request found in a line of server text.
struct MspItem {
    static constexpr int KIND_SOUND = 0; // "!!SOUND("
    static constexpr int KIND_MUSIC = 1; // "!!MUSIC("
    static constexpr int DEFAULT_VOLUME = 100;
    static constexpr int DEFAULT_REPEATS = 1;
    static constexpr int DEFAULT_PRIORITY = 50;

    int kind = KIND_SOUND;
    std::string line; // the whole stripped line holding the tag
    std::string file;
    int V = DEFAULT_VOLUME;
    int L = DEFAULT_REPEATS;
    int P = DEFAULT_PRIORITY;
    int C = 0;     // music: go on when the same file is already playing
    std::string T; // type: a subdirectory of the sound cache
    std::string U; // address (never fetched)
};

// The first sound tag of the line, else its first music tag; nothing when it has neither.
std::optional<MspItem> ParseMspTag(std::string_view line);

// Whether a name from the server (an MSP file or type) stays inside the sound cache: no
// separators, no "..", no drive. An empty name stays where it is and passes.
bool IsSafeMspName(std::string_view name);
