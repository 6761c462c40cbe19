#include "connection/ChildView.h"

#include "platform/ByteSink.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"

#include <algorithm>
#include <string>

CChildView::CChildView(CZezConfig& config, UiHost& ui)
    : m_screen(config), m_config(config), m_ui(ui) {
    // Only the session's own screen answers the server and keeps its records.
    m_screen.m_noReplies = false;
    m_screen.m_discardRecords = false;
    m_screen.SetUiHost(&ui);
    m_screen.SetReplySink(this);
    m_screen.SetMccpRunning([this] { return m_mccpActive; });
    ApplySettings();
}

void CChildView::SetSoundPlayer(SoundPlayer* sound) {
    m_screen.SetSoundPlayer(sound);
}

void CChildView::ApplySettings() {
    m_screen.ApplyScrollLines();
}

void CChildView::ShowMessage(std::string_view text, bool screen) {
    if (!screen) {
        m_ui.StatusLine(text);
        return;
    }
    std::string line(text);
    line += "\r\n";
    m_screen.AddText(line);
}

void CChildView::ReceiveData(const std::uint8_t* bytes, std::size_t length) {
    // 0 bytes never reach the screen: they would end the text early.
    std::string text;
    text.reserve(length);
    std::copy_if(bytes, bytes + length, std::back_inserter(text),
                 [](std::uint8_t b) { return b != 0; });
    ProcessIncomingText(text);
}

int CChildView::ProcessIncomingText(std::string_view text) {
    const unsigned echo = m_screen.AddText(text);
    if (echo == ECHO_SHOW_INPUT && !m_echoOn) {
        m_echoOn = true;
    } else if (echo == ECHO_HIDE_INPUT && m_echoOn && !m_config.NeverHidePword) {
        m_echoOn = false;
    }
    DrainPendingLines();
    return 1;
}

void CChildView::DrainPendingLines() {
    while (std::optional<ScreenRecord> record = m_screen.PopRecord()) {
        if (record->kind == SR_SEND) {
            SendLine(record->text, false, true);
        } else if (m_lineHook) {
            m_lineHook(*record);
        }
    }
}

int CChildView::SendLine(std::string_view text, bool echo, bool raw) {
    if (!m_connected) {
        ShowMessage("VozEvuz: Not connected...", true);
        return -1;
    }
    std::string bytes(text);
    if (!raw) {
        bytes += '\n';
    }
    const int sent = SendBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!m_config.NoEcho && m_echoOn && echo) {
        std::string shown(text);
        if (raw) {
            std::erase_if(shown, [](char c) { return c == '\r' || c == '\n'; });
        }
        ShowMessage(shown, true);
    }
    return sent;
}

int CChildView::SendBytes(const std::uint8_t* bytes, std::size_t length) {
    if (!m_connected || m_sink == nullptr) {
        ShowMessage("VozEvuz: Not connected...", true);
        return -1;
    }
    std::size_t sent = 0;
    while (sent < length) {
        const long n = m_sink->Send(bytes + sent, length - sent);
        if (n <= 0) {
            Disconnect();
            return -1;
        }
        sent += static_cast<std::size_t>(n);
    }
    return static_cast<int>(sent);
}

void CChildView::OnConnected() {
    m_connected = true;
}

void CChildView::Disconnect() {
    if (m_connected) {
        ShowMessage("VozEvuz: Disconnecting.", true);
    }
    m_connected = false;
    m_mccpActive = false;
}
