// Connecting through a real SOCKS4 proxy: Debian's dante server on a loopback port.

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

namespace {

using dante::DANTED;

class SocksProxy : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(DANTED)) {
            GTEST_SKIP() << "dante-server is not installed";
        }
        ASSERT_TRUE(proxy.Ready());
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
    ASSERT_TRUE(game.Accept());
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnecting(); }));
    ASSERT_TRUE(s.view.IsConnected());
    EXPECT_EQ(s.status,
              (std::vector<std::string>{"VozEvuz: SOCKS4 (127.0.0.1:" + proxy.port + ") attempt...",
                                        "VozEvuz: Connected to SOCKS server."}));
    game.Send("through the proxy\r\n");
    ASSERT_TRUE(s.RunUntil([&] { return s.view.Screen().m_bufRow == 2; }));
    EXPECT_EQ(s.view.Screen().RowString(1), "through the proxy");
    s.view.SendLine("look", false, false);
    EXPECT_EQ(game.Read(5), "look\n");
}

TEST_F(SocksProxy, ClosedDestinationIsRejected) {
    s.config.IpPort = LoopbackServer::ClosedPort();
    s.view.Connect();
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnecting(); }));
    EXPECT_FALSE(s.view.IsConnected());
    ASSERT_EQ(s.status.size(), 2u);
    EXPECT_EQ(s.status[1], "VozEvuz: SOCKS connection failed/rejected (91).");
    EXPECT_EQ(s.view.Screen().RowString(1), "VozEvuz: Connection failed...");
}

} // namespace
