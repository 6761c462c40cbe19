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

// In UTF-8 text the same controls are the two bytes C2 80 .. C2 9F; every other byte
// above 127 belongs to a character and stays.
inline constexpr char UTF8_CONTROL_LEAD = '\xC2';

inline std::string WithVisibleControls(std::string_view text, bool utf8 = false) {
    if (!utf8) {
        std::string out(text);
        for (char& c : out) {
            if (IsEightBitControl(c)) {
                c = CONTROL_STAND_IN;
            }
        }
        return out;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == UTF8_CONTROL_LEAD && i + 1 < text.size() && IsEightBitControl(text[i + 1])) {
            out += CONTROL_STAND_IN;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
