/*
 * Opens a TCP listening socket from a textual IPv4 or IPv6 address and a port. ReadAddress turns
 * the text into a socket address of the matching family, OpenListener creates, binds and listens
 * on a socket of that family, and BoundPort reads back the port actually taken, which matters when
 * port 0 lets the kernel choose.
 */
#include "StandinListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The bind address in either family, with its port.
struct ListenAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family = AF_UNSPEC;
};

bool ReadAddress(const std::string& text, std::uint16_t port, ListenAddress& out) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    if (inet_pton(AF_INET, text.c_str(), &v4.sin_addr) == 1) {
        std::memcpy(&out.storage, &v4, sizeof v4);
        out.length = sizeof v4;
        out.family = AF_INET;
        return true;
    }
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    if (inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr) == 1) {
        std::memcpy(&out.storage, &v6, sizeof v6);
        out.length = sizeof v6;
        out.family = AF_INET6;
        return true;
    }
    return false;
}

std::uint16_t BoundPort(int fd) {
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    // The port is asked of the kernel rather than taken from the request, so port 0 yields the one
    // it assigned.
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    if (bound.ss_family == AF_INET6) {
        sockaddr_in6 v6{};
        std::memcpy(&v6, &bound, sizeof v6);
        return ntohs(v6.sin6_port);
    }
    sockaddr_in v4{};
    std::memcpy(&v4, &bound, sizeof v4);
    return ntohs(v4.sin_port);
}

} // namespace

int OpenListener(const std::string& bindAddress, std::uint16_t port, int backlog, bool nonBlocking,
                 std::uint16_t& boundPort, std::string& error, const std::string& place) {
    ListenAddress address;
    if (!ReadAddress(bindAddress, port, address)) {
        error = "not an IPv4 or IPv6 address: " + bindAddress;
        return -1;
    }
    const int fd =
        socket(address.family, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    const int on = 1;
    // The calls short-circuit, so errno still holds the reason of the first call that failed when
    // the message is built.
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0 ||
        listen(fd, backlog) != 0) {
        error = "cannot listen" + place + ": " + std::strerror(errno);
        if (fd >= 0) {
            close(fd);
        }
        return -1;
    }
    boundPort = BoundPort(fd);
    return fd;
}
