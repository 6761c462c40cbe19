/*
 * Builds the bit-set signature of a line and the small set of bytes and byte pairs that a
 * pattern's literals require. Pair hashes fold the 65536 possible pairs into PAIR_BITS bits.
 * Collisions therefore only let extra lines through to the full matcher; they never reject a line
 * that matches.
 */
#include "automation/PatternFilter.h"

#include <algorithm>

CLineSignature::CLineSignature(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        m_bytes.set(c);
        if (i + 1 < text.size()) {
            m_pairs.set(PairHash(c, static_cast<unsigned char>(text[i + 1])));
        }
    }
}

CPatternFilter CPatternFilter::For(const std::vector<std::string>& literals) {
    CPatternFilter filter;
    std::vector<std::uint16_t> pairs;
    for (const std::string& literal : literals) {
        // A one-byte literal has no pair, so it contributes its byte instead. Bytes beyond
        // MAX_BYTES are dropped, which only weakens the filter.
        if (literal.size() == 1) {
            const auto c = static_cast<unsigned char>(literal[0]);
            unsigned char* end = filter.m_bytes.data() + filter.m_byteCount;
            if (filter.m_byteCount < MAX_BYTES && std::find(filter.m_bytes.data(), end, c) == end) {
                filter.m_bytes[filter.m_byteCount++] = c;
            }
            continue;
        }
        for (std::size_t i = 0; i + 1 < literal.size(); ++i) {
            const std::uint16_t hash = CLineSignature::PairHash(
                static_cast<unsigned char>(literal[i]), static_cast<unsigned char>(literal[i + 1]));
            if (std::find(pairs.begin(), pairs.end(), hash) == pairs.end()) {
                pairs.push_back(hash);
            }
        }
    }
    const std::size_t kept = std::min(pairs.size(), MAX_PAIRS);
    for (std::size_t i = 0; i < kept; ++i) {
        // Evenly spaced over all the pairs, the last one included.
        const std::size_t at = kept < 2 ? 0 : i * (pairs.size() - 1) / (kept - 1);
        filter.m_pairs[filter.m_pairCount++] = pairs[at];
    }
    return filter;
}
