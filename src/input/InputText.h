#pragma once

#include "common/CharClass.h"
#include "common/Decimal.h"
#include "common/WrapInt.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Widths of the command pipeline's working areas. Text beyond them is cut.
inline constexpr std::size_t MAX_EXPANSION = 8191;    // an expansion or substituted command
inline constexpr std::size_t MAX_KEYWORD = 63;        // a script keyword
inline constexpr std::size_t MAX_NAME = 255;          // alias, nick, variable, group names
inline constexpr std::size_t MAX_HISTORY_ENTRY = 255; // one input history slot

// Appends at most what still fits under the limit.
inline void AppendCut(std::string& out, std::string_view text, std::size_t limit = MAX_EXPANSION) {
    if (out.size() < limit) {
        out.append(text.substr(0, limit - out.size()));
    }
}
