#pragma once

#include "common/CharClass.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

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
