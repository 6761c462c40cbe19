#pragma once

#include "common/EditStamp.h"
#include "profile/ColorTable.h"
#include "profile/FontSpec.h"
#include "profile/ModernSettings.h"
#include "profile/Records.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <list>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

class SettingsStore;
class UiHost;

// The files of a profile besides zez.cfg, one reader and one writer each.
enum class ProfileFile {
    Aliases,
    Triggers,
    TriggerGroups,
    Events,
    Gags,
    Hilites,
    Nicks,
    Vars,
    Statlets,
    FKeys,
    NumPadKeys,
    CustomButtons,
    Afk,
    Colors,
    Fonts,
};

// The file name of a profile file ("alias.ndx").
const char* ProfileFileName(ProfileFile file);

// The process-wide configuration: every zez.cfg setting under its key's own name.
// Yes/no settings are integers tested for non-zero; numbers such as ports, sizes and
// intervals are held as text and converted where they are used (see AsInt).
class CZezConfig {
public:
    CZezConfig();

    // Every key back to its default; keys marked as not reset keep their values and
    // EnableTermBg takes the value of TileBg.
    void ResetToDefaults();

    // A text value keeps at most this many characters when read back from zez.cfg.
    static constexpr std::size_t TEXT_LIMIT = 254;

    // Decimal value of a text setting; too long a number saturates (ParseDecimalSaturating).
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

    // Kept in the profile's modern.cfg, not in zez.cfg: read and written with the
    // profile's own files (never with a zez.cfg given by path).
    CModernSettings modern;

    CColorTable colors;
    FontTable fonts;

    // Automation lists. Every list but the statlets holds its newest entry first; a
    // lookup takes the first match from the front.
    std::list<AliasRec> aliases;
    std::list<TriggerRec> triggers;
    std::list<TriggerGroupRec> triggerGroups;
    std::list<EventRec> events;
    std::list<UserVarRec> vars;
    std::list<StatletRec> statlets; // appended at the back when loaded
    std::list<GagRec> gags;
    std::list<HiliteRec> hilites;
    std::list<NickRec> nicks;

    // Moves with every edit of the trigger, gag and hilite lists (a record added, removed
    // or changed): the automation compiles their patterns again only when it moved.
    // Whoever edits those lists, other than through the profile's files, bumps it after.
    CEditStamp automationEdits;

    FKeyTable fkeys;
    NumPadTable npkeys;
    CustButTable cbuts;
    std::string afkText; // sent when idle for AfkTime minutes with AutoAfk on

    // The group of that exact name, or nullptr.
    TriggerGroupRec* FindTriggerGroup(std::string_view name);
    // A trigger whose group does not exist counts as enabled.
    int IsGroupDisabled(std::string_view name) const;

    // Fixed tables back to their defaults.
    void ClearFKeys();
    void ResetNumPadKeys();
    void ResetCustomButtons();
    void ResetColors();
    void ResetFonts();
    // Empties a list or resets a fixed table, as before the profile's own file is read.
    void ClearFile(ProfileFile file);

    // --- Profile files ---

    // Where the profile's files live: installDir + "/profiles/" + name + "/" + file.
    void SetProfile(std::filesystem::path installDir, std::string profileName);
    const std::filesystem::path& InstallDir() const { return m_installDir; }
    const std::string& ProfileName() const { return m_profileName; }
    std::filesystem::path ProfilePath(std::string_view fileName) const;

    // Messages go to this host; none set: they are dropped.
    void SetUiHost(UiHost* ui) { m_ui = ui; }
    // Where SaveConfig writes AlwaysProfile ("Global"); none set: it is not written.
    void SetSettingsStore(SettingsStore* store) { m_settings = store; }
    // Where "Unable to open zez.cfg for writing." goes while a session view exists.
    void SetScreenMessage(std::function<void(std::string_view)> sink) {
        m_screenMessage = std::move(sink);
    }

    // Writes zez.cfg (to path, else the profile's) and then every profile file.
    // False when zez.cfg could not be written (nothing else is then written).
    bool SaveConfig(const std::optional<std::filesystem::path>& path = std::nullopt);
    // Reads zez.cfg (from path, else the profile's) and, with loadLists, every profile
    // file. False when zez.cfg could not be opened.
    bool LoadConfig(const std::optional<std::filesystem::path>& path, bool loadLists);

    // Reads one profile file: without a path the list is cleared first and the
    // profile's file read; with a path (import) that file is added to the contents.
    void LoadFile(ProfileFile file, const std::optional<std::filesystem::path>& path = {});
    // Writes one profile file; false when it could not be written.
    bool SaveFile(ProfileFile file);

    // The file's bytes as on disk, parsed into the current contents (no clear, no
    // open); returns the number of records read. Used by the readers and fuzzers.
    int ParseFile(ProfileFile file, std::string_view bytes);
    // The bytes the writer puts on disk; nullopt for an empty list (file deleted).
    // shortened (when given) is set when a text had to be cut to read back in place.
    std::optional<std::string> FileBytes(ProfileFile file, bool* shortened = nullptr) const;

    // zez.cfg as text and back.
    std::string ConfigFileBytes() const;
    void ParseConfigBytes(std::string_view bytes);

    // --- Checks before connecting ---

    // The checks of the configuration sheet's OK; false after the first failure.
    bool ValidateConfig();
    // The game address, asking the user when the settings hold none usable.
    bool GetMudAddress(std::string& ip, std::string& port);
    // Username and password, asking the user when either is missing.
    bool GetUserInfo(std::string& user, std::string& password);
    // The check of an address entered by the user.
    bool CheckAddress(std::string_view ip, std::string_view port);

    // A status line / a message box through the UI host.
    void Status(std::string_view text) const;
    void Box(std::string_view text, std::string_view caption) const;

    // Writes modern.cfg alone, for a setting changed outside the configuration sheet.
    void SaveModernSettings();

private:
    void KeepUnreadFile(ProfileFile file);
    void LoadModernSettings();
    void KeepAsBackup(const std::filesystem::path& path);

    std::filesystem::path m_installDir{"."};
    std::string m_profileName;
    UiHost* m_ui = nullptr;
    SettingsStore* m_settings = nullptr;
    std::function<void(std::string_view)> m_screenMessage;
    // Files that exist on disk but were never read in: saving keeps them as .bak.
    std::set<ProfileFile> m_unreadFiles;
    // zez.cfg exists but could not be read.
    bool m_configUnread = false;
    // modern.cfg exists but could not be read: saving keeps it as .bak.
    bool m_modernUnread = false;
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
