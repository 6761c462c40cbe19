/*
 * Runs one game session. Connect hands a socket to a worker thread whose result returns on the
 * user-interface thread in OnConnectResult, which watches the socket and, for an automatic
 * connect, logs in. Each readiness event reads until the socket would block, passes the bytes
 * through the MCCP decoder when one is active, drops 0 bytes and feeds the automation. Every
 * outgoing line ends in SendBytes, which writes through m_sink and keeps what the socket refuses
 * in m_output for SEND_RETRY_TIMER. m_inMccpPump and m_pRetiredMccp keep a decoder alive while a
 * reaction inside the pump reconnects or disconnects.
 */
#include "connection/ChildView.h"

#include "common/DeliberateLeak.h"
#include "common/WrapInt.h"
#include "profile/ConnectSettings.h"

#include "automation/Automation.h"
#include "automation/RouteWindows.h"
#include "connection/MccpPump.h"
#include "connection/MudSocket.h"
#include "connection/SessionAdapters.h"
#include "connection/SessionObserver.h"
#include "input/CommandPipeline.h"
#include "platform/EventLoop.h"
#include "platform/Tcp.h"
#include "platform/TlsChannel.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"
#include "sidechannel/SideChannel.h"

#include <algorithm>
#include <sys/socket.h>

namespace {

// Starts the connecting worker's status lines.
constexpr char CONNECT_MESSAGE_PREFIX[] = "VozEvuz: ";
constexpr std::size_t LOGIN_TEXT_MAX = 255;
constexpr char LOGIN_SEPARATOR = ';';
// The client countdown is capped here: an AutoClientTime of 90 waits 60 seconds.
constexpr int CLIENT_COUNTDOWN_MAX_SECONDS = 60;
constexpr int MS_PER_SECOND = 1000;

} // namespace

CChildView::CChildView(CZezConfig& config, UiHost& ui, EventLoop& loop)
    : m_screen(config), m_timers(config, loop, ui), m_log(ui), m_inputLine(config),
      m_multiLineSend(config), m_config(config), m_ui(ui), m_loop(loop), m_connectWorker(loop),
      m_dialer(tcp::Connect), m_resolver(tcp::ResolveForSocks), m_soundPlayback(config) {
    // Only the session's own screen answers the server and keeps its records.
    m_screen.m_noReplies = false;
    m_screen.m_discardRecords = false;
    m_screen.SetUiHost(&ui);
    m_screen.SetReplySink(this);
    // Read at call time, so the screen always sees the current MCCP state.
    m_screen.SetMccpRunning([this] { return m_mccpActive; });
    m_config.SetUiHost(&ui);
    // Each adapter exists before the part that takes a reference to it.
    m_pInputSession = std::make_unique<CSessionInput>(*this);
    m_pInput = std::make_unique<CCommandPipeline>(config, ui, *m_pInputSession, m_captures);
    m_pAutomationHost = std::make_unique<CSessionAutomation>(*this);
    m_pAutomation = std::make_unique<CAutomation>(config, m_screen, *m_pAutomationHost, m_captures);
    m_pMotd = std::make_unique<CMotdClient>(config, ui, loop, m_screen);
    m_pSideHost = std::make_unique<CSessionSideChannel>(*this);
    m_pSide = std::make_unique<CSideChannel>(config, *m_pSideHost, loop);
    m_pRoutes = std::make_unique<CRouteWindows>(config);
    // ApplySettings reaches m_pRoutes, so it runs only once every part exists.
    ApplySettings();
    WireSessionParts();
}

CChildView::~CChildView() {
    // The client connection's thread reports through the session: it goes first.
    m_pSide.reset();
    // CloseSocket shuts the socket down before joining, so a worker blocked on it wakes; the join
    // after it covers one that is still connecting.
    CloseSocket();
    JoinConnectThread();
}

// The same player goes to every part that plays sounds; m_sound keeps it for the session itself.
void CChildView::SetSoundPlayer(SoundPlayer* sound) {
    m_screen.SetSoundPlayer(sound);
    m_sound = sound;
    m_timers.SetSoundPlayer(sound);
    m_pInput->SetSoundPlayer(sound);
    m_soundPlayback.SetSoundPlayer(sound);
}

void CChildView::ApplySettings() {
    m_screen.ApplyScrollLines();
    m_pRoutes->ApplySettings();
    m_timers.RestartSettingTimers();
    m_inputLine.ApplySettings();
}

void CChildView::ShowMessage(std::string_view text, bool screen) {
    if (!screen) {
        m_ui.StatusLine(text);
        return;
    }
    std::string line(text);
    line += "\r\n";
    m_screen.AddLocalText(line);
}

void CChildView::ReportSocketError(int code) {
    ShowMessage(tcp::SocketErrorText(code), true);
}

// ---------------------------------------------------------------------------------------
// Connecting

void CChildView::Connect() {
    // Refuses a second connect while connected or while the worker runs; a failed address lookup
    // in the configuration ends silently.
    if (m_connected) {
        ShowMessage("VozEvuz: Already connected.", true);
        return;
    }
    if (m_connectWorker.Running()) {
        ShowMessage("VozEvuz: Already connecting to " + m_mudHost + ":" + m_mudPort + " ... ",
                    true);
        return;
    }
    if (!m_config.ValidateConfig()) {
        m_ui.MessageBox("VozEvuz: Invalid configuration (Options->Config to edit).", "Error...");
        return;
    }
    std::string host;
    std::string port;
    if (!m_config.GetMudAddress(host, port)) {
        return;
    }
    m_mudHost = host;
    m_mudPort = port;
    m_screen.ResetInterpreter();
    ShowMessage("VozEvuz: Connecting to " + host + ":" + port + " ...", true);
    // The decoder exists before the socket, ready for the first read.
    StartMccp();

    m_pSocket.reset(CreateMudSocket());
    if (!m_pSocket) {
        ShowMessage("VozEvuz: CreateMudSocket() failed...", false);
        ReportSocketError(tcp::LastError());
        return;
    }

    // The job carries all the worker needs: the descriptor, the address, the connect settings and
    // the dial and resolve functions.
    MudConnectJob job;
    job.fd = m_pSocket->Fd();
    job.host = host;
    job.port = port;
    CopyConnectSettings(m_config, job);
    job.dial = m_dialer;
    job.resolve = m_resolver;
    job.prefix = CONNECT_MESSAGE_PREFIX;
    // The TLS channel is shared by the job and the socket, so OnConnectResult can still read its
    // failure after the worker ends.
    if (m_config.modern.UseTls) {
        job.tls = std::make_shared<CTlsChannel>(host, m_config.modern.TlsTrust);
        m_pSocket->SetTls(job.tls);
    }
    // The worker's reports and its result are posted through the link; the result first joins the
    // worker's thread, then runs OnConnectResult.
    m_connectWorker.Start(std::move(job), [this](MudConnectJob work, const CWorkerLink& link) {
        work.report = [this, link](const std::string& text) {
            link.Post([this, text] { ShowMessage(text, false); });
        };
        work.done = [this, link](bool success, int error) {
            link.Finish([this, success, error] {
                JoinConnectThread();
                OnConnectResult(success, error);
            });
        };
        Thread_MudConnect(work);
    });
}

// A worker still running after CONNECT_JOIN_MS sets m_leakSocket, and CloseSocket then releases
// the socket object without closing its descriptor.
void CChildView::JoinConnectThread() {
    if (m_connectWorker.Join(CONNECT_JOIN_MS) == CWorker::JoinResult::LeftRunning) {
        // Stuck in a name look-up: its socket is left open so that it can never connect a
        // descriptor reused since.
        m_leakSocket = true;
    }
}

void CChildView::OnConnectResult(bool success, int error) {
    if (!success) {
        // The worker has ended: what its TLS session found is the session's to read.
        const std::shared_ptr<CTlsChannel> tls = m_pSocket ? m_pSocket->Tls() : nullptr;
        // The TLS channel was taken before this, because CloseSocket resets m_pSocket.
        CloseSocket();
        ShowMessage(m_autoConnecting ? "VozEvuz: AutoConnection failed..."
                                     : "VozEvuz: Connection failed...",
                    true);
        // Kept before clearing, so a trusted-certificate retry can connect again as an automatic
        // one.
        const bool autoConnecting = m_autoConnecting;
        m_autoConnecting = false;
        // Only a positive code is turned into socket error text.
        if (error > 0) {
            ReportSocketError(error);
        }
        if (tls && !tls->Failure().empty()) {
            ShowMessage("VozEvuz: TLS: " + tls->Failure(), true);
            if (tls->CertificateRefused()) {
                OfferTlsTrust(*tls, autoConnecting);
            }
        }
        return;
    }
    // Counts successful connections, wrapping rather than overflowing.
    m_config.MudCons = WrapAdd(m_config.MudCons, 1);
    const int fd = m_pSocket->Fd();
    // Non-blocking, so ReceiveData can read until WOULD_BLOCK; a closed socket reports
    // NOT_CONNECTED, which disconnects.
    tcp::SetNonBlocking(fd, true);
    m_loop.WatchSocket(
        fd, [this] { OnReceive(0); }, [this] { OnReceive(tcp::NOT_CONNECTED); });
    m_sink = m_pSocket.get();
    m_connected = true;
    m_soundPlayback.PlayActivitySound(m_config.TermConWav);
    if (!m_autoConnecting) {
        return;
    }
    m_autoConnecting = false;
    // The automatic login: user name, password, then the login text; neither of the first two is
    // echoed.
    SendLine(m_config.Username, false, false);
    SendLine(m_config.Password, false, false);
    SendLoginText(m_config.LoginText);
    // The client connection waits for the countdown only when AutoClientWait is on; zero or a
    // negative time starts it at once.
    if (m_config.AutoClientCheck && m_config.AutoClientWait) {
        const int seconds = CZezConfig::AsInt(m_config.AutoClientTime);
        if (seconds > 0) {
            m_timers.StartClientCountdown(std::min(seconds, CLIENT_COUNTDOWN_MAX_SECONDS));
        } else {
            StartClientConnection();
        }
    }
}

// On confirmation stores the peer's fingerprint in the profile, saves it, and connects again with
// the old automatic flag so that success logs in.
void CChildView::OfferTlsTrust(const CTlsChannel& tls, bool autoConnecting) {
    const std::string prompt = "The server's certificate was refused:\n" + tls.Failure() +
                               "\n\nTrust this certificate for this profile?";
    if (!m_ui.Confirm(prompt, "Certificate...")) {
        return;
    }
    m_config.modern.TlsTrust = tls.PeerFingerprint();
    m_config.SaveModernSettings();
    ShowMessage("VozEvuz: TLS: this profile now trusts the certificate SHA-256 " +
                    tls.PeerFingerprint() + ".",
                true);
    m_autoConnecting = autoConnecting;
    Connect();
}

void CChildView::AutoConnect() {
    if (!m_config.AutoTermCheck && !m_config.AutoClientCheck) {
        return;
    }
    if (m_config.AutoTermCheck) {
        m_autoConnecting = true;
        Connect();
    }
    // Without AutoClientWait the client connection starts at once, unless it is already connected;
    // with it, OnConnectResult starts it after login.
    if (m_config.AutoClientCheck && !m_config.AutoClientWait && !m_pSide->IsClientConnected()) {
        StartClientConnection();
    }
}

void CChildView::StartClientConnection() {
    m_pSide->ConnectClient();
}

void CChildView::ShowInWebView(std::string_view address) {
    if (m_observer != nullptr) {
        m_observer->NavigateWebView(address);
    }
}

int CChildView::SocketFd() const {
    return m_pSocket ? m_pSocket->Fd() : -1;
}

// A null sink means disconnected: no decoder, steady cursor.
void CChildView::AttachConnection(ByteSink* sink) {
    // Nothing waiting for the last connection goes to this one.
    m_output.Clear();
    m_loop.StopTimer(SEND_RETRY_TIMER);
    m_sink = sink;
    m_connected = sink != nullptr;
    m_screen.ResetInterpreter();
    if (m_connected) {
        StartMccp();
    } else {
        StopMccp();
        m_screen.SteadyCursor();
    }
}

// Order matters: stop watching, shut down to wake a worker, join it, and only then release or
// reset the socket.
void CChildView::CloseSocket() {
    if (m_pSocket) {
        m_loop.UnwatchSocket(m_pSocket->Fd());
        // Wakes a worker blocked on the socket before it is closed under it.
        shutdown(m_pSocket->Fd(), SHUT_RDWR);
    }
    if (m_connectWorker.Running()) {
        JoinConnectThread();
    }
    if (m_leakSocket) {
        LeakOnPurpose(m_pSocket.release());
        m_leakSocket = false;
    }
    // Clearing the sink and the queue keeps waiting bytes from reaching a later connection.
    m_pSocket.reset();
    m_sink = nullptr;
    m_output.Clear();
    m_loop.StopTimer(SEND_RETRY_TIMER);
}

// The disconnect message and sound come only for a live connection; the rest also clears a failed
// or pending connect.
void CChildView::Disconnect() {
    if (m_connected) {
        ShowMessage("VozEvuz: Disconnecting.", true);
        m_soundPlayback.PlayActivitySound(m_config.TermDisconWav);
    }
    CloseSocket();
    m_connected = false;
    m_screen.ResetInterpreter();
    m_screen.SteadyCursor();
    StopMccp();
    JoinConnectThread();
}

void CChildView::StartMccp() {
    if (m_config.MCCP2) {
        // A connect from a reaction: the pump still works on the old decoder.
        if (m_inMccpPump && m_pMccp && !m_pRetiredMccp) {
            m_pRetiredMccp = std::move(m_pMccp);
        }
        // With MCCP2 off no decoder is made and m_mccpActive stays as it was.
        m_pMccp = MccpNew();
        m_mccpActive = true;
    }
}

void CChildView::StopMccp() {
    m_mccpActive = false;
    // Inside the pump the decoder is still in use; HandleReceived deletes it once the pump returns
    // and finds m_mccpActive false.
    if (!m_inMccpPump) {
        MccpDelete(m_pMccp);
    }
}

// ---------------------------------------------------------------------------------------
// Receiving

void CChildView::OnReceive(int errorCode) {
    // A socket error or a failed read disconnects; the activity flash follows every event, even a
    // closing one.
    if (errorCode != 0 || ReceiveData() < 0) {
        Disconnect();
    }
    if (m_config.IconFlash) {
        m_ui.WindowCommand(WindowAction::Activity);
    }
}

int CChildView::ReceiveData() {
    if (!m_connected || !m_pSocket) {
        return -1;
    }
    // One byte more than READ_SIZE, room for a terminating 0.
    std::uint8_t buffer[READ_SIZE + 1];
    int handled;
    do {
        const long n = m_pSocket->Receive(buffer, READ_SIZE);
        if (n < 0 && tcp::LastError() == tcp::WOULD_BLOCK) {
            return 0;
        }
        // Zero bytes means the peer closed the connection.
        if (n <= 0) {
            return -1;
        }
        handled = HandleReceived(buffer, static_cast<std::size_t>(n));
        // TLS may hold decrypted bytes beyond one read that no readiness event announces.
    } while (handled >= 0 && m_connected && m_pSocket && m_pSocket->Pending());
    return handled;
}

// Returns the read's length, or -1 when the pump reports the stream dead; without a decoder the
// bytes go straight on.
int CChildView::HandleReceived(const std::uint8_t* bytes, std::size_t length) {
    if (!m_config.MCCP2 || !m_pMccp) {
        HandOn(bytes, length);
        return static_cast<int>(length);
    }
    m_inMccpPump = true;
    const bool alive = MccpPump(
        *m_pMccp, bytes, length, m_ui,
        [this](std::span<const std::uint8_t> answer) {
            // The decoder's answers to the server go out raw: no newline added, no echo.
            SendLine({reinterpret_cast<const char*>(answer.data()), answer.size()}, false, true);
        },
        [this](std::span<const std::uint8_t> text) { HandOn(text.data(), text.size()); });
    m_inMccpPump = false;
    // Frees a decoder replaced by a connect made from a reaction during the pump.
    MccpDelete(m_pRetiredMccp);
    if (!m_mccpActive) {
        // The connection went while the text was handled.
        MccpDelete(m_pMccp);
    }
    return alive ? static_cast<int>(length) : -1;
}

void CChildView::HandOn(const std::uint8_t* bytes, std::size_t length) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), length);
    if (text.find('\0') == std::string_view::npos) {
        ProcessIncomingText(text);
        return;
    }
    // 0 bytes never reach the screen: they would end the text early.
    std::string kept;
    // For example "ab\0c" is handed on as "abc".
    kept.reserve(length);
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), [](char c) { return c != 0; });
    ProcessIncomingText(kept);
}

int CChildView::ProcessIncomingText(std::string_view text) {
    return m_pAutomation->ProcessIncomingText(text);
}

void CChildView::DrainPendingLines() {
    m_pAutomation->DrainPendingLines();
}

// Acts only on a change: show when hidden, hide when shown, and never hides with NeverHidePword.
void CChildView::OnEchoCode(unsigned echo) {
    if (echo == ECHO_SHOW_INPUT && !m_echoOn) {
        LeavePasswordMode();
    } else if (echo == ECHO_HIDE_INPUT && m_echoOn && !m_config.NeverHidePword) {
        EnterPasswordMode();
    }
}

// Every record goes to the observer; a repeated one skips only the log.
void CChildView::OnLineCompleted(const ScreenRecord& record) {
    if (m_observer != nullptr) {
        m_observer->OnLineCompleted(record);
    }
    // A row handed over again (a prompt completed later) is logged once.
    if (!record.repeated()) {
        m_log.WriteLine(record.text, m_screen.HasCodeCells());
    }
}

// ---------------------------------------------------------------------------------------
// Sending

int CChildView::SendLine(std::string_view text, bool echo, bool raw) {
    // Not raw: "look" goes out as "look\n" and is shown as "look". Raw text is sent as given and
    // shown with CR and LF removed; echo also needs NoEcho off and the echo on.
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

// The recorder and the observer see the bytes before the queue decides; Sent and Queued both
// report the full length.
int CChildView::SendBytes(const std::uint8_t* bytes, std::size_t length) {
    if (!m_connected || m_sink == nullptr) {
        ShowMessage("VozEvuz: Not connected...", true);
        return -1;
    }
    const std::string_view wire(reinterpret_cast<const char*>(bytes), length);
    m_pInput->Recorder().OnSent(wire);
    if (m_observer != nullptr) {
        m_observer->OnBytesSent(wire);
    }
    switch (m_output.Write(*m_sink, wire)) {
    case COutputQueue::Result::Sent:
        return static_cast<int>(length);
    case COutputQueue::Result::Queued:
        // The retry timer is started once, however many writes are queued meanwhile.
        if (!m_loop.TimerRunning(SEND_RETRY_TIMER)) {
            m_loop.StartTimer(SEND_RETRY_TIMER, COutputQueue::RETRY_MS, [this] { RetrySend(); });
        }
        return static_cast<int>(length);
    case COutputQueue::Result::Overflow:
        ShowMessage("VozEvuz: The server is not reading: " + std::to_string(m_output.Size()) +
                        " bytes are still waiting to be sent.",
                    true);
        break;
    case COutputQueue::Result::Stalled:
    case COutputQueue::Result::Failed:
        break;
    }
    // Overflow, Stalled and Failed all close the connection; only Overflow explains why.
    Disconnect();
    return -1;
}

void CChildView::RetrySend() {
    if (!m_connected || m_sink == nullptr) {
        m_loop.StopTimer(SEND_RETRY_TIMER);
        return;
    }
    // Sent stops the timer and Queued keeps it ticking; Stalled explains the wait in whole seconds
    // (STALL_MS / 1000) before disconnecting.
    switch (m_output.Retry(*m_sink, COutputQueue::RETRY_MS)) {
    case COutputQueue::Result::Sent:
        m_loop.StopTimer(SEND_RETRY_TIMER);
        return;
    case COutputQueue::Result::Queued:
        return;
    case COutputQueue::Result::Stalled:
        ShowMessage("VozEvuz: The server has taken nothing for " +
                        std::to_string(COutputQueue::STALL_MS / MS_PER_SECOND) + " seconds.",
                    true);
        break;
    case COutputQueue::Result::Overflow:
    case COutputQueue::Result::Failed:
        break;
    }
    Disconnect();
}

void CChildView::SendLoginText(std::string_view text) {
    // Cut to LOGIN_TEXT_MAX bytes, then split on ';'. For "a;;b;": "a" is sent with echo, the
    // empty piece sends a raw "\n", then "b".
    text = text.substr(0, std::min(text.size(), LOGIN_TEXT_MAX));
    std::size_t start = 0;
    for (std::size_t end = text.find(LOGIN_SEPARATOR); end != std::string_view::npos;
         end = text.find(LOGIN_SEPARATOR, start)) {
        const std::string_view piece = text.substr(start, end - start);
        if (piece.empty()) {
            SendLine("\n", false, true);
        } else {
            SendLine(piece, true, false);
        }
        start = end + 1;
    }
}

// ---------------------------------------------------------------------------------------
// Command input

void CChildView::SendInputText(std::string_view text, bool addToHistory, bool echo) {
    // Both command-input calls hand straight on to the pipeline.
    m_pInput->SendInputText(text, addToHistory, echo);
}

void CChildView::ExpandReaction(std::string_view text, std::string& out) {
    m_pInput->ExpandReaction(text, out);
}
