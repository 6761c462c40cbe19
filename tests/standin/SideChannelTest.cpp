// The client-server connection against the stand-in's client server, over real sockets.

#include "StandinPeer.h"
#include "sidechannel/SideFixture.h"

#include <gtest/gtest.h>

namespace {

class StandinSide : public ::testing::Test, public SideFixture {};

TEST_F(StandinSide, LogsInFillsThePanelsAndFetchesTheSound) {
    // Port 0: the stand-in picks a port whose neighbour is free for its client server.
    const StandinProcess standin("none");
    config.IpPort = std::to_string(standin.Port());
    side.ConnectClient();
    ASSERT_TRUE(RunUntil([&] { return !played.empty(); })) << "the queried sound arrives";
    const SidePanelState& panels = side.Panels();
    EXPECT_NE(panels.who.find("hero the Wanderer"), std::string::npos);
    EXPECT_NE(panels.channel.find("[gossip]"), std::string::npos);
    EXPECT_NE(panels.channel.find("[ooc]"), std::string::npos);
    EXPECT_NE(panels.inventory.find("a brass lantern"), std::string::npos);
    EXPECT_NE(panels.equipment.find("a patched cloak"), std::string::npos);
    EXPECT_TRUE(panels.hasMap);
    EXPECT_EQ(panels.level, 5);
    EXPECT_EQ(panels.identifyFile, "brass lantern.id");
    EXPECT_TRUE(std::filesystem::exists(install / "objids" / "brass lantern.id"));
    EXPECT_EQ(played, std::vector{install / "binary" / "wav" / "bell.wav"});
    EXPECT_EQ(ReadFile(played[0]).substr(0, 4), "RIFF");

    side.RequestHelpIndex();
    ASSERT_TRUE(RunUntil([&] { return panels.helpTopics.size() == 3; }));
    side.RequestHelpFile(panels.helpTopics[0]);
    ASSERT_TRUE(RunUntil([&] { return !panels.helpText.empty(); }));
    EXPECT_NE(panels.helpText.find("WALKING"), std::string::npos);

    side.RequestBoardIndex();
    ASSERT_TRUE(RunUntil([&] { return panels.boards.size() == 2; }));
    side.OpenBoard(0);
    ASSERT_TRUE(RunUntil([&] { return !panels.messageText.empty(); }));
    EXPECT_EQ(panels.messages.size(), 2u);
    EXPECT_EQ(panels.messageText, "Friday at the Sleepy Heron. Bring a lantern.\r\n");
    side.PostMessage("Pears wanted");
    ASSERT_TRUE(RunUntil([&] { return panels.messages.size() == 3; }));
    ASSERT_TRUE(RunUntil([&] { return panels.messageText == "Posted by hero.\r\n"; }));

    // The second time the sound is in the cache: played again without a download.
    const std::size_t statusBefore = status.size();
    side.SendSoundGO("wav/bell.wav");
    ASSERT_TRUE(RunUntil([&] { return played.size() == 2; }));
    EXPECT_GT(status.size(), statusBefore);

    side.DisconnectClient();
    ASSERT_TRUE(RunUntil([&] { return !side.IsClientConnected() && !side.IsConnecting(); }));
    EXPECT_EQ(screenLines.back(), "DezUzivoz: Disconnecting ...");
}

} // namespace
