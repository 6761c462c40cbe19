#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CCompiledPattern;

// The positions of a pattern list that may match one line, as a bit set walked in list
// order. Small lists live inline, so that finding them costs no allocation.
class CCandidateSet {
public:
    CCandidateSet() = default;
    CCandidateSet(const CCandidateSet&) = delete;
    CCandidateSet& operator=(const CCandidateSet&) = delete;

    // count positions; the set starts as initial (count bits, whole words), whose nonzero
    // words are known (bit w: word w).
    void Reset(std::size_t count, const std::uint64_t* initial, std::uint64_t nonzero);
    // Bit w set for every nonzero word of words (the first 64 words count).
    static std::uint64_t NonzeroWords(const std::uint64_t* words, std::size_t count);
    // The set's words, for a later Reset from them; returns which of them are nonzero.
    std::uint64_t CopyTo(std::vector<std::uint64_t>& words) const {
        words.assign(m_words, m_words + m_wordCount);
        return m_nonzero;
    }
    void Add(std::size_t index) {
        const std::size_t word = index / WORD_BITS;
        m_words[word] |= std::uint64_t{1} << (index % WORD_BITS);
        m_nonzero |= std::uint64_t{1} << (word % WORD_BITS);
    }

    // Calls visit(index) for every position in the set, lowest first, until it returns false.
    template <class Visit> void ForEach(Visit visit) const {
        // A set of up to 64 words visits only the words that hold a position: most lines
        // have a few candidates among many patterns.
        if (m_wordCount <= WORD_BITS) {
            for (std::uint64_t words = m_nonzero; words != 0; words &= words - 1) {
                if (!VisitWord(static_cast<std::size_t>(std::countr_zero(words)), visit)) {
                    return;
                }
            }
            return;
        }
        for (std::size_t w = 0; w < m_wordCount; ++w) {
            if (!VisitWord(w, visit)) {
                return;
            }
        }
    }

    static constexpr std::size_t WORD_BITS = 64;
    static std::size_t WordsFor(std::size_t count) { return (count + WORD_BITS - 1) / WORD_BITS; }

private:
    template <class Visit> bool VisitWord(std::size_t w, Visit& visit) const {
        for (std::uint64_t bits = m_words[w]; bits != 0; bits &= bits - 1) {
            if (!visit(w * WORD_BITS + static_cast<std::size_t>(std::countr_zero(bits)))) {
                return false;
            }
        }
        return true;
    }

    // Enough for a few thousand patterns without touching the heap. Left uninitialised:
    // Reset writes every word that is read.
    static constexpr std::size_t INLINE_WORDS = 64;
    std::array<std::uint64_t, INLINE_WORDS> m_inline;
    std::vector<std::uint64_t> m_heap;
    std::uint64_t* m_words = m_inline.data();
    std::size_t m_wordCount = 0;
    // Bit w: word w may be nonzero (kept for sets of up to 64 words).
    std::uint64_t m_nonzero = 0;
};

// Finds, in one pass over a line, the patterns of a list that can match it. Each pattern
// is filed under one key: a piece of two to four bytes of its literal text, chosen to be
// rare in game text and shared by few other patterns of the list. A pattern matches only
// where all its literal text occurs, so a line that lacks its key cannot match it. A
// pattern without a literal piece of two bytes is a candidate for every line.
class CLiteralIndex {
public:
    // Files the patterns, positions 0 to patterns.size() - 1.
    void Build(std::span<const CCompiledPattern> patterns);
    // The positions whose key occurs in text, and those without a key.
    void Find(std::string_view text, CCandidateSet& out) const;

    static constexpr std::size_t MAX_KEY = 4;
    static constexpr std::size_t MIN_KEY = 2;

private:
    struct Slot {
        std::uint64_t code = 0; // 0: empty; a key's code always holds its length
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    void AddKey(std::uint64_t code, std::uint32_t first, std::uint32_t count);
    // Adds the positions filed under the key, if any.
    void Visit(std::uint64_t code, CCandidateSet& out) const;

    // A filter in front of the table for each key length (a byte per entry: a test costs
    // one load): most positions of a line end there. Its size grows with the keys, so that
    // about one entry in 64 is set, up to 64 Ki entries.
    static constexpr unsigned MIN_SEEN_BITS_LOG2 = 10;
    static constexpr unsigned MAX_SEEN_BITS_LOG2 = 16;
    static constexpr unsigned SEEN_ENTRIES_PER_KEY_LOG2 = 6;
    std::array<std::vector<std::uint8_t>, MAX_KEY + 1> m_seen;
    // The shift that takes a product's top bits as an entry's index.
    unsigned m_seenShift = 0;
    std::vector<Slot> m_slots;
    unsigned m_slotBitsLog2 = 0;
    // The pattern positions of every key, one run per key.
    std::vector<std::uint32_t> m_postings;
    std::vector<std::uint64_t> m_always;
    std::uint64_t m_alwaysNonzero = 0;
    std::size_t m_count = 0;
    // Which key lengths the list uses (bit n: length n).
    unsigned m_lengths = 0;
};
