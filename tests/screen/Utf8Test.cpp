/*
 * Tests CUtf8Decoder one byte at a time, round trips through AppendUtf8, and the cell widths from
 * CharCells, then the screen with modern.Utf8 on. The screen stores code points per cell, spreads
 * wide characters over two columns, joins combining marks to the cell before them, and holds a
 * partly received sequence between reads. Other tests cover what ends a held sequence (escape,
 * line end, telnet, local text, ResetInterpreter) and what happens to existing cells when the mode
 * is switched off.
 */
#include "ScreenFixture.h"

#include "screen/CharWidth.h"
#include "screen/Utf8Decoder.h"

#include <string>
#include <vector>

namespace {

constexpr char32_t FFFD = CUtf8Decoder::REPLACEMENT;

// Feed writes up to MAX_OUT code points into codes and returns how many it wrote. One byte can
// yield two of them: in "truncated then ascii", the byte "a" gives FFFD for the broken sequence
// and then 'a' itself. Flush returns true and sets last when an unfinished sequence is left at the
// end.
std::u32string Decode(const std::string& bytes) {
    CUtf8Decoder decoder;
    std::u32string out;
    char32_t codes[CUtf8Decoder::MAX_OUT];
    for (const char c : bytes) {
        const int n = decoder.Feed(static_cast<std::uint8_t>(c), codes);
        out.append(codes, codes + n);
    }
    char32_t last = 0;
    if (decoder.Flush(last)) {
        out += last;
    }
    return out;
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string codes;
};

// A truncated sequence whose bytes are valid so far becomes a single FFFD, while each byte that no
// valid sequence can have at that position is replaced on its own. Overlong forms, surrogates,
// values above U+10FFFF, F5 and FF are all handled this way. The byte that ends a truncated
// sequence is decoded afresh, never swallowed.
TEST(Utf8Decoder, DecodesValidFormsAndReplacesEachInvalidOneWithoutSwallowing) {
    const DecodeCase cases[] = {
        {"ascii", "az", U"az"},
        {"two bytes", "\xc3\xa9", U"\u00e9"},
        {"three bytes", "\xe2\x94\x80", U"\u2500"},
        {"four bytes", "\xf0\x9f\x98\x80", U"\U0001F600"},
        {"lowest and highest", "\xc2\x80\xf4\x8f\xbf\xbf", U"\u0080\U0010FFFF"},
        {"overlong two-byte lead",
         "\xc0\xaf"
         "a",
         {FFFD, FFFD, U'a'}},
        {"overlong three-byte",
         "\xe0\x80\xaf"
         "a",
         {FFFD, FFFD, FFFD, U'a'}},
        {"overlong four-byte", "\xf0\x8f\xbf\xbf", {FFFD, FFFD, FFFD, FFFD}},
        {"surrogate",
         "\xed\xa0\x80"
         "a",
         {FFFD, FFFD, FFFD, U'a'}},
        {"above U+10FFFF", "\xf4\x90\x80\x80", {FFFD, FFFD, FFFD, FFFD}},
        {"lead F5", "\xf5\x80", {FFFD, FFFD}},
        {"byte FF",
         "\xff"
         "a",
         {FFFD, U'a'}},
        {"stray continuation",
         "a\x80"
         "b",
         {U'a', FFFD, U'b'}},
        {"truncated then ascii",
         "\xe2\x94"
         "a",
         {FFFD, U'a'}},
        {"truncated then a new lead", "\xe2\xc3\xa9", {FFFD, U'\u00e9'}},
        {"truncated at the end", "a\xf0\x9f\x98", {U'a', FFFD}},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(Decode(c.bytes), c.codes) << c.name;
    }
}

// Each code point, from one byte up to U+10FFFF, must encode and then decode back to exactly
// itself.
TEST(Utf8Decoder, EncodesWhatItDecodes) {
    for (const char32_t code :
         {U'a', U'\u00e9', U'\u2500', U'\u65e5', U'\U0001F600', U'\U0010FFFF'}) {
        std::string bytes;
        AppendUtf8(bytes, code);
        EXPECT_EQ(Decode(bytes), std::u32string(1, code)) << static_cast<unsigned>(code);
    }
}

// Combining marks take 0 cells; East Asian wide, fullwidth and emoji take 2. U+303F takes 1
// although U+3000 takes 2.
TEST(Utf8Width, MarksAreZeroWideAndEastAsianAreTwo) {
    const std::pair<char32_t, int> cases[] = {
        {U'a', 1},      {U'\u00e9', 1}, {U'\u2500', 1},     {U'\u0416', 1},     {U'\u0301', 0},
        {U'\u20d7', 0}, {U'\u3099', 0}, {U'\u65e5', 2},     {U'\uac00', 2},     {U'\uff21', 2},
        {U'\u3000', 2}, {U'\u303f', 1}, {U'\U0001F600', 2}, {U'\U00020000', 2},
    };
    for (const auto& [code, cells] : cases) {
        EXPECT_EQ(CharCells(code), cells) << static_cast<unsigned>(code);
    }
}

class Utf8Screen : public ::testing::Test {
protected:
    Utf8Screen() {
        h.config.modern.Utf8 = 1;
        // The page is laid out as 80 columns by 24 rows of character cells.
        h.screen->Layout(80 * h.screen->ChWidth, 24 * h.screen->ChHeight);
    }
    std::string Text(int row) const { return h.screen->RowLineText(row); }
    std::u32string Cell(int row, int col) const { return h.screen->CellChars(row, col); }

    ScreenHarness h;
};

TEST_F(Utf8Screen, EverySplitOfAReadGivesTheSameRow) {
    const std::string line = "\xd0\x9f\xd1\x80\xd0\xb8 \xe6\x97\xa5 e\xcc\x81 \xf0\x9f\x98\x80 "
                             "\xe2\x94\x80\xc3\xa9";
    // Every split point from 0 to the full length is fed as two reads, so each cut through a
    // multi-byte sequence must be held and joined.
    for (std::size_t split = 0; split <= line.size(); ++split) {
        ScreenHarness fresh;
        fresh.config.modern.Utf8 = 1;
        fresh.Feed(line.substr(0, split));
        fresh.Feed(line.substr(split) + "\r\n");
        // The last record must start with the whole line; substr drops the " (repeated)" suffix
        // that a row given on before its end gets.
        EXPECT_EQ(fresh.screen->RowLineText(0), line) << "split at " << split;
        // A row given on before its end comes again, marked as repeated.
        EXPECT_EQ(fresh.lines.back().substr(0, line.size()), line) << "split at " << split;
    }
}

TEST_F(Utf8Screen, TruncatedSequenceEndsAtEscapeLineEndAndTelnet) {
    // "a E2 94" is cut by ESC, so it becomes one FFFD and bold applies to "b" at column 2; E2
    // before the line end becomes another FFFD. In the second line, FF F9 is taken as a telnet
    // command and removed, and the C3 held before it becomes a single FFFD.
    h.Feed("a\xe2\x94\x1b[1mb\xe2\r\nc\xc3\xff\xf9"
           "d\r\n");
    EXPECT_EQ(Text(0), "a\xef\xbf\xbd"
                       "b\xef\xbf\xbd");
    EXPECT_EQ(h.Attr(0, 2), ATTR_NORMAL | ATTR_BOLD);
    EXPECT_EQ(Text(1), "c\xef\xbf\xbd"
                       "d");
}

TEST_F(Utf8Screen, CellsHoldCodePointsWideCharactersTakeTwoAndMarksJoin) {
    // The wide character takes columns 0 and 1, with column 1 empty, and "x" goes to column 2. The
    // "e" at column 4 keeps three of its four marks, and the wide character with a mark at column
    // 6 leaves column 7 empty. The row is 8 columns long, and the recorded line also lacks the
    // fourth mark.
    h.Feed("\xe6\x97\xa5x e\xcc\x81\xcc\xa7\xcc\x88\xcc\x8a \xe6\x97\xa5\xcc\x81\r\n");
    EXPECT_EQ(Cell(0, 0), U"\u65e5");
    EXPECT_EQ(Cell(0, 1), U"");
    EXPECT_EQ(Cell(0, 2), U"x");
    // At most three marks stay on a cell.
    EXPECT_EQ(Cell(0, 4), U"e\u0301\u0327\u0308");
    EXPECT_EQ(Cell(0, 5), U" ");
    EXPECT_EQ(Cell(0, 6), U"\u65e5\u0301");
    EXPECT_EQ(Cell(0, 7), U"");
    EXPECT_EQ(h.screen->m_bufCol, 0);
    EXPECT_EQ(h.screen->RowString(0).size(), 8u);
    EXPECT_EQ(h.lines.front(), "\xe6\x97\xa5x e\xcc\x81\xcc\xa7\xcc\x88 \xe6\x97\xa5\xcc\x81");
}

TEST_F(Utf8Screen, WideCharacterThatWouldSplitWrapsWhole) {
    // 77 dots fill columns 0 to 76, and the first wide character fits in 77 and 78; the second
    // would need columns 79 and 80, so it moves whole to row 1.
    h.Feed(std::string(77, '.') + "\xe6\x97\xa5\xe6\x97\xa5");
    EXPECT_EQ(Text(0), std::string(77, '.') + "\xe6\x97\xa5");
    EXPECT_EQ(Text(1), "\xe6\x97\xa5");
}

TEST_F(Utf8Screen, OverwritingACodeCellWithAsciiForgetsItsCharacter) {
    // The character with a mark is overwritten by a plain one after the cursor returns home, so
    // the mark is gone; "x" then replaces the code cell, so no code point is left behind.
    h.Feed("\xc3\xa9\xcc\x81\x1b[0;0H\xc3\xa9"
           "b\r\n");
    EXPECT_EQ(Cell(0, 0), U"\u00e9");
    h.Feed("\x1b[0;0Hx");
    EXPECT_EQ(Text(0), "xb");
}

TEST_F(Utf8Screen, SideTablesMoveWithRowsThroughAFullScrollback) {
    // 50 lines go through a 20-row buffer, and every odd line holds a two-byte character. The
    // per-row code point tables must move with their rows as old rows leave, and CopyFrom must
    // bring them into the copy.
    ScreenHarness small(20);
    small.config.modern.Utf8 = 1;
    for (int i = 0; i < 50; ++i) {
        small.Feed("row " + std::to_string(i) + (i % 2 ? " \xd0\x96\r\n" : " z\r\n"));
    }
    const int last = small.screen->m_bufRow - 1;
    EXPECT_EQ(small.screen->RowLineText(last), "row 49 \xd0\x96");
    EXPECT_EQ(small.screen->RowLineText(last - 1), "row 48 z");
    EXPECT_EQ(small.screen->RowLineText(last - 2), "row 47 \xd0\x96");

    CMudScreen copy(small.config);
    copy.ApplyScrollLines();
    ASSERT_TRUE(copy.CopyFrom(*small.screen));
    EXPECT_EQ(copy.RowLineText(last), "row 49 \xd0\x96");
}

TEST_F(Utf8Screen, SelectionCopiesUtf8) {
    // Code point cells are copied back as UTF-8 bytes, and the completed row ends with "\r\n"
    // since the cursor row after it is empty.
    h.Feed("\xd0\x9f\xd1\x80\xd0\xb8 \xe6\x97\xa5!\r\n");
    h.screen->SelectAll();
    EXPECT_EQ(h.screen->SelectedText(), "\xd0\x9f\xd1\x80\xd0\xb8 \xe6\x97\xa5!\r\n");
}

TEST_F(Utf8Screen, LocalTextDoesNotJoinASequenceHeldFromTheServer) {
    // Local text forms its own sequences: its trailing E2 becomes one FFFD, and the server's held
    // D0 still joins the server's next byte 96.
    h.Feed("a\xd0");
    h.screen->AddLocalText("\xc3\xa9\xe2");
    h.Feed("\x96\r\n");
    EXPECT_EQ(Text(0), "a\xc3\xa9\xef\xbf\xbd\xd0\x96");
}

TEST_F(Utf8Screen, ResetForgetsAHeldSequence) {
    // The held D0 is dropped without a replacement, so the 96 that follows is a stray continuation
    // and gives the only FFFD.
    h.Feed("a\xd0");
    h.screen->ResetInterpreter();
    h.Feed("\x96\r\n");
    EXPECT_EQ(Text(0), "a\xef\xbf\xbd");
}

TEST_F(Utf8Screen, TurnedOffCellsBecomeBytesAndBytesAreCellsAgain) {
    h.Feed("\xc3\xa9\xe6\x97\xa5\r\n");
    ASSERT_TRUE(h.screen->HasCodeCells());
    h.config.modern.Utf8 = 0;
    h.Feed("\xc3\xa9\r\n");
    EXPECT_FALSE(h.screen->HasCodeCells());
    EXPECT_EQ(h.Row(0), "\xe9??");
    EXPECT_EQ(h.Row(1), "\xc3\xa9");
    EXPECT_EQ(h.lines.back(), "\xc3\xa9");
}

TEST_F(Utf8Screen, TurnedOffWhileASequenceIsHeldForgetsIt) {
    // The held D0 is forgotten once the mode is off, so 96 shows as a raw byte after "z".
    h.Feed("z\xd0");
    h.config.modern.Utf8 = 0;
    h.Feed("\x1b[0m\x96\r\n");
    EXPECT_FALSE(h.screen->HasCodeCells());
    EXPECT_EQ(h.Row(0), "z\x96");
}

TEST(Utf8Off, BytesStayCellsAndNoTableIsMade) {
    // Without UTF-8 mode every byte, a lone 0x80 included, is one cell, and the recorded line
    // keeps the bytes unchanged.
    ScreenHarness h;
    h.Feed("\xc3\xa9\xe6\x97\xa5\x80\r\n");
    EXPECT_FALSE(h.screen->HasCodeCells());
    EXPECT_EQ(h.Row(0), "\xc3\xa9\xe6\x97\xa5\x80");
    EXPECT_EQ(h.lines.front(), "\xc3\xa9\xe6\x97\xa5\x80");
}

} // namespace
