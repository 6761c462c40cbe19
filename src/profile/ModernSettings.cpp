/*
 * Maps each CModernSettings field to a named key through member pointers and uses that one table
 * to format, set and parse values. ModernFileBytes walks the table in order and writes only the
 * settings whose text differs from a default-constructed CModernSettings. ParseModernFile starts
 * from the defaults, splits the text on LF and passes each known "Name=value" line to
 * SetModernSetting. Because parsing goes through SetModernSetting, values read from the file get
 * the same line-end stripping and length cut as values set directly.
 */
#include "profile/ModernSettings.h"

#include "common/CharClass.h"
#include "common/Decimal.h"
#include "profile/ProfileText.h"

#include <algorithm>
#include <array>

namespace {

// The yes/no settings, then the texts, as zez.cfg orders its keys.
constexpr std::array KEYS{
    ModernSettingKey{"Utf8", &CModernSettings::Utf8, nullptr},
    ModernSettingKey{"ExtendedColours", &CModernSettings::ExtendedColours, nullptr},
    ModernSettingKey{"UseTls", &CModernSettings::UseTls, nullptr},
    ModernSettingKey{"Gmcp", &CModernSettings::Gmcp, nullptr},
    ModernSettingKey{"Naws", &CModernSettings::Naws, nullptr},
    ModernSettingKey{"Socks5", &CModernSettings::Socks5, nullptr},
    ModernSettingKey{"GmcpMap", nullptr, &CModernSettings::GmcpMap},
    ModernSettingKey{"SocksUser", nullptr, &CModernSettings::SocksUser},
    ModernSettingKey{"SocksPassword", nullptr, &CModernSettings::SocksPassword},
    ModernSettingKey{"TlsTrust", nullptr, &CModernSettings::TlsTrust},
};

} // namespace

std::span<const ModernSettingKey> ModernSettingKeys() {
    return KEYS;
}

// A linear search with an exact, case-sensitive match, so "utf8" or "Utf8 " with a trailing space
// finds nothing and returns nullptr.
const ModernSettingKey* FindModernSettingKey(std::string_view name) {
    const auto found = std::find_if(
        KEYS.begin(), KEYS.end(), [name](const ModernSettingKey& key) { return name == key.name; });
    return found == KEYS.end() ? nullptr : &*found;
}

// Only one of the two member pointers is set, so testing intField alone picks the branch; Utf8 set
// to 1 gives "1".
std::string ModernSettingText(const CModernSettings& settings, const ModernSettingKey& key) {
    return key.intField != nullptr ? std::to_string(settings.*key.intField)
                                   : settings.*key.textField;
}

void SetModernSetting(CModernSettings& settings, const ModernSettingKey& key,
                      std::string_view value) {
    if (key.intField != nullptr) {
        // Integer settings return here, so the text limit and line-end stripping below apply only
        // to text fields.
        settings.*key.intField = ParseDecimal(value, DecimalOverflow::Saturate);
        return;
    }
    std::string text(value);
    // A line end would split the value when the file is read back.
    std::erase_if(text, [](char c) { return IsLineEnd(c); });
    // The cut counts characters left after the line ends are removed; a 300-character
    // SocksPassword keeps its first 254.
    if (text.size() > MODERN_TEXT_LIMIT) {
        text.resize(MODERN_TEXT_LIMIT);
    }
    settings.*key.textField = std::move(text);
}

std::string ModernFileBytes(const CModernSettings& settings) {
    // Comparing text forms also covers integers: a Gmcp of 0 gives "0", matches the default and
    // writes no line.
    const CModernSettings defaults;
    std::string text;
    for (const ModernSettingKey& key : KEYS) {
        const std::string value = ModernSettingText(settings, key);
        if (value != ModernSettingText(defaults, key)) {
            text += key.name;
            text += '=';
            text += value;
            text += '\n';
        }
    }
    // When every setting is at its default, text stays empty and goes to ToDiskText empty.
    return ToDiskText(text);
}

CModernSettings ParseModernFile(std::string_view bytes) {
    CModernSettings settings;
    const std::string text = FromDiskText(bytes);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // A last line without a trailing LF is still handled; npos leaves rest empty and ends the
        // loop.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // The split is at the first '=', so values may hold more: "GmcpMap=a=b;c=d" sets GmcpMap
        // to "a=b;c=d". Blank lines and lines without '=' are skipped.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        // Names that are not known are ignored; if a name appears twice, the later line overwrites
        // the earlier one.
        if (const ModernSettingKey* key = FindModernSettingKey(line.substr(0, equals))) {
            SetModernSetting(settings, *key, line.substr(equals + 1));
        }
    }
    return settings;
}
