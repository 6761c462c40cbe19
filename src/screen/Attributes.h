#pragma once

#include <cstdint>

// Bits of a cell's attribute word.
inline constexpr std::uint32_t ATTR_NORMAL = 0x1;
inline constexpr std::uint32_t ATTR_BOLD = 0x2;
inline constexpr std::uint32_t ATTR_REVERSE = 0x10;
inline constexpr std::uint32_t ATTR_FG_RED = 0x20;
inline constexpr std::uint32_t ATTR_FG_GREEN = 0x40;
inline constexpr std::uint32_t ATTR_FG_BLUE = 0x80;
inline constexpr std::uint32_t ATTR_GREY = 0x100;
inline constexpr std::uint32_t ATTR_BG_RED = 0x8000;
inline constexpr std::uint32_t ATTR_BG_GREEN = 0x10000;
inline constexpr std::uint32_t ATTR_BG_BLUE = 0x20000;
inline constexpr std::uint32_t ATTR_SELECTED = 0x100000;
inline constexpr std::uint32_t ATTR_URL = 0x200000;
inline constexpr std::uint32_t ATTR_HILITE = 0x400000;
inline constexpr std::uint32_t ATTR_SMILEY_SMILE = 0x800000;
inline constexpr std::uint32_t ATTR_SMILEY_FROWN = 0x1000000;
inline constexpr std::uint32_t ATTR_SMILEY_GRIN = 0x2000000;
inline constexpr std::uint32_t ATTR_SMILEY_GASP = 0x4000000;
inline constexpr std::uint32_t ATTR_SMILEY_CROSS = 0x8000000;
inline constexpr std::uint32_t ATTR_SMILEY_TONGUE = 0x10000000;
inline constexpr std::uint32_t ATTR_SMILEY_WINK = 0x20000000;

inline constexpr std::uint32_t ATTR_FG_MASK = ATTR_FG_RED | ATTR_FG_GREEN | ATTR_FG_BLUE;
inline constexpr std::uint32_t ATTR_BG_MASK = ATTR_BG_RED | ATTR_BG_GREEN | ATTR_BG_BLUE;
inline constexpr std::uint32_t ATTR_SMILEY_MASK =
    ATTR_SMILEY_SMILE | ATTR_SMILEY_FROWN | ATTR_SMILEY_GRIN | ATTR_SMILEY_GASP |
    ATTR_SMILEY_CROSS | ATTR_SMILEY_TONGUE | ATTR_SMILEY_WINK;
