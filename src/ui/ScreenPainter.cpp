#include "ui/ScreenPainter.h"

#include "screen/Attributes.h"
#include "screen/MudScreen.h"
#include "ui/SmileyPainter.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <optional>

namespace {

// Paints one page row. Cells of equal attribute words next to each other are drawn as
// one run of text; a smiley picture (per-cell mode) ends a run and shifts what follows.
class CRowPainter {
public:
    CRowPainter(QPainter& painter, const CRenderOptions& options, CellColors& state)
        : m_painter(painter), m_options(options), m_state(state),
          m_background(options.colors->table[CLR_BACKGROUND]) {}

    // Columns are buffer columns; baseCol is the one shown at the left edge.
    void Paint(const CMudScreen& screen, int bufRow, int y, int firstCol, int lastCol,
               int baseCol) {
        m_baseCol = baseCol;
        const std::uint8_t* text = screen.RowText(bufRow);
        const std::uint32_t* attr = screen.RowAttr(bufRow);
        m_text = text;
        m_y = y;
        // A marked row is looked up again: the hilite may have changed since.
        std::optional<HiliteColors> hilite;
        if (m_options.perCell && (attr[0] & ATTR_HILITE)) {
            hilite = screen.FindHilite(screen.RowString(bufRow));
        }
        // Pictures shift everything after them, so the per-cell mode walks the whole row.
        const int startCol = m_options.perCell ? baseCol : firstCol;
        int shift = 0;
        int runStart = -1;
        for (int col = startCol; col <= lastCol; ++col) {
            const std::uint32_t word = attr[col];
            if (runStart >= 0 && (text[col] == 0 || word != attr[runStart])) {
                FlushRun(runStart, col, attr[runStart], hilite, shift);
                runStart = -1;
            }
            if (text[col] == 0) {
                continue;
            }
            if (m_options.perCell && m_options.smileys && (word & ATTR_SMILEY_MASK)) {
                const QRect cell((col - m_baseCol) * m_options.chWidth + shift, m_y,
                                 m_options.chWidth + SMILEY_EXTRA_WIDTH, m_options.chHeight);
                DrawSmiley(m_painter, cell, word, ToQColor(m_background));
                shift += SMILEY_EXTRA_WIDTH;
                continue;
            }
            if (runStart < 0) {
                runStart = col;
            }
        }
        if (runStart >= 0) {
            FlushRun(runStart, lastCol + 1, attr[runStart], hilite, shift);
        }
    }

private:
    void FlushRun(int first, int end, std::uint32_t word, const std::optional<HiliteColors>& hilite,
                  int shift) {
        CellColors colors;
        if (word & ATTR_SELECTED) {
            colors = ResolveColors(word, m_options.tableColors, *m_options.colors, m_state);
            colors.text = SELECTED_TEXT;
            colors.back = SELECTED_BACK;
            m_afterSelected = true;
        } else {
            if (m_afterSelected) {
                // The first cell after a selection starts again from the window colours.
                m_state.back = m_background;
                m_afterSelected = false;
            }
            colors = ResolveColors(word, m_options.tableColors, *m_options.colors, m_state);
            m_state = colors;
            if (hilite) {
                colors.text = hilite->text;
                colors.back = hilite->back;
            }
        }
        const QRect rect((first - m_baseCol) * m_options.chWidth + shift, m_y,
                         (end - first) * m_options.chWidth, m_options.chHeight);
        m_painter.fillRect(rect, ToQColor(colors.back));
        m_painter.setFont(colors.urlFont ? m_options.urlFont : m_options.font);
        m_painter.setPen(ToQColor(colors.text));
        m_painter.drawText(
            QPoint(rect.left(), m_y + m_options.ascent),
            QString::fromLatin1(reinterpret_cast<const char*>(m_text + first), end - first));
    }

    QPainter& m_painter;
    const CRenderOptions& m_options;
    // The colours of the last unselected run: URL cells and cells without a colour bit
    // keep parts of them.
    CellColors& m_state;
    Rgb m_background;
    const std::uint8_t* m_text = nullptr;
    int m_y = 0;
    int m_baseCol = 0;
    bool m_afterSelected = false;
};

} // namespace

void PaintScreenCells(QPainter& painter, const CMudScreen& screen, const CRenderOptions& options,
                      const QRect& area) {
    if (screen.NumRows == 0 || options.colors == nullptr) {
        return;
    }
    const int firstRow = std::max(area.top() / options.chHeight, 0);
    const int lastRow = std::min(area.bottom() / options.chHeight + 1, screen.VisRows - 1);
    const int lastVisCol = std::min(screen.VisCols, screen.NumCols - screen.m_baseCol) - 1;
    const int firstCol = std::clamp(area.left() / options.chWidth, 0, lastVisCol);
    const int lastCol = std::min(area.right() / options.chWidth + 1, lastVisCol);
    CellColors state{options.colors->table[CLR_NORMAL], options.colors->table[CLR_BACKGROUND],
                     false};
    painter.setFont(options.font);
    for (int pageRow = firstRow; pageRow <= lastRow; ++pageRow) {
        const int bufRow = pageRow + screen.m_baseRow;
        if (bufRow >= screen.NumRows) {
            break;
        }
        CRowPainter row(painter, options, state);
        row.Paint(screen, bufRow, pageRow * options.chHeight, firstCol + screen.m_baseCol,
                  lastCol + screen.m_baseCol, screen.m_baseCol);
    }
}
