// The session view with its timers, input line and password mode wired in.

#include "LoopbackServer.h"

#include "common/RecordingUiHost.h"
#include "connection/ChildView.h"
#include "connection/DeflateWriter.h"
#include "connection/Mccp.h"
#include "connection/MccpPump.h"
#include "connection/SessionObserver.h"
#include "input/Variables.h"
#include "platform/ByteSink.h"
#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Copies each byte unchanged into a std::string, so the binary MCCP markers can be joined with
// deflated text into one received stream.
std::string Bytes(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

using Lines = std::vector<std::string>;

// Records UI calls through the recording base. As the view's byte sink it appends everything sent
// to wire and reports the full length as written, so the view never sees a short write.
class ViewHost : public CRecordingUiHost, public ByteSink {
public:
    long Send(const std::uint8_t* bytes, std::size_t length) override {
        wire.append(reinterpret_cast<const char*>(bytes), length);
        return static_cast<long>(length);
    }
    // Every byte the view sent, in order and across all lines; tests compare it whole, so
    // separators between lines matter.
    std::string wire;
};

// A view on the manual clock whose connection is a byte sink.
struct AttachedView {
    // Attaching the host here starts every test that uses this struct in the connected state, so
    // sent lines reach wire at once.
    AttachedView() { view.AttachConnection(&host); }

    // Takes rows 0 through m_bufRow inclusive, then drops trailing empty rows. For example, after
    // "Welcome.\r\n" the row under it is still empty, and trimming it makes back() return
    // "Welcome.".
    Lines Screen() const {
        Lines rows;
        for (int row = 0; row <= view.Screen().m_bufRow; ++row) {
            rows.emplace_back(view.Screen().RowString(row));
        }
        while (!rows.empty() && rows.back().empty()) {
            rows.pop_back();
        }
        return rows;
    }

    // Declared before view, which takes config, host and loop in its constructor; members are
    // built in declaration order, so these exist first.
    CZezConfig config;
    ViewHost host;
    // The true argument gives the manual clock named above: time moves only through loop.Advance.
    // The auto-connect test passes false and drives its loop with RunOnce instead.
    CPollEventLoop loop{true};
    CChildView view{config, host, loop};
};

// The cursor stays shown while there is no connection and toggles once per CursorTime period while
// connected. Both AttachConnection(nullptr) and Disconnect must show it again at once, before any
// time passes.
TEST(SessionView, CursorBlinksOnlyWhileConnected) {
    CZezConfig config;
    config.CursorBlock = 1;
    config.CursorNone = 0;
    ViewHost host;
    CPollEventLoop loop{true};
    CChildView view{config, host, loop};
    const CMudScreen& screen = view.Screen();
    // Each Advance by this many milliseconds gives the blink one toggle, so each sample below sees
    // one step.
    const int period = CZezConfig::AsInt(config.CursorTime);
    const auto shownAfterEachPeriod = [&](int periods) {
        std::vector<bool> shown;
        for (int i = 0; i < periods; ++i) {
            loop.Advance(period);
            shown.push_back(screen.m_cursorShown);
        }
        return shown;
    };

    EXPECT_EQ(shownAfterEachPeriod(2), (std::vector<bool>{true, true}));
    view.AttachConnection(&host);
    // Connected, starting from shown: hidden after one period, shown after two, hidden after
    // three.
    EXPECT_EQ(shownAfterEachPeriod(3), (std::vector<bool>{false, true, false}));
    view.AttachConnection(nullptr);
    EXPECT_TRUE(screen.m_cursorShown);
    EXPECT_EQ(shownAfterEachPeriod(2), (std::vector<bool>{true, true}));

    view.AttachConnection(&host);
    EXPECT_EQ(shownAfterEachPeriod(1), (std::vector<bool>{false}));
    view.Disconnect();
    EXPECT_TRUE(screen.m_cursorShown);
    EXPECT_EQ(shownAfterEachPeriod(2), (std::vector<bool>{true, true}));
}

// Covers a function key's lines, Enter on an empty line, keypad navigation, custom buttons and a
// typed line, checking what was sent and what was kept in the history.
TEST(SessionView, InputGoesOutLineByLine) {
    AttachedView s;
    // The two-line text goes out as two separate lines, and each one is kept in the history, as
    // the checks below show.
    s.config.fkeys[1][0] = "get all\nwear all\n";
    s.view.InputLine().KeyDown(InputKey::F2, {});
    // Enter on an empty input sends a bare newline and adds no history entry.
    s.view.InputLine().Char(CInputLine::CHAR_ENTER);
    // With NPNav set, Keypad8 sends "north". The following Char('8') sends nothing, and neither
    // "north" nor the empty line reaches the history.
    s.config.NPNav = 1;
    s.view.InputLine().KeyDown(InputKey::Keypad8, {});
    s.view.InputLine().Char('8');
    EXPECT_EQ(s.host.wire, "get all\nwear all\n\nnorth\n");
    EXPECT_EQ(s.view.InputLine().History().ListEntries(), (Lines{"get all", "wear all"}));

    s.config.cbuts[3].action = "Action3\n";
    s.view.RunCustomButton(3);
    // An index equal to CUSTOM_BUTTON_COUNT adds nothing to the wire, and button actions never
    // enter the history.
    s.view.RunCustomButton(CUSTOM_BUTTON_COUNT);
    EXPECT_EQ(s.host.wire, "get all\nwear all\n\nnorth\nAction3\n");
    EXPECT_EQ(s.view.InputLine().History().ListEntries().size(), 2u);

    // A typed line goes out through the pipeline: sent, kept in the history and echoed.
    s.view.InputLine().SetText("look");
    s.view.InputLine().Char(CInputLine::CHAR_ENTER);
    EXPECT_EQ(s.host.wire, "get all\nwear all\n\nnorth\nAction3\nlook\n");
    EXPECT_EQ(s.view.InputLine().History().ListEntries(), (Lines{"get all", "wear all", "look"}));
    EXPECT_EQ(s.Screen().back(), "look");
}

// A reaction is expanded each time its event fires, not when it is set up. The first firing sends
// "@hp" unchanged because hp is not set yet; once hp is 10, the next firing sends "say 10".
TEST(SessionView, EventReactionsAreExpandedWhenTheyFire) {
    AttachedView s;
    EventRec event;
    event.name = "tick";
    event.cycleSecs = "2";
    event.timeLeft = 2;
    event.reaction = "say @hp\n";
    // With timeLeft 2 the first firing comes after two seconds, and the cycle of "2" repeats it
    // every two seconds.
    s.config.events.push_front(event);
    s.loop.Advance(2 * CSessionTimers::ONE_SECOND_MS);
    EXPECT_EQ(s.host.wire, "say @hp\n");
    SetVariable(s.config.vars, "hp", std::nullopt, 10);
    s.loop.Advance(2 * CSessionTimers::ONE_SECOND_MS);
    EXPECT_EQ(s.host.wire, "say @hp\nsay 10\n");
    // MudSecs counts every elapsed second across both advances: 2 + 2 = 4.
    EXPECT_EQ(s.config.MudSecs, 4);
}

TEST(SessionView, ServerEchoSwitchesPasswordMode) {
    AttachedView s;
    // The bytes after the prompt turn the view's echo off, and that also puts the input line into
    // password mode.
    s.view.ProcessIncomingText("Password: \xff\xfb\x01");
    EXPECT_FALSE(s.view.EchoOn());
    EXPECT_TRUE(s.view.InputLine().PasswordMode());
    s.view.InputLine().SetText("secret");
    // One mask character per typed character: "secret" has six, so "******".
    EXPECT_EQ(s.view.InputLine().DisplayText(), "******");
    // Entered in password mode: the line is kept out of the history and is not echoed to the
    // screen, as the checks after the next negotiation show.
    s.view.InputLine().Char(CInputLine::CHAR_ENTER);
    s.view.ProcessIncomingText("\xff\xfc\x01\r\nWelcome.\r\n");
    EXPECT_TRUE(s.view.EchoOn());
    EXPECT_FALSE(s.view.InputLine().PasswordMode());
    // No row with the password appears between the prompt and the next line.
    EXPECT_EQ(s.Screen(), (Lines{"Password: ", "Welcome."}));
    EXPECT_TRUE(s.view.InputLine().History().ListEntries().empty());
}

// Each leftover ends in an unfinished control sequence after a complete line. After Disconnect and
// a new attach, the new connection's first line must appear intact, which it cannot if held bytes
// from the old connection are put in front of it.
TEST(SessionView, NothingHeldFromOneConnectionReachesTheNext) {
    const std::string leftOvers[] = {
        std::string("bye\r\n\xff\xfa\xc9partial"),
        "bye\r\n\x1b[" + std::string(CMudScreen::MAX_HELD_ESCAPE + 1, '1'),
    };
    for (const std::string& leftOver : leftOvers) {
        AttachedView s;
        s.view.ProcessIncomingText(leftOver);
        s.view.Disconnect();
        s.view.AttachConnection(&s.host);
        s.view.ProcessIncomingText("5 Welcome.\r\n");
        EXPECT_EQ(s.Screen().back(), "5 Welcome.");
    }
}

// A new connection made from received text (a reaction's connect) while the decoder is
// still being pumped: the pump finishes the read on the decoder it began with.
TEST(SessionView, ANewConnectionDuringTheDecoderPumpLeavesItsDecoderAlone) {
    // Attaches a new connection from inside the first OnLineCompleted callback, which runs while
    // HandleReceived is still pumping decoded text.
    struct Reconnect : SessionObserver {
        void OnLineCompleted(const ScreenRecord&) override {
            // Post-increment: only the first callback sees 0 and reconnects; later lines are only
            // counted.
            if (lines++ == 0) {
                view->AttachConnection(host);
            }
        }
        CChildView* view = nullptr;
        ViewHost* host = nullptr;
        int lines = 0;
    };
    AttachedView s;
    s.config.MCCP2 = 1;
    s.view.AttachConnection(&s.host);
    Reconnect reconnect;
    reconnect.view = &s.view;
    reconnect.host = &s.host;
    s.view.SetObserver(&reconnect);
    DeflateWriter z;
    // Several pieces, so that the pump goes back to the decoder after the first line.
    const std::string text = "one\r\n" + std::string(3 * MCCP_PIECE_SIZE, 'x') + "\r\ntwo\r\n";
    // Offer, start and deflated text arrive in one buffer, so a single HandleReceived call covers
    // negotiation, the switch to decompression and every line.
    const std::string stream = Bytes(OFFER_V2) + Bytes(START_V2) + z.Write(text);
    // The whole buffer must be reported as consumed, even though the connection was replaced
    // partway through the read.
    EXPECT_EQ(
        s.view.HandleReceived(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()),
        static_cast<int>(stream.size()));
    Lines screen = s.Screen();
    // Asserted first, so that front() and back() are never called on an empty vector.
    ASSERT_GE(screen.size(), 2u);
    EXPECT_EQ(screen.front(), "one");
    EXPECT_EQ(screen.back(), "two");
    // The new connection's own decoder takes the next read.
    const std::string next = "three\r\n";
    // This read is sent uncompressed, after the new connection was attached during the previous
    // read.
    s.view.HandleReceived(reinterpret_cast<const std::uint8_t*>(next.data()), next.size());
    EXPECT_EQ(s.Screen().back(), "three");
}

// Typed bytes that look like a control sequence are echoed as plain text, not interpreted, and the
// next incoming line still starts on its own row.
TEST(SessionView, TypedBytesAreEchoedAsText) {
    AttachedView s;
    s.view.InputLine().SetText("\xff\xfa");
    s.view.InputLine().Char(CInputLine::CHAR_ENTER);
    s.view.ProcessIncomingText("Welcome.\r\n");
    EXPECT_EQ(s.Screen(), (Lines{"\xff\xfa", "Welcome."}));
}

TEST(SessionView, AutoConnectArmsTheClientCountdown) {
    struct Case {
        const char* autoClientTime;
        int countdown; // 0: no countdown, the client connection starts at once
    };
    // "90" ends with a 60-second countdown and "5" with five; "0" and the non-numeric "x" both
    // start the client connection at once.
    const Case cases[] = {{"90", 60}, {"5", 5}, {"0", 0}, {"x", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoClientTime);
        LoopbackServer server;
        CZezConfig config;
        ViewHost host;
        CPollEventLoop loop{false};
        CChildView view(config, host, loop);
        config.AutoTermCheck = 1;
        config.AutoClientCheck = 1;
        config.AutoClientWait = 1;
        config.AutoClientTime = c.autoClientTime;
        config.Username = "hero";
        config.Password = "secret";
        config.IpAddress = "127.0.0.1";
        config.IpPort = server.Port();
        view.AutoConnect();
        // The loopback server accepts first; the loop is then pumped until the view leaves the
        // connecting state.
        ASSERT_TRUE(server.Accept());
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(LoopbackServer::WAIT_MS);
        // Pumps in 10 ms slices until connecting ends or WAIT_MS has passed, so a stalled connect
        // fails the assert below instead of hanging.
        while (view.IsConnecting() && std::chrono::steady_clock::now() < end) {
            loop.RunOnce(10);
        }
        ASSERT_TRUE(view.IsConnected());
        // The countdown timer runs exactly when a nonzero countdown is expected.
        EXPECT_EQ(loop.TimerRunning(CSessionTimers::CLIENT_COUNTDOWN_TIMER), c.countdown > 0);
        EXPECT_EQ(view.Timers().ClientConnectCountdown(), c.countdown);
        if (c.countdown > 0) {
            EXPECT_EQ(host.status.back(), "DezUzivoz: Client connect in " +
                                              std::to_string(c.countdown) + " seconds...");
        }
    }
}

} // namespace
