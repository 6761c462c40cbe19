#include "platform/Tcp.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// The resolver's h_errno value of this name (1) would stand in for our code of it.
#undef HOST_NOT_FOUND

namespace tcp {
namespace {

thread_local int t_lastError = NO_ERROR_CODE;

struct ErrorEntry {
    int errnoValue;
    int code;
};

constexpr std::array<ErrorEntry, 21> ERRNO_CODES = {{
    {EFAULT, 10014},      {EINVAL, 10022},       {EMFILE, 10024},     {EWOULDBLOCK, 10035},
    {EINPROGRESS, 10036}, {EALREADY, 10037},     {EOPNOTSUPP, 10045}, {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050},    {ENETUNREACH, 10051},  {ENETRESET, 10052},  {ECONNABORTED, 10053},
    {ECONNRESET, 10054},  {ENOBUFS, 10055},      {EISCONN, 10056},    {ENOTCONN, 10057},
    {ETIMEDOUT, 10060},   {ECONNREFUSED, 10061}, {EHOSTDOWN, 10064},  {EHOSTUNREACH, 10065},
    {EPIPE, 10054},
}};

struct TextEntry {
    int code;
    const char* text;
};

constexpr std::array<TextEntry, 25> ERROR_TEXTS = {{
    {10014, "Bad address."},
    {10022, "Invalid argument."},
    {10024, "Too many open files."},
    {10035, "Resource temporarily unavailable."},
    {10036, "Operation now in progress."},
    {10037, "Operation already in progress."},
    {10045, "Operation not supported."},
    {10049, "Cannot assign requested address."},
    {10050, "Network is down."},
    {10051, "Network is unreachable."},
    {10052, "Network dropped connection on reset."},
    {10053, "Connection attempt aborted."},
    {10054, "Connection reset by peer."},
    {10055, "No buffer space available."},
    {10056, "Socket already connected."},
    {10057, "Socket is not connected."},
    {10060, "Connection timed out."},
    {10061, "Connection refused."},
    {10064, "Host down."},
    {10065, "No route to host."},
    {10091, "Network subsystem not available."},
    {10093, "Winsock not yet initialized."},
    {10101, "Graceful shutdown in progress."},
    {11001, "Host not found."},
    {11002, "Host not found (try again)."},
}};

constexpr int HOST_NOT_FOUND_TRY_AGAIN = 11002;
constexpr std::uint8_t SOCKS_VERSION = 4;
constexpr std::uint8_t SOCKS_CONNECT = 1;
constexpr std::size_t SOCKS_HEADER_SIZE = 8;
constexpr std::size_t SOCKS_REPLY_SIZE = 8;
constexpr std::size_t SOCKS_STATUS_OFFSET = 1;

int Fail(int code) {
    t_lastError = code;
    return code;
}

int FailErrno() {
    return Fail(ErrorFromErrno(errno));
}

struct AddressListFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListFree>;

// A literal IPv6 address may be written in brackets, as in a link; the look-up wants it
// bare.
std::string BareHost(const std::string& host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        return host.substr(1, host.size() - 2);
    }
    return host;
}

// Looks up the stream addresses of a host of the given family; returns an error code.
int Lookup(const std::string& host, const std::string& port, int family, AddressList& out) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    const int status = getaddrinfo(BareHost(host).c_str(), port.c_str(), &hints, &result);
    out.reset(result);
    if (status != 0 || result == nullptr) {
        return Fail(status == EAI_AGAIN ? HOST_NOT_FOUND_TRY_AGAIN : HOST_NOT_FOUND);
    }
    return NO_ERROR_CODE;
}

// IPv4 addresses first, each family in the resolver's order: a host that has an IPv4
// address is reached the way it always was, and IPv6 is tried only after it.
std::vector<const addrinfo*> ConnectOrder(const addrinfo* list) {
    std::vector<const addrinfo*> order;
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        order.push_back(entry);
    }
    std::stable_partition(order.begin(), order.end(),
                          [](const addrinfo* entry) { return entry->ai_family == AF_INET; });
    return order;
}

// Failures that say only that this one address cannot be reached, so that the next one
// is worth a try. Anything else, such as the owner shutting the socket down to cancel
// the connect, ends the attempt.
bool TryNextAddress(int err) {
    switch (err) {
    case ECONNREFUSED:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ENETDOWN:
    case ETIMEDOUT:
    case EADDRNOTAVAIL:
    case EAFNOSUPPORT:
        return true;
    default:
        return false;
    }
}

int SocketFamily(int fd) {
    int family = AF_UNSPEC;
    socklen_t length = sizeof family;
    getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &family, &length);
    return family;
}

// Puts a fresh socket of the family on the descriptor number fd, with fd's send buffer,
// linger and blocking mode: the owner keeps its descriptor whichever address answers.
bool ReplaceSocket(int fd, int family) {
    const int fresh = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fresh < 0) {
        FailErrno();
        return false;
    }
    linger lingerOption{};
    socklen_t length = sizeof lingerOption;
    if (getsockopt(fd, SOL_SOCKET, SO_LINGER, &lingerOption, &length) == 0) {
        setsockopt(fresh, SOL_SOCKET, SO_LINGER, &lingerOption, sizeof lingerOption);
    }
    int sendBuffer = 0;
    length = sizeof sendBuffer;
    if (getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, &length) == 0) {
        // Linux reports twice the size it was asked for; a kernel that does not gets the
        // size as reported.
        const int halved = sendBuffer / 2;
        setsockopt(fresh, SOL_SOCKET, SO_SNDBUF, &halved, sizeof halved);
        int got = 0;
        length = sizeof got;
        if (getsockopt(fresh, SOL_SOCKET, SO_SNDBUF, &got, &length) == 0 && got != sendBuffer) {
            setsockopt(fresh, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        }
    }
    const int flags = fcntl(fd, F_GETFL, 0);
    const bool copied =
        (flags < 0 || fcntl(fresh, F_SETFL, flags) == 0) && dup3(fresh, fd, O_CLOEXEC) >= 0;
    if (!copied) {
        FailErrno();
    }
    close(fresh);
    return copied;
}

} // namespace

bool SendAll(int fd, const std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const long n = Send(fd, bytes, length);
        if (n <= 0) {
            return false;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReceiveAll(int fd, std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const long n = Receive(fd, bytes, length);
        if (n <= 0) {
            if (n == 0) {
                Fail(10054);
            }
            return false;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

int LastError() {
    return t_lastError;
}

void SetLastError(int code) {
    t_lastError = code;
}

int ErrorFromErrno(int err) {
    if (err == EAGAIN) {
        err = EWOULDBLOCK;
    }
    for (const ErrorEntry& entry : ERRNO_CODES) {
        if (entry.errnoValue == err) {
            return entry.code;
        }
    }
    // Anything else keeps its own number, which no known code uses.
    return err;
}

std::string SocketErrorText(int code) {
    for (const TextEntry& entry : ERROR_TEXTS) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    return "Unknown socket error: " + std::to_string(code);
}

int CreateSocket(int sendBufferBytes) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        FailErrno();
        return -1;
    }
    // Closing drops unsent data at once rather than lingering.
    linger noLinger{0, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBufferBytes, sizeof sendBufferBytes);
    return fd;
}

void CloseSocket(int fd) {
    if (fd >= 0) {
        close(fd);
    }
}

bool SetNonBlocking(int fd, bool nonBlocking) {
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) {
        FailErrno();
        return false;
    }
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (fcntl(fd, F_SETFL, wanted) < 0) {
        FailErrno();
        return false;
    }
    return true;
}

int Connect(int fd, const std::string& host, const std::string& port) {
    const int errorBefore = t_lastError;
    AddressList addresses;
    if (const int error = Lookup(host, port, AF_UNSPEC, addresses); error != NO_ERROR_CODE) {
        return error;
    }
    // The first address's failure is the one reported: it is the one a single-address
    // host would have named.
    int firstError = NO_ERROR_CODE;
    bool used = false;
    for (const addrinfo* address : ConnectOrder(addresses.get())) {
        // A socket whose connect failed is not used again.
        if ((used || SocketFamily(fd) != address->ai_family) &&
            !ReplaceSocket(fd, address->ai_family)) {
            firstError = firstError == NO_ERROR_CODE ? t_lastError : firstError;
            break;
        }
        used = true;
        int result;
        do {
            result = connect(fd, address->ai_addr, address->ai_addrlen);
        } while (result < 0 && errno == EINTR);
        if (result == 0) {
            const int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            t_lastError = errorBefore;
            return NO_ERROR_CODE;
        }
        const int err = errno;
        if (firstError == NO_ERROR_CODE) {
            firstError = ErrorFromErrno(err);
        }
        if (!TryNextAddress(err)) {
            break;
        }
    }
    return Fail(firstError);
}

std::uint32_t ResolveForSocks(const std::string& host) {
    AddressList addresses;
    if (Lookup(host, "0", AF_INET, addresses) == NO_ERROR_CODE) {
        return reinterpret_cast<const sockaddr_in*>(addresses->ai_addr)->sin_addr.s_addr;
    }
    return inet_addr(host.c_str());
}

int Socks4Connect(int fd, std::uint32_t address, std::uint16_t port, std::string_view userId) {
    std::uint8_t request[SOCKS_HEADER_SIZE];
    request[0] = SOCKS_VERSION;
    request[1] = SOCKS_CONNECT;
    const std::uint16_t networkPort = htons(port);
    std::memcpy(request + 2, &networkPort, sizeof networkPort);
    std::memcpy(request + 4, &address, sizeof address);
    if (!SendAll(fd, request, sizeof request)) {
        return -1;
    }
    std::string user(userId);
    user.push_back('\0');
    if (!SendAll(fd, reinterpret_cast<const std::uint8_t*>(user.data()), user.size())) {
        return -1;
    }
    std::uint8_t reply[SOCKS_REPLY_SIZE];
    if (!ReceiveAll(fd, reply, sizeof reply)) {
        return -1;
    }
    return reply[SOCKS_STATUS_OFFSET];
}

long Send(int fd, const std::uint8_t* bytes, std::size_t length) {
    ssize_t n;
    do {
        n = send(fd, bytes, length, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        FailErrno();
        return -1;
    }
    return static_cast<long>(n);
}

long Receive(int fd, std::uint8_t* bytes, std::size_t length) {
    ssize_t n;
    do {
        n = recv(fd, bytes, length, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        FailErrno();
        return -1;
    }
    return static_cast<long>(n);
}

bool WaitWritable(int fd, int timeoutMs) {
    pollfd p{fd, POLLOUT, 0};
    int ready;
    do {
        ready = poll(&p, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (p.revents & POLLOUT) != 0;
}

} // namespace tcp
