// The session drives the client-server connection: the script commands, the countdown
// after an automatic game connect, the ping timer and the connection seconds.

#include "common/SessionHarness.h"
#include "connection/LoopbackServer.h"

#include "sidechannel/MessageTypes.h"
#include "sidechannel/SideChannel.h"

#include <gtest/gtest.h>

namespace {

class SessionSide : public ::testing::Test {
protected:
    void SetUp() override {
        s.config.IpAddress = "127.0.0.1";
        s.config.IpPort = std::to_string(std::stoi(client.Port()) - 1);
        s.config.Username = "hero";
        s.config.Password = "secret";
    }
    // The type of the next frame the client server reads.
    std::uint32_t NextType() {
        const std::string frame = client.Read(4 + CClientDBlock::HEADER_SIZE);
        if (frame.size() < 8) {
            return 0;
        }
        return static_cast<std::uint8_t>(frame[4]);
    }

    SessionHarness s;
    LoopbackServer client;
};

TEST_F(SessionSide, ScriptCommandsConnectAndDisconnect) {
    s.view.SendInputText("$cliconnect", false, false);
    ASSERT_TRUE(client.Accept());
    ASSERT_TRUE(s.RunUntil([&] { return s.view.Side().IsClientConnected(); }));
    EXPECT_EQ(NextType(), dblock::LOGIN_REQUEST);
    EXPECT_TRUE(s.AwaitText("DezUzivoz: Connecting to 127.0.0.1:" + s.config.IpPort + " ..."));

    s.view.SendInputText("$clidisconnect", false, false);
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.Side().IsClientConnected(); }));
    EXPECT_TRUE(s.AwaitText("DezUzivoz: Disconnecting ..."));
}

TEST_F(SessionSide, PingTimerAndConnectionSeconds) {
    s.config.NoPing = 0;
    s.config.PingTime = "50";
    s.view.ApplySettings();
    s.view.Side().ConnectClient();
    ASSERT_TRUE(client.Accept());
    ASSERT_TRUE(s.RunUntil([&] { return s.view.Side().IsClientConnected(); }));
    EXPECT_EQ(NextType(), dblock::LOGIN_REQUEST);
    // Pings go out every 50 ms while the seconds count.
    ASSERT_TRUE(s.RunUntil([&] { return s.config.CliSecs >= 1; }, 3000));
    EXPECT_EQ(NextType(), dblock::PING);
    EXPECT_EQ(s.config.CliCons, 1);
}

TEST_F(SessionSide, AutomaticGameConnectStartsTheCountdown) {
    LoopbackServer game;
    s.config.IpPort = game.Port();
    s.config.AutoTermCheck = 1;
    s.config.AutoClientCheck = 1;
    s.config.AutoClientWait = 1;
    s.config.AutoClientTime = "1";
    s.view.AutoConnect();
    ASSERT_TRUE(game.Accept());
    ASSERT_TRUE(s.RunUntil([&] { return s.view.IsConnected(); }));
    EXPECT_NE(
        std::find(s.status.begin(), s.status.end(), "DezUzivoz: Client connect in 1 seconds..."),
        s.status.end());
    // A second later the client server of this game (its port + 1) is dialled.
    EXPECT_TRUE(s.AwaitText("DezUzivoz: Connecting to 127.0.0.1:" + game.Port() + " ..."));
}

} // namespace
