#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline constexpr std::uint8_t PLAIN_TEXT_DEL = 127;

// Skips the bytes from start that are plain ASCII text (space to '~'), sixteen or eight at
// a time, and stops at the first byte that is not or where fewer than eight are left: the
// caller's byte-by-byte scan goes on from there. Most of a game's text is such bytes.
inline std::size_t SkipPlainText(const std::uint8_t* bytes, std::size_t start, std::size_t end) {
    std::size_t i = start;
#if defined(__SSE2__)
    constexpr std::size_t LANES = 16;
    // As signed bytes, everything from 0x80 up is below a space as well.
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i del = _mm_set1_epi8(static_cast<char>(PLAIN_TEXT_DEL));
    for (; i + LANES <= end; i += LANES) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i stops =
            _mm_or_si128(_mm_cmplt_epi8(chunk, space), _mm_cmpeq_epi8(chunk, del));
        const int mask = _mm_movemask_epi8(stops);
        if (mask != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
        }
    }
#endif
    constexpr std::size_t WORD = sizeof(std::uint64_t);
    constexpr std::uint64_t ONES = 0x0101010101010101ULL;
    constexpr std::uint64_t HIGH = 0x8080808080808080ULL;
    constexpr std::uint64_t BELOW_SPACE = ONES * 0x20;
    constexpr std::uint64_t FROM_DEL = ONES * (0x80 - PLAIN_TEXT_DEL);
    for (; i + WORD <= end; i += WORD) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, WORD);
        // A byte's high bit after the subtraction: below 0x20 (or 0x80 and above);
        // after the addition: 0x7F and above.
        const std::uint64_t stops = ((word - BELOW_SPACE) | (word + FROM_DEL) | word) & HIGH;
        if (stops != 0) {
            if constexpr (std::endian::native == std::endian::little) {
                // Borrows and carries only move towards later bytes, so the lowest marked
                // byte is the first one that is not plain text.
                return i + static_cast<std::size_t>(std::countr_zero(stops)) / WORD;
            }
            break;
        }
    }
    return i;
}
