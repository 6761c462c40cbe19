// The second pass over a chunk's lines: what they do (web window, sounds, routing) and
// the text that is shown.

#include "automation/Automation.h"
#include "automation/AutomationHost.h"
#include "automation/LineEntry.h"
#include "profile/ZezConfig.h"

namespace {

// Routes 1 to 4 send the line to a route window only, 5 to 8 to the window and the screen.
constexpr int ROUTE_WINDOWS = 4;
constexpr int MAX_ROUTE = 2 * ROUTE_WINDOWS;

} // namespace

std::string CAutomation::AssembleDisplayText(std::vector<LineEntry>& entries, int nonBlank) {
    // With one non-blank line at most, a line left out takes the whole chunk with it.
    const bool singleLine = nonBlank < 2;
    std::string display;
    for (LineEntry& entry : entries) {
        bool shown = true;
        if (entry.webTag) {
            DebugStatus("VozEvuz: WebWindow tag detected: " + entry.webAddress + "...");
            m_host.NavigateWebView(entry.webAddress);
            shown = false;
        } else if (entry.msp) {
            DebugStatus("VozEvuz: MSP tag detected: " + entry.msp->line + "...");
            PlayTag(*entry.msp);
            shown = m_config.ShowMSPTags != 0;
            if (shown) {
                display += entry.text;
            }
        } else if (entry.gagged) {
            DebugStatus("VozEvuz: Gag triggered: " + entry.text + "...");
            shown = false;
        } else if (!SoundAndRoute(entry)) {
            shown = false;
        } else {
            if (entry.replaced) {
                DebugStatus("VozEvuz: Line replaced with: " + entry.replacement);
                if (singleLine) {
                    return entry.replacement;
                }
                entry.text = entry.replacement;
            }
            if (m_config.TimeStamp) {
                display += TimeStamp();
            }
            display += entry.text;
        }
        if (!shown && singleLine) {
            return {};
        }
    }
    return display;
}

bool CAutomation::SoundAndRoute(const LineEntry& entry) {
    if (entry.sound) {
        if (entry.soundFile.empty()) {
            m_host.Beep(TRIGGER_BEEP_HZ, TRIGGER_BEEP_MS);
        } else {
            DebugStatus("VozEvuz: Playing trigger sound " + entry.soundFile + "...");
            m_host.PlaySound(entry.soundFile);
        }
    }
    // A route out of range (a damaged list file) routes nowhere.
    if (entry.route <= 0 || entry.route > MAX_ROUTE) {
        return true;
    }
    const bool echo = entry.route > ROUTE_WINDOWS;
    const int window = echo ? entry.route - ROUTE_WINDOWS : entry.route;
    Show("VozEvuz: Line routed to RouteWin" + std::to_string(window) + "...");
    m_host.RouteLine(window, entry.text);
    if (echo) {
        return true;
    }
    // The line never reaches the screen, but the command triggers still see it; a routed
    // line went through the marking, which stripped it.
    if (!entry.stripped.empty()) {
        EvaluateCommandTriggers(entry.stripped, false);
    }
    return false;
}

void CAutomation::PlayTag(const MspItem& item) {
    // Names from the server never leave the sound cache.
    if (!IsSafeMspName(item.file) || !IsSafeMspName(item.T)) {
        Show("VozEvuz: Refusing MSP file " + item.T + (item.T.empty() ? "" : "/") + item.file +
             "...");
        return;
    }
    m_host.PlayMspItem(item);
}
