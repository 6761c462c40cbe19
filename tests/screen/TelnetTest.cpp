/*
 * Tests how the screen's input interpreter handles telnet commands in server text: which bytes are
 * taken out of the row, which replies come back, whether those replies are queued as SR_SEND
 * records or sent at once through SendLine, and what echo value AddText returns. The table cases
 * run twice, once as one chunk and once byte by byte, so a command split across reads must give
 * the same result either way. Further tests cover the MCCP2 offer, held partial commands, debug
 * status lines, screens that must not reply, overlong subnegotiations, ResetInterpreter, local
 * text, and the window size report for option 31.
 */
#include "ScreenFixture.h"

#include "screen/TelnetCodes.h"

namespace {

// One table case: the input bytes, the replies expected on each of the two channels, the echo
// value Feed must return, and the text row 0 shows afterwards.
struct TelnetCase {
    const char* name;
    std::string input;
    std::vector<std::string> queued;    // replies sent when the records are drained
    std::vector<std::string> immediate; // replies sent at once
    unsigned echo;
    std::string shown; // row 0 afterwards
};

// Both values are cast to bytes, so a test can also pass a verb such as 100 that has no named
// constant.
std::string Cmd(int verb, int option) {
    return TelnetCommand(static_cast<std::uint8_t>(verb), static_cast<std::uint8_t>(option));
}

std::vector<TelnetCase> Cases() {
    // The immediate answer to a terminal type request: option 24 with 0, then "vt100", framed by
    // IAC SB and IAC SE. In its case, the request (option 24 with 1) is answered at once even
    // though the DO 24 before it gets a queued WONT.
    const std::string ttypeReply = Bytes({IAC, SB, 24, 0}) + "vt100" + Bytes({IAC, SE});
    // Expectations under the default config: WILL 1 hides typed input and DO 1 shows it; DONT 1
    // hides it with no reply; WILL 5 is refused with DONT. Unknown options get no answer and an
    // echo value of 0. NOP takes the byte after it along, while IAC IAC leaves nothing of its own
    // and the byte after it shows. A lone IAC SE shows its SE byte, and other subnegotiations
    // vanish whole, including a doubled IAC inside them.
    return {
        {"will_echo_hides_input", Cmd(WILL, 1), {Cmd(DO, 1)}, {}, ECHO_HIDE_INPUT, ""},
        {"wont_echo_shows_input", Cmd(WONT, 1), {Cmd(DONT, 1)}, {}, ECHO_SHOW_INPUT, ""},
        {"do_echo", Cmd(DO, 1), {Cmd(WILL, 1)}, {}, ECHO_SHOW_INPUT, ""},
        {"dont_echo", Cmd(DONT, 1), {}, {}, ECHO_HIDE_INPUT, ""},
        {"will_sga", Cmd(WILL, 3), {Cmd(DO, 3)}, {}, ECHO_NO_CHANGE, ""},
        {"will_status", Cmd(WILL, 5), {Cmd(DONT, 5)}, {}, ECHO_NO_CHANGE, ""},
        {"refusals",
         Cmd(DO, 24) + Cmd(DO, 31) + Cmd(DO, 32) + Cmd(DO, 35) + Cmd(DO, 39),
         {Cmd(WONT, 24), Cmd(WONT, 31), Cmd(WONT, 32), Cmd(WONT, 35), Cmd(WONT, 39)},
         {},
         ECHO_NO_CHANGE,
         ""},
        {"lflow_accepted", Cmd(DO, 33), {Cmd(WILL, 33)}, {}, ECHO_NO_CHANGE, ""},
        {"unknown_options_unanswered", Cmd(WILL, 200) + Cmd(DO, 0) + "x", {}, {}, 0, "x"},
        {"ttype_refused_yet_answered_first",
         Cmd(DO, 24) + Bytes({IAC, SB, 24, 1, IAC, SE}) + "ok",
         {Cmd(WONT, 24)},
         {ttypeReply},
         ECHO_NO_CHANGE,
         "ok"},
        {"ttype_is_not_answered", Bytes({IAC, SB, 24, 0, 'x', IAC, SE}) + "ok", {}, {}, 0, "ok"},
        {"ga_between_text", "a" + Bytes({IAC, GA}) + "b", {}, {}, 0, "ab"},
        {"nop_swallows_one_byte", "a" + Bytes({IAC, NOP}) + "xb", {}, {}, 0, "ab"},
        {"iac_iac_keeps_following_byte", "a" + Bytes({IAC, IAC}) + "xb", {}, {}, 0, "axb"},
        {"stray_se_shows_its_byte",
         "a" + Bytes({IAC, SE}) + "b",
         {},
         {},
         0,
         "a\xf0"
         "b"},
        {"other_subnegotiation_consumed",
         "a" + Bytes({IAC, SB, 201, 'd', IAC, IAC, 'e', IAC, SE}) + "b",
         {},
         {},
         0,
         "ab"},
        {"mccp_markers_consumed",
         Bytes({IAC, SB, 85, WILL, SE, IAC, SB, 86, IAC, SE}) + "z",
         {},
         {},
         0,
         "z"},
    };
}

// The parameter is true for byte-by-byte feeding.
class TelnetTest : public ::testing::TestWithParam<bool> {};

TEST_P(TelnetTest, CommandsAreConsumedAndAnswered) {
    const bool byteByByte = GetParam();
    // Each case gets a fresh harness so negotiation state never carries from one case into the
    // next; MCCP2 is turned off so WILL 86 gets no DO.
    for (const TelnetCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ScreenHarness h;
        h.config.MCCP2 = 0;
        EXPECT_EQ(h.Feed(c.input, byteByByte), c.echo);
        EXPECT_EQ(h.queued, c.queued);
        EXPECT_EQ(h.immediate, c.immediate);
        EXPECT_EQ(h.Row(0), c.shown);
    }
}

// The name generator gives the two runs the readable suffixes OneChunk and ByteByByte.
INSTANTIATE_TEST_SUITE_P(Chunking, TelnetTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "ByteByByte" : "OneChunk";
                         });

// DO 86 is queued only when the setting is on and the decoder callback says it is not yet running:
// (0, false) and (1, true) get no reply.
TEST(Telnet, MccpOfferDependsOnSettingAndDecoder) {
    struct {
        int setting;
        bool running;
        std::vector<std::string> replies;
    } cases[] = {{0, false, {}}, {1, false, {Cmd(DO, 86)}}, {1, true, {}}};
    for (const auto& c : cases) {
        ScreenHarness h;
        h.config.MCCP2 = c.setting;
        h.screen->SetMccpRunning([&] { return c.running; });
        h.Feed(Cmd(WILL, 86));
        EXPECT_EQ(h.queued, c.replies) << c.setting << c.running;
    }
}

TEST(Telnet, IncompleteCommandsWaitForTheirBytes) {
    // Every command, IAC GA included, waits until two bytes follow its IAC.
    ScreenHarness h;
    // Trace: after "a" IAC GA, the two command bytes are held. "b" gives GA its second following
    // byte, so GA ends, "b" shows, and IAC WILL is now held. The byte 1 completes WILL 1, which
    // queues DO 1, and "c" shows.
    h.Feed("a" + Bytes({IAC, GA}));
    EXPECT_EQ(h.screen->PendingLength(), 2u);
    h.Feed("b" + Bytes({IAC, WILL}));
    EXPECT_EQ(h.screen->PendingLength(), 2u);
    h.Feed(Bytes({1}) + "c");
    EXPECT_EQ(h.Row(0), "abc");
    EXPECT_EQ(h.queued, std::vector<std::string>{Cmd(DO, 1)});
    EXPECT_EQ(h.screen->PendingLength(), 0u);
}

// With ClientDebug on, a command logs "IAC" and then "Server:" with verb and option names; an
// unknown verb appears as its number and an unknown option as UNKNOWN, and SB 86 adds "MCCP v2
// agreed.".
TEST(Telnet, DebugLines) {
    struct {
        std::string input;
        std::vector<std::string> lines;
    } cases[] = {
        {Cmd(WILL, 1), {"IAC", "Server: WILL ECHO"}},
        {Cmd(WILL, 86), {"IAC", "Server: WILL MCCP2"}},
        {Cmd(DONT, 85), {"IAC", "Server: DONT MCCP1"}},
        {Cmd(DO, 200), {"IAC", "Server: DO UNKNOWN"}},
        {Cmd(100, 3), {"IAC", "Server: 100 SUPPRESS GO AHEAD"}},
        {Bytes({IAC, SB, 86, IAC, SE}), {"IAC", "Server: SB MCCP2", "MCCP v2 agreed."}},
    };
    for (const auto& c : cases) {
        ScreenHarness h;
        h.config.ClientDebug = 1;
        h.Feed(c.input);
        EXPECT_EQ(h.status, c.lines);
    }
    // Even with debug off, refusing an MCCP v2 subnegotiation while the setting is 0, and ignoring
    // an MCCP v1 one, each add a status line.
    ScreenHarness quiet;
    quiet.config.MCCP2 = 0;
    quiet.Feed(Bytes({IAC, SB, 86, IAC, SE, IAC, SB, 85, WILL, SE}));
    EXPECT_EQ(quiet.status,
              (std::vector<std::string>{"Not allowing MCCP v2.  Check configuration to enable.",
                                        "Ignoring MCCP v1 request."}));
}

// With m_noReplies set, the commands and the terminal type request are still removed from the
// text, no reply goes out on either channel, and the 0x05 byte does not show.
TEST(Telnet, ScreensWithoutRepliesConsumeButSendNothing) {
    ScreenHarness h;
    h.screen->m_noReplies = true;
    h.Feed(Cmd(WILL, 1) + Cmd(DO, 24) + Bytes({IAC, SB, 24, 1, IAC, SE}) +
           "\x05"
           "x");
    EXPECT_TRUE(h.queued.empty());
    EXPECT_TRUE(h.immediate.empty());
    EXPECT_EQ(h.Row(0), "x");
}

TEST(Telnet, UnendingSubnegotiationIsDroppedAndTextAfterItShows) {
    ScreenHarness h;
    // An SB that never ends: while 40 chunks of 1000 bytes arrive, the held bytes never exceed
    // MAX_HELD_SUBNEGOTIATION plus the chunk being fed.
    h.Feed("before" + Bytes({IAC, SB, 201}));
    for (int i = 0; i < 40; ++i) {
        h.Feed(std::string(1000, 'x'));
        ASSERT_LE(h.screen->PendingLength(), CMudScreen::MAX_HELD_SUBNEGOTIATION + 1000);
    }
    // Everything after the dropped SB, "yy" included, is skipped until IAC SE, even when that pair
    // is split across two reads; then "after" shows and a single status line mentions the
    // subnegotiation.
    h.Feed("yy" + Bytes({IAC}));
    h.Feed(Bytes({SE}) + "after");
    EXPECT_EQ(h.Row(0), "beforeafter");
    ASSERT_EQ(h.status.size(), 1u);
    EXPECT_NE(h.status[0].find("subnegotiation"), std::string::npos);
}

// Each leftover leaves the interpreter partway into a sequence, or skipping one that grew too
// long.
TEST(Telnet, ResetForgetsHeldAndSkippedSequences) {
    struct Case {
        const char* name;
        std::string leftOver;
    };
    const Case cases[] = {
        {"subnegotiation", "a" + Bytes({IAC, SB, 201}) + "partial"},
        {"escape", "a\x1b[3"},
        {"overlong escape", "a\x1b[" + std::string(CMudScreen::MAX_HELD_ESCAPE + 1, '1')},
        {"overlong subnegotiation",
         "a" + Bytes({IAC, SB, 201}) + std::string(CMudScreen::MAX_HELD_SUBNEGOTIATION + 1, 'x')},
    };
    for (const Case& c : cases) {
        ScreenHarness h;
        h.Feed(c.leftOver);
        // After the reset nothing may be pending, and the new SB 201 with "5Welcome" must be read
        // from scratch, so the row reads "a5Welcome".
        h.screen->ResetInterpreter();
        EXPECT_EQ(h.screen->PendingLength(), 0u) << c.name;
        // Nothing of the old sequence, not even how far it was searched, meets the new one.
        h.Feed(Bytes({IAC, SB, 201, IAC, SE}) + "5Welcome");
        EXPECT_EQ(h.Row(0), "a5Welcome") << c.name;
    }
}

// AddLocalText places text without telnet or escape handling: IAC SB stay as bytes, and of
// "\x1b[2J" only the ESC byte is left out of the row. The line is recorded and no reply is made.
TEST(Telnet, LocalTextIsNeverInterpreted) {
    ScreenHarness h;
    h.screen->AddLocalText(Bytes({IAC, SB}) + "typed\x1b[2J\r\n");
    h.Feed("after\r\n");
    EXPECT_EQ(h.Row(0), Bytes({IAC, SB}) + "typed[2J");
    EXPECT_EQ(h.Row(1), "after");
    EXPECT_EQ(h.lines, (std::vector<std::string>{Bytes({IAC, SB}) + "typed[2J", "after"}));
    EXPECT_TRUE(h.immediate.empty());
    EXPECT_TRUE(h.queued.empty());

    // Behind a sequence held from the server: the local line shows, and the server's
    // sequence still completes with the bytes that follow it.
    ScreenHarness held;
    // A server escape held across local text: the local line takes row 0, and the held "\x1b[3"
    // then completes with "1m", making row 1 red.
    held.Feed("\x1b[3");
    held.screen->AddLocalText("echo\r\n");
    held.Drain();
    EXPECT_EQ(held.Row(0), "echo");
    EXPECT_EQ(held.lines, (std::vector<std::string>{"echo"}));
    held.Feed("1mred");
    EXPECT_EQ(held.Row(1), "red");
    EXPECT_EQ(held.Attr(1, 0) & ATTR_FG_MASK, ATTR_FG_RED);
}

} // namespace

// With Naws on, DO 31 is answered with WILL 31 and a size report, and AutoWrap on gives 79 columns
// and 24 rows. A Layout that changes the size sends one immediate report, and a repeat with the
// same size sends none. A second DO gets only the size. Two DONTs give one WONT, after which
// resizes send nothing. The agreement is also lost through ResetInterpreter, and resizes send
// nothing while Naws is 0.
TEST(Telnet, WindowSizeReportsWhenTakenUp) {
    // Autowrap breaks a row of 80 of the 81 columns, and its line end adds an empty row:
    // 79 are told.
    const std::string size79x24 = Bytes({IAC, SB, 31, 0, 79, 0, 24, IAC, SE});
    ScreenHarness h;
    h.config.modern.Naws = 1;
    h.config.AutoWrap = 1;
    h.Feed(Cmd(DO, 31));
    EXPECT_EQ(h.queued, (std::vector<std::string>{Cmd(WILL, 31), size79x24}));
    h.config.AutoWrap = 0;
    // A resize is told at once, and only when the size changed.
    h.screen->Layout(100 * h.screen->ChWidth, 30 * h.screen->ChHeight);
    h.screen->Layout(100 * h.screen->ChWidth, 30 * h.screen->ChHeight);
    EXPECT_EQ(h.immediate, std::vector<std::string>{Bytes({IAC, SB, 31, 0, 100, 0, 30, IAC, SE})});
    // Asked again: the size again, no second WILL.
    h.queued.clear();
    h.Feed(Cmd(DO, 31));
    EXPECT_EQ(h.queued, std::vector<std::string>{Bytes({IAC, SB, 31, 0, 100, 0, 30, IAC, SE})});
    // DONT ends it; a resize then says nothing.
    h.queued.clear();
    h.Feed(Cmd(DONT, 31) + Cmd(DONT, 31));
    EXPECT_EQ(h.queued, std::vector<std::string>{Cmd(WONT, 31)});
    h.screen->Layout(90 * h.screen->ChWidth, 20 * h.screen->ChHeight);
    EXPECT_EQ(h.immediate.size(), 1u);

    // A new connection starts without the agreement; so does the setting turned off.
    h.Feed(Cmd(DO, 31));
    h.screen->ResetInterpreter();
    h.screen->Layout(80 * h.screen->ChWidth, 20 * h.screen->ChHeight);
    h.Feed(Cmd(DO, 31));
    h.config.modern.Naws = 0;
    h.screen->Layout(70 * h.screen->ChWidth, 20 * h.screen->ChHeight);
    EXPECT_EQ(h.immediate.size(), 1u);
}

// Width and height are written as two bytes each, high byte first, with every 255 byte doubled.
// 511 (0x1FF) gives 1 and then a doubled 255, -3 is clamped to 0, and 70000 is clamped to 65535,
// so both of its bytes are doubled.
TEST(Telnet, WindowSizeBytesOf255AreDoubled) {
    EXPECT_EQ(NawsReport(255, 0x1FF), Bytes({IAC, SB, 31, 0, 255, 255, 1, 255, 255, IAC, SE}));
    EXPECT_EQ(NawsReport(-3, 70000), Bytes({IAC, SB, 31, 0, 0, 255, 255, 255, 255, IAC, SE}));
}
