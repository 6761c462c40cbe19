/*
 * Converts a FontSpec to and from its fixed 60-byte record and supplies the default fixed font.
 * Encode and Decode use the same layout: five 32-bit integers at offsets 0 to 19, eight single
 * bytes at 20 to 27, and the face name at 28 to 59.
 */
#include "profile/FontSpec.h"

#include <algorithm>
#include <cstring>

namespace {

// The face the desktop resolves to its monospace font; the window layer may refine it.
constexpr const char* FIXED_FACE = "Monospace";
constexpr std::int32_t FIXED_HEIGHT = 12;
constexpr std::int32_t FIXED_WIDTH = 9;

// Little-endian whatever the host's byte order. 300 is written as 2C 01 00 00 and -1 as FF FF FF
// FF. The unsigned cast keeps the bit pattern, so negative values survive the round trip.
void PutI32(std::uint8_t* out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

// Inverse of PutI32: the byte at offset i supplies bits 8*i to 8*i+7.
std::int32_t GetI32(const std::uint8_t* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

} // namespace

// Every field other than height, width and face keeps its default of 0.
FontSpec FontSpec::SystemFixed() {
    FontSpec font;
    font.height = FIXED_HEIGHT;
    font.width = FIXED_WIDTH;
    font.faceName = FIXED_FACE;
    return font;
}

// out must have room for RECORD_SIZE bytes.
void FontSpec::Encode(std::uint8_t* out) const {
    PutI32(out + 0, height);
    PutI32(out + 4, width);
    PutI32(out + 8, escapement);
    PutI32(out + 12, orientation);
    PutI32(out + 16, weight);
    out[20] = italic;
    out[21] = underline;
    out[22] = strikeOut;
    out[23] = charSet;
    out[24] = outPrecision;
    out[25] = clipPrecision;
    out[26] = quality;
    out[27] = pitchAndFamily;
    // The whole face area is zeroed first, so no stale bytes remain and at least one NUL always
    // ends the name. A 40-character face keeps only its first 31 characters.
    std::memset(out + 28, 0, FACE_SIZE);
    std::memcpy(out + 28, faceName.data(), std::min(faceName.size(), FACE_SIZE - 1));
}

FontSpec FontSpec::Decode(const std::uint8_t* in) {
    FontSpec font;
    font.height = GetI32(in + 0);
    font.width = GetI32(in + 4);
    font.escapement = GetI32(in + 8);
    font.orientation = GetI32(in + 12);
    font.weight = GetI32(in + 16);
    font.italic = in[20];
    font.underline = in[21];
    font.strikeOut = in[22];
    font.charSet = in[23];
    font.outPrecision = in[24];
    font.clipPrecision = in[25];
    font.quality = in[26];
    font.pitchAndFamily = in[27];
    // The face ends at its first NUL, or after 31 bytes when a file holds none.
    const char* face = reinterpret_cast<const char*>(in + 28);
    font.faceName.assign(face, strnlen(face, FACE_SIZE - 1));
    return font;
}
