// What each message of the client server does to the panel state, the files and the
// connection, hostile ones included.

#include "SideFixture.h"

#include "sidechannel/MessageTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

class SideMessages : public ::testing::Test, public SideFixture {
protected:
    // OnClientConnect(true) marks the link as up and queues the login. Clearing sent leaves only
    // the blocks the test itself causes.
    void Connect() {
        side.OnClientConnect(true);
        sent.clear();
    }
    // Writes each queued block as "type[text1|text2]", all on one line: an open-board request for
    // board 7 reads "13[7|]".
    std::string SentSummary() const {
        std::string out;
        for (const CClientDBlock& block : sent) {
            out += std::to_string(block.type) + "[" + block.Text1() + "|" + block.Text2() + "]";
        }
        return out;
    }
    // Fixed-size records: each text zero-padded to width.
    static std::string Records(const std::vector<std::string>& texts, std::size_t width) {
        // Each text is cut or zero-padded to exactly width bytes. At width 64, "magic" becomes 5
        // characters followed by 59 zeros.
        std::string out;
        for (const std::string& text : texts) {
            std::string record = text.substr(0, width);
            record.resize(width, '\0');
            out += record;
        }
        return out;
    }
    // A board record is 144 bytes: a 4-byte little-endian number followed by a 140-byte
    // zero-padded name.
    static std::string Board(std::uint32_t number, const std::string& name) {
        std::string record(4, '\0');
        for (int i = 0; i < 4; ++i) {
            record[i] = static_cast<char>(number >> (8 * i));
        }
        return record + Records({name}, 140);
    }
};

TEST_F(SideMessages, ConnectLogsInAndDisconnectReports) {
    side.OnClientConnect(true);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, dblock::LOGIN_REQUEST);
    // The login is version 4 with no payload, and each successful connect adds one to CliCons.
    EXPECT_EQ(sent[0].version, 4u);
    EXPECT_TRUE(sent[0].payload.empty());
    EXPECT_EQ(config.CliCons, 1);
    EXPECT_TRUE(side.IsClientConnected());

    // The first failure while connected reports "Disconnecting". The second, while already down,
    // reports "Connection failed". Both stop the sounds, so the stop count is 2.
    side.OnClientConnect(false);
    side.OnClientConnect(false);
    EXPECT_EQ(screenLines, (std::vector<std::string>{"DezUzivoz: Disconnecting ...",
                                                     "DezUzivoz: Connection failed."}));
    EXPECT_FALSE(side.IsClientConnected());
    EXPECT_EQ(stops, 2);
}

TEST_F(SideMessages, TextPanelsNeedAPayloadAndReplaceTheirText) {
    struct Case {
        std::uint32_t type;
        std::string SidePanelState::*text;
    };
    const Case cases[] = {
        {dblock::WHO_LIST, &SidePanelState::who},
        {dblock::EQ_LIST, &SidePanelState::equipment},
        {dblock::INV_LIST, &SidePanelState::inventory},
        {dblock::HELPFILE_REPLY, &SidePanelState::helpText},
        {dblock::MSG_REPLY, &SidePanelState::messageText},
    };
    for (const Case& c : cases) {
        Receive(Block(c.type, "", "first"));
        // An empty payload leaves the text unchanged. A payload is cut at its first zero byte,
        // while escape codes before that zero are kept.
        Receive(Block(c.type, "", ""));
        EXPECT_EQ(side.Panels().*c.text, "first") << c.type;
        Receive(Block(c.type, "", "\x1b[1msecond\0hidden"s));
        EXPECT_EQ(side.Panels().*c.text, "\x1b[1msecond") << c.type;
    }
}

TEST_F(SideMessages, ChannelTextIsAppended) {
    // Channel text is appended rather than replaced, and an empty payload adds nothing.
    Receive(Block(dblock::CHANNEL_TXT, "", "[gossip] hi\r\n"));
    Receive(Block(dblock::CHANNEL_TXT, "", ""));
    Receive(Block(dblock::CHANNEL_TXT, "", "[ooc] yo\r\n"));
    EXPECT_EQ(side.Panels().channel, "[gossip] hi\r\n[ooc] yo\r\n");

    // Past its limit the text loses its oldest lines, whole, and counts what it lost.
    const std::string line = std::string(999, 'x') + "\n";
    // Enough 1000-byte lines to pass the limit by ten lines.
    const std::size_t lines = SidePanelState::CHANNEL_KEEP_BYTES / line.size() + 10;
    for (std::size_t i = 0; i < lines; ++i) {
        Receive(Block(dblock::CHANNEL_TXT, "", line));
    }
    const SidePanelState& panels = side.Panels();
    EXPECT_LE(panels.channel.size(), SidePanelState::CHANNEL_KEEP_BYTES);
    // Lines are dropped whole, oldest first. The 23-byte opening text must therefore be gone,
    // leaving only 1000-byte lines.
    EXPECT_EQ(panels.channel.size() % line.size(), 0U);
    // Dropped and kept bytes together add up to every byte received.
    EXPECT_EQ(panels.channelDropped + panels.channel.size(),
              std::string("[gossip] hi\r\n[ooc] yo\r\n").size() + lines * line.size());
}

TEST_F(SideMessages, StatusMessagesAndPanes) {
    Receive(Block(dblock::TEXT_MESG, "Welcome back."));
    Receive(Block(dblock::HITMANAMOVE));
    Receive(Block(dblock::LEVELREPORT, "17"));
    // The date pane shows text1 and text2 without their line ends, joined by ", " after two
    // leading spaces: "  Mon, noon".
    Receive(Block(dblock::DATETIME, "Mon\r\n", "", "noon\n"));
    // A MSGBOX goes to the host's message box, not to the status lines.
    Receive(Block(dblock::MSGBOX, "Reboot soon"));
    EXPECT_EQ(status, (std::vector<std::string>{
                          "Welcome back.", "UpdateGauges client msg no longer supported (4.7+)...",
                          "CharLevel reported as 17."}));
    EXPECT_EQ(side.Panels().level, 17);
    EXPECT_EQ(side.Panels().dateTime, "  Mon, noon");
    EXPECT_EQ(boxes, std::vector<std::string>{"Reboot soon"});
}

TEST_F(SideMessages, UnknownTypesAreNamedOnlyInTheDebugLog) {
    config.ClientDebug = 1;
    // With client debugging on, each received block is named in a status line. Types 1000 and 52
    // are unknown, while 75 has a name. None of them sends a reply.
    Receive(Block(1000, "x", "payload"));
    Receive(Block(52, "x", "payload"));
    Receive(Block(75));
    EXPECT_EQ(status,
              (std::vector<std::string>{"(C) MSGRECV:<unknown type>", "(C) MSGRECV:<unknown type>",
                                        "(C) MSGRECV:multiscreen_text"}));
    EXPECT_TRUE(sent.empty());
}

TEST_F(SideMessages, PingShowsHalfTheRoundTrip) {
    side.SendPing();
    // While not connected no ping goes out, and the pane shows a single space.
    EXPECT_EQ(side.Panels().pingText, " ") << "not connected";
    config.NoPing = 0;
    Connect();
    nowMs = 10000;
    side.SendPing();
    EXPECT_EQ(SentSummary(), "4[|]");
    nowMs = 10250;
    Receive(Block(dblock::PING_RESPONSE));
    // The round trip is 10250 - 10000 = 250 ms, and half of it, 125 ms, is shown.
    EXPECT_EQ(side.Panels().pingText, "125 ms");
    config.NoPing = 1;
    // With pings switched off nothing further is sent, and the pane falls back to a single space.
    side.SendPing();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(side.Panels().pingText, " ");
}

TEST_F(SideMessages, ProgressPaneShowsLargeDownloadsOnly) {
    struct Case {
        std::size_t received, expected;
        const char* text;
        int percent;
    };
    SidePanelState state;
    for (const Case c :
         {Case{51200, 102400, "Downloading: 50k/100k (50%)", 50}, Case{102400, 102400, "", 0},
          Case{100, 511, "", 0}, Case{0, 512, "Downloading: 0k/0k (0%)", 0}}) {
        state.progressReceived = c.received;
        state.progressExpected = c.expected;
        EXPECT_EQ(state.ProgressText(), c.text);
        EXPECT_EQ(state.ProgressPercent(), c.percent);
    }
}

// --- files from the server ---------------------------------------------------------------

TEST_F(SideMessages, ServerFilesAreWrittenInTheirFolders) {
    // Text files go under text/ and are cut at the first zero. Identify info goes under objids/
    // with ".id" added, and also fills the identify pane. Sound files go under binary/, keep their
    // zeros and may sit in a subfolder. A received sound is played from where it was written.
    Receive(Block(dblock::TEXT_FILE, "news.txt", "Hello\r\nWorld\0junk"s));
    EXPECT_EQ(ReadFile(install / "text" / "news.txt"), "Hello\r\nWorld");
    Receive(Block(dblock::IDINFO, "sword", "A sharp sword."));
    EXPECT_EQ(ReadFile(install / "objids" / "sword.id"), "A sharp sword.");
    EXPECT_EQ(side.Panels().identifyFile, "sword.id");
    EXPECT_EQ(side.Panels().identifyText, "A sharp sword.");
    Receive(Block(dblock::SOUND_FILE, "wav/rain.wav", "RIFF\0\1\2"s));
    EXPECT_EQ(ReadFile(install / "binary" / "wav" / "rain.wav"), "RIFF\0\1\2"s);
    EXPECT_EQ(played, std::vector{install / "binary" / "wav" / "rain.wav"});
}

TEST_F(SideMessages, HostileFileNamesAreRefused) {
    struct Case {
        std::uint32_t type;
        const char* name;
    };
    // Names are refused if they climb with "..", are absolute or empty, contain backslashes, or
    // use subfolders for text and identify files. Each refusal leaves a status line with
    // "Refused", and nothing is played, sent, asked for or written outside the folders.
    const Case cases[] = {
        {dblock::TEXT_FILE, "../escape"},
        {dblock::TEXT_FILE, "sub/file"},
        {dblock::TEXT_FILE, ""},
        {dblock::TEXT_FILE, "/tmp/abs"},
        {dblock::SOUND_FILE, "../../x.wav"},
        {dblock::SOUND_FILE, "/etc/x.wav"},
        {dblock::SOUND_FILE, "a\\..\\b"},
        {dblock::IDINFO, "../../profiles/hero/zez"},
        {dblock::IDINFO, "a/b"},
        {dblock::SOUND_QUERY, "../escape.wav"},
        {dblock::SOUNDFILE_RESPONSE, "../up.wav"},
    };
    for (const Case& c : cases) {
        status.clear();
        Receive(Block(c.type, c.name, "bytes"));
        ASSERT_FALSE(status.empty()) << c.name;
        EXPECT_NE(status.back().find("Refused"), std::string::npos) << c.name << status.back();
    }
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(askedSave.empty());
    EXPECT_FALSE(std::filesystem::exists(install / "escape"));
    EXPECT_FALSE(std::filesystem::exists(install / "profiles" / "hero" / "zez.id"));
}

TEST_F(SideMessages, AReceivedFileThatIsNoSoundIsNeverPlayed) {
    // A received file that does not look like a sound is still written under binary/. A later
    // query for it only reports "not played".
    Receive(Block(dblock::SOUND_FILE, "evil.sh", "#!/bin/sh\n"));
    EXPECT_TRUE(std::filesystem::exists(install / "binary" / "evil.sh"));
    std::filesystem::create_directories(install / "binary");
    Receive(Block(dblock::SOUND_QUERY, "evil.sh"));
    EXPECT_TRUE(played.empty());
    EXPECT_NE(status.back().find("not played"), std::string::npos);
}

TEST_F(SideMessages, SoundQueryUsesTheCache) {
    std::filesystem::create_directories(install / "binary");
    std::ofstream(install / "binary" / "bell.wav") << "RIFF";
    config.ClientDebug = 1;
    // A cached file plays without any request. A missing one sends a type 3 request with its name
    // in text1.
    Receive(Block(dblock::SOUND_QUERY, "bell.wav"));
    EXPECT_EQ(played, std::vector{install / "binary" / "bell.wav"});
    EXPECT_TRUE(sent.empty());
    Receive(Block(dblock::SOUND_QUERY, "gong.wav"));
    EXPECT_EQ(SentSummary(), "3[gong.wav|]");
    EXPECT_EQ(status.back(), "gong.wav not found in cache, requesting.");

    sent.clear();
    config.AlwaysDownload = 1;
    // AlwaysDownload requests the file even when it is already in the cache.
    Receive(Block(dblock::SOUND_QUERY, "bell.wav"));
    EXPECT_EQ(SentSummary(), "3[bell.wav|]");
    EXPECT_EQ(status.back(), "Ignoring sound cache, requesting bell.wav ...");

    config.IgnoreSound = 1;
    // IgnoreSound drops the query with a status line and sends nothing.
    Receive(Block(dblock::SOUND_QUERY, "bell.wav"));
    EXPECT_EQ(status.back(), "Sound query ignored.");
    EXPECT_EQ(sent.size(), 1u);
}

// --- help, boards, map, sound list --------------------------------------------------------

TEST_F(SideMessages, HelpIndexListsTopicsAndKeepsHelpNdx) {
    // Text1 holds the entry width and the entry count. Empty entries are left out of the list, and
    // help.ndx keeps one topic per line.
    Receive(Block(dblock::HELPINDEX_REPLY, "64 3", Records({"magic", "combat", ""}, 64)));
    EXPECT_EQ(side.Panels().helpTopics, (std::vector<std::string>{"magic", "combat"}));
    const std::filesystem::path ndx = install / "profiles" / "hero" / "help.ndx";
    EXPECT_EQ(ReadFile(ndx), "magic\ncombat\n");

    // A topic with line ends is written on one line; a topic filling its entry is kept.
    Receive(Block(dblock::HELPINDEX_REPLY, "4 2", "ab\r\ncdef"));
    EXPECT_EQ(side.Panels().helpTopics, (std::vector<std::string>{"ab\r\n", "cdef"}));
    EXPECT_EQ(ReadFile(ndx), "ab  \ncdef\n");
    side.LoadHelpIndex();
    EXPECT_EQ(side.Panels().helpTopics, (std::vector<std::string>{"ab  ", "cdef"}));

    // More entries than the payload holds: dropped, the list stays.
    Receive(Block(dblock::HELPINDEX_REPLY, "64 2", Records({"x"}, 64)));
    Receive(Block(dblock::HELPINDEX_REPLY, "0 2", ""));
    Receive(Block(dblock::HELPINDEX_REPLY, "2147483647 2147483647", "abc"));
    EXPECT_EQ(side.Panels().helpTopics, (std::vector<std::string>{"ab  ", "cdef"}));

    // A reply whose only entry is empty clears the list and removes help.ndx.
    Receive(Block(dblock::HELPINDEX_REPLY, "64 1", Records({""}, 64)));
    EXPECT_TRUE(side.Panels().helpTopics.empty());
    EXPECT_FALSE(std::filesystem::exists(ndx));
}

TEST_F(SideMessages, BoardsOpenReadAndRefresh) {
    Connect();
    Receive(Block(dblock::BINDEX_REPLY, "2", Board(7, "General") + Board(9, "Trade")));
    ASSERT_EQ(side.Panels().boards.size(), 2u);
    EXPECT_EQ(side.Panels().boards[1].name, "Trade");
    // Opening index 0 requests board number 7 from its record, not the index.
    side.OpenBoard(0);
    EXPECT_EQ(SentSummary(), "13[7|]");

    sent.clear();
    // A new message index selects the last message, index 2, and requests it at once as "7 2".
    Receive(Block(dblock::MSGINDEX_REPLY, "3", Records({"one", "two", "three"}, 128)));
    EXPECT_EQ(side.Panels().messages.size(), 3u);
    EXPECT_EQ(side.Panels().selectedMessage, 2);
    EXPECT_EQ(SentSummary(), "14[7 2|]");

    sent.clear();
    // Deleting sends the board and message, then requests the board's index again. Posting carries
    // the text in text2.
    side.DeleteMessage(1);
    side.PostMessage("re: two");
    EXPECT_EQ(SentSummary(), "15[7 1|]13[7|]16[7|re: two]");

    sent.clear();
    config.BoardNotify = 1;
    // With BoardNotify on, an update to the open board 7 refreshes its index and shows a box. An
    // update to known board 9 only shows a box. Unknown board 12 does nothing.
    Receive(Block(dblock::BRDUPDATE, "7"));
    Receive(Block(dblock::BRDUPDATE, "9"));
    Receive(Block(dblock::BRDUPDATE, "12"));
    EXPECT_EQ(SentSummary(), "13[7|]");
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"General has been updated.", "Trade has been updated."}));

    // A new index starts the boards over.
    Receive(Block(dblock::BINDEX_REPLY, "1", Board(9, "Trade")));
    EXPECT_FALSE(side.Panels().openBoard.has_value());
    EXPECT_TRUE(side.Panels().messages.empty());
}

TEST_F(SideMessages, RecordCountsMustFitThePayload) {
    Connect();
    Receive(Block(dblock::BINDEX_REPLY, "1", Board(7, "General")));
    side.OpenBoard(0);
    sent.clear();
    struct Case {
        std::uint32_t type;
        const char* count;
        std::size_t bytes;
    };
    const Case cases[] = {
        {dblock::BINDEX_REPLY, "2", 144},       {dblock::BINDEX_REPLY, "-1", 0},
        {dblock::MSGINDEX_REPLY, "2", 255},     {dblock::MSGINDEX_REPLY, "99999999", 128},
        {dblock::SOUNDLIST_RESPONSE, "3", 191}, {dblock::SOUNDLIST_RESPONSE, "-5", 64},
    };
    for (const Case& c : cases) {
        status.clear();
        Receive(Block(c.type, c.count, std::string(c.bytes, 'x')));
        ASSERT_EQ(status.size(), 1u) << c.type << " " << c.count;
        EXPECT_NE(status[0].find("Dropped"), std::string::npos);
    }
    EXPECT_EQ(side.Panels().boards.size(), 1u);
    EXPECT_TRUE(side.Panels().messages.empty());
    EXPECT_TRUE(sent.empty());

    // Names that fill their record are read to its width.
    Receive(Block(dblock::SOUNDLIST_RESPONSE, "2", std::string(64, 'a') + Records({"b.wav"}, 64)));
    EXPECT_EQ(side.Panels().soundList, (std::vector<std::string>{std::string(64, 'a'), "b.wav"}));
}

TEST_F(SideMessages, MapNeedsAWholeGrid) {
    // The grid is 22 by 22 cells of 4 bytes each, 1936 bytes. One byte short is rejected and gives
    // no Map notification, which is why the count below is 1.
    Receive(Block(dblock::MAPINFO, "", std::string(22 * 22 * 4 - 1, '\1')));
    EXPECT_FALSE(side.Panels().hasMap);
    std::string grid(22 * 22 * 4, '\0');
    // Cell offsets are (row * 22 + column) * 4, so row 1, column 3 starts at byte 100. Cells are
    // read little-endian, so a top byte of 0xff makes the last cell negative.
    grid[(22 + 3) * 4] = 5;               // row 1, column 3
    grid[(22 * 22 - 1) * 4 + 3] = '\xff'; // the last cell, negative
    Receive(Block(dblock::MAPINFO, "", grid));
    ASSERT_TRUE(side.Panels().hasMap);
    EXPECT_EQ(side.Panels().MapCell(1, 3), 5);
    EXPECT_EQ(side.Panels().MapCell(21, 21), static_cast<std::int32_t>(0xff000000u));
    EXPECT_EQ(changed[SidePanel::Map], 1);
}

TEST_F(SideMessages, SoundFileResponseAsksWhereToSave) {
    // A name without an extension is refused before the host is asked for a path.
    Receive(Block(dblock::SOUNDFILE_RESPONSE, "thunder", "data"));
    EXPECT_EQ(status.back(), "SoundFileResponse filename error.");
    EXPECT_TRUE(askedSave.empty());

    savePath = install / "saved.mid";
    Receive(Block(dblock::SOUNDFILE_RESPONSE, "song.x.mid", "MThd"));
    // The extension runs from the first dot, so "song.x.mid" offers ".x.mid".
    EXPECT_EQ(askedSave, std::vector<std::string>{"song.x.mid|.x.mid"});
    EXPECT_EQ(ReadFile(install / "saved.mid"), "MThd");

    savePath = install / "missing" / "folder.mid";
    // A path in a folder that does not exist cannot be opened, and the failure is shown in a box.
    Receive(Block(dblock::SOUNDFILE_RESPONSE, "song.mid", "MThd"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Unable to open file for writing."});
}

TEST_F(SideMessages, OneServerEditorAtATime) {
    Connect();
    config.CliAutoSelect = 1;
    // Line ends in the title show as two spaces. CliAutoSelect makes the editor select all of its
    // starting text.
    Receive(Block(dblock::EDIT_REQUEST, "Your\r\nplan", "old text"));
    EXPECT_TRUE(side.Panels().editorOpen);
    EXPECT_EQ(side.Panels().editorTitle, "Your  plan");
    EXPECT_EQ(side.Panels().editorText, "old text");
    EXPECT_TRUE(side.Panels().editorSelectAll);
    // While the editor is open, a second request is refused and the first title stays.
    Receive(Block(dblock::EDIT_REQUEST, "Another"));
    EXPECT_EQ(status.back(), "CLIERROR: Edit Request ignored, already editing.");
    EXPECT_EQ(side.Panels().editorTitle, "Your  plan");

    // The 20000 characters are cut to EDIT_TEXT_MAX before sending, and the editor closes.
    side.FinishEdit(std::string(20000, 'e'));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, dblock::EDITED_TEXT);
    EXPECT_EQ(sent[0].payload.size(), CSideChannel::EDIT_TEXT_MAX);
    EXPECT_FALSE(side.Panels().editorOpen);
}

TEST_F(SideMessages, ServerDisconnectOnlyWhenConnected) {
    // A DISCONNECT while not connected is ignored entirely, with no status line and no sound stop.
    Receive(Block(dblock::DISCONNECT));
    EXPECT_TRUE(status.empty());
    Connect();
    Receive(Block(dblock::DISCONNECT));
    EXPECT_EQ(status, std::vector<std::string>{"Server terminated client connection."});
    EXPECT_EQ(stops, 1);
}

TEST_F(SideMessages, RequestsOfThePanels) {
    side.RequestHelpIndex();
    side.RequestBoardIndex();
    EXPECT_TRUE(sent.empty()) << "only while connected";
    Connect();
    side.RequestHelpIndex();
    side.RequestHelpFile("magic");
    side.RequestHelpFile(std::string(64, 't'));
    side.RequestBoardIndex();
    side.RequestSoundList();
    side.RequestSoundDownload("rain.wav");
    side.SendSoundGO("");
    // The 64-character topic name produces no block and SendSoundGO("") none either. The summary
    // holds only the help index (10), help file (11), board index (12), sound list (17) and
    // download (18) requests.
    EXPECT_EQ(SentSummary(), "10[|]11[magic|]12[|]17[|]18[rain.wav|]");
    EXPECT_EQ(status.back(), "Invalid fname in SendSoundGO().");
}

} // namespace
