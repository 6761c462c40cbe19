#pragma once

#include "profile/FramePlacement.h"

#include <optional>
#include <string>
#include <string_view>

// Where and how a window other than the main one was left: its own "{profile}-{window}"
// section (the stat window's "StatFrameSettings", a panel's "WhoChanFrameSettings", a
// route window's title).
struct WindowPlacement {
    int showCmd = SHOW_DEFAULT;
    // Position and size when shown normally; absent until first saved.
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
    // Absent until first saved: the window's own default decides.
    std::optional<bool> hidden;
    bool alwaysOnTop = false;

    bool Minimized() const {
        return showCmd == SHOW_MINIMIZED || showCmd == SHOW_MINIMIZE ||
               showCmd == SHOW_MIN_NO_ACTIVE;
    }
    bool Maximized() const { return showCmd == SHOW_MAXIMIZED; }
};

std::string WindowSection(std::string_view profile, std::string_view window);
// Without a stored left edge nothing of the geometry counts: the window opens at its
// default size and place, not on top. Sizes below 1 are taken as never stored.
WindowPlacement ReadWindowPlacement(const SettingsStore& store, std::string_view section);
void WriteWindowPlacement(SettingsStore& store, std::string_view section,
                          const WindowPlacement& placement);
