/*
 * Describes the configuration sheet's tabs as constant tables of fields and keeps an edited copy
 * of the settings, which the sheet reads and changes by key. Each key is looked up first in the
 * zez.cfg key table and then in the modern settings table, and the helpers read, write, test or
 * copy the member that the found entry's member pointer names. The constructor fills the edited
 * copy from the live settings. Accept validates the copy, applies the Smileys rule, copies back
 * only the keys the pages show plus the keypad keys, and then saves.
 */
#include "profile/ConfigSheetModel.h"

#include "platform/UiHost.h"

#include <array>
#include <cstring>

namespace {

using enum SheetControl;

// Caption of the message box that Accept shows when Smileys forces Text Explicit mode.
constexpr const char* SMILEYS_CAPTION = "Warning...";
// Group names are compared by their text in SameGroup, so fields that share a group need only the
// same string.
constexpr const char* CURSOR_GROUP = "Cursor";
constexpr const char* DONT_PLAY_GROUP = "Don't Play";
constexpr const char* SOCKS_GROUP = "SOCKS v4";
// Unit shown after the three interval fields of the Advanced page.
constexpr const char* MILLISECONDS = "ms";

// The three cursor fields are radios in one group, so turning one on through SetChecked turns the
// other two off.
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

// Username's row is drawn above Password's, although the array lists Password first.
constexpr std::array USER_FIELDS{
    SheetField{"SavePassword", "Save password.", Check},
    SheetField{"Password", "&Password:", Password},
    SheetField{"Username", "&Username:", Text, nullptr, nullptr, nullptr, "Password"},
};

// AutoClientTime has no caption and continues the AutoClientWait row with its "seconds" unit;
// AutoTermCheck's row goes above AutoClientCheck's.
constexpr std::array AUTO_CONNECT_FIELDS{
    SheetField{"AutoClientCheck", "AutoConnect Client.", Check},
    SheetField{"AutoClientWait", "Wait", Check},
    SheetField{"AutoTermCheck", "AutoConnect VozEvuz.", Check, nullptr, nullptr, nullptr,
               "AutoClientCheck"},
    SheetField{"AutoClientTime", nullptr, Number, nullptr, "seconds", "AutoClientWait"},
    SheetField{"LoginText", "&Login commands:", Text, nullptr, "separated by ;"},
};

// The four Don't Play fields share a box but are check boxes, so each one stays independent: only
// Radio fields clear their group.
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

// One group draws a single box around fields of three different control kinds.
constexpr std::array PROXY_FIELDS{
    SheetField{"SocksEnabled", "Enabled", Check, SOCKS_GROUP},
    SheetField{"SocksIp", "IP Address", Text, SOCKS_GROUP},
    SheetField{"SocksPort", "Port", Number, SOCKS_GROUP},
};

// TermBg has no caption and extends the EnableTermBg row. EnableTermBg and TileBg both go above
// CenterBg.
constexpr std::array BACKGROUND_FIELDS{
    SheetField{"CenterBg", "Centered", Check},
    SheetField{"EnableTermBg", "Enable Term BG:", Check, nullptr, nullptr, nullptr, "CenterBg"},
    SheetField{"StretchBg", "Stretched", Check},
    SheetField{"TileBg", "Tiled", Check, nullptr, nullptr, nullptr, "CenterBg"},
    SheetField{"MapBg", "Map BG:", File},
    SheetField{"StatsBg", "Stats BG:", File},
    SheetField{"TermBg", nullptr, File, nullptr, nullptr, "EnableTermBg"},
};

// AfkTime continues the AutoAfk row and shows "minutes" after it.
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

constexpr std::array MODERN_FIELDS{
    SheetField{"Utf8", "UTF-8 text.", Check},
    SheetField{"ExtendedColours", "256 and 24-bit colours.", Check},
    SheetField{"UseTls", "Secure connection (TLS).", Check},
    SheetField{"Gmcp", "GMCP.", Check},
    SheetField{"Naws", "Report the window size (NAWS).", Check},
    SheetField{"Socks5", "SOCKS v5 proxy.", Check},
    SheetField{"GmcpMap", "GMCP map:", Text, nullptr, "path=name;..."},
    SheetField{"SocksUser", "SOCKS v5 user:", Text},
    SheetField{"SocksPassword", "SOCKS v5 password:", Password},
    SheetField{"TlsTrust", "Trusted certificate:", Text, nullptr, "SHA-256"},
};

// Array order is tab order. Only NumPad sets keypad. Each page's span points into the arrays
// above, which PageOf's address test relies on.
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
    SheetPage{"Modern", MODERN_FIELDS},
};

// The page that shows the field.
const SheetPage* PageOf(const SheetField& field) {
    // Matches by address, so the field must be an element of one of these arrays, as
    // FindSheetField returns. A copy of a field matches no page and gives nullptr.
    for (const SheetPage& page : PAGES) {
        if (!page.fields.empty() && &field >= page.fields.data() &&
            &field < page.fields.data() + page.fields.size()) {
            return &page;
        }
    }
    return nullptr;
}

// Two fields with no group are never in the same group.
bool SameGroup(const SheetField& a, const SheetField& b) {
    return a.group != nullptr && b.group != nullptr && std::strcmp(a.group, b.group) == 0;
}

// The integer behind a yes/no key, of zez.cfg or of the modern settings; nullptr for a
// text key or an unknown one.
const int* IntField(const CZezConfig& config, std::string_view key) {
    // A key found in the zez.cfg table but lacking an intField gives nullptr at once, without the
    // modern table being tried.
    if (const ZezConfigKey* entry = FindZezConfigKey(key)) {
        return entry->intField != nullptr ? &(config.*entry->intField) : nullptr;
    }
    if (const ModernSettingKey* entry = FindModernSettingKey(key)) {
        return entry->intField != nullptr ? &(config.modern.*entry->intField) : nullptr;
    }
    return nullptr;
}
// The non-const overload reuses the const lookup; the cast only removes the const that the call
// itself added.
int* IntField(CZezConfig& config, std::string_view key) {
    return const_cast<int*>(IntField(static_cast<const CZezConfig&>(config), key));
}

// An unknown key reads as an empty string.
std::string ValueOf(const CZezConfig& config, std::string_view key) {
    if (const ZezConfigKey* entry = FindZezConfigKey(key)) {
        return ZezConfigValueText(config, *entry);
    }
    if (const ModernSettingKey* entry = FindModernSettingKey(key)) {
        return ModernSettingText(config.modern, *entry);
    }
    return {};
}

// An unknown key is ignored, so nothing is stored for it.
void SetValueOf(CZezConfig& config, std::string_view key, std::string_view value) {
    if (const ZezConfigKey* zez = FindZezConfigKey(key)) {
        SetZezConfigValue(config, *zez, value);
    } else if (const ModernSettingKey* modern = FindModernSettingKey(key)) {
        SetModernSetting(config.modern, *modern, value);
    }
}

// An entry without intField is taken as a text key and copied through textField.
template <typename Settings, typename Key>
void CopyField(const Settings& from, Settings& to, const Key& key) {
    if (key.intField != nullptr) {
        to.*key.intField = from.*key.intField;
    } else {
        to.*key.textField = from.*key.textField;
    }
}

void CopyValue(const CZezConfig& from, CZezConfig& to, std::string_view key) {
    if (const ZezConfigKey* zez = FindZezConfigKey(key)) {
        CopyField(from, to, *zez);
    } else if (const ModernSettingKey* modern = FindModernSettingKey(key)) {
        CopyField(from.modern, to.modern, *modern);
    }
}

} // namespace

// The span covers a static array, so it stays valid for the whole program.
std::span<const SheetPage> ConfigSheetPages() {
    return PAGES;
}

// Linear search over every page in tab order; the first field whose key matches exactly is
// returned, as a pointer into PAGES.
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

// Only the zez.cfg keys, the whole modern block and the keypad keys are taken from config. Every
// other member of m_edited keeps the value CZezConfig's default constructor gives it.
CConfigSheetModel::CConfigSheetModel(const CZezConfig& config) {
    for (const ZezConfigKey& key : ZezConfigKeys()) {
        CopyValue(config, m_edited, key.name);
    }
    m_edited.modern = config.modern;
    m_edited.npkeys = config.npkeys;
}

std::string CConfigSheetModel::Value(std::string_view key) const {
    return ValueOf(m_edited, key);
}

void CConfigSheetModel::SetValue(std::string_view key, std::string_view value) {
    SetValueOf(m_edited, key, value);
}

// Text keys and unknown keys read as unchecked; any non-zero value reads as checked.
bool CConfigSheetModel::Checked(std::string_view key) const {
    const int* value = IntField(m_edited, key);
    return value != nullptr && *value != 0;
}

void CConfigSheetModel::SetChecked(std::string_view key, bool on) {
    int* stored = IntField(m_edited, key);
    // Unknown keys and text keys change nothing.
    if (stored == nullptr) {
        return;
    }
    const SheetField* field = FindSheetField(key);
    // Every radio in the field's group, the field itself included, is set to "0" through the
    // zez.cfg table, so each radio key must be a zez.cfg key. Example: turning CursorLine on while
    // CursorBlock is 1 sets all three cursor keys to 0, and the step below then sets CursorLine to
    // 1.
    if (field != nullptr && field->control == SheetControl::Radio && on) {
        for (const SheetField& other : PageOf(*field)->fields) {
            if (other.control == SheetControl::Radio && SameGroup(other, *field)) {
                SetZezConfigValue(m_edited, *FindZezConfigKey(other.key), "0");
            }
        }
    }
    int& value = *stored;
    // The value is written only when its truth changes. A check box holding 5 stays 5 when set on
    // again and becomes 0 when set off.
    if ((value != 0) != on) {
        value = on ? 1 : 0;
    }
}

bool CConfigSheetModel::Accept(CZezConfig& config, UiHost& ui) {
    // The UI host is attached only while ValidateConfig runs and is detached before either
    // outcome, so m_edited keeps no pointer to ui after the call.
    m_edited.SetUiHost(&ui);
    const bool valid = m_edited.ValidateConfig();
    m_edited.SetUiHost(nullptr);
    // On failure neither config nor the edits change, so the sheet can stay open with the user's
    // values.
    if (!valid) {
        return false;
    }
    // Explicit is itself a General page field, so the forced 1 reaches config in the copy below.
    if (m_edited.Smileys != 0 && m_edited.Explicit == 0) {
        ui.MessageBox(SMILEYS_MESSAGE, SMILEYS_CAPTION);
        m_edited.Explicit = 1;
    }
    // Only what the pages show goes back: the statistics and the keys of other dialogs may
    // have changed while the sheet was open.
    for (const SheetPage& page : PAGES) {
        for (const SheetField& field : page.fields) {
            CopyValue(m_edited, config, field.key);
        }
    }
    // The keypad keys are not page fields, so they are copied on their own.
    config.npkeys = m_edited.npkeys;
    // Saving happens only after validation has passed and every shown value has been copied.
    config.SaveConfig();
    return true;
}
