#pragma once

#include "platform/ReplySink.h"
#include "screen/MudScreen.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

class ByteSink;
class CZezConfig;
class SoundPlayer;
class UiHost;

// The session: the Main MudScreen, the receive path from the game connection to the
// screen and the completed lines, and the one raw send that every outgoing line ends in.
class CChildView : public ReplySink {
public:
    CChildView(CZezConfig& config, UiHost& ui);

    CChildView(const CChildView&) = delete;
    CChildView& operator=(const CChildView&) = delete;

    // The writing end of the game connection; null while there is none.
    void SetByteSink(ByteSink* sink) { m_sink = sink; }
    void SetSoundPlayer(SoundPlayer* sound);
    // Receives every completed screen line, as the command triggers do.
    void SetLineHook(std::function<void(const ScreenRecord&)> hook) {
        m_lineHook = std::move(hook);
    }

    // Applies the settings that the session and its screen read (a new ScrollLines
    // rebuilds the buffer).
    void ApplySettings();

    // A status line (debug log) or, with the screen flag, a line on the Main MudScreen.
    void ShowMessage(std::string_view text, bool screen);

    // One read from the game connection, as it came off the socket.
    void ReceiveData(const std::uint8_t* bytes, std::size_t length);
    int ProcessIncomingText(std::string_view text);
    void DrainPendingLines();

    int SendLine(std::string_view text, bool echo, bool raw) override;
    int SendBytes(const std::uint8_t* bytes, std::size_t length);

    // The connection came up (the connect result) or went away.
    void OnConnected();
    void Disconnect();

    CMudScreen m_screen;
    bool m_connected = false;
    // Typed text is shown and sent lines are echoed; the server's echo requests flip it.
    bool m_echoOn = true;
    bool m_mccpActive = false;

private:
    CZezConfig& m_config;
    UiHost& m_ui;
    ByteSink* m_sink = nullptr;
    std::function<void(const ScreenRecord&)> m_lineHook;
};
