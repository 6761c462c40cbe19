/*
 * Holds one screen and one log stream per route window, indexed by the window number minus one. It
 * also turns window numbers into frame titles and log status texts. WriteLine feeds text to the
 * screen, then drains the screen's completed rows into the log when a log is open.
 */
#include "automation/RouteWindows.h"

#include "common/VisibleText.h"

#include <optional>

namespace {

constexpr char FRAME_TITLE_PREFIX[] = "RouteWin";

std::string HalfLogName(int window) {
    // Windows 2 and 4 are the lower halves.
    return CRouteWindows::IsLower(window) ? "LowerLog" : "UpperLog";
}

} // namespace

CRouteWindows::CRouteWindows(const CZezConfig& config) {
    for (auto& half : m_halves) {
        half = std::make_unique<Half>(config);
        // A text window: no answers to the server, but its rows are kept for the log.
        half->screen.m_noReplies = true;
        half->screen.m_discardRecords = false;
    }
}

void CRouteWindows::ApplySettings() {
    for (auto& half : m_halves) {
        half->screen.ApplyScrollLines();
    }
}

std::string CRouteWindows::FrameTitle(int window) {
    // Two windows share each frame: window 3 gives (3 - 1) / 2 = 1, which yields "RouteWinB".
    const char frame = static_cast<char>('A' + (window - 1) / HALVES);
    return std::string(FRAME_TITLE_PREFIX) + frame;
}

void CRouteWindows::WriteLine(int window, std::string_view text) {
    if (!IsWindow(window)) {
        return;
    }
    Half& half = *m_halves[window - 1];
    half.screen.AddText(text);
    // Every handed-over row is logged, a repeated one (a completed prompt) again.
    while (std::optional<ScreenRecord> record = half.screen.PopRecord()) {
        if (record->kind == SR_LINE && half.log.is_open()) {
            half.log << WithVisibleControls(record->text, half.screen.HasCodeCells()) << '\n';
            half.log.flush();
        }
    }
}

CMudScreen& CRouteWindows::Screen(int window) {
    // There is no range check here, so the window must already satisfy IsWindow.
    return m_halves[window - 1]->screen;
}

const CMudScreen& CRouteWindows::Screen(int window) const {
    return m_halves[window - 1]->screen;
}

bool CRouteWindows::IsLogging(int window) const {
    return IsWindow(window) && m_halves[window - 1]->log.is_open();
}

bool CRouteWindows::StartLog(int window, const std::filesystem::path& file) {
    if (!IsWindow(window)) {
        return false;
    }
    std::ofstream& log = m_halves[window - 1]->log;
    log.close();
    // clear drops any error flags left by the previous file before the new one is opened.
    log.clear();
    log.open(file, std::ios::out | std::ios::trunc);
    return log.is_open();
}

void CRouteWindows::StopLog(int window) {
    if (IsWindow(window)) {
        m_halves[window - 1]->log.close();
    }
}

std::string CRouteWindows::LogStartedMessage(int window, const std::string& path) {
    // Window 2 gives "RouteWinA started LowerLog to <path>."
    return FrameTitle(window) + " started " + HalfLogName(window) + " to " + path + ".";
}

std::string CRouteWindows::LogStoppedMessage(int window) {
    return FrameTitle(window) + " stopped " + HalfLogName(window) + ".";
}
