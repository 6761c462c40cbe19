#pragma once

#include "input/CaptureSlots.h"

#include <string_view>

class AutomationHost;
class CMudScreen;

// The incoming-line automation of one session: received text passes through it on its
// way to the Main MudScreen, and every completed line passes through it on its way out.
// Its matches fill the session's capture slots, which reactions read.
class CAutomation {
public:
    CAutomation(CMudScreen& screen, AutomationHost& host, CaptureSlots& captures);

    CAutomation(const CAutomation&) = delete;
    CAutomation& operator=(const CAutomation&) = delete;

    // One read's decoded text, telnet commands and escape sequences still inside.
    int ProcessIncomingText(std::string_view text);
    // Takes the screen's queued records: lines to the triggers and the log, replies to
    // the server.
    void DrainPendingLines();

    // The slots that pattern matches fill.
    CaptureSlots& Captures() { return m_captures; }

private:
    CMudScreen& m_screen;
    AutomationHost& m_host;
    CaptureSlots& m_captures;
};
