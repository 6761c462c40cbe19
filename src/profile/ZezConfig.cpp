/*
 * Drives the profile settings from one table of keys. Each row names a setting, points at either
 * an int member or a string member of CZezConfig, and gives default text. ResetToDefaults walks
 * the table and applies each default through SetZezConfigValue. ZezConfigValueText and
 * SetZezConfigValue convert between a member and its text form. FindZezConfigKey looks a row up by
 * name for the load and save code.
 */
#include "profile/ZezConfig.h"

#include "common/Decimal.h"

#include <array>

namespace {

// Where the message of the day is fetched from unless the profile says otherwise.
constexpr const char* DEFAULT_MOTD_HOST = "localhost";

// The function-local static builds the table once, on first call, and every caller shares it. Each
// row sets one of the two member pointers and leaves the other null.
const std::array<ZezConfigKey, 95>& KeyTable() {
    static const std::array<ZezConfigKey, 95> keys = {{
        {"AlwaysDownload", &CZezConfig::AlwaysDownload, nullptr, "0"},
        {"AlwaysOnTop", &CZezConfig::AlwaysOnTop, nullptr, "0"},
        {"AppendCR", &CZezConfig::AppendCR, nullptr, "1"},
        {"AutoAfk", &CZezConfig::AutoAfk, nullptr, nullptr},
        {"AutoClientCheck", &CZezConfig::AutoClientCheck, nullptr, "0"},
        {"AutoClientWait", &CZezConfig::AutoClientWait, nullptr, "0"},
        {"AutoTermCheck", &CZezConfig::AutoTermCheck, nullptr, "0"},
        {"AutoWrap", &CZezConfig::AutoWrap, nullptr, "1"},
        {"BoardNotify", &CZezConfig::BoardNotify, nullptr, "1"},
        {"CenterBg", &CZezConfig::CenterBg, nullptr, "0"},
        {"CharacterMode", &CZezConfig::CharacterMode, nullptr, "0"},
        {"CliAutoSelect", &CZezConfig::CliAutoSelect, nullptr, "0"},
        {"CliCons", &CZezConfig::CliCons, nullptr, nullptr},
        {"ClientDebug", &CZezConfig::ClientDebug, nullptr, nullptr},
        {"CliSecs", &CZezConfig::CliSecs, nullptr, nullptr},
        {"ColorCheck", &CZezConfig::ColorCheck, nullptr, "0"},
        {"CursorBlock", &CZezConfig::CursorBlock, nullptr, "0"},
        {"CursorLine", &CZezConfig::CursorLine, nullptr, "0"},
        {"CursorNone", &CZezConfig::CursorNone, nullptr, "1"},
        {"EchoFKeys", &CZezConfig::EchoFKeys, nullptr, "1"},
        {"EchoNumPadKeys", &CZezConfig::EchoNumPadKeys, nullptr, "1"},
        {"EditWrap", &CZezConfig::EditWrap, nullptr, "1"},
        {"EnableTermBg", &CZezConfig::EnableTermBg, nullptr, "0"},
        {"Enhanced", &CZezConfig::Enhanced, nullptr, "0"},
        {"Explicit", &CZezConfig::Explicit, nullptr, "1"},
        {"HidePlayers", &CZezConfig::HidePlayers, nullptr, "0"},
        {"IconFlash", &CZezConfig::IconFlash, nullptr, "0"},
        {"IgnoreRedundant", &CZezConfig::IgnoreRedundant, nullptr, "0"},
        {"IgnoreSound", &CZezConfig::IgnoreSound, nullptr, "0"},
        {"IntMidiCheck", &CZezConfig::IntMidiCheck, nullptr, "0"},
        {"LocalEcho", &CZezConfig::LocalEcho, nullptr, "0"},
        {"LocalIgnore", &CZezConfig::LocalIgnore, nullptr, "0"},
        {"MCCP2", &CZezConfig::MCCP2, nullptr, "1"},
        {"MinOnEdit", &CZezConfig::MinOnEdit, nullptr, "0"},
        {"MSPActive", &CZezConfig::MSPActive, nullptr, "1"},
        {"MudCons", &CZezConfig::MudCons, nullptr, nullptr},
        {"MudSecs", &CZezConfig::MudSecs, nullptr, nullptr},
        {"Multiscreen", &CZezConfig::Multiscreen, nullptr, "0"},
        {"NeverHidePword", &CZezConfig::NeverHidePword, nullptr, "0"},
        {"NickCompletion", &CZezConfig::NickCompletion, nullptr, "0"},
        {"NoEcho", &CZezConfig::NoEcho, nullptr, "0"},
        {"NoErase", &CZezConfig::NoErase, nullptr, "0"},
        {"NoMLErase", &CZezConfig::NoMLErase, nullptr, "1"},
        {"NoMidi", &CZezConfig::NoMidi, nullptr, "1"},
        {"NoMod", &CZezConfig::NoMod, nullptr, "1"},
        {"NoMp3", &CZezConfig::NoMp3, nullptr, "1"},
        {"NoPing", &CZezConfig::NoPing, nullptr, "1"},
        {"NoWav", &CZezConfig::NoWav, nullptr, "1"},
        {"NPNav", &CZezConfig::NPNav, nullptr, "0"},
        {"SavePassword", &CZezConfig::SavePassword, nullptr, "1"},
        {"ShowMotd", &CZezConfig::ShowMotd, nullptr, "1"},
        {"ShowMSPTags", &CZezConfig::ShowMSPTags, nullptr, "0"},
        {"Smileys", &CZezConfig::Smileys, nullptr, "0"},
        {"Smooth", &CZezConfig::Smooth, nullptr, "0"},
        {"SocksEnabled", &CZezConfig::SocksEnabled, nullptr, "0"},
        {"Speedwalk", &CZezConfig::Speedwalk, nullptr, "0"},
        {"StretchBg", &CZezConfig::StretchBg, nullptr, nullptr},
        {"TerminalMode", &CZezConfig::TerminalMode, nullptr, "0"},
        {"TileBg", &CZezConfig::TileBg, nullptr, nullptr},
        {"TimeStamp", &CZezConfig::TimeStamp, nullptr, "0"},
        {"Url2WW", &CZezConfig::Url2WW, nullptr, "0"},
        {"UrlAware", &CZezConfig::UrlAware, nullptr, "1"},
        {"VisualBell", &CZezConfig::VisualBell, nullptr, "1"},
        {"WebWin", &CZezConfig::WebWin, nullptr, "0"},
        {"AutoClientTime", nullptr, &CZezConfig::AutoClientTime, "5"},
        {"AfkTime", nullptr, &CZezConfig::AfkTime, nullptr},
        {"AliasGlobChar", nullptr, &CZezConfig::AliasGlobChar, "*"},
        {"AliasVarChar", nullptr, &CZezConfig::AliasVarChar, "%"},
        {"BellWav", nullptr, &CZezConfig::BellWav, ""},
        {"ClientConWav", nullptr, &CZezConfig::ClientConWav, ""},
        {"ClientDisconWav", nullptr, &CZezConfig::ClientDisconWav, ""},
        {"InbufLines", nullptr, &CZezConfig::InbufLines, "50"},
        {"InbufSpamLines", nullptr, &CZezConfig::InbufSpamLines, "20"},
        {"IpAddress", nullptr, &CZezConfig::IpAddress, ""},
        {"IpPort", nullptr, &CZezConfig::IpPort, ""},
        {"LoginText", nullptr, &CZezConfig::LoginText, ""},
        {"MotdIP", nullptr, &CZezConfig::MotdIP, DEFAULT_MOTD_HOST},
        {"MotdPort", nullptr, &CZezConfig::MotdPort, "9998"},
        {"Password", nullptr, &CZezConfig::Password, ""},
        {"ScrollLines", nullptr, &CZezConfig::ScrollLines, "200"},
        {"SocksIp", nullptr, &CZezConfig::SocksIp, ""},
        {"SocksPort", nullptr, &CZezConfig::SocksPort, ""},
        {"Username", nullptr, &CZezConfig::Username, ""},
        {"BkBmp", nullptr, &CZezConfig::BkBmp, ""},
        {"ClientQTime", nullptr, &CZezConfig::ClientQTime, "8000"},
        {"PingTime", nullptr, &CZezConfig::PingTime, "10000"},
        {"CursorTime", nullptr, &CZezConfig::CursorTime, "500"},
        {"SoundCheckTime", nullptr, &CZezConfig::SoundCheckTime, "2000"},
        {"CmdSplit", nullptr, &CZezConfig::CmdSplit, "*"},
        {"TermConWav", nullptr, &CZezConfig::TermConWav, ""},
        {"TermDisconWav", nullptr, &CZezConfig::TermDisconWav, ""},
        {"TicSecs", nullptr, &CZezConfig::TicSecs, "60"},
        {"MapBg", nullptr, &CZezConfig::MapBg, ""},
        {"StatsBg", nullptr, &CZezConfig::StatsBg, ""},
        {"TermBg", nullptr, &CZezConfig::TermBg, ""},
    }};
    return keys;
}

} // namespace

std::span<const ZezConfigKey> ZezConfigKeys() {
    return KeyTable();
}

// A linear search with exact, case-sensitive compares. It returns the first row with that name, or
// nullptr when there is none.
const ZezConfigKey* FindZezConfigKey(std::string_view name) {
    for (const ZezConfigKey& key : KeyTable()) {
        if (name == key.name) {
            return &key;
        }
    }
    return nullptr;
}

CZezConfig::CZezConfig() {
    // The table defaults come first; the F-key, numpad, button, colour and font tables are then
    // reset one after another.
    ResetToDefaults();
    ClearFKeys();
    ResetNumPadKeys();
    ResetCustomButtons();
    ResetColors();
    ResetFonts();
}

void CZezConfig::ResetToDefaults() {
    for (const ZezConfigKey& key : KeyTable()) {
        // Rows with a null default, such as the connection counters and times, AfkTime and TileBg,
        // keep their current value through a reset.
        if (key.defaultValue != nullptr) {
            SetZezConfigValue(*this, key, key.defaultValue);
        }
    }
    // This runs after the loop, so EnableTermBg ends up as TileBg's current value and the table's
    // "0" for it does not survive.
    EnableTermBg = TileBg;
}

int CZezConfig::AsInt(std::string_view text) {
    // Every int setting, defaults included, is parsed by this one call, so a default such as "5"
    // becomes 5.
    return ParseDecimalSaturating(text);
}

std::string ZezConfigValueText(const CZezConfig& config, const ZezConfigKey& key) {
    // An int member is written as decimal text; a string member is returned as it is.
    if (key.intField != nullptr) {
        return std::to_string(config.*key.intField);
    }
    return config.*key.textField;
}

void SetZezConfigValue(CZezConfig& config, const ZezConfigKey& key, std::string_view value) {
    if (key.intField != nullptr) {
        // Text goes through AsInt for an int member and is copied as it is for a string member.
        config.*key.intField = CZezConfig::AsInt(value);
    } else {
        config.*key.textField = std::string(value);
    }
}
