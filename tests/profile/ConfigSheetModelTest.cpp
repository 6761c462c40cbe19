/*
 * Tests the settings sheet. ConfigSheetPages must give twelve pages in a fixed order, and each
 * zez.cfg key shown must appear on exactly one page, with fields in file order. CConfigSheetModel
 * is built from a CZezConfig and edited through SetValue, SetChecked and NumPadKeys. Accept then
 * either checks, stores and saves zez.cfg, or shows a box and leaves both the config and the file
 * as they were. ExpectedPages and TableIndex are the reference that the page test compares
 * against.
 */
#include "ProfileFixture.h"

#include "profile/ConfigSheetModel.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

namespace {

// These titles must match each page's title exactly; the page test also compares their order.
constexpr const char* GENERAL = "VozEvuz (General)";
constexpr const char* CLIENT = "DezUzivoz (Zez Specific)";
constexpr const char* SERVER = "Server (MUD) Info";
constexpr const char* USER = "User Info";
constexpr const char* AUTO = "AutoConnection";
constexpr const char* SOUND = "Sound";
constexpr const char* NUMPAD = "NumPad";
constexpr const char* PROXIES = "Proxies";
constexpr const char* BACKGROUNDS = "Backgrounds";
constexpr const char* MISC = "Miscellaneous";
constexpr const char* ADVANCED = "Advanced";
constexpr const char* MODERN = "Modern";

// The page of every key that the sheet edits; the others belong to other dialogs or none.
const std::map<std::string, const char*>& ExpectedPages() {
    // Names outside this map must appear on no page. The map also lists the modern settings, such
    // as Utf8, which sit on the Modern page.
    static const std::map<std::string, const char*> pages = {
        {"AlwaysDownload", CLIENT},
        {"AlwaysOnTop", GENERAL},
        {"AppendCR", GENERAL},
        {"AutoAfk", MISC},
        {"AutoClientCheck", AUTO},
        {"AutoClientWait", AUTO},
        {"AutoTermCheck", AUTO},
        {"AutoWrap", GENERAL},
        {"BoardNotify", CLIENT},
        {"CenterBg", BACKGROUNDS},
        {"CharacterMode", ADVANCED},
        {"CliAutoSelect", CLIENT},
        {"ClientDebug", CLIENT},
        {"ColorCheck", MISC},
        {"CursorBlock", GENERAL},
        {"CursorLine", GENERAL},
        {"CursorNone", GENERAL},
        {"EchoNumPadKeys", NUMPAD},
        {"EditWrap", CLIENT},
        {"EnableTermBg", BACKGROUNDS},
        {"Explicit", GENERAL},
        {"HidePlayers", SOUND},
        {"IconFlash", GENERAL},
        {"IgnoreRedundant", SOUND},
        {"IgnoreSound", SOUND},
        {"IntMidiCheck", SOUND},
        {"LocalEcho", ADVANCED},
        {"LocalIgnore", GENERAL},
        {"MCCP2", GENERAL},
        {"MinOnEdit", CLIENT},
        {"MSPActive", SOUND},
        {"NeverHidePword", GENERAL},
        {"NickCompletion", GENERAL},
        {"NoEcho", GENERAL},
        {"NoErase", GENERAL},
        {"NoMLErase", GENERAL},
        {"NoMidi", SOUND},
        {"NoMod", SOUND},
        {"NoMp3", SOUND},
        {"NoPing", CLIENT},
        {"NoWav", SOUND},
        {"NPNav", NUMPAD},
        {"SavePassword", USER},
        {"ShowMotd", ADVANCED},
        {"ShowMSPTags", SOUND},
        {"Smileys", GENERAL},
        {"Smooth", GENERAL},
        {"SocksEnabled", PROXIES},
        {"Speedwalk", GENERAL},
        {"StretchBg", BACKGROUNDS},
        {"TerminalMode", ADVANCED},
        {"TileBg", BACKGROUNDS},
        {"TimeStamp", GENERAL},
        {"Url2WW", GENERAL},
        {"UrlAware", GENERAL},
        {"VisualBell", GENERAL},
        {"WebWin", GENERAL},
        {"AutoClientTime", AUTO},
        {"AfkTime", MISC},
        {"InbufLines", GENERAL},
        {"InbufSpamLines", MISC},
        {"IpAddress", SERVER},
        {"IpPort", SERVER},
        {"LoginText", AUTO},
        {"MotdIP", ADVANCED},
        {"MotdPort", ADVANCED},
        {"Password", USER},
        {"ScrollLines", GENERAL},
        {"SocksIp", PROXIES},
        {"SocksPort", PROXIES},
        {"Username", USER},
        {"BkBmp", MISC},
        {"PingTime", ADVANCED},
        {"CursorTime", ADVANCED},
        {"SoundCheckTime", ADVANCED},
        {"CmdSplit", MISC},
        {"TicSecs", MISC},
        {"MapBg", BACKGROUNDS},
        {"StatsBg", BACKGROUNDS},
        {"TermBg", BACKGROUNDS},
        {"Utf8", MODERN},
        {"ExtendedColours", MODERN},
        {"UseTls", MODERN},
        {"Gmcp", MODERN},
        {"Naws", MODERN},
        {"Socks5", MODERN},
        {"GmcpMap", MODERN},
        {"SocksUser", MODERN},
        {"SocksPassword", MODERN},
        {"TlsTrust", MODERN},
    };
    return pages;
}

// The place of a key in zez.cfg, the modern settings' file coming after it.
int TableIndex(const char* key) {
    // Indices run through ZezConfigKeys and then continue into ModernSettingKeys, so with 95 zez
    // keys the first modern key gets 95. An unknown name gives -1, which fails the strictly rising
    // check.
    int index = 0;
    for (const ZezConfigKey& entry : ZezConfigKeys()) {
        if (std::strcmp(entry.name, key) == 0) {
            return index;
        }
        ++index;
    }
    for (const ModernSettingKey& entry : ModernSettingKeys()) {
        if (std::strcmp(entry.name, key) == 0) {
            return index;
        }
        ++index;
    }
    return -1;
}

} // namespace

TEST(ConfigSheetPages, EveryKeyIsOnItsOwnPageInFileOrder) {
    const std::vector<std::string> titles = {GENERAL, CLIENT,  SERVER,      USER, AUTO,     SOUND,
                                             NUMPAD,  PROXIES, BACKGROUNDS, MISC, ADVANCED, MODERN};
    std::vector<std::string> shown;
    std::map<std::string, std::vector<std::string>> found; // key -> the pages it is on
    for (const SheetPage& page : ConfigSheetPages()) {
        shown.emplace_back(page.title);
        // Starting at -1 lets a page's first field have any table index from 0 up.
        int last = -1;
        std::vector<std::string> earlier;
        for (const SheetField& field : page.fields) {
            SCOPED_TRACE(field.key);
            const int index = TableIndex(field.key);
            // Indices must strictly rise, so a key shown twice on one page also fails.
            EXPECT_GT(index, last) << "out of file order on " << page.title;
            last = index;
            found[field.key].emplace_back(page.title);
            // A field joins, or is placed above, a row that is already on its page.
            for (const char* other : {field.joins, field.shownBefore}) {
                if (other != nullptr) {
                    EXPECT_NE(std::find(earlier.begin(), earlier.end(), other), earlier.end())
                        << other;
                }
            }
            earlier.emplace_back(field.key);
            // A field without a caption of its own must join a row that has one.
            EXPECT_TRUE(field.caption != nullptr || field.joins != nullptr); // some caption
            EXPECT_TRUE(field.control != SheetControl::Radio || field.group != nullptr);
        }
        // Only the NumPad page is flagged as a keypad page.
        EXPECT_EQ(page.keypad, std::strcmp(page.title, NUMPAD) == 0);
    }
    EXPECT_EQ(shown, titles);
    EXPECT_EQ(found.size(), ExpectedPages().size()); // no name outside the table's pages
    for (const ZezConfigKey& key : ZezConfigKeys()) {
        SCOPED_TRACE(key.name);
        const auto expected = ExpectedPages().find(key.name);
        const auto pages = found.find(key.name);
        // A key the map leaves out must appear on no page; every other key must appear once, on
        // its expected page.
        if (expected == ExpectedPages().end()) {
            EXPECT_EQ(pages, found.end());
        } else {
            ASSERT_NE(pages, found.end());
            EXPECT_EQ(pages->second, std::vector<std::string>{expected->second});
        }
    }
}

TEST_F(ProfileTest, SheetOkChecksThenStoresAndSaves) {
    struct Case {
        const char* name;
        std::function<void(CConfigSheetModel&)> edit;
        std::vector<std::string> boxes;
        bool accepted;
    };
    const Case cases[] = {
        {"unchanged", [](CConfigSheetModel&) {}, {}, true},
        {"empty scrollback",
         [](CConfigSheetModel& m) {
             m.SetValue("ScrollLines", "");
             // This change comes with a refused edit, and CmdSplit is checked below to stay "*",
             // so a refused Accept stores nothing.
             m.SetValue("CmdSplit", "|");
         },
         {"You must enter the scrollback buffer size. | Error..."},
         false},
        {"empty input buffer",
         [](CConfigSheetModel& m) { m.SetValue("InbufLines", ""); },
         {"You must enter the input buffer size. | Error..."},
         false},
        {"auto-connect without a user",
         [](CConfigSheetModel& m) {
             m.SetChecked("AutoTermCheck", true);
             m.SetValue("Username", "");
         },
         {"You must enter a username. | Error..."},
         false},
        {"smileys force text explicit mode",
         [](CConfigSheetModel& m) {
             // This case is accepted with a warning, and Explicit is forced back on, so the
             // Explicit check below holds in every case.
             m.SetChecked("Smileys", true);
             m.SetChecked("Explicit", false);
         },
         {"Smileys enabled! - forcing Text Explicit mode. | Warning..."},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts without zez.cfg, so Exists shows whether that case's Accept saved.
        std::filesystem::remove(PathOf("zez.cfg"));
        m_ui.boxes.clear();
        m_config.Smileys = 0;
        m_config.Explicit = 1;
        m_config.CmdSplit = "*";
        CConfigSheetModel model(m_config);
        c.edit(model);
        EXPECT_EQ(model.Accept(m_config, m_ui), c.accepted);
        EXPECT_EQ(m_ui.boxes, c.boxes);
        // Refused: the settings and the file stay as they were.
        EXPECT_EQ(Exists("zez.cfg"), c.accepted);
        EXPECT_EQ(m_config.CmdSplit, "*");
        EXPECT_EQ(m_config.ScrollLines, "200");
        EXPECT_EQ(m_config.Explicit, 1);
    }
    // The file left is the one saved by the last case, the smileys case.
    EXPECT_NE(ReadRaw("zez.cfg").find("Smileys:1\r\n"), std::string::npos);
    EXPECT_NE(ReadRaw("zez.cfg").find("Explicit:1\r\n"), std::string::npos);
}

TEST_F(ProfileTest, SheetStoresOnlyWhatItShows) {
    m_config.Smooth = 2; // any non-zero value is on
    m_config.CursorBlock = 1;
    m_config.CursorNone = 1;
    CConfigSheetModel model(m_config);
    // Counted by the session's timers while the sheet is open.
    m_config.MudSecs = 42;
    // Both fields change after the model is built. Neither is shown on the sheet (EchoFKeys is not
    // in ExpectedPages), so Accept must leave them as they now are.
    m_config.EchoFKeys = 0;

    // Checking a box that is already on keeps its stored non-zero value, 2, rather than setting 1.
    model.SetChecked("Smooth", true);
    // CursorLine shares a radio group with CursorBlock and CursorNone, so checking it turns the
    // other two off.
    model.SetChecked("CursorLine", true);
    model.SetValue("ScrollLines", "500");
    model.SetValue("IpPort", "40000");
    model.NumPadKeys()[8] = "north";
    EXPECT_EQ(model.Value("Smooth"), "2");
    EXPECT_TRUE(model.Accept(m_config, m_ui));

    EXPECT_EQ(m_config.Smooth, 2);
    EXPECT_EQ(m_config.CursorBlock + m_config.CursorNone, 0); // one of the group is on
    EXPECT_EQ(m_config.CursorLine, 1);
    EXPECT_EQ(m_config.ScrollLines, "500");
    EXPECT_EQ(m_config.IpPort, "40000");
    EXPECT_EQ(m_config.npkeys[8], "north");
    EXPECT_EQ(m_config.MudSecs, 42);
    EXPECT_EQ(m_config.EchoFKeys, 0);

    CZezConfig reread;
    Bind(reread);
    // Loading the file again shows that Accept saved the edited scrollback size and keypad key.
    ASSERT_TRUE(reread.LoadConfig(std::nullopt, true));
    EXPECT_EQ(reread.ScrollLines, "500");
    EXPECT_EQ(reread.npkeys[8], "north");
}
