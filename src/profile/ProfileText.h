#pragma once

#include "common/LocalFile.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Reading and writing the bytes of profile files.

// Text as the readers see it: every CR LF pair becomes LF (profiles copied from an
// installation that wrote CR LF and files written with LF both read the same).
std::string FromDiskText(std::string_view bytes);
// Text as written to disk: every LF becomes CR LF.
std::string ToDiskText(std::string_view text);

// The whole file, or nullopt when it cannot be opened or is refused (not a regular file,
// or above MAX_LOCAL_FILE_BYTES; problem tells which).
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path,
                                         LocalFileProblem* problem = nullptr);

// Replaces the file with bytes through a temporary file in the same directory, so a
// failure never leaves a half-written file. mode: the permissions of a new file
// (before the umask). False on any failure; the old file is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     unsigned mode = 0666);

// A sequential reader over a list file's text, with the end-of-file flag set only
// when a read tries to go past the end (so a loop tests it the way the formats expect).
class CTextReader {
public:
    explicit CTextReader(std::string_view text) : m_text(text) {}

    bool Eof() const { return m_eof; }
    std::size_t Position() const { return m_pos; }

    // Reads up to delim, the end, or limit-1 characters; a delimiter met is consumed
    // and not stored.
    std::string ReadField(char delim, std::size_t limit);
    // A field read as a line and converted as a decimal number.
    int ReadIntLine(std::size_t limit);
    // The rest of the current line, its line end included.
    void SkipRestOfLine();
    // One character, or -1 at the end.
    int GetChar();
    // Undoes the GetChar just made (nothing when it met the end).
    void UngetChar();
    // Blanks, then a signed decimal number; nullopt (nothing but blanks consumed) when
    // no digit follows.
    std::optional<long long> ReadNumber();
    // Tells whether a read found nothing at all because the text had ended.
    bool AtEndOfText() const { return m_pos >= m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_eof = false;
};

// A decimal number clamped into the 32-bit range.
int ClampInt(long long value);
