#include "profile/FramePlacement.h"

#include "platform/SettingsStore.h"

namespace {

constexpr const char* SHOW_CMD = "ShowCmd";
constexpr const char* LEFT = "LeftWinCoord";
constexpr const char* TOP = "TopWinCoord";
constexpr const char* WIDTH = "WinWidth";
constexpr const char* HEIGHT = "WinHeight";
constexpr const char* HIDE_MODE = "HideMode";
constexpr const char* FRAME_SUFFIX = "-FrameSettings";

} // namespace

std::string FrameSection(std::string_view profile) {
    return std::string(profile) + FRAME_SUFFIX;
}

FramePlacement ReadFramePlacement(const SettingsStore& store, std::string_view profile) {
    const std::string section = FrameSection(profile);
    FramePlacement placement;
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
    store.SetInt(section, SHOW_CMD, placement.showCmd);
    auto setOptional = [&](const char* name, const std::optional<int>& value) {
        if (value) {
            store.SetInt(section, name, *value);
        }
    };
    setOptional(LEFT, placement.left);
    setOptional(TOP, placement.top);
    setOptional(WIDTH, placement.width);
    setOptional(HEIGHT, placement.height);
    store.SetInt(section, HIDE_MODE, placement.hideMode);
}
