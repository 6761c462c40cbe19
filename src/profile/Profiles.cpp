/*
 * Works with the install directory's profile files: profiles.cfg lists the profiles one per line,
 * profile.def names the default, and profiles/<name> holds each profile's files. List files are
 * read through Lines, which accepts LF or CR LF and cuts long lines. CreateProfileDirectory and
 * DeleteProfileFiles check names with IsUsableProfileName first. The install directory comes from
 * an override, the settings store or the user's data directory.
 */
#include "profile/Profiles.h"

#include "common/CommandFolder.h"
#include "common/SafeFileName.h"
#include "platform/SettingsStore.h"
#include "profile/ProfileText.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace {

// profiles.cfg is read with a 127-character buffer: a line keeps at most 126.
constexpr std::size_t LIST_LINE_LIMIT = 126;
constexpr std::size_t DEFAULT_LINE_LIMIT = PROFILE_NAME_LIMIT;
constexpr const char* DATA_DIRECTORY_NAME = "DezUzivoz";
constexpr const char* DATA_HOME_UNDER_HOME = ".local/share";
constexpr std::size_t PASSWD_BUFFER_SIZE = 4096;
constexpr auto PRIVATE_DIRECTORY = std::filesystem::perms::owner_all;
constexpr std::array SHARED_DIRECTORIES = {"profiles", "binary", "text", "cmdtmp", "objids"};
constexpr const char* COMMAND_DIRECTORY = "cmdtmp";
// ProfileSettingsSections appends each of these 21 suffixes to the name: "Main" gives "Main-Bar0"
// through "Main-VarMarks".
constexpr std::array SECTION_SUFFIXES = {
    "-Bar0",
    "-Bar1",
    "-Bar2",
    "-Bar3",
    "-Bar4",
    "-Bar5",
    "-Bar6",
    "-Bar7",
    "-Bar8",
    "-Bar9",
    "-BrdFrameSettings",
    "-FrameSettings",
    "-HelpFrameSettings",
    "-IDFrameSettings",
    "-InvEqFrameSettings",
    "-Summary",
    "-WhoChanFrameSettings",
    "-SplitterPositions",
    "-StatFrameSettings",
    "-EventFrameSettings",
    "-VarMarks",
};

// The lines of a text file, LF or CR LF, each cut to limit characters.
std::vector<std::string> Lines(std::string_view bytes, std::size_t limit) {
    std::vector<std::string> lines;
    // Example: "a\r\n\nb" gives "a", "" and "b". A last line without LF still counts, a final LF
    // adds no empty line, and an empty file gives none.
    const std::string text = FromDiskText(bytes);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(pos, end - pos);
        // A CR can still end a line when it stood alone, as in "a\r\r\n" or a CR at the very end.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() > limit) {
            // The rest of a long line is no name of its own.
            line.resize(limit);
        }
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

} // namespace

std::optional<std::string> ProfileNameProblem(std::string_view name) {
    if (name.empty()) {
        return "Enter a profile name.";
    }
    if (name.size() > PROFILE_NAME_LIMIT) {
        return "A profile name can have at most " + std::to_string(PROFILE_NAME_LIMIT) +
               " characters.";
    }
    switch (CheckFileName(name)) {
    case FileNameProblem::None:
        break;
    case FileNameProblem::DotComponent:
        return "A profile name cannot be \".\" or \"..\".";
    case FileNameProblem::ControlCharacter:
        return "A profile name cannot contain control characters.";
    case FileNameProblem::Empty:
    case FileNameProblem::Absolute:
    case FileNameProblem::Separator:
    case FileNameProblem::Backslash:
        return "A profile name cannot contain '/' or '\\': it names a directory.";
    }
    return std::nullopt;
}

bool IsUsableProfileName(std::string_view name) {
    return !ProfileNameProblem(name).has_value();
}

std::vector<std::string> ProfileSettingsSections(std::string_view name) {
    std::vector<std::string> sections;
    for (const char* suffix : SECTION_SUFFIXES) {
        sections.push_back(std::string(name) + suffix);
    }
    return sections;
}

std::filesystem::path ResolveInstallDir(const SettingsStore* store,
                                        const std::optional<std::filesystem::path>& override) {
    std::filesystem::path dir;
    // An empty override counts as none, and a missing store value falls through as empty. Example:
    // override "x/../data" run from "/home/u" gives "/home/u/data". When absolute fails, the path
    // is returned as found, not normalised.
    if (override && !override->empty()) {
        dir = *override;
    } else if (store != nullptr) {
        dir = store->GetString(GLOBAL_SECTION, INSTALL_DIR_VALUE).value_or("");
    }
    std::error_code error;
    if (dir.empty()) {
        dir = DefaultInstallDir();
    }
    if (dir.empty()) {
        dir = std::filesystem::current_path(error);
    }
    std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    return error ? dir : absolute.lexically_normal();
}

std::filesystem::path DataHomeInstallDir(const char* dataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        // Example: dataHome "/d" gives "/d/DezUzivoz", while dataHome "rel" with home "/home/u"
        // gives "/home/u/.local/share/DezUzivoz".
        return (std::filesystem::path(dataHome) / DATA_DIRECTORY_NAME).lexically_normal();
    }
    if (home != nullptr && std::filesystem::path(home).is_absolute()) {
        return (std::filesystem::path(home) / DATA_HOME_UNDER_HOME / DATA_DIRECTORY_NAME)
            .lexically_normal();
    }
    return {};
}

std::filesystem::path DefaultInstallDir() {
    const char* home = std::getenv("HOME");
    // passwdHome lives outside the branch because home points into it afterwards. An empty HOME
    // counts as unset, and a failed lookup leaves home naming no absolute path, so the result is
    // empty.
    std::string passwdHome;
    if (home == nullptr || *home == '\0') {
        passwd entry{};
        passwd* found = nullptr;
        std::array<char, PASSWD_BUFFER_SIZE> buffer{};
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr) {
            passwdHome = found->pw_dir;
        }
        home = passwdHome.c_str();
    }
    return DataHomeInstallDir(std::getenv("XDG_DATA_HOME"), home);
}

bool CreatePrivateDirectory(const std::filesystem::path& dir, std::error_code& error) {
    error.clear();
    if (std::filesystem::is_directory(dir, error)) {
        return true;
    }
    const std::filesystem::path parent = dir.parent_path();
    // Parents are created first, each with the same private mode, while existing parents keep
    // theirs. parent != dir ends the recursion at the root, whose parent is itself.
    if (!parent.empty() && parent != dir && !CreatePrivateDirectory(parent, error)) {
        return false;
    }
    // mkdir under a restrictive mode: the directory is never open to others, not even
    // for a moment (the umask can only narrow it further).
    if (::mkdir(dir.c_str(), static_cast<mode_t>(PRIVATE_DIRECTORY)) != 0 && errno != EEXIST) {
        // EEXIST is accepted, since another process may have made the directory meanwhile; the
        // check below then decides.
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    if (!std::filesystem::is_directory(dir, error)) {
        // Something else of that name is in the way.
        error = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    return true;
}

CProfileDirectory::CProfileDirectory(std::filesystem::path installDir)
    : m_installDir(std::move(installDir)) {}

std::filesystem::path CProfileDirectory::ProfileDir(std::string_view name) const {
    return m_installDir / "profiles" / std::string(name);
}

std::optional<std::vector<std::string>> CProfileDirectory::ReadProfileList() const {
    const std::optional<std::string> bytes = ReadFileBytes(ListPath());
    if (!bytes) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    // Lines longer than 126 characters are cut, so an overlong line compares as its first 126
    // characters.
    for (std::string& line : Lines(*bytes, LIST_LINE_LIMIT)) {
        // A blank line in the middle must not hide the profiles after it.
        if (!line.empty()) {
            names.push_back(std::move(line));
        }
    }
    return names;
}

bool CProfileDirectory::ProfileExists(std::string_view name) const {
    const std::optional<std::vector<std::string>> names = ReadProfileList();
    // An unreadable or missing profiles.cfg means that no profile exists; the comparison is exact,
    // case included.
    if (!names) {
        return false;
    }
    for (const std::string& entry : *names) {
        if (entry == name) {
            return true;
        }
    }
    return false;
}

bool CProfileDirectory::WriteProfileList(const std::vector<std::string>& names) const {
    if (names.empty()) {
        std::error_code error;
        // Removing a file that is already gone is no error, so an empty list with no file
        // succeeds.
        std::filesystem::remove(ListPath(), error);
        return !error;
    }
    std::string text;
    for (const std::string& name : names) {
        // Names are joined with LF only and written as given, with no name check and no CR LF.
        text += name + "\n";
    }
    return WriteFileAtomic(ListPath(), text);
}

bool CProfileDirectory::AppendProfile(std::string_view name) const {
    // Any read failure, not only a missing file, starts from empty text. Otherwise the bytes stay
    // as read, CR LF included, and a last line without LF gets one first.
    std::string text = ReadFileBytes(ListPath()).value_or("");
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    text += std::string(name) + "\n";
    return WriteFileAtomic(ListPath(), text);
}

std::string CProfileDirectory::ReadDefault() const {
    const std::optional<std::string> bytes = ReadFileBytes(DefaultPath());
    if (!bytes) {
        return {};
    }
    std::vector<std::string> lines = Lines(*bytes, DEFAULT_LINE_LIMIT);
    // Only the first line counts, cut to PROFILE_NAME_LIMIT characters, and an empty file gives no
    // default.
    return lines.empty() ? std::string() : lines.front();
}

bool CProfileDirectory::WriteDefault(std::string_view name) const {
    return WriteFileAtomic(DefaultPath(), std::string(name) + "\n");
}

void CProfileDirectory::RemoveDefault() const {
    std::error_code error;
    std::filesystem::remove(DefaultPath(), error);
}

bool CProfileDirectory::CreateSharedDirectories() const {
    bool created = true;
    // Every directory is attempted even after one fails, and cmdtmp is made private either way.
    // The result is false if any creation failed.
    for (const char* dir : SHARED_DIRECTORIES) {
        std::error_code error;
        std::filesystem::create_directories(m_installDir / dir, error);
        created = created && !error;
    }
    // Other copies run what they find in it: only this user may reach it.
    command_folder::MakePrivate(m_installDir / COMMAND_DIRECTORY);
    return created;
}

bool CProfileDirectory::CreateProfileDirectory(std::string_view name) const {
    // The name check keeps what ProfileNameProblem refuses, such as ".." or '/', from reaching
    // outside profiles/. create_directories also makes profiles/ and the install directory when
    // missing.
    if (!IsUsableProfileName(name)) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(ProfileDir(name), error);
    return !error && std::filesystem::is_directory(ProfileDir(name), error);
}

void CProfileDirectory::DeleteProfileFiles(std::string_view name) const {
    if (!IsUsableProfileName(name)) {
        return;
    }
    const std::filesystem::path dir = ProfileDir(name);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(dir, error);
    // symlink_status does not follow the link, so only the link itself is removed and its target's
    // files stay.
    if (std::filesystem::is_symlink(status)) {
        // Never delete files through a link that leads out of the install directory.
        std::filesystem::remove(dir, error);
        return;
    }
    // A missing path, or anything of that name that is not a directory, is left alone.
    if (!std::filesystem::is_directory(status)) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        std::error_code entryError;
        // is_directory follows links, so a link to a directory is caught by is_symlink and removed
        // as a link. Real subdirectories stay, and their presence makes the final remove fail.
        if (!entry.is_directory(entryError) || entry.is_symlink(entryError)) {
            std::filesystem::remove(entry.path(), entryError);
        }
    }
    // Fails, and keeps the directory, when something other than files is left in it.
    std::filesystem::remove(dir, error);
}
