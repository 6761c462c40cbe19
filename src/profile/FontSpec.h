#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// One font as fonts.dat stores it: the fields of the 60-byte logical-font record
// (heights and weights signed 32-bit little-endian, eight single bytes, a 32-byte
// NUL-padded face name). The window layer maps it to a real font.
struct FontSpec {
    static constexpr std::size_t RECORD_SIZE = 60;
    static constexpr std::size_t FACE_SIZE = 32;

    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName; // at most FACE_SIZE-1 characters are stored

    friend bool operator==(const FontSpec&, const FontSpec&) = default;

    // The system's fixed-pitch font: every field 0 except height, width and face.
    static FontSpec SystemFixed();

    void Encode(std::uint8_t* out) const;
    static FontSpec Decode(const std::uint8_t* in);
};

// Slot 0: the main MudScreen; slot 1: the input line; the rest: auxiliary windows.
inline constexpr std::size_t FONT_SLOT_COUNT = 13;
inline constexpr std::size_t FONT_TERMINAL = 0;
inline constexpr std::size_t FONT_INPUT = 1;

using FontTable = std::array<FontSpec, FONT_SLOT_COUNT>;
