/*
 * Keeps a selection as ATTR_SELECTED bits in the cells' attributes. StartSelection sets an anchor,
 * ExtendSelection re-marks the cells from the anchor to the new end, and SelectedText reads the
 * marked cells back with CRLF between rows. ClearSelection and SelectAll unmark or mark whole
 * rows, and each change tells the listener what to repaint.
 */
#include "screen/MudScreen.h"
#include "screen/ScreenListener.h"

#include <algorithm>

namespace {

constexpr const char* ROW_SEPARATOR = "\r\n";

// Marks the inclusive range firstCol..lastCol. Every caller passes columns already clamped to the
// row.
void MarkCells(std::uint32_t* rowAttr, int firstCol, int lastCol) {
    for (int col = firstCol; col <= lastCol; ++col) {
        rowAttr[col] |= ATTR_SELECTED;
    }
}

} // namespace

void CMudScreen::StartSelection(int row, int col) {
    // Only records the anchor; no cell is marked until ExtendSelection moves the end.
    m_selAnchorRow = m_selEndRow = std::clamp(row, 0, NumRows - 1);
    m_selAnchorCol = m_selEndCol = std::clamp(col, 0, NumCols - 1);
    m_selecting = true;
}

bool CMudScreen::ExtendSelection(int row, int col) {
    if (!m_selecting || NumRows == 0) {
        return false;
    }
    // The end stays within rows 0..m_bufRow, the same rows SelectAll marks.
    row = std::clamp(row, 0, std::min(m_bufRow, NumRows - 1));
    col = std::clamp(col, 0, NumCols - 1);
    // An unchanged end returns false with no repaint, so moving inside one cell costs nothing.
    if (row == m_selEndRow && col == m_selEndCol) {
        return false;
    }
    m_hasSelection = true;
    for (int r = 0; r < NumRows; ++r) {
        std::uint32_t* attr = RowAttr(r);
        for (int c = 0; c < NumCols; ++c) {
            attr[c] &= ~ATTR_SELECTED;
        }
    }
    const int lastCol = NumCols - 1;
    // For example, anchor (2,5) and end (4,3) mark row 2 from column 5 to the last column, all of
    // row 3, and row 4 columns 0..3. Going upward mirrors this.
    if (row == m_selAnchorRow) {
        MarkCells(RowAttr(row), std::min(col, m_selAnchorCol), std::max(col, m_selAnchorCol));
    } else if (row > m_selAnchorRow) {
        MarkCells(RowAttr(m_selAnchorRow), m_selAnchorCol, lastCol);
        for (int r = m_selAnchorRow + 1; r < row; ++r) {
            MarkCells(RowAttr(r), 0, lastCol);
        }
        MarkCells(RowAttr(row), 0, col);
    } else {
        MarkCells(RowAttr(row), col, lastCol);
        for (int r = row + 1; r < m_selAnchorRow; ++r) {
            MarkCells(RowAttr(r), 0, lastCol);
        }
        MarkCells(RowAttr(m_selAnchorRow), 0, m_selAnchorCol);
    }
    if (m_listener != nullptr) {
        // Rows between the old and the new end changed; the anchor row may have too.
        const int top = std::min({m_selEndRow, row, m_selAnchorRow});
        const int bottom = std::max({m_selEndRow, row, m_selAnchorRow});
        // Only rows on the visible page are invalidated, each converted to a page row by
        // subtracting m_baseRow.
        for (int r = std::max(top, m_baseRow); r <= std::min(bottom, m_baseRow + VisRows - 1);
             ++r) {
            m_listener->ScreenInvalidateRow(r - m_baseRow);
        }
    }
    m_selEndRow = row;
    m_selEndCol = col;
    return true;
}

bool CMudScreen::ClearSelection() {
    bool had = false;
    for (int r = 0; r < NumRows; ++r) {
        std::uint32_t* attr = RowAttr(r);
        for (int c = 0; c < NumCols; ++c) {
            // Reports whether any cell was marked, so clearing an empty selection causes no
            // repaint.
            had = had || (attr[c] & ATTR_SELECTED) != 0;
            attr[c] &= ~ATTR_SELECTED;
        }
    }
    m_hasSelection = false;
    if (had && m_listener != nullptr) {
        m_listener->ScreenInvalidateAll();
    }
    return had;
}

void CMudScreen::SelectAll() {
    if (NumRows == 0) {
        return;
    }
    m_selAnchorRow = m_selAnchorCol = 0;
    m_selEndRow = m_bufRow;
    m_selEndCol = m_bufCol;
    for (int r = 0; r <= m_bufRow; ++r) {
        MarkCells(RowAttr(r), 0, NumCols - 1);
    }
    m_hasSelection = true;
    if (m_listener != nullptr) {
        m_listener->ScreenInvalidateAll();
    }
}

std::string CMudScreen::SelectedText() const {
    // The rows that carry the selection are found by their marks rather than by the
    // anchor, which does not follow the rows when old ones leave a full buffer.
    int first = -1;
    int last = -1;
    for (int r = 0; r < NumRows; ++r) {
        const std::uint32_t* attr = RowAttr(r);
        if (std::any_of(attr, attr + NumCols, [](std::uint32_t a) { return a & ATTR_SELECTED; })) {
            first = first < 0 ? r : first;
            last = r;
        }
    }
    std::string text;
    // With no marked row, first is -1 and the loop never runs, giving an empty string.
    for (int r = first; r >= 0 && r <= last; ++r) {
        if (r > first) {
            text += ROW_SEPARATOR;
        }
        const std::uint8_t* bytes = RowText(r);
        const std::uint32_t* attr = RowAttr(r);
        for (int c = 0; c < NumCols; ++c) {
            // Empty cells (byte 0) are skipped, so gaps inside a row close up.
            if (bytes[c] == 0 || !(attr[c] & ATTR_SELECTED)) {
                continue;
            }
            // With code cells present, each cell goes through CellsUtf8; otherwise the raw byte is
            // used.
            if (HasCodeCells()) {
                text += CellsUtf8(r, c, c + 1);
            } else {
                text += static_cast<char>(bytes[c]);
            }
        }
    }
    return text;
}
