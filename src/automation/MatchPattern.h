#pragma once

#include "automation/PatternFilter.h"
#include "input/CaptureSlots.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A pattern of triggers, gags and hilites taken apart once: literal segments with the
// wildcards %0 to %9 between them, and an optional leading "^" anchor. Matching is byte
// for byte and case-sensitive; each wildcard takes the shortest text that lets the next
// segment match, and a pattern is never anchored at its end.
class CCompiledPattern {
public:
    explicit CCompiledPattern(std::string_view pattern);

    // True on a match; then every wildcard the pattern binds is copied into its slot
    // (a digit used twice keeps its last binding) and the other slots keep their text.
    bool Match(std::string_view text, CaptureSlots& captures) const;
    // False only when the text cannot match: one of the literal segments is missing.
    bool MayMatch(const CLineSignature& line) const { return m_filter.MayMatch(line); }
    const CPatternFilter& Filter() const { return m_filter; }

    const std::string& Source() const { return m_source; }
    // The literal text between the wildcards, in order (empty ones included).
    const std::vector<std::string>& Segments() const { return m_segments; }

private:
    std::string m_source;
    bool m_anchored = false;
    // One more segment than wildcards: segment i comes before wildcard i.
    std::vector<std::string> m_segments;
    std::vector<std::size_t> m_wildcards;
    CPatternFilter m_filter;
};

// Matches text against a pattern and fills the capture slots (see CCompiledPattern).
bool MatchPattern(std::string_view text, std::string_view pattern, CaptureSlots& captures);
