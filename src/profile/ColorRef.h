/*
 * Converts between the packed stored colour and Rgb channels, with red in the low byte, green in
 * the next byte and blue above it.
 */
#pragma once

#include "profile/ColorTable.h"
#include "profile/Records.h"

// A stored colour is 0x00BBGGRR.
namespace color_ref {

inline constexpr unsigned CHANNEL_BITS = 8;
inline constexpr ColorRef CHANNEL_MASK = 0xFF;

inline Rgb ToRgb(ColorRef color) {
    return {static_cast<std::uint8_t>(color & CHANNEL_MASK),
            static_cast<std::uint8_t>((color >> CHANNEL_BITS) & CHANNEL_MASK),
            static_cast<std::uint8_t>((color >> (2 * CHANNEL_BITS)) & CHANNEL_MASK)};
}

// For example, {255, 255, 0} packs to 0x0000FFFF, and ToRgb unpacks that back to the same three
// channels.
inline ColorRef FromRgb(const Rgb& color) {
    return static_cast<ColorRef>(color.r) | (static_cast<ColorRef>(color.g) << CHANNEL_BITS) |
           (static_cast<ColorRef>(color.b) << (2 * CHANNEL_BITS));
}

} // namespace color_ref
