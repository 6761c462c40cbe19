/*
 * Runs the MUD port as one poll() loop over the listening socket, every connected client and, when
 * set, the message-of-the-day socket. After Listen, Run serves rounds until the stop flag is set.
 * Each round lets the game pump floods, then polls, then reads and runs complete lines, then
 * accepts newcomers and flushes every client; dead or quitting clients are dropped last. The
 * client list is shared by reference with the game, which is told of each connect, line and
 * disconnect.
 */
#include "StandinServer.h"

#include "StandinListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// How long the loop sleeps at most before it looks at the stop flag again.
constexpr int STOP_CHECK_MS = 250;

} // namespace

// m_game is handed a reference to m_clients. The header declares m_clients before m_game, so the
// list is already constructed when the game receives it.
CStandinServer::CStandinServer(const StandinOptions& options, const CStandinLog& log)
    : m_options(options), m_log(log), m_game(options, log, m_clients) {}

CStandinServer::~CStandinServer() {
    m_clients.clear();
    if (m_listenFd >= 0) {
        close(m_listenFd);
    }
    ReleasePassedOver();
}

void CStandinServer::ReleasePassedOver() {
    for (const int fd : m_passedOver) {
        close(fd);
    }
    m_passedOver.clear();
}

// On failure the current socket and port are left as they were. On success any earlier socket is
// kept open in m_passedOver rather than closed.
bool CStandinServer::Listen(std::string& error) {
    std::uint16_t port = 0;
    const int fd =
        OpenListener(m_options.bindAddress, m_options.port, LISTEN_BACKLOG, true, port, error);
    if (fd < 0) {
        return false;
    }
    if (m_listenFd >= 0) {
        m_passedOver.push_back(m_listenFd);
    }
    m_listenFd = fd;
    m_port = port;
    return true;
}

// Accepts until accept4 reports an error, so every connection queued since the poll is taken in
// one call. Ids count up from 1, and TCP_NODELAY lets short replies go out without waiting.
void CStandinServer::Accept() {
    for (;;) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd = accept4(m_listenFd, reinterpret_cast<sockaddr*>(&peer), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return; // nothing more waiting (or a transient error: poll tells us again)
        }
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        char host[INET_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET, &peer.sin_addr, host, sizeof host);
        auto client = std::make_unique<CStandinClient>(fd, m_nextId++);
        m_log.Info("client " + std::to_string(client->Id()) + " connected from " + host + ":" +
                   std::to_string(ntohs(peer.sin_port)));
        m_clients.push_back(std::move(client));
        m_game.OnConnect(*m_clients.back());
    }
}

// A recv error of EAGAIN, EWOULDBLOCK or EINTR keeps the client, while any other error or a
// zero-byte read returns false. Lines run only until the client starts quitting, so text after a
// quit is not acted on.
bool CStandinServer::Read(CStandinClient& client) {
    std::uint8_t buffer[READ_SIZE];
    const ssize_t got = recv(client.Fd(), buffer, sizeof buffer, 0);
    if (got < 0) {
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
    if (got == 0) {
        return false;
    }
    client.Receive(buffer, static_cast<std::size_t>(got));
    while (!client.quitting) {
        const std::optional<std::string> line = client.NextLine();
        if (!line) {
            break;
        }
        m_game.OnLine(client, *line);
    }
    return true;
}

// The game hears of the disconnect while the client is still in the list. Erasing shifts later
// clients down, which is why Run drops from the highest index.
void CStandinServer::Drop(std::size_t index, const char* why) {
    CStandinClient& client = *m_clients[index];
    m_log.Info("client " + std::to_string(client.Id()) + " dropped: " + why);
    m_game.OnDisconnect(client);
    m_clients.erase(m_clients.begin() + static_cast<long>(index));
}

void CStandinServer::Run(const volatile std::sig_atomic_t& stop) {
    std::vector<pollfd> fds;
    while (!stop) {
        fds.clear();
        // The pollfd order is fixed: entry 0 is the listener, entries 1..n are the clients in list
        // order, and the motd socket comes last when present.
        fds.push_back({m_listenFd, POLLIN, 0});
        for (const auto& client : m_clients) {
            // A running flood always leaves output queued, so poll wakes to continue it.
            m_game.PumpFlood(*client);
            const short events = static_cast<short>(POLLIN | (client->WantsWrite() ? POLLOUT : 0));
            fds.push_back({client->Fd(), events, 0});
        }
        if (m_motd != nullptr) {
            fds.push_back({m_motd->Fd(), POLLIN, 0});
        }
        // Bounded, so that a stop signal landing just before poll is still noticed.
        if (poll(fds.data(), fds.size(), STOP_CHECK_MS) < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_log.Info(std::string("poll failed: ") + std::strerror(errno));
            return;
        }
        // Clients are handled by the snapshot taken for poll; new ones wait for the next round.
        const std::size_t polled = m_clients.size();
        if (m_motd != nullptr && (fds.back().revents & POLLIN)) {
            m_motd->ServeWaiting();
        }
        std::vector<const char*> gone(polled, nullptr);
        for (std::size_t i = 0; i < polled; ++i) {
            const short revents = fds[i + 1].revents;
            CStandinClient& client = *m_clients[i];
            if ((revents & (POLLIN | POLLHUP | POLLERR)) && !Read(client)) {
                gone[i] = "connection closed";
            } else if ((revents & POLLOUT) && !client.Flush()) {
                gone[i] = "write failed";
            }
        }
        if (fds[0].revents & POLLIN) {
            Accept();
        }
        // Flushes every client not already marked gone, including ones just accepted, since one
        // client's line can queue output for others. gone grows to the list's size: for example, 3
        // polled clients plus 1 new one give 4 entries, and index 3 is never skipped.
        for (std::size_t i = 0; i < m_clients.size(); ++i) {
            CStandinClient& client = *m_clients[i];
            if (i < polled && gone[i]) {
                continue;
            }
            if (!client.Flush()) {
                gone.resize(m_clients.size(), nullptr);
                gone[i] = "write failed";
            }
        }
        gone.resize(m_clients.size(), nullptr);
        // Drops from the end, so each erase leaves the indices still to visit valid. A quitting
        // client stays until its queued output is written.
        for (std::size_t i = m_clients.size(); i-- > 0;) {
            const CStandinClient& client = *m_clients[i];
            if (gone[i]) {
                Drop(i, gone[i]);
            } else if (client.Overflowed()) {
                Drop(i, "too far behind reading its output");
            } else if (client.quitting && !client.WantsWrite()) {
                Drop(i, "quit");
            }
        }
    }
}
