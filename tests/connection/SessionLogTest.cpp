// The session log: opening and its messages, the script commands with their generated
// name, and the line sink of the session's drain.

#include "connection/SessionLog.h"
#include "common/RecordingUiHost.h"
#include "connection/ChildView.h"
#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

class LogFixture : public ::testing::Test {
protected:
    // Each test gets its own directory, named from the process id and the test name, cleared
    // before use and removed afterwards. The log's install directory is set to it.
    LogFixture() {
        dir = fs::temp_directory_path() /
              ("dez-log-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.SetInstallDir(dir);
    }
    ~LogFixture() override { fs::remove_all(dir); }

    // Reads the whole file in binary, so line ends are compared as the exact \r\n bytes.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    fs::path dir;
    CRecordingUiHost ui;
    CSessionLog log{ui};
};

TEST_F(LogFixture, BeginTruncatesAndAppendAdds) {
    const fs::path file = dir / "s.log";
    std::ofstream(file) << "old\r\n";
    // The append open keeps the earlier content. The begin open further down truncates it, and
    // each line is written with \r\n.
    ASSERT_TRUE(log.OpenAppendLog(file, true));
    log.WriteLine("one");
    log.CloseLog();
    EXPECT_EQ(Read(file), "old\r\none\r\n");
    ASSERT_TRUE(log.OpenLog(file, true));
    log.WriteLine("two");
    EXPECT_EQ(Read(file), "two\r\n"); // each line is on disk at once
    log.CloseLog();
    log.CloseLog(); // closing a closed log does nothing
    // A line written while no log is open is dropped, and none of these calls shows a message.
    log.WriteLine("lost");
    EXPECT_EQ(Read(file), "two\r\n");
    EXPECT_TRUE(ui.status.empty());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(LogFixture, FailuresAreReportedByHowTheLogWasAskedFor) {
    struct Case {
        bool alreadyOpen;
        bool interactive;
        bool append;
        const char* box;
        const char* status;
    };
    // Interactive opens report failure in a message box, and script-style opens report it on the
    // status line. Both cover a log already open and a path in a directory that does not exist.
    const Case cases[] = {
        {true, true, false, "VozEvuz: Already logging to file. | Error...", nullptr},
        {true, false, true, nullptr, "VozEvuz: Already logging to file."},
        {false, true, false, "VozEvuz: Unable to open file for writing. | Error...", nullptr},
        {false, false, true, nullptr, "VozEvuz: Unable to open log file for writing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box ? c.box : c.status));
        ui.boxes.clear();
        ui.status.clear();
        // Closing first makes every case start from no open log, whatever the previous case left.
        log.CloseLog();
        if (c.alreadyOpen) {
            ASSERT_TRUE(log.OpenLog(dir / "first.log", false));
        }
        const fs::path target = c.alreadyOpen ? dir / "second.log" : dir / "missing" / "x.log";
        const bool ok = c.append ? log.OpenAppendLog(target, c.interactive)
                                 : log.OpenLog(target, c.interactive);
        EXPECT_FALSE(ok);
        // A failed open leaves an earlier log open, and second.log is never created.
        EXPECT_EQ(log.IsOpen(), c.alreadyOpen);
        EXPECT_EQ(ui.boxes, c.box ? Lines{c.box} : Lines{});
        EXPECT_EQ(ui.status, c.status ? Lines{c.status} : Lines{});
        EXPECT_FALSE(fs::exists(dir / "second.log"));
    }
}

TEST_F(LogFixture, MenuRefusesBeforeAskingForAFile) {
    int asked = 0;
    const auto ask = [&]() -> std::optional<fs::path> {
        ++asked;
        return dir / "menu.log";
    };
    // The chooser is called once and its path is opened.
    log.BeginLogFromMenu(ask);
    EXPECT_TRUE(log.IsOpen());
    // Appending while a log is open is refused before the chooser is called, so the count stays at
    // 1.
    log.AppendLogFromMenu(ask);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ui.boxes, Lines{"VozEvuz: Already logging to file. | Error..."});
    log.CloseLog();
    // A chooser that returns nothing opens no log.
    log.AppendLogFromMenu([]() -> std::optional<fs::path> { return std::nullopt; });
    EXPECT_FALSE(log.IsOpen());
}

TEST_F(LogFixture, GeneratedNameSpellsOutTheTime) {
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_wday = 2;
    time.tm_hour = 9;
    time.tm_min = 7;
    time.tm_sec = 3;
    // tm_wday 2 gives Tuesday and tm_mon 2 gives March, since months count from zero. Day, hour,
    // minute and second are padded to two digits.
    EXPECT_EQ(CSessionLog::GeneratedLogName(time), "RodEde - Tuesday_March_05_2024_09_07_03");
    time.tm_wday = 7;
    time.tm_mon = -1;
    // A weekday of 7 and a month of -1 are out of range, so both names come out empty and only
    // their underscores remain.
    EXPECT_EQ(CSessionLog::GeneratedLogName(time), "RodEde - __05_2024_09_07_03");
}

TEST_F(LogFixture, ScriptCommandsNameTheFile) {
    std::tm time{};
    time.tm_year = 2001 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 31;
    time.tm_wday = 1;
    time.tm_hour = 23;
    time.tm_min = 59;
    time.tm_sec = 58;
    // A fixed clock makes the generated name predictable.
    log.SetClock([time] { return time; });
    const std::string generated = "RodEde - Monday_December_31_2001_23_59_58";
    const std::string named = (dir / "named.txt").string();
    struct Case {
        std::string argument;
        bool append;
        fs::path file;
        std::string message;
    };
    const Case cases[] = {
        {"", false, dir / generated, "VozEvuz: Trigger beginlog as filename " + generated + " ..."},
        // A line end right after the keyword: the next line is not a file name.
        {"\r\nsay hi\r\n", true, dir / generated,
         "VozEvuz: Trigger appendlog as filename " + generated + " ..."},
        {"  \t" + named + "\r\nsay hi", false, named,
         "VozEvuz: Trigger beginlog as filename " + named + " ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        ui.status.clear();
        ASSERT_TRUE(c.append ? log.ScriptAppendLog(c.argument) : log.ScriptBeginLog(c.argument));
        log.WriteLine("x");
        log.ScriptEndLog();
        EXPECT_TRUE(fs::exists(c.file));
        EXPECT_EQ(ui.status, (Lines{c.message, "VozEvuz: Trigger endlog called..."}));
    }
    // Both generated-name cases used the same file: the begin created it with one line and the
    // append added a second.
    EXPECT_EQ(Read(dir / generated), "x\r\nx\r\n");

    ui.status.clear();
    // A second open while a script log is open fails, with the same status line as other opens.
    ASSERT_TRUE(log.ScriptBeginLog(" " + named));
    EXPECT_FALSE(log.ScriptAppendLog(""));
    EXPECT_EQ(ui.status.back(), "VozEvuz: Already logging to file.");
}

TEST_F(LogFixture, GameNamedLogsStayInTheInstallDirectory) {
    const std::string begun = "VozEvuz: Trigger beginlog as filename game.log ...";
    // The second argument chooses append; false starts the file, and true adds to it.
    ASSERT_TRUE(log.ScriptOpenInInstallDir("game.log", false));
    log.WriteLine("a");
    log.CloseLog();
    ASSERT_TRUE(log.ScriptOpenInInstallDir("game.log", true));
    log.WriteLine("b");
    // A different name while game.log is open is refused and leaves game.log open.
    EXPECT_FALSE(log.ScriptOpenInInstallDir("other.log", false));
    log.CloseLog();
    EXPECT_EQ(Read(dir / "game.log"), "a\r\nb\r\n");
    EXPECT_EQ(ui.status, (Lines{begun, "VozEvuz: Trigger appendlog as filename game.log ...",
                                "VozEvuz: Already logging to file."}));

    // A link planted in its place, or a name that is a path, opens nothing.
    fs::create_symlink(dir / "target", dir / "link.log");
    // A symlink, a parent-relative name, a name with a subdirectory and an empty name are all
    // refused with the same status line. The link's target is never created.
    for (const char* name : {"link.log", "../x.log", "sub/x.log", ""}) {
        ui.status.clear();
        EXPECT_FALSE(log.ScriptOpenInInstallDir(name, false)) << name;
        EXPECT_EQ(ui.status, Lines{"VozEvuz: Unable to open log file for writing."}) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "target"));
    EXPECT_FALSE(log.IsOpen());
}

TEST_F(LogFixture, SessionLogsEveryRowOnceWithItsOwnLines) {
    CZezConfig config;
    CPollEventLoop loop{true};
    CChildView view(config, ui, loop);
    const fs::path file = dir / "session.log";
    ASSERT_TRUE(view.Log().OpenLog(file, false));
    // A complete row reaches the file at once.
    view.ProcessIncomingText("hello\r\n");
    // The client's own line waits in the screen's queue until the next drain.
    view.ShowMessage("VozEvuz: Not connected...", true);
    EXPECT_EQ(Read(file), "hello\r\n");
    // The escape sequences are not written to the file, only the prompt's text.
    view.ProcessIncomingText("\x1b[31mprompt>\x1b[0m ");
    // The prompt is logged as first handed over, not again when it is completed.
    view.ProcessIncomingText("look\r\n");
    view.Log().CloseLog();
    EXPECT_EQ(Read(file), "hello\r\nVozEvuz: Not connected...\r\nprompt> \r\n");
}

TEST_F(LogFixture, EightBitControlsAreLoggedAsAStandIn) {
    CZezConfig config;
    CPollEventLoop loop{true};
    CChildView view(config, ui, loop);
    const fs::path file = dir / "session.log";
    ASSERT_TRUE(view.Log().OpenLog(file, false));
    // 0x9b is CSI to a terminal that reads the log; the bytes around the range stay.
    view.ProcessIncomingText("a\x9b"
                             "2J\x80\x9f\x7f\xa0\xfe\r\n");
    view.Log().CloseLog();
    EXPECT_EQ(Read(file), "a?2J??\x7f\xa0\xfe\r\n");
}

} // namespace
