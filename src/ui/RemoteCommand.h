#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class Instances;
class UiHost;

// Command files that hand a command line from one running copy to the copy running
// another profile: "<install dir>/cmdtmp/<profile>.cmd", the command and one line feed.
namespace remote_command {

// Only this much of the file's first line is used.
inline constexpr std::size_t TEXT_MAX = 1023;
inline constexpr const char* FILE_SUFFIX = ".cmd";

std::filesystem::path CommandFilePath(const std::filesystem::path& installDir,
                                      std::string_view profile);

// Writes (or replaces, in one step) the target's command file and tells the running copies; a file
// that cannot be made is reported as "Unable to open %s for writing." and nothing is told.
bool Send(const std::filesystem::path& installDir, std::string_view profile, std::string_view text,
          UiHost& ui, Instances& instances);

// This copy's command, if its file exists: the first line (at most TEXT_MAX characters),
// the file deleted before the command is handed on, so it runs at most once. A file that
// is not safe to run is left alone, and refused (when given) tells why. A file marked as
// server text (input/CommandFile.h) gives the line after the mark, and literal (when
// given) tells that it is to be sent as plain text.
std::optional<std::string> Take(const std::filesystem::path& installDir, std::string_view profile,
                                std::string* refused = nullptr, bool* literal = nullptr);

} // namespace remote_command
