#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

// Names that come from the user, a profile or the server end up as file names under one
// of our folders. These checks keep such a name inside its folder: every caller that
// turns outside text into a file name goes through here.

enum class FileNameProblem {
    None,
    Empty,            // nothing, or an empty part between two '/'
    Absolute,         // starts with '/'
    DotComponent,     // "." or ".." as a whole part
    Separator,        // '/' where only one name is allowed
    Backslash,        // '\\', a separator elsewhere and never meant here
    ControlCharacter, // below ' ', or DEL
};

// One file name, no folders: "bob", never "a/b". The first problem met, scanning the
// characters from the start.
FileNameProblem CheckFileName(std::string_view name);
// A path below a folder, its parts joined by '/': "sounds/rain.wav", never "../x".
FileNameProblem CheckRelativePath(std::string_view path);

inline bool IsSafeFileName(std::string_view name) {
    return CheckFileName(name) == FileNameProblem::None;
}
inline bool IsSafeRelativePath(std::string_view path) {
    return CheckRelativePath(path) == FileNameProblem::None;
}

// Opens path (checked as above) under folder with open(2) flags and mode, following no
// symbolic link below folder: a link planted in its place cannot redirect the file
// elsewhere. Returns the descriptor, which the caller closes, or -1 with errno set
// (EINVAL for a refused path). Missing folders below folder are not created.
int OpenInFolder(const std::filesystem::path& folder, std::string_view path, int flags,
                 mode_t mode = 0);

// Creates or replaces path under folder with bytes, as OpenInFolder opens it.
bool WriteFileInFolder(const std::filesystem::path& folder, std::string_view path,
                       std::string_view bytes, mode_t mode);
