/*
 * Turns the user's scroll requests into page or line moves through scrolled-off rows. A dragged
 * scroll-bar thumb sets the view row directly, and look-back ends once the view reaches the live
 * page.
 */
#include "screen/MudScreen.h"
#include "screen/ScreenListener.h"

#include <algorithm>

namespace {

constexpr int ONE_ROW = 1;

} // namespace

void CMudScreen::Scroll(ScreenScroll how) {
    switch (how) {
    case ScreenScroll::PageBack:
        PageUp(true, VisRows);
        break;
    case ScreenScroll::PageForward:
        PageDown(true, VisRows);
        break;
    case ScreenScroll::LineBack:
        PageUp(true, ONE_ROW);
        break;
    case ScreenScroll::LineForward:
        PageDown(true, ONE_ROW);
        break;
    case ScreenScroll::TogglePause:
        TogglePause();
        break;
    }
}

// The thumb of the scroll bar was dragged: the view follows it, and reaching the live
// page again ends looking back.
void CMudScreen::ScrollViewTo(int row) {
    // On entering look-back, the live base row is saved as the limit. A drag from the live page to
    // that row or below it does nothing.
    if (!m_scrolledBack) {
        m_savedBaseRow = m_baseRow;
        if (row >= m_baseRow) {
            return;
        }
    }
    m_baseRow = std::clamp(row, 0, m_savedBaseRow);
    if (m_baseRow >= m_savedBaseRow) {
        m_baseRow = m_savedBaseRow;
        m_scrolledBack = false;
    } else {
        m_scrolledBack = true;
    }
    if (m_listener != nullptr) {
        m_listener->ScreenInvalidateAll();
        m_listener->ScreenScrollBar(m_savedBaseRow, m_baseRow);
    }
}
