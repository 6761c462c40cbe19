/*
 * Feeds server chunks through the fixture's Receive and checks the text it returns for the screen.
 * It also checks the lines the host records and the calls it gets for routes, sounds, web pages
 * and MSP tags. Gags, replacements and routes come from triggers and gags added to the profile
 * before the chunk. Settings such as UTF-8, time stamps, the web window and MSP are switched on
 * the config between chunks. Gagged and routed lines drop out of the returned text, while command
 * triggers still see routed ones.
 */
#include "AutomationFixture.h"

namespace {

using IncomingText = AutomationTest;

// With no triggers or gags, the returned text is byte for byte the chunk, colour codes and the
// unfinished prompt included. The recorded lines carry no colour codes and leave out the blank
// line.
TEST_F(IncomingText, WithoutAutomationTheChunkIsShownAsItCame) {
    const std::string chunk = "\x1b[32mA room.\x1b[0m\r\n\r\nExits: north\r\nHP> ";
    EXPECT_EQ(Receive(chunk), chunk);
    EXPECT_EQ(host.lines, (Lines{"A room.", "Exits: north", "HP> "}));
}

TEST_F(IncomingText, GagsFollowTheSingleLineRule) {
    AddGag("spam");
    // Each pair is a chunk and the text expected back. A gagged line takes its line end with it,
    // and in the first case the blank line before it goes too. A chunk with no match comes back
    // whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\r\nspam here\r\n", ""},
        {"spam\r\nok\r\n", "ok\r\n"},
        {"ok\r\nspam\r\nfine\r\n", "ok\r\nfine\r\n"},
        {"\r\nok\r\n", "\r\nok\r\n"},
    };
    for (const auto& [chunk, shown] : cases) {
        EXPECT_EQ(Receive(chunk), shown) << chunk;
    }
}

// The gagged line is dropped before the command triggers look, so the report trigger never fires
// and only "ok" reaches the screen.
TEST_F(IncomingText, AGaggedLineIsNotSeenByCommandTriggers) {
    AddGag("spam");
    AddTrigger("spam", "report");
    Receive("spam\r\nok\r\n");
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(host.lines, (Lines{"ok"}));
}

TEST_F(IncomingText, WithUtf8TextGagsAndRoutesMatchTheCharactersBytes) {
    AddGag("\xd1\x81\xd0\xbf\xd0\xb0\xd0\xbc");       // "спам"
    AddTrigger("\xe6\x97\xa5\xe6\x9c\xac").route = 1; // "日本"
    // Off, the bytes above 127 are not looked at.
    EXPECT_EQ(Receive("\xd1\x81\xd0\xbf\xd0\xb0\xd0\xbc\r\n"),
              "\xd1\x81\xd0\xbf\xd0\xb0\xd0\xbc\r\n");
    // With UTF-8 on, the gag still matches the line once its colour codes are stripped, though a
    // "!" follows. The routed line disappears from the returned text and goes to window 1.
    config.modern.Utf8 = 1;
    EXPECT_EQ(Receive("ok\r\n\x1b[1m\xd1\x81\xd0\xbf\xd0\xb0\xd0\xbc\x1b[0m!\r\n"), "ok\r\n");
    EXPECT_EQ(Receive("\xe6\x97\xa5\xe6\x9c\xac\r\n"), "");
    EXPECT_EQ(host.calls, (Lines{"route 1: \xe6\x97\xa5\xe6\x9c\xac\r\n"}));
}

TEST_F(IncomingText, ReplacementTakesTheWholeChunkOfASingleLine) {
    // With time stamps on, a chunk that is one replaced line comes back as the replacement alone,
    // with captures filled in and no stamp.
    config.TimeStamp = 1;
    AddTrigger("%1 tells you %2").replace = 1;
    config.triggers.back().replaceText = "<%1> %2";
    EXPECT_EQ(Receive("Bob tells you hi\r\n"), "<Bob> hi\r\n");
    config.triggers.back().replaceText = "[%1]";
    // A leading blank line still leaves a single line of text, and the whole chunk, both line ends
    // included, becomes "[Bob]".
    EXPECT_EQ(Receive("\r\nBob tells you hi\r\n"), "[Bob]");
}

TEST_F(IncomingText, ReplacementInALongerChunkReplacesTheLineAndItsLineEnd) {
    AddTrigger("hungry").replace = 1;
    config.triggers.back().replaceText = "FOOD!";
    // Only the matching line and its line end are replaced, so "FOOD!" runs straight into the next
    // line "b".
    EXPECT_EQ(Receive("a\r\nYou are hungry.\r\nb\r\n"), "a\r\nFOOD!b\r\n");
}

TEST_F(IncomingText, TimeStampPrefixesEveryShownLine) {
    config.TimeStamp = 1;
    // A fixed clock time, formatted here with the same local-time pattern, is expected in front of
    // both the finished line and the unfinished one.
    host.now = 1700000000;
    std::tm local{};
    localtime_r(&host.now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "[%m/%d/%y %H:%M:%S] ", &local);
    EXPECT_EQ(Receive("a\r\nb"), std::string(stamp) + "a\r\n" + stamp + "b");
}

TEST_F(IncomingText, RoutesSendTheLineToTheirWindow) {
    // A route of 5 is expected to reach window 1 and leave the line on the screen as well, with
    // one status message naming the window.
    AddTrigger("tells you").route = 5;
    EXPECT_EQ(Receive("Bob tells you hi\r\n"), "Bob tells you hi\r\n");
    EXPECT_EQ(host.calls, (Lines{"route 1: Bob tells you hi\r\n"}));
    EXPECT_EQ(host.status, (Lines{"VozEvuz: Line routed to RouteWin1..."}));

    host.calls.clear();
    host.lines.clear();
    // Route 2 takes the line off the screen and sends it, colour codes included, to window 2. The
    // second trigger still sends its reply.
    config.triggers.back().route = 2;
    AddTrigger("Bob tells", "reply got it");
    EXPECT_EQ(Receive("\x1b[33mBob tells you hi\x1b[0m\r\n"), "");
    EXPECT_EQ(host.calls, (Lines{"route 2: \x1b[33mBob tells you hi\x1b[0m\r\n"}));
    // Never on the screen, still seen by the command triggers.
    EXPECT_EQ(host.sent, (Lines{"reply got it"}));
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(IncomingText, TheLastMatchingDisplayTriggerDecidesTheRoute) {
    // Both triggers match. The later one only plays a sound, and the last match decides, so the
    // line is not routed and the host beeps instead.
    AddTrigger("hungry").route = 2;
    AddTrigger("hungry").playSound = 1;
    EXPECT_EQ(Receive("You are hungry.\r\n"), "You are hungry.\r\n");
    EXPECT_EQ(host.calls, (Lines{"beep 37 37"}));
}

TEST_F(IncomingText, TriggerSoundPlaysItsFile) {
    // With client debugging on, the sound trigger plays its named file and reports it in the
    // status line.
    config.ClientDebug = 1;
    TriggerRec& trigger = AddTrigger("thunder");
    trigger.playSound = 1;
    trigger.soundFile = "boom.wav";
    Receive("You hear thunder.\r\n");
    EXPECT_EQ(host.calls, (Lines{"sound boom.wav"}));
    EXPECT_EQ(host.status, (Lines{"VozEvuz: Playing trigger sound boom.wav..."}));
}

TEST_F(IncomingText, AGaggedLineIsNotRoutedReplacedOrSounded) {
    // The gag wins over every display action of the trigger on the same line: nothing is shown and
    // the host gets no call.
    AddGag("hungry");
    TriggerRec& trigger = AddTrigger("hungry");
    trigger.playSound = 1;
    trigger.route = 1;
    trigger.replace = 1;
    trigger.replaceText = "x";
    EXPECT_EQ(Receive("You are hungry.\r\n"), "");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(IncomingText, WebTagsSteerTheWebWindowAndAreNotShown) {
    // With the web window off, the tag line is shown like any other text and nothing navigates.
    const std::string chunk = "before\r\n<!Zez! http://a.example/>\r\nafter\r\n";
    EXPECT_EQ(Receive(chunk), chunk);
    EXPECT_TRUE(host.calls.empty());

    // With the web window on and a gag on the tag's marker, the tag line vanishes and the host is
    // sent its address.
    config.WebWin = 1;
    AddGag("Zez");
    EXPECT_EQ(Receive(chunk), "before\r\nafter\r\n");
    EXPECT_EQ(host.calls, (Lines{"web http://a.example/"}));
}

TEST_F(IncomingText, MspTagsPlayAndShowOnlyWhenAsked) {
    // The MSP tag line is removed and played; the gag and route on the same text add no further
    // call.
    config.MSPActive = 1;
    AddGag("SOUND");
    AddTrigger("SOUND").route = 1;
    EXPECT_EQ(Receive("!!SOUND(rain.wav P=60)\r\n"), "");
    EXPECT_EQ(host.calls, (Lines{"msp rain.wav"}));

    // Asking to show the tags keeps the line in the returned text.
    config.ShowMSPTags = 1;
    EXPECT_EQ(Receive("!!SOUND(rain.wav)\r\n"), "!!SOUND(rain.wav)\r\n");
}

TEST_F(IncomingText, MspTagsAreFoundWithNothingElseToMark) {
    config.MSPActive = 1;
    // A colour code between the two marks still makes a tag once stripped.
    EXPECT_EQ(Receive("Hi!\r\n!\x1b[1m!SOUND(rain.wav)\r\nThunder.\r\n"), "Hi!\r\nThunder.\r\n");
    EXPECT_EQ(host.calls, (Lines{"msp rain.wav"}));
    const std::string plain = "\x1b[32mA room.\x1b[0m\r\nExits: north\r\n";
    EXPECT_EQ(Receive(plain), plain);
}

TEST_F(IncomingText, MspNamesThatLeaveTheCacheAreRefused) {
    config.MSPActive = 1;
    // Each tag names a file or parameter that climbs out of its folder or is an absolute path.
    // Each must yield no call and exactly one refusal status.
    for (const std::string tag :
         {"!!SOUND(../../x.wav)", "!!SOUND(x.wav T=../etc)", "!!MUSIC(/tmp/x.mid)"}) {
        host.status.clear();
        Receive(tag + "\r\n");
        EXPECT_TRUE(host.calls.empty()) << tag;
        ASSERT_EQ(host.status.size(), 1u) << tag;
        EXPECT_TRUE(host.status[0].starts_with("VozEvuz: Refusing MSP file ")) << host.status[0];
    }
}

TEST_F(IncomingText, ALineWithWebAndMspTagsOnlyNavigates) {
    config.WebWin = 1;
    config.MSPActive = 1;
    // A line with both tags is removed, and only the web call is made; the sound is not played.
    EXPECT_EQ(Receive("<!Zez! http://a/> !!SOUND(rain.wav)\r\n"), "");
    EXPECT_EQ(host.calls, (Lines{"web http://a/"}));
}

TEST_F(IncomingText, IgnoredTriggersLeaveGagsAndTagsWorking) {
    // Turning triggers off stops the replacement and the send, but the gag and the MSP tag still
    // act.
    automation.SetTriggersOff(true);
    config.MSPActive = 1;
    AddGag("spam");
    AddTrigger("hungry", "eat bread").replace = 1;
    EXPECT_EQ(Receive("spam\r\nYou are hungry.\r\n!!SOUND(a.wav)\r\n"), "You are hungry.\r\n");
    EXPECT_EQ(host.calls, (Lines{"msp a.wav"}));
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(IncomingText, TheServersEchoRequestReachesTheSession) {
    // The three bytes after the prompt are the telnet WILL ECHO sequence, and the session is told
    // of it through one host call.
    Receive("Password: \xff\xfb\x01");
    EXPECT_EQ(host.calls, (Lines{"echo code 2"}));
}

} // namespace
