/*
 * A top-level window that draws the statlets of a CZezConfig. LayoutStatlets turns statlets and
 * variables into drawing steps, using this widget's font metrics and width. While the window is
 * visible, a timer re-runs the layout and repaints only when it or the background file name
 * differs from what was last painted. The background image is loaded lazily during a paint and
 * shown unscaled over black.
 */
#include "ui/StatWindow.h"

#include "platform/UiHost.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <climits>

namespace {

// Statlet rows are about 13 pixels apart, as the bar frames are.
constexpr int STAT_FONT_PIXELS = 11;
constexpr int DEFAULT_WIDTH = 320;
constexpr int DEFAULT_HEIGHT = 200;
constexpr int COLOR_BITS = 8;
constexpr unsigned COLOR_MASK = 0xff;
// A single-line text is never cut by its box.
constexpr int UNBOUNDED = INT_MAX / 4;

// The low byte is red, the next is green and the third is blue. For example, 0xff gives pure red,
// and 0xff00 pure green.
QColor ToQColor(ColorRef color) {
    return QColor(static_cast<int>(color & COLOR_MASK),
                  static_cast<int>((color >> COLOR_BITS) & COLOR_MASK),
                  static_cast<int>((color >> (2 * COLOR_BITS)) & COLOR_MASK));
}

// The rectangle from left/top up to, not including, right/bottom.
QRect ToQRect(const StatRect& r) {
    // For example, left 2 and right 12 give a width of 10.
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

CStatWindow::CStatWindow(const CZezConfig& config, UiHost& ui, QWidget* parent)
    : QWidget(parent, Qt::Window), m_config(config), m_ui(ui) {
    setObjectName(QStringLiteral("StatWindow"));
    setWindowTitle(QString::fromLatin1(TITLE));
    // Every pixel is painted: black or the picture first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont statFont = font();
    statFont.setPixelSize(STAT_FONT_PIXELS);
    setFont(statFont);
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    m_poll.setInterval(POLL_MS);
    // The timer runs only while the window is shown; showEvent starts it and hideEvent stops it.
    connect(&m_poll, &QTimer::timeout, this, &CStatWindow::RefreshIfChanged);
}

QSize CStatWindow::sizeHint() const {
    return {DEFAULT_WIDTH, DEFAULT_HEIGHT};
}

void CStatWindow::RefreshNow() {
    if (isVisible()) {
        // Paints synchronously rather than queueing, and only while visible.
        repaint();
    }
}

void CStatWindow::ReloadBackground() {
    // Forces the next paint to load the file again, even when the name is unchanged.
    m_backgroundLoaded = false;
    update();
}

void CStatWindow::RefreshIfChanged() {
    if (!isVisible()) {
        return;
    }
    // Before the first load, the name is not compared at all, because the first paint loads it
    // anyway.
    const bool newPicture = m_backgroundLoaded && m_backgroundName != m_config.StatsBg;
    // A full layout is built and compared with the last painted one on every tick, and any
    // difference schedules a repaint.
    if (newPicture || Layout() != m_painted) {
        update();
    }
}

std::vector<StatDraw> CStatWindow::Layout() const {
    const QFontMetrics metrics(font());
    const StatTextWidth textWidth = [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(FromCoreText(text));
    };
    // Wrapping follows the window's current width, so a resize changes the layout.
    return LayoutStatlets(m_config.statlets, m_config.vars, textWidth, width());
}

void CStatWindow::LoadBackground() {
    if (m_backgroundLoaded && m_backgroundName == m_config.StatsBg) {
        return;
    }
    // Marked as loaded before trying, so a file that fails to load is not retried on every paint,
    // and its error box appears once per name.
    m_backgroundLoaded = true;
    m_backgroundName = m_config.StatsBg;
    // Cleared first, so an empty name or a failed load leaves no old picture on screen.
    m_background = QImage();
    if (m_backgroundName.empty()) {
        return;
    }
    if (!m_background.load(FromCoreText(m_backgroundName))) {
        // Not from inside a paint: the box would run a loop of its own here.
        QTimer::singleShot(0, this, [this] {
            m_ui.MessageBox("Unable to load stats background bitmap.", "Error...");
        });
    }
}

void CStatWindow::paintEvent(QPaintEvent* /*event*/) {
    LoadBackground();
    QPainter painter(this);
    // Black first, because the opaque-paint attribute means Qt does not clear the background.
    painter.fillRect(rect(), Qt::black);
    if (!m_background.isNull()) {
        painter.drawImage(QPoint(0, 0), m_background);
    }
    // Kept for RefreshIfChanged to compare against.
    m_painted = Layout();
    for (const StatDraw& draw : m_painted) {
        const QColor color = ToQColor(draw.color);
        switch (draw.kind) {
        case StatDraw::Text:
            painter.setPen(color);
            // The text is drawn on one line, and the huge box keeps it from being clipped.
            painter.drawText(QRect(draw.rect.left, draw.rect.top, UNBOUNDED, UNBOUNDED),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             FromCoreText(draw.text));
            break;
        case StatDraw::WrappedText:
            painter.setPen(color);
            // The text wraps within the step's own width and may run down to the bottom of the
            // window. Negative sizes clamp to 0.
            painter.drawText(
                QRect(draw.rect.left, draw.rect.top, std::max(draw.rect.right - draw.rect.left, 0),
                      std::max(height() - draw.rect.top, 0)),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FromCoreText(draw.text));
            break;
        case StatDraw::Frame: {
            // A one-pixel line along the inside of the rectangle.
            const QRect frame = ToQRect(draw.rect);
            if (frame.width() > 0 && frame.height() > 0) {
                painter.setPen(color);
                painter.setBrush(Qt::NoBrush);
                // Shrinking by one pixel keeps the one-pixel outline inside: a rect from 0 to 10
                // draws its sides at x 0 and x 9.
                painter.drawRect(frame.adjusted(0, 0, -1, -1));
            }
            break;
        }
        case StatDraw::Bar:
            // A bar fills its whole rectangle, with no outline.
            painter.fillRect(ToQRect(draw.rect), color);
            break;
        }
    }
}

void CStatWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Polling begins only after the base class has handled the show event.
    m_poll.start();
}

void CStatWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_poll.stop();
}
