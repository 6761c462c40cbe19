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

// Bits left free by the attribute word hold the number of a cell's extended colours (256
// palette or 24-bit) in the screen's own table: number bits 0-5 in word bits 9-14, 6-7 in
// 18-19, 8-9 in 30-31. Number 0 is a cell without them; only screens with extended colours
// on ever set these bits.
inline constexpr std::uint32_t ATTR_EXT_LOW = 0x7E00;
inline constexpr std::uint32_t ATTR_EXT_MID = 0xC0000;
inline constexpr std::uint32_t ATTR_EXT_HIGH = 0xC0000000;
inline constexpr std::uint32_t ATTR_EXT_MASK = ATTR_EXT_LOW | ATTR_EXT_MID | ATTR_EXT_HIGH;
inline constexpr std::uint32_t EXT_INDEX_LIMIT = 1024;

namespace attr_detail {
inline constexpr int EXT_LOW_SHIFT = 9;   // word bit of number bit 0
inline constexpr int EXT_MID_SHIFT = 12;  // word bit 18 less number bit 6
inline constexpr int EXT_HIGH_SHIFT = 22; // word bit 30 less number bit 8
inline constexpr std::uint32_t EXT_LOW_BITS = 0x3F;
inline constexpr std::uint32_t EXT_MID_BITS = 0xC0;
inline constexpr std::uint32_t EXT_HIGH_BITS = 0x300;
} // namespace attr_detail

inline constexpr std::uint32_t ExtIndexOf(std::uint32_t attr) {
    using namespace attr_detail;
    return ((attr & ATTR_EXT_LOW) >> EXT_LOW_SHIFT) | ((attr & ATTR_EXT_MID) >> EXT_MID_SHIFT) |
           ((attr & ATTR_EXT_HIGH) >> EXT_HIGH_SHIFT);
}

inline constexpr std::uint32_t WithExtIndex(std::uint32_t attr, std::uint32_t index) {
    using namespace attr_detail;
    return (attr & ~ATTR_EXT_MASK) | ((index & EXT_LOW_BITS) << EXT_LOW_SHIFT) |
           ((index & EXT_MID_BITS) << EXT_MID_SHIFT) | ((index & EXT_HIGH_BITS) << EXT_HIGH_SHIFT);
}
