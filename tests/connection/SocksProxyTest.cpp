// Connecting through a real SOCKS4 or SOCKS5 proxy: Debian's dante server on a loopback
// port.

#include "DanteProxy.h"
#include "LoopbackServer.h"
#include "common/SessionHarness.h"

#include "connection/ChildView.h"
#include "platform/PollEventLoop.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

using dante::DANTED;

// Skips when the dante daemon is missing. An ASSERT failure in SetUp ends the test before its body
// runs.
class SocksProxy : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(DANTED)) {
            GTEST_SKIP() << "dante-server is not installed";
        }
        ASSERT_TRUE(proxy.Ready());
        // Without modern.Socks5 this goes through SOCKS4, as the "SOCKS4" status line below shows.
        s.config.SocksEnabled = 1;
        s.config.SocksIp = "127.0.0.1";
        s.config.SocksPort = proxy.port;
        s.config.Username = "hero";
        s.config.IpAddress = "127.0.0.1";
    }

    DanteProxy proxy;
    SessionHarness s;
};

TEST_F(SocksProxy, ConnectsThroughTheProxy) {
    LoopbackServer game;
    s.config.IpPort = game.Port();
    s.view.Connect();
    // The game server accepts first; the view is then pumped until it is no longer connecting.
    ASSERT_TRUE(game.Accept());
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnecting(); }));
    ASSERT_TRUE(s.view.IsConnected());
    EXPECT_EQ(s.status,
              (std::vector<std::string>{"VozEvuz: SOCKS4 (127.0.0.1:" + proxy.port + ") attempt...",
                                        "VozEvuz: Connected to SOCKS server."}));
    game.Send("through the proxy\r\n");
    // Waits for m_bufRow to reach 2, which means the received line is finished and row 1 holds it.
    ASSERT_TRUE(s.RunUntil([&] { return s.view.Screen().m_bufRow == 2; }));
    EXPECT_EQ(s.view.Screen().RowString(1), "through the proxy");
    s.view.SendLine("look", false, false);
    // Reads exactly five bytes, the length of "look\n".
    EXPECT_EQ(game.Read(5), "look\n");
}

TEST_F(SocksProxy, ClosedDestinationIsRejected) {
    s.config.IpPort = LoopbackServer::ClosedPort();
    s.view.Connect();
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnecting(); }));
    EXPECT_FALSE(s.view.IsConnected());
    ASSERT_EQ(s.status.size(), 2u);
    // Through SOCKS4 a closed destination shows up as a rejection with code 91 in the second
    // status line.
    EXPECT_EQ(s.status[1], "VozEvuz: SOCKS connection failed/rejected (91).");
    EXPECT_EQ(s.view.Screen().RowString(1), "VozEvuz: Connection failed...");
}

struct Socks5Case {
    const char* name;
    std::string proxyHost;
    std::string host;
    // The game server listens; otherwise its port is closed.
    bool open;
    std::string user;
    std::string password;
    // The second status line expected; it also decides whether the case connects.
    const char* line;
};

// Runs each case through one proxy: the status lines, and text both ways when connected.
void RunSocks5Cases(const DanteProxy& proxy, std::initializer_list<Socks5Case> cases) {
    for (const Socks5Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer game;
        SessionHarness s;
        s.config.SocksEnabled = 1;
        s.config.SocksIp = c.proxyHost;
        s.config.SocksPort = proxy.port;
        s.config.Username = "hero";
        s.config.modern.Socks5 = 1;
        s.config.modern.SocksUser = c.user;
        s.config.modern.SocksPassword = c.password;
        s.config.IpAddress = c.host;
        s.config.IpPort = c.open ? game.Port() : LoopbackServer::ClosedPort();
        s.view.Connect();
        // Only the granted status line counts as a connection; any other line means the case
        // expects a refusal.
        const bool connects = std::string(c.line) == "VozEvuz: Connected to SOCKS server.";
        if (connects) {
            // Accepted before the loop runs, so the proxy's connection to the game server is
            // completed.
            ASSERT_TRUE(game.Accept());
        }
        ASSERT_TRUE(
            s.RunUntil([&] { return !s.view.IsConnecting(); }, 2 * SessionHarness::WAIT_MS));
        EXPECT_EQ(s.status, (std::vector<std::string>{"VozEvuz: SOCKS5 (" + c.proxyHost + ":" +
                                                          proxy.port + ") attempt...",
                                                      c.line}));
        ASSERT_EQ(s.view.IsConnected(), connects);
        if (!connects) {
            // The refusal says it all: no socket error follows it.
            EXPECT_EQ(s.Screen(), (std::vector<std::string>{"VozEvuz: Connecting to " + c.host +
                                                                ":" + s.config.IpPort + " ...",
                                                            "VozEvuz: Connection failed..."}));
            continue;
        }
        game.Send("through SOCKS5\r\n");
        EXPECT_TRUE(s.AwaitText("through SOCKS5"));
        s.view.SendLine("look", false, false);
        EXPECT_EQ(game.Read(5), "look\n");
    }
}

TEST(Socks5Proxy, WithoutAuthentication) {
    if (!std::filesystem::exists(DANTED)) {
        GTEST_SKIP() << "dante-server is not installed";
    }
    // Needs no login and listens on IPv6 too, which the "[::1]" proxy case needs.
    DanteProxy proxy({.username = false, .ipv6 = true});
    ASSERT_TRUE(proxy.Ready());
    const char* granted = "VozEvuz: Connected to SOCKS server.";
    RunSocks5Cases(
        proxy, {
                   {"the proxy looks the name up", "127.0.0.1", "localhost", true, "", "", granted},
                   {"literal address", "127.0.0.1", "127.0.0.1", true, "", "", granted},
                   {"proxy on IPv6", "[::1]", "localhost", true, "", "", granted},
                   // A user is offered, and the proxy wants none.
                   {"user not needed", "127.0.0.1", "localhost", true, "someone", "pw", granted},
                   {"closed port", "127.0.0.1", "localhost", false, "", "",
                    "VozEvuz: SOCKS5: connection refused by destination host (5)."},
                   {"unknown host", "127.0.0.1", "no-such-host.invalid", true, "", "",
                    "VozEvuz: SOCKS5: host unreachable (4)."},
               });
}

TEST(Socks5Proxy, WithUserAndPassword) {
    if (!std::filesystem::exists(DANTED)) {
        GTEST_SKIP() << "dante-server is not installed";
    }
    DanteProxy proxy({.username = true, .ipv6 = false});
    // Skips only when the proxy failed and the test is not running as root; as root, a proxy that
    // is not ready fails the assert below.
    if (!proxy.Ready() && geteuid() != 0) {
        GTEST_SKIP() << "the proxy's own password database needs root";
    }
    ASSERT_TRUE(proxy.Ready());
    RunSocks5Cases(proxy, {
                              {"right password", "127.0.0.1", "localhost", true, dante::SOCKS_USER,
                               dante::SOCKS_PASSWORD, "VozEvuz: Connected to SOCKS server."},
                              {"wrong password", "127.0.0.1", "localhost", true, dante::SOCKS_USER,
                               "wrong", "VozEvuz: SOCKS5: user name or password rejected."},
                              {"no user", "127.0.0.1", "localhost", true, "", "",
                               "VozEvuz: SOCKS5: no acceptable authentication method."},
                          });
}

} // namespace
