/*
 * Tests mouse selection and the scroll view: a selection is made with StartSelection,
 * ExtendSelection and EndSelection, read back with SelectedText, and dropped by ClearSelection or
 * ResetBuffer. SelectedText joins rows with "\r\n", and a row that the selection passes to its end
 * ends with it as well. One test fills a 20-row buffer so that old rows leave it and checks that
 * the selection moves with its text. The scrolling test checks that ScrollViewTo moves m_baseRow,
 * ignores rows below the live page, and sets or clears m_scrolledBack.
 */
#include "ScreenFixture.h"

namespace {

// Three written rows and the cursor on a fourth, empty one.
constexpr const char* THREE_ROWS = "alpha beta gamma\r\ndelta epsilon\r\nzeta eta theta\r\n";

// One drag: the anchor cell, the cell the pointer ends on, and the text the selection must give.
struct DragCase {
    const char* name;
    int anchorRow, anchorCol, endRow, endCol;
    const char* text;
};

TEST(Selection, DragMarksTheRangeBetweenAnchorAndEnd) {
    const DragCase cases[] = {
        {"same row, right", 0, 6, 0, 9, "beta"},
        {"same row, left", 0, 9, 0, 6, "beta"},
        {"row below", 0, 6, 1, 4, "beta gamma\r\ndelta"},
        {"two rows below", 0, 11, 2, 3, "gamma\r\ndelta epsilon\r\nzeta"},
        {"row above", 1, 4, 0, 6, "beta gamma\r\ndelta"},
        // The end never goes past the cursor row; its cells there are all empty.
        {"far below the text", 2, 5, 150, 3, "eta theta\r\n"},
        {"above the buffer", 1, 4, -5, 6, "beta gamma\r\ndelta"},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness h;
        h.Feed(THREE_ROWS);
        h.screen->StartSelection(c.anchorRow, c.anchorCol);
        // A first move to column 0, or to column 1 when the anchor is at column 0, never lands on
        // the anchor cell itself, so the drag has already started before the case's own end is
        // applied.
        h.screen->ExtendSelection(c.anchorRow, c.anchorCol == 0 ? 1 : 0);
        ASSERT_TRUE(h.screen->ExtendSelection(c.endRow, c.endCol));
        EXPECT_TRUE(h.screen->m_hasSelection);
        EXPECT_EQ(h.screen->SelectedText(), c.text);
    }
}

TEST(Selection, NewDragForgetsTheOldMarksAndRebuildDiscardsThem) {
    ScreenHarness h;
    h.Feed(THREE_ROWS);
    h.screen->StartSelection(0, 0);
    h.screen->ExtendSelection(2, 3);
    h.screen->EndSelection();
    // ClearSelection reports whether there was anything to drop: true here, false on the repeat
    // once nothing is left.
    EXPECT_TRUE(h.screen->ClearSelection());
    EXPECT_FALSE(h.screen->m_hasSelection);
    EXPECT_EQ(h.screen->SelectedText(), "");
    EXPECT_FALSE(h.screen->ClearSelection());

    // Staying on the same cell marks nothing; moves after the button is up are ignored.
    h.screen->StartSelection(1, 2);
    // Extending onto the start cell returns false and leaves no selection.
    EXPECT_FALSE(h.screen->ExtendSelection(1, 2));
    EXPECT_FALSE(h.screen->m_hasSelection);
    h.screen->EndSelection();
    EXPECT_FALSE(h.screen->ExtendSelection(1, 5));

    // SelectAll followed by ResetBuffer checks that a rebuild drops the selection as well as a
    // clear does.
    h.screen->SelectAll();
    h.screen->ResetBuffer(h.screen->NumRows);
    EXPECT_FALSE(h.screen->m_hasSelection);
    EXPECT_EQ(h.screen->SelectedText(), "");
}

TEST(Selection, SelectAllTakesEveryRowUpToTheCursor) {
    ScreenHarness h;
    h.Feed(THREE_ROWS);
    h.Feed("prompt>");
    h.screen->SelectAll();
    EXPECT_EQ(h.screen->SelectedText(),
              "alpha beta gamma\r\ndelta epsilon\r\nzeta eta theta\r\nprompt>");
}

TEST(Selection, FollowsItsRowsWhenOldRowsLeaveAFullBuffer) {
    ScreenHarness h(20);
    for (int i = 0; i < 19; ++i) {
        h.Feed("line " + std::to_string(i) + "\r\n");
    }
    h.screen->StartSelection(17, 0);
    h.screen->ExtendSelection(18, 0);
    h.screen->EndSelection();
    h.Feed("one more\r\ntwo more\r\n");
    EXPECT_EQ(h.screen->SelectedText(), "line 17\r\nl");
}

TEST(Scrolling, ThumbDragMovesTheViewAndTheLivePageEndsIt) {
    ScreenHarness h;
    // A 10-row page makes 50 lines put the live base row well past row 20, which leaves room to
    // scroll back to row 5.
    h.screen->Layout(h.screen->ChWidth * 80, h.screen->ChHeight * 10);
    for (int i = 0; i < 50; ++i) {
        h.Feed("row\r\n");
    }
    const int live = h.screen->m_baseRow;
    ASSERT_GT(live, 20);

    // Rows below the live page are ignored, an earlier row marks the view as scrolled back, and
    // going back to the live row clears that mark.
    h.screen->ScrollViewTo(live + 3); // below the live page: ignored
    EXPECT_FALSE(h.screen->m_scrolledBack);
    EXPECT_EQ(h.screen->m_baseRow, live);

    h.screen->ScrollViewTo(5);
    EXPECT_TRUE(h.screen->m_scrolledBack);
    EXPECT_EQ(h.screen->m_baseRow, 5);

    h.screen->ScrollViewTo(live);
    EXPECT_FALSE(h.screen->m_scrolledBack);
    EXPECT_EQ(h.screen->m_baseRow, live);
}

} // namespace
