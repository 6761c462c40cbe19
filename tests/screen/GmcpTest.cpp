#include "ScreenFixture.h"

#include "screen/Gmcp.h"
#include "screen/TelnetCodes.h"

namespace {

std::string Cmd(int verb) {
    return TelnetCommand(static_cast<std::uint8_t>(verb), TELOPT_GMCP);
}

std::string Frame(const std::string& text) {
    return Bytes({IAC, SB, TELOPT_GMCP}) + text + Bytes({IAC, SE});
}

const std::string HELLO = Frame(R"(Core.Hello {"client":"DezUzivoz","version":"0.1.0"})");

// A screen with GMCP on (or off) that keeps every message body it is handed.
struct GmcpHarness : ScreenHarness {
    explicit GmcpHarness(bool on, std::string map = "Char.Vitals.hp=hp") {
        config.modern.Gmcp = on ? 1 : 0;
        config.modern.GmcpMap = std::move(map);
        screen->SetGmcpHandler([this](std::string_view body) { bodies.emplace_back(body); });
    }
    std::vector<std::string> bodies;
};

TEST(Gmcp, OfferTakenOnlyWhenOn) {
    const std::string supports = Frame(R"(Core.Supports.Set ["Char 1"])");
    struct {
        const char* name;
        bool on;
        std::string input;
        std::vector<std::string> queued;
    } cases[] = {
        {"off_left_unanswered", false, Cmd(WILL) + Cmd(WONT), {}},
        {"on_greets", true, Cmd(WILL), {Cmd(DO), HELLO, supports}},
        {"repeated_offer_once", true, Cmd(WILL) + Cmd(WILL), {Cmd(DO), HELLO, supports}},
        {"withdrawn",
         true,
         Cmd(WILL) + Cmd(WONT) + Cmd(WONT),
         {Cmd(DO), HELLO, supports, Cmd(DONT)}},
        {"wont_unagreed_quiet", true, Cmd(WONT), {}},
        // The client never offers GMCP itself: DO is left as before.
        {"do_unanswered", true, Cmd(DO), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GmcpHarness h(c.on);
        h.Feed(c.input);
        EXPECT_EQ(h.queued, c.queued);
    }
}

TEST(Gmcp, NewConnectionNegotiatesAgain) {
    GmcpHarness h(true, "");
    h.Feed(Cmd(WILL));
    h.screen->ResetInterpreter();
    h.Feed(Cmd(WILL) + Frame("Char.Vitals {}"));
    EXPECT_EQ(h.queued.size(), 6u);
    EXPECT_EQ(h.queued.back(), Frame("Core.Supports.Set []"));
    EXPECT_EQ(h.bodies.size(), 1u);
}

TEST(Gmcp, MessagesFramedAndUnescaped) {
    // A 255 inside the body arrives doubled and is handed on once; the text around shows.
    const std::string body = "Char.Name {\"name\":\"a" + Bytes({IAC}) + "b\"}";
    const std::string sent = "x" + Cmd(WILL) +
                             Frame("Char.Name {\"name\":\"a" + Bytes({IAC, IAC}) + "b\"}") + "y" +
                             Frame("Room.Info") + "z";
    // Whole, and in pieces that cut the doubled 255 and the closing IAC SE every way.
    for (const std::size_t piece : {sent.size(), std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        SCOPED_TRACE(piece);
        GmcpHarness h(true);
        for (std::size_t at = 0; at < sent.size(); at += piece) {
            h.Feed(sent.substr(at, piece));
        }
        EXPECT_EQ(h.bodies, (std::vector<std::string>{body, "Room.Info"}));
        EXPECT_EQ(h.Row(0), "xyz");
    }
    // Off, or before the offer is taken, the same bytes are only consumed.
    for (const bool on : {false, true}) {
        GmcpHarness h(on);
        h.Feed("x" + Frame("Char.Vitals {}") + "y");
        EXPECT_TRUE(h.bodies.empty());
        EXPECT_EQ(h.Row(0), "xy");
    }
}

TEST(Gmcp, LongMessagesRefusedWithOneLine) {
    struct {
        std::size_t size;
        std::size_t bodies;
        const char* line; // the start of the one status line, or nullptr for none
    } cases[] = {
        {GMCP_MAX_MESSAGE, 1, nullptr},
        {GMCP_MAX_MESSAGE + 1, 0, "GMCP: refused a message of 65537 bytes."},
        // Past what is held at all: dropped as it arrives, the rest skipped.
        {2 * CMudScreen::MAX_HELD_GMCP, 0, "Dropped an unfinished telnet subnegotiation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        GmcpHarness h(true);
        h.Feed(Cmd(WILL));
        const std::string body = "Char.Vitals " + std::string(c.size - 12, 'a');
        const std::string sent = Frame(body) + "after";
        // In reads of a socket's size, as the session hands them over.
        constexpr std::size_t READ = 4096;
        for (std::size_t at = 0; at < sent.size(); at += READ) {
            h.Feed(sent.substr(at, READ));
        }
        EXPECT_EQ(h.bodies.size(), c.bodies);
        EXPECT_EQ(h.Row(0), "after");
        if (c.line == nullptr) {
            EXPECT_TRUE(h.status.empty());
        } else {
            ASSERT_EQ(h.status.size(), 1u);
            EXPECT_EQ(h.status[0].rfind(c.line, 0), 0u) << h.status[0];
        }
    }
}

TEST(Gmcp, DebugShowsEachMessageCut) {
    GmcpHarness h(true);
    h.config.ClientDebug = 1;
    h.Feed(Cmd(WILL));
    h.status.clear();
    h.Feed(Frame("Char.Vitals {\"hp\":\n1}") + Frame("Comm.Channel " + std::string(300, 'q')));
    const std::string sb = "Server: SB GMCP";
    const std::vector<std::string> expected{
        "IAC", sb, "GMCP: Char.Vitals {\"hp\":.1}",
        "IAC", sb, "GMCP: Comm.Channel " + std::string(200 - 13, 'q') + " ..."};
    EXPECT_EQ(h.status, expected);
}

TEST(Gmcp, MappingAndGreeting) {
    struct {
        const char* map;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string supports;
    } cases[] = {
        {"", {}, "[]"},
        {"Char.Vitals.hp=hp;Char.Vitals.maxhp=maxhp",
         {{"Char.Vitals.hp", "hp"}, {"Char.Vitals.maxhp", "maxhp"}},
         R"(["Char 1"])"},
        {" Room.Info.num = room ;;noequals;=x;y=;Char.Status.level=lvl",
         {{"Room.Info.num", "room"}, {"Char.Status.level", "lvl"}},
         R"(["Room 1","Char 1"])"},
        // A package that would need quoting is not offered; its entry still reads.
        {"Bad\"Pkg.x=a", {{"Bad\"Pkg.x", "a"}}, "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        std::vector<std::pair<std::string, std::string>> entries;
        for (const GmcpMapEntry& e : ParseGmcpMap(c.map)) {
            entries.emplace_back(e.path, e.name);
        }
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(GmcpGreeting(c.map),
                  (std::vector<std::string>{HELLO, Frame("Core.Supports.Set " + c.supports)}));
    }
    EXPECT_EQ(GmcpFrame("a\xff"), Frame("a" + Bytes({IAC, IAC})));
}

} // namespace
