/*
 * Saves and restores a secondary window's placement as named integers in a settings section called
 * "{profile}-{window}". Read accepts geometry only when a left edge was stored, and treats sizes
 * below 1 as absent. Write always stores the show command and always-on-top, and stores each
 * optional value only when it is set.
 */
#include "profile/WindowPlacement.h"

#include "platform/SettingsStore.h"

namespace {

constexpr const char* SHOW_CMD = "ShowCmd";
constexpr const char* LEFT = "LeftWinCoord";
constexpr const char* TOP = "TopWinCoord";
constexpr const char* WIDTH = "WinWidth";
constexpr const char* HEIGHT = "WinHeight";
constexpr const char* HIDDEN = "Hidden";
constexpr const char* ALWAYS_ON_TOP = "AlwaysOnTop";

// Zero or negative stored sizes become nullopt, the same as a key that was never written.
std::optional<int> Size(const SettingsStore& store, std::string_view section, const char* name) {
    const std::optional<int> value = store.GetInt(section, name);
    return value && *value > 0 ? value : std::nullopt;
}

} // namespace

std::string WindowSection(std::string_view profile, std::string_view window) {
    std::string section(profile);
    section += '-';
    section += window;
    return section;
}

WindowPlacement ReadWindowPlacement(const SettingsStore& store, std::string_view section) {
    WindowPlacement placement;
    // Hidden is read before the left-edge check, so it is kept even when the geometry is ignored.
    if (const std::optional<int> hidden = store.GetInt(section, HIDDEN)) {
        placement.hidden = *hidden != 0;
    }
    placement.left = store.GetInt(section, LEFT);
    if (!placement.left) {
        return placement;
    }
    placement.showCmd = store.GetInt(section, SHOW_CMD).value_or(SHOW_DEFAULT);
    // With a left edge but no top, the top is taken as 0.
    placement.top = store.GetInt(section, TOP).value_or(0);
    placement.width = Size(store, section, WIDTH);
    placement.height = Size(store, section, HEIGHT);
    placement.alwaysOnTop = store.GetInt(section, ALWAYS_ON_TOP).value_or(0) != 0;
    return placement;
}

void WriteWindowPlacement(SettingsStore& store, std::string_view section,
                          const WindowPlacement& placement) {
    store.SetInt(section, SHOW_CMD, placement.showCmd);
    // An unset value writes nothing: the store keeps whatever it already held under that key, and
    // nothing is removed.
    auto setOptional = [&](const char* name, const std::optional<int>& value) {
        if (value) {
            store.SetInt(section, name, *value);
        }
    };
    setOptional(LEFT, placement.left);
    setOptional(TOP, placement.top);
    setOptional(WIDTH, placement.width);
    setOptional(HEIGHT, placement.height);
    if (placement.hidden) {
        // Hidden is stored as 1 or 0 only once known, so the window's own default keeps deciding
        // until then.
        store.SetInt(section, HIDDEN, *placement.hidden ? 1 : 0);
    }
    store.SetInt(section, ALWAYS_ON_TOP, placement.alwaysOnTop ? 1 : 0);
}
