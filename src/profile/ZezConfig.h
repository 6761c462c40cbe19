#pragma once

#include "profile/ColorTable.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// The process-wide configuration: every zez.cfg setting under its key's own name.
// Yes/no settings are integers tested for non-zero; numbers such as ports, sizes and
// intervals are held as text and converted where they are used (see AsInt).
class CZezConfig {
public:
    CZezConfig();

    // Every key back to its default; keys marked as not reset keep their values and
    // EnableTermBg takes the value of TileBg.
    void ResetToDefaults();

    // Plain decimal parse of a text setting: leading blanks, an optional sign, then
    // digits; anything else ends the number, and no digits at all gives 0.
    static int AsInt(std::string_view text);

    // Integer keys, in the order of the settings file.
    int AlwaysDownload = 0;
    int AlwaysOnTop = 0;
    int AppendCR = 0;
    int AutoAfk = 0;
    int AutoClientCheck = 0;
    int AutoClientWait = 0;
    int AutoTermCheck = 0;
    int AutoWrap = 0;
    int BoardNotify = 0;
    int CenterBg = 0;
    int CharacterMode = 0;
    int CliAutoSelect = 0;
    int CliCons = 0;
    int ClientDebug = 0;
    int CliSecs = 0;
    int ColorCheck = 0;
    int CursorBlock = 0;
    int CursorLine = 0;
    int CursorNone = 0;
    int EchoFKeys = 0;
    int EchoNumPadKeys = 0;
    int EditWrap = 0;
    int EnableTermBg = 0;
    int Enhanced = 0;
    int Explicit = 0;
    int HidePlayers = 0;
    int IconFlash = 0;
    int IgnoreRedundant = 0;
    int IgnoreSound = 0;
    int IntMidiCheck = 0;
    int LocalEcho = 0;
    int LocalIgnore = 0;
    int MCCP2 = 0;
    int MinOnEdit = 0;
    int MSPActive = 0;
    int MudCons = 0;
    int MudSecs = 0;
    int Multiscreen = 0;
    int NeverHidePword = 0;
    int NickCompletion = 0;
    int NoEcho = 0;
    int NoErase = 0;
    int NoMLErase = 0;
    int NoMidi = 0;
    int NoMod = 0;
    int NoMp3 = 0;
    int NoPing = 0;
    int NoWav = 0;
    int NPNav = 0;
    int SavePassword = 0;
    int ShowMotd = 0;
    int ShowMSPTags = 0;
    int Smileys = 0;
    int Smooth = 0;
    int SocksEnabled = 0;
    int Speedwalk = 0;
    int StretchBg = 0;
    int TerminalMode = 0;
    int TileBg = 0;
    int TimeStamp = 0;
    int Url2WW = 0;
    int UrlAware = 0;
    int VisualBell = 0;
    int WebWin = 0;

    // Text keys, in the order of the settings file.
    std::string AutoClientTime;
    std::string AfkTime;
    std::string AliasGlobChar;
    std::string AliasVarChar;
    std::string BellWav;
    std::string ClientConWav;
    std::string ClientDisconWav;
    std::string InbufLines;
    std::string InbufSpamLines;
    std::string IpAddress;
    std::string IpPort;
    std::string LoginText;
    std::string MotdIP;
    std::string MotdPort;
    std::string Password;
    std::string ScrollLines;
    std::string SocksIp;
    std::string SocksPort;
    std::string Username;
    std::string BkBmp;
    std::string ClientQTime;
    std::string PingTime;
    std::string CursorTime;
    std::string SoundCheckTime;
    std::string CmdSplit;
    std::string TermConWav;
    std::string TermDisconWav;
    std::string TicSecs;
    std::string MapBg;
    std::string StatsBg;
    std::string TermBg;

    // Kept in the settings store, not in zez.cfg.
    int AlwaysProfile = 0;

    CColorTable colors;
};

// One zez.cfg key: its name and where its value lives. Exactly one of the two member
// pointers is set.
struct ZezConfigKey {
    const char* name;
    int CZezConfig::*intField;
    std::string CZezConfig::*textField;
    const char* defaultValue; // nullptr: not reset
};

// All keys in the order of the settings file: the integer keys, then the text keys.
std::span<const ZezConfigKey> ZezConfigKeys();
const ZezConfigKey* FindZezConfigKey(std::string_view name);

// A key's value as the settings file writes it: signed decimal or the text as held.
std::string ZezConfigValueText(const CZezConfig& config, const ZezConfigKey& key);
// Stores a value given as text: integer keys take its decimal value.
void SetZezConfigValue(CZezConfig& config, const ZezConfigKey& key, std::string_view value);
