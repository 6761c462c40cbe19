#pragma once

#include "automation/SoundPlayback.h"
#include "connection/Mccp.h"
#include "connection/MudConnect.h"
#include "connection/OutputQueue.h"
#include "connection/SessionLog.h"
#include "connection/SessionTimers.h"
#include "input/CaptureSlots.h"
#include "input/InputLine.h"
#include "input/MultiLineSend.h"
#include "motd/MotdClient.h"
#include "platform/ReplySink.h"
#include "platform/Worker.h"
#include "screen/MudScreen.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class AutomationHost;
class ByteSink;
class CAutomation;
class CCommandPipeline;
class CMudSocket;
class CTlsChannel;
class InputSession;
class SessionObserver;
class CSideChannel;
class CRouteWindows;
class CZezConfig;
class SideChannelHost;
class EventLoop;
class SoundPlayer;
class UiHost;

// The session: the game connection and its Main MudScreen, the receive path from the
// socket to the screen and the completed lines, and the one raw send that every outgoing
// line ends in.
class CChildView : public ReplySink {
    friend class CSessionAutomation;

public:
    // Reads are at most this long, so that a terminating 0 always fits a 2048-byte buffer.
    static constexpr std::size_t READ_SIZE = 2047;
    // How long Disconnect waits for a connecting worker. Closing the socket wakes a worker
    // in connect or in the proxy exchange at once; one stuck in a name look-up is left
    // to end on its own rather than hold up the window.
    static constexpr int CONNECT_JOIN_MS = 250;
    // The retry tick of bytes the socket could not take at once (after the view's other
    // timers).
    static constexpr int SEND_RETRY_TIMER = 63;

    CChildView(CZezConfig& config, UiHost& ui, EventLoop& loop);
    ~CChildView() override;

    CChildView(const CChildView&) = delete;
    CChildView& operator=(const CChildView&) = delete;

    void SetSoundPlayer(SoundPlayer* sound);
    // Whoever watches the session's lines, sends and web window requests; set once,
    // before the session runs, and outliving it.
    void SetObserver(SessionObserver* observer) { m_observer = observer; }
    // Replaces the real TCP connect (the headless runner's in-process peer).
    void SetDialer(MudDialer dialer) { m_dialer = std::move(dialer); }
    void SetResolver(MudResolver resolver) { m_resolver = std::move(resolver); }

    // Applies the settings that the session and its screen read (a new ScrollLines
    // rebuilds the buffer).
    void ApplySettings();

    // A status line (debug log) or, with the screen flag, a line on the Main MudScreen.
    void ShowMessage(std::string_view text, bool screen);
    // The text for a socket error code, shown on the screen.
    void ReportSocketError(int code);

    // The user's commands.
    void Connect();
    void Disconnect();
    void AutoConnect();
    bool IsConnecting() const { return m_connectWorker.Running(); }
    // The VozEvuz socket's descriptor, or -1 when there is none.
    int SocketFd() const;

    // The socket has data (or was closed).
    void OnReceive(int errorCode);
    // Takes one read off the socket; -1 when the connection must be closed.
    int ReceiveData();
    // One read's bytes, as they came off the socket.
    int HandleReceived(const std::uint8_t* bytes, std::size_t length);
    // The incoming-line automation's two steps.
    int ProcessIncomingText(std::string_view text);
    void DrainPendingLines();

    int SendLine(std::string_view text, bool echo, bool raw) override;
    int SendBytes(const std::uint8_t* bytes, std::size_t length);
    void SendLoginText(std::string_view text);

    // Uses a byte sink as an established connection (benchmarks and fuzzing, which have
    // no socket).
    void AttachConnection(ByteSink* sink);

    // --- Timers, events, tic counter, AFK, session log, input line -----------------------

    // The server hides or shows typed text again.
    void EnterPasswordMode();
    void LeavePasswordMode();
    // A custom button clicked without Shift: its command into the pipeline, when connected.
    void RunCustomButton(std::size_t index);
    // --- Command input: the pipeline of what the user submits (src/input) ---
    CCommandPipeline& Input() { return *m_pInput; }
    // The incoming-line automation (triggers, gags, hilites, tags).
    CAutomation& Automation() { return *m_pAutomation; }
    // The capture slots %0 to %9 that pattern matches fill and reactions read.
    CaptureSlots& Captures() { return m_captures; }
    void SendInputText(std::string_view text, bool addToHistory, bool echo);
    void ExpandReaction(std::string_view text, std::string& out);
    // --- end of command input ---

    // The Main MudScreen.
    CMudScreen& Screen() { return m_screen; }
    const CMudScreen& Screen() const { return m_screen; }
    bool IsConnected() const { return m_connected; }
    // An automatic connect is under way: a successful one logs in.
    bool IsAutoConnecting() const { return m_autoConnecting; }
    // Typed text is shown and sent lines are echoed; the server's echo requests flip it.
    bool EchoOn() const { return m_echoOn; }
    // The connection's decoder, or nullptr when it has none.
    const MccpState* Mccp() const { return m_pMccp.get(); }
    // The timers and what they drive, the session log, the input line and the
    // multi-line send window's logic.
    CSessionTimers& Timers() { return m_timers; }
    CSessionLog& Log() { return m_log; }
    CInputLine& InputLine() { return m_inputLine; }
    CMultiLineSend& MultiLineSend() { return m_multiLineSend; }
    // The message-of-the-day connection; ConnectMotd starts it.
    CMotdClient& Motd() { return *m_pMotd; }
    void ConnectMotd() { m_pMotd->ConnectMotd(); }
    // The client-server connection and the panel state it keeps.
    CSideChannel& Side() { return *m_pSide; }
    const CSideChannel& Side() const { return *m_pSide; }
    // Sound files, MSP requests and the external player.
    CSoundPlayback& SoundPlayback() { return m_soundPlayback; }
    // The four route windows' screens and logs, fed by the triggers' routes.
    CRouteWindows& Routes() { return *m_pRoutes; }
    const CRouteWindows& Routes() const { return *m_pRoutes; }
    // Where the text about to be shown goes while the ticker window is open; empty: nowhere.
    void SetTickerSink(std::function<void(std::string_view)> sink) {
        m_tickerSink = std::move(sink);
    }

private:
    // The adapters answer for the session through its private callbacks below.
    friend class CSessionInput;
    friend class CSessionAutomation;
    friend class CSessionSideChannel;

    // The connecting worker's result, on the user-interface thread.
    void OnConnectResult(bool success, int error);
    // After a refused certificate: asks whether the profile trusts it from now on, and if
    // so stores its fingerprint and connects again.
    void OfferTlsTrust(const CTlsChannel& tls, bool autoConnecting);
    // What the automation reports back: the server's echo requests, and each completed
    // line (the observer and the session log).
    void OnEchoCode(unsigned echo);
    void OnLineCompleted(const ScreenRecord& record);
    // Shows an address in the built-in web window.
    void ShowInWebView(std::string_view address);
    // A decoder for a new connection when MCCP is allowed; StopMccp drops it.
    void StartMccp();
    void StopMccp();
    // Decoded text of one read: 0 bytes dropped, then the incoming-text processing.
    void HandOn(const std::uint8_t* bytes, std::size_t length);
    void JoinConnectThread();
    void CloseSocket();
    // Offers the waiting bytes to the socket again; closes a connection that takes none.
    void RetrySend();
    // Starts the client-server connection.
    void StartClientConnection();
    // Connects the timers, the log and the input line to the session.
    void WireSessionParts();
    // What the input line, function keys and custom buttons submit: the command pipeline.
    void SubmitToPipeline(std::string_view text, bool addToHistory, bool echo);
    std::string ExpandForEvent(std::string_view text);

    CMudScreen m_screen;
    bool m_connected = false;
    bool m_autoConnecting = false;
    bool m_echoOn = true;
    bool m_mccpActive = false;
    std::unique_ptr<MccpState> m_pMccp;
    // The decoder is in use: a disconnect meanwhile deletes it only afterwards.
    bool m_inMccpPump = false;
    // The decoder in use when a new connection replaced it; freed once the pump returns.
    std::unique_ptr<MccpState> m_pRetiredMccp;
    CSessionTimers m_timers;
    CSessionLog m_log;
    CInputLine m_inputLine;
    CMultiLineSend m_multiLineSend;

    CZezConfig& m_config;
    UiHost& m_ui;
    EventLoop& m_loop;
    std::unique_ptr<CMudSocket> m_pSocket;
    ByteSink* m_sink = nullptr;
    // Bytes sent that the socket has not taken yet.
    COutputQueue m_output;
    // The connecting worker; its results reach the session only while it still wants them.
    CWorker m_connectWorker;
    bool m_leakSocket = false;
    MudDialer m_dialer;
    MudResolver m_resolver;
    // The address of the last connect, as the worker uses it.
    std::string m_mudHost;
    std::string m_mudPort;
    SessionObserver* m_observer = nullptr;
    SoundPlayer* m_sound = nullptr;
    CSoundPlayback m_soundPlayback;

    // The capture slots %0 to %9 that pattern matches fill and reactions read.
    CaptureSlots m_captures;
    // Command input: what the pipeline needs of this session, and the pipeline.
    std::unique_ptr<InputSession> m_pInputSession;
    std::unique_ptr<CCommandPipeline> m_pInput;
    // Incoming-line automation: what it needs of this session, and the engine.
    std::unique_ptr<AutomationHost> m_pAutomationHost;
    std::unique_ptr<CAutomation> m_pAutomation;
    // The message-of-the-day connection, gone before the screen it rings.
    std::unique_ptr<CMotdClient> m_pMotd;
    // The client-server connection: what it needs of this session, and the connection.
    std::unique_ptr<SideChannelHost> m_pSideHost;
    std::unique_ptr<CSideChannel> m_pSide;
    std::unique_ptr<CRouteWindows> m_pRoutes;
    std::function<void(std::string_view)> m_tickerSink;
};
