#include "ui/ScreenPainter.h"

#include "screen/MudScreen.h"
#include "ui/SmileyPainter.h"

#include <QPainter>
#include <QString>

#include <string>

namespace {

// A run of code cells is drawn a cell at a time, so that a glyph from another font or a
// wide character over its two cells leaves the cells after it where they are.
void DrawCodeCells(QPainter& painter, const CMudScreen& screen, const CRenderOptions& options,
                   int pageRow, const CCellRun& run, QPoint origin) {
    const int bufRow = pageRow + screen.m_baseRow;
    const int firstCol = run.col + screen.m_baseCol;
    for (int i = 0; i < run.length; ++i) {
        const std::u32string chars = screen.CellChars(bufRow, firstCol + i);
        if (!chars.empty()) {
            painter.drawText(origin + QPoint(i * options.chWidth, 0),
                             QString::fromUcs4(chars.data(), static_cast<qsizetype>(chars.size())));
        }
    }
}

// Draws the runs of one page row at y; a smiley picture shifts what follows it.
void PaintRow(QPainter& painter, const CMudScreen& screen, const CRenderOptions& options,
              const CRowRuns& row) {
    const int y = row.pageRow * options.chHeight;
    int shift = 0;
    for (const CCellRun& run : row.runs) {
        const int x = run.col * options.chWidth + shift;
        if (run.flags & RUN_SMILEY) {
            const QRect cell(x, y, options.chWidth + SMILEY_EXTRA_WIDTH, options.chHeight);
            DrawSmiley(painter, cell, run.attr, ToQColor(run.colors.back));
            shift += SMILEY_EXTRA_WIDTH;
            continue;
        }
        const QRect rect(x, y, run.length * options.chWidth, options.chHeight);
        painter.fillRect(rect, ToQColor(run.colors.back));
        painter.setFont(run.colors.urlFont ? options.urlFont : options.font);
        painter.setPen(ToQColor(run.colors.text));
        if (screen.HasCodeCells() &&
            run.text.find(static_cast<char>(CMudScreen::CODE_CELL)) != std::string_view::npos) {
            DrawCodeCells(painter, screen, options, row.pageRow, run,
                          QPoint(x, y + options.ascent));
            continue;
        }
        painter.drawText(QPoint(x, y + options.ascent),
                         QString::fromLatin1(run.text.data(), run.length));
    }
}

} // namespace

void PaintScreenCells(QPainter& painter, const CMudScreen& screen, const CRenderOptions& options,
                      const QRect& area) {
    const CPageArea cells{area.top() / options.chHeight, area.bottom() / options.chHeight + 1,
                          area.left() / options.chWidth, area.right() / options.chWidth + 1};
    painter.setFont(options.font);
    for (const CRowRuns& row : ResolvePageRuns(screen, options.runs, cells)) {
        PaintRow(painter, screen, options, row);
    }
}
