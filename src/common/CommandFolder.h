#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The folder through which running copies hand each other command files. Whatever is
// found there is run as typed input, so only this user may write to it: it is made
// private, a file is read only when it is a plain file of this user in a folder nobody
// else can write to, and a file is written under a temporary name and renamed into
// place, so that a reader never meets it half written.
namespace command_folder {

inline constexpr mode_t FOLDER_MODE = 0700;
inline constexpr mode_t FILE_MODE = 0600;
// Ends the temporary names of files being written (".<name>.<pid>.<count>.part"),
// which no command file is ever called.
inline constexpr std::string_view TEMPORARY_SUFFIX = ".part";

// Creates the folder (and its parents), or narrows it to FOLDER_MODE when it is ours and
// others could reach it. False when it is missing or not safe to read from afterwards.
bool MakePrivate(const std::filesystem::path& folder);

// Creates or replaces the file name (one safe file name) in the folder with bytes.
bool WriteFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes);

struct TakenFile {
    enum class Result { Taken, Missing, Refused };
    Result result = Result::Missing;
    // Taken: at most the asked number of bytes from the start of the file.
    std::string bytes;
    // Refused: why, for the user.
    std::string why;
};

// Reads the start of the file name and removes it. A file that is not this user's plain
// file, or that sits in a folder others may write to, is refused and left alone; a file
// that another reader removed first counts as missing.
TakenFile TakeFile(const std::filesystem::path& folder, std::string_view name,
                   std::size_t maxBytes);

} // namespace command_folder
