#include "automation/Automation.h"

#include "automation/AutomationHost.h"
#include "automation/LineEntry.h"
#include "automation/LineSplit.h"
#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"

#include <array>
#include <ctime>

namespace {

// "[MM/DD/YY HH:MM:SS] "
constexpr const char* TIME_STAMP_FORMAT = "[%m/%d/%y %H:%M:%S] ";
constexpr std::size_t TIME_STAMP_SIZE = 32;

} // namespace

CAutomation::CAutomation(CZezConfig& config, CMudScreen& screen, AutomationHost& host,
                         CaptureSlots& captures)
    : m_config(config), m_screen(screen), m_host(host), m_captures(captures) {
    m_screen.SetHiliteLookup([this](std::string_view row) { return FindHilite(row); });
}

CAutomation::~CAutomation() {
    m_screen.SetHiliteLookup({});
}

int CAutomation::ProcessIncomingText(std::string_view text) {
    const CScanScope scan(*this);
    // Nothing can change a line: the chunk is shown as it came.
    std::string_view display = text;
    std::string assembled;
    const bool marking = MarkingNeeded(text);
    if (marking || m_config.TimeStamp) {
        m_keptCount = 0;
        m_keptCursor = 0;
        const std::vector<std::string_view> lines = SplitLines(text);
        // The outermost chunk reuses the entries of the one before (their strings keep
        // their storage); a chunk handled inside it, from a reaction, gets its own.
        std::vector<LineEntry> nested;
        const bool outermost = !m_marking;
        std::vector<LineEntry>& entries = outermost ? m_entries : nested;
        m_marking = true;
        entries.resize(lines.size());
        int nonBlank = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            entries[i].Reset();
            entries[i].text.assign(lines[i]);
            nonBlank += IsNonBlankLine(lines[i]) ? 1 : 0;
        }
        if (marking) {
            for (LineEntry& entry : entries) {
                MarkLine(entry);
            }
        }
        assembled = AssembleDisplayText(entries, nonBlank);
        display = assembled;
        m_marking = !outermost;
    }
    // With nothing shown the queued lines wait for the next chunk.
    if (display.empty()) {
        return 1;
    }
    m_host.TickerText(display);
    const unsigned echo = m_screen.AddText(display);
    if (echo != ECHO_NO_CHANGE) {
        m_host.EchoCodeChanged(echo);
    }
    DrainPendingLines();
    return 1;
}

std::string CAutomation::TimeStamp() const {
    const std::time_t now = m_host.Now();
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, TIME_STAMP_SIZE> buffer{};
    const std::size_t n = std::strftime(buffer.data(), buffer.size(), TIME_STAMP_FORMAT, &local);
    return std::string(buffer.data(), n);
}

void CAutomation::Show(std::string_view text) {
    m_host.ShowMessage(text, false);
}

void CAutomation::DebugStatus(const std::string& text) {
    if (m_config.ClientDebug) {
        Show(text);
    }
}
