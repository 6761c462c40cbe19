#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <type_traits>

// A listening socket on 127.0.0.1 (or ::1) with one accepted connection, for tests that need a
// real peer. Every wait is bounded.
class LoopbackServer {
public:
    static constexpr int WAIT_MS = 5000;

    // On ::1 with AF_INET6.
    explicit LoopbackServer(int family = AF_INET) {
        m_listen = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The kernel picks a free port; it is usually a high one, which the client takes.
        if (family == AF_INET6) {
            sockaddr_in6 address{};
            address.sin6_family = AF_INET6;
            address.sin6_addr = in6addr_loopback;
            m_port = Bind(address);
        } else {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            m_port = Bind(address);
        }
        listen(m_listen, 4);
    }
    ~LoopbackServer() {
        CloseClient();
        close(m_listen);
    }

    std::string Port() const { return std::to_string(m_port); }

    bool Accept() {
        pollfd p{m_listen, POLLIN, 0};
        if (poll(&p, 1, WAIT_MS) <= 0) {
            return false;
        }
        m_client = accept(m_listen, nullptr, nullptr);
        return m_client >= 0;
    }

    void Send(const std::string& bytes) const {
        [[maybe_unused]] const ssize_t n = send(m_client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    // Reads until `count` bytes have come or the wait runs out.
    std::string Read(std::size_t count) const {
        std::string out;
        while (out.size() < count) {
            pollfd p{m_client, POLLIN, 0};
            if (poll(&p, 1, WAIT_MS) <= 0) {
                break;
            }
            char buffer[4096];
            const ssize_t n =
                recv(m_client, buffer, std::min(sizeof buffer, count - out.size()), 0);
            if (n <= 0) {
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

    // What has arrived so far, without waiting.
    std::string ReadAvailable() const {
        std::string out;
        char buffer[65536];
        for (;;) {
            const ssize_t n = recv(m_client, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) {
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

    void CloseClient() {
        if (m_client >= 0) {
            close(m_client);
            m_client = -1;
        }
    }

    // A port with nothing listening on it.
    static std::string ClosedPort() {
        LoopbackServer temporary;
        return temporary.Port();
    }

private:
    template <typename Address> std::uint16_t Bind(Address& address) {
        socklen_t length = sizeof address;
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return 0;
        }
        if constexpr (std::is_same_v<Address, sockaddr_in6>) {
            return ntohs(address.sin6_port);
        } else {
            return ntohs(address.sin_port);
        }
    }

    int m_listen = -1;
    int m_client = -1;
    std::uint16_t m_port = 0;
};
