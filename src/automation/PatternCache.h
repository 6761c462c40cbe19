#pragma once

#include "automation/MatchPattern.h"
#include "automation/PatternFilter.h"

#include <cstddef>
#include <string>
#include <vector>

// The compiled patterns of one list, by position. A list may be edited at any time, so a
// use compares the stored source with the record's pattern and compiles it anew when they
// differ. Within one scan (a chunk or a drain, numbered by scan) a pattern already
// compared is taken again while its text stays where it was. The filters are kept apart
// from the compiled patterns, so that testing a long list touches little memory.
class CPatternCache {
public:
    // No scan: every use compares.
    static constexpr unsigned NO_SCAN = 0;

    // False only when the text cannot match the pattern at that position.
    bool MayMatch(std::size_t index, const std::string& pattern, unsigned scan,
                  const CLineSignature& line) {
        return Refresh(index, pattern, scan).MayMatch(line);
    }
    // The full match, after MayMatch for the same position.
    bool Match(std::size_t index, std::string_view text, CaptureSlots& captures) const {
        return m_patterns[index].Match(text, captures);
    }

private:
    struct Check {
        unsigned scan = NO_SCAN;
        const char* data = nullptr;
        std::size_t size = 0;
        CPatternFilter filter;
    };

    const CPatternFilter& Refresh(std::size_t index, const std::string& pattern, unsigned scan) {
        if (index >= m_checks.size()) {
            m_checks.resize(index + 1);
            m_patterns.resize(index + 1, CCompiledPattern({}));
        }
        Check& check = m_checks[index];
        if (scan != NO_SCAN && check.scan == scan && check.data == pattern.data() &&
            check.size == pattern.size()) {
            return check.filter;
        }
        if (m_patterns[index].Source() != pattern) {
            m_patterns[index] = CCompiledPattern(pattern);
        }
        check.scan = scan;
        check.data = pattern.data();
        check.size = pattern.size();
        check.filter = m_patterns[index].Filter();
        return check.filter;
    }

    std::vector<Check> m_checks;
    std::vector<CCompiledPattern> m_patterns;
};
