// The message-of-the-day client over real loopback sockets and a real worker thread.

#include "connection/LoopbackServer.h"
#include "motd/MotdBytes.h"

#include "common/SessionHarness.h"
#include "motd/MotdClient.h"
#include "motd/MotdNotice.h"
#include "platform/SoundPlayer.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// A session that is also the MOTD host and the sound player, recording every shown reply, every
// progress report and the number of bells.
class MotdSession : public SessionHarness, public MotdHost, public SoundPlayer {
public:
    MotdSession() {
        view.Motd().SetHost(this);
        view.SetSoundPlayer(this);
    }

    void ShowMotd(const MotdReply& reply) override { shown.push_back(reply); }
    void MotdProgress(std::size_t received, std::size_t expected) override {
        progress.push_back(std::to_string(received) + "/" + std::to_string(expected));
    }
    void PlayFile(std::string_view) override {}
    void Beep(int, int) override { ++beeps; }
    void StopAll() override {}

    // Connects to the server, which accepts, sends the bytes and closes.
    bool Exchange(LoopbackServer& server, const std::string& bytes) {
        config.MotdIP = "127.0.0.1";
        config.MotdPort = server.Port();
        view.ConnectMotd();
        // The connect must finish before the server sends. The method returns false if the accept
        // or either wait fails.
        if (!server.Accept() || !RunUntil([this] { return !view.Motd().IsConnecting(); })) {
            return false;
        }
        server.Send(bytes);
        // Closing the server's side ends the stream, which is what lets the client finish reading
        // and close.
        server.CloseClient();
        return RunUntil([this] { return !view.Motd().IsOpen(); });
    }

    std::vector<MotdReply> shown;
    Lines progress;
    int beeps = 0;
};

TEST(MotdClient, ShowsTheReplyAndRingsForAnUpdate) {
    LoopbackServer server;
    MotdSession s;
    s.config.ClientDebug = 1;
    // Version 472 counts as an update and rings once. The text's LF-then-CR arrives as CRLF in the
    // shown reply.
    ASSERT_TRUE(s.Exchange(server, MotdBytes(472, "https://example.org/new", "Hello\n\rWorld")));
    ASSERT_EQ(s.shown.size(), 1u);
    EXPECT_EQ(s.shown[0].version, 472u);
    EXPECT_EQ(s.shown[0].address, "https://example.org/new");
    EXPECT_EQ(s.shown[0].text, "Hello\r\nWorld");
    EXPECT_EQ(s.beeps, 1);
    const std::string where = "127.0.0.1:" + s.config.MotdPort;
    // "(12 bytes)" is the declared text length: 5 letters in Hello, \n, \r and 5 letters in World.
    EXPECT_EQ(s.status,
              (Lines{"ZadOvid: Connecting to MOTD server at " + where + " ...",
                     "ZadOvid: Thread_MotdConnect started.", "ZadOvid: Connection success.",
                     "ZadOvid: Getting MOTD from 127.0.0.1 " + s.config.MotdPort + " (12 bytes)...",
                     "ZadOvid: MOTD complete..."}));
    // A short text is read without any progress reports.
    EXPECT_TRUE(s.progress.empty());
}

TEST(MotdClient, NoUpdateNoBellAndLongTextsReportProgress) {
    LoopbackServer server;
    MotdSession s;
    const std::string text(2000, 'm');
    // Version 471 rings no bell, and the 2000-byte text reports progress whose last entry is the
    // complete count.
    ASSERT_TRUE(s.Exchange(server, MotdBytes(471, "", text)));
    ASSERT_EQ(s.shown.size(), 1u);
    EXPECT_EQ(s.shown[0].text, text);
    EXPECT_EQ(s.beeps, 0);
    ASSERT_FALSE(s.progress.empty());
    EXPECT_EQ(s.progress.back(), "2000/2000");
}

TEST(MotdClient, IncompleteRepliesNameTheMissingFieldAndShowNothing) {
    // Each tail ends with the name of the field the reader was on. An address length over the
    // limit is refused at once, so no "closed" line precedes it.
    const struct {
        const char* name;
        std::string bytes;
        Lines tail;
    } cases[] = {
        {"closed after the version",
         MotdWord(472),
         {"ZadOvid: Connection closed by MOTD server...",
          "ZadOvid: Receive error from MOTD server (url amt)."}},
        {"closed inside the text",
         MotdWord(1) + MotdWord(0) + MotdWord(10) + "abc",
         {"ZadOvid: Connection closed by MOTD server...",
          "ZadOvid: Receive error from MOTD server (motd data)."}},
        {"nothing at all",
         "",
         {"ZadOvid: Connection closed by MOTD server...",
          "ZadOvid: Receive error from MOTD server (version)."}},
        {"address too long",
         MotdWord(1) + MotdWord(100000),
         {"ZadOvid: Receive error from MOTD server (url amt)."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        MotdSession s;
        ASSERT_TRUE(s.Exchange(server, c.bytes));
        EXPECT_TRUE(s.shown.empty());
        ASSERT_GE(s.status.size(), c.tail.size());
        EXPECT_EQ(Lines(s.status.end() - static_cast<long>(c.tail.size()), s.status.end()), c.tail);
    }
}

TEST(MotdClient, RefusedConnectionIsReportedAndASecondStartWhileConnectingWaits) {
    MotdSession s;
    {
        // Letting the server go out of scope frees its port, so connecting to it is refused.
        LoopbackServer closed;
        s.config.MotdPort = closed.Port();
    }
    s.config.MotdIP = "127.0.0.1";
    s.view.ConnectMotd();
    // The second start finds a connect already in progress; it only prints the "Currently
    // attempting" line on the screen.
    s.view.ConnectMotd();
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.Motd().IsOpen(); }));
    // The failure line is followed by the reason for the failure.
    EXPECT_EQ(s.status.back(), "Connection refused.");
    EXPECT_EQ(s.status[s.status.size() - 2], "ZadOvid: Connection failed...");
    EXPECT_TRUE(s.shown.empty());
    EXPECT_EQ(s.Screen(), (Lines{"ZadOvid: Currently attempting connection to 127.0.0.1:" +
                                 s.config.MotdPort + " ... "}));
}

} // namespace
