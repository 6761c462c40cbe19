/*
 * Performs the client side of the SOCKS5 handshake on a socket already connected to the proxy. It
 * handles the method choice, the optional user-name and password sign-in, and a CONNECT request
 * for a host and port. Each stage sends one message with SendAll and reads a fixed-size answer
 * with ReceiveAll, and any send or receive failure ends the exchange with SOCKS5_EXCHANGE_FAILED.
 * The result is either the proxy's own reply code or one of the client's own codes, and
 * Socks5FailureText turns either into the line shown to the user.
 */
#include "platform/Socks5.h"

#include "platform/Tcp.h"

#include <arpa/inet.h>
#include <array>
#include <netinet/in.h>
#include <vector>

namespace tcp {
namespace {

constexpr std::uint8_t VERSION = 5;
constexpr std::uint8_t METHOD_NONE = 0;
constexpr std::uint8_t METHOD_PASSWORD = 2;
constexpr std::uint8_t METHOD_REFUSED = 0xFF;
constexpr std::uint8_t PASSWORD_VERSION = 1;
constexpr std::uint8_t PASSWORD_ACCEPTED = 0;
constexpr std::uint8_t COMMAND_CONNECT = 1;
constexpr std::uint8_t RESERVED = 0;
constexpr std::uint8_t ADDRESS_IPV4 = 1;
constexpr std::uint8_t ADDRESS_NAME = 3;
constexpr std::uint8_t ADDRESS_IPV6 = 4;
constexpr std::size_t FIELD_MAX = 255;
constexpr std::size_t IPV4_SIZE = 4;
constexpr std::size_t IPV6_SIZE = 16;
constexpr std::size_t PORT_SIZE = 2;
// VER REP RSV ATYP, before the bound address.
constexpr std::size_t REPLY_HEAD_SIZE = 4;
// The longest bound address is a name: its one length byte allows up to 255 bytes, followed by the
// port.
constexpr std::size_t LONGEST_BOUND_ADDRESS = FIELD_MAX + PORT_SIZE;

struct ReplyText {
    int code;
    const char* text;
};

// The proxy's codes are shown with their number, as its log would name them.
constexpr std::array<ReplyText, 12> REPLY_TEXTS = {{
    {1, "general SOCKS server failure"},
    {2, "connection not allowed by ruleset"},
    {3, "network unreachable"},
    {4, "host unreachable"},
    {5, "connection refused by destination host"},
    {6, "TTL expired"},
    {7, "command not supported"},
    {8, "address type not supported"},
    {SOCKS5_NO_METHOD, "no acceptable authentication method"},
    {SOCKS5_AUTH_REJECTED, "user name or password rejected"},
    {SOCKS5_BAD_REPLY, "invalid reply from SOCKS server"},
    {SOCKS5_FIELD_TOO_LONG, "host name, user name or password longer than 255 bytes"},
}};

// Returns false when not every byte went out.
bool Send(int fd, const std::vector<std::uint8_t>& bytes) {
    return SendAll(fd, bytes.data(), bytes.size());
}

void AppendField(std::vector<std::uint8_t>& out, std::string_view field) {
    // The length byte is cut to 8 bits, so fields must be kept to 255 bytes; Socks5Connect checks
    // this before any field is built.
    out.push_back(static_cast<std::uint8_t>(field.size()));
    out.insert(out.end(), field.begin(), field.end());
}

// Offers the methods and, when the proxy picks it, signs in. Returns 0 or a result.
int Authenticate(int fd, std::string_view user, std::string_view password) {
    // Without a user only "no authentication" is offered; with one, the password method is offered
    // too and the proxy chooses.
    std::vector<std::uint8_t> greeting{VERSION, 1, METHOD_NONE};
    if (!user.empty()) {
        greeting = {VERSION, 2, METHOD_NONE, METHOD_PASSWORD};
    }
    std::array<std::uint8_t, 2> choice{};
    if (!Send(fd, greeting) || !ReceiveAll(fd, choice.data(), choice.size())) {
        return SOCKS5_EXCHANGE_FAILED;
    }
    // The answer is the version, then the chosen method; any other version means the peer does not
    // speak SOCKS5.
    if (choice[0] != VERSION) {
        return SOCKS5_BAD_REPLY;
    }
    if (choice[1] == METHOD_NONE) {
        return SOCKS5_GRANTED;
    }
    if (choice[1] == METHOD_REFUSED) {
        return SOCKS5_NO_METHOD;
    }
    if (choice[1] != METHOD_PASSWORD || user.empty()) {
        // A method we never offered.
        return SOCKS5_BAD_REPLY;
    }
    // The sign-in message is its own version byte, then user and password, each with a one-byte
    // length; an empty password is sent as a zero length.
    std::vector<std::uint8_t> login{PASSWORD_VERSION};
    AppendField(login, user);
    AppendField(login, password);
    std::array<std::uint8_t, 2> status{};
    if (!Send(fd, login) || !ReceiveAll(fd, status.data(), status.size())) {
        return SOCKS5_EXCHANGE_FAILED;
    }
    if (status[0] != PASSWORD_VERSION) {
        return SOCKS5_BAD_REPLY;
    }
    // Any nonzero status is a refusal.
    return status[1] == PASSWORD_ACCEPTED ? SOCKS5_GRANTED : SOCKS5_AUTH_REJECTED;
}

std::vector<std::uint8_t> ConnectRequest(std::string_view host, std::uint16_t port) {
    std::vector<std::uint8_t> request{VERSION, COMMAND_CONNECT, RESERVED};
    // A bracketed IPv6 literal such as "[::1]" is unwrapped so inet_pton can read it.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    const std::string name(host);
    std::array<std::uint8_t, IPV6_SIZE> address{};
    // A numeric IPv4 host goes as 4 bytes, an IPv6 one as 16, and anything else as a name for the
    // proxy to resolve; the 16-byte buffer serves both, with IPv4 using its first four.
    if (inet_pton(AF_INET, name.c_str(), address.data()) == 1) {
        request.push_back(ADDRESS_IPV4);
        request.insert(request.end(), address.begin(), address.begin() + IPV4_SIZE);
    } else if (inet_pton(AF_INET6, name.c_str(), address.data()) == 1) {
        request.push_back(ADDRESS_IPV6);
        request.insert(request.end(), address.begin(), address.end());
    } else {
        request.push_back(ADDRESS_NAME);
        AppendField(request, host);
    }
    // The port goes in network order: 6667 is sent as 0x1A 0x0B.
    request.push_back(static_cast<std::uint8_t>(port >> 8));
    request.push_back(static_cast<std::uint8_t>(port & 0xFF));
    return request;
}

// Reads the rest of a reply: the bound address, whose size its type gives, and port.
int ReadBoundAddress(int fd, std::uint8_t type) {
    std::size_t size = 0;
    std::array<std::uint8_t, LONGEST_BOUND_ADDRESS> rest{};
    switch (type) {
    case ADDRESS_IPV4:
        size = IPV4_SIZE;
        break;
    case ADDRESS_IPV6:
        size = IPV6_SIZE;
        break;
    case ADDRESS_NAME:
        if (!ReceiveAll(fd, rest.data(), 1)) {
            return SOCKS5_EXCHANGE_FAILED;
        }
        // For a name, the first byte is its length, read first and then overwritten by the rest.
        size = rest[0];
        break;
    default:
        return SOCKS5_BAD_REPLY;
    }
    // The address and port are read only to take them out of the stream before the connection
    // carries its own data; an IPv6 reply, for example, needs 18 more bytes.
    return ReceiveAll(fd, rest.data(), size + PORT_SIZE) ? SOCKS5_GRANTED : SOCKS5_EXCHANGE_FAILED;
}

} // namespace

int Socks5Connect(int fd, std::string_view host, std::uint16_t port, std::string_view user,
                  std::string_view password) {
    // Cut to size, a name or password would reach the proxy as a different one.
    if (host.size() > FIELD_MAX || user.size() > FIELD_MAX || password.size() > FIELD_MAX) {
        return SOCKS5_FIELD_TOO_LONG;
    }
    if (const int result = Authenticate(fd, user, password); result != SOCKS5_GRANTED) {
        return result;
    }
    std::array<std::uint8_t, REPLY_HEAD_SIZE> head{};
    // The request is sent only after authentication has been granted.
    if (!Send(fd, ConnectRequest(host, port)) || !ReceiveAll(fd, head.data(), head.size())) {
        return SOCKS5_EXCHANGE_FAILED;
    }
    if (head[0] != VERSION) {
        return SOCKS5_BAD_REPLY;
    }
    // Any reply code other than success is passed back unchanged, so the proxy's codes 1 to 8 find
    // their text in REPLY_TEXTS; the reserved byte is not checked.
    if (head[1] != SOCKS5_GRANTED) {
        return head[1];
    }
    // head[3] is the type of the bound address that follows.
    return ReadBoundAddress(fd, head[3]);
}

std::string Socks5FailureText(int result) {
    for (const ReplyText& entry : REPLY_TEXTS) {
        if (entry.code == result) {
            const std::string code =
                result > 0 ? " (" + std::to_string(result) + ")" : std::string();
            return std::string("SOCKS5: ") + entry.text + code + ".";
        }
    }
    return "SOCKS5: connection failed/rejected (" + std::to_string(result) + ").";
}

} // namespace tcp
