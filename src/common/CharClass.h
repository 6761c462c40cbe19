#pragma once

#include <cstdint>

// Character classes of the C locale, whatever the process locale says: the game's text
// and the profile files are bytes, not characters of the user's language.

// Space, tab, CR, LF, VT and FF.
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsDigit(std::uint8_t c) {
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
