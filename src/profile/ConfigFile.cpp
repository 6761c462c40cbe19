/*
 * Reads and writes a profile's files under the install directory: zez.cfg as one "key:value" line
 * per ZezConfigKeys entry, a modern settings file, and each list file. Loading records files that
 * exist but could not be read. Before such a file is saved, the old one is renamed to ".bak", so
 * its content is kept rather than overwritten. Messages go to the UiHost when one is set and are
 * dropped otherwise. SetProfile has to come first, since every path is built from its directory
 * and name.
 */
#include "common/CharClass.h"
#include "common/FileDescriptor.h"
#include "platform/SettingsStore.h"
#include "platform/UiHost.h"
#include "profile/ProfileFileTable.h"
#include "profile/ProfileText.h"
#include "profile/ScrollLimit.h"
#include "profile/VariableMarks.h"
#include "profile/ZezConfig.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <system_error>

namespace {

constexpr const char* CONFIG_FILE_NAME = "zez.cfg";
// zez.cfg may hold the password.
constexpr unsigned CONFIG_FILE_MODE = 0600;

} // namespace

// Switching profiles forgets the unread marks, which described the previous profile's files.
void CZezConfig::SetProfile(std::filesystem::path installDir, std::string profileName) {
    m_installDir = std::move(installDir);
    m_profileName = std::move(profileName);
    m_unreadFiles.clear();
    m_configUnread = false;
}

// For example, install directory /opt/zez, profile "main" and "zez.cfg" give
// /opt/zez/profiles/main/zez.cfg.
std::filesystem::path CZezConfig::ProfilePath(std::string_view fileName) const {
    // Built as the install directory, "/profiles/", the name, "/" and the file.
    return std::filesystem::path(m_installDir.string() + "/profiles/" + m_profileName + "/" +
                                 std::string(fileName));
}

void CZezConfig::Status(std::string_view text) const {
    if (m_ui != nullptr) {
        m_ui->StatusLine(text);
    }
}

// With no UiHost set, the box is skipped; callers still get their own return value.
void CZezConfig::Box(std::string_view text, std::string_view caption) const {
    if (m_ui != nullptr) {
        m_ui->MessageBox(text, caption);
    }
}

// Lines are joined by '\n' with no newline after the last one, in the ZezConfigKeys order that
// ParseConfigBytes expects. When SavePassword is 0, the password line holds the marker "NotSaved"
// instead of the password.
std::string CZezConfig::ConfigFileBytes() const {
    std::string text;
    bool first = true;
    for (const ZezConfigKey& key : ZezConfigKeys()) {
        if (!first) {
            text += '\n';
        }
        first = false;
        text += key.name;
        text += ':';
        if (key.textField == &CZezConfig::Password && SavePassword == 0) {
            text += "NotSaved";
            continue;
        }
        std::string value = ZezConfigValueText(*this, key);
        // A line end inside a value would shift every later key.
        std::erase_if(value, IsLineEnd);
        text += value;
    }
    return ToDiskText(text);
}

// Keys are matched in table order, each expecting its name at the current position. A line with
// another name is left for the next key, so a key absent from the file keeps its value while the
// keys after it still match.
void CZezConfig::ParseConfigBytes(std::string_view bytes) {
    const std::string text = FromDiskText(bytes);
    const std::string_view all = text;
    std::size_t pos = 0;
    // Gives the position just past the next '\n' at or after from, or the end of the text when
    // there is none.
    auto skipLine = [&](std::size_t from) {
        const std::size_t end = all.find('\n', from);
        return end == std::string_view::npos ? all.size() : end + 1;
    };
    for (const ZezConfigKey& key : ZezConfigKeys()) {
        const std::size_t remembered = pos;
        const std::size_t colon = all.find(':', pos);
        if (colon == std::string_view::npos) {
            // The file ends before this key: it and every later key keep their values.
            break;
        }
        const std::string_view found = all.substr(pos, colon - pos);
        pos = colon + 1;
        bool valid = true;
        std::string value;
        if (key.intField != nullptr) {
            // Only blanks may precede the number: a missing value must not swallow the
            // next line.
            std::size_t at = pos;
            while (at < all.size() && (all[at] == ' ' || all[at] == '\t')) {
                ++at;
            }
            CTextReader reader(all.substr(at));
            const bool lineEnds = at >= all.size() || IsLineEnd(all[at]);
            const std::optional<long long> number = lineEnds ? std::nullopt : reader.ReadNumber();
            if (number) {
                // ClampInt is applied to the number before it is stored as text.
                value = std::to_string(ClampInt(*number));
                pos = at + reader.Position();
                // Blanks and line ends after the number are skipped, so the next key starts at the
                // beginning of its line, past any empty lines.
                while (pos < all.size() &&
                       (all[pos] == ' ' || all[pos] == '\t' || IsLineEnd(all[pos]))) {
                    ++pos;
                }
            } else {
                // Not a number: the setting keeps its value and reading goes on with
                // the next line.
                valid = false;
                pos = skipLine(pos);
            }
        } else {
            const std::size_t end = all.find('\n', pos);
            const std::size_t lineEnd = end == std::string_view::npos ? all.size() : end;
            value = std::string(all.substr(pos, std::min(lineEnd - pos, CZezConfig::TEXT_LIMIT)));
            std::erase_if(value, IsLineEnd);
            // A longer value keeps its first characters; the rest of its line is
            // skipped so that the later keys still read.
            pos = end == std::string_view::npos ? all.size() : end + 1;
        }
        if (found == key.name) {
            if (valid) {
                SetZezConfigValue(*this, key, value);
            }
        } else {
            // The line was not this key's, so the position goes back and the next key tries the
            // same line.
            pos = remembered;
        }
    }
    // A scrollback size above MAX_SCROLL_LINES in the file is cut to that maximum, the same bound
    // ValidateConfig enforces for edits.
    if (AsInt(ScrollLines) > MAX_SCROLL_LINES) {
        ScrollLines = std::to_string(MAX_SCROLL_LINES);
    }
    if (SavePassword == 0) {
        // "NotSaved" is a marker, never a password.
        Password.clear();
    }
}

bool CZezConfig::SaveConfig(const std::optional<std::filesystem::path>& path) {
    const std::filesystem::path target = path ? *path : ProfilePath(CONFIG_FILE_NAME);
    // The flag is cleared before the backup is made, so only the first save after an unread load
    // keeps the old file.
    if (!path && m_configUnread) {
        m_configUnread = false;
        KeepAsBackup(target);
    }
    if (!WriteFileAtomic(target, ConfigFileBytes(), CONFIG_FILE_MODE)) {
        const std::string message = "Unable to open zez.cfg for writing.";
        // A screen-message callback, when set, takes the error instead of the status line.
        if (m_screenMessage) {
            m_screenMessage(message);
        } else {
            Status(message);
        }
        return false;
    }
    if (m_settings != nullptr) {
        m_settings->SetInt("Global", "AlwaysProfile", AlwaysProfile != 0 ? 1 : 0);
    }
    for (const ProfileFile file : ProfileFileSaveOrder()) {
        SaveFile(file);
    }
    if (!path) {
        SaveModernSettings();
    }
    return true;
}

bool CZezConfig::LoadConfig(const std::optional<std::filesystem::path>& path, bool loadLists) {
    const std::filesystem::path source = path ? *path : ProfilePath(CONFIG_FILE_NAME);
    LocalFileProblem problem = LocalFileProblem::None;
    const std::optional<std::string> bytes = ReadFileBytes(source, &problem);
    if (!path) {
        std::error_code error;
        // Unread means the file exists but could not be read. A missing file is not marked, so the
        // first save simply creates it.
        m_configUnread = !bytes && std::filesystem::exists(source, error);
    }
    if (!bytes) {
        const std::string refused = RefusedFileMessage(source.filename().string(), problem);
        Status(refused.empty() ? "Unable to open config file for reading." : refused);
        // Marking every list file unread makes its next SaveFile rename the old file to ".bak"
        // first.
        if (loadLists && !path) {
            // None of the profile's files was read: saving must not replace them.
            for (const ProfileFile file : ProfileFileLoadOrder()) {
                m_unreadFiles.insert(file);
            }
        }
        return false;
    }
    ParseConfigBytes(*bytes);
    if (!path) {
        LoadModernSettings();
    }
    if (loadLists) {
        for (const ProfileFile file : ProfileFileLoadOrder()) {
            LoadFile(file);
        }
    }
    return true;
}

// A missing file gives the settings parsed from empty text. A file that exists but cannot be read
// is flagged, so the next save keeps it as a backup.
void CZezConfig::LoadModernSettings() {
    const std::filesystem::path path = ProfilePath(MODERN_FILE_NAME);
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    const std::optional<std::string> bytes = exists ? ReadFileBytes(path) : std::nullopt;
    m_modernUnread = exists && !bytes;
    if (m_modernUnread) {
        Status(std::string("Unable to open ") + MODERN_FILE_NAME + " for reading.");
    }
    // When the file exists but could not be read, bytes is empty too, so the settings are still
    // reset from empty text.
    modern = ParseModernFile(bytes.value_or(""));
}

void CZezConfig::SaveModernSettings() {
    const std::filesystem::path path = ProfilePath(MODERN_FILE_NAME);
    if (m_modernUnread) {
        m_modernUnread = false;
        KeepAsBackup(path);
    }
    const std::string bytes = ModernFileBytes(modern);
    if (bytes.empty()) {
        // Every setting at its default: the profile looks as it did before they existed.
        std::error_code error;
        std::filesystem::remove(path, error);
        return;
    }
    // It may hold the SOCKS password, so it is as private as zez.cfg.
    if (!WriteFileAtomic(path, bytes, CONFIG_FILE_MODE)) {
        Status(std::string("Unable to open ") + MODERN_FILE_NAME + " for writing.");
    }
}

// A profile load clears the list before reading it. An import, given a path, leaves the list in
// place and parses the file into it, without touching the unread marks.
void CZezConfig::LoadFile(ProfileFile file, const std::optional<std::filesystem::path>& path) {
    const bool import = path.has_value();
    if (!import) {
        ClearFile(file);
    }
    const std::filesystem::path full = import ? *path : ProfilePath(ProfileFileName(file));
    LocalFileProblem problem = LocalFileProblem::None;
    const std::optional<std::string> bytes = ReadFileBytes(full, &problem);
    if (!bytes) {
        const std::string name = import ? full.filename().string() : ProfileFileName(file);
        const std::string refused = RefusedFileMessage(name, problem);
        Status(refused.empty() ? "Unable to open " + name + " for reading." : refused);
        std::error_code error;
        // A missing list file is not marked unread; only one that exists but could not be read is.
        if (!import && std::filesystem::exists(full, error)) {
            m_unreadFiles.insert(file);
        }
        return;
    }
    // A negative count from ParseFile marks the file unread, so its next save keeps it as a
    // backup; any other count removes the mark.
    const int count = ParseFile(file, *bytes);
    // The variable marks are read from the settings store only after the vars file has been
    // parsed.
    if (!import && file == ProfileFile::Vars && m_settings != nullptr) {
        variable_marks::Read(*m_settings, m_profileName, vars);
    }
    if (!import) {
        if (count < 0) {
            m_unreadFiles.insert(file);
        } else {
            m_unreadFiles.erase(file);
        }
    }
}

void CZezConfig::KeepUnreadFile(ProfileFile file) {
    m_unreadFiles.erase(file);
    KeepAsBackup(ProfilePath(ProfileFileName(file)));
}

// The file is renamed to its name plus ".bak", for example zez.cfg to zez.cfg.bak, replacing an
// earlier backup of that name. A file that does not exist is left alone.
void CZezConfig::KeepAsBackup(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return;
    }
    std::filesystem::path backup = path;
    backup += ".bak";
    const std::string name = path.filename().string();
    std::filesystem::rename(path, backup, error);
    if (error) {
        Status("Unable to keep " + name + " as " + backup.filename().string() + ".");
        return;
    }
    // The copy keeps what the file held, not who else could read it: owner only, as every
    // save (never through a link, which may point anywhere).
    const CFileDescriptor copy(
        ::open(backup.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    // Only a regular file has its mode changed. Masking with S_IRWXU drops the group and other
    // bits, so 0644 becomes 0600.
    if (copy.Get() >= 0 && ::fstat(copy.Get(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::fchmod(copy.Get(), info.st_mode & S_IRWXU);
    }
    Status(name + " was not loaded: kept as " + backup.filename().string() + ".");
}

// The bytes are built before any backup or removal, and an unread file is kept as ".bak" before it
// is replaced. When FileBytes gives nothing, the file is removed, and the call returns true even
// if the removal fails.
bool CZezConfig::SaveFile(ProfileFile file) {
    const std::string name = ProfileFileName(file);
    const std::filesystem::path path = ProfilePath(name);
    bool shortened = false;
    std::optional<std::string> bytes = FileBytes(file, &shortened);
    if (m_unreadFiles.contains(file)) {
        KeepUnreadFile(file);
    }
    if (file == ProfileFile::Vars && m_settings != nullptr) {
        // Before the file: marks saved for a text the file does not get mark all of it.
        variable_marks::Write(*m_settings, m_profileName, vars);
    }
    if (!bytes) {
        std::error_code error;
        std::filesystem::remove(path, error);
        return true;
    }
    // For such files, a shorter save keeps the old file's extra bytes. With an old file of 120
    // bytes and new bytes of 100, the old bytes from 100 to 119 are appended.
    if (DescribeProfileFile(file).keepsOldTail) {
        const std::optional<std::string> old = ReadFileBytes(path);
        if (old && old->size() > bytes->size()) {
            bytes->append(old->substr(bytes->size()));
        }
    }
    if (!WriteFileAtomic(path, *bytes)) {
        Status("Unable to open " + name + " for writing.");
        return false;
    }
    // The shortened notice follows a successful write, so it reports what was saved.
    if (shortened) {
        Status(name + ": a text holding '#' or a line too long was saved shortened.");
    }
    return true;
}
