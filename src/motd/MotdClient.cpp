/*
 * Runs one exchange with the message-of-the-day server. ConnectMotd opens a socket and starts a
 * worker that connects, passing its status lines and its result back through the worker link. On
 * success the socket becomes non-blocking and is watched. Each readable event drains it into a
 * CMotdReader until the reply is complete, refused or closed. OnMotdDone then closes the socket
 * and drops the reader, so a later ConnectMotd can start over. m_fd >= 0 marks an exchange in
 * progress.
 */
#include "motd/MotdClient.h"

#include "platform/EventLoop.h"
#include "platform/Tcp.h"
#include "platform/UiHost.h"
#include "profile/ConnectSettings.h"
#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"

#include <algorithm>
#include <sys/socket.h>

namespace {

constexpr char MESSAGE_PREFIX[] = "ZadOvid: ";

} // namespace

CMotdClient::CMotdClient(CZezConfig& config, UiHost& ui, EventLoop& loop, CMudScreen& screen)
    : m_config(config), m_ui(ui), m_loop(loop), m_screen(screen), m_dialer(tcp::Connect),
      m_resolver(tcp::ResolveForSocks), m_worker(loop) {}

CMotdClient::~CMotdClient() {
    CloseSocket();
}

void CMotdClient::Status(std::string_view text) {
    m_ui.StatusLine(text);
}

void CMotdClient::ConnectMotd() {
    const std::string where = m_config.MotdIP + ":" + m_config.MotdPort;
    // A second request while the worker is connecting only prints a note on the screen.
    if (m_worker.Running()) {
        m_screen.AddLocalText("ZadOvid: Currently attempting connection to " + where + " ... \r\n");
        return;
    }
    // A socket still waiting for its reply makes a new request a silent no-op.
    if (m_fd >= 0) {
        return;
    }
    Status("ZadOvid: Connecting to MOTD server at " + where + " ...");
    m_fd = tcp::CreateSocket(SEND_BUFFER_BYTES);
    if (m_fd < 0) {
        Status(tcp::SocketErrorText(tcp::LastError()));
        return;
    }
    MotdConnectJob job;
    job.fd = m_fd;
    job.host = m_config.MotdIP;
    job.port = m_config.MotdPort;
    CopyConnectSettings(m_config, job);
    job.prefix = MESSAGE_PREFIX;
    job.dial = m_dialer;
    job.resolve = m_resolver;
    // The job's callbacks never call Status or OnMotdConnected directly; they pass that work to
    // the link's Post and Finish.
    m_worker.Start(std::move(job), [this](MotdConnectJob work, const CWorkerLink& link) {
        work.report = [this, link](const std::string& text) {
            link.Post([this, text] { Status(text); });
        };
        work.done = [this, link](bool ok, int error) {
            link.Finish([this, ok, error] {
                // The worker is joined before the result is handled, so reading never starts
                // beside a live connect.
                JoinConnectThread();
                OnMotdConnected(ok, error);
            });
        };
        Thread_MotdConnect(work);
    });
}

void CMotdClient::JoinConnectThread() {
    // The flag makes the next CloseSocket skip closing m_fd, just once.
    if (m_worker.Join(CONNECT_JOIN_MS) == CWorker::JoinResult::LeftRunning) {
        // Stuck in a name look-up: its socket stays open so that it can never connect a
        // descriptor reused since.
        m_leakSocket = true;
    }
}

void CMotdClient::OnMotdConnected(bool ok, int error) {
    if (!ok) {
        CloseSocket();
        Status("ZadOvid: Connection failed...");
        // An error code of zero or less has no text to show.
        if (error > 0) {
            Status(tcp::SocketErrorText(error));
        }
        return;
    }
    m_pReader = std::make_unique<CMotdReader>();
    // Read without blocking: a server that stalls halfway never holds up the window.
    tcp::SetNonBlocking(m_fd, true);
    m_loop.WatchSocket(
        m_fd, [this] { OnReceive(0); }, [this] { OnReceive(tcp::NOT_CONNECTED); });
}

void CMotdClient::OnReceive(int errorCode) {
    if (errorCode != 0) {
        Status("ZadOvidSocket: OnReceive error.");
        OnMotdDone();
        return;
    }
    std::uint8_t buffer[READ_SIZE];
    // Drains the socket until it would block, fails or closes. m_fd is rechecked because
    // HandleReceived may end the exchange and set it to -1.
    while (m_fd >= 0) {
        const long n = tcp::Receive(m_fd, buffer, sizeof buffer);
        if (n < 0 && tcp::LastError() == tcp::WOULD_BLOCK) {
            return;
        }
        if (n < 0) {
            Status("ZadOvidSocket: OnReceive error.");
            OnMotdDone();
            return;
        }
        if (n == 0) {
            HandleClosed();
            return;
        }
        HandleReceived({buffer, static_cast<std::size_t>(n)});
    }
}

void CMotdClient::HandleReceived(std::span<const std::uint8_t> bytes) {
    if (!m_pReader || m_pReader->Status() != CMotdReader::State::Reading) {
        return;
    }
    CMotdReader& reader = *m_pReader;
    // The size line is shown once, on the first Feed after which the text length is known.
    const bool lengthWasKnown = reader.TextLengthKnown();
    reader.Feed(bytes);
    if (!lengthWasKnown && reader.TextLengthKnown()) {
        Status("ZadOvid: Getting MOTD from " + m_config.MotdIP + " " + m_config.MotdPort + " (" +
               std::to_string(reader.TextLength()) + " bytes)...");
    }
    ReportProgress();
    switch (reader.Status()) {
    case CMotdReader::State::Reading:
        return;
    case CMotdReader::State::Refused:
        Status("ZadOvid: Receive error from MOTD server (" +
               std::string(MotdFieldName(reader.Field())) + ").");
        break;
    case CMotdReader::State::Complete:
        ShowReply();
        break;
    }
    // Both a refused and a complete reply end the exchange.
    OnMotdDone();
}

void CMotdClient::ReportProgress() {
    const CMotdReader& reader = *m_pReader;
    // Without a host, or for texts of 512 bytes or fewer, no progress is reported.
    if (m_host == nullptr || !reader.TextLengthKnown() ||
        reader.TextExpected() <= PROGRESS_MIN_BYTES) {
        return;
    }
    m_host->MotdProgress(reader.TextReceived(), reader.TextExpected());
}

void CMotdClient::ShowReply() {
    MotdReply reply = m_pReader->Reply();
    reply.text = MotdDisplayText(reply.text);
    // The address ends at a 0 byte, as the text does.
    reply.address.resize(std::min(reply.address.find('\0'), reply.address.size()));
    if (m_host != nullptr) {
        m_host->ShowMotd(reply);
    }
    if (reply.OffersUpdate()) {
        m_screen.Bell();
    }
}

void CMotdClient::HandleClosed() {
    // A close in the middle of a reply names the field being read. After completion the reader is
    // already gone, so nothing is reported.
    if (m_pReader && m_pReader->Status() == CMotdReader::State::Reading) {
        Status("ZadOvid: Connection closed by MOTD server...");
        Status("ZadOvid: Receive error from MOTD server (" +
               std::string(MotdFieldName(m_pReader->Field())) + ").");
    }
    OnMotdDone();
}

void CMotdClient::OnMotdDone() {
    // Only an exchange that was still open reports completion, so repeated calls print nothing.
    const bool wasOpen = m_fd >= 0 || m_pReader;
    CloseSocket();
    m_pReader.reset();
    if (wasOpen && m_config.ClientDebug) {
        Status("ZadOvid: MOTD complete...");
    }
}

void CMotdClient::CloseSocket() {
    if (m_fd >= 0) {
        // The socket is unwatched first, so the loop never sees a closed descriptor.
        m_loop.UnwatchSocket(m_fd);
        // Wakes a worker blocked on the socket before it is closed under it.
        shutdown(m_fd, SHUT_RDWR);
    }
    if (m_worker.Running()) {
        JoinConnectThread();
    }
    // A leaked socket is skipped once, and then m_fd is forgotten all the same.
    if (m_leakSocket) {
        m_leakSocket = false;
    } else {
        tcp::CloseSocket(m_fd);
    }
    m_fd = -1;
}
