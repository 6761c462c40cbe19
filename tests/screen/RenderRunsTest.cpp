#include "screen/RenderRuns.h"
#include "ScreenFixture.h"

namespace {

// The text of each run, in order, as "row:col:text".
std::vector<std::string> RunTexts(const std::vector<CRowRuns>& rows) {
    std::vector<std::string> out;
    for (const CRowRuns& row : rows) {
        for (const CCellRun& run : row.runs) {
            out.push_back(std::to_string(row.pageRow) + ":" + std::to_string(run.col) + ":" +
                          std::string(run.text));
        }
    }
    return out;
}

TEST(RenderRuns, FastModeStartsAtTheAreaWhilePerCellModeTakesWholeRows) {
    ScreenHarness h;
    h.Feed("\x1b[33mgold\x1b[0m \x1b[32mgreen\x1b[0m\r\nnext\r\n");
    CRunOptions options = RunOptionsFor(h.config);
    options.perCell = false;
    const CPageArea area{0, 0, 2, 7};
    // The run that the area's first column cuts starts there; the last one ends with it.
    EXPECT_EQ(RunTexts(ResolvePageRuns(*h.screen, options, area)),
              (std::vector<std::string>{"0:2:ld", "0:4: ", "0:5:gre"}));
    options.perCell = true;
    EXPECT_EQ(RunTexts(ResolvePageRuns(*h.screen, options, area)),
              (std::vector<std::string>{"0:0:gold", "0:4: ", "0:5:gre"}));
}

TEST(RenderRuns, ColoursCarryOverFromRowToRowOfOneFrame) {
    ScreenHarness h;
    h.config.ColorCheck = 1;
    // The second row's cells have a background but no text colour of their own.
    h.Feed("\x1b[33mgold\r\n\x1b[0m\x1b[41mkeeps\x1b[0m\r\n");
    const CRunOptions options = RunOptionsFor(h.config);
    const std::vector<CRowRuns> whole = ResolvePageRuns(*h.screen, options);
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[1].runs[0].colors.text, h.config.colors[CLR_YELLOW]);
    EXPECT_EQ(whole[1].runs[0].colors.back, (Rgb{210, 0, 0}));
    // Painted alone, the row starts from the window's colours.
    const std::vector<CRowRuns> alone = ResolvePageRuns(*h.screen, options, {1, 1});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].runs[0].colors.text, h.config.colors[CLR_NORMAL]);
}

TEST(RenderRuns, RowsAreThoseOfTheShownPage) {
    ScreenHarness h;
    for (int i = 0; i < 40; ++i) {
        h.Feed("row " + std::to_string(i) + "\r\n");
    }
    h.screen->PageUp(true, 10);
    const std::vector<CRowRuns> rows = ResolvePageRuns(*h.screen, RunOptionsFor(h.config));
    ASSERT_EQ(static_cast<int>(rows.size()), h.screen->VisRows);
    EXPECT_EQ(rows.front().pageRow, 0);
    EXPECT_EQ(rows.front().runs[0].text, h.screen->RowString(h.screen->m_baseRow));
    EXPECT_EQ(rows.back().pageRow, h.screen->VisRows - 1);
}

} // namespace
