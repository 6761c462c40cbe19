#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Bytes 128..159, the 8-bit control codes (155 is a terminal's CSI). Text that leaves the
// client for a terminal's reach (the clipboard, a log file) carries a visible stand-in
// for them instead: a copied line must not drive the terminal it is pasted or shown in.
inline constexpr char CONTROL_STAND_IN = '?';
inline constexpr std::uint8_t FIRST_EIGHT_BIT_CONTROL = 0x80;
inline constexpr std::uint8_t LAST_EIGHT_BIT_CONTROL = 0x9F;

inline bool IsEightBitControl(char c) {
    const auto byte = static_cast<std::uint8_t>(c);
    return byte >= FIRST_EIGHT_BIT_CONTROL && byte <= LAST_EIGHT_BIT_CONTROL;
}

inline std::string WithVisibleControls(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (IsEightBitControl(c)) {
            c = CONTROL_STAND_IN;
        }
    }
    return out;
}
