/*
 * Checks outside text before it becomes a file name or a path below a folder, and opens or writes
 * such paths without following a symbolic link below that folder. CheckFileName and
 * CheckRelativePath share one check that differs only in whether '/' is allowed. OpenInFolder
 * refuses any path that check rejects, then walks it part by part with openat, and
 * WriteFileInFolder writes through a descriptor opened that way.
 */
#include "common/SafeFileName.h"

#include "common/FileDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char DELETE_CHAR = 0x7f;
constexpr char SEPARATOR = '/';

// Two passes: the character scan returns the first bad byte in order, so a backslash before a
// control byte reports Backslash; the part scan then splits on '/' and rejects empty and dot
// parts, so "a//b" gives Empty.
FileNameProblem CheckName(std::string_view name, bool partsAllowed) {
    if (name.empty()) {
        return FileNameProblem::Empty;
    }
    if (name.front() == SEPARATOR) {
        return FileNameProblem::Absolute;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            return FileNameProblem::Backslash;
        }
        if (byte < FIRST_PRINTABLE || byte == DELETE_CHAR) {
            return FileNameProblem::ControlCharacter;
        }
        if (c == SEPARATOR && !partsAllowed) {
            return FileNameProblem::Separator;
        }
    }
    std::size_t start = 0;
    // The <= gives a trailing '/' one more, empty part: "a/" splits into "a" and "" and is refused
    // as Empty.
    while (start <= name.size()) {
        std::size_t end = name.find(SEPARATOR, start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        const std::string_view part = name.substr(start, end - start);
        if (part.empty()) {
            return FileNameProblem::Empty;
        }
        if (part == "." || part == "..") {
            return FileNameProblem::DotComponent;
        }
        start = end + 1;
    }
    return FileNameProblem::None;
}

} // namespace

FileNameProblem CheckFileName(std::string_view name) {
    return CheckName(name, false);
}

FileNameProblem CheckRelativePath(std::string_view path) {
    return CheckName(path, true);
}

int OpenInFolder(const std::filesystem::path& folder, std::string_view path, int flags,
                 mode_t mode) {
    if (!IsSafeRelativePath(path)) {
        errno = EINVAL;
        return -1;
    }
    // The folder itself is ours and may be reached through a link; nothing below it may.
    CFileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) {
        return -1;
    }
    // Each part but the last must be a real directory opened relative to the one before:
    // "sounds/rain.wav" opens "sounds", then "rain.wav" inside it.
    std::size_t start = 0;
    for (std::size_t slash = path.find(SEPARATOR); slash != std::string_view::npos;
         slash = path.find(SEPARATOR, start)) {
        const std::string part(path.substr(start, slash - start));
        dir.Reset(
            ::openat(dir.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dir.Get() < 0) {
            return -1;
        }
        start = slash + 1;
    }
    const std::string last(path.substr(start));
    return ::openat(dir.Get(), last.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool WriteFileInFolder(const std::filesystem::path& folder, std::string_view path,
                       std::string_view bytes, mode_t mode) {
    CFileDescriptor fd(OpenInFolder(folder, path, O_WRONLY | O_CREAT | O_TRUNC, mode));
    if (fd.Get() < 0) {
        return false;
    }
    // write may take fewer bytes than offered, and the rest goes round again, as does EINTR; any
    // other error returns false with the file already truncated.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd.Get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
