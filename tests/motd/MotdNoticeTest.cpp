/*
 * Tests the update notice shown for each MOTD version and how an update address is opened.
 * MotdNoticeFor enables the button from version 472 up. OpenMotdUpdate sends an address either to
 * the web-window callback or to the Shell, recorded here by RecordingShell. Addresses it will not
 * open, and a shell that fails, end in the same error box on the UI host.
 */
#include "motd/MotdNotice.h"
#include "common/RecordingUiHost.h"
#include "platform/Shell.h"

#include <gtest/gtest.h>

namespace {

// Versions up to 471 offer nothing, and the initial notice words it in the plural. Every version
// from 472 up, even the largest, enables the button.
TEST(MotdNotice, UpdateOfferedFromVersion472) {
    EXPECT_EQ(InitialMotdNotice().buttonText, "No updates available.");
    EXPECT_FALSE(InitialMotdNotice().enabled);
    EXPECT_EQ(MotdNoticeFor(471).buttonText, "No update available.");
    EXPECT_FALSE(MotdNoticeFor(471).enabled);
    EXPECT_EQ(MotdNoticeFor(472).buttonText, "Update available!  Click here for details.");
    EXPECT_TRUE(MotdNoticeFor(472).enabled);
    EXPECT_TRUE(MotdNoticeFor(0xffffffffu).enabled);
}

// Records each target it is asked to open and answers with works, so a test can make the launch
// fail.
class RecordingShell : public Shell {
public:
    bool Open(std::string_view target) override {
        opened.emplace_back(target);
        return works;
    }
    std::vector<std::string> opened;
    bool works = true;
};

TEST(OpenMotdUpdate, GoesToTheWebWindowOrTheBrowserAndRefusesOtherAddresses) {
    // web lists what reached the web-window callback, opened what reached the shell, and boxes the
    // message boxes shown.
    const struct {
        const char* name;
        const char* address;
        bool useWebWindow;
        bool shellWorks;
        std::vector<std::string> web;
        std::vector<std::string> opened;
        std::vector<std::string> boxes;
    } cases[] = {
        {"browser", "https://example.org/new", false, true, {}, {"https://example.org/new"}, {}},
        {"web window", "http://example.org/new", true, true, {"http://example.org/new"}, {}, {}},
        {"browser fails",
         "https://example.org",
         false,
         false,
         {},
         {"https://example.org"},
         {"Unable to launch application. | Error..."}},
        {"a program is never run",
         "/bin/sh",
         false,
         true,
         {},
         {},
         {"Unable to launch application. | Error..."}},
        {"nor in the web window",
         "file:///etc/passwd",
         true,
         true,
         {},
         {},
         {"Unable to launch application. | Error..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingUiHost ui;
        RecordingShell shell;
        shell.works = c.shellWorks;
        std::vector<std::string> web;
        // A path or a file: address reaches neither the shell nor the web window, only the error
        // box. A shell that fails also shows that box.
        OpenMotdUpdate(c.address, c.useWebWindow, &shell, ui,
                       [&web](std::string_view address) { web.emplace_back(address); });
        EXPECT_EQ(web, c.web);
        EXPECT_EQ(shell.opened, c.opened);
        EXPECT_EQ(ui.boxes, c.boxes);
    }
}

} // namespace
