#pragma once

#include "profile/ZezConfig.h"

#include <filesystem>
#include <optional>
#include <span>

// A command of the Import menu.
struct ImportCommand {
    const char* menuText;
    std::optional<ProfileFile> file; // none: the general settings (zez.cfg)
    const char* defaultFile;
    const char* filter;   // "Description|pattern||"
    const char* question; // the clearing question, nullptr: none
    bool reapplyWindow;   // placement, hide mode, always-on-top and repaint afterwards
};

std::span<const ImportCommand> ImportCommands();

// Reads the chosen file into the current settings. A list import adds to the list
// (cleared first when clear is set); the general import resets every key to its
// default and reads zez.cfg without the lists. Nothing is saved.
void RunImport(CZezConfig& config, const ImportCommand& command, const std::filesystem::path& path,
               bool clear);
