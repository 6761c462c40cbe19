#pragma once

#include "profile/ZezConfig.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Everything the loading and saving code knows about one profile file besides zez.cfg.
struct ProfileFileInfo {
    ProfileFile file;
    const char* name;        // in the profile's folder
    const char* loadMessage; // follows the count in the status line; nullptr: none
    std::size_t loadRank;    // place among the files when a profile is loaded
    std::size_t saveRank;    // place among the files when it is saved
    // Written over the start of the old file, which keeps anything beyond the new bytes.
    bool keepsOldTail;
    // Empties the list or resets the table, as before the profile's own file is read.
    void (*clear)(CZezConfig& config);
    // True when there is nothing to keep and the file goes; nullptr: always written.
    bool (*isEmpty)(const CZezConfig& config);
    // Adds the file's bytes as on disk to the contents; the number of records read,
    // -1 when the file was not read at all.
    int (*read)(CZezConfig& config, std::string_view bytes);
    // The bytes as on disk; shortened (when given) is set when a text had to be cut.
    std::string (*write)(const CZezConfig& config, bool* shortened);
};

inline constexpr std::size_t PROFILE_FILE_COUNT = 15;

const ProfileFileInfo& DescribeProfileFile(ProfileFile file);
// The files in the order a profile loads them, and the order it saves them.
const std::array<ProfileFile, PROFILE_FILE_COUNT>& ProfileFileLoadOrder();
const std::array<ProfileFile, PROFILE_FILE_COUNT>& ProfileFileSaveOrder();
