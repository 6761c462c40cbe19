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
        if (std::find(m_bytes.begin(), m_bytes.end(), c) == m_bytes.end()) {
            m_bytes.push_back(c);
        }
        return;
    }
    for (std::size_t i = 0; i + 1 < literal.size() && m_pairs.size() < MAX_PAIRS; ++i) {
        const std::uint16_t hash = CLineSignature::PairHash(
            static_cast<unsigned char>(literal[i]), static_cast<unsigned char>(literal[i + 1]));
        if (std::find(m_pairs.begin(), m_pairs.end(), hash) == m_pairs.end()) {
            m_pairs.push_back(hash);
        }
    }
}

bool CPatternFilter::MayMatch(const CLineSignature& line) const {
    for (const std::uint16_t hash : m_pairs) {
        if (!line.HasPair(hash)) {
            return false;
        }
    }
    for (const unsigned char c : m_bytes) {
        if (!line.HasByte(c)) {
            return false;
        }
    }
    return true;
}
