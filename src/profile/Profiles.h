#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class SettingsStore;

inline constexpr const char* PROFILE_LIST_FILE = "profiles.cfg";
inline constexpr const char* DEFAULT_PROFILE_FILE = "profile.def";
// profile.def is read with a 126-character buffer, so a longer name would not read back.
inline constexpr std::size_t PROFILE_NAME_LIMIT = 125;
inline constexpr const char* GLOBAL_SECTION = "Global";
inline constexpr const char* INSTALL_DIR_VALUE = "InstallDir";
inline constexpr const char* ALWAYS_PROFILE_VALUE = "AlwaysProfile";

// Why a name cannot be a profile (it becomes a directory name, a settings section and a
// line of profiles.cfg); nullopt when it can.
std::optional<std::string> ProfileNameProblem(std::string_view name);
bool IsUsableProfileName(std::string_view name);

// The settings-store sections that belong to a profile.
std::vector<std::string> ProfileSettingsSections(std::string_view name);

// The install directory: the override (--install-dir), else InstallDir of "Global",
// else DefaultInstallDir(); made absolute.
std::filesystem::path ResolveInstallDir(const SettingsStore* store,
                                        const std::optional<std::filesystem::path>& override);

// Where the data lives when no install directory is configured: "DezUzivoz" under the
// user's data directory, $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share. Empty when neither names a directory.
std::filesystem::path DataHomeInstallDir(const char* dataHome, const char* home);
// The same from this process's environment (the password database when HOME is unset);
// the current directory only when no home directory is known at all.
std::filesystem::path DefaultInstallDir();
// Creates the directory and any missing parents, readable by the user alone (0700), as
// the user's data directory must be; an existing directory is left as it is.
bool CreatePrivateDirectory(const std::filesystem::path& dir, std::error_code& error);

// The files and directories of the install directory that list, hold and name profiles.
class CProfileDirectory {
public:
    explicit CProfileDirectory(std::filesystem::path installDir);

    const std::filesystem::path& InstallDir() const { return m_installDir; }
    std::filesystem::path ListPath() const { return m_installDir / PROFILE_LIST_FILE; }
    std::filesystem::path DefaultPath() const { return m_installDir / DEFAULT_PROFILE_FILE; }
    std::filesystem::path ProfileDir(std::string_view name) const;

    // The names of profiles.cfg in file order; nullopt when it cannot be opened.
    std::optional<std::vector<std::string>> ReadProfileList() const;
    // A line of profiles.cfg equals the name exactly.
    bool ProfileExists(std::string_view name) const;
    // Rewrites profiles.cfg, one name a line; an empty list deletes the file.
    bool WriteProfileList(const std::vector<std::string>& names) const;
    // Adds a name at the end of profiles.cfg (creating it), keeping every line it had.
    bool AppendProfile(std::string_view name) const;

    // The name in profile.def; empty when there is no default.
    std::string ReadDefault() const;
    bool WriteDefault(std::string_view name) const;
    void RemoveDefault() const;

    // profiles, binary, text, cmdtmp and objids under the install directory.
    bool CreateSharedDirectories() const;
    // The profile's own directory (and profiles/ when it vanished).
    bool CreateProfileDirectory(std::string_view name) const;
    // Every file of the profile's directory, then the directory. Names that are no
    // usable directory name touch nothing.
    void DeleteProfileFiles(std::string_view name) const;

private:
    std::filesystem::path m_installDir;
};
