// The game connection over real loopback sockets and a real worker thread.

#include "LoopbackServer.h"
#include "common/SessionHarness.h"

#include "connection/ChildView.h"
#include "connection/OutputQueue.h"
#include "motd/MotdClient.h"
#include "platform/PollEventLoop.h"
#include "platform/Tcp.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"
#include "sidechannel/SideChannel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Points the settings at the server, starts the connect, accepts on the server side and pumps the
// loop until connecting ends, so callers see a settled state, connected or not.
class Session : public SessionHarness {
public:
    // Connects to the server and accepts on its side.
    void ConnectTo(LoopbackServer& server) {
        config.IpAddress = "127.0.0.1";
        config.IpPort = server.Port();
        view.Connect();
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(RunUntil([this] { return !view.IsConnecting(); }));
    }
};

TEST(Connection, ConnectsReceivesAndSends) {
    LoopbackServer server;
    Session s;
    s.ConnectTo(server);
    ASSERT_TRUE(s.view.IsConnected());
    EXPECT_EQ(s.config.MudCons, 1);
    // A line, bytes that turn echo off, and a prompt with no line end; the prompt keeps its own
    // row, so the screen reaches three rows after the connecting message.
    server.Send("Welcome\r\n\xff\xfb\x01Password: ");
    ASSERT_TRUE(s.RunUntil([&] { return s.Screen().size() == 3; }));
    EXPECT_EQ(s.Screen(), (Lines{"VozEvuz: Connecting to 127.0.0.1:" + server.Port() + " ...",
                                 "Welcome", "Password: "}));
    EXPECT_FALSE(s.view.EchoOn());
    // The client's three-byte answer to the echo bytes comes before anything else it sends.
    EXPECT_EQ(server.Read(3), "\xff\xfd\x01");
    EXPECT_TRUE(s.windowCommands.empty());
    // With IconFlash, every read tells the window that text arrived.
    s.config.IconFlash = 1;
    server.Send("!");
    ASSERT_TRUE(s.RunUntil([&] { return !s.windowCommands.empty(); }));
    EXPECT_EQ(s.windowCommands.front(), WindowAction::Activity);
    // SendLine returns the count of bytes sent: the four letters plus the newline it adds, 5.
    EXPECT_EQ(s.view.SendLine("look", true, false), 5);
    EXPECT_EQ(server.Read(5), "look\n");

    s.view.Connect();
    // The message lands on the prompt row, as received text would.
    EXPECT_EQ(s.Screen().back(), "Password: !VozEvuz: Already connected.");
}

TEST(Connection, ConnectionCountWrapsAtItsTop) {
    // zez.cfg may hold any count: the next connect wraps it (the information dialog reads
    // the counters as unsigned).
    LoopbackServer server;
    Session s;
    s.config.MudCons = INT_MAX;
    s.ConnectTo(server);
    // INT_MAX plus one is expected to come out as INT_MIN instead of stopping at the top.
    EXPECT_EQ(s.config.MudCons, INT_MIN);
}

TEST(Connection, MissingOrBadAddressAsksForOne) {
    // Each port fails the check: empty, zero, and two above 65535; with no answer queued, the
    // dialog asked with the current address and port ends the connect.
    for (const char* port : {"", "0", "65536", "99999"}) {
        Session s;
        s.config.IpAddress = "127.0.0.1";
        s.config.IpPort = port;
        s.view.Connect();
        EXPECT_EQ(s.asked, Lines{"address 127.0.0.1 " + std::string(port)});
        EXPECT_FALSE(s.view.IsConnecting()) << port; // cancelled: nothing else happens
        EXPECT_TRUE(s.Screen().empty());
        EXPECT_TRUE(s.boxes.empty());
    }
    // The dialog is asked again until its address passes the check.
    LoopbackServer server;
    Session s;
    // The first answer has an empty address and gets the error box; the second names the server
    // and is accepted.
    s.pairAnswers = {DialogPair{"", "4000", false}, DialogPair{"127.0.0.1", server.Port(), false}};
    s.view.Connect();
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnecting(); }));
    EXPECT_TRUE(s.view.IsConnected());
    EXPECT_EQ(s.boxes, Lines{"You must enter the IP address to connect to. | Error..."});
    EXPECT_EQ(s.config.IpAddress, ""); // not copied to the settings
}

TEST(Connection, IncompleteSettingsStopTheConnect) {
    Session s;
    // With AutoTermCheck set an empty username is refused with its own box, then the
    // invalid-configuration box, and no connect starts.
    s.config.AutoTermCheck = 1;
    s.config.IpAddress = "127.0.0.1";
    s.config.IpPort = "4000";
    s.view.Connect();
    EXPECT_EQ(s.boxes,
              (Lines{"You must enter a username. | Error...",
                     "VozEvuz: Invalid configuration (Options->Config to edit). | Error..."}));
    EXPECT_FALSE(s.view.IsConnecting());
}

TEST(Connection, RefusedConnectionSaysWhy) {
    Session s;
    s.config.IpAddress = "127.0.0.1";
    // ClosedPort gives a port nothing listens on, so the connect is refused; row 0 holds the
    // connecting message and the failure and its reason follow.
    s.config.IpPort = LoopbackServer::ClosedPort();
    s.config.ClientDebug = 1;
    s.view.Connect();
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnecting(); }));
    EXPECT_FALSE(s.view.IsConnected());
    const Lines screen = s.Screen();
    ASSERT_EQ(screen.size(), 3u);
    EXPECT_EQ(screen[1], "VozEvuz: Connection failed...");
    EXPECT_EQ(screen[2], "Connection refused.");
    EXPECT_EQ(s.status,
              (Lines{"VozEvuz: Thread_MudConnect started.", "VozEvuz: Connection failed."}));
}

TEST(Connection, AutoLoginSendsNamePasswordAndLoginCommands) {
    struct {
        const char* loginText;
        const char* sent;
    } cases[] = {
        {"look;score;", "hero\nsecret\nlook\nscore\n"},
        {"look;score", "hero\nsecret\nlook\n"},
        {";;look;", "hero\nsecret\n\n\nlook\n"},
    };
    for (const auto& c : cases) {
        LoopbackServer server;
        Session s;
        s.config.AutoTermCheck = 1;
        s.config.Username = "hero";
        s.config.Password = "secret";
        s.config.LoginText = c.loginText;
        s.config.IpAddress = "127.0.0.1";
        s.config.IpPort = server.Port();
        s.view.AutoConnect();
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnecting(); }));
        const std::string expected = c.sent;
        EXPECT_EQ(server.Read(expected.size()), expected) << c.loginText;
        EXPECT_FALSE(s.view.IsAutoConnecting());
    }
}

TEST(Connection, PeerCloseDisconnects) {
    LoopbackServer server;
    Session s;
    s.ConnectTo(server);
    server.Send("bye\r\n");
    // Closing the server's side ends the session after the last received line is shown; a send
    // afterwards returns -1 and says so on the screen.
    server.CloseClient();
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnected(); }));
    const Lines screen = s.Screen();
    EXPECT_EQ(screen[screen.size() - 2], "bye");
    EXPECT_EQ(screen.back(), "VozEvuz: Disconnecting.");
    EXPECT_EQ(s.view.SendLine("look", true, false), -1);
    EXPECT_EQ(s.Screen().back(), "VozEvuz: Not connected...");
}

TEST(Connection, EchoRequestsSwitchPasswordMode) {
    LoopbackServer server;
    Session s;
    s.ConnectTo(server);
    server.Send("\xff\xfb\x01");
    ASSERT_TRUE(s.RunUntil([&] { return !s.view.EchoOn(); }));
    // Hidden input is not echoed on the screen.
    s.view.SendLine("secret", true, false);
    server.Send("\xff\xfc\x01");
    ASSERT_TRUE(s.RunUntil([&] { return s.view.EchoOn(); }));
    s.view.SendLine("look", true, false);
    ASSERT_TRUE(s.RunUntil([&] { return s.Screen().back() == "look"; }));
    for (const std::string& row : s.Screen()) {
        EXPECT_EQ(row.find("secret"), std::string::npos);
    }
    // The server sees the reply to the first echo bytes (3), "secret\n" (7), the reply to the
    // second (3) and "look\n" (5), 18 in all: hidden input is still sent, only the screen leaves
    // it out.
    EXPECT_EQ(server.Read(3 + 7 + 3 + 5), "\xff\xfd\x01secret\n\xff\xfe\x01look\n");

    // With NeverHidePword set the same bytes no longer turn echo off; RunFor gives the loop time
    // to handle them.
    s.config.NeverHidePword = 1;
    server.Send("\xff\xfb\x01");
    s.loop.RunFor(100);
    EXPECT_TRUE(s.view.EchoOn());
}

TEST(Connection, DisconnectWhileConnectingStopsTheWorker) {
    LoopbackServer server; // never accepts: the connect completes in the backlog
    Session s;
    s.config.IpAddress = "127.0.0.1";
    s.config.IpPort = server.Port();
    s.view.Connect();
    s.view.Connect();
    EXPECT_EQ(s.Screen().back(),
              "VozEvuz: Already connecting to 127.0.0.1:" + server.Port() + " ... ");
    // Disconnect ends the connecting state at once, and the session stays unconnected after the
    // loop has run for a while.
    s.view.Disconnect();
    EXPECT_FALSE(s.view.IsConnecting());
    s.loop.RunFor(50);
    EXPECT_FALSE(s.view.IsConnected());
}

// A connect that nothing wakes, as a name look-up of a black-hole host: Disconnect and
// closing give up on it at once, and it still reports after its session and loop are gone.
TEST(Connection, StuckConnectHoldsNothingUpAndOutlivesItsSession) {
    // Shared so the dial lambda, copied into each worker, outlives the session; each stuck dial
    // waits for release, counts itself and returns a timeout.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto dialled = std::make_shared<std::atomic<int>>(0);
    const auto stuckDial = [release, dialled](int, const std::string&, const std::string&) {
        while (!release->load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ++*dialled;
        return tcp::TIMED_OUT;
    };
    {
        auto s = std::make_unique<Session>();
        s->config.IpAddress = "192.0.2.1";
        s->config.IpPort = "4000";
        s->config.Username = "hero";
        s->config.Password = "secret";
        s->view.SetDialer(stuckDial);
        s->view.Connect();
        const auto start = std::chrono::steady_clock::now();
        s->view.Disconnect();
        // Disconnect must return well under a second while the worker is still inside the dial; a
        // new Connect can then start beside the abandoned one.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_FALSE(s->view.IsConnecting());
        s->view.Connect();
        ASSERT_TRUE(s->view.IsConnecting());
        // The message of the day and the client-server connection are stuck as well.
        s->view.Motd().SetDialer(stuckDial);
        s->view.ConnectMotd();
        s->view.Side().SetDialer(stuckDial);
        s->view.Side().ConnectClient();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto closing = std::chrono::steady_clock::now();
        // Destroying the session, its view and its loop with every worker still stuck must also
        // return promptly.
        s.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(2));
    }
    release->store(true);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Four dials are expected: the abandoned connect, the second connect, the message of the day
    // and the client-server connection, waited for at most five seconds.
    while (dialled->load() < 4 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(dialled->load(), 4);
    // Every worker reports its failure now, into no loop (AddressSanitizer watches).
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// A server that stops reading: a send never waits for it, and the connection closes as
// soon as what waits passes the limit.
TEST(Connection, SendsToAServerThatStopsReadingNeverWait) {
    LoopbackServer server;
    Session s;
    s.ConnectTo(server);
    const std::string block(64 * 1024, 'x');
    const auto start = std::chrono::steady_clock::now();
    int result = 0;
    // Each send offers 64 KiB to a server that never reads; the loop stops at the first -1, which
    // must come within 100 sends and two seconds, so no send blocks.
    for (int sends = 0; result >= 0 && sends < 100; ++sends) {
        result = s.view.SendLine(block, false, true);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(s.view.IsConnected());
    const Lines screen = s.Screen();
    ASSERT_GE(screen.size(), 2u);
    // rfind at position 0 checks only that the row starts with the message; the text after it is
    // not checked.
    EXPECT_EQ(screen[screen.size() - 2].rfind("VozEvuz: The server is not reading: ", 0), 0u)
        << screen[screen.size() - 2];
    EXPECT_EQ(screen.back(), "VozEvuz: Disconnecting.");
}

// Blocks of 64 KiB, more than the socket buffers hold, each taken whole by the send.
std::string SendBlocks(CChildView& view) {
    // Eight blocks, 'a' through 'h', 512 KiB in all; each send must report the whole block, so
    // bytes the socket cannot take yet wait in the client.
    std::string sent;
    for (char c = 'a'; c < 'i'; ++c) {
        const std::string block(64 * 1024, c);
        EXPECT_EQ(view.SendLine(block, false, true), static_cast<int>(block.size()));
        sent += block;
    }
    return sent;
}

TEST(Connection, WaitingBytesGoOutInOrderAsTheServerReads) {
    LoopbackServer server;
    Session s;
    s.ConnectTo(server);
    const std::string sent = SendBlocks(s.view);
    std::string received;
    // Takes whatever has arrived on each loop turn; comparing the whole strings shows no block was
    // dropped or reordered.
    EXPECT_TRUE(s.RunUntil([&] {
        received += server.ReadAvailable();
        return received.size() >= sent.size();
    }));
    EXPECT_TRUE(received == sent);
    EXPECT_TRUE(s.view.IsConnected());
}

// On the manual clock: a server that takes nothing for the stated time is left.
TEST(Connection, AServerThatTakesNothingForAWhileIsLeft) {
    struct ManualSession : CRecordingUiHost {
        CZezConfig config;
        // Built with true, the manual clock, so time moves only through Advance while RunOnce
        // still handles the real sockets.
        CPollEventLoop loop{true};
        CChildView view{config, *this, loop};
    };
    LoopbackServer server;
    ManualSession s;
    s.config.IpAddress = "127.0.0.1";
    s.config.IpPort = server.Port();
    s.view.Connect();
    ASSERT_TRUE(server.Accept());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s.view.IsConnecting() && std::chrono::steady_clock::now() < end) {
        s.loop.RunOnce(10);
    }
    ASSERT_TRUE(s.view.IsConnected());
    SendBlocks(s.view);
    // Half the stall limit keeps the connection; a further full limit, one and a half in all,
    // passes it, and the message gives the limit in whole seconds, STALL_MS / 1000.
    s.loop.Advance(COutputQueue::STALL_MS / 2);
    EXPECT_TRUE(s.view.IsConnected());
    s.loop.Advance(COutputQueue::STALL_MS);
    EXPECT_FALSE(s.view.IsConnected());
    const std::string stalled = "VozEvuz: The server has taken nothing for " +
                                std::to_string(COutputQueue::STALL_MS / 1000) + " seconds.";
    bool shown = false;
    // The stall message may sit on any row, so every row up to the cursor row is searched.
    for (int row = 0; row <= s.view.Screen().m_bufRow; ++row) {
        shown = shown || s.view.Screen().RowString(row) == stalled;
    }
    EXPECT_TRUE(shown);
}

// A SOCKS4 proxy of a few lines that answers with a fixed status.
TEST(Connection, SocksRepliesAndTheirMessages) {
    struct {
        std::uint8_t status;
        bool connected;
        const char* line;
    } cases[] = {
        {90, true, "VozEvuz: Connected to SOCKS server."},
        {91, false, "VozEvuz: SOCKS connection failed/rejected (91)."},
        {92, false, "VozEvuz: SOCKS connection failed/rejected - no identd on client (92)."},
        {93, false, "VozEvuz: SOCKS connection failed/rejected - mismatched userids (93)."},
    };
    for (const auto& c : cases) {
        LoopbackServer proxy;
        Session s;
        s.config.IpAddress = "10.1.2.3";
        s.config.IpPort = "4000";
        s.config.SocksEnabled = 1;
        s.config.SocksIp = "127.0.0.1";
        s.config.SocksPort = proxy.Port();
        s.config.Username = "hero";
        s.view.Connect();
        ASSERT_TRUE(proxy.Accept());
        // An 8-byte header, then the user name "hero" with its terminating zero: 8 + 5 = 13 bytes.
        const std::string request = proxy.Read(8 + 5);
        EXPECT_EQ(request, std::string("\x04\x01\x0f\xa0\x0a\x01\x02\x03hero\0", 13));
        // The eight-byte reply: a zero, the status from the case, then six zeros.
        proxy.Send(std::string("\0", 1) + static_cast<char>(c.status) + std::string(6, '\0'));
        ASSERT_TRUE(s.RunUntil([&] { return !s.view.IsConnecting(); }));
        EXPECT_EQ(s.view.IsConnected(), c.connected) << int(c.status);
        ASSERT_GE(s.status.size(), 2u);
        EXPECT_EQ(s.status[0], "VozEvuz: SOCKS4 (127.0.0.1:" + proxy.Port() + ") attempt...");
        EXPECT_EQ(s.status[1], c.line);
        if (!c.connected) {
            EXPECT_EQ(s.Screen()[1], "VozEvuz: Connection failed...");
        }
    }
}

} // namespace
