// UTF-8 text on the screen: decoding received bytes into cells and reading cells back.

#include "profile/ZezConfig.h"
#include "screen/CharWidth.h"
#include "screen/MudScreen.h"

#include <algorithm>

namespace {

constexpr char32_t ASCII_END = 0x80;
// C1 controls have no picture; they show as U+FFFD.
constexpr char32_t C1_END = 0xA0;
// Code points below this fit one byte when code cells are folded back to bytes.
constexpr char32_t LATIN1_END = 0x100;
constexpr std::uint8_t UNSHOWABLE = '?';
constexpr int WIDE_CELLS = 2;

} // namespace

bool CMudScreen::Utf8Text() const {
    return m_config.modern.Utf8 != 0;
}

// Creates tables on first use: the row list sized to NumRows, then one table per stored row with
// NumCols codes of 0, where 0 means the cell's byte stands for itself.
CMudScreen::CCodeRow& CMudScreen::CodeRowFor(int row) {
    if (m_codeRows.empty()) {
        m_codeRows.resize(static_cast<std::size_t>(NumRows));
    }
    std::unique_ptr<CCodeRow>& entry = m_codeRows[StorageRow(row)];
    if (!entry) {
        entry = std::make_unique<CCodeRow>();
        entry->codes.assign(static_cast<std::size_t>(NumCols), 0);
    }
    return *entry;
}

// One byte may yield up to MAX_OUT code points, and a sequence split between calls stays held in
// m_utf8 for the next; previous carries the last byte put across calls for smiley matching.
// Returns the rows scrolled in total.
int CMudScreen::PutCellsUtf8(const std::vector<std::uint8_t>& source, std::size_t at,
                             std::size_t count, std::uint8_t& previous) {
    int scrolled = 0;
    char32_t codes[CUtf8Decoder::MAX_OUT];
    for (std::size_t i = at; i < at + count; ++i) {
        const int n = m_utf8.Feed(source[i], codes);
        for (int k = 0; k < n; ++k) {
            scrolled += PutCodePoint(codes[k], previous);
        }
    }
    return scrolled;
}

int CMudScreen::FlushUtf8(std::uint8_t& previous) {
    char32_t code = 0;
    // A sequence left unfinished comes out as U+FFFD, so it is not joined to later bytes.
    return m_utf8.Flush(code) ? PutCodePoint(code, previous) : 0;
}

int CMudScreen::PutCodePoint(char32_t code, std::uint8_t& previous) {
    if (code < ASCII_END) {
        const auto byte = static_cast<std::uint8_t>(code);
        const std::uint32_t smiley = m_config.Smileys != 0 ? SmileyAfter(previous, byte) : 0;
        previous = byte;
        // A smiley replaces the character before it: the column steps back one (not below 0) and
        // the smiley value goes in the attribute slot.
        if (smiley != 0) {
            m_bufCol = std::max(m_bufCol - 1, 0);
            return StoreCell(SMILEY_CELL, 0, smiley);
        }
        return StoreCell(byte, 0, m_curAttr);
    }
    // The next SmileyAfter check sees CODE_CELL here, not an ASCII byte.
    previous = CODE_CELL;
    if (code < C1_END) {
        code = CUtf8Decoder::REPLACEMENT;
    }
    const int cells = CharCells(code);
    if (cells == 0) {
        AttachMark(code);
        return 0;
    }
    int scrolled = 0;
    // With VisCols 80, a wide character at cursor 78 would get its head at 78 and a wrap before
    // its tail, so the row ends first; at 77 both halves fit and the wrap follows the tail. Column
    // 0 is exempt.
    if (cells == WIDE_CELLS && m_config.AutoWrap != 0 && m_cursorCol > 0 &&
        m_cursorCol + WIDE_CELLS > VisCols - 1) {
        // Both halves go on the next row.
        scrolled += NewLine();
        m_bufCol = m_cursorCol = 0;
    }
    const int headCol = m_bufCol;
    scrolled += StoreCell(CODE_CELL, code, m_curAttr);
    // The tail is written only where the head advanced the column on the same row: not after a
    // wrap, which sets m_bufCol to 0, nor when the head was clamped to the last column.
    if (cells == WIDE_CELLS && m_bufCol > headCol) {
        scrolled += StoreCell(CODE_CELL, WIDE_TAIL, m_curAttr);
    }
    return scrolled;
}

// Overwriting with a code cell removes the marks of the cell's previous character; for other bytes
// the old code stays, but ForCellChars reads codes only for CODE_CELL. The buffer column stays
// within NumCols while the cursor counts on to VisCols - 1, where AutoWrap starts a new row and
// its scroll count is returned.
int CMudScreen::StoreCell(std::uint8_t byte, char32_t code, std::uint32_t attr) {
    RowText(m_bufRow)[m_bufCol] = byte;
    RowAttr(m_bufRow)[m_bufCol] = attr;
    if (byte == CODE_CELL) {
        CCodeRow& table = CodeRowFor(m_bufRow);
        table.codes[static_cast<std::size_t>(m_bufCol)] = code;
        std::erase_if(table.marks, [this](const auto& entry) { return entry.first == m_bufCol; });
    }
    m_bufCol = std::min(m_bufCol + 1, NumCols - 1);
    m_cursorCol += 1;
    if (m_cursorCol < VisCols - 1) {
        return 0;
    }
    if (m_config.AutoWrap == 0) {
        m_cursorCol = std::min(m_cursorCol, NumCols - 1);
        return 0;
    }
    const int scrolled = NewLine();
    m_bufCol = m_cursorCol = 0;
    return scrolled;
}

// A combining mark joins the character before the cursor on its row (the left half of a
// wide one); at the start of a row it stands on a cell of its own.
void CMudScreen::AttachMark(char32_t mark) {
    std::uint8_t* text = RowText(m_bufRow);
    int col = m_bufCol - 1;
    // Stepping over a wide tail puts the mark on the head, the cell that holds the code point.
    if (col >= 0 && text[col] == CODE_CELL && CodeRowFor(m_bufRow).codes[col] == WIDE_TAIL) {
        col -= 1;
    }
    // A 0 byte is an empty cell with nothing to attach to.
    if (col < 0 || text[col] == 0) {
        StoreCell(CODE_CELL, mark, m_curAttr);
        return;
    }
    CCodeRow& table = CodeRowFor(m_bufRow);
    const auto column = static_cast<std::size_t>(col);
    // A plain byte cell becomes a code cell holding that byte as its code point; marks still
    // listed at that column belong to an earlier character, so they go.
    if (text[col] != CODE_CELL || table.codes[column] == 0) {
        table.codes[column] = text[col];
        text[col] = CODE_CELL;
        std::erase_if(table.marks, [col](const auto& entry) { return entry.first == col; });
    }
    auto it = std::find_if(table.marks.begin(), table.marks.end(),
                           [col](const auto& entry) { return entry.first == col; });
    if (it == table.marks.end()) {
        table.marks.emplace_back(col, std::u32string(1, mark));
    } else if (it->second.size() < MAX_MARKS) {
        it->second += mark;
    }
}

// Folds each code cell back to one byte, e.g. U+00E9 to 0xE9 and U+4E2D to '?', then drops all
// tables and marks and resets the decoder so a held sequence is not completed by later bytes.
void CMudScreen::DropCodeCells() {
    for (int row = 0; row < NumRows; ++row) {
        const CCodeRow* table = CodeRowOf(row);
        if (table == nullptr) {
            continue;
        }
        std::uint8_t* text = RowText(row);
        for (int col = 0; col < NumCols; ++col) {
            const char32_t code = table->codes[static_cast<std::size_t>(col)];
            if (text[col] == CODE_CELL && code != 0) {
                text[col] = code < LATIN1_END ? static_cast<std::uint8_t>(code) : UNSHOWABLE;
            }
        }
    }
    m_codeRows.clear();
    m_utf8.Reset();
}

const CMudScreen::CCodeRow* CMudScreen::CodeRowOf(int row) const {
    // Null when HasCodeCells is false, and also when this row's table was never created.
    return HasCodeCells() ? m_codeRows[StorageRow(row)].get() : nullptr;
}

template <class Add>
void CMudScreen::ForCellChars(std::uint8_t byte, const CCodeRow* codes, int col, Add add) {
    if (byte == 0) {
        return;
    }
    // A byte written before UTF-8 text was turned on has no code point of its own.
    const char32_t code =
        (byte == CODE_CELL && codes != nullptr) ? codes->codes[static_cast<std::size_t>(col)] : 0;
    if (code == 0) {
        add(byte);
        return;
    }
    // The head cell already gave the character, so its right half adds nothing.
    if (code == WIDE_TAIL) {
        return;
    }
    add(code);
    for (const auto& [markCol, marks] : codes->marks) {
        if (markCol == col) {
            for (const char32_t mark : marks) {
                add(mark);
            }
        }
    }
}

std::u32string CMudScreen::CellChars(int row, int col) const {
    std::u32string chars;
    ForCellChars(RowText(row)[col], CodeRowOf(row), col,
                 [&chars](char32_t code) { chars += code; });
    return chars;
}

std::string CMudScreen::CellsUtf8(int row, int first, int end) const {
    std::string out;
    const std::uint8_t* text = RowText(row);
    const CCodeRow* codes = CodeRowOf(row);
    const int stop = std::min(end, NumCols);
    int col = std::max(first, 0);
    while (col < stop) {
        // Plain ASCII goes over as it is, a run at a time.
        int run = col;
        // The run stops at an empty cell or at a byte of 0x80 or more, which ForCellChars handles
        // one cell at a time.
        while (run < stop && text[run] != 0 && text[run] < ASCII_END) {
            ++run;
        }
        out.append(reinterpret_cast<const char*>(text + col), static_cast<std::size_t>(run - col));
        if (run == stop) {
            break;
        }
        // A byte of 0x80 or more without a code point goes out as that Latin-1 code point, e.g.
        // 0xE9 as C3 A9; an empty cell adds nothing.
        ForCellChars(text[run], codes, run, [&out](char32_t code) { AppendUtf8(out, code); });
        col = run + 1;
    }
    return out;
}

std::string CMudScreen::RowLineText(int row) const {
    const std::string_view cells = RowString(row);
    if (!HasCodeCells()) {
        return std::string(cells);
    }
    return CellsUtf8(row, 0, static_cast<int>(cells.size()));
}
