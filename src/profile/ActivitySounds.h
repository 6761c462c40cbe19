#pragma once

#include "profile/ZezConfig.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// One sound of the "DezUzivoz WAVs Dialog": the zez.cfg key, its label in the dialog and
// the setting holding the file.
struct ActivitySound {
    const char* key;
    const char* label;
    std::string CZezConfig::*file;
};

// The activity sounds in the dialog's order: the game connection's, then the client
// connection's, then the bell.
std::span<const ActivitySound> ActivitySounds();

// Why zez.cfg would not give this file name back as it is; nullopt when it would.
std::optional<std::string> ActivitySoundProblem(std::string_view file);
