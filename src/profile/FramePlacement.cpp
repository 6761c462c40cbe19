/*
 * Reads and writes the placement of a profile's main frame and other windows in a SettingsStore,
 * in one section per window. Both writers share WriteGeometry, which writes ShowCmd every time but
 * each coordinate only when it is known, so an unknown value leaves whatever the store already
 * holds. The frame reader keeps each coordinate exactly as stored. The window reader stops at a
 * missing LeftWinCoord and treats sizes that are not positive as unknown.
 */
#include "profile/FramePlacement.h"

#include "platform/SettingsStore.h"

namespace {

constexpr const char* SHOW_CMD = "ShowCmd";
constexpr const char* LEFT = "LeftWinCoord";
constexpr const char* TOP = "TopWinCoord";
constexpr const char* WIDTH = "WinWidth";
constexpr const char* HEIGHT = "WinHeight";
constexpr const char* HIDE_MODE = "HideMode";
constexpr const char* HIDDEN = "Hidden";
constexpr const char* ALWAYS_ON_TOP = "AlwaysOnTop";
constexpr const char* FRAME_SUFFIX = "-FrameSettings";

// A size of zero or less counts as absent: a WinWidth of 0 gives nullopt.
std::optional<int> Size(const SettingsStore& store, std::string_view section, const char* name) {
    const std::optional<int> value = store.GetInt(section, name);
    return value && *value > 0 ? value : std::nullopt;
}

void WriteGeometry(SettingsStore& store, std::string_view section, const WindowGeometry& geometry) {
    store.SetInt(section, SHOW_CMD, geometry.showCmd);
    // Absent coordinates are neither written nor removed.
    auto setOptional = [&](const char* name, const std::optional<int>& value) {
        if (value) {
            store.SetInt(section, name, *value);
        }
    };
    setOptional(LEFT, geometry.left);
    setOptional(TOP, geometry.top);
    setOptional(WIDTH, geometry.width);
    setOptional(HEIGHT, geometry.height);
}

} // namespace

// Profile "Main" gives section "Main-FrameSettings".
std::string FrameSection(std::string_view profile) {
    return std::string(profile) + FRAME_SUFFIX;
}

FramePlacement ReadFramePlacement(const SettingsStore& store, std::string_view profile) {
    const std::string section = FrameSection(profile);
    FramePlacement placement;
    // A missing ShowCmd falls back to SHOW_DEFAULT and a missing HideMode to 0. The coordinates
    // stay optional and, unlike a window's, are not checked for being positive.
    placement.showCmd = store.GetInt(section, SHOW_CMD).value_or(SHOW_DEFAULT);
    placement.left = store.GetInt(section, LEFT);
    placement.top = store.GetInt(section, TOP);
    placement.width = store.GetInt(section, WIDTH);
    placement.height = store.GetInt(section, HEIGHT);
    placement.hideMode = store.GetInt(section, HIDE_MODE).value_or(0);
    return placement;
}

void WriteFramePlacement(SettingsStore& store, std::string_view profile,
                         const FramePlacement& placement) {
    const std::string section = FrameSection(profile);
    WriteGeometry(store, section, placement);
    // HideMode is written every time, alongside the geometry.
    store.SetInt(section, HIDE_MODE, placement.hideMode);
}

// Profile "Main" and window "Map" give section "Main-Map".
std::string WindowSection(std::string_view profile, std::string_view window) {
    std::string section(profile);
    section += '-';
    section += window;
    return section;
}

WindowPlacement ReadWindowPlacement(const SettingsStore& store, std::string_view section) {
    WindowPlacement placement;
    // Hidden is read before the LeftWinCoord check, so it is kept even for a window with no stored
    // position. Without the key, hidden stays unset.
    if (const std::optional<int> hidden = store.GetInt(section, HIDDEN)) {
        placement.hidden = *hidden != 0;
    }
    placement.left = store.GetInt(section, LEFT);
    // Without a left coordinate, every other field keeps WindowPlacement's default.
    if (!placement.left) {
        return placement;
    }
    placement.showCmd = store.GetInt(section, SHOW_CMD).value_or(SHOW_DEFAULT);
    // Once a left coordinate exists, a missing top becomes 0 instead of absent.
    placement.top = store.GetInt(section, TOP).value_or(0);
    placement.width = Size(store, section, WIDTH);
    placement.height = Size(store, section, HEIGHT);
    placement.alwaysOnTop = store.GetInt(section, ALWAYS_ON_TOP).value_or(0) != 0;
    return placement;
}

void WriteWindowPlacement(SettingsStore& store, std::string_view section,
                          const WindowPlacement& placement) {
    WriteGeometry(store, section, placement);
    // Hidden is written as 1 or 0 only when it is known; an unknown value leaves the stored key
    // alone.
    if (placement.hidden) {
        store.SetInt(section, HIDDEN, *placement.hidden ? 1 : 0);
    }
    // AlwaysOnTop is written every time, as 1 or 0.
    store.SetInt(section, ALWAYS_ON_TOP, placement.alwaysOnTop ? 1 : 0);
}
