// Server text stays data after it leaves one expansion: in variables, in commands for
// other copies, and as the argument of commands that open files and addresses.

#include "InputFixture.h"
#include "input/CommandFile.h"
#include "input/Variables.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class ServerTextTest : public InputTest {
protected:
    // A trigger reaction run on a line whose %1 captured this server text.
    std::string React(std::string_view reaction, std::string_view server) {
        captures.Set(1, server);
        return Expand(reaction);
    }
    const UserVarRec& Var(std::string_view name) {
        const UserVarRec* var = FindVariable(config.vars, name);
        EXPECT_NE(var, nullptr) << name;
        static const UserVarRec none;
        return var != nullptr ? *var : none;
    }
};

TEST_F(ServerTextTest, VariablesKeepServerTextAsData) {
    AddVar("hp", 20);
    AddAlias("r", "reply @last");
    // Quoted or not, a value from the server is a text; the quote of the reaction ends it.
    const struct {
        const char* reaction;
        const char* server;
        const char* value;
        const char* out;
    } cases[] = {
        {"$var last %1", "ok $url http://x.example/", "ok $url http://x.example/", ""},
        {"$var last %1\nnext", "a*b", "a*b", "next"},
        {"$var last \"<%1>\" tail", "x\" $bell \"", "<x\" $bell \">", ""},
        {"$var last \"%1", "@hp $3 n", "@hp $3 n", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(React(c.reaction, c.server), c.out) << c.reaction;
        EXPECT_EQ(Var("last").strValue, c.value) << c.reaction;
        session.sent.clear();
        Submit("r");
        EXPECT_EQ(session.sent, Lines{"reply " + std::string(c.value)}) << c.reaction;
        session.sent.clear();
        Submit("@last");
        EXPECT_EQ(session.sent, Lines{std::string(c.value) + "\n"}) << c.reaction;
        EXPECT_EQ(Expand("$if (1=1) { @last}"), c.value) << c.reaction;
    }
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(session.calls.empty());
    // Only the reaction's own text around the server text is live.
    React("$var last \"<%1>\"", "x\" $bell \"");
    EXPECT_EQ(Var("last").marks, '\0' + std::string(10, 1) + '\0');

    // A number from the server is a number, as before.
    EXPECT_EQ(React("$var hp %1", "42 $bell"), "");
    EXPECT_EQ(Var("hp").numValue, 42);
}

TEST_F(ServerTextTest, PlayerValuesAreLiveAndReplaceTheMarks) {
    config.Speedwalk = 1;
    React("$var last %1", "n2e");
    // Server directions are said, not walked.
    Submit("@last");
    EXPECT_EQ(session.sent, Lines{"n2e\n"});
    session.sent.clear();
    // A new value typed by the player has no marks; so has one of the reaction's own.
    Submit("$var last \"$bell\"");
    EXPECT_TRUE(Var("last").marks.empty());
    EXPECT_EQ(Expand("@last"), "");
    EXPECT_EQ(host.calls, Lines{"beep 37 37"});
    React("$var last %1", "$bell");
    EXPECT_FALSE(Var("last").marks.empty());
    EXPECT_EQ(Expand("$var last \"3n\""), "");
    EXPECT_TRUE(Var("last").marks.empty());
    Submit("@last");
    EXPECT_EQ(session.sent, (Lines{"n\n", "n\n", "n\n"}));
}

TEST_F(ServerTextTest, RcmdMarksServerTextForTheOtherCopy) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dez-srv-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    config.SetProfile(dir, "me");
    std::filesystem::create_directories(dir / "cmdtmp");
    const auto file = [&dir] {
        std::ifstream in(dir / "cmdtmp" / "bob.cmd", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    const std::string mark = std::string(command_file::LITERAL_LINE) + "\n";
    React("$rcmd bob say %1", "$exec x;y");
    EXPECT_EQ(file(), mark + "say $exec x;y\n");
    // The target alone from the server leaves the command the reaction's own.
    React("$rcmd %1 say hi", "bob");
    EXPECT_EQ(file(), "say hi\n");
    Submit("$rcmd bob $bell");
    EXPECT_EQ(file(), "$bell\n");
    React("$var t %1", "tell x $bell");
    Expand("$rcmd bob @t");
    EXPECT_EQ(file(), mark + "tell x $bell\n");
    std::filesystem::remove_all(dir);
}

TEST_F(ServerTextTest, ServerTextOpensOnlyWebAddressesAndPlainLogNames) {
    const std::string refusedUrl = " from game text: only http, https, ftp and mailto addresses.";
    const std::string refusedLog =
        " from game text: only a plain file name in the install directory.";
    const struct {
        const char* reaction;
        const char* server;
        Lines calls; // host and session calls, in that order
        Lines status;
    } cases[] = {
        {"$url %1",
         "http://x.example/",
         {"open http://x.example/"},
         {"Trigger ext launch of http://x.example/ ... "}},
        {"$exec %1",
         "HTTPS://x.example/",
         {"open HTTPS://x.example/"},
         {"Trigger ext launch of HTTPS://x.example/ ... "}},
        {"$url ftp://%1",
         "x.example/f",
         {"open ftp://x.example/f"},
         {"Trigger ext launch of ftp://x.example/f ... "}},
        {"$url %1",
         "mailto:a@x.example",
         {"open mailto:a@x.example"},
         {"Trigger ext launch of mailto:a@x.example ... "}},
        {"$exec %1", "/bin/sh", {}, {"VozEvuz: Not launching /bin/sh" + refusedUrl}},
        {"$url %1",
         "file:///etc/passwd",
         {},
         {"VozEvuz: Not launching file:///etc/passwd" + refusedUrl}},
        {"$url %1", "http:", {}, {"VozEvuz: Not launching http:" + refusedUrl}},
        {"$exec ~/%1", "run.sh", {}, {"VozEvuz: Not launching ~/run.sh" + refusedUrl}},
        {"$beginlog %1", "game.log", {"beginlog in install dir:game.log"}, {}},
        {"$appendlog  %1\nx", "game.log", {"appendlog in install dir:game.log"}, {}},
        {"$beginlog %1", "../x", {}, {"VozEvuz: Not logging to ../x" + refusedLog}},
        {"$appendlog /tmp/%1", "x", {}, {"VozEvuz: Not logging to /tmp/x" + refusedLog}},
        {"$beginlog logs/%1", "x", {}, {"VozEvuz: Not logging to logs/x" + refusedLog}},
    };
    for (const auto& c : cases) {
        host.calls.clear();
        session.calls.clear();
        session.status.clear();
        React(c.reaction, c.server);
        Lines calls = host.calls;
        calls.insert(calls.end(), session.calls.begin(), session.calls.end());
        EXPECT_EQ(calls, c.calls) << c.reaction << " " << c.server;
        EXPECT_EQ(session.status, c.status) << c.reaction << " " << c.server;
    }
    // Typed by the player they keep their behaviour.
    host.calls.clear();
    session.calls.clear();
    Submit("$exec /bin/true");
    Submit("$beginlog ../x.log");
    EXPECT_EQ(host.calls, Lines{"open /bin/true"});
    EXPECT_EQ(session.calls, Lines{"beginlog: ../x.log"});
}

} // namespace
