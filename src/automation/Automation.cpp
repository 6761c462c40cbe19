#include "automation/Automation.h"

#include "automation/AutomationHost.h"
#include "screen/MudScreen.h"

CAutomation::CAutomation(CMudScreen& screen, AutomationHost& host, CaptureSlots& captures)
    : m_screen(screen), m_host(host), m_captures(captures) {}

int CAutomation::ProcessIncomingText(std::string_view text) {
    const unsigned echo = m_screen.AddText(text);
    if (echo != ECHO_NO_CHANGE) {
        m_host.EchoCodeChanged(echo);
    }
    DrainPendingLines();
    return 1;
}

void CAutomation::DrainPendingLines() {
    while (std::optional<ScreenRecord> record = m_screen.PopRecord()) {
        if (record->kind == SR_SEND) {
            m_host.SendLine(record->text, false, true);
        } else {
            m_host.LineCompleted(*record);
        }
    }
}
