/*
 * Draws the map window: a background picture under a square grid of coloured cells taken from the
 * shared side-panel state. The picture is loaded lazily on the first paint. The widget only reads
 * the panel state and the configuration it is given. The MapView member decides which cells are
 * visible, their size and their offset, and a left click flips its zoom and repaints.
 */
#include "ui/MapWindow.h"

#include "platform/UiHost.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"

#include <QMouseEvent>
#include <QPainter>

CMapWindow::CMapWindow(const SidePanelState& panels, const CZezConfig& config, UiHost& ui,
                       QWidget* parent)
    : QWidget(parent), m_panels(panels), m_config(config), m_ui(ui) {
    setWindowTitle(QStringLiteral("Map"));
    // The window can never shrink below the square that sizeHint reports.
    setMinimumSize(sizeHint());
}

QSize CMapWindow::sizeHint() const {
    // A fresh MapView is used, so the hint does not change with the current zoom.
    const int side = MapView{}.PixelSize();
    return {side, side};
}

void CMapWindow::LoadBackground() {
    // Tried once: a missing picture is reported once, not at every repaint.
    m_backgroundTried = true;
    if (m_config.MapBg.empty()) {
        return;
    }
    if (!m_background.load(FromCoreText(m_config.MapBg))) {
        m_ui.MessageBox("Unable to load map background bitmap.", "DezUzivoz");
    }
}

void CMapWindow::paintEvent(QPaintEvent* /*event*/) {
    // The background is loaded at the first paint rather than in the constructor.
    if (!m_backgroundTried) {
        LoadBackground();
    }
    QPainter painter(this);
    if (m_background.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        // A pixmap brush tiles the picture over the whole widget.
        painter.fillRect(rect(), QBrush(m_background));
    }
    // Without a map only the background shows.
    if (!m_panels.hasMap) {
        return;
    }
    const int cell = m_view.CellSize();
    const int offset = m_view.Offset();
    // The first index runs across, the second down.
    for (int across = 0; across < SidePanelState::MAP_ROWS; ++across) {
        for (int down = 0; down < SidePanelState::MAP_COLUMNS; ++down) {
            if (!m_view.Shows(across) || !m_view.Shows(down)) {
                continue;
            }
            // Cells with no colour are left unpainted, so the background shows through them.
            const std::optional<MapColour> colour = MapCellColour(m_panels.MapCell(across, down));
            if (colour) {
                // Positions are shifted by the view's offset; for example, with cell 10 and offset
                // 5, across 7 is drawn at x = 20.
                painter.fillRect((across - offset) * cell, (down - offset) * cell, cell, cell,
                                 QColor(colour->red, colour->green, colour->blue));
            }
        }
    }
}

void CMapWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_view.zoomed = !m_view.zoomed;
        // update() only schedules a repaint, which redraws with the new zoom.
        update();
    }
    QWidget::mousePressEvent(event);
}
