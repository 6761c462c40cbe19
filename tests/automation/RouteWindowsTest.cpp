// The route windows' screens and logs, without a window.

#include "automation/RouteWindows.h"
#include "profile/ZezConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Reads the whole file as text; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets its own folder, named by process id and removed with all its files in the
// destructor. The config is declared before the route windows so that it exists when they are
// built from it.
class RouteWindows : public ::testing::Test {
protected:
    RouteWindows() : routes(config) { routes.ApplySettings(); }
    ~RouteWindows() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("route-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    CZezConfig config;
    CRouteWindows routes;
};

// Windows 1 and 2 are expected to name frame A and windows 3 and 4 frame B. Odd numbers are the
// upper half and even numbers the lower.
TEST_F(RouteWindows, TitlesAndLogMessagesNameTheFrameAndHalf) {
    struct Case {
        int window;
        const char* started;
        const char* stopped;
    };
    const Case cases[] = {
        {1, "RouteWinA started UpperLog to /x.log.", "RouteWinA stopped UpperLog."},
        {2, "RouteWinA started LowerLog to /x.log.", "RouteWinA stopped LowerLog."},
        {3, "RouteWinB started UpperLog to /x.log.", "RouteWinB stopped UpperLog."},
        {4, "RouteWinB started LowerLog to /x.log.", "RouteWinB stopped LowerLog."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CRouteWindows::LogStartedMessage(c.window, "/x.log"), c.started);
        EXPECT_EQ(CRouteWindows::LogStoppedMessage(c.window), c.stopped);
    }
}

TEST_F(RouteWindows, LineShowsOnlyInItsOwnHalfWithoutColourCodes) {
    // Colour codes and the line end are stripped from the screen row, and only window 2's screen
    // gets it.
    routes.WriteLine(2, "\x1b[1;31mGuard\x1b[0m yells\r\n");
    EXPECT_EQ(routes.Screen(2).RowString(0), "Guard yells");
    for (int window : {1, 3, 4}) {
        EXPECT_EQ(routes.Screen(window).RowString(0), "") << window;
    }
    // Out of range: nothing happens and nothing breaks.
    routes.WriteLine(0, "x\r\n");
    routes.WriteLine(5, "x\r\n");
    EXPECT_FALSE(routes.IsLogging(5));
}

// Text written before the log starts and after it stops stays out of the file, as does window 1's
// line. The prompt is logged once as it stood at the end of its chunk, and again as the completed
// row.
TEST_F(RouteWindows, LogHoldsCompletedRowsAndAPromptCompletedLaterTwice) {
    const auto file = folder / "lower.log";
    routes.WriteLine(2, "before\r\n");
    ASSERT_TRUE(routes.StartLog(2, file));
    EXPECT_TRUE(routes.IsLogging(2));
    EXPECT_FALSE(routes.IsLogging(1));
    routes.WriteLine(2, "one\r\nHP: ");
    routes.WriteLine(2, "100\r\n");
    routes.WriteLine(1, "upper only\r\n");
    routes.StopLog(2);
    routes.WriteLine(2, "after\r\n");
    EXPECT_EQ(ReadFile(file), "one\nHP: \nHP: 100\n");
}

TEST_F(RouteWindows, LogShowsEightBitControlsAsAStandIn) {
    const auto file = folder / "upper.log";
    ASSERT_TRUE(routes.StartLog(1, file));
    // The two bytes 0x9b and 0x85 fall in the eight-bit control range. The log writes each as '?',
    // while the screen keeps them.
    routes.WriteLine(1, "x\x9b"
                        "31m\x85y\r\n");
    routes.StopLog(1);
    EXPECT_EQ(ReadFile(file), "x?31m?y\n");
    EXPECT_EQ(routes.Screen(1).RowString(0), "x\x9b"
                                             "31m\x85y"); // the screen keeps the bytes
}

// Starting a log on an existing file empties it. A path whose folder does not exist makes StartLog
// fail and leaves the window not logging.
TEST_F(RouteWindows, StartingALogTruncatesAndAnUnopenableFileLeavesNoLog) {
    const auto file = folder / "upper.log";
    std::ofstream(file) << "old text\n";
    ASSERT_TRUE(routes.StartLog(1, file));
    routes.StopLog(1);
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_FALSE(routes.StartLog(1, folder / "missing" / "x.log"));
    EXPECT_FALSE(routes.IsLogging(1));
}

} // namespace
