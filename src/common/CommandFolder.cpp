#include "common/CommandFolder.h"

#include "common/FileDescriptor.h"
#include "common/SafeFileName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace command_folder {
namespace {

// Permission bits that let others than the owner in.
constexpr mode_t OTHERS_BITS = S_IRWXG | S_IRWXO;
// Permission bits that let others than the owner change the folder's entries.
constexpr mode_t OTHERS_WRITE_BITS = S_IWGRP | S_IWOTH;

int OpenFolder(const std::filesystem::path& folder) {
    // The folder itself is ours and may be reached through a link, as every shared folder.
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool OthersMayWrite(const struct stat& info) {
    return info.st_uid != ::geteuid() || (info.st_mode & OTHERS_WRITE_BITS) != 0;
}

std::string TemporaryName(std::string_view name) {
    static std::atomic<unsigned> count{0};
    std::string temporary = ".";
    temporary += name;
    temporary += '.';
    temporary += std::to_string(::getpid());
    temporary += '.';
    temporary += std::to_string(count++);
    temporary += TEMPORARY_SUFFIX;
    return temporary;
}

TakenFile Refuse(std::string why) {
    TakenFile taken;
    taken.result = TakenFile::Result::Refused;
    taken.why = std::move(why);
    return taken;
}

} // namespace

bool MakePrivate(const std::filesystem::path& folder) {
    std::error_code ignored;
    if (!std::filesystem::exists(folder, ignored)) {
        std::filesystem::create_directories(folder.parent_path(), ignored);
        // Made private from the start: never open to others for a moment.
        ::mkdir(folder.c_str(), FOLDER_MODE);
    }
    const CFileDescriptor dir(OpenFolder(folder));
    struct stat info {};
    if (dir.Get() < 0 || ::fstat(dir.Get(), &info) != 0) {
        return false;
    }
    if (info.st_uid == ::geteuid() && (info.st_mode & OTHERS_BITS) != 0) {
        ::fchmod(dir.Get(), FOLDER_MODE);
        ::fstat(dir.Get(), &info);
    }
    return !OthersMayWrite(info);
}

bool WriteFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes) {
    if (!IsSafeFileName(name)) {
        errno = EINVAL;
        return false;
    }
    const CFileDescriptor dir(OpenFolder(folder));
    if (dir.Get() < 0) {
        return false;
    }
    const std::string target(name);
    // Something else than a file of ours under the name is refused, as a reader would.
    struct stat info {};
    if (::fstatat(dir.Get(), target.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())) {
        errno = EEXIST;
        return false;
    }
    const std::string temporary = TemporaryName(name);
    bool written = false;
    {
        const CFileDescriptor file(::openat(dir.Get(), temporary.c_str(),
                                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                            FILE_MODE));
        if (file.Get() < 0) {
            return false;
        }
        written = WriteAll(file.Get(), bytes);
    }
    if (written && ::renameat(dir.Get(), temporary.c_str(), dir.Get(), target.c_str()) == 0) {
        return true;
    }
    const int error = errno;
    ::unlinkat(dir.Get(), temporary.c_str(), 0);
    errno = error;
    return false;
}

TakenFile TakeFile(const std::filesystem::path& folder, std::string_view name,
                   std::size_t maxBytes) {
    TakenFile taken;
    if (!IsSafeFileName(name)) {
        return taken;
    }
    const CFileDescriptor dir(OpenFolder(folder));
    struct stat folderInfo {};
    if (dir.Get() < 0 || ::fstat(dir.Get(), &folderInfo) != 0) {
        return taken;
    }
    const std::string target(name);
    const std::string shown = (folder / target).string();
    // Nothing to refuse when nothing waits.
    struct stat info {};
    if (::fstatat(dir.Get(), target.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return taken;
    }
    if (OthersMayWrite(folderInfo)) {
        return Refuse(shown + ": others may write to its folder.");
    }
    // No link is followed, and a FIFO put in its place cannot block the reader.
    const CFileDescriptor file(
        ::openat(dir.Get(), target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT) {
            return taken;
        }
        return Refuse(shown + ": cannot be opened safely.");
    }
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        return Refuse(shown + ": not a plain file of this user.");
    }
    std::string bytes(maxBytes, '\0');
    std::size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(file.Get(), bytes.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    // Whoever removes the file runs it: a reader that lost the race leaves it alone.
    if (::unlinkat(dir.Get(), target.c_str(), 0) != 0) {
        return taken;
    }
    taken.result = TakenFile::Result::Taken;
    taken.bytes = std::move(bytes);
    return taken;
}

} // namespace command_folder
