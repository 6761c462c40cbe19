#include "ui/MudScreenWidget.h"

#include "platform/UiHost.h"
#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* DEFAULT_FONT_FAMILY = "DejaVu Sans Mono";
constexpr int DEFAULT_FONT_POINTS = 10;
// The size the window asks for, in cells.
constexpr int PREFERRED_COLUMNS = 100;
constexpr int PREFERRED_ROWS = 35;
constexpr int VISUAL_BELL_MS = 100;
constexpr int CARET_LINE_FRACTION = 4;
constexpr double ADVANCE_TOLERANCE = 0.01;
// The shortest time between two paints that text arriving asks for: one frame at 60 Hz.
constexpr qint64 FRAME_MS = 16;
const QColor PAUSE_COLOR(210, 0, 0);

} // namespace

CMudScreenWidget::CMudScreenWidget(CMudScreen& screen, const CZezConfig& config, UiHost& ui,
                                   QWidget* parent)
    : QAbstractScrollArea(parent), m_screen(screen), m_config(config), m_ui(ui),
      m_smooth([this] { viewport()->update(SmoothBand()); }) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every pixel is painted: no erase before each paint.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // Only screens that never answer the server take the focus when clicked; the Main
    // MudScreen leaves it in the input line.
    setFocusPolicy(m_screen.m_noReplies ? Qt::StrongFocus : Qt::TabFocus);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            &CMudScreenWidget::OnScrollAction);

    m_bellTimer.setSingleShot(true);
    connect(&m_bellTimer, &QTimer::timeout, this, [this] {
        m_bellShown = false;
        viewport()->update();
    });

    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        viewport()->update(m_frameDirty);
        m_frameDirty = QRect();
    });

    m_openUrl = [](const QString& address) { return QDesktopServices::openUrl(QUrl(address)); };

    QFont font(DEFAULT_FONT_FAMILY, DEFAULT_FONT_POINTS);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    m_screen.SetListener(this);
    SetTerminalFont(font);
}

CMudScreenWidget::~CMudScreenWidget() {
    m_screen.SetListener(nullptr);
}

void CMudScreenWidget::SetTerminalFont(const QFont& font) {
    m_font = font;
    const QFontMetricsF metrics(m_font);
    const double advance = metrics.horizontalAdvance(QLatin1Char('M'));
    const int width = std::max(1, static_cast<int>(std::lround(advance)));
    // Text runs are drawn in one piece, so each glyph must advance exactly one cell.
    if (std::abs(advance - width) > ADVANCE_TOLERANCE) {
        m_font.setLetterSpacing(QFont::AbsoluteSpacing, width - advance);
    }
    m_urlFont = m_font;
    m_urlFont.setUnderline(true);
    m_screen.ChWidth = width;
    m_screen.ChHeight = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    m_ascent = static_cast<int>(std::lround(metrics.ascent()));
    RelayoutScreen();
    updateGeometry();
}

QSize CMudScreenWidget::sizeHint() const {
    return {PREFERRED_COLUMNS * m_screen.ChWidth + verticalScrollBar()->sizeHint().width(),
            PREFERRED_ROWS * m_screen.ChHeight};
}

void CMudScreenWidget::RelayoutScreen() {
    // A widget that was never given a size has Qt's placeholder one, a few columns wide:
    // text written before it is first shown would wrap there. The screen keeps its default
    // page until the widget is sized.
    if (!isVisible() && !testAttribute(Qt::WA_Resized)) {
        return;
    }
    m_screen.Layout(viewport()->width(), viewport()->height());
}

void CMudScreenWidget::ReloadBackground() {
    m_bgPicture.Forget();
    m_screen.m_bgDirty = true;
    viewport()->update();
}

QPoint CMudScreenWidget::CellAt(const QPoint& pos) const {
    const auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    return {floorDiv(pos.x(), m_screen.ChWidth) + m_screen.m_baseCol,
            floorDiv(pos.y(), m_screen.ChHeight) + m_screen.m_baseRow};
}

QRect CMudScreenWidget::CellRect(int pageRow, int pageCol) const {
    return {pageCol * m_screen.ChWidth, pageRow * m_screen.ChHeight, m_screen.ChWidth,
            m_screen.ChHeight};
}

// ---------------------------------------------------------------------------------------
// What the model asks for. Everything is scheduled, never painted at once; what arriving
// text changes waits for the next frame, so that a flood of lines costs one paint per frame.

void CMudScreenWidget::InvalidateForFrame(const QRect& area) {
    m_frameDirty |= area;
    if (m_frameTimer.isActive()) {
        return;
    }
    const qint64 since = m_sinceFrame.isValid() ? m_sinceFrame.elapsed() : FRAME_MS;
    m_frameTimer.start(static_cast<int>(std::max<qint64>(FRAME_MS - since, 0)));
}

void CMudScreenWidget::ScreenInvalidateRow(int pageRow) {
    InvalidateForFrame(
        QRect(0, pageRow * m_screen.ChHeight, viewport()->width(), m_screen.ChHeight));
}

void CMudScreenWidget::ScreenInvalidateAll() {
    // The page changed as a whole (cleared, scrolled back, selected): no gliding rows.
    m_smooth.Stop();
    viewport()->update();
}

void CMudScreenWidget::ScreenScrollUp(int rows, int top, int bottom, bool smooth) {
    if (smooth) {
        if (top != m_smoothTop || bottom != m_smoothBottom) {
            m_smooth.Stop();
            m_smoothTop = top;
            m_smoothBottom = bottom;
        }
        // Behind by at most one row, however fast the lines come.
        m_smooth.Add(rows * m_screen.ChHeight, m_screen.ChHeight);
    }
    // The model has already moved the text: the band is painted again rather than
    // moving its pixels, which keeps a flood of lines to one paint.
    InvalidateForFrame(
        QRect(0, top * m_screen.ChHeight, viewport()->width(), (bottom - top) * m_screen.ChHeight));
}

QRect CMudScreenWidget::SmoothBand() const {
    return {0, m_smoothTop * m_screen.ChHeight, viewport()->width(),
            (m_smoothBottom - m_smoothTop) * m_screen.ChHeight};
}

void CMudScreenWidget::ScreenUpdateNow() {}

void CMudScreenWidget::ScreenScrollBar(int maxRow, int position) {
    QScrollBar* bar = verticalScrollBar();
    const int maximum = std::max(maxRow, 0);
    const int pageStep = std::max(m_screen.VisRows, 1);
    // Once the scroll-back is full every new line asks for the same bar: nothing to do.
    if (bar->minimum() == 0 && bar->maximum() == maximum && bar->pageStep() == pageStep &&
        bar->value() == position) {
        return;
    }
    m_settingScrollBar = true;
    bar->setRange(0, maximum);
    bar->setPageStep(pageStep);
    bar->setValue(position);
    m_settingScrollBar = false;
}

void CMudScreenWidget::ScreenPauseFrame(bool on, bool filled) {
    if (filled) {
        if (on) {
            ScreenVisualBell();
        }
        return;
    }
    m_pauseFrame = on;
    viewport()->update();
}

void CMudScreenWidget::ScreenVisualBell() {
    m_bellShown = true;
    viewport()->update();
    // One timer, restarted: a burst of bells keeps one flash up instead of piling timers.
    m_bellTimer.start(VISUAL_BELL_MS);
}

void CMudScreenWidget::ScreenCursorChanged() {
    viewport()->update(CellRect(m_screen.m_cursorRow, m_screen.m_cursorCol));
}

// ---------------------------------------------------------------------------------------
// Scrolling back with the scroll bar

void CMudScreenWidget::OnScrollAction(int action) {
    if (m_settingScrollBar) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        m_screen.Scroll(ScreenScroll::LineBack);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        m_screen.Scroll(ScreenScroll::LineForward);
        break;
    case QAbstractSlider::SliderPageStepSub:
        m_screen.Scroll(ScreenScroll::PageBack);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        m_screen.Scroll(ScreenScroll::PageForward);
        break;
    case QAbstractSlider::SliderToMaximum:
        m_screen.ReturnToLive();
        break;
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderMove:
        m_screen.ScrollViewTo(bar->sliderPosition());
        break;
    default:
        break;
    }
    // The thumb always shows the row the view starts at.
    bar->setSliderPosition(m_screen.m_baseRow);
}

// ---------------------------------------------------------------------------------------
// Painting

CRenderOptions CMudScreenWidget::RenderOptions() const {
    CRenderOptions options;
    options.runs = RunOptionsFor(m_config);
    options.font = m_font;
    options.urlFont = m_urlFont;
    options.chWidth = m_screen.ChWidth;
    options.chHeight = m_screen.ChHeight;
    options.ascent = m_ascent;
    return options;
}

void CMudScreenWidget::paintEvent(QPaintEvent* event) {
    m_sinceFrame.restart();
    QPainter painter(viewport());
    const QRect area = event->rect();
    PaintBackground(painter, area);
    PaintCells(painter, area);
    PaintOverlays(painter);
}

void CMudScreenWidget::PaintCells(QPainter& painter, const QRect& area) {
    const CRenderOptions options = RenderOptions();
    const int offset = m_smooth.Offset();
    if (offset == 0) {
        PaintScreenCells(painter, m_screen, options, area);
        return;
    }
    const QRect band = SmoothBand();
    const QRect above(0, 0, viewport()->width(), band.top());
    const QRect below(0, band.bottom() + 1, viewport()->width(),
                      viewport()->height() - band.bottom() - 1);
    for (const QRect& still : {above & area, below & area}) {
        if (!still.isEmpty()) {
            PaintScreenCells(painter, m_screen, options, still);
        }
    }
    const QRect moving = band & area;
    if (moving.isEmpty()) {
        return;
    }
    // The band's own rows drawn lower by the offset, cut to the band; the gap they leave
    // at its top shows the background.
    QRect source = moving.translated(0, -offset);
    source.setTop(std::max(source.top(), band.top()));
    painter.save();
    painter.setClipRect(moving);
    painter.translate(0, offset);
    if (!source.isEmpty()) {
        PaintScreenCells(painter, m_screen, options, source);
    }
    painter.restore();
}

void CMudScreenWidget::PaintBackground(QPainter& painter, const QRect& area) {
    const QColor back = ToQColor(m_config.colors[CLR_BACKGROUND]);
    if (!m_config.EnableTermBg) {
        painter.fillRect(area, back);
        return;
    }
    if (!m_bgPicture.Loaded()) {
        if (!m_bgPicture.Load(QString::fromStdString(m_config.TermBg))) {
            // Not from inside a paint: the box would run a loop of its own here.
            QTimer::singleShot(
                0, this, [this] { m_ui.MessageBox("Unable to load bkgnd bitmap.", "Error..."); });
        }
        m_screen.m_bgDirty = true;
    }
    if (m_screen.m_bgDirty || m_bgComposed.size() != viewport()->size()) {
        const CBackgroundMode mode{m_config.TileBg != 0, m_config.CenterBg != 0,
                                   m_config.StretchBg != 0};
        m_bgComposed = m_bgPicture.Compose(viewport()->size(), back, mode);
        m_screen.m_bgDirty = false;
    }
    painter.drawImage(area, m_bgComposed, area);
}

void CMudScreenWidget::PaintOverlays(QPainter& painter) {
    const CMudScreen::CursorShape shape = m_screen.CursorShapeSetting();
    if (m_screen.m_cursorShown && shape != CMudScreen::CursorShape::None &&
        !m_screen.m_scrolledBack) {
        QRect caret = CellRect(m_screen.m_cursorRow, m_screen.m_cursorCol);
        if (shape == CMudScreen::CursorShape::Line) {
            caret.setTop(caret.bottom() - caret.height() / CARET_LINE_FRACTION + 1);
        }
        if (m_smooth.Offset() != 0 && SmoothBand().intersects(caret)) {
            // The caret glides with its row.
            caret.translate(0, m_smooth.Offset());
        }
        painter.fillRect(caret, ToQColor(m_config.colors[CLR_NORMAL]));
    }
    if (m_bellShown) {
        painter.fillRect(viewport()->rect(), PAUSE_COLOR);
    } else if (m_pauseFrame) {
        painter.setPen(PAUSE_COLOR);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}

void CMudScreenWidget::resizeEvent(QResizeEvent* event) {
    m_smooth.Stop();
    QAbstractScrollArea::resizeEvent(event);
    RelayoutScreen();
}
