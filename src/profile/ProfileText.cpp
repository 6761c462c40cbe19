/*
 * Converts profile text between LF and CR LF, reads and writes whole files, and parses list files.
 * WriteFileAtomic writes a uniquely named temporary beside the target, syncs it and renames it
 * over the target. Each successful write also clears temporaries left by processes that no longer
 * exist. CTextReader walks a string_view it does not own, so the text must outlive it, and all its
 * reads share one position and one end flag that is never cleared.
 */
#include "profile/ProfileText.h"

#include "common/CharClass.h"
#include "common/FileDescriptor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

std::string FromDiskText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only a CR directly before LF is dropped: "a\r\nb" becomes "a\nb", while "a\rb" and a
        // final lone CR stay.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        text.push_back(bytes[i]);
    }
    return text;
}

std::string ToDiskText(std::string_view text) {
    std::string bytes;
    // A CR already before an LF stays, so CR LF becomes CR CR LF.
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            bytes.push_back('\r');
        }
        bytes.push_back(c);
    }
    return bytes;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path,
                                         LocalFileProblem* problem) {
    return ReadLocalFile(path, problem);
}

namespace {

constexpr mode_t PERMISSION_BITS = 07777;

bool SameContents(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) != bytes.size() || error) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string old(bytes.size(), '\0');
    return in.read(old.data(), static_cast<std::streamsize>(old.size())) && old == bytes;
}

// A file left as it was still loses the permissions its save would not give it: an older
// copy readable by others stays private once the settings say so. Only ever narrows, and
// never through a link.
void NarrowMode(const std::filesystem::path& path, unsigned mode) {
    // O_NOFOLLOW makes open fail on a symbolic link, and fchmod then acts on the opened file
    // itself. Example: a 0644 file with mode 0600 becomes 0600, while mode 0666 leaves a 0600 file
    // as it is.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        const mode_t current = info.st_mode & PERMISSION_BITS;
        const mode_t narrowed = current & static_cast<mode_t>(mode);
        if (narrowed != current) {
            ::fchmod(fd, narrowed);
        }
    }
    ::close(fd);
}

std::string TemporaryPrefix(const std::filesystem::path& path) {
    // Example: "zez.cfg" gives ".zez.cfg.tmp", so its temporaries are named like
    // ".zez.cfg.tmp1234-7".
    return "." + path.filename().string() + ".tmp";
}

// The process id in a temporary file's name, prefix then "<pid>-<count>"; 0 for any
// other name.
pid_t TemporaryOwner(std::string_view name, std::string_view prefix) {
    const auto allDigits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c); });
    };
    // Example: with prefix ".zez.cfg.tmp", ".zez.cfg.tmp1234-7" gives 1234. A name with no dash,
    // such as ".zez.cfg.tmp1234", gives 0, as do ".zez.cfg.tmp12a-7" and a pid too large for
    // pid_t.
    if (!name.starts_with(prefix)) {
        return 0;
    }
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !allDigits(name.substr(0, dash)) ||
        !allDigits(name.substr(dash + 1))) {
        return 0;
    }
    pid_t pid = 0;
    const bool parsed = std::from_chars(name.data(), name.data() + dash, pid).ec == std::errc();
    return parsed ? pid : 0;
}

// A save killed half way leaves its temporary file; the next save of the same file
// removes those whose process is gone.
void RemoveStaleTemporaries(const std::filesystem::path& folder,
                            const std::filesystem::path& path) {
    const std::string prefix = TemporaryPrefix(path);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const pid_t owner = TemporaryOwner(entry.path().filename().string(), prefix);
        // kill with signal 0 only tests the process, and ESRCH means none has that id. Temporaries
        // of a process of another user (EPERM) are kept, and so are this process's own, which
        // another thread may still be writing.
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) {
            ::unlink(entry.path().c_str());
        }
    }
}

} // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
    // Saving unchanged lists costs nothing: each write below waits for the disk.
    if (SameContents(path, bytes)) {
        NarrowMode(path, mode);
        return true;
    }
    static std::atomic<unsigned> counter{0};
    // A bare file name uses the current directory, so the temporary and the target share a
    // directory and rename replaces in one step.
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::filesystem::path temp;
    int fd = -1;
    // Up to 16 names are tried. A name already taken (EEXIST) moves on to the next counter value,
    // and any other open error fails at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder / (TemporaryPrefix(path) + std::to_string(::getpid()) + "-" +
                         std::to_string(counter++));
        // O_EXCL: never write through a file or link someone else put there.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    // fsync before rename keeps the new name from pointing at data not yet on disk. A failed
    // write, sync, close or rename removes the temporary and leaves the old file.
    const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    RemoveStaleTemporaries(folder, path);
    return true;
}

std::string CTextReader::ReadField(char delim, std::size_t limit) {
    std::string out;
    // room is limit-1, so a limit of 0 or 1 reads nothing and does not move. Example with
    // "abc,def" and ',': limit 10 returns "abc" and moves to 'd', and a second call returns "def"
    // and sets the end flag. Limit 3 instead returns "ab" without the flag, since the limit
    // stopped it. A delimiter beyond the window is not seen.
    const std::size_t room = limit > 0 ? limit - 1 : 0;
    const std::size_t left = m_text.size() - m_pos;
    const std::size_t window = std::min(room, left);
    const std::size_t found = m_text.substr(m_pos, window).find(delim);
    if (found != std::string_view::npos) {
        out.assign(m_text.substr(m_pos, found));
        m_pos += found + 1;
        return out;
    }
    out.assign(m_text.substr(m_pos, window));
    m_pos += window;
    if (window < room) {
        // Stopped by the end of the text, not by the limit.
        m_eof = true;
    }
    return out;
}

int CTextReader::ReadIntLine(std::size_t limit) {
    const std::string line = ReadField('\n', limit);
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) {
        negative = line[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        // Digits stop adding once the value passes INT_MAX, so it cannot overflow and ClampInt
        // returns the limit. "99999999999" gives INT_MAX, "  -42abc" gives -42, and a line with no
        // digits gives 0.
        if (value <= INT_MAX) {
            value = value * 10 + (line[i] - '0');
        }
    }
    return ClampInt(negative ? -value : value);
}

void CTextReader::SkipRestOfLine() {
    const std::size_t end = m_text.find('\n', m_pos);
    if (end == std::string_view::npos) {
        m_pos = m_text.size();
        m_eof = true;
    } else {
        m_pos = end + 1;
    }
}

int CTextReader::GetChar() {
    if (m_pos >= m_text.size()) {
        m_eof = true;
        return -1;
    }
    // The byte goes through unsigned char, so bytes above 127 come back as 128 to 255 and never as
    // -1.
    return static_cast<unsigned char>(m_text[m_pos++]);
}

void CTextReader::UngetChar() {
    if (!m_eof && m_pos > 0) {
        --m_pos;
    }
}

std::optional<long long> CTextReader::ReadNumber() {
    std::size_t i = m_pos;
    while (i < m_text.size() && (m_text[i] == ' ' || m_text[i] == '\t' || m_text[i] == '\n')) {
        ++i;
    }
    bool negative = false;
    if (i < m_text.size() && (m_text[i] == '-' || m_text[i] == '+')) {
        negative = m_text[i] == '-';
        ++i;
    }
    // On nullopt m_pos stays where it was, so the blanks, line ends included, and any sign are
    // still unread. The end flag is set only when the text ran out.
    if (i >= m_text.size() || m_text[i] < '0' || m_text[i] > '9') {
        if (i >= m_text.size()) {
            m_eof = true;
        }
        return std::nullopt;
    }
    long long value = 0;
    for (; i < m_text.size() && m_text[i] >= '0' && m_text[i] <= '9'; ++i) {
        // Digits stop adding near LLONG_MAX, so the value cannot overflow, yet the remaining
        // digits are still consumed. Example: "12 x" gives 12 and leaves the position on the
        // blank.
        if (value <= (LLONG_MAX - 9) / 10) {
            value = value * 10 + (m_text[i] - '0');
        }
    }
    m_pos = i;
    return negative ? -value : value;
}

int ClampInt(long long value) {
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
