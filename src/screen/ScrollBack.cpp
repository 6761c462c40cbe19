#include "screen/MudScreen.h"
#include "screen/ScreenListener.h"

#include <algorithm>

// The thumb of the scroll bar was dragged: the view follows it, and reaching the live
// page again ends looking back.
void CMudScreen::ScrollViewTo(int row) {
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
