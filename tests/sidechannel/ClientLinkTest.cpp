// The client-server connection over real loopback sockets: log-in, frames in pieces,
// the send queue, progress, the ends of a connection, and SOCKS4 and SOCKS5 proxies.

#include "SideFixture.h"
#include "connection/DanteProxy.h"
#include "connection/LoopbackServer.h"

#include "sidechannel/MessageTypes.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Encodes the block into its wire frame and copies the bytes into a string, so the test server can
// write them as they are.
std::string Frame(const CClientDBlock& block) {
    const std::vector<std::uint8_t> bytes = EncodeFrame(block);
    return {bytes.begin(), bytes.end()};
}

// Reads a little-endian 32-bit value from four bytes starting at offset, so bytes 05 00 00 00 give
// 5. Each char goes through unsigned char first, which keeps a byte of 0x80 or more from
// sign-extending into the higher bits. The caller makes sure four bytes follow offset.
std::uint32_t U32(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i]))
                 << (8 * i);
    }
    return value;
}

// Through SideFixture, the test object is itself the host the side channel reports to. This lets
// it watch panel changes as they happen.
class ClientLink : public ::testing::Test, public SideFixture {
protected:
    void ConnectTo(const LoopbackServer& server) {
        // The side channel dials IpPort + 1, as the refused-connect test shows. Setting IpPort one
        // below the listening port therefore aims the client at this server: a server on 5001
        // gives IpPort "5000".
        config.IpPort = std::to_string(std::stoi(server.Port()) - 1);
        // This only starts the connect attempt. The caller still has to accept on the server and
        // run the loop before the link is up.
        side.ConnectClient();
    }
    // One frame read by the server, decoded.
    std::optional<CClientDBlock> ReadBlock(const LoopbackServer& server) {
        // Reads the four-byte length prefix, then exactly that many body bytes. Nothing is
        // returned if fewer than four prefix bytes arrive.
        const std::string length = server.Read(4);
        if (length.size() != 4) {
            return std::nullopt;
        }
        const std::string body = server.Read(U32(length, 0));
        return DecodeBody(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    }
    // Calls the base first so the per-panel change counts stay right. On each Progress change it
    // then records the received and expected byte counts, so the progress test can check the whole
    // sequence of reports.
    void PanelChanged(SidePanel panel) override {
        SideFixture::PanelChanged(panel);
        if (panel == SidePanel::Progress) {
            progress.emplace_back(side.Panels().progressReceived, side.Panels().progressExpected);
        }
    }
    // Holds one (received, expected) pair per Progress notification, in arrival order.
    std::vector<std::pair<std::size_t, std::size_t>> progress;
};

TEST_F(ClientLink, LogsInReceivesInPiecesAndSendsEveryQueuedBlockPromptly) {
    LoopbackServer server;
    ConnectTo(server);
    // The "Connecting" line appears as soon as ConnectClient is called, before the server has
    // accepted.
    EXPECT_EQ(screenLines.back(), "DezUzivoz: Connecting to 127.0.0.1:" + config.IpPort + " ...");
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(RunUntil([&] { return side.IsClientConnected(); }));
    // The login request is the first frame sent after the connection opens. It carries the
    // fixture's user name and password.
    const std::optional<CClientDBlock> login = ReadBlock(server);
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->type, dblock::LOGIN_REQUEST);
    EXPECT_EQ(login->Text1(), "hero");
    EXPECT_EQ(login->Text2(), "secret");

    // A second connect while already connected opens nothing new and only prints a line.
    side.ConnectClient();
    EXPECT_EQ(screenLines.back(), "DezUzivoz: Already connected.");

    // A frame in three pieces, then two frames in one write.
    CClientDBlock who = Block(dblock::WHO_LIST, "", "Hero\r\nSidekick\r\n");
    // The frame is 276 header bytes plus a 16-byte payload, 292 bytes in all. The sends below
    // split it 3, 200 and 89 bytes, and the first cut falls inside the four-byte length prefix.
    const std::string frame = Frame(who);
    server.Send(frame.substr(0, 3));
    // The pauses let each piece arrive in a separate read, so the reader has to keep its partial
    // frame between reads.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server.Send(frame.substr(3, 200));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server.Send(frame.substr(203));
    // Two frames go out in a single write, so one read has to yield both. Channel text is
    // appended, which turns "a" and "b" into "ab".
    server.Send(Frame(Block(dblock::CHANNEL_TXT, "", "a")) +
                Frame(Block(dblock::CHANNEL_TXT, "", "b")));
    ASSERT_TRUE(RunUntil([&] { return side.Panels().channel == "ab"; }));
    // The who list was written before the channel frames on the same stream. Once "ab" is seen,
    // the who list has already been handled, so no further wait is needed here.
    EXPECT_EQ(side.Panels().who, "Hero\r\nSidekick\r\n");

    // Two requests queued together both go out long before the idle wait ends.
    const auto start = std::chrono::steady_clock::now();
    side.RequestHelpIndex();
    side.RequestBoardIndex();
    // The server reads the two requests back in the order they were queued.
    const std::optional<CClientDBlock> first = ReadBlock(server);
    const std::optional<CClientDBlock> second = ReadBlock(server);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->type, dblock::HELP_INDEX_REQUEST);
    EXPECT_EQ(second->type, dblock::BOARD_INDEX_REQUEST);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));

    // Closing the server end should make the client notice the closed stream and drop both its
    // connected and connecting states.
    server.CloseClient();
    ASSERT_TRUE(RunUntil([&] { return !side.IsClientConnected() && !side.IsConnecting(); }));
    EXPECT_EQ(screenLines.back(), "DezUzivoz: Disconnecting ...");
    EXPECT_NE(std::find(status.begin(), status.end(), "(C) Connection closed by server..."),
              status.end());
}

TEST_F(ClientLink, ALargeBlockReportsProgressByWholePercent) {
    LoopbackServer server;
    ConnectTo(server);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(RunUntil([&] { return side.IsClientConnected(); }));
    // The frame is 100276 bytes: the 4-byte prefix plus a 100272-byte body, which is the 272-byte
    // header and the 100000-byte payload. Progress counts body bytes, which is why the final pair
    // is 100272 of 100272.
    const std::string frame = Frame(Block(dblock::HELPFILE_REPLY, "", std::string(100000, 'h')));
    // About 25 writes of 4096 bytes, spaced a millisecond apart, so the body arrives over several
    // reads and yields several progress reports.
    for (std::size_t at = 0; at < frame.size(); at += 4096) {
        server.Send(frame.substr(at, 4096));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(RunUntil([&] { return side.Panels().helpText.size() == 100000; }));
    ASSERT_GE(progress.size(), 2u);
    // At most 102 reports keeps the reporting to roughly one per whole percent, rather than one
    // per read.
    EXPECT_LE(progress.size(), 102u);
    const std::pair<std::size_t, std::size_t> whole{100272, 100272};
    EXPECT_EQ(progress.back(), whole);
    // The received count may repeat but never goes back.
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GE(progress[i].first, progress[i - 1].first);
    }
    // With received equal to expected, the progress text is empty, as the progress pane test also
    // shows.
    EXPECT_EQ(side.Panels().ProgressText(), "");
}

TEST_F(ClientLink, AnImpossibleFrameLengthEndsTheConnection) {
    LoopbackServer server;
    ConnectTo(server);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(RunUntil([&] { return side.IsClientConnected(); }));
    // A little-endian length of 5 is below the 272-byte header, so the reader refuses it. The
    // status line names the length, and the connection ends.
    server.Send(std::string("\x05\0\0\0", 4));
    ASSERT_TRUE(RunUntil([&] { return !side.IsClientConnected() && !side.IsConnecting(); }));
    EXPECT_NE(
        std::find(status.begin(), status.end(), "(C) Invalid dblock length 5 (ReadClientDBlock)."),
        status.end());
}

TEST_F(ClientLink, ARefusedConnectFailsAndCanBeRetried) {
    // A port with nothing listening on it. IpPort is set one below it, so the dialled port is
    // exactly that closed one.
    const std::string closed = LoopbackServer::ClosedPort();
    config.IpPort = std::to_string(std::stoi(closed) - 1);
    side.ConnectClient();
    // A connect call during the attempt is refused. The line names the dialled port and ends in a
    // trailing space.
    side.ConnectClient();
    EXPECT_EQ(screenLines.back(), "DezUzivoz: Already connecting to 127.0.0.1:" + closed + " ... ");
    ASSERT_TRUE(RunUntil([&] { return !side.IsConnecting(); }));
    EXPECT_EQ(screenLines.back(), "DezUzivoz: Connection failed.");
    // The very first status line is the one for starting the network thread.
    EXPECT_EQ(status.front(), "(C) Kicking off TCP network thread...");

    // After a failed attempt the side channel can connect again to a working server.
    LoopbackServer server;
    ConnectTo(server);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(RunUntil([&] { return side.IsClientConnected(); }));
    // A disconnect from the client side prints the same "Disconnecting" line as a disconnect by
    // the server.
    side.DisconnectClient();
    ASSERT_TRUE(RunUntil([&] { return !side.IsClientConnected() && !side.IsConnecting(); }));
    EXPECT_EQ(screenLines.back(), "DezUzivoz: Disconnecting ...");
}

TEST_F(ClientLink, SocksRepliesDecideTheConnection) {
    struct Case {
        char code;
        const char* status;
        bool connects;
    };
    // SOCKS4 reply codes 90 to 93 are the protocol's granted and three rejection codes, each with
    // its own status line. Code 42 is none of these: the connection stands, and the null entry
    // expects no empty status line.
    const Case cases[] = {
        {90, "(C) SOCKS connection success...", true},
        {91, "(C) SOCKS connection failed/rejected (91).", false},
        {92, "(C) SOCKS connection failed/rejected - no identd on client (92).", false},
        {93, "(C) SOCKS connection failed/rejected - mismatched userids (93).", false},
        {42, nullptr, true},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh proxy and a cleared status list, so it only finds its own lines.
        LoopbackServer proxy;
        config.SocksEnabled = 1;
        config.SocksIp = "127.0.0.1";
        config.SocksPort = proxy.Port();
        status.clear();
        side.ConnectClient();
        ASSERT_TRUE(proxy.Accept());
        // A SOCKS4 connect request is 8 fixed bytes followed by the user id and its terminating
        // zero. The fixed bytes are version 4, command 1, a two-byte port and a four-byte IPv4
        // address. "hero\0" adds 5 bytes, 13 in all.
        const std::string request = proxy.Read(8 + 5);
        ASSERT_EQ(request.size(), 13u);
        EXPECT_EQ(request.substr(0, 2), std::string("\x04\x01", 2));
        EXPECT_EQ(U32(request, 4), 0x0100007fu) << "127.0.0.1";
        EXPECT_EQ(request.substr(8), std::string("hero\0", 5)) << "the user id and its 0 byte";
        // An 8-byte SOCKS4 reply: a zero byte, the case's code, then six zero bytes standing for
        // port and address.
        proxy.Send(std::string("\0", 1) + c.code + std::string(6, '\0'));
        ASSERT_TRUE(RunUntil([&] { return !side.IsConnecting(); }));
        EXPECT_EQ(side.IsClientConnected(), c.connects) << int{c.code};
        const bool shown =
            std::find(status.begin(), status.end(), c.status ? c.status : "") != status.end();
        EXPECT_EQ(shown, c.status != nullptr) << int{c.code};
        // Each case ends fully disconnected, so the next one starts from idle.
        side.DisconnectClient();
        ASSERT_TRUE(RunUntil([&] { return !side.IsConnecting() && !side.IsClientConnected(); }));
    }
}

TEST_F(ClientLink, ConnectsThroughASocksProxy) {
    // The test needs a real Dante SOCKS server on the machine and is skipped without one.
    if (!std::filesystem::exists(dante::DANTED)) {
        GTEST_SKIP() << "dante-server is not installed";
    }
    DanteProxy proxy;
    ASSERT_TRUE(proxy.Ready());
    config.SocksEnabled = 1;
    config.SocksIp = "127.0.0.1";
    config.SocksPort = proxy.port;
    LoopbackServer server;
    // IpPort points at the loopback server, but the traffic goes through the proxy, which opens
    // the real connection.
    ConnectTo(server);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(RunUntil([&] { return side.IsClientConnected(); }));
    EXPECT_NE(std::find(status.begin(), status.end(), "(C) SOCKS connection success..."),
              status.end());
    const std::optional<CClientDBlock> login = ReadBlock(server);
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->Text1(), "hero");
    // A frame sent by the server reaches the inventory panel through the proxy, showing that data
    // flows back through it too.
    server.Send(Frame(Block(dblock::INV_LIST, "", "a lantern")));
    ASSERT_TRUE(RunUntil([&] { return side.Panels().inventory == "a lantern"; }));
}

TEST_F(ClientLink, Socks5ProxyConnectsOrSaysWhy) {
    if (!std::filesystem::exists(dante::DANTED)) {
        GTEST_SKIP() << "dante-server is not installed";
    }
    DanteProxy proxy;
    ASSERT_TRUE(proxy.Ready());
    config.SocksEnabled = 1;
    config.SocksIp = "127.0.0.1";
    config.SocksPort = proxy.port;
    // Switches the handshake from SOCKS4 to SOCKS5, with the destination given as a host name.
    config.modern.Socks5 = 1;
    config.IpAddress = "localhost";
    {
        // Nothing listens on the client port.
        LoopbackServer closed;
        // The server is destroyed at the end of the block, leaving its port with no listener. The
        // proxy then answers with SOCKS5 reply 5, "connection refused", and the status line
        // carries that code.
        ConnectTo(closed);
    }
    ASSERT_TRUE(RunUntil([&] { return !side.IsConnecting(); }));
    EXPECT_FALSE(side.IsClientConnected());
    EXPECT_NE(std::find(status.begin(), status.end(),
                        "(C) SOCKS5: connection refused by destination host (5)."),
              status.end());

    LoopbackServer server;
    // A second attempt through the same proxy succeeds once a server listens.
    ConnectTo(server);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(RunUntil([&] { return side.IsClientConnected(); }));
    EXPECT_NE(std::find(status.begin(), status.end(), "(C) SOCKS connection success..."),
              status.end());
    const std::optional<CClientDBlock> login = ReadBlock(server);
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->Text1(), "hero");
}

} // namespace
