/*
 * Reads a whole local file into a string, but only after checking through the open descriptor that
 * it is a regular file within the size limit. It also turns a refusal reason into a message for
 * the user. Every failure in ReadLocalFile goes through Refuse, which records the reason in
 * problem when one is given and yields nullopt. RefusedFileMessage words only NotRegular and
 * TooLarge.
 */
#include "common/LocalFile.h"

#include "common/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr std::size_t READ_CHUNK = 64 * 1024;
constexpr std::size_t BYTES_PER_MIB = std::size_t{1} << 20;

std::optional<std::string> Refuse(LocalFileProblem* problem, LocalFileProblem why) {
    if (problem != nullptr) {
        *problem = why;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ReadLocalFile(const std::filesystem::path& path,
                                         LocalFileProblem* problem, std::size_t limit) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer. It has no effect on the
    // reads of a regular file.
    const CFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        return Refuse(problem, LocalFileProblem::CannotOpen);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return Refuse(problem, LocalFileProblem::ReadError);
    }
    if (!S_ISREG(info.st_mode)) {
        return Refuse(problem, LocalFileProblem::NotRegular);
    }
    // The size is taken from the descriptor already opened, so the file checked is the file read,
    // and an oversized file is refused before any byte is read.
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) {
        return Refuse(problem, LocalFileProblem::TooLarge);
    }
    std::string bytes;
    // The reported size is at most limit here, so the reservation is bounded and a file that does
    // not change is read without the string regrowing.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[READ_CHUNK];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Refuse(problem, LocalFileProblem::ReadError);
        }
        if (got == 0) {
            break;
        }
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(got) > limit) {
            return Refuse(problem, LocalFileProblem::TooLarge);
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    // problem is set to None only on success, so a caller that reuses one variable never sees an
    // earlier reason.
    if (problem != nullptr) {
        *problem = LocalFileProblem::None;
    }
    return bytes;
}

std::string RefusedFileMessage(const std::string& name, LocalFileProblem problem) {
    switch (problem) {
    case LocalFileProblem::NotRegular:
        return name + " is not a regular file: not loaded.";
    case LocalFileProblem::TooLarge:
        // 16 << 20 divided by 1 << 20 gives 16, so the message reads "larger than 16 MiB" whatever
        // limit the caller passed.
        return name + " is larger than " + std::to_string(MAX_LOCAL_FILE_BYTES / BYTES_PER_MIB) +
               " MiB: not loaded.";
    case LocalFileProblem::None:
    case LocalFileProblem::CannotOpen:
    case LocalFileProblem::ReadError:
        break;
    }
    return {};
}
