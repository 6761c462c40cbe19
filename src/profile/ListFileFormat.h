#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Field limits of the list files: a reader keeps at most LIMIT-1 characters of a field.
inline constexpr std::size_t LINE_LIMIT = 254;
inline constexpr std::size_t LONG_LIMIT = 8191;
inline constexpr std::size_t VERSION_REST_LIMIT = 79;
inline constexpr std::size_t NICK_TEXT_LIMIT = 1022;
inline constexpr std::size_t FKEY_TEXT_LIMIT = 255;

// Builds a list file's text (LF line ends; the caller converts for disk). Every field
// is written so that the reader finds it again in place: a line field stops at its
// first line end (LF) and is cut to what its reader keeps before the line end; a free text
// stops before its first '#' (the reader ends it there) and is cut to its limit.
// shortened tells whether any field lost characters on the way.
class CListWriter {
public:
    void Version(int version);
    void Line(std::string_view field, std::size_t limit);
    void Int(long long value);
    void Unsigned(unsigned long value);
    void FreeText(std::string_view text, std::size_t limit);
    // A record left out because its key field is empty (it would end the reading).
    void Skipped() { shortened = true; }

    std::string text;
    bool shortened = false;
};

// The line field as it will be written (for deciding whether a record is storable).
std::string_view LineFieldPrefix(std::string_view field);
