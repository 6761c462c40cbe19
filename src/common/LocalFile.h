#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// Reading a whole local file (a profile's files, the settings file). Only a regular file
// is read, and only up to a size far above anything the client writes: a FIFO in its
// place would block start-up, a link to a device such as /dev/zero would never end.

// 16 MiB: the largest file the client reads whole.
inline constexpr std::size_t MAX_LOCAL_FILE_BYTES = std::size_t{16} << 20;

enum class LocalFileProblem {
    None,
    CannotOpen, // missing or not readable (errno says which)
    NotRegular, // a directory, FIFO, socket or device
    TooLarge,   // above the limit
    ReadError,
};

// The file's bytes, or nullopt with the reason in problem (when given). A symbolic link
// is followed; what it leads to must itself be a regular file.
std::optional<std::string> ReadLocalFile(const std::filesystem::path& path,
                                         LocalFileProblem* problem = nullptr,
                                         std::size_t limit = MAX_LOCAL_FILE_BYTES);

// "name is not a regular file: not loaded." and the like, for a refused file; empty for
// None, CannotOpen and ReadError, which the callers report in their own words.
std::string RefusedFileMessage(const std::string& name, LocalFileProblem problem);
