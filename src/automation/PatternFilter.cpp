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

void CPatternFilter::Require(std::string_view literal) {
    if (literal.size() == 1) {
        const auto c = static_cast<unsigned char>(literal[0]);
        unsigned char* end = m_bytes.data() + m_byteCount;
        if (m_byteCount < MAX_BYTES && std::find(m_bytes.data(), end, c) == end) {
            m_bytes[m_byteCount++] = c;
        }
        return;
    }
    for (std::size_t i = 0; i + 1 < literal.size() && m_pairCount < MAX_PAIRS; ++i) {
        const std::uint16_t hash = CLineSignature::PairHash(
            static_cast<unsigned char>(literal[i]), static_cast<unsigned char>(literal[i + 1]));
        std::uint16_t* end = m_pairs.data() + m_pairCount;
        if (std::find(m_pairs.data(), end, hash) == end) {
            m_pairs[m_pairCount++] = hash;
        }
    }
}

bool CPatternFilter::MayMatch(const CLineSignature& line) const {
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
