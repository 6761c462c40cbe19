#include "ReplayPeer.h"

#include "platform/Tcp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int LISTEN_BACKLOG = 4;
constexpr std::size_t SOCKS_HEADER_SIZE = 8;
constexpr std::size_t SOCKS_REPLY_SIZE = 8;
constexpr std::uint8_t SOCKS_REPLY_VERSION = 0;
constexpr std::size_t DRAIN_SIZE = 4096;

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

} // namespace

CReplayPeer::CReplayPeer() : m_socksReply(tcp::SOCKS_GRANTED) {
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (m_listenFd < 0 ||
        bind(m_listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listenFd, LISTEN_BACKLOG) != 0 ||
        getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the in-process server cannot listen on the loopback interface");
    }
    m_port = ntohs(address.sin_port);
}

CReplayPeer::~CReplayPeer() {
    Close();
    if (m_listenFd >= 0) {
        close(m_listenFd);
    }
}

MudDialer CReplayPeer::Dialer() {
    const std::uint16_t port = m_port;
    return [port](int fd, const std::string& /*host*/, const std::string& /*port*/) {
        const sockaddr_in address = Loopback(port);
        int result;
        do {
            result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        } while (result < 0 && errno == EINTR);
        return result < 0 ? tcp::ErrorFromErrno(errno) : tcp::NO_ERROR_CODE;
    };
}

MudResolver CReplayPeer::Resolver() {
    return [](const std::string& host) { return inet_addr(host.c_str()); };
}

void CReplayPeer::Accept() {
    const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        return;
    }
    // A new connection replaces one the client has given up.
    Close();
    m_fd = fd;
    m_everAccepted = true;
    m_awaitSocks = m_nextIsSocks;
    m_socksRequest.clear();
}

void CReplayPeer::Service() {
    Accept();
    if (m_fd < 0) {
        return;
    }
    std::uint8_t buffer[DRAIN_SIZE];
    for (;;) {
        const long n = recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        if (m_awaitSocks) {
            m_socksRequest.insert(m_socksRequest.end(), buffer, buffer + n);
            AnswerSocks();
        }
    }
}

void CReplayPeer::AnswerSocks() {
    // Complete once the user id's terminating 0 has come.
    if (m_socksRequest.size() <= SOCKS_HEADER_SIZE || m_socksRequest.back() != 0) {
        return;
    }
    m_awaitSocks = false;
    std::uint8_t reply[SOCKS_REPLY_SIZE] = {SOCKS_REPLY_VERSION, m_socksReply};
    static_cast<void>(Send({reinterpret_cast<const char*>(reply), sizeof reply}));
    m_socksRequest.clear();
}

bool CReplayPeer::Send(std::string_view bytes) {
    while (m_fd >= 0 && !bytes.empty()) {
        const long n = send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // Gone, or full: the runner hands over one read at a time, so a full socket
            // means the client has stopped reading.
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return m_fd >= 0;
}

void CReplayPeer::Close() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}
