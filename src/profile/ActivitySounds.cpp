/*
 * Holds the fixed list of activity sounds the WAVs dialog shows, and checks a chosen file name
 * against what zez.cfg can store and read back unchanged.
 */
#include "profile/ActivitySounds.h"

#include <array>

namespace {

constexpr std::array<ActivitySound, 5> SOUNDS = {{
    {"TermConWav", "Term &connection:", &CZezConfig::TermConWav},
    {"TermDisconWav", "Term &disconnection:", &CZezConfig::TermDisconWav},
    {"ClientConWav", "Client c&onnection:", &CZezConfig::ClientConWav},
    {"ClientDisconWav", "Client disco&nnection:", &CZezConfig::ClientDisconWav},
    {"BellWav", "Term &bell:", &CZezConfig::BellWav},
}};

} // namespace

std::span<const ActivitySound> ActivitySounds() {
    return SOUNDS;
}

// The line-break test runs before the length test, so a name failing both gets the line-break
// message. An empty name passes both tests and yields nullopt.
std::optional<std::string> ActivitySoundProblem(std::string_view file) {
    // zez.cfg holds one value per line and reads back only so many characters of it.
    if (file.find_first_of("\r\n") != std::string_view::npos) {
        return "A sound file name cannot hold a line break.";
    }
    if (file.size() > CZezConfig::TEXT_LIMIT) {
        return "A sound file name can be at most " + std::to_string(CZezConfig::TEXT_LIMIT) +
               " characters long.";
    }
    return std::nullopt;
}
