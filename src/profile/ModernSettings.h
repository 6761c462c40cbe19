#pragma once

#include <span>
#include <string>
#include <string_view>

// Settings for what newer game servers offer (colours beyond the sixteen, window size
// reports, and the like). Each is off by default; the profile keeps them in a file of
// their own beside zez.cfg, so zez.cfg and the list files read and write as before.
struct CModernSettings {
    int Utf8 = 0;
    int ExtendedColours = 0;
    int UseTls = 0;
    int Gmcp = 0;
    int Naws = 0;
    int Socks5 = 0;
    std::string GmcpMap; // "path=name" pairs separated by ';'
    std::string SocksUser;
    std::string SocksPassword;
    // The one certificate the TLS connection accepts although it fails the checks: its
    // SHA-256 fingerprint, "AB:CD:..." (empty: none).
    std::string TlsTrust;

    friend bool operator==(const CModernSettings&, const CModernSettings&) = default;
};

// One setting: its name and where its value lives; exactly one member pointer is set.
struct ModernSettingKey {
    const char* name;
    int CModernSettings::*intField;
    std::string CModernSettings::*textField;
};

// Every setting in the order of the file.
std::span<const ModernSettingKey> ModernSettingKeys();
const ModernSettingKey* FindModernSettingKey(std::string_view name);

// A value as the file writes it (decimal or the text), and back: integer settings take
// the value's decimal number (0 for a non-number), texts lose line ends and keep at most
// MODERN_TEXT_LIMIT characters.
std::string ModernSettingText(const CModernSettings& settings, const ModernSettingKey& key);
void SetModernSetting(CModernSettings& settings, const ModernSettingKey& key,
                      std::string_view value);
inline constexpr std::size_t MODERN_TEXT_LIMIT = 254;

// The file: one "Name=value" line per setting that differs from its default, CR LF at
// the ends of lines; empty when every setting is at its default. Reading starts from the
// defaults and skips lines it does not know.
inline constexpr const char* MODERN_FILE_NAME = "modern.cfg";
std::string ModernFileBytes(const CModernSettings& settings);
CModernSettings ParseModernFile(std::string_view bytes);
