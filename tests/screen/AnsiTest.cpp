/*
 * Drives a CMudScreen through ScreenHarness with ANSI, VT52 and control bytes, then checks the
 * current attribute, cursor fields, stored rows and cell attributes, queued replies and bell
 * sounds. Each case builds a fresh harness, so no state carries from one input to the next.
 * Several tables run every input twice, whole and one byte at a time, to show that a sequence cut
 * across Feed calls parses the same. The bell tests move the harness clock, now, by
 * BELL_MIN_INTERVAL to step past the rate limit.
 */
#include "ScreenFixture.h"
#include "screen/ScreenListener.h"

namespace {

// One SGR input and the m_curAttr expected after it; every case starts from ATTR_NORMAL because
// the harness is rebuilt per case.
struct SgrCase {
    const char* sequence;
    std::uint32_t attr; // m_curAttr afterwards, starting from ATTR_NORMAL
};

TEST(Sgr, ParametersChangeTheCurrentAttribute) {
    // The table pins several rules. For a colour group the last value wins: 35;36 keeps only the
    // 36 bits, and 44;41 keeps 41. An empty parameter acts like 0, so 1;;31 drops the bold. A 0
    // after other values ends as ATTR_GREY rather than ATTR_NORMAL, as in 1;31;0 and 1;31;. ESC [
    // ?5h sets ATTR_REVERSE and ?5l clears it. The 4, 5 and colon forms leave the attribute at
    // ATTR_NORMAL.
    const SgrCase cases[] = {
        {"\x1b[1;31m", ATTR_BOLD | ATTR_FG_RED},
        {"\x1b[1;31m\x1b[0m", ATTR_NORMAL},
        {"\x1b[1;31m\x1b[m", ATTR_NORMAL},
        {"\x1b[1;30m", ATTR_NORMAL | ATTR_BOLD | ATTR_GREY},
        {"\x1b[30m", ATTR_NORMAL},
        {"\x1b[30;1m", ATTR_NORMAL | ATTR_BOLD},
        {"\x1b[43m", ATTR_BG_RED | ATTR_BG_GREEN},
        {"\x1b[40m", ATTR_NORMAL},
        {"\x1b[47m", ATTR_NORMAL | ATTR_BG_MASK},
        {"\x1b[0;37m", ATTR_FG_MASK},
        {"\x1b[0m\x1b[37m", ATTR_NORMAL | ATTR_FG_MASK},
        {"\x1b[1;30;37m", ATTR_NORMAL | ATTR_BOLD | ATTR_FG_MASK},
        {"\x1b[35;36m", ATTR_FG_GREEN | ATTR_FG_BLUE},
        {"\x1b[7m", ATTR_NORMAL | ATTR_REVERSE},
        {"\x1b[4;5m", ATTR_NORMAL},
        {"\x1b[32;1m", ATTR_FG_GREEN | ATTR_BOLD},
        {"\x1b[1;31;0m", ATTR_GREY},
        {"\x1b[;m", ATTR_NORMAL},
        {"\x1b[44;41m", ATTR_BG_RED},
        {"\x1b[?5h", ATTR_NORMAL | ATTR_REVERSE},
        {"\x1b[?5h\x1b[?5l", ATTR_NORMAL},
        {"\x1b[?7h", ATTR_NORMAL},
        // Only the first sixteen parameters count; the 31 after them is dropped.
        {"\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;31m", ATTR_NORMAL | ATTR_BOLD},
        {"\x1b[99999999999999999999m", ATTR_NORMAL},
        // Forms the short colour path leaves to the general parser give the same result.
        {"\x1b[;1m", ATTR_NORMAL | ATTR_BOLD},
        {"\x1b[1;031m", ATTR_BOLD | ATTR_FG_RED},
        {"\x1b[1;;31m", ATTR_FG_RED},
        {"\x1b[1:31m", ATTR_NORMAL},
        {"\x1b[1;31;m", ATTR_GREY},
    };
    for (const SgrCase& c : cases) {
        // The byte-at-a-time pass shows the parser keeps its partial state between Feed calls.
        for (bool byteByByte : {false, true}) {
            ScreenHarness h;
            h.Feed(c.sequence, byteByByte);
            EXPECT_EQ(h.screen->m_curAttr, c.attr) << c.sequence << " byte by byte " << byteByByte;
        }
    }
}

// Each cell keeps the attribute that was in force when it was written, so a later SGR never
// recolours earlier letters.
TEST(Sgr, AttributeIsStoredWithEachCharacter) {
    ScreenHarness h;
    h.Feed("a\x1b[1;31mb\x1b[0mc");
    EXPECT_EQ(h.Row(0), "abc");
    EXPECT_EQ(h.Attr(0, 0), ATTR_NORMAL);
    EXPECT_EQ(h.Attr(0, 1), ATTR_BOLD | ATTR_FG_RED);
    EXPECT_EQ(h.Attr(0, 2), ATTR_NORMAL);
}

// An input and the replies expected on the queued list, in order; an empty list means the screen
// must stay silent.
struct ReplyCase {
    const char* input;
    std::vector<std::string> replies;
};

TEST(Ansi, Reports) {
    // Cursor reports count from zero: after two CRLFs and three letters the reply is 2;3. Device
    // attributes are answered only when there is no parameter or a single 0, while 5n answers with
    // ESC [ c. ENQ (0x05) and ESC Z each get a fixed reply.
    const ReplyCase cases[] = {
        {"\x1b[6n", {"\x1b[0;0R"}},
        {"\r\n\r\nabc\x1b[6n", {"\x1b[2;3R"}},
        {"\x1b[c", {"\x1b[?1;0c"}},
        {"\x1b[0c", {"\x1b[?1;0c"}},
        {"\x1b[1c", {}},
        {"\x1b[0;0c", {}},
        {"\x1b[5n", {"\x1b[c"}},
        {"\x1b[5;6n", {}},
        {"\x1bZ", {"\x1b/Z"}},
        {"\x05", {"ZEZ"}},
    };
    for (const ReplyCase& c : cases) {
        ScreenHarness h;
        h.Feed(c.input);
        EXPECT_EQ(h.queued, c.replies) << c.input;
        // Every reply goes through the queued path; none may go out immediately.
        EXPECT_TRUE(h.immediate.empty());
    }
}

// row and col are the page cursor (m_cursorRow, m_cursorCol), and bufRow and bufCol are the buffer
// position (m_bufRow, m_bufCol).
struct CursorCase {
    const char* input;
    int row, col; // page cursor afterwards
    int bufRow, bufCol;
};

TEST(Ansi, CursorMovesAreClampedToThePage) {
    // Moves are clamped to the page, so 99B stops at row 23 and 999C at column 80. 1;1H lands on
    // 1,1, which shows H takes its numbers as zero-based, and a third parameter sends the cursor
    // to the origin. The VT52 ESC A, B, C and D move only the page cursor. For example, ESC A then
    // ESC D from 2,2 gives page 1,1 while the buffer position stays at 2,2.
    const CursorCase cases[] = {
        {"\r\n\r\n\r\nab\x1b[A", 3, 2, 3, 2},
        {"\r\n\r\n\r\nab\x1b[2A", 1, 2, 1, 2},
        {"\r\nab\x1b[9A", 0, 2, 0, 2},
        {"\x1b[5B\x1b[3C", 5, 3, 5, 3},
        {"\x1b[99B\x1b[999C", 23, 80, 23, 80},
        {"abc\x1b[2D", 0, 1, 0, 1},
        {"\x1b[1;1H", 1, 1, 1, 1},
        {"\x1b[5H", 5, 0, 5, 0},
        {"\x1b[3;4f", 3, 4, 3, 4},
        {"\x1b[3;4;5H", 0, 0, 0, 0},
        {"\r\n\r\nab\x1b[H", 0, 0, 0, 0},
        {"\r\n\r\nab\x1bH", 0, 0, 0, 0},
        // The VT52 moves change the page cursor only.
        {"\r\n\r\nab\x1b"
         "A\x1b"
         "D",
         1, 1, 2, 2},
        {"\x1b"
         "B\x1b"
         "C",
         1, 1, 0, 0},
    };
    for (const CursorCase& c : cases) {
        ScreenHarness h;
        h.Feed(c.input);
        const CMudScreen& s = *h.screen;
        EXPECT_EQ(std::vector<int>({s.m_cursorRow, s.m_cursorCol, s.m_bufRow, s.m_bufCol}),
                  std::vector<int>({c.row, c.col, c.bufRow, c.bufCol}))
            << c.input;
    }
}

struct EraseCase {
    const char* input;
    std::vector<std::string> rows; // rows 0 .. 2 afterwards
};

TEST(Ansi, EraseOperations) {
    // 1;0H addresses the second row, so row 1 is the one erased. At that row K and 1K blank the
    // whole row, while VT52 ESC K and ESC J erase from column 2 to the end of the line and of the
    // screen. 1J clears from the top through the cursor row. 0J clears all three rows, as 2J does,
    // and 3J changes nothing.
    const EraseCase cases[] = {
        {"111\r\n222\r\n333\x1b[1;0H\x1b[K", {"111", "", "333"}},
        {"111\r\n22222\r\n333\x1b[1;2H\x1b[1K", {"111", "", "333"}},
        {"111\r\n22222\r\n333\x1b[1;3H\x1b[1KX", {"111", "", "333"}},
        {"111\r\n22222\r\n333\x1b[1;2H\x1bK", {"111", "22", "333"}},
        {"111\r\n22222\r\n333\x1b[1;2H\x1bJ", {"111", "22", ""}},
        {"111\r\n22222\r\n333\x1b[1;2H\x1b[1J", {"", "", "333"}},
        {"111\r\n22222\r\n333\x1b[2J", {"", "", ""}},
        {"111\r\n22222\r\n333\x1b[0J", {"", "", ""}},
        {"111\r\n22222\r\n333\x1b[3J", {"111", "22222", "333"}},
    };
    for (const EraseCase& c : cases) {
        ScreenHarness h;
        h.Feed(c.input);
        EXPECT_EQ(std::vector<std::string>({h.Row(0), h.Row(1), h.Row(2)}), c.rows) << c.input;
    }
}

// Erased cells take the current attribute, here the blue background, all the way to column 131,
// the last buffer column.
TEST(Ansi, ErasedCellsTakeTheCurrentAttribute) {
    ScreenHarness h;
    h.Feed("abc\x1b[44m\x1b[K");
    EXPECT_EQ(h.Attr(0, 0), ATTR_BG_BLUE);
    EXPECT_EQ(h.Attr(0, 131), ATTR_BG_BLUE);
}

// ESC ( B and the VT52 ESC N and ESC O consume the escape but leave their final letter shown. The
// CSI L, M, P and g sequences, the private modes and the control bytes 0x18, 0x1A and 0x01 leave
// nothing.
TEST(Ansi, UnknownAndShiftSequencesShowTheirLetters) {
    struct {
        const char* input;
        const char* row;
    } cases[] = {
        {"\x1b(B", "B"},
        {"a\x1bNb\x1bOc", "aNbOc"},
        {"\x1b[1Lx\x1b[2My\x1b[Pz\x1b[gq", "xyzq"},
        {"\x1b[?1;2hX", "X"},
        {"\x1b[?25lX", "X"},
        {"\x1b[?5XY", "Y"},
        {"a\x18\x1a\x01"
         "b",
         "ab"},
    };
    for (const auto& c : cases) {
        for (bool byteByByte : {false, true}) {
            ScreenHarness h;
            h.Feed(c.input, byteByByte);
            EXPECT_EQ(h.Row(0), c.row) << c.input;
        }
    }
}

// PendingLength counts the held bytes, first ESC and then ESC [ 3. The sequence completes when 1m
// arrives, so c is drawn red.
TEST(Ansi, IncompleteSequencesWaitForTheNextChunk) {
    ScreenHarness h;
    h.Feed("ab\x1b");
    EXPECT_EQ(h.screen->PendingLength(), 1u);
    h.Feed("[3");
    EXPECT_EQ(h.screen->PendingLength(), 3u);
    h.Feed("1mc");
    EXPECT_EQ(h.Row(0), "abc");
    EXPECT_EQ(h.Attr(0, 2), ATTR_FG_RED);
}

// A sequence that grows too long is dropped with one status line and nothing stays pending. The
// digits and parameters that keep arriving, up to the final m, are skipped without showing or
// taking effect, so b follows a with ATTR_NORMAL. The slow case shows the same for a private
// sequence fed byte by byte.
TEST(Ansi, OverlongSequenceIsDroppedAndTextAfterItShows) {
    ScreenHarness h;
    h.Feed("a\x1b[" + std::string(300, '7'));
    EXPECT_EQ(h.screen->PendingLength(), 0u);
    ASSERT_EQ(h.status.size(), 1u);
    h.Feed(std::string(5000, '1'));
    h.Feed(";2mb");
    EXPECT_EQ(h.Row(0), "ab");
    EXPECT_EQ(h.Attr(0, 1), ATTR_NORMAL);

    ScreenHarness slow;
    slow.Feed("\x1b[?" + std::string(1000, '5') + "hok", true);
    EXPECT_EQ(slow.Row(0), "ok");
}

// A zero, oversized or inverted region must not let 40 lines push the cursor off the page. A valid
// 2;10r is stored as given, a bare ESC [ r resets the bottom to VisRows, and 2J resets the whole
// region.
TEST(Ansi, ScrollRegionIsKeptInsideThePage) {
    for (const char* region : {"\x1b[5;0r", "\x1b[5;900r", "\x1b[30;2r"}) {
        ScreenHarness h;
        h.Feed(region);
        std::string lines;
        for (int i = 0; i < 40; ++i) {
            lines += "line\r\n";
        }
        h.Feed(lines);
        EXPECT_GE(h.screen->m_cursorRow, 0) << region;
        EXPECT_LT(h.screen->m_cursorRow, h.screen->VisRows) << region;
        EXPECT_LE(h.screen->m_regionBottom, h.screen->VisRows) << region;
    }
    ScreenHarness h;
    h.Feed("\x1b[2;10r");
    EXPECT_EQ(h.screen->m_regionTop, 2);
    EXPECT_EQ(h.screen->m_regionBottom, 10);
    h.Feed("\x1b[r");
    EXPECT_EQ(h.screen->m_regionBottom, h.screen->VisRows);
    h.Feed("\x1b[2;10r\x1b[2J");
    EXPECT_EQ(h.screen->m_regionTop, 0);
    EXPECT_EQ(h.screen->m_regionBottom, h.screen->VisRows);
}

// A backspace steps onto the previous cell and gives it the current attribute while keeping its
// letter; at column 0 it stays put. Tabs stop every eight columns: from 2 to 8, then 16 and 24, so
// d sits at 24 and the cursor ends at 25.
TEST(Control, BackspaceTabAndBell) {
    ScreenHarness h;
    h.Feed("abc\x1b[31m\b");
    EXPECT_EQ(h.Row(0), "abc");
    EXPECT_EQ(h.Attr(0, 2), ATTR_FG_RED); // the backspace recoloured the cell it reached
    h.Feed("\bX");
    EXPECT_EQ(h.Row(0), "aXc");

    ScreenHarness tab;
    tab.Feed("ab\tc\t\td");
    EXPECT_EQ(tab.Row(0), "ab      c               d");
    EXPECT_EQ(tab.screen->m_cursorCol, 25);

    ScreenHarness bs;
    bs.Feed("\b\bx");
    EXPECT_EQ(bs.Row(0), "x");

    // The first bell beeps. Once BellWav is set and the clock has moved one interval, the next
    // bell plays the file instead.
    ScreenHarness bell;
    bell.Feed("\x07");
    bell.config.BellWav = "ding.wav";
    bell.now += CMudScreen::BELL_MIN_INTERVAL;
    bell.Feed("\x07");
    EXPECT_EQ(bell.sounds, (std::vector<std::string>{"beep 37 37", "sound ding.wav"}));
}

// With VisualBell on, a 20000-bell chunk rings and flashes once, and the x after it still shows.
TEST(Control, BellFloodsRingOncePerChunkAndInterval) {
    ScreenHarness h;
    h.config.VisualBell = 1;
    int flashes = 0;
    // Counts ScreenVisualBell calls through a pointer to the test's local counter.
    struct FlashCounter : ScreenListener {
        int* count;
        void ScreenVisualBell() override { ++*count; }
    } listener;
    listener.count = &flashes;
    h.screen->SetListener(&listener);

    h.Feed(std::string(20000, '\x07') + "x");
    EXPECT_EQ(h.sounds.size(), 1u);
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(h.Row(0), "x");

    // Another chunk within the interval stays quiet; one after it rings again, once.
    h.now += CMudScreen::BELL_MIN_INTERVAL / 2;
    h.Feed("\x07\x07");
    EXPECT_EQ(h.sounds.size(), 1u);
    h.now += CMudScreen::BELL_MIN_INTERVAL;
    h.Feed("\x07\x07\x07");
    EXPECT_EQ(h.sounds.size(), 2u);
    EXPECT_EQ(flashes, 2);
    // The listener was declared after the harness, so it is destroyed first and is detached before
    // that happens.
    h.screen->SetListener(nullptr);
}

} // namespace
