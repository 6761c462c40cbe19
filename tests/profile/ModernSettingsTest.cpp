/*
 * Checks the optional modern settings: CZezConfig saves them to modern.cfg beside zez.cfg,
 * ParseModernFile reads that file's name=value lines, SetModernSetting cleans texts before storing
 * them, and the config sheet model applies its edits only on Accept. The ProfileTest fixture
 * supplies m_config bound to profile "test" and helpers that read files in that profile directory.
 * Round trips go either through ModernFileBytes and ParseModernFile or through SaveConfig and a
 * fresh LoadConfig.
 */
#include "ProfileFixture.h"

#include "profile/ConfigSheetModel.h"
#include "profile/ModernSettings.h"

namespace {

// Sets every yes/no field and every text. Some texts hold '=' and ';', so a round trip shows that
// only the first '=' on a line splits the name from the value.
CModernSettings AllOn() {
    CModernSettings on;
    on.Utf8 = 1;
    on.ExtendedColours = 1;
    on.UseTls = 1;
    on.Gmcp = 1;
    on.Naws = 1;
    on.Socks5 = 1;
    on.GmcpMap = "Room.Info=room;Char.Vitals=hp";
    on.SocksUser = "wanderer";
    on.SocksPassword = "p=w;d";
    return on;
}

} // namespace

TEST_F(ProfileTest, ModernSettingsLiveBesideZezCfgWhichStaysAsItWas) {
    // This save has every modern setting at its default. Its zez.cfg bytes become the baseline,
    // and later saves are compared against it to show that modern settings never enter zez.cfg.
    ASSERT_TRUE(m_config.SaveConfig());
    const std::string plainZez = ReadRaw("zez.cfg");
    EXPECT_FALSE(Exists("modern.cfg")); // nothing on: nothing new in the profile

    m_config.modern = AllOn();
    ASSERT_TRUE(m_config.SaveConfig());
    EXPECT_EQ(ReadRaw("zez.cfg"), plainZez);
    // Lines come out in a fixed order, yes/no fields first, each as name=value with CR LF line
    // ends.
    EXPECT_EQ(ReadRaw("modern.cfg"),
              Crlf("Utf8=1\nExtendedColours=1\nUseTls=1\nGmcp=1\nNaws=1\nSocks5=1\n"
                   "GmcpMap=Room.Info=room;Char.Vitals=hp\nSocksUser=wanderer\n"
                   "SocksPassword=p=w;d\n"));
    // modern.cfg holds the SOCKS password, so others must have no read bit on it.
    EXPECT_EQ(std::filesystem::status(PathOf("modern.cfg")).permissions() &
                  std::filesystem::perms::others_read,
              std::filesystem::perms::none);

    // A fresh config bound to the same profile shows that the values come back from disk and not
    // from memory.
    CZezConfig reread;
    Bind(reread);
    ASSERT_TRUE(reread.LoadConfig(std::nullopt, true));
    EXPECT_EQ(reread.modern, AllOn());

    // A zez.cfg given by path (an export, an import) leaves the modern settings alone.
    const std::string allOnBytes = ReadRaw("modern.cfg");
    reread.modern = {};
    // Saving to an explicit path must leave modern.cfg untouched, even though reread.modern was
    // just cleared.
    ASSERT_TRUE(reread.SaveConfig(m_installDir / "exported.cfg"));
    EXPECT_EQ(ReadRaw("modern.cfg"), allOnBytes);
    reread.modern = AllOn();
    // Loading that exported file keeps what reread.modern held in memory, so it still equals
    // AllOn.
    ASSERT_TRUE(reread.LoadConfig(m_installDir / "exported.cfg", false));
    EXPECT_EQ(reread.modern, AllOn());

    // Everything off again: the file goes, and loading gives the defaults.
    reread.modern = {};
    ASSERT_TRUE(reread.SaveConfig());
    EXPECT_FALSE(Exists("modern.cfg"));
    // m_config still holds AllOn in memory from before. Loading with modern.cfg gone must reset it
    // to the defaults.
    m_config.LoadConfig(std::nullopt, true);
    EXPECT_EQ(m_config.modern, CModernSettings{});
    EXPECT_EQ(ReadRaw("zez.cfg"), plainZez);
}

TEST(ModernSettingsFile, ReadsWhatItKnowsAndKeepsValuesWhole) {
    const struct {
        const char* name;
        std::string bytes;
        CModernSettings expected;
    } cases[] = {
        {"empty", "", {}},
        {"lf and cr lf lines", "Naws=1\nExtendedColours=1\r\n",
         [] {
             CModernSettings s;
             s.Naws = 1;
             s.ExtendedColours = 1;
             return s;
         }()},
        {"unknown names and lines without '=' are skipped", "Colour=1\njunk\n=3\nUtf8=7\n",
         [] {
             CModernSettings s;
             s.Utf8 = 7;
             return s;
         }()},
        {"a text keeps its '=' and ';'", "GmcpMap=a.b=c;d=e\n",
         [] {
             CModernSettings s;
             s.GmcpMap = "a.b=c;d=e";
             return s;
         }()},
        {"a yes/no that is no number is off", "Naws=yes\n", {}},
        {"the last line needs no line end", "SocksUser=me",
         [] {
             CModernSettings s;
             s.SocksUser = "me";
             return s;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case parses its bytes from scratch, and SCOPED_TRACE tags any failure with the case
        // name.
        EXPECT_EQ(ParseModernFile(c.bytes), c.expected);
    }
}

TEST(ModernSettingsFile, TextsThatCouldNotBeReadBackAreCleanedWhenSet) {
    CModernSettings settings;
    const ModernSettingKey* user = FindModernSettingKey("SocksUser");
    ASSERT_NE(user, nullptr);
    // The CR LF is dropped, so the stored value cannot start a new line such as Naws=1 when
    // written. The round trip on the next line shows the cleaned value reads back whole.
    SetModernSetting(settings, *user, "me\r\nNaws=1");
    EXPECT_EQ(settings.SocksUser, "meNaws=1");
    EXPECT_EQ(ParseModernFile(ModernFileBytes(settings)), settings);
    // A text longer than MODERN_TEXT_LIMIT is cut to exactly that length: 5 characters over gives
    // a size of MODERN_TEXT_LIMIT.
    SetModernSetting(settings, *user, std::string(MODERN_TEXT_LIMIT + 5, 'x'));
    EXPECT_EQ(settings.SocksUser.size(), MODERN_TEXT_LIMIT);
    // Lookup matches whole names only, so the prefix Utf does not find Utf8.
    EXPECT_EQ(FindModernSettingKey("Utf"), nullptr);
}

TEST_F(ProfileTest, ModernPageEditsReachTheSettingsOnlyOnOk) {
    {
        // This model is destroyed without Accept, so its edits must never reach m_config.
        CConfigSheetModel cancelled(m_config);
        cancelled.SetChecked("Naws", true);
        cancelled.SetValue("GmcpMap", "Room.Info=room");
    }
    EXPECT_EQ(m_config.modern, CModernSettings{});

    CConfigSheetModel model(m_config);
    EXPECT_FALSE(model.Checked("ExtendedColours"));
    model.SetChecked("ExtendedColours", true);
    model.SetChecked("Naws", true);
    model.SetValue("GmcpMap", "Room.Info=room");
    model.SetValue("SocksPassword", "secret");
    EXPECT_TRUE(model.Checked("Naws"));
    EXPECT_EQ(model.Value("GmcpMap"), "Room.Info=room");
    // Accept copies the edits into m_config and saves them. modern.cfg then lists only the
    // settings that differ from their defaults.
    ASSERT_TRUE(model.Accept(m_config, m_ui));

    CModernSettings expected;
    expected.ExtendedColours = 1;
    expected.Naws = 1;
    expected.GmcpMap = "Room.Info=room";
    expected.SocksPassword = "secret";
    EXPECT_EQ(m_config.modern, expected);
    EXPECT_EQ(ReadRaw("modern.cfg"),
              Crlf("ExtendedColours=1\nNaws=1\nGmcpMap=Room.Info=room\nSocksPassword=secret\n"));
}
