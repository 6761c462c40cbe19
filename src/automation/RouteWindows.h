#pragma once

#include "screen/MudScreen.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

class CZezConfig;

// The four route windows' screens and logs: RouteWin1 and RouteWin2 are the upper and
// lower half of RouteWinA, RouteWin3 and RouteWin4 those of RouteWinB. The screens only
// show text; they never answer the server and run no triggers.
class CRouteWindows {
public:
    static constexpr int WINDOWS = 4;
    static constexpr int HALVES = 2;

    explicit CRouteWindows(const CZezConfig& config);

    static bool IsWindow(int window) { return window >= 1 && window <= WINDOWS; }
    // "RouteWinA" for windows 1 and 2, "RouteWinB" for 3 and 4.
    static std::string FrameTitle(int window);
    static bool IsLower(int window) { return (window - 1) % HALVES == 1; }

    // Sizes the screens' buffers after the scroll-back setting, as the main screen's.
    void ApplySettings();

    // Writes text (with its colour codes) to the window's screen and logs the rows it
    // completed. A window out of range is ignored.
    void WriteLine(int window, std::string_view text);

    CMudScreen& Screen(int window);
    const CMudScreen& Screen(int window) const;

    bool IsLogging(int window) const;
    // Starts the window's log in this file, truncating it; false when it cannot be opened.
    bool StartLog(int window, const std::filesystem::path& file);
    void StopLog(int window);

    // The status texts of starting and stopping a half's log.
    static std::string LogStartedMessage(int window, const std::string& path);
    static std::string LogStoppedMessage(int window);

private:
    struct Half {
        explicit Half(const CZezConfig& config) : screen(config) {}
        CMudScreen screen;
        std::ofstream log;
    };

    std::array<std::unique_ptr<Half>, WINDOWS> m_halves;
};
