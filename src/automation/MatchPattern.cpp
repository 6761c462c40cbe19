/*
 * Compiles a trigger pattern into literal segments and numbered wildcards, then matches text
 * against it from left to right. The constructor splits the source once and builds the literal
 * filter from the segments. Match walks the segments with find, binds the text between them, and
 * writes the captures only after the whole pattern has matched. MatchPattern compiles the pattern
 * anew on every call.
 */
#include "automation/MatchPattern.h"

#include "common/CharClass.h"

namespace {

constexpr char ANCHOR = '^';
constexpr char WILDCARD = '%';

} // namespace

CCompiledPattern::CCompiledPattern(std::string_view pattern) : m_source(pattern) {
    std::size_t i = 0;
    if (!pattern.empty() && pattern[0] == ANCHOR) {
        m_anchored = true;
        i = 1;
    }
    std::string segment;
    for (; i < pattern.size(); ++i) {
        // A percent sign not followed by a digit is a literal percent sign.
        if (pattern[i] == WILDCARD && i + 1 < pattern.size() && IsDigit(pattern[i + 1])) {
            m_segments.push_back(std::move(segment));
            segment.clear();
            m_wildcards.push_back(static_cast<std::size_t>(pattern[i + 1] - '0'));
            ++i;
            continue;
        }
        segment += pattern[i];
    }
    // The trailing segment is pushed even when it is empty, so there is always one more segment
    // than wildcards: "%1 hits" gives the segments "" and " hits".
    m_segments.push_back(std::move(segment));
    m_filter = CPatternFilter::For(m_segments);
}

bool CCompiledPattern::Match(std::string_view text, CaptureSlots& captures) const {
    std::size_t pos = 0;
    const std::string& first = m_segments.front();
    if (m_anchored) {
        if (!text.starts_with(first)) {
            return false;
        }
    } else {
        if (text.empty()) {
            return false;
        }
        // Unanchored, only the leftmost occurrence of the first segment is tried; a failure
        // further on does not retry at a later position.
        pos = text.find(first);
        if (pos == std::string_view::npos) {
            return false;
        }
    }
    pos += first.size();

    std::array<std::string_view, CaptureSlots::COUNT> bound{};
    const std::size_t wildcards = m_wildcards.size();
    for (std::size_t w = 0; w < wildcards; ++w) {
        // A segment that used up the text leaves this wildcard with nothing to take.
        if (pos >= text.size()) {
            return false;
        }
        const std::string& next = m_segments[w + 1];
        if (w + 1 == wildcards && next.empty()) {
            bound[m_wildcards[w]] = text.substr(pos);
            pos = text.size();
            break;
        }
        // Each wildcard takes the text up to the first following occurrence of the next segment.
        // For "%1 says %2" on "Al says hi", %1 binds "Al" and pos becomes 8; the final %2 then
        // takes "hi".
        const std::size_t at = text.find(next, pos);
        if (at == std::string_view::npos) {
            return false;
        }
        bound[m_wildcards[w]] = text.substr(pos, at - pos);
        pos = at + next.size();
    }
    // Captures are written only here, so a failed match leaves every slot untouched.
    for (std::size_t w = 0; w < wildcards; ++w) {
        const std::size_t slot = m_wildcards[w];
        captures.Set(slot, bound[slot]);
    }
    return true;
}

bool MatchPattern(std::string_view text, std::string_view pattern, CaptureSlots& captures) {
    return CCompiledPattern(pattern).Match(text, captures);
}
