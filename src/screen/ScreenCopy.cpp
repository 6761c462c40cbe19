/*
 * Copies another screen of the same size into this one, row by row in logical order, along with
 * its per-row code tables, colours, cursor and selection. Any scroll-back or drag in progress is
 * dropped, so the copy shows its live page.
 */
#include "screen/MudScreen.h"
#include "screen/ScreenListener.h"

#include <algorithm>

bool CMudScreen::CopyFrom(const CMudScreen& other) {
    // A self-copy, a size mismatch or an empty screen changes nothing and returns false.
    if (&other == this || other.NumRows != NumRows || NumRows == 0 || other.NumCols != NumCols) {
        return false;
    }
    // Row by row, so that the copy starts its ring at row 0.
    const auto columns = static_cast<std::size_t>(NumCols);
    for (int row = 0; row < NumRows; ++row) {
        const std::size_t offset = static_cast<std::size_t>(row) * columns;
        std::copy_n(other.RowText(row), columns, m_text.begin() + static_cast<long>(offset));
        std::copy_n(other.RowAttr(row), columns, m_attr.begin() + static_cast<long>(offset));
    }
    m_ringStart = 0;
    // Old code tables are discarded even when the source has none. A table is made only for rows
    // where the source has one, and the other slots stay null.
    m_codeRows.clear();
    if (other.HasCodeCells()) {
        m_codeRows.resize(static_cast<std::size_t>(NumRows));
        for (int row = 0; row < NumRows; ++row) {
            if (const CCodeRow* table = other.CodeRowOf(row)) {
                m_codeRows[static_cast<std::size_t>(row)] = std::make_unique<CCodeRow>(*table);
            }
        }
    }
    m_extColours = other.m_extColours;
    m_bufRow = other.m_bufRow;
    m_bufCol = other.m_bufCol;
    m_cursorRow = other.m_cursorRow;
    m_cursorCol = other.m_cursorCol;
    // A scrolled-back source gives its saved live base row, not the row it was viewing.
    m_baseRow = other.m_scrolledBack ? other.m_savedBaseRow : other.m_baseRow;
    m_baseCol = 0;
    m_scrolledBack = false;
    m_lastCompletedRow = other.m_lastCompletedRow;
    ChWidth = other.ChWidth;
    ChHeight = other.ChHeight;
    m_hasSelection = other.m_hasSelection;
    m_selAnchorRow = other.m_selAnchorRow;
    m_selAnchorCol = other.m_selAnchorCol;
    m_selEndRow = other.m_selEndRow;
    m_selEndCol = other.m_selEndCol;
    m_selecting = false;
    ClampPage();
    if (m_listener != nullptr) {
        m_listener->ScreenScrollBar(m_baseRow, m_baseRow);
        m_listener->ScreenInvalidateAll();
    }
    return true;
}
