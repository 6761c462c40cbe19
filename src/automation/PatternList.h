#pragma once

#include "automation/LiteralIndex.h"
#include "automation/MatchPattern.h"
#include "automation/PatternFilter.h"
#include "common/EditStamp.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The compiled patterns of one automation list, in list order. A list may be edited at
// any time, so a pass whose list's edit stamp moved (or that has none) compares every
// record's pattern with the compiled one and compiles it anew when they differ; within
// one scan (a chunk or a drain) the lists stay as they are and that comparison is made
// once. A literal index (rebuilt only when a
// pattern changed) picks the few patterns that can match a line, and their literal filters
// sit in one array.
template <class Record> class CPatternList {
public:
    // No scan: every pass compares.
    static constexpr unsigned NO_SCAN = 0;

    struct Item {
        CPatternFilter filter;
        const Record* record;
    };

    // Brings the compiled patterns up to date with the list; then Size and At give its
    // records in order. stamp is the list's edit stamp: while it stays the same the list
    // is taken as it was (CEditStamp::NONE: unknown, the records are compared). True when
    // the records were looked at again.
    bool Refresh(const std::list<Record>& list, unsigned scan,
                 std::uint64_t stamp = CEditStamp::NONE) {
        if (m_items.size() == list.size() && ((scan != NO_SCAN && scan == m_scan) ||
                                              (stamp != CEditStamp::NONE && stamp == m_stamp))) {
            return false;
        }
        const bool resized = m_items.size() != list.size();
        bool changed = resized;
        if (m_patterns.size() < list.size()) {
            m_patterns.resize(list.size(), CCompiledPattern({}));
        }
        m_items.resize(list.size());
        std::size_t index = 0;
        for (const Record& record : list) {
            CCompiledPattern& pattern = m_patterns[index];
            Item& item = m_items[index++];
            // Most scans find every pattern as it was: only the record's address is written.
            const bool recompile = pattern.Source() != record.pattern;
            if (recompile) {
                pattern = CCompiledPattern(record.pattern);
                changed = true;
            }
            if (recompile || resized) {
                item.filter = pattern.Filter();
            }
            item.record = &record;
        }
        if (changed) {
            m_index.Build(std::span<const CCompiledPattern>(m_patterns.data(), list.size()));
            ++m_builds;
        }
        m_scan = scan;
        m_stamp = stamp;
        return true;
    }

    std::size_t Size() const { return m_items.size(); }
    const Item& At(std::size_t index) const { return m_items[index]; }
    // The full match of the record at that position.
    bool Match(std::size_t index, std::string_view text, CaptureSlots& captures) const {
        return m_patterns[index].Match(text, captures);
    }

    // Calls visit(index) in list order for every position whose pattern may match text, at
    // least every one that does, until visit returns false. Visit may refresh the list.
    template <class Visit> void ForCandidates(std::string_view text, Visit visit) const {
        ForCandidates(
            text, [](std::size_t) { return true; }, visit);
    }
    // A look-up's candidates kept for a later pass over a piece of the same text: a key
    // that occurs in a piece occurs in the whole, so they hold the piece's candidates too.
    struct Kept {
        std::uint64_t build = 0; // 0: none
        std::vector<std::uint64_t> words;
        std::uint64_t nonzero = 0;
    };
    // The kept candidates when the index they came from is still the one in use.
    const Kept* KnownCandidates(const Kept& kept) const {
        return kept.build != 0 && kept.build == m_builds &&
                       kept.words.size() == CCandidateSet::WordsFor(Size())
                   ? &kept
                   : nullptr;
    }

    // The same, for the positions that admit(index) lets take part (a cheap test of the
    // record, made before the literal filter). known: candidates kept from a look-up of a
    // text that holds this one (see KnownCandidates), used instead of looking it up; keep:
    // where this look-up's candidates are kept.
    template <class Admit, class Visit>
    void ForCandidates(std::string_view text, Admit admit, Visit visit, const Kept* known = nullptr,
                       Kept* keep = nullptr) const {
        CCandidateSet candidates;
        if (known != nullptr) {
            candidates.Reset(m_items.size(), known->words.data(), known->nonzero);
        } else {
            m_index.Find(text, candidates);
        }
        if (keep != nullptr) {
            keep->nonzero = candidates.CopyTo(keep->words);
            keep->build = m_builds;
        }
        // A few candidates go straight to the full match; the byte-pair filter pays for its
        // set-up only on a line with many.
        std::size_t seen = 0;
        std::optional<CLineSignature> signature;
        candidates.ForEach([&](std::size_t index) {
            // A list that shrank meanwhile ends the scan.
            if (index >= m_items.size()) {
                return false;
            }
            if (!admit(index)) {
                return true;
            }
            if (++seen > UNFILTERED_CANDIDATES) {
                if (!signature) {
                    signature.emplace(text);
                }
                if (!m_items[index].filter.MayMatch(*signature)) {
                    return true;
                }
            }
            return visit(index);
        });
    }

private:
    static constexpr std::size_t UNFILTERED_CANDIDATES = 16;

    unsigned m_scan = NO_SCAN;
    std::uint64_t m_stamp = CEditStamp::NONE;
    std::vector<Item> m_items;
    std::vector<CCompiledPattern> m_patterns;
    CLiteralIndex m_index;
    // How many times the index was built: kept candidates name the build they came from.
    std::uint64_t m_builds = 0;
};
