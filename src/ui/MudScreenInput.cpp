// Keys, mouse and wheel on the screen window.
#include "ui/MudScreenWidget.h"

#include "platform/UiHost.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"
#include "screen/UrlMarker.h"
#include "ui/ScreenCommands.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Rows moved by one notch of the mouse wheel.
constexpr int WHEEL_ROWS = 3;
// angleDelta reports 120 for one standard wheel notch.
constexpr int WHEEL_NOTCH = 120;

} // namespace

void CMudScreenWidget::keyPressEvent(QKeyEvent* event) {
    // Page and arrow keys move the view rather than going to the server. Left and Right are
    // swallowed, so they neither reach the server nor reach the base class.
    switch (event->key()) {
    case Qt::Key_PageUp:
        m_screen.Scroll(ScreenScroll::PageBack);
        return;
    case Qt::Key_PageDown:
        m_screen.Scroll(ScreenScroll::PageForward);
        return;
    case Qt::Key_Up:
        m_screen.Scroll(ScreenScroll::LineBack);
        return;
    case Qt::Key_Down:
        m_screen.Scroll(ScreenScroll::LineForward);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Keys that produce no text, such as modifiers and function keys, are handled by the base
    // class.
    if (text.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Typed characters go to the server at once, raw and without echo; a screen that
    // never answers the server drops them.
    const QByteArray bytes = m_config.modern.Utf8 != 0 ? text.toUtf8() : text.toLatin1();
    m_screen.SendReply(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       false, true, true, false);
}

bool CMudScreenWidget::focusNextPrevChild(bool next) {
    // On the Main MudScreen Tab is a character for the server, not a move to the next
    // widget.
    if (!m_screen.m_noReplies) {
        // Returning false makes Qt deliver Tab as an ordinary key press, which keyPressEvent then
        // sends.
        return false;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void CMudScreenWidget::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        return;
    }
    // For example, a delta of 240 gives 2 notches, or 6 rows. A touchpad's small delta of 30 still
    // counts as 1 notch, or 3 rows. A positive delta pages back.
    const int notches = std::max(std::abs(delta) / WHEEL_NOTCH, 1);
    if (delta > 0) {
        m_screen.PageUp(true, notches * WHEEL_ROWS);
    } else {
        m_screen.PageDown(true, notches * WHEEL_ROWS);
    }
    // Accepting the event stops it from scrolling any parent widget.
    event->accept();
}

bool CMudScreenWidget::OpenUrlAt(int row, int col) {
    // The row's raw bytes are exactly NumCols long.
    const std::string_view rowText(reinterpret_cast<const char*>(m_screen.RowText(row)),
                                   static_cast<std::size_t>(m_screen.NumCols));
    // UrlAt returns a view inside rowText, so pointer subtraction gives the address's first
    // column.
    const std::string_view url = UrlAt(rowText, m_screen.RowAttr(row), col);
    if (url.empty()) {
        return false;
    }
    // On a screen with code cells the address's characters lie in the row's side table.
    const int first = static_cast<int>(url.data() - rowText.data());
    const QString address =
        m_screen.HasCodeCells()
            ? FromCoreText(m_screen.CellsUtf8(row, first, first + static_cast<int>(url.size())),
                           true)
            : FromCoreText(url);
    // A missing opener and a failed opener both get the same message. True is still returned, so
    // the click does not start a selection.
    if (!m_openUrl || !m_openUrl(address)) {
        m_ui.MessageBox("Unable to launch web browser.", "Error...");
    }
    return true;
}

void CMudScreenWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        if (m_optionsMenu) {
            // The QPointer is null if the menu has been deleted, and then nothing pops up.
            m_optionsMenu->popup(event->globalPosition().toPoint());
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint cell = CellAt(event->position().toPoint());
    const int row = cell.y();
    const int col = cell.x();
    // CellAt can return negative or too-large cells for points outside the page, so those clicks
    // are ignored.
    if (row < 0 || row >= m_screen.NumRows || col < 0 || col >= m_screen.NumCols) {
        return;
    }
    // A click on an address that opens consumes the click; otherwise it falls through to starting
    // a selection.
    if (m_config.UrlAware && (m_screen.RowAttr(row)[col] & ATTR_URL) && OpenUrlAt(row, col)) {
        return;
    }
    m_screen.ClearSelection();
    m_screen.StartSelection(row, col);
    // Only screens that never answer the server take focus, matching the focus policy set in the
    // constructor.
    if (m_screen.m_noReplies) {
        setFocus(Qt::MouseFocusReason);
    }
}

void CMudScreenWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint cell = CellAt(event->position().toPoint());
    if (m_screen.m_selecting) {
        // While dragging, the cell is passed on even if it lies outside the page.
        m_screen.ExtendSelection(cell.y(), cell.x());
        return;
    }
    // The bounds are checked before RowAttr is indexed.
    const bool onUrl = cell.y() >= 0 && cell.y() < m_screen.NumRows && cell.x() >= 0 &&
                       cell.x() < m_screen.NumCols &&
                       (m_screen.RowAttr(cell.y())[cell.x()] & ATTR_URL) != 0;
    const Qt::CursorShape shape = onUrl ? Qt::PointingHandCursor : Qt::IBeamCursor;
    // The cursor is set only when its shape changes, not on every move.
    if (viewport()->cursor().shape() != shape) {
        viewport()->setCursor(shape);
    }
}

void CMudScreenWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_screen.EndSelection();
    }
}

void CMudScreenWidget::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    for (const CScreenCommand& command : ScreenCommands()) {
        QAction* action = menu.addAction(QString::fromLatin1(command.popupText));
        // Each command's run function is copied into its action's slot. The actions belong to the
        // menu and die with it.
        connect(action, &QAction::triggered, this, [this, run = command.run] { run(*this); });
    }
    // exec blocks until a choice is made or the menu is dismissed, so a stack-local menu is
    // enough.
    menu.exec(event->globalPos());
}
