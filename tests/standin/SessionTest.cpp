// The client's session against the real stand-in server: log-in by itself, compressed
// output, the end and restart of compression, and a corrupt compressed stream.

#include "standin/StandinPeer.h"

#include "common/SessionHarness.h"

#include "connection/ChildView.h"
#include "platform/PollEventLoop.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

constexpr int WAIT_MS = 5000;

// A free loopback port, as the kernel picks it (usually a high one).
std::string FreePort() {
    // No port is set, so bind gets one the kernel chooses. The socket is closed again and only the
    // number is handed on, for the server to bind itself. If bind or getsockname fails, the result
    // is "0".
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return std::to_string(port);
}

using Session = SessionHarness;

TEST(SessionWithStandin, LogsInAndReadsCompressedOutput) {
    const std::string port = FreePort();
    // The server gets the same port the client is configured for below.
    StandinProcess server("v2", port);
    Session s;
    s.config.IpAddress = "127.0.0.1";
    s.config.IpPort = port;
    s.config.AutoTermCheck = 1;
    s.config.Username = "Hero";
    s.config.Password = "secret";
    s.config.LoginText = "look;";
    s.view.AutoConnect();
    ASSERT_TRUE(s.AwaitText("Welcome to Thistlemere, Hero!"));
    ASSERT_TRUE(s.AwaitText("The Lamplit Green"));
    // Compression starts once our answer to the offer has reached the server.
    EXPECT_TRUE(s.RunUntil([&] { return MccpCompressing(s.view.Mccp()); }));
    // The password was asked for with echo off, and echo came back on after it.
    EXPECT_TRUE(s.view.EchoOn());

    s.view.SendLine("compress off", false, false);
    ASSERT_TRUE(s.AwaitText("Compression ended; plain text from here on."));
    EXPECT_FALSE(MccpCompressing(s.view.Mccp()));
    s.view.SendLine("compress on", false, false);
    ASSERT_TRUE(s.AwaitText("Compression starts again."));
    s.view.SendLine("look", false, false);
    ASSERT_TRUE(s.AwaitText("The Lamplit Green"));
    EXPECT_TRUE(MccpCompressing(s.view.Mccp()));
    // Output arrived compressed after the restart, so the count of inflated bytes must be above
    // zero.
    EXPECT_GT(MccpStats(s.view.Mccp()).uncompressedBytes, 0u);

    s.view.SendLine("quit", false, false);
    // quit makes the server close the connection; the disconnect notice is checked only once the
    // view reports the connection closed.
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnected(); }));
    EXPECT_TRUE(s.AwaitText("VozEvuz: Disconnecting."));
}

// The stand-in on IPv6 only: a literal address, in brackets or bare, reaches it.
TEST(SessionWithStandin, LogsInOverIpv6) {
    // Port "0" lets the server choose its port; this one server serves both address forms in turn.
    StandinProcess server("none", "0", false, {"--bind", "::1"});
    for (const std::string host : {"[::1]", "::1"}) {
        SCOPED_TRACE(host);
        // Each host form gets a fresh session, and quit closes it before the next form is tried.
        Session s;
        s.config.IpAddress = host;
        s.config.IpPort = std::to_string(server.Port());
        s.config.AutoTermCheck = 1;
        s.config.Username = "Hero";
        s.config.Password = "secret";
        s.view.AutoConnect();
        ASSERT_TRUE(s.AwaitText("Welcome to Thistlemere, Hero!"));
        s.view.SendLine("quit", false, false);
        ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnected(); }));
    }
}

TEST(SessionWithStandin, CorruptCompressedDataClosesTheConnection) {
    const std::string port = FreePort();
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port)));
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    listen(listener, 1);

    Session s;
    s.config.IpAddress = "127.0.0.1";
    s.config.IpPort = port;
    s.view.Connect();
    // Waiting at most WAIT_MS for the client's connection keeps accept from blocking forever if
    // the connect never happens.
    pollfd p{listener, POLLIN, 0};
    ASSERT_GT(poll(&p, 1, WAIT_MS), 0);
    const int peer = accept(listener, nullptr, nullptr);
    ASSERT_TRUE(s.RunUntil([&] { return s.view.IsConnected(); }));
    // Plain text comes first, then bytes after which the client must inflate. The tail is not a
    // zlib stream, so inflating fails, as the MCCP ERROR status below shows.
    const std::string corrupt = "before\r\n\xff\xfb\x56\xff\xfa\x56\xff\xf0not a zlib stream";
    ASSERT_EQ(send(peer, corrupt.data(), corrupt.size(), 0), static_cast<ssize_t>(corrupt.size()));
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnected(); }));
    // Text that was sent before the bad stream is still shown.
    EXPECT_TRUE(s.AwaitText("before"));
    EXPECT_TRUE(s.AwaitText("VozEvuz: Disconnecting."));
    EXPECT_NE(std::find(s.status.begin(), s.status.end(), "MCCP ERROR!"), s.status.end());
    // After the error, the view no longer holds a decompressor.
    EXPECT_EQ(s.view.Mccp(), nullptr);
    close(peer);
    close(listener);
}

} // namespace
