// A pattern list walks only the patterns its literal index picks for a line; whatever it
// picks, the matches, their order and the capture slots must be those of trying every
// pattern in turn.

#include "automation/PatternList.h"
#include "profile/Records.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <random>
#include <string>
#include <vector>

namespace {

struct Outcome {
    std::vector<std::size_t> matched;
    CaptureSlots captures;
};

std::list<GagRec> Gags(const std::vector<std::string>& patterns) {
    std::list<GagRec> gags;
    for (const std::string& pattern : patterns) {
        gags.push_back(GagRec{pattern});
    }
    return gags;
}

Outcome EveryPattern(const std::vector<std::string>& patterns, const std::string& line) {
    Outcome out;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (CCompiledPattern(patterns[i]).Match(line, out.captures)) {
            out.matched.push_back(i);
        }
    }
    return out;
}

Outcome Candidates(const CPatternList<GagRec>& list, const std::string& line) {
    Outcome out;
    list.ForCandidates(line, [&](std::size_t i) {
        if (list.Match(i, line, out.captures)) {
            out.matched.push_back(i);
        }
        return true;
    });
    return out;
}

// Every line against the whole list, each pattern also as the only one of its list (alone
// it may get another key than among the others).
void ExpectSameAsEveryPattern(const std::vector<std::string>& patterns,
                              const std::vector<std::string>& lines) {
    const std::list<GagRec> gags = Gags(patterns);
    CPatternList<GagRec> list;
    list.Refresh(gags, CPatternList<GagRec>::NO_SCAN);
    for (const std::string& line : lines) {
        const Outcome expected = EveryPattern(patterns, line);
        const Outcome got = Candidates(list, line);
        EXPECT_EQ(got.matched, expected.matched) << "line '" << line << "'";
        for (std::size_t slot = 0; slot < CaptureSlots::COUNT; ++slot) {
            EXPECT_EQ(got.captures[slot], expected.captures[slot])
                << "line '" << line << "' slot " << slot;
        }
    }
    for (const std::string& pattern : patterns) {
        const std::list<GagRec> single = Gags({pattern});
        CPatternList<GagRec> alone;
        alone.Refresh(single, CPatternList<GagRec>::NO_SCAN);
        for (const std::string& line : lines) {
            EXPECT_EQ(Candidates(alone, line).matched, EveryPattern({pattern}, line).matched)
                << "'" << pattern << "' alone against '" << line << "'";
        }
    }
}

TEST(PatternList, PicksEveryPatternThatMatches) {
    const std::vector<std::string> patterns = {
        // Wildcards at the ends, adjacent wildcards, no literal text at all.
        "%1",
        "^%1",
        "%1%2",
        "%1%2bell",
        "tells%1",
        "%1 tells you %2",
        "^%1 hits",
        // Empty patterns and anchors.
        "",
        "^",
        "^You",
        "b^",
        "^^ab",
        // Literal pieces of one to five bytes, at both ends of the line.
        "a%1b",
        "ab%1cd",
        "abc%1def",
        "x%1y",
        "abc%1",
        "ab",
        "abcde",
        "hungry",
        "1234",
        // Repeated pieces and a digit used twice.
        "ab%1ab",
        "abab",
        "cd%1cd%1cd",
        "%1 and %1",
        "zz%1%2zz",
        // Percent signs that are literal text.
        "100%",
        "5%x %1",
        "%%1",
        "%",
        "%a%",
        "ab%",
        // Case: only the exact bytes match.
        "You",
        "TELLS",
        "Hungry",
        // Bytes of 128 and above.
        "\xc3\xa9%1\xc3\xbc",
        "\xff\xfe",
        "%1\x80\x81\x82\x83",
        "\x80\x81",
    };
    const std::vector<std::string> lines = {
        "",
        "You are hungry.\r\n",
        " You are hungry.",
        "you are HUNGRY",
        "Bob tells you hi there\r\n",
        "Orc hits you",
        "axxbyyb",
        "abc",
        "abcd",
        "abcxxdef",
        "abcdef",
        "ab xx cd ab",
        "ababab",
        "cd1cd2cd",
        "a and b",
        "zzzz",
        "zzazz",
        "100%",
        "5%x done",
        "%1",
        "%%",
        "ab^",
        "^^abc",
        "1234",
        "123",
        "TELLS tells",
        "ring the bell",
        "\xc3\xa9t\xc3\xbc",
        "\xff\xfe\xff",
        "a\x80\x81\x82\x83",
        "a\x80\x81",
    };
    ExpectSameAsEveryPattern(patterns, lines);
}

TEST(PatternList, AgreesWithEveryPatternOnRandomText) {
    // A small alphabet makes many near misses; more patterns than one bit-set word, many of
    // them picked for one line.
    constexpr std::array<const char*, 9> PIECES = {"a",  "b", "ab",   " ", "%1",
                                                   "%2", "^", "\x80", "%"};
    constexpr std::size_t PATTERNS = 300;
    constexpr std::size_t LINES = 300;
    constexpr std::size_t MAX_PIECES = 7;
    std::mt19937 random(7);
    const auto make = [&](bool pattern) {
        std::string text;
        const std::size_t pieces = random() % MAX_PIECES;
        for (std::size_t i = 0; i < pieces; ++i) {
            const std::string piece = PIECES[random() % PIECES.size()];
            text += pattern || piece[0] != '%' ? piece : piece.substr(1);
        }
        return text;
    };
    std::vector<std::string> patterns;
    for (std::size_t i = 0; i < PATTERNS; ++i) {
        patterns.push_back(make(true));
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < LINES; ++i) {
        lines.push_back(make(false));
    }
    const std::list<GagRec> gags = Gags(patterns);
    CPatternList<GagRec> list;
    list.Refresh(gags, CPatternList<GagRec>::NO_SCAN);
    for (const std::string& line : lines) {
        EXPECT_EQ(Candidates(list, line).matched, EveryPattern(patterns, line).matched)
            << "line '" << line << "'";
    }
}

TEST(PatternList, FollowsEditsOfTheList) {
    // More patterns than the candidate set holds inline.
    constexpr int MANY = 5000;
    std::list<GagRec> gags;
    for (int i = 0; i < MANY; ++i) {
        gags.push_back(GagRec{"goblin " + std::to_string(i) + " hits"});
    }
    CPatternList<GagRec> list;
    list.Refresh(gags, CPatternList<GagRec>::NO_SCAN);
    EXPECT_EQ(Candidates(list, "a goblin 4321 hits you").matched, std::vector<std::size_t>{4321});

    // A pattern edited in place, one removed before it, and one added at the head.
    std::next(gags.begin(), 4321)->pattern = "troll %1 hits";
    gags.erase(gags.begin());
    gags.push_front(GagRec{"%1 hits you"});
    list.Refresh(gags, CPatternList<GagRec>::NO_SCAN);
    EXPECT_EQ(Candidates(list, "a goblin 4321 hits you").matched, std::vector<std::size_t>{0});
    EXPECT_EQ(Candidates(list, "the troll 7 hits").matched, std::vector<std::size_t>{4321});
}

} // namespace
