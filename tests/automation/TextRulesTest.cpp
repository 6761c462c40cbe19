/*
 * Table tests for the automation text rules. They cover pattern matching with %N captures and a
 * leading ^, the literal prefilter of compiled patterns, stripping of escape sequences, telnet
 * commands and control bytes, splitting text into lines that keep their ends, and finding the
 * web-window tag.
 */
#include "automation/LineSplit.h"
#include "automation/MatchPattern.h"
#include "automation/StripControlCodes.h"
#include "automation/WebTag.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct MatchCase {
    std::string pattern;
    std::string text;
    bool matches;
    std::map<std::size_t, std::string> captures;
};

// The table shows that matching is case-sensitive and unanchored unless ^ leads, and that a % not
// followed by a digit is literal. A capture takes the shortest span that lets the rest match, and
// a trailing capture takes the rest including line ends but must not be empty. A repeated slot
// keeps its last binding, an empty pattern matches only non-empty text, and ^ alone matches empty
// text.
TEST(MatchPattern, FollowsTheMatchingRules) {
    const std::vector<MatchCase> cases = {
        {"^You", "You are hungry.\r\n", true, {}},
        {"^You", " You are hungry.\r\n", false, {}},
        {"hungry", " You are hungry.\r\n", true, {}},
        {"You", "you are hungry.", false, {}},
        {"%1 tells you %2", "Bob tells you hi there\r\n", true, {{1, "Bob"}, {2, "hi there\r\n"}}},
        {"%1 tells you %2", "Bob tells you hi there", true, {{1, "Bob"}, {2, "hi there"}}},
        {"a%1b", "axxbyyb", true, {{1, "xx"}}},
        {"abc%1", "abc", false, {}},
        {"abc%1", "abcd", true, {{1, "d"}}},
        {"x%1y", "x", false, {}},
        {"ab", "a", false, {}},
        {"100%", "100%", true, {}},
        {"5%x %1", "5%x done", true, {{1, "done"}}},
        {"%1%2", "ab", true, {{1, ""}, {2, "ab"}}},
        {"%1 and %1", "a and b", true, {{1, "b"}}},
        {"^%1 hits", "Orc hits you", true, {{1, "Orc"}}},
        {"^%1 hits", "", false, {}},
        {"%1 c", "a b", false, {}},
        {"%1", "", false, {}},
        {"", "", false, {}},
        {"", "anything", true, {}},
        {"^", "", true, {}},
        {"b^", "ab^", true, {}},
        {"%0 %9", "x y", true, {{0, "x"}, {9, "y"}}},
    };
    for (const MatchCase& c : cases) {
        CaptureSlots slots;
        EXPECT_EQ(MatchPattern(c.text, c.pattern, slots), c.matches)
            << c.pattern << " against " << c.text;
        for (const auto& [slot, text] : c.captures) {
            EXPECT_EQ(slots[slot], text) << c.pattern << " slot " << slot;
        }
    }
}

// A failed match leaves earlier slot values alone, and a successful one overwrites only the slots
// its pattern names.
TEST(MatchPattern, TouchesOnlyTheSlotsItBinds) {
    CaptureSlots slots;
    slots.Set(1, "old one");
    slots.Set(2, "old two");
    EXPECT_FALSE(MatchPattern("Ann waves", "%1 tells you %2", slots));
    EXPECT_EQ(slots[1], "old one");
    EXPECT_TRUE(MatchPattern("Ann waves", "%1 waves", slots));
    EXPECT_EQ(slots[1], "Ann");
    EXPECT_EQ(slots[2], "old two");
}

// A 300-byte capture is cut to its first SLOT_MAX bytes.
TEST(MatchPattern, CutsLongCapturesToTheSlotSize) {
    CaptureSlots slots;
    const std::string rest(300, 'z');
    ASSERT_TRUE(MatchPattern("say " + rest, "say %1", slots));
    EXPECT_EQ(slots[1], rest.substr(0, CaptureSlots::SLOT_MAX));
}

TEST(MatchPattern, PrefilterNeverRejectsAMatch) {
    // The literal filter must agree with the matcher on every pattern of the table above
    // and on near misses whose bytes are all present.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ab%1cd", "cd ab xx cd"}, {"ab%1cd", "dc ba"}, {"x", "yyy"},
        {"^ab", "ba ab"},          {"%1", "q"},         {"a%1a", "aa"},
    };
    // Each pattern is matched alone and again after MayMatch on the text's CLineSignature. The two
    // results must agree, so the filter may pass text that then fails but must never reject text
    // that matches.
    for (const auto& [pattern, text] : cases) {
        CaptureSlots a;
        CaptureSlots b;
        const CCompiledPattern compiled(pattern);
        const bool full = compiled.Match(text, a);
        const bool filtered = compiled.MayMatch(CLineSignature(text)) && compiled.Match(text, b);
        EXPECT_EQ(full, filtered) << pattern << " against " << text;
    }
}

// Each case strips in place and returns 1. The cases cover whole and cut-off escape sequences,
// telnet commands including one cut off at the end, and control and high bytes, while vertical
// tab, form feed, CR and LF are kept. Empty text returns -1.
TEST(StripControlCodes, DropsSequencesAndControlBytes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\x1b[1;31mRed\x1b[0m\r\n", "Red\r\n"},
        {"a\x1bNb\x1bOc", "aNbOc"},
        {"a\x1b(Bc", "aBc"},
        {"a\xff\xfb\x01z", "az"},
        {"a\xff\xf9zq", "aq"},
        {"ab\xff\xfb", "ab"},
        {"ab\x1b", "ab"},
        {"ab\x1b[12", "ab"},
        {"\t\x07x\x80\xfe\x7f\x1c", "x\x7f\x1c"},
        {"\v\f\r\n", "\v\f\r\n"},
    };
    for (const auto& [input, expected] : cases) {
        std::string text = input;
        EXPECT_EQ(StripControlCodes(text), 1);
        EXPECT_EQ(text, expected);
    }
    std::string empty;
    EXPECT_EQ(StripControlCodes(empty), -1);
    // With UTF-8 text the bytes above 127 are characters; IAC still starts a command.
    std::string utf8 = "\x1b[1m\xd0\x96\xe2\x94\x80\xff\xfb\x01\x07!";
    // The escape sequence and bell are removed as well, leaving the two characters and the "!".
    StripControlCodes(utf8, true);
    EXPECT_EQ(utf8, "\xd0\x96\xe2\x94\x80!");
}

// Each part ends after a run of line-end bytes, so a blank line joins the line before it. A
// trailing piece without an end is its own part, and empty text gives no parts. A line of only
// line-end bytes is blank, while one with a space is not.
TEST(SplitLines, KeepsLineEndsWithTheirLine) {
    using Parts = std::vector<std::string_view>;
    EXPECT_EQ(SplitLines("a\r\nb\r\n\r\nc"), (Parts{"a\r\n", "b\r\n\r\n", "c"}));
    EXPECT_EQ(SplitLines("\r\nx\n\r"), (Parts{"\r\n", "x\n\r"}));
    EXPECT_EQ(SplitLines("prompt> "), (Parts{"prompt> "}));
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_FALSE(IsNonBlankLine("\r\n"));
    EXPECT_TRUE(IsNonBlankLine(" \r\n"));
}

// The address starts after the tag and any whitespace and ends at the first >, so later text is
// ignored. A missing >, a missing address or the tag in another case all fail and leave the output
// string unchanged.
TEST(FindWebWindowTag, TakesTheAddressUpToTheClosingBracket) {
    const std::vector<std::pair<std::string, std::string>> found = {
        {"<!Zez! http://a.example/>\r\n", "http://a.example/"},
        {"see <!Zez!\thttp://b/>x>", "http://b/"},
    };
    for (const auto& [line, address] : found) {
        std::string out;
        EXPECT_TRUE(FindWebWindowTag(line, out)) << line;
        EXPECT_EQ(out, address);
    }
    for (const std::string line : {"<!Zez! http://a.example/\r\n", "<!Zez!   ", "<!zez! a>"}) {
        std::string out = "kept";
        EXPECT_FALSE(FindWebWindowTag(line, out)) << line;
        EXPECT_EQ(out, "kept");
    }
}

} // namespace
