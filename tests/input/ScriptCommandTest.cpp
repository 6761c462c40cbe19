// Every script command of the keyword table, its messages and what it consumes.

#include "InputFixture.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Expected outcome of one reaction: calls to each subsystem, status and screen lines, and the
// expanded text, empty unless given.
struct CommandCase {
    const char* reaction;
    Lines sessionCalls;
    Lines hostCalls;
    Lines status;
    Lines screen;
    const char* out = "";
};

class ScriptCommandTest : public InputTest {
protected:
    // Clears every recorded sink first so each case is checked on its own.
    void Run(const CommandCase& c) {
        session.calls.clear();
        host.calls.clear();
        session.status.clear();
        session.screen.clear();
        EXPECT_EQ(Expand(c.reaction), c.out) << c.reaction;
        EXPECT_EQ(session.calls, c.sessionCalls) << c.reaction;
        EXPECT_EQ(host.calls, c.hostCalls) << c.reaction;
        EXPECT_EQ(session.status, c.status) << c.reaction;
        EXPECT_EQ(session.screen, c.screen) << c.reaction;
    }
};

// ClientDebug is set for the debug-only messages. "$clidisconnect" records nothing until the
// client is up, "$statuslog" skips the spaces and tab before its text, an unknown keyword is
// reported on screen and takes its line, and "$break" keeps only the text before it.
TEST_F(ScriptCommandTest, SimpleCommandsCallTheirSubsystem) {
    config.ClientDebug = 1;
    const CommandCase cases[] = {
        {"$ticreset\n$ticstop\n$ticstart x\nok",
         {"ticreset", "ticstop", "ticstart"},
         {},
         {},
         {},
         "ok"},
        {"$flash\n$winrestore\n$winmaximize\n$winminimize\n$togglehide\n$statrefresh",
         {},
         {"flash", "winrestore", "winmaximize", "winminimize", "togglehide", "statrefresh"},
         {},
         {}},
        {"$autoconnect\n$cliconnect\n$clidisconnect", {"autoconnect", "cliconnect"}, {}, {}, {}},
        {"$trigsoff\n$TRIGSON", {"trigsoff", "trigson"}, {}, {}, {}},
        {"$statuslog  \t hello there\nnext", {}, {}, {"hello there\nnext"}, {}, "next"},
        // The log takes the rest of the line as its argument; the line after it stays.
        {"$endlog", {"endlog"}, {}, {}, {}},
        {"$beginlog my log.txt\r\nx", {"beginlog: my log.txt\r\nx"}, {}, {}, {}, "x"},
        {"$appendlog old.log", {"appendlog: old.log"}, {}, {}, {}},
        {"$nosuch thing\nleft", {}, {}, {}, {"Undefined $command: nosuch"}, "left"},
        {"a$break\nb", {}, {}, {"Breaking out of trigger..."}, {}, "a"},
    };
    for (const CommandCase& c : cases) {
        Run(c);
    }
    session.clientUp = true;
    Run({"$clidisconnect", {"clidisconnect"}, {}, {}, {}});
}

// The bell plays the configured wave and, with VisualBell on, also flashes.
TEST_F(ScriptCommandTest, BellUsesTheWaveAndTheVisualBell) {
    config.BellWav = "ding.wav";
    config.VisualBell = 1;
    Run({"$bell", {}, {"play ding.wav", "flash"}, {}, {}});
}

// Events are searched in list order and the first whose name, ignoring case, begins the argument
// is used, so "tick" and "tickle" both hit TI while "t" matches none. A reset copies cycleSecs
// into timeLeft, and with ClientDebug off the change happens without a message.
TEST_F(ScriptCommandTest, EventCommandsFindByNamePrefix) {
    config.ClientDebug = 1;
    EventRec tick;
    tick.name = "tick";
    tick.cycleSecs = "30";
    tick.timeLeft = 5;
    EventRec ti = tick;
    ti.name = "TI";
    config.events = {ti, tick};
    Run({"$eventreset tick\n", {}, {}, {"Event reset: TI"}, {}});
    EXPECT_EQ(config.events.front().timeLeft, 30);
    EXPECT_EQ(config.events.back().timeLeft, 5);
    Run({"$eventdisable  tickle", {}, {}, {"Event disabled: TI"}, {}});
    EXPECT_EQ(config.events.front().disabled, 1);
    Run({"$eventenable ti", {}, {}, {"Event enabled: TI"}, {}});
    EXPECT_EQ(config.events.front().disabled, 0);
    Run({"$eventreset\n", {}, {}, {}, {}});
    Run({"$eventreset t", {}, {}, {}, {}});
    config.ClientDebug = 0;
    Run({"$eventdisable tick", {}, {}, {}, {}});
    EXPECT_EQ(config.events.front().disabled, 1);
}

// Cycle text is read past leading spaces up to the first non-digit and held to the int range: "
// 42x" gives 42.
TEST_F(ScriptCommandTest, EventResetHoldsTooLongACycleAtTheLargestCount) {
    // The same rule as loading and repeating: a huge cycle never wraps into a short one.
    EventRec slow;
    slow.name = "slow";
    slow.timeLeft = 5;
    for (const auto& [cycle, expected] :
         {std::pair{"99999999999", INT_MAX}, std::pair{"-99999999999", INT_MIN},
          std::pair{"  42x", 42}}) {
        slow.cycleSecs = cycle;
        config.events = {slow};
        Run({"$eventreset slow", {}, {}, {}, {}});
        EXPECT_EQ(config.events.front().timeLeft, expected) << cycle;
    }
}

// A missing group name reports invalid args even with ClientDebug off; names match
// case-sensitively, and the enabled or disabled notices appear only with ClientDebug.
TEST_F(ScriptCommandTest, GroupCommands) {
    config.triggerGroups.push_front(TriggerGroupRec{0, "fight"});
    Run({"$groupon", {}, {}, {"VozEvuz: groupon - invalid args ..."}, {}});
    Run({"$groupoff   ", {}, {}, {"VozEvuz: groupoff - invalid args ..."}, {}});
    Run({"$groupoff fight\nx", {}, {}, {}, {}, "x"});
    EXPECT_EQ(config.triggerGroups.front().disabled, 1);
    config.ClientDebug = 1;
    Run({"$groupon fight\r\n", {}, {}, {"VozEvuz: groupon - group fight enabled ..."}, {}});
    EXPECT_EQ(config.triggerGroups.front().disabled, 0);
    Run({"$groupoff fight", {}, {}, {"VozEvuz: groupoff - group fight disabled ..."}, {}});
    Run({"$groupon Fight", {}, {}, {"VozEvuz: groupon - group Fight not found ..."}, {}});
}

// The alias name must sit between two quotes with something inside; text before the first quote
// and after the closing one is skipped and the line is consumed. An unknown name sends nothing,
// and alias output is not echoed.
TEST_F(ScriptCommandTest, AliasCommandNeedsAQuotedName) {
    AddAlias("go", "%1\n");
    const char* bad[] = {"$alias", "$alias go", "$alias \"", "$alias \"\"go", "$alias \"go"};
    for (const char* reaction : bad) {
        Run({reaction, {}, {}, {"VozEvuz: Bad $alias format in ZezCommand..."}, {}});
    }
    Run({"$alias x\"go north\" y\nz", {}, {}, {}, {}, "z"});
    Run({"$alias \"look\"", {}, {}, {}, {}});
    EXPECT_EQ(session.sent, (Lines{"north\n"}));
    EXPECT_TRUE(session.echoed.empty());
}

TEST_F(ScriptCommandTest, RcmdWritesTheCommandFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dez-rcmd-XXXXXX").string();
    // mkdtemp creates a fresh folder so the profile and its cmdtmp folder belong to this test
    // alone.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    config.SetProfile(dir, "me");
    // The file is only written into an existing cmdtmp folder, named after the target with ".cmd".
    Run({"$rcmd bob say hello",
         {},
         {},
         {"Unable to open " + (dir / "cmdtmp" / "bob.cmd").string() + " for writing."},
         {}});
    std::filesystem::create_directories(dir / "cmdtmp");
    // Spaces before the target are skipped, the rest of the text becomes the file with a closing
    // line feed, and the host is signalled.
    Run({"$rcmd   bob say hello\nlook", {}, {"signal"}, {}, {}, "look"});
    std::ifstream file(dir / "cmdtmp" / "bob.cmd", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(bytes.str(), "say hello\nlook\n");
    // A missing command, a target of "." or "../x" is refused, while "$rcmd" with no target at all
    // shows nothing.
    for (const char* bad : {"$rcmd bob", "$rcmd bob ", "$rcmd ../x say", "$rcmd . say"}) {
        Run({bad, {}, {}, {"Illegal $rcmd in trigger..."}, {}});
    }
    Run({"$rcmd   ", {}, {}, {}, {}});
    EXPECT_FALSE(std::filesystem::exists(dir / "x.cmd"));
    // A link planted in the command folder does not redirect the write.
    std::filesystem::create_symlink(dir / "outside", dir / "cmdtmp" / "eve.cmd");
    Run({"$rcmd eve say",
         {},
         {},
         {"Unable to open " + (dir / "cmdtmp" / "eve.cmd").string() + " for writing."},
         {}});
    EXPECT_FALSE(std::filesystem::exists(dir / "outside"));
    std::filesystem::remove_all(dir);
}

// An empty "$exec" does nothing. Launch failures differ by kind: a file path reports a missing
// file, an address an unlaunchable application. With Url2WW and WebWin on, "$url" goes to the
// session as a web call instead of to the host.
TEST_F(ScriptCommandTest, UrlAndExecLaunch) {
    Run({"$url  http://x.example/a b\nsay",
         {},
         {"open http://x.example/a b"},
         {"Trigger ext launch of http://x.example/a b ... "},
         {},
         "say"});
    Run({"$exec ", {}, {}, {}, {}});
    host.openWorks = false;
    host.boxes.clear();
    Expand("$exec /no/such/file.txt");
    Expand("$exec http://x.example");
    EXPECT_EQ(host.boxes, (Lines{"Error: File not found. | Error...",
                                 "Unable to launch application. | Error..."}));
    config.Url2WW = 1;
    config.WebWin = 1;
    Run({"$url http://x.example",
         {"web http://x.example"},
         {},
         {"Trigger ww launch of http://x.example ... "},
         {}});
}

} // namespace
