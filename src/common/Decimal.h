#pragma once

#include "common/CharClass.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

// What a decimal number too long for an int becomes.
enum class DecimalOverflow {
    Wrap,     // as signed 32-bit arithmetic would: script arithmetic and counts
    Saturate, // held at INT_MAX or INT_MIN: settings, intervals and event cycles
};

// Plain decimal parse: leading blanks, an optional sign, then digits; anything else ends
// the number and no digits give 0. used (when given) receives the number of characters
// read.
inline int ParseDecimal(std::string_view text, DecimalOverflow rule, std::size_t* used = nullptr) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t wrapped = 0;
    // Kept only while it can still matter; one digit past INT_MAX is enough to saturate.
    long long whole = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        wrapped = wrapped * 10u + digit;
        if (whole <= INT_MAX) {
            whole = whole * 10 + digit;
        }
    }
    if (used != nullptr) {
        *used = i;
    }
    if (rule == DecimalOverflow::Wrap) {
        return static_cast<int>(negative ? 0u - wrapped : wrapped);
    }
    if (negative) {
        whole = -whole;
    }
    if (whole > INT_MAX) {
        return INT_MAX;
    }
    if (whole < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(whole);
}

inline int ParseDecimalWrapping(std::string_view text, std::size_t* used = nullptr) {
    return ParseDecimal(text, DecimalOverflow::Wrap, used);
}

inline int ParseDecimalSaturating(std::string_view text, std::size_t* used = nullptr) {
    return ParseDecimal(text, DecimalOverflow::Saturate, used);
}
