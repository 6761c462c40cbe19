/*
 * An in-process loopback TCP server that stands in for the remote end during a replay. The
 * constructor listens on a kernel-chosen loopback port. Dialer gives the client a connect function
 * that ignores the host and port it is given and dials that port instead, and Resolver only parses
 * dotted addresses. The runner polls Service, which accepts a pending connection and drains
 * readable bytes. While a SOCKS handshake is awaited, those bytes go to AnswerSocks, which answers
 * SOCKS4 once its request is complete or steps through SOCKS5 in AnswerSocks5. Other received
 * bytes are read and dropped.
 */
#include "ReplayPeer.h"

#include "platform/Tcp.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int LISTEN_BACKLOG = 4;
// The SOCKS4 fixed part before the user id: version, command, a 2-byte port and a 4-byte IPv4
// address.
constexpr std::size_t SOCKS_HEADER_SIZE = 8;
constexpr std::size_t SOCKS_REPLY_SIZE = 8;
constexpr std::uint8_t SOCKS_REPLY_VERSION = 0;
constexpr std::uint8_t SOCKS5_VERSION = 5;
constexpr std::uint8_t SOCKS5_METHOD_NONE = 0;
constexpr std::uint8_t SOCKS5_METHOD_PASSWORD = 2;
constexpr std::uint8_t SOCKS5_PASSWORD_VERSION = 1;
constexpr std::uint8_t SOCKS5_GRANTED = 0;
constexpr std::uint8_t SOCKS5_ADDRESS_IPV4 = 1;
constexpr std::uint8_t SOCKS5_ADDRESS_NAME = 3;
constexpr std::uint8_t SOCKS5_ADDRESS_IPV6 = 4;
constexpr std::size_t SOCKS5_IPV4_SIZE = 4;
constexpr std::size_t SOCKS5_IPV6_SIZE = 16;
// VER CMD RSV ATYP, then the address and a 2-byte port.
constexpr std::size_t SOCKS5_REQUEST_HEAD = 4;
constexpr std::size_t SOCKS5_PORT_SIZE = 2;
// The granted reply names 0.0.0.0:0 as the bound address.
constexpr std::size_t SOCKS5_REPLY_SIZE = 10;
constexpr std::size_t DRAIN_SIZE = 4096;

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

} // namespace

// Port 0 lets the kernel choose, and getsockname reads the choice back into m_port. Any failing
// call throws. The socket is non-blocking, so Accept returns at once when no connection is
// pending.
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
    // The host and port arguments are ignored: every dial goes to this peer's loopback port.
    // connect is retried on EINTR, and the errno is then mapped to the tcp error code.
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
    // Only dotted IPv4 text resolves; inet_addr returns INADDR_NONE for anything else, including
    // names.
    return [](const std::string& host) { return inet_addr(host.c_str()); };
}

void CReplayPeer::Accept() {
    // With no pending connection, the non-blocking accept fails and the current connection is
    // kept.
    const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        return;
    }
    // A new connection replaces one the client has given up.
    Close();
    m_fd = fd;
    m_everAccepted = true;
    // Each new connection starts its own handshake state from the latest SOCKS expectation.
    m_awaitSocks = m_nextIsSocks;
    m_socksRequest.clear();
    m_socks5Stage = Socks5Stage::Greeting;
}

void CReplayPeer::Service() {
    Accept();
    if (m_fd < 0) {
        return;
    }
    std::uint8_t buffer[DRAIN_SIZE];
    for (;;) {
        // The socket is non-blocking, so this loop drains everything readable and stops when recv
        // reports a closed peer (0) or no more data (-1).
        const long n = recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        // Once the handshake is answered, received bytes are read and dropped.
        if (m_awaitSocks) {
            m_socksRequest.insert(m_socksRequest.end(), buffer, buffer + n);
            AnswerSocks();
        }
    }
}

void CReplayPeer::AnswerSocks() {
    // The exchange is treated as SOCKS5 once past the greeting stage, or when the first byte is 5.
    // Otherwise it is treated as SOCKS4.
    if (m_socks5Stage != Socks5Stage::Greeting ||
        (!m_socksRequest.empty() && m_socksRequest.front() == SOCKS5_VERSION)) {
        AnswerSocks5();
        return;
    }
    // Complete once the user id's terminating 0 has come.
    if (m_socksRequest.size() <= SOCKS_HEADER_SIZE || m_socksRequest.back() != 0) {
        return;
    }
    m_awaitSocks = false;
    // The remaining six bytes (port and address) are zero-filled by aggregate initialisation.
    std::uint8_t reply[SOCKS_REPLY_SIZE] = {SOCKS_REPLY_VERSION, m_socksReply};
    static_cast<void>(Send({reinterpret_cast<const char*>(reply), sizeof reply}));
    m_socksRequest.clear();
}

// The size of the SOCKS5 message at the start of the request bytes for this stage, or 0
// while it is incomplete.
std::size_t CReplayPeer::Socks5MessageSize() const {
    const std::vector<std::uint8_t>& in = m_socksRequest;
    switch (m_socks5Stage) {
    case Socks5Stage::Greeting:
        // Greeting: version, method count and the methods. For example, 05 02 00 02 is 4 bytes.
        return in.size() >= 2 && in.size() >= 2u + in[1] ? 2u + in[1] : 0;
    case Socks5Stage::Login: {
        if (in.size() < 2 || in.size() < 3u + in[1]) {
            return 0;
        }
        // Login: version, name length, name, password length, password. For example, a 4-byte name
        // and a 3-byte password give 3 + 4 + 3 = 10.
        const std::size_t size = 3u + in[1] + in[2u + in[1]];
        return in.size() >= size ? size : 0;
    }
    case Socks5Stage::Request: {
        if (in.size() < SOCKS5_REQUEST_HEAD + 1) {
            return 0;
        }
        // Otherwise byte 4 is taken as a name length plus its own length byte. An 11-byte name
        // gives 4 + 12 + 2 = 18 bytes, while an IPv4 request gives 4 + 4 + 2 = 10.
        std::size_t address = in[SOCKS5_REQUEST_HEAD] + 1u;
        if (in[3] == SOCKS5_ADDRESS_IPV4) {
            address = SOCKS5_IPV4_SIZE;
        } else if (in[3] == SOCKS5_ADDRESS_IPV6) {
            address = SOCKS5_IPV6_SIZE;
        } else if (in[3] != SOCKS5_ADDRESS_NAME) {
            // With an unrecognised address type, all the buffered bytes count as one message.
            return in.size();
        }
        const std::size_t size = SOCKS5_REQUEST_HEAD + address + SOCKS5_PORT_SIZE;
        return in.size() >= size ? size : 0;
    }
    }
    return 0;
}

// A SOCKS5 proxy that takes anyone: it picks the user name and password method when
// offered (and takes any), then answers the request with the reply code the scenario
// set, the SOCKS4 "granted" standing for SOCKS5's.
void CReplayPeer::AnswerSocks5() {
    // Handles as many complete messages as are buffered, in order. A partial message stays
    // buffered until a later Service call completes it.
    for (std::size_t size = Socks5MessageSize(); size > 0; size = Socks5MessageSize()) {
        const std::vector<std::uint8_t> message(m_socksRequest.begin(),
                                                m_socksRequest.begin() + static_cast<long>(size));
        m_socksRequest.erase(m_socksRequest.begin(),
                             m_socksRequest.begin() + static_cast<long>(size));
        switch (m_socks5Stage) {
        case Socks5Stage::Greeting: {
            // The methods start after the version and count bytes.
            const bool password = std::find(message.begin() + 2, message.end(),
                                            SOCKS5_METHOD_PASSWORD) != message.end();
            const std::uint8_t reply[] = {SOCKS5_VERSION,
                                          password ? SOCKS5_METHOD_PASSWORD : SOCKS5_METHOD_NONE};
            static_cast<void>(Send({reinterpret_cast<const char*>(reply), sizeof reply}));
            m_socks5Stage = password ? Socks5Stage::Login : Socks5Stage::Request;
            break;
        }
        case Socks5Stage::Login: {
            const std::uint8_t reply[] = {SOCKS5_PASSWORD_VERSION, SOCKS5_GRANTED};
            static_cast<void>(Send({reinterpret_cast<const char*>(reply), sizeof reply}));
            m_socks5Stage = Socks5Stage::Request;
            break;
        }
        case Socks5Stage::Request: {
            // A granted reply is sent as SOCKS5's success code. Any other reply code set for the
            // scenario is passed through unchanged.
            const std::uint8_t code =
                m_socksReply == tcp::SOCKS_GRANTED ? SOCKS5_GRANTED : m_socksReply;
            std::uint8_t reply[SOCKS5_REPLY_SIZE] = {SOCKS5_VERSION, code, 0, SOCKS5_ADDRESS_IPV4};
            static_cast<void>(Send({reinterpret_cast<const char*>(reply), sizeof reply}));
            m_awaitSocks = false;
            // Bytes buffered past the request are dropped, and the handshake is finished.
            m_socksRequest.clear();
            return;
        }
        }
    }
}

bool CReplayPeer::Send(std::string_view bytes) {
    // Loops over partial writes until every byte is sent or the connection is gone.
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
    // Returns false when there is no connection, even when there was nothing to send.
    return m_fd >= 0;
}

// Safe to call repeatedly: m_fd is reset to -1, so a second call does nothing.
void CReplayPeer::Close() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}
