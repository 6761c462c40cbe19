#include "profile/ConfigSheetModel.h"

#include "platform/UiHost.h"

#include <array>
#include <cstring>

namespace {

using enum SheetControl;

constexpr const char* SMILEYS_CAPTION = "Warning...";
constexpr const char* CURSOR_GROUP = "Cursor";
constexpr const char* DONT_PLAY_GROUP = "Don't Play";
constexpr const char* SOCKS_GROUP = "SOCKS v4";
constexpr const char* MILLISECONDS = "ms";

constexpr std::array GENERAL_FIELDS{
    SheetField{"AlwaysOnTop", "Always on top.", Check},
    SheetField{"AppendCR", "Append CR to LF.", Check},
    SheetField{"AutoWrap", "Autowrap.", Check},
    SheetField{"CursorBlock", "Block", Radio, CURSOR_GROUP},
    SheetField{"CursorLine", "Line", Radio, CURSOR_GROUP},
    SheetField{"CursorNone", "None", Radio, CURSOR_GROUP},
    SheetField{"Explicit", "Text explicit mode.", Check},
    SheetField{"IconFlash", "Activity icon flash", Check},
    SheetField{"LocalIgnore", "Ignore $commands.", Check},
    SheetField{"MCCP2", "Enable MCCP (v2)", Check},
    SheetField{"NeverHidePword", "Never hide pword.", Check},
    SheetField{"NickCompletion", "Nick completion.", Check},
    SheetField{"NoEcho", "No local echo.", Check},
    SheetField{"NoErase", "No erase on input.", Check},
    SheetField{"NoMLErase", "No erase on ML send", Check},
    SheetField{"Smileys", "Smileys", Check},
    SheetField{"Smooth", "Smooth scroll.", Check},
    SheetField{"Speedwalk", "Speedwalk.", Check},
    SheetField{"TimeStamp", "Timestamp mode.", Check},
    SheetField{"Url2WW", "URLs->WebWindow", Check},
    SheetField{"UrlAware", "URL aware.", Check},
    SheetField{"VisualBell", "Visual bell.", Check},
    SheetField{"WebWin", "Enable WebWindow.", Check},
    SheetField{"InbufLines", "Inbuf lines:", Number},
    SheetField{"ScrollLines", "&Scroll lines:", Number},
};

constexpr std::array CLIENT_FIELDS{
    SheetField{"AlwaysDownload", "Always download server files.", Check},
    SheetField{"BoardNotify", "Board notification.", Check},
    SheetField{"CliAutoSelect", "Cli-Editor AutoSelect", Check},
    SheetField{"ClientDebug", "Client debug mode.", Check},
    SheetField{"EditWrap", "Cli-Editor AutoWrap", Check},
    SheetField{"MinOnEdit", "Minimize client on edit reply.", Check},
    SheetField{"NoPing", "Disable auto-ping.", Check},
};

constexpr std::array SERVER_FIELDS{
    SheetField{"IpAddress", "Server Internet (IP) Address:", Text},
    SheetField{"IpPort", "Server &Port:", Number},
};

constexpr std::array USER_FIELDS{
    SheetField{"SavePassword", "Save password.", Check},
    SheetField{"Password", "&Password:", Password},
    SheetField{"Username", "&Username:", Text, nullptr, nullptr, nullptr, "Password"},
};

constexpr std::array AUTO_CONNECT_FIELDS{
    SheetField{"AutoClientCheck", "AutoConnect Client.", Check},
    SheetField{"AutoClientWait", "Wait", Check},
    SheetField{"AutoTermCheck", "AutoConnect VozEvuz.", Check, nullptr, nullptr, nullptr,
               "AutoClientCheck"},
    SheetField{"AutoClientTime", nullptr, Number, nullptr, "seconds", "AutoClientWait"},
    SheetField{"LoginText", "&Login commands:", Text, nullptr, "separated by ;"},
};

constexpr std::array SOUND_FIELDS{
    SheetField{"HidePlayers", "Minimize players.", Check},
    SheetField{"IgnoreRedundant", "Ignore redundant sounds.", Check},
    SheetField{"IgnoreSound", "Ignore all sound queries.", Check},
    SheetField{"IntMidiCheck", "Internal MIDI (MCI)", Check},
    SheetField{"MSPActive", "MSP Active", Check},
    SheetField{"NoMidi", "Midi", Check, DONT_PLAY_GROUP},
    SheetField{"NoMod", "Mod", Check, DONT_PLAY_GROUP},
    SheetField{"NoMp3", "Mp3", Check, DONT_PLAY_GROUP},
    SheetField{"NoWav", "Wav", Check, DONT_PLAY_GROUP},
    SheetField{"ShowMSPTags", "Show MSP Tags", Check},
};

constexpr std::array NUMPAD_FIELDS{
    SheetField{"EchoNumPadKeys", "Echo NumPad keys.", Check},
    SheetField{"NPNav", "Enable NumPad Navigation", Check, nullptr, nullptr, nullptr,
               "EchoNumPadKeys"},
};

constexpr std::array PROXY_FIELDS{
    SheetField{"SocksEnabled", "Enabled", Check, SOCKS_GROUP},
    SheetField{"SocksIp", "IP Address", Text, SOCKS_GROUP},
    SheetField{"SocksPort", "Port", Number, SOCKS_GROUP},
};

constexpr std::array BACKGROUND_FIELDS{
    SheetField{"CenterBg", "Centered", Check},
    SheetField{"EnableTermBg", "Enable Term BG:", Check, nullptr, nullptr, nullptr, "CenterBg"},
    SheetField{"StretchBg", "Stretched", Check},
    SheetField{"TileBg", "Tiled", Check, nullptr, nullptr, nullptr, "CenterBg"},
    SheetField{"MapBg", "Map BG:", File},
    SheetField{"StatsBg", "Stats BG:", File},
    SheetField{"TermBg", nullptr, File, nullptr, nullptr, "EnableTermBg"},
};

constexpr std::array MISC_FIELDS{
    SheetField{"AutoAfk", "Auto &AFK after", Check},
    SheetField{"ColorCheck", "Use custom colors", Check},
    SheetField{"AfkTime", nullptr, Number, nullptr, "minutes", "AutoAfk"},
    SheetField{"InbufSpamLines", "!Spam lines:", Number},
    SheetField{"BkBmp", "Enhanced term background &bitmap:", File},
    SheetField{"CmdSplit", "&CmdSplit char:", Text},
    SheetField{"TicSecs", "Seconds per &tic:", Number},
};

constexpr std::array ADVANCED_FIELDS{
    SheetField{"CharacterMode", "Character Mode", Check},
    SheetField{"LocalEcho", "Local echo", Check},
    SheetField{"ShowMotd", "Get MOTD on startup.", Check},
    SheetField{"TerminalMode", "Terminal Mode", Check},
    SheetField{"MotdIP", "MOTD IP:", Text},
    SheetField{"MotdPort", "Port:", Number, nullptr, nullptr, "MotdIP"},
    SheetField{"PingTime", "Ping rate:", Number, nullptr, MILLISECONDS},
    SheetField{"CursorTime", "Cursor blink rate:", Number, nullptr, MILLISECONDS},
    SheetField{"SoundCheckTime", "SoundCheck rate:", Number, nullptr, MILLISECONDS},
};

constexpr std::array PAGES{
    SheetPage{"VozEvuz (General)", GENERAL_FIELDS},
    SheetPage{"DezUzivoz (Zez Specific)", CLIENT_FIELDS},
    SheetPage{"Server (MUD) Info", SERVER_FIELDS},
    SheetPage{"User Info", USER_FIELDS},
    SheetPage{"AutoConnection", AUTO_CONNECT_FIELDS},
    SheetPage{"Sound", SOUND_FIELDS},
    SheetPage{"NumPad", NUMPAD_FIELDS, true},
    SheetPage{"Proxies", PROXY_FIELDS},
    SheetPage{"Backgrounds", BACKGROUND_FIELDS},
    SheetPage{"Miscellaneous", MISC_FIELDS},
    SheetPage{"Advanced", ADVANCED_FIELDS},
};

// The page that shows the field.
const SheetPage* PageOf(const SheetField& field) {
    for (const SheetPage& page : PAGES) {
        if (!page.fields.empty() && &field >= page.fields.data() &&
            &field < page.fields.data() + page.fields.size()) {
            return &page;
        }
    }
    return nullptr;
}

bool SameGroup(const SheetField& a, const SheetField& b) {
    return a.group != nullptr && b.group != nullptr && std::strcmp(a.group, b.group) == 0;
}

void CopyValue(const CZezConfig& from, CZezConfig& to, const ZezConfigKey& key) {
    if (key.intField != nullptr) {
        to.*key.intField = from.*key.intField;
    } else {
        to.*key.textField = from.*key.textField;
    }
}

} // namespace

std::span<const SheetPage> ConfigSheetPages() {
    return PAGES;
}

const SheetField* FindSheetField(std::string_view key) {
    for (const SheetPage& page : PAGES) {
        for (const SheetField& field : page.fields) {
            if (key == field.key) {
                return &field;
            }
        }
    }
    return nullptr;
}

CConfigSheetModel::CConfigSheetModel(const CZezConfig& config) {
    for (const ZezConfigKey& key : ZezConfigKeys()) {
        CopyValue(config, m_edited, key);
    }
    m_edited.npkeys = config.npkeys;
}

std::string CConfigSheetModel::Value(std::string_view key) const {
    const ZezConfigKey* entry = FindZezConfigKey(key);
    return entry != nullptr ? ZezConfigValueText(m_edited, *entry) : std::string();
}

void CConfigSheetModel::SetValue(std::string_view key, std::string_view value) {
    if (const ZezConfigKey* entry = FindZezConfigKey(key)) {
        SetZezConfigValue(m_edited, *entry, value);
    }
}

bool CConfigSheetModel::Checked(std::string_view key) const {
    const ZezConfigKey* entry = FindZezConfigKey(key);
    return entry != nullptr && entry->intField != nullptr && m_edited.*entry->intField != 0;
}

void CConfigSheetModel::SetChecked(std::string_view key, bool on) {
    const ZezConfigKey* entry = FindZezConfigKey(key);
    if (entry == nullptr || entry->intField == nullptr) {
        return;
    }
    const SheetField* field = FindSheetField(key);
    if (field != nullptr && field->control == SheetControl::Radio && on) {
        for (const SheetField& other : PageOf(*field)->fields) {
            if (other.control == SheetControl::Radio && SameGroup(other, *field)) {
                SetZezConfigValue(m_edited, *FindZezConfigKey(other.key), "0");
            }
        }
    }
    int& value = m_edited.*entry->intField;
    if ((value != 0) != on) {
        value = on ? 1 : 0;
    }
}

bool CConfigSheetModel::Accept(CZezConfig& config, UiHost& ui) {
    m_edited.SetUiHost(&ui);
    const bool valid = m_edited.ValidateConfig();
    m_edited.SetUiHost(nullptr);
    if (!valid) {
        return false;
    }
    if (m_edited.Smileys != 0 && m_edited.Explicit == 0) {
        ui.MessageBox(SMILEYS_MESSAGE, SMILEYS_CAPTION);
        m_edited.Explicit = 1;
    }
    // Only what the pages show goes back: the statistics and the keys of other dialogs may
    // have changed while the sheet was open.
    for (const SheetPage& page : PAGES) {
        for (const SheetField& field : page.fields) {
            CopyValue(m_edited, config, *FindZezConfigKey(field.key));
        }
    }
    config.npkeys = m_edited.npkeys;
    config.SaveConfig();
    return true;
}
