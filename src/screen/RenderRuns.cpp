/*
 * Cuts the visible page into runs of adjacent non-empty cells that share an attribute word, and
 * gives each run its colours. ResolvePageRuns clips the requested area to the page, then builds a
 * CRowResolver for each page row. Every resolver shares one CellColors state, so the colours of
 * the last unselected run carry on to the next run and the next row. Selected runs get the fixed
 * selection colours, rows marked as hilited take the hilite's text and background, and smiley
 * cells become one-cell runs on the window background. RunOptionsFor turns the settings into the
 * options for a frame.
 */
#include "screen/RenderRuns.h"

#include "profile/ZezConfig.h"
#include "screen/Attributes.h"
#include "screen/MudScreen.h"

#include <algorithm>
#include <optional>

namespace {

// Cuts one buffer row into runs. The colours of the last unselected run live in the
// frame's state, which the next row starts from.
class CRowResolver {
public:
    // m_state refers to the state owned by ResolvePageRuns, so colours carried over outlive this
    // resolver and reach the next row's resolver.
    CRowResolver(const CRunOptions& options, CellColors& state)
        : m_options(options), m_state(state), m_background((*options.colors)[CLR_BACKGROUND]) {}

    // Columns are buffer columns; baseCol is the one shown at the left edge.
    void Resolve(const CMudScreen& screen, int bufRow, int firstCol, int lastCol, int baseCol,
                 std::vector<CCellRun>& runs) {
        m_runs = &runs;
        m_screen = &screen;
        m_baseCol = baseCol;
        m_text = screen.RowText(bufRow);
        const std::uint32_t* attr = screen.RowAttr(bufRow);
        // A marked row is looked up again: the hilite may have changed since.
        if (m_options.perCell && (attr[0] & ATTR_HILITE)) {
            // On a screen with code cells the lookup sees the row's UTF-8 line text; otherwise it
            // sees the row's bytes up to the first empty cell.
            m_hilite = screen.HasCodeCells() ? screen.FindHilite(screen.RowLineText(bufRow))
                                             : screen.FindHilite(screen.RowString(bufRow));
        }
        // Per-cell mode walks from the left edge of the shown row instead of firstCol, because a
        // smiley moves every cell after it right.
        const int startCol = m_options.perCell ? baseCol : firstCol;
        int runStart = -1;
        for (int col = startCol; col <= lastCol; ++col) {
            const std::uint32_t word = attr[col];
            // A run closes at an empty cell or a change of word. For example, word A at columns 3
            // and 4 and word B at column 5 give the run [3,5) of length 2 at column 5, and a new
            // run opens there.
            if (runStart >= 0 && (m_text[col] == 0 || word != attr[runStart])) {
                AddRun(runStart, col, attr[runStart]);
                runStart = -1;
            }
            if (m_text[col] == 0) {
                continue;
            }
            if (m_options.perCell && m_options.smileys && (word & ATTR_SMILEY_MASK)) {
                AddSmiley(col, word);
                continue;
            }
            if (runStart < 0) {
                runStart = col;
            }
        }
        if (runStart >= 0) {
            // A run still open at the end reaches through lastCol, so its end is lastCol + 1.
            AddRun(runStart, lastCol + 1, attr[runStart]);
        }
    }

private:
    void AddRun(int first, int end, std::uint32_t word) {
        CCellRun run = Cells(first, end, word);
        if (word & ATTR_SELECTED) {
            // A selected run resolves against the state but never writes back to it, so the
            // selection does not change the colours of later runs.
            run.colors = ResolveColors(word, m_options.tableColors, *m_options.colors, m_state,
                                       &m_screen->ExtendedColourOf(word));
            run.colors.text = SELECTED_TEXT;
            run.colors.back = SELECTED_BACK;
            run.flags |= RUN_SELECTED;
            m_afterSelected = true;
        } else {
            if (m_afterSelected) {
                // The first cell after a selection starts again from the window colours.
                m_state.back = m_background;
                m_afterSelected = false;
            }
            run.colors = ResolveColors(word, m_options.tableColors, *m_options.colors, m_state,
                                       &m_screen->ExtendedColourOf(word));
            // The state is saved before the hilite override, so hilite colours never carry into
            // the runs that follow.
            m_state = run.colors;
            if (m_hilite) {
                run.colors.text = m_hilite->text;
                run.colors.back = m_hilite->back;
                run.flags |= RUN_HILITE;
            }
        }
        m_runs->push_back(run);
    }

    // A picture leaves the colours of the runs around it alone.
    void AddSmiley(int col, std::uint32_t word) {
        CCellRun run = Cells(col, col + 1, word);
        run.colors = {m_background, m_background, false};
        run.flags = RUN_SMILEY;
        m_runs->push_back(run);
    }

    CCellRun Cells(int first, int end, std::uint32_t word) const {
        CCellRun run;
        // A run's column is a page column: the buffer column minus the column shown at the left
        // edge.
        run.col = first - m_baseCol;
        run.length = end - first;
        run.attr = word;
        // The text points into the screen's row buffer; the run holds no copy.
        run.text = std::string_view(reinterpret_cast<const char*>(m_text + first),
                                    static_cast<std::size_t>(end - first));
        return run;
    }

    const CRunOptions& m_options;
    CellColors& m_state;
    Rgb m_background;
    std::vector<CCellRun>* m_runs = nullptr;
    const CMudScreen* m_screen = nullptr;
    const std::uint8_t* m_text = nullptr;
    std::optional<HiliteColors> m_hilite;
    int m_baseCol = 0;
    bool m_afterSelected = false;
};

} // namespace

CRunOptions RunOptionsFor(const CZezConfig& config) {
    CRunOptions options;
    options.colors = &config.colors;
    options.tableColors = config.ColorCheck != 0;
    options.perCell = config.Explicit != 0;
    options.smileys = config.Smileys != 0;
    return options;
}

std::vector<CRowRuns> ResolvePageRuns(const CMudScreen& screen, const CRunOptions& options,
                                      const CPageArea& area) {
    std::vector<CRowRuns> rows;
    // An empty buffer or a missing colour table gives no rows.
    if (screen.NumRows == 0 || options.colors == nullptr) {
        return rows;
    }
    const int firstRow = std::max(area.firstRow, 0);
    const int lastRow = std::min(area.lastRow, screen.VisRows - 1);
    // This is the last page column that is both on the page and in the buffer. For example,
    // VisCols 81, NumCols 132 and m_baseCol 60 give min(81, 72) - 1 = 71.
    const int lastVisCol = std::min(screen.VisCols, screen.NumCols - screen.m_baseCol) - 1;
    const int firstCol = std::clamp(area.firstCol, 0, lastVisCol);
    const int lastCol = std::min(area.lastCol, lastVisCol);
    const CColorTable& colors = *options.colors;
    // Each frame starts from normal text on the window background.
    CellColors state{colors[CLR_NORMAL], colors[CLR_BACKGROUND], false};
    for (int pageRow = firstRow; pageRow <= lastRow; ++pageRow) {
        const int bufRow = pageRow + screen.m_baseRow;
        // Page rows below the buffer's last row end the walk.
        if (bufRow >= screen.NumRows) {
            break;
        }
        CRowRuns row{pageRow, {}};
        CRowResolver resolver(options, state);
        resolver.Resolve(screen, bufRow, firstCol + screen.m_baseCol, lastCol + screen.m_baseCol,
                         screen.m_baseCol, row.runs);
        if (!row.runs.empty()) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}
