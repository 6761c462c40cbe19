#include "automation/LiteralIndex.h"

#include "automation/MatchPattern.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

namespace {

constexpr unsigned BYTE_BITS = 8;
constexpr unsigned LENGTH_SHIFT = 32;
constexpr std::uint64_t HASH_FACTOR = 0x9E3779B97F4A7C15ull;
constexpr unsigned HASH_BITS = 64;
constexpr std::uint32_t ALL_BYTES = 0xFFFFFFFFu;

// How often a byte turns up in game text, roughly: enough to prefer a key with a digit or a
// capital to one of spaces and common letters.
double Commonness(unsigned char c) {
    constexpr double SPACE = 0.16;
    constexpr double FREQUENT_LETTER = 0.06;
    constexpr double LETTER = 0.02;
    constexpr double CAPITAL_OR_DIGIT = 0.006;
    constexpr double PUNCTUATION = 0.004;
    constexpr double OTHER = 0.001;
    constexpr std::string_view FREQUENT = "etaoinshr";
    if (c == ' ') {
        return SPACE;
    }
    if (c >= 'a' && c <= 'z') {
        return FREQUENT.find(static_cast<char>(c)) != std::string_view::npos ? FREQUENT_LETTER
                                                                             : LETTER;
    }
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return CAPITAL_OR_DIGIT;
    }
    if (c > ' ' && c < 0x7F) {
        return PUNCTUATION;
    }
    return OTHER;
}

// A piece with a space inside, between two other bytes, ties two words together: most
// lines hold the few common words of a game's text, few hold two of them side by side.
constexpr double JOINED_WORDS = 0.01;

bool JoinsWords(const unsigned char* bytes, std::size_t length) {
    for (std::size_t i = 1; i + 1 < length; ++i) {
        if (bytes[i] == ' ' && bytes[i - 1] != ' ' && bytes[i + 1] != ' ') {
            return true;
        }
    }
    return false;
}

// Up to four bytes, the first in the lowest bits, whatever the machine's byte order.
std::uint32_t Pack(const unsigned char* bytes, std::size_t length) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        value |= static_cast<std::uint32_t>(bytes[i]) << (BYTE_BITS * i);
    }
    return value;
}

// One load: the line is read four bytes at every position.
std::uint32_t PackFour(const unsigned char* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::big) {
        value = __builtin_bswap32(value);
    }
    return value;
}

std::uint32_t LengthMask(std::size_t length) {
    return length >= CLiteralIndex::MAX_KEY ? ALL_BYTES
                                            : (std::uint32_t{1} << (BYTE_BITS * length)) - 1;
}

std::uint64_t Code(std::uint32_t packed, std::size_t length) {
    return packed | (static_cast<std::uint64_t>(length) << LENGTH_SHIFT);
}

std::uint64_t Hash(std::uint64_t code) {
    return code * HASH_FACTOR;
}

// A piece's entry in the filter of its length: the top bits of its bytes' product with the
// factor, so that a position costs a load, a multiply, a shift and a byte test.
std::size_t SeenIndex(std::uint32_t packed, unsigned shift) {
    return static_cast<std::size_t>((packed * HASH_FACTOR) >> shift);
}

struct KeyChoice {
    std::uint64_t code = 0;
    double score = std::numeric_limits<double>::infinity();
};

// The rarest piece of the pattern's literal text, weighed by how many patterns already
// use it as their key; code 0 when no literal segment has two bytes.
KeyChoice ChooseKey(const CCompiledPattern& pattern,
                    const std::unordered_map<std::uint64_t, unsigned>& uses) {
    // Keys of one length, the longest the pattern has, so that a list whose patterns all
    // hold four literal bytes in a row is looked up once per position of a line.
    std::size_t length = 0;
    for (const std::string& segment : pattern.Segments()) {
        length = std::max(length, std::min(segment.size(), CLiteralIndex::MAX_KEY));
    }
    KeyChoice best;
    if (length < CLiteralIndex::MIN_KEY) {
        return best;
    }
    for (const std::string& segment : pattern.Segments()) {
        if (segment.size() < length) {
            continue;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(segment.data());
        for (std::size_t at = 0; at + length <= segment.size(); ++at) {
            double score = 1.0;
            for (std::size_t i = 0; i < length; ++i) {
                score *= Commonness(bytes[at + i]);
            }
            if (JoinsWords(bytes + at, length)) {
                score *= JOINED_WORDS;
            }
            const std::uint64_t code = Code(Pack(bytes + at, length), length);
            const auto used = uses.find(code);
            score *= 1.0 + (used == uses.end() ? 0.0 : static_cast<double>(used->second));
            if (score < best.score) {
                best = {code, score};
            }
        }
    }
    return best;
}

} // namespace

std::uint64_t CCandidateSet::NonzeroWords(const std::uint64_t* words, std::size_t count) {
    std::uint64_t nonzero = 0;
    for (std::size_t w = 0; w < std::min(count, WORD_BITS); ++w) {
        nonzero |= static_cast<std::uint64_t>(words[w] != 0) << w;
    }
    return nonzero;
}

void CCandidateSet::Reset(std::size_t count, const std::uint64_t* initial, std::uint64_t nonzero) {
    m_nonzero = nonzero;
    m_wordCount = WordsFor(count);
    if (m_wordCount > m_inline.size()) {
        m_heap.resize(m_wordCount);
        m_words = m_heap.data();
    } else {
        m_words = m_inline.data();
    }
    std::copy(initial, initial + m_wordCount, m_words);
}

void CLiteralIndex::Build(std::span<const CCompiledPattern> patterns) {
    m_count = patterns.size();
    m_always.assign(CCandidateSet::WordsFor(m_count), 0);
    m_lengths = 0;
    std::unordered_map<std::uint64_t, unsigned> uses;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const KeyChoice key = ChooseKey(patterns[i], uses);
        if (key.code == 0) {
            m_always[i / CCandidateSet::WORD_BITS] |= std::uint64_t{1}
                                                      << (i % CCandidateSet::WORD_BITS);
            continue;
        }
        ++uses[key.code];
        keyed.emplace_back(key.code, static_cast<std::uint32_t>(i));
        m_lengths |= 1u << (key.code >> LENGTH_SHIFT);
    }
    m_alwaysNonzero = CCandidateSet::NonzeroWords(m_always.data(), m_always.size());
    std::sort(keyed.begin(), keyed.end());

    // A table at most half full.
    m_slotBitsLog2 = 1;
    while ((std::size_t{1} << m_slotBitsLog2) < 2 * uses.size()) {
        ++m_slotBitsLog2;
    }
    m_slots.assign(uses.empty() ? 0 : std::size_t{1} << m_slotBitsLog2, Slot{});
    unsigned seenBitsLog2 = MIN_SEEN_BITS_LOG2;
    while (seenBitsLog2 < MAX_SEEN_BITS_LOG2 &&
           (std::size_t{1} << seenBitsLog2) < (uses.size() << SEEN_ENTRIES_PER_KEY_LOG2)) {
        ++seenBitsLog2;
    }
    m_seenShift = HASH_BITS - seenBitsLog2;
    for (std::size_t length = 0; length < m_seen.size(); ++length) {
        m_seen[length].assign(
            (m_lengths & (1u << length)) != 0 ? std::size_t{1} << seenBitsLog2 : 0, 0);
    }
    m_postings.clear();
    for (std::size_t run = 0; run < keyed.size();) {
        const std::uint64_t code = keyed[run].first;
        const auto first = static_cast<std::uint32_t>(m_postings.size());
        for (; run < keyed.size() && keyed[run].first == code; ++run) {
            m_postings.push_back(keyed[run].second);
        }
        AddKey(code, first, static_cast<std::uint32_t>(m_postings.size()) - first);
    }
}

void CLiteralIndex::AddKey(std::uint64_t code, std::uint32_t first, std::uint32_t count) {
    m_seen[code >> LENGTH_SHIFT][SeenIndex(static_cast<std::uint32_t>(code), m_seenShift)] = 1;
    const std::uint64_t hash = Hash(code);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hash >> (HASH_BITS - m_slotBitsLog2));
    while (m_slots[slot].code != 0) {
        slot = (slot + 1) & mask;
    }
    m_slots[slot] = Slot{code, first, count};
}

void CLiteralIndex::Visit(std::uint64_t code, CCandidateSet& out) const {
    const std::uint64_t hash = Hash(code);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = static_cast<std::size_t>(hash >> (HASH_BITS - m_slotBitsLog2));
         m_slots[slot].code != 0; slot = (slot + 1) & mask) {
        const Slot& found = m_slots[slot];
        if (found.code == code) {
            for (std::uint32_t i = 0; i < found.count; ++i) {
                out.Add(m_postings[found.first + i]);
            }
            return;
        }
    }
}

void CLiteralIndex::Find(std::string_view text, CCandidateSet& out) const {
    out.Reset(m_count, m_always.data(), m_alwaysNonzero);
    if (m_slots.empty()) {
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // Most positions end at the filter of their length.
    const auto probe = [this, &out](std::uint32_t packed, std::size_t length) {
        if (m_seen[length][SeenIndex(packed, m_seenShift)] != 0) {
            Visit(Code(packed, length), out);
        }
    };
    const auto probeShorter = [this, &probe](std::uint32_t packed, std::size_t left) {
        for (std::size_t length = MIN_KEY; length <= left && length < MAX_KEY; ++length) {
            if ((m_lengths & (1u << length)) != 0) {
                probe(packed & LengthMask(length), length);
            }
        }
    };
    // Lists of ordinary patterns have keys of four bytes only: one probe per position.
    const bool four = (m_lengths & (1u << MAX_KEY)) != 0;
    const bool shorter = (m_lengths & ~(1u << MAX_KEY)) != 0;
    std::size_t at = 0;
    if (!shorter) {
        if (size < MAX_KEY) {
            return;
        }
        const std::uint8_t* seen = m_seen[MAX_KEY].data();
        const unsigned shift = m_seenShift;
        const unsigned char* last = bytes + size - MAX_KEY;
        for (const unsigned char* p = bytes; p <= last; ++p) {
            const std::uint32_t packed = PackFour(p);
            if (seen[SeenIndex(packed, shift)] != 0) {
                Visit(Code(packed, MAX_KEY), out);
            }
        }
        return;
    }
    for (; at + MAX_KEY <= size; ++at) {
        const std::uint32_t packed = PackFour(bytes + at);
        if (four) {
            probe(packed, MAX_KEY);
        }
        if (shorter) {
            probeShorter(packed, MAX_KEY);
        }
    }
    for (; at + MIN_KEY <= size; ++at) {
        probeShorter(Pack(bytes + at, size - at), size - at);
    }
}
