/*
 * Runs the client-server connection on a worker thread, one run per Connect. The owner and the run
 * share a Shared object: the socket descriptor, stop and connected flags, a mutex-guarded queue of
 * dblocks to send, counters and a wake-up pipe. The run dials directly or through a SOCKS proxy,
 * then loops sending the queue and polling the socket and the pipe, reassembling frames with
 * CDBlockReader. Its reports travel back through CWorkerLink::Post tagged with a run number, and
 * Send, Stop and EndRun reach the thread by setting flags, filling the queue and writing to the
 * pipe.
 */
#include "sidechannel/ClientLink.h"

#include "platform/Socks5.h"
#include "platform/Tcp.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

namespace {

constexpr int SEND_BUFFER_BYTES = 65536;
// Progress is judged in whole percent of the frame body.
constexpr int PERCENT = 100;
constexpr std::size_t WAKE_DRAIN = 64;

// A SOCKS4 reply code, its status text and whether the connection goes on.
struct SocksAnswer {
    int status;
    const char* message;
    bool ok;
};

constexpr std::array<SocksAnswer, 4> SOCKS_ANSWERS = {{
    {tcp::SOCKS_GRANTED, "SOCKS connection success...", true},
    {tcp::SOCKS_REJECTED, "SOCKS connection failed/rejected (91).", false},
    {tcp::SOCKS_NO_IDENTD, "SOCKS connection failed/rejected - no identd on client (92).", false},
    {tcp::SOCKS_BAD_USERID, "SOCKS connection failed/rejected - mismatched userids (93).", false},
}};

// One run of the network thread.
class CNetworkRun {
public:
    // Only shared is co-owned; the job, the link, the owner's run number and the listener are held
    // by reference and must outlive the run.
    CNetworkRun(const ClientLinkJob& job, std::shared_ptr<CClientLink::Shared> shared,
                const CWorkerLink& link, unsigned generation, const unsigned& currentGeneration,
                ClientLinkListener& listener)
        : m_job(job), m_shared(std::move(shared)), m_link(link), m_generation(generation),
          m_currentGeneration(currentGeneration), m_listener(listener) {}

    // Connects, then reads and sends until the connection ends or is stopped.
    void Run();

private:
    bool Dial(int fd);
    bool Socks5(int fd);
    void Loop(int fd);
    bool ReadAvailable(int fd);
    bool Deliver(CDBlockReader::Status status);
    void SendQueued(int fd);
    bool SendFrame(int fd, const CClientDBlock& block);
    bool WaitWritable(int fd);
    void Progress(std::size_t received, std::size_t expected);
    void Status(std::string_view text);
    void Debug(std::string_view text);
    template <typename F> void Post(F closure);

    const ClientLinkJob& m_job;
    std::shared_ptr<CClientLink::Shared> m_shared;
    const CWorkerLink& m_link;
    unsigned m_generation;
    // The owner's run number, read on the owner's loop only.
    const unsigned& m_currentGeneration;
    ClientLinkListener& m_listener;
    CDBlockReader m_reader;
    // Starts at -1 so the first report of each frame, 0 percent, goes out.
    int m_lastPercent = -1;
};

// Reports of a run that the owner has given up for a newer one are dropped.
template <typename F> void CNetworkRun::Post(F closure) {
    // The closure holds a pointer to the owner's run number and compares it when it runs: a report
    // from run 3 that arrives after Connect raised the number to 4 is dropped.
    m_link.Post([generation = m_generation, current = &m_currentGeneration,
                 closure = std::move(closure)]() mutable {
        if (*current == generation) {
            closure();
        }
    });
}

void CNetworkRun::Status(std::string_view text) {
    const std::string message = CWorkerLink::Message(CClientLink::PREFIX, text);
    ClientLinkListener* listener = &m_listener;
    Post([listener, message] { listener->OnLinkStatus(message); });
}

void CNetworkRun::Debug(std::string_view text) {
    if (m_job.debug) {
        Status(text);
    }
}

void CNetworkRun::Progress(std::size_t received, std::size_t expected) {
    ClientLinkListener* listener = &m_listener;
    Post([listener, received, expected] { listener->OnLinkProgress(received, expected); });
}

// Direct dials go to the host itself; with a proxy the proxy is dialled and the handshake follows,
// SOCKS4 with the address from m_job.resolve and SOCKS5 with the host name. Only a host that is
// not found gets a status; other dial errors just return false.
bool CNetworkRun::Dial(int fd) {
    const std::string port = std::to_string(m_job.port);
    if (!m_job.socks) {
        const int error = m_job.dial(fd, m_job.host, port);
        if (error == tcp::HOST_NOT_FOUND) {
            Status("gethostbyname failed:");
            Status(m_job.host);
        }
        return error == tcp::NO_ERROR_CODE;
    }
    const int error = m_job.dial(fd, m_job.socksIp, m_job.socksPort);
    if (error == tcp::HOST_NOT_FOUND) {
        Status("gethostbyname on SOCKS host failed...");
    }
    if (error != tcp::NO_ERROR_CODE) {
        return false;
    }
    if (m_job.socks5) {
        return Socks5(fd);
    }
    const int status = tcp::Socks4Connect(fd, m_job.resolve(m_job.host),
                                          static_cast<std::uint16_t>(m_job.port), m_job.userId);
    if (status < 0) {
        // The proxy hung up during the exchange: no connection to go on with.
        Status("SOCKS server closed the connection.");
        return false;
    }
    for (const SocksAnswer& answer : SOCKS_ANSWERS) {
        if (answer.status == status) {
            Status(answer.message);
            return answer.ok;
        }
    }
    return true;
}

bool CNetworkRun::Socks5(int fd) {
    const int result = tcp::Socks5Connect(fd, m_job.host, static_cast<std::uint16_t>(m_job.port),
                                          m_job.socksUser, m_job.socksPassword);
    if (result == tcp::SOCKS5_GRANTED) {
        Status("SOCKS connection success...");
        return true;
    }
    // A broken exchange has its own text; other failure codes are named by Socks5FailureText.
    Status(result == tcp::SOCKS5_EXCHANGE_FAILED ? "SOCKS server closed the connection."
                                                 : tcp::Socks5FailureText(result));
    return false;
}

void CNetworkRun::Run() {
    const int fd = tcp::CreateSocket(SEND_BUFFER_BYTES);
    if (fd < 0) {
        Status("socket() failed...");
        return;
    }
    // Published so EndRun can shut it down while the connect blocks.
    m_shared->fd.store(fd);
    tcp::SetNonBlocking(fd, false);
    // Stop is checked after the dial too, for a stop that came during it.
    if (!Dial(fd) || m_shared->stop.load()) {
        // Cleared before closing, so EndRun reading it afterwards finds -1 and skips the shutdown.
        m_shared->fd.store(-1);
        tcp::CloseSocket(fd);
        return;
    }
    m_shared->connected.store(true);
    ClientLinkListener* listener = &m_listener;
    // The matching OnLinkConnect(false) is not posted here: the closure Connect passes to
    // link.Finish reports it once Run returns.
    Post([listener] { listener->OnLinkConnect(true); });
    tcp::SetNonBlocking(fd, true);
    Status("Entering TCP event loop...");
    Loop(fd);
    Status("TCP event loop terminated...");
    m_shared->fd.store(-1);
    tcp::CloseSocket(fd);
    m_shared->connected.store(false);
    const std::lock_guard<std::mutex> guard(m_shared->lock);
    // Dblocks still queued are dropped with the link.
    m_shared->queue.clear();
}

void CNetworkRun::Loop(int fd) {
    while (m_shared->connected.load() && !m_shared->stop.load()) {
        // Sending comes first in each pass, so blocks queued before the loop began go out at once;
        // a failed send clears connected, hence the check after it.
        SendQueued(fd);
        if (!m_shared->connected.load() || m_shared->stop.load()) {
            break;
        }
        std::array<pollfd, 2> waits{{{fd, POLLIN, 0}, {m_shared->wakeRead, POLLIN, 0}}};
        // Waits on the socket and the wake-up pipe for up to IDLE_WAIT_MS; a timeout or EINTR only
        // starts the next pass.
        const int ready = poll(waits.data(), waits.size(), CClientLink::IDLE_WAIT_MS);
        if (ready < 0 && errno != EINTR) {
            Status("poll() failed: " + tcp::SocketErrorText(tcp::ErrorFromErrno(errno)));
            m_shared->stop.store(true);
            break;
        }
        if (ready <= 0) {
            continue;
        }
        if ((waits[1].revents & POLLIN) != 0) {
            std::array<char, WAKE_DRAIN> drain;
            // The pipe is non-blocking, so reading stops once it is empty; left full, it would end
            // every poll at once.
            while (read(m_shared->wakeRead, drain.data(), drain.size()) > 0) {
            }
        }
        // A hangup or error also leads to a read; if that read fails the link is marked closed.
        if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !ReadAvailable(fd)) {
            Debug("Readdblock() failed...");
            m_shared->connected.store(false);
        }
    }
}

bool CNetworkRun::ReadAvailable(int fd) {
    std::array<std::uint8_t, CClientLink::READ_CHUNK> buffer;
    // Reads until the socket has nothing more (WOULD_BLOCK) or a stop is asked; 0 bytes means the
    // server closed.
    while (!m_shared->stop.load()) {
        const long n = tcp::Receive(fd, buffer.data(), buffer.size());
        if (n == 0) {
            Status("Connection closed by server...");
            return false;
        }
        if (n < 0) {
            if (tcp::LastError() == tcp::WOULD_BLOCK) {
                return true;
            }
            Debug("Receive error (fatal)...");
            return false;
        }
        std::size_t offset = 0;
        // One read may hold several frames or part of one; Feed takes at least one byte per call
        // when given any and stops after each complete frame, so this loop advances and delivers
        // each in turn.
        while (offset < static_cast<std::size_t>(n)) {
            std::size_t used = 0;
            const CDBlockReader::Status status =
                m_reader.Feed(buffer.data() + offset, static_cast<std::size_t>(n) - offset, used);
            offset += used;
            if (!Deliver(status)) {
                return false;
            }
        }
        m_shared->bytesHandled.fetch_add(static_cast<std::size_t>(n));
    }
    return true;
}

bool CNetworkRun::Deliver(CDBlockReader::Status status) {
    switch (status) {
    case CDBlockReader::Status::NeedMore: {
        const std::size_t expected = m_reader.BodyExpected();
        // Between frames nothing is reported, which also avoids dividing by 0.
        if (expected == 0) {
            return true;
        }
        // With 1000 bytes expected and 15 received this is 1; only a rise posts, so a frame gives
        // at most one report per whole percent however many reads it takes.
        const int percent = static_cast<int>(m_reader.BodyReceived() * PERCENT / expected);
        if (percent > m_lastPercent) {
            m_lastPercent = percent;
            Progress(m_reader.BodyReceived(), expected);
        }
        return true;
    }
    case CDBlockReader::Status::Block: {
        CClientDBlock block = m_reader.Take();
        const std::size_t size = CClientDBlock::HEADER_SIZE + block.payload.size();
        m_lastPercent = -1;
        Progress(size, size);
        // The block goes into a shared_ptr so the closure carries a pointer, and the listener
        // receives it by move.
        auto shared = std::make_shared<CClientDBlock>(std::move(block));
        ClientLinkListener* listener = &m_listener;
        Post([listener, shared] { listener->OnLinkDBlock(std::move(*shared)); });
        return true;
    }
    case CDBlockReader::Status::Mismatch:
        m_lastPercent = -1;
        Status("Dropped a dblock whose payload length disagrees with its frame.");
        return true;
    // The stream position is lost, so false ends the connection.
    case CDBlockReader::Status::BadLength:
        Status("Invalid dblock length " + std::to_string(m_reader.BadFrameLength()) +
               " (ReadClientDBlock).");
        return false;
    }
    return false;
}

void CNetworkRun::SendQueued(int fd) {
    std::deque<CClientDBlock> batch;
    {
        const std::lock_guard<std::mutex> guard(m_shared->lock);
        // The whole queue is taken at once, so sending runs without the lock and Send does not
        // wait for sends in progress.
        batch.swap(m_shared->queue);
    }
    for (const CClientDBlock& block : batch) {
        // On a stop or a failed send the rest of the batch is dropped; it has already left the
        // shared queue.
        if (m_shared->stop.load() || !SendFrame(fd, block)) {
            return;
        }
        m_shared->sentTotal.fetch_add(1);
    }
}

bool CNetworkRun::SendFrame(int fd, const CClientDBlock& block) {
    Debug("MSGSEND: sending client dblock");
    const std::vector<std::uint8_t> frame = EncodeFrame(block);
    std::size_t sent = 0;
    while (sent < frame.size()) {
        if (m_shared->stop.load()) {
            return false;
        }
        const long n = tcp::Send(fd, frame.data() + sent, frame.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        // On WOULD_BLOCK it waits until writable or woken, then tries again; 0 bytes or any other
        // error is fatal.
        if (n < 0 && tcp::LastError() == tcp::WOULD_BLOCK && WaitWritable(fd)) {
            continue;
        }
        // Half a frame leaves the stream unreadable for the server: the link ends.
        Debug("Send error (fatal)...");
        m_shared->connected.store(false);
        return false;
    }
    return true;
}

// Retries after EINTR; a timeout also returns true, so the caller simply tries the send again.
bool CNetworkRun::WaitWritable(int fd) {
    std::array<pollfd, 2> waits{{{fd, POLLOUT, 0}, {m_shared->wakeRead, POLLIN, 0}}};
    int ready;
    do {
        ready = poll(waits.data(), waits.size(), CClientLink::IDLE_WAIT_MS);
    } while (ready < 0 && errno == EINTR);
    // A wake-up (a new dblock or a stop) returns here too; the caller checks the flags.
    return ready >= 0;
}

} // namespace

// Non-blocking, so Wake never blocks and draining stops when empty; if pipe2 fails both ends stay
// -1 and Connect reports it.
CClientLink::Shared::Shared() {
    std::array<int, 2> fds{-1, -1};
    if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
}

CClientLink::Shared::~Shared() {
    if (wakeRead >= 0) {
        close(wakeRead);
    }
    if (wakeWrite >= 0) {
        close(wakeWrite);
    }
}

void CClientLink::Shared::Wake() const {
    const char one = 1;
    // A full pipe already holds a wake-up.
    static_cast<void>(write(wakeWrite, &one, sizeof one));
}

CClientLink::CClientLink(EventLoop& loop, ClientLinkListener& listener)
    : m_listener(listener), m_shared(std::make_shared<Shared>()), m_worker(loop) {}

CClientLink::~CClientLink() {
    EndRun();
}

// The order matters: the flag first so the thread sees it when woken, then shutdown for a blocked
// connect or send, then the pipe for a waiting poll, then the join.
void CClientLink::EndRun() {
    m_shared->stop.store(true);
    if (const int fd = m_shared->fd.load(); fd >= 0) {
        // Wakes a thread blocked in a connect or a send.
        shutdown(fd, SHUT_RDWR);
    }
    m_shared->Wake();
    m_worker.Join(JOIN_MS);
    const std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->queue.clear();
}

int CClientLink::Connect(ClientLinkJob job) {
    // A live connection is ended and reported at once; a thread still dialling or not yet joined
    // is ended without a report.
    if (m_shared->connected.load()) {
        m_shared->connected.store(false);
        EndRun();
        m_listener.OnLinkConnect(false);
    } else if (HasThread()) {
        EndRun();
    }
    // Raised before the new thread starts, so reports still pending from the old run fail the
    // check in Post and are dropped.
    ++m_generation;
    // A new run gets fresh shared state: a thread that could not be joined keeps its own.
    m_shared = std::make_shared<Shared>();
    m_listener.OnLinkStatus(CWorkerLink::Message(PREFIX, "Kicking off TCP network thread..."));
    if (m_shared->wakeRead < 0) {
        m_listener.OnLinkStatus(CWorkerLink::Message(PREFIX, "socket() failed..."));
        m_listener.OnLinkConnect(false);
        return 1;
    }
    m_worker.Start(std::move(job), [this, shared = m_shared, generation = m_generation](
                                       ClientLinkJob work, const CWorkerLink& link) {
        // m_generation goes in by reference, so each posted closure compares the owner's current
        // number with this run's.
        CNetworkRun run(work, shared, link, generation, m_generation, m_listener);
        run.Run();
        // Passed to link.Finish once Run returns, whichever way the run ended; the closure joins
        // the worker and reports the link down.
        link.Finish([this] {
            m_worker.Join(JOIN_MS);
            m_listener.OnLinkConnect(false);
        });
    });
    return 1;
}

// Blocks wait here until the network thread's next pass takes them; EndRun and the end of a run
// clear the queue, and a new Connect starts with a fresh one.
int CClientLink::Send(CClientDBlock block) {
    {
        const std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->queue.push_back(std::move(block));
        m_shared->queuedTotal.fetch_add(1);
    }
    m_shared->Wake();
    return 1;
}

// Only asks the thread to end: it sees the flag after the wake-up or at its next check, and
// nothing is joined here.
void CClientLink::Stop() {
    m_shared->stop.store(true);
    m_shared->Wake();
}

std::size_t CClientLink::Queued() const {
    const std::lock_guard<std::mutex> guard(m_shared->lock);
    return m_shared->queue.size();
}
