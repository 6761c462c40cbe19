// The SOCKS5 exchange against a scripted proxy: the proxy's answers wait in a socket pair
// before the exchange starts, and what the client sent is read back afterwards.

#include "platform/Socks5.h"
#include "platform/Tcp.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

using namespace std::string_literals;

// The client's end and the proxy's end of a socket pair.
struct ScriptedProxy {
    // ends[0] is passed to Socks5Connect as the connection to the proxy, and ends[1] plays the
    // proxy. If socketpair fails, both stay -1.
    ScriptedProxy() { socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends); }
    ~ScriptedProxy() {
        close(ends[0]);
        if (ends[1] >= 0) {
            close(ends[1]);
        }
    }
    // Queues the answers in the pair's buffer before the exchange starts, so no proxy thread is
    // needed. On a short write the ASSERT returns only from this helper.
    void Answer(const std::string& bytes) const {
        ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The proxy hangs up once its answers are read.
    void HangUp() { shutdown(ends[1], SHUT_WR); }
    // Drains, without blocking, everything the client wrote. It stops when nothing is left or the
    // other end has closed.
    std::string Received() const {
        std::string out;
        char buffer[1024];
        ssize_t n;
        while ((n = recv(ends[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    // Reads the client's end for bytes the exchange left unread, which must be exactly the
    // destination's first bytes.
    std::string LeftOver() const {
        std::string out;
        char buffer[64];
        ssize_t n;
        while ((n = recv(ends[0], buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }
    int ends[2] = {-1, -1};
};

// Fixed bytes the client must write and replies the proxy queues. Each case's expected sent bytes
// are these joined in order.
const std::string GREETING = "\x05\x01\x00"s;
const std::string GREETING_WITH_USER = "\x05\x02\x00\x02"s;
// Carries the user "hero" and the password "secret" that the cases and the Socks5Connect call use.
const std::string LOGIN = "\x01\x04hero\x06secret"s;
// Requests for port 4000.
const std::string REQUEST_NAME = "\x05\x01\x00\x03\x0fmud.example.org\x0f\xa0"s;
const std::string REQUEST_IPV4 = "\x05\x01\x00\x01\x0a\x01\x02\x03\x0f\xa0"s;
const std::string REQUEST_IPV6 = "\x05\x01\x00\x04"s + std::string(15, '\0') + "\x01\x0f\xa0"s;
// Granted, with the bound address in each of its forms.
const std::string GRANTED_IPV4 = "\x05\x00\x00\x01\x7f\x00\x00\x01\x9c\x40"s;
const std::string GRANTED_NAME = "\x05\x00\x00\x03\x05proxy\x9c\x40"s;
const std::string GRANTED_IPV6 = "\x05\x00\x00\x04"s + std::string(16, '\0') + "\x9c\x40"s;

TEST(Socks5, ExchangesAndResults) {
    struct {
        const char* name;
        std::string host;
        std::string user;
        std::string answers;
        bool hangUp;
        std::string sent;
        // A tcp:: result constant, or, for a refusal the proxy reports, a plain number that also
        // appears in the failure text (5, 4, 42).
        int result;
        const char* text;
    } cases[] = {
        {"name for the proxy to look up", "mud.example.org", "", "\x05\x00"s + GRANTED_IPV4, false,
         GREETING + REQUEST_NAME, tcp::SOCKS5_GRANTED, nullptr},
        {"literal IPv4", "10.1.2.3", "", "\x05\x00"s + GRANTED_NAME, false, GREETING + REQUEST_IPV4,
         tcp::SOCKS5_GRANTED, nullptr},
        {"literal IPv6 in brackets", "[::1]", "", "\x05\x00"s + GRANTED_IPV6, false,
         GREETING + REQUEST_IPV6, tcp::SOCKS5_GRANTED, nullptr},
        {"bare IPv6", "::1", "", "\x05\x00"s + GRANTED_IPV4, false, GREETING + REQUEST_IPV6,
         tcp::SOCKS5_GRANTED, nullptr},
        {"user and password", "mud.example.org", "hero", "\x05\x02\x01\x00"s + GRANTED_IPV4, false,
         GREETING_WITH_USER + LOGIN + REQUEST_NAME, tcp::SOCKS5_GRANTED, nullptr},
        {"user offered, none needed", "mud.example.org", "hero", "\x05\x00"s + GRANTED_IPV4, false,
         GREETING_WITH_USER + REQUEST_NAME, tcp::SOCKS5_GRANTED, nullptr},
        {"password rejected", "mud.example.org", "hero", "\x05\x02\x01\x01"s, false,
         GREETING_WITH_USER + LOGIN, tcp::SOCKS5_AUTH_REJECTED,
         "SOCKS5: user name or password rejected."},
        {"no acceptable method", "mud.example.org", "", "\x05\xff"s, false, GREETING,
         tcp::SOCKS5_NO_METHOD, "SOCKS5: no acceptable authentication method."},
        {"password method never offered", "mud.example.org", "", "\x05\x02"s, false, GREETING,
         tcp::SOCKS5_BAD_REPLY, "SOCKS5: invalid reply from SOCKS server."},
        {"a SOCKS4 proxy", "mud.example.org", "", "\x00\x5b"s, false, GREETING,
         tcp::SOCKS5_BAD_REPLY, "SOCKS5: invalid reply from SOCKS server."},
        {"refused", "mud.example.org", "", "\x05\x00\x05\x05\x00\x01"s, false,
         GREETING + REQUEST_NAME, 5, "SOCKS5: connection refused by destination host (5)."},
        {"host unreachable", "mud.example.org", "", "\x05\x00\x05\x04\x00\x01"s, false,
         GREETING + REQUEST_NAME, 4, "SOCKS5: host unreachable (4)."},
        {"unassigned code", "mud.example.org", "", "\x05\x00\x05\x2a\x00\x01"s, false,
         GREETING + REQUEST_NAME, 42, "SOCKS5: connection failed/rejected (42)."},
        {"unknown bound address type", "mud.example.org", "", "\x05\x00\x05\x00\x00\x07"s, false,
         GREETING + REQUEST_NAME, tcp::SOCKS5_BAD_REPLY,
         "SOCKS5: invalid reply from SOCKS server."},
        {"hang-up in the reply", "mud.example.org", "", "\x05\x00\x05\x00\x00\x01\x7f"s, true,
         GREETING + REQUEST_NAME, tcp::SOCKS5_EXCHANGE_FAILED, nullptr},
        {"hang-up at once", "mud.example.org", "", "", true, GREETING, tcp::SOCKS5_EXCHANGE_FAILED,
         nullptr},
        {"name too long", std::string(256, 'a'), "", "", false, "", tcp::SOCKS5_FIELD_TOO_LONG,
         "SOCKS5: host name, user name or password longer than 255 bytes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProxy proxy;
        // The destination's first bytes, which the exchange must leave unread.
        proxy.Answer(c.answers + (c.result == tcp::SOCKS5_GRANTED ? "game" : ""));
        // Shutting down the proxy's write side makes the client see end of stream once the queued
        // answers are used up.
        if (c.hangUp) {
            proxy.HangUp();
        }
        // Port 4000 matches the queued requests. The password is always passed but only sent with
        // a user: the cases with an empty user send no LOGIN. The overlong name sends nothing at
        // all.
        const int result = tcp::Socks5Connect(proxy.ends[0], c.host, 4000, c.user, "secret");
        EXPECT_EQ(result, c.result);
        // Compared exactly, so a failing step must stop the exchange before it writes anything
        // more.
        EXPECT_EQ(proxy.Received(), c.sent);
        if (result == tcp::SOCKS5_GRANTED) {
            EXPECT_EQ(proxy.LeftOver(), "game");
        }
        if (c.hangUp) {
            // A hang-up must also be reported through tcp::LastError, not only through the result.
            EXPECT_EQ(tcp::LastError(), 10054);
        }
        if (c.text != nullptr) {
            EXPECT_EQ(tcp::Socks5FailureText(result), c.text);
        }
    }
}

} // namespace
