#pragma once

#include "connection/WrapInt.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Widths of the command pipeline's working areas. Text beyond them is cut.
inline constexpr std::size_t MAX_EXPANSION = 8191;    // an expansion or substituted command
inline constexpr std::size_t MAX_KEYWORD = 63;        // a script keyword
inline constexpr std::size_t MAX_NAME = 255;          // alias, nick, variable, group names
inline constexpr std::size_t MAX_HISTORY_ENTRY = 255; // one input history slot

// Space, tab, CR, LF, VT and FF.
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline char ToLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Plain decimal parse: leading blanks, an optional sign, then digits; anything else ends
// the number and no digits give 0. Long numbers wrap as signed 32-bit arithmetic would.
// used (when given) receives the number of characters read.
inline int ParseDecimal(std::string_view text, std::size_t* used = nullptr) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (negative) {
        value = 0u - value;
    }
    if (used != nullptr) {
        *used = i;
    }
    return static_cast<int>(value);
}

// Appends at most what still fits under the limit.
inline void AppendCut(std::string& out, std::string_view text, std::size_t limit = MAX_EXPANSION) {
    if (out.size() < limit) {
        out.append(text.substr(0, limit - out.size()));
    }
}
