// The client's message-of-the-day connection against the stand-in's MOTD port.

#include "standin/StandinPeer.h"

#include "common/SessionHarness.h"
#include "motd/MotdClient.h"

#include <gtest/gtest.h>

namespace {

class MotdSession : public SessionHarness, public MotdHost {
public:
    MotdSession() { view.Motd().SetHost(this); }
    void ShowMotd(const MotdReply& reply) override { shown.push_back(reply); }
    std::vector<MotdReply> shown;
};

TEST(StandinMotd, ServesAMessageOfTheDayWithAnUpdateNoticeToEveryConnection) {
    StandinProcess server("none", "0", true);
    ASSERT_GT(server.MotdPort(), 0);
    MotdSession s;
    s.config.MotdIP = "127.0.0.1";
    s.config.MotdPort = std::to_string(server.MotdPort());
    for (int round = 1; round <= 2; ++round) {
        s.view.ConnectMotd();
        ASSERT_TRUE(s.RunUntil([&] { return s.shown.size() == static_cast<std::size_t>(round); }));
        ASSERT_TRUE(s.RunUntil([&] { return !s.view.Motd().IsOpen(); }));
    }
    const MotdReply& reply = s.shown.back();
    EXPECT_TRUE(reply.OffersUpdate());
    EXPECT_EQ(reply.address.rfind("https://", 0), 0u);
    EXPECT_NE(reply.text.find("message of the day\r\n\r\n"), std::string::npos);
    EXPECT_EQ(reply.text.find('\n'), reply.text.find("\r\n") + 1);
}

TEST(StandinMotd, NoMotdPortUnlessAskedFor) {
    StandinProcess server("none");
    EXPECT_EQ(server.MotdPort(), 0);
}

} // namespace
