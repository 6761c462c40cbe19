/*
 * Checks how CMudScreen stores incoming text: the lines it hands over, CR and LF handling, smiley
 * cells, wrapping, the sliding buffer window, page scrolling and scrollback, resizing, pausing and
 * discarded records. Each test builds a fresh ScreenHarness, feeds it text through Feed or
 * AddText, then reads rows, attributes and cursor fields. The number passed to ScreenHarness gives
 * a smaller buffer, so the window slides after a few lines.
 */
#include "ScreenFixture.h"

namespace {

using Lines = std::vector<std::string>;

// An unfinished row is handed over as soon as it is seen. When its line ends it is handed over
// again in full, marked (repeated).
TEST(Lines, UnfinishedLineIsHandedOverAgainWhenComplete) {
    ScreenHarness h;
    h.Feed("abc");
    EXPECT_EQ(h.lines, Lines{"abc"});
    h.Feed("def\r\n");
    EXPECT_EQ(h.lines, (Lines{"abc", "abcdef (repeated)"}));
    h.Feed("ghi\r\n");
    EXPECT_EQ(h.lines, (Lines{"abc", "abcdef (repeated)", "ghi"}));
}

// After 30 lines the 11-row window has slid, yet a prompt completed by a later chunk is still
// marked (repeated).
TEST(Lines, RepeatedFlagSurvivesTheSlidingWindow) {
    ScreenHarness h(11);
    for (int i = 0; i < 30; ++i) {
        h.Feed("line\r\n");
    }
    h.lines.clear();
    h.Feed("prompt> ");
    h.Feed("look\r\n");
    h.Feed("next\r\n");
    EXPECT_EQ(h.lines, (Lines{"prompt> ", "prompt> look (repeated)", "next"}));
}

// With AppendCR a bare CR is ignored, so a and b share row 0; without it the CR returns to column
// 0 and b overwrites a. Either way the LF moves to buffer row 1.
TEST(Lines, CarriageReturnWithAndWithoutAppendCR) {
    struct {
        int appendCR;
        const char* row0;
        int bufRow;
    } cases[] = {{1, "ab", 1}, {0, "b", 1}};
    for (const auto& c : cases) {
        ScreenHarness h;
        h.config.AppendCR = c.appendCR;
        h.Feed("a\rb\n");
        EXPECT_EQ(h.Row(0), c.row0);
        EXPECT_EQ(h.screen->m_bufRow, c.bufRow);
    }
    // Without AppendCR a bare LF keeps the column.
    ScreenHarness h;
    h.config.AppendCR = 0;
    h.Feed("ab\ncd");
    // c lands at column 2 of row 1, and Row reads empty there because the first cells were never
    // written, so RowText is checked directly.
    EXPECT_EQ(h.Row(1), "");
    EXPECT_EQ(h.screen->RowText(1)[2], 'c');
}

TEST(Lines, EmptyRowsAreNotHandedOver) {
    ScreenHarness h;
    // Blank rows produce no line; only x is handed over.
    h.Feed("\r\n\r\nx\r\n\r\n");
    EXPECT_EQ(h.lines, Lines{"x"});
}

// With Smileys on, a recognised pair becomes one '*' cell carrying that smiley's attribute. ;( and
// a pair split by a space stay as typed.
TEST(Lines, SmileysReplaceTheirFirstCharacter) {
    struct {
        const char* text;
        const char* row;
        int col;
        std::uint32_t attr;
    } cases[] = {
        {"hi :)", "hi *", 3, ATTR_SMILEY_SMILE},
        {"a;)", "a*", 1, ATTR_SMILEY_WINK},
        {":(", "*", 0, ATTR_SMILEY_FROWN},
        {":D", "*", 0, ATTR_SMILEY_GRIN},
        {":o", "*", 0, ATTR_SMILEY_GASP},
        {":O", "*", 0, ATTR_SMILEY_GASP},
        {":p", "*", 0, ATTR_SMILEY_TONGUE},
        {":X", "*", 0, ATTR_SMILEY_CROSS},
        {";(", ";(", 1, ATTR_NORMAL},
        {": )", ": )", 2, ATTR_NORMAL},
    };
    for (const auto& c : cases) {
        ScreenHarness h;
        h.config.Smileys = 1;
        h.Feed(c.text);
        EXPECT_EQ(h.Row(0), c.row) << c.text;
        EXPECT_EQ(h.Attr(0, c.col), c.attr) << c.text;
    }
    ScreenHarness off;
    off.Feed("hi :)");
    EXPECT_EQ(off.Row(0), "hi :)");
    // A two-character smiley takes one cell, but the page column still moves by two.
    ScreenHarness cols;
    cols.config.Smileys = 1;
    cols.Feed(":)x");
    EXPECT_EQ(cols.Row(0), "*x");
    EXPECT_EQ(cols.screen->m_bufCol, 2);
    EXPECT_EQ(cols.screen->m_cursorCol, 3);
}

// Sixteen lines into an 11-row buffer keep only the newest: rows 0 to 9 hold L6 to L15, and row 10
// is the empty current row.
TEST(Buffer, SlidingWindowKeepsTheNewestRows) {
    ScreenHarness h(11);
    for (int i = 0; i < 16; ++i) {
        h.Feed("L" + std::to_string(i) + "\r\n");
    }
    EXPECT_EQ(h.screen->m_bufRow, 10);
    EXPECT_EQ(h.Row(0), "L6");
    EXPECT_EQ(h.Row(9), "L15");
    EXPECT_EQ(h.Row(10), "");
    EXPECT_EQ(h.screen->m_baseRow, 0);
    EXPECT_EQ(h.screen->VisRows, 11);
}

// Thirty lines on the 24-row page leave the cursor on page row 23 with the page base at 30 - 23 =
// 7.
TEST(Buffer, PageScrollsWhenTheCursorReachesTheBottom) {
    ScreenHarness h;
    for (int i = 0; i < 30; ++i) {
        h.Feed("x\r\n");
    }
    EXPECT_EQ(h.screen->m_bufRow, 30);
    EXPECT_EQ(h.screen->m_cursorRow, 23);
    EXPECT_EQ(h.screen->m_baseRow, 7);
}

// Without AutoWrap, text past the buffer's 132 columns keeps overwriting the last one, so row 0 is
// the first 131 letters plus the final letter. With AutoWrap, the 200 letters break at the
// 80-column page width into rows of 80, 80 and 40.
TEST(Buffer, LongLinesWithAndWithoutAutoWrap) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    ScreenHarness off;
    off.config.AutoWrap = 0;
    off.Feed(text);
    EXPECT_EQ(off.Row(0), text.substr(0, 131) + text.back());
    EXPECT_EQ(off.screen->m_bufRow, 0);

    ScreenHarness on;
    on.Feed(text);
    EXPECT_EQ(on.Row(0), text.substr(0, 80));
    EXPECT_EQ(on.Row(1), text.substr(80, 80));
    EXPECT_EQ(on.Row(2), text.substr(160));
}

TEST(Buffer, TextRunsSplitByColoursTabsAndIgnoredReturns) {
    const std::string as(78, 'a');
    // A colour change just before the wrap point: the run after it wraps in the middle.
    ScreenHarness colour;
    // The colour change splits the text into two runs, yet b and c still fill columns 78 and 79,
    // and d wraps to row 1 with the new attribute.
    colour.Feed(as + "\x1b[31mbcd");
    EXPECT_EQ(colour.Row(0), as + "bc");
    EXPECT_EQ(colour.Row(1), "d");
    EXPECT_EQ(colour.Attr(0, 77), ATTR_NORMAL);
    EXPECT_EQ(colour.Attr(0, 78), colour.Attr(1, 0));
    EXPECT_NE(colour.Attr(1, 0), ATTR_NORMAL);
    EXPECT_EQ(colour.screen->m_cursorCol, 1);

    // A tab leaves the cursor past the page's last column: the next byte wraps at once.
    ScreenHarness tab;
    tab.Feed(std::string(79, 'a') + "\tx");
    EXPECT_EQ(tab.Row(0), std::string(79, 'a') + " x");
    EXPECT_EQ(tab.screen->m_bufRow, 1);
    EXPECT_EQ(tab.screen->m_cursorCol, 0);

    // Without wrapping the cursor stops at the buffer's last column.
    ScreenHarness off;
    off.config.AutoWrap = 0;
    // Both cursors stop at column 131, and the b run writes up to it, so 100 a's are followed by
    // 32 b's.
    off.Feed(std::string(100, 'a') + "\x1b[32m" + std::string(100, 'b'));
    EXPECT_EQ(off.screen->m_bufCol, 131);
    EXPECT_EQ(off.screen->m_cursorCol, 131);
    EXPECT_EQ(off.Row(0), std::string(100, 'a') + std::string(32, 'b'));

    // A return that appending CR ignores does not part a smiley's two bytes.
    ScreenHarness smiley;
    smiley.config.Smileys = 1;
    smiley.Feed("a:\r)");
    EXPECT_EQ(smiley.Row(0), "a*");
    EXPECT_EQ(smiley.Attr(0, 1), ATTR_SMILEY_SMILE);
}

TEST(Buffer, RebuildForgetsTheLastCompletedRowAndFitsThePage) {
    ScreenHarness h;
    // 81*7 by 50*15 pixels gives a 50-row page, using the 7 by 15 cell that the debug lines below
    // report.
    h.screen->Layout(81 * 7, 50 * 15);
    EXPECT_EQ(h.screen->VisRows, 50);
    h.Feed("abc");
    // Rebuilding to 20 rows shrinks the page and region to fit and forgets the unfinished abc. The
    // next abc is therefore handed over as a new line, not as a repeat.
    h.config.ScrollLines = "20";
    h.screen->ApplyScrollLines();
    EXPECT_EQ(h.screen->NumRows, 20);
    EXPECT_EQ(h.screen->VisRows, 20);
    EXPECT_LE(h.screen->m_regionBottom, 20);
    h.Feed("abc");
    EXPECT_EQ(h.lines, (Lines{"abc", "abc"}));
    // Sizes of ten rows or fewer, and the same size, leave the buffer alone.
    h.config.ScrollLines = "10";
    h.screen->ApplyScrollLines();
    EXPECT_EQ(h.screen->NumRows, 20);
    EXPECT_EQ(h.Row(0), "abc");
}

// After 40 lines the cursor is on buffer row 40. The 40 by 10 layout puts the base at 31, so the
// cursor sits on the bottom page row 9, and the region bottom follows VisRows. With ClientDebug
// on, Layout reports the cell, buffer and page sizes as status lines.
TEST(Buffer, LayoutAnchorsTheCursorRowAtTheBottom) {
    ScreenHarness h;
    for (int i = 0; i < 40; ++i) {
        h.Feed("r" + std::to_string(i) + "\r\n");
    }
    h.screen->Layout(40 * 7, 10 * 15);
    const CMudScreen& s = *h.screen;
    EXPECT_EQ(s.VisCols, 40);
    EXPECT_EQ(s.VisRows, 10);
    EXPECT_EQ(s.m_baseRow, 31);
    EXPECT_EQ(s.m_cursorRow, 9);
    EXPECT_EQ(s.m_regionBottom, 10);
    h.config.ClientDebug = 1;
    h.screen->Layout(1, 1); // never smaller than one cell
    EXPECT_EQ(s.VisRows, 1);
    EXPECT_EQ(s.VisCols, 1);
    EXPECT_EQ(h.status, (Lines{"ChWidth: 7  ChHeight: 15", "NumRows: 200  NumCols: 132",
                               "VisRows: 1  VisCols: 1"}));
}

// PageUp and PageDown move m_baseRow by the given count. Paging back sets m_scrolledBack, and
// reaching the live base clears it. PageUp stops at 0, and any new line returns to the live page,
// now one row further down.
TEST(Buffer, ScrollingBackAndReturningToLive) {
    ScreenHarness h;
    for (int i = 0; i < 100; ++i) {
        h.Feed("x\r\n");
    }
    const int live = h.screen->m_baseRow;
    h.screen->PageUp(true, 24);
    EXPECT_TRUE(h.screen->m_scrolledBack);
    EXPECT_EQ(h.screen->m_baseRow, live - 24);
    h.screen->PageDown(true, 10);
    EXPECT_EQ(h.screen->m_baseRow, live - 14);
    h.screen->PageDown(true, 24);
    EXPECT_FALSE(h.screen->m_scrolledBack);
    EXPECT_EQ(h.screen->m_baseRow, live);
    h.screen->PageUp(true, 500);
    EXPECT_EQ(h.screen->m_baseRow, 0);
    h.Feed("y\r\n"); // a new line brings the live page back
    EXPECT_FALSE(h.screen->m_scrolledBack);
    EXPECT_EQ(h.screen->m_baseRow, live + 1);
}

// While paused, Feed returns ECHO_PAUSED and nothing is drawn; after resuming, Drain draws the
// held text.
TEST(Pause, TextWaitsAndIsShownOnResume) {
    ScreenHarness h;
    h.screen->TogglePause();
    EXPECT_EQ(h.Feed("abc"), ECHO_PAUSED);
    EXPECT_EQ(h.Row(0), "");
    h.screen->TogglePause();
    h.Drain();
    EXPECT_EQ(h.Row(0), "abc ");
}

// Held paused input stays within MAX_PAUSED_PENDING plus one chunk, however much more arrives.
TEST(Pause, HeldTextIsBounded) {
    ScreenHarness h;
    h.screen->TogglePause();
    const std::string chunk(2047, 'z');
    for (std::size_t sent = 0; sent < 2 * CMudScreen::MAX_PAUSED_PENDING; sent += chunk.size()) {
        h.screen->AddText(chunk);
        ASSERT_LE(h.screen->PendingLength(), CMudScreen::MAX_PAUSED_PENDING + chunk.size());
    }
}

// With m_discardRecords set, two completed lines leave a single record to pop.
TEST(Records, OtherScreensDiscardTheirRecords) {
    ScreenHarness h;
    h.screen->m_discardRecords = true;
    h.screen->AddText("one\r\n");
    h.screen->AddText("two\r\n");
    int count = 0;
    while (h.screen->PopRecord()) {
        ++count;
    }
    EXPECT_EQ(count, 1);
}

} // namespace
