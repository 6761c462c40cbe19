#pragma once

#include <optional>
#include <string>
#include <string_view>

class SettingsStore;

// Show states of the main window as the settings keep them.
inline constexpr int SHOW_HIDE = 0;
inline constexpr int SHOW_NORMAL = 1;
inline constexpr int SHOW_MINIMIZED = 2;
inline constexpr int SHOW_MAXIMIZED = 3;
inline constexpr int SHOW_DEFAULT = 5;
inline constexpr int SHOW_MINIMIZE = 6;
inline constexpr int SHOW_MIN_NO_ACTIVE = 7;

// Show state, position and size of a window as the settings keep them.
struct WindowGeometry {
    int showCmd = SHOW_DEFAULT;
    // Position and size of the window when shown normally; absent until first saved.
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;

    bool Minimized() const {
        return showCmd == SHOW_MINIMIZED || showCmd == SHOW_MINIMIZE ||
               showCmd == SHOW_MIN_NO_ACTIVE;
    }
    bool Maximized() const { return showCmd == SHOW_MAXIMIZED; }
};

// Where and how the main window was left: the "{profile}-FrameSettings" section.
struct FramePlacement : WindowGeometry {
    int hideMode = 0;
};

// Where and how a window other than the main one was left: its own "{profile}-{window}"
// section (the stat window's "StatFrameSettings", a panel's "WhoChanFrameSettings", a
// route window's title).
struct WindowPlacement : WindowGeometry {
    // Absent until first saved: the window's own default decides.
    std::optional<bool> hidden;
    bool alwaysOnTop = false;
};

std::string FrameSection(std::string_view profile);
FramePlacement ReadFramePlacement(const SettingsStore& store, std::string_view profile);
void WriteFramePlacement(SettingsStore& store, std::string_view profile,
                         const FramePlacement& placement);

std::string WindowSection(std::string_view profile, std::string_view window);
// Without a stored left edge nothing of the geometry counts: the window opens at its
// default size and place, not on top. Sizes below 1 are taken as never stored.
WindowPlacement ReadWindowPlacement(const SettingsStore& store, std::string_view section);
void WriteWindowPlacement(SettingsStore& store, std::string_view section,
                          const WindowPlacement& placement);
