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

// Where and how the main window was left: the "{profile}-FrameSettings" section.
struct FramePlacement {
    int showCmd = SHOW_DEFAULT;
    // Position and size of the window when shown normally; absent until first saved.
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
    int hideMode = 0;

    bool Minimized() const {
        return showCmd == SHOW_MINIMIZED || showCmd == SHOW_MINIMIZE ||
               showCmd == SHOW_MIN_NO_ACTIVE;
    }
    bool Maximized() const { return showCmd == SHOW_MAXIMIZED; }
};

std::string FrameSection(std::string_view profile);
FramePlacement ReadFramePlacement(const SettingsStore& store, std::string_view profile);
void WriteFramePlacement(SettingsStore& store, std::string_view profile,
                         const FramePlacement& placement);
