/*
 * Tests the checks in CZezConfig that talk to the user through a CRecordingUiHost. The host is
 * bound with SetUiHost before any call, so it records every box and question. ValidateConfig shows
 * at most the first failing box and returns whether none arose. GetMudAddress and GetUserInfo
 * return the stored settings when they are usable. Otherwise they ask for a pair of values, again
 * and again, until the answer passes or the dialog is cancelled.
 */
#include "ProfileFixture.h"

TEST(ValidateConfig, ReportsTheFirstMissingSetting) {
    struct Case {
        const char* name;
        void (*change)(CZezConfig&);
        const char* box; // nullptr: passes
    };
    // Each case changes the defaults in one way. The password case also gives a user, so the
    // username check passes and the password is the first missing setting reported.
    const Case cases[] = {
        {"defaults pass", [](CZezConfig&) {}, nullptr},
        {"no user needed without auto-connect", [](CZezConfig& c) { c.Username.clear(); }, nullptr},
        {"auto-connect needs a user", [](CZezConfig& c) { c.AutoTermCheck = 1; },
         "You must enter a username. | Error..."},
        {"auto-connect needs a password",
         [](CZezConfig& c) {
             c.AutoClientCheck = 1;
             c.Username = "bob";
         },
         "You must enter a password. | Error..."},
        {"scrollback size", [](CZezConfig& c) { c.ScrollLines.clear(); },
         "You must enter the scrollback buffer size. | Error..."},
        {"largest scrollback", [](CZezConfig& c) { c.ScrollLines = "50000"; }, nullptr},
        {"scrollback above the limit", [](CZezConfig& c) { c.ScrollLines = "50001"; },
         "The scrollback buffer size can be at most 50000 lines. | Error..."},
        {"input buffer size", [](CZezConfig& c) { c.InbufLines.clear(); },
         "You must enter the input buffer size. | Error..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingUiHost ui;
        CZezConfig config;
        config.SetUiHost(&ui);
        c.change(config);
        // A case passes only when no box is expected, and the expected box must be the only one
        // shown.
        EXPECT_EQ(config.ValidateConfig(), c.box == nullptr);
        EXPECT_EQ(ui.boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    }
}

TEST(GetMudAddress, UsesTheSettingsWhenUsable) {
    CRecordingUiHost ui;
    CZezConfig config;
    config.SetUiHost(&ui);
    config.IpAddress = "mud.example";
    // Every TCP port is usable, the high ones included.
    for (const char* usable : {"1", "4000", "32000", "65535"}) {
        config.IpPort = usable;
        std::string ip, port;
        EXPECT_TRUE(config.GetMudAddress(ip, port));
        EXPECT_EQ(ip + ":" + port, std::string("mud.example:") + usable);
    }
    // A usable address returns without opening the address dialog.
    EXPECT_TRUE(ui.asked.empty());
}

TEST(GetMudAddress, AsksUntilTheAddressPassesOrCancel) {
    CRecordingUiHost ui;
    CZezConfig config;
    config.SetUiHost(&ui);
    config.IpAddress = "mud.example";
    config.IpPort = "65536"; // no TCP port: ask
    // Each answer is taken in order as address, port and an OK flag. An empty address, an empty
    // port, the port "x" and the port 70000 are each refused with a box. The fifth answer, h:23,
    // is accepted.
    ui.pairAnswers = {DialogPair{"", "23", true}, DialogPair{"h", "", true},
                      DialogPair{"h", "x", true}, DialogPair{"h", "70000", true},
                      DialogPair{"h", "23", true}};
    std::string ip, port;
    EXPECT_TRUE(config.GetMudAddress(ip, port));
    EXPECT_EQ(ip + ":" + port, "h:23");
    EXPECT_EQ(ui.boxes, (std::vector<std::string>{
                            "You must enter the IP address to connect to. | Error...",
                            "You must enter the port to connect to. | Error...",
                            "Invalid port. | Warning...", "Invalid port. | Warning..."}));
    // An accepted answer is also stored back into the config's own IpAddress and IpPort.
    EXPECT_EQ(config.IpAddress + ":" + config.IpPort, "h:23");

    CZezConfig other;
    other.SetUiHost(&ui);
    // A default config opens the dialog. An OK answer comes back through ip and port, but, as the
    // next line expects, it is not stored in the config.
    ui.pairAnswers = {DialogPair{"h", "23", false}};
    EXPECT_TRUE(other.GetMudAddress(ip, port));
    EXPECT_EQ(other.IpAddress, "");              // not copied
    EXPECT_FALSE(other.GetMudAddress(ip, port)); // cancelled
}

TEST(GetUserInfo, AsksUntilBothAreGivenOrCancel) {
    CRecordingUiHost ui;
    CZezConfig config;
    config.SetUiHost(&ui);
    config.Username = "bob";
    // The first answer lacks a password, so the user is asked again. The second answer supplies
    // both values, and the password is also kept in Password.
    ui.pairAnswers = {DialogPair{"bob", "", true}, DialogPair{"bob", "pw", true}};
    std::string user, password;
    EXPECT_TRUE(config.GetUserInfo(user, password));
    EXPECT_EQ(user + "/" + password, "bob/pw");
    EXPECT_EQ(config.Password, "pw");
    EXPECT_EQ(ui.asked.size(), 2u);

    // With the password gone and no answers left, GetUserInfo must return false.
    config.Password.clear();
    EXPECT_FALSE(config.GetUserInfo(user, password));
}
