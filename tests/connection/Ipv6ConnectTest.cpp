// Connecting to IPv6 addresses, and the IPv4 connect and its messages as they were.

#include "LoopbackServer.h"
#include "common/SessionHarness.h"

#include "platform/Tcp.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>

#include <string>

namespace {

// The requested send buffer; the tests compare the buffer before and after the connect rather than
// with this number.
constexpr int SEND_BUFFER_BYTES = 65536;

// Reads the socket's family back; AF_UNSPEC remains if the query fails.
int Family(int fd) {
    int family = AF_UNSPEC;
    socklen_t length = sizeof family;
    getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &family, &length);
    return family;
}

int SendBuffer(int fd) {
    int bytes = 0;
    socklen_t length = sizeof bytes;
    getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, &length);
    return bytes;
}

// The descriptor the session made keeps its number and its send buffer, whichever family
// the answering address has.
TEST(Ipv6Connect, EachAddressFormReachesItsServer) {
    struct {
        const char* host;
        int family;
    } cases[] = {
        {"::1", AF_INET6},
        {"[::1]", AF_INET6},
        {"127.0.0.1", AF_INET},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        LoopbackServer server(c.family);
        // The socket is made before the host is known, so for ::1 it must end up IPv6 yet keep its
        // send buffer and the close-on-exec flag, and still send.
        const int fd = tcp::CreateSocket(SEND_BUFFER_BYTES);
        const int sendBuffer = SendBuffer(fd);
        ASSERT_EQ(tcp::Connect(fd, c.host, server.Port()), tcp::NO_ERROR_CODE);
        ASSERT_TRUE(server.Accept());
        EXPECT_EQ(Family(fd), c.family);
        EXPECT_EQ(SendBuffer(fd), sendBuffer);
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        const std::uint8_t hello[] = {'h', 'i'};
        EXPECT_EQ(tcp::Send(fd, hello, sizeof hello), 2);
        EXPECT_EQ(server.Read(2), "hi");
        tcp::CloseSocket(fd);
    }
}

TEST(Ipv6Connect, FailuresKeepTheirCodes) {
    struct {
        std::string host;
        std::string port;
        int error;
    } cases[] = {
        {"127.0.0.1", LoopbackServer::ClosedPort(), 10061},
        {"[::1]", LoopbackServer::ClosedPort(), 10061},
        {"no-such-host.invalid", "4000", tcp::HOST_NOT_FOUND},
        {"[::1", "4000", tcp::HOST_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const int fd = tcp::CreateSocket(SEND_BUFFER_BYTES);
        EXPECT_EQ(tcp::Connect(fd, c.host, c.port), c.error);
        EXPECT_EQ(tcp::LastError(), c.error);
        tcp::CloseSocket(fd);
    }
}

// The profile's host field takes a bracketed address, and the session plays as ever.
TEST(Ipv6Connect, SessionConnectsToABracketedAddress) {
    LoopbackServer game(AF_INET6);
    SessionHarness s;
    s.config.IpAddress = "[::1]";
    s.config.IpPort = game.Port();
    s.view.Connect();
    ASSERT_TRUE(game.Accept());
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnecting(); }));
    ASSERT_TRUE(s.view.IsConnected());
    // The bracketed host is shown as typed in the connecting message, and lines then travel both
    // ways over IPv6.
    EXPECT_EQ(s.Screen()[0], "VozEvuz: Connecting to [::1]:" + game.Port() + " ...");
    game.Send("over IPv6\r\n");
    EXPECT_TRUE(s.AwaitText("over IPv6"));
    s.view.SendLine("look", false, false);
    EXPECT_EQ(game.Read(5), "look\n");
}

} // namespace
