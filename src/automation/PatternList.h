#pragma once

#include "automation/MatchPattern.h"
#include "automation/PatternFilter.h"

#include <cstddef>
#include <list>
#include <string>
#include <vector>

// The compiled patterns of one automation list, in list order. A list may be edited at
// any time, so each pass compares every record's pattern with the compiled one and
// compiles it anew when they differ; within one scan (a chunk or a drain) the lists stay
// as they are and that comparison is made once. The literal filters sit in one array, so
// that testing a line against a long list touches little memory.
template <class Record> class CPatternList {
public:
    // No scan: every pass compares.
    static constexpr unsigned NO_SCAN = 0;

    struct Item {
        CPatternFilter filter;
        const Record* record;
    };

    // Brings the compiled patterns up to date with the list; then Size and At give its
    // records in order.
    void Refresh(const std::list<Record>& list, unsigned scan) {
        if (scan != NO_SCAN && scan == m_scan && m_items.size() == list.size()) {
            return;
        }
        if (m_patterns.size() < list.size()) {
            m_patterns.resize(list.size(), CCompiledPattern({}));
        }
        m_items.clear();
        std::size_t index = 0;
        for (const Record& record : list) {
            CCompiledPattern& pattern = m_patterns[index++];
            if (pattern.Source() != record.pattern) {
                pattern = CCompiledPattern(record.pattern);
            }
            m_items.push_back(Item{pattern.Filter(), &record});
        }
        m_scan = scan;
    }

    std::size_t Size() const { return m_items.size(); }
    const Item& At(std::size_t index) const { return m_items[index]; }
    // The full match of the record at that position.
    bool Match(std::size_t index, std::string_view text, CaptureSlots& captures) const {
        return m_patterns[index].Match(text, captures);
    }

private:
    unsigned m_scan = NO_SCAN;
    std::vector<Item> m_items;
    std::vector<CCompiledPattern> m_patterns;
};
