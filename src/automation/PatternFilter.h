#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Which bytes and byte pairs occur in one line, folded into small bit sets, so that a
// long list of patterns can be tested against it at a few bit tests each.
class CLineSignature {
public:
    explicit CLineSignature(std::string_view text);

    bool HasByte(unsigned char c) const { return m_bytes.test(c); }
    bool HasPair(std::uint16_t hash) const { return m_pairs.test(hash); }

    static constexpr std::size_t PAIR_BITS = 4096;
    static std::uint16_t PairHash(unsigned char a, unsigned char b) {
        return static_cast<std::uint16_t>(((a << 4) ^ b) & (PAIR_BITS - 1));
    }

private:
    std::bitset<256> m_bytes;
    std::bitset<PAIR_BITS> m_pairs;
};

// The bytes and byte pairs a pattern's literal segments need. A line that lacks one of
// them cannot match; a line that has them all still goes through the full matcher.
class CPatternFilter {
public:
    // The filter of a pattern's literal segments. A pattern with more pairs than the
    // filter holds keeps pairs spread over all of them: the part that tells two similar
    // patterns apart is often at the end.
    static CPatternFilter For(const std::vector<std::string>& literals);

    bool MayMatch(const CLineSignature& line) const {
        for (std::size_t i = 0; i < m_pairCount; ++i) {
            if (!line.HasPair(m_pairs[i])) {
                return false;
            }
        }
        for (std::size_t i = 0; i < m_byteCount; ++i) {
            if (!line.HasByte(m_bytes[i])) {
                return false;
            }
        }
        return true;
    }

private:
    // Enough to reject nearly every line; more would only cost time. Held inline so that
    // a list of patterns is tested without chasing pointers.
    static constexpr std::size_t MAX_PAIRS = 8;
    static constexpr std::size_t MAX_BYTES = 8;

    std::array<std::uint16_t, MAX_PAIRS> m_pairs{};
    std::array<unsigned char, MAX_BYTES> m_bytes{};
    std::uint8_t m_pairCount = 0;
    std::uint8_t m_byteCount = 0;
};
