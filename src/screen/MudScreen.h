#pragma once

#include "screen/Attributes.h"
#include "screen/ExtendedColours.h"
#include "screen/Gmcp.h"
#include "screen/HiliteLookup.h"
#include "screen/ScreenRecord.h"
#include "screen/ScreenScroll.h"
#include "screen/Utf8Decoder.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CZezConfig;
class ReplySink;
class ScreenListener;
class SoundPlayer;
class UiHost;

// A terminal screen: the scrollback buffer of character rows with an attribute word per
// cell, the cursor, the bytes received but not yet interpreted, and the queue of
// completed lines and replies that the owner drains. Telnet commands and ANSI/VT100
// sequences inside the received text are interpreted here. It owns no socket and no
// window: replies leave through a ReplySink, painting requests through a ScreenListener.
class CMudScreen {
public:
    static constexpr int SCREEN_COLUMNS = 132;
    static constexpr int DEFAULT_CHAR_HEIGHT = 15;
    static constexpr int DEFAULT_CHAR_WIDTH = 7;
    static constexpr int DEFAULT_VIS_ROWS = 24;
    static constexpr int DEFAULT_VIS_COLS = 81;
    static constexpr std::size_t PENDING_INITIAL_CAPACITY = 4096;

    // An unfinished escape sequence or telnet subnegotiation longer than this is dropped
    // (and the rest of it skipped as it arrives) rather than held for ever.
    static constexpr std::size_t MAX_HELD_ESCAPE = 256;
    static constexpr std::size_t MAX_HELD_SUBNEGOTIATION = 16384;
    // A GMCP message, once agreed, may be as long as the longest message taken.
    static constexpr std::size_t MAX_HELD_GMCP = GMCP_MAX_MESSAGE + 16;
    // While paused, received text beyond this is interpreted anyway so that memory stays
    // bounded; the pause frame stays up.
    static constexpr std::size_t MAX_PAUSED_PENDING = 4u << 20;
    // Numeric parameters kept from one control sequence; the surplus is dropped.
    static constexpr std::size_t MAX_CSI_PARAMS = 16;
    // Bells closer together than this ring once.
    static constexpr std::chrono::milliseconds BELL_MIN_INTERVAL{300};

    explicit CMudScreen(const CZezConfig& config);

    CMudScreen(const CMudScreen&) = delete;
    CMudScreen& operator=(const CMudScreen&) = delete;

    // Collaborators; each may be null (nothing is sent, played or reported then).
    void SetUiHost(UiHost* ui) { m_ui = ui; }
    void SetReplySink(ReplySink* sink) { m_replySink = sink; }
    void SetSoundPlayer(SoundPlayer* sound) { m_sound = sound; }
    void SetListener(ScreenListener* listener) { m_listener = listener; }
    // The hilite lookup: the colours of the first hilite that matches a row's text. It
    // marks rows as they are completed and colours marked rows when they are painted.
    void SetHiliteLookup(HiliteLookup lookup) { m_hiliteLookup = std::move(lookup); }
    std::optional<HiliteColors> FindHilite(std::string_view rowText) const {
        return m_hiliteLookup ? m_hiliteLookup(rowText) : std::nullopt;
    }
    // Tells whether an MCCP decoder runs on the connection (WILL MCCP2 is then not taken).
    void SetMccpRunning(std::function<bool()> running) { m_mccpRunning = std::move(running); }
    // Receives the body of each GMCP message (IAC IAC made one byte) while GMCP is agreed.
    using GmcpHandler = std::function<void(std::string_view body)>;
    void SetGmcpHandler(GmcpHandler handler) { m_gmcpHandler = std::move(handler); }
    // The clock that spaces bells out; the steady clock unless a test sets its own.
    using BellClock = std::function<std::chrono::steady_clock::time_point()>;
    void SetBellClock(BellClock clock) { m_bellClock = std::move(clock); }

    // Buffer life cycle.
    void InitBuffer(int rowCount);
    void ResetBuffer(int rowCount);
    // Rebuilds the buffer when ScrollLines asks for a different size (above 10 rows).
    void ApplyScrollLines();

    // Received text in; returns an EchoCode.
    unsigned AddText(const std::uint8_t* bytes, std::size_t length);
    unsigned AddText(std::string_view text) {
        return AddText(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    unsigned AddTextZ(const char* text) { return AddText(std::string_view(text)); }
    // Text of this client's own (echoed commands, status lines): written as plain text at
    // the cursor, never interpreted and never joined to a sequence held from the server.
    // Rows it completes are queued as received rows are.
    unsigned AddLocalText(std::string_view text);
    // Forgets the received bytes held for the next chunk and any skip of an overlong
    // sequence and the NAWS and GMCP agreements, so that nothing of one connection reaches the
    // next.
    void ResetInterpreter();

    // Sends text to the server: at once (immediate) or queued as an SR_SEND record.
    // Nothing happens on a screen with m_noReplies set unless forced.
    void SendReply(std::string_view text, bool echo, bool raw, bool immediate, bool force);

    // The record queue, drained by the owner in order.
    bool HasRecords() const { return !m_records.empty(); }
    std::optional<ScreenRecord> PopRecord();
    // Moves every queued record to the end of out, in order; how many there were.
    std::size_t TakeRecords(std::deque<ScreenRecord>& out);
    // A popped record's text, handed back once it is done with: later records reuse its
    // storage, so that a steady flow of lines allocates nothing.
    void RecycleRecordText(std::string&& text);

    void TogglePause();
    // The terminal bell with this screen's visual flash, as a BEL byte from the game rings it.
    void Bell();

    // The text cursor: it blinks while the game connection is up and is drawn steady
    // otherwise; its shape is the one the settings choose.
    enum class CursorShape { None, Line, Block };
    CursorShape CursorShapeSetting() const;
    // One blink step.
    void BlinkCursor();
    void SteadyCursor();

    // A still copy of another screen with the same row count: its buffer, cursors, cell
    // size and selection. False (and nothing copied) for itself or a different row count.
    // The window lays the copy out again afterwards.
    bool CopyFrom(const CMudScreen& other);

    // Window geometry: the client area in pixels.
    void Layout(int clientWidth, int clientHeight);

    // Scrolling back by the user.
    // The one mapping of a scroll request to the operations below, for every key,
    // button and menu that asks for one.
    void Scroll(ScreenScroll how);
    void PageUp(bool redraw, int rows);
    void PageDown(bool redraw, int rows);
    void ReturnToLive();
    // The scroll bar's thumb was dragged to this row.
    void ScrollViewTo(int row);

    // Mouse selection (Selection.cpp); rows and columns are buffer cells.
    void StartSelection(int row, int col);
    // Marks anchor .. (row, col); false when the end cell did not change.
    bool ExtendSelection(int row, int col);
    void EndSelection() { m_selecting = false; }
    // Removes ATTR_SELECTED everywhere; true when some cell had it.
    bool ClearSelection();
    void SelectAll();
    // Selected non-empty cells row by row, CR LF between rows; UTF-8 on a screen with code
    // cells.
    std::string SelectedText() const;

    // Cursor and erase operations; page coordinates.
    void GotoCursor(int pageRow, int pageCol);
    void MoveCursor(int rowDelta, int colDelta);
    void ClearRow(int pageRow);
    void EraseToLineEnd();
    void EraseToLineStart();
    void EraseLine();
    void EraseBelow();
    void EraseAbove();
    void ClearScreen();

    // Buffer access for painting, tests and dumps; row is a buffer row 0 .. NumRows-1.
    const std::uint8_t* RowText(int row) const { return &m_text[RowOffset(row)]; }
    const std::uint32_t* RowAttr(int row) const { return &m_attr[RowOffset(row)]; }
    std::uint8_t* RowText(int row) { return &m_text[RowOffset(row)]; }
    std::uint32_t* RowAttr(int row) { return &m_attr[RowOffset(row)]; }
    // The row's text up to its first empty cell.
    std::string_view RowString(int row) const;
    // The 256-palette or 24-bit colours a cell's attribute word carries (none for most).
    const ExtendedColour& ExtendedColourOf(std::uint32_t attr) const {
        return m_extColours.At(ExtIndexOf(attr));
    }

    // UTF-8 text (Utf8Cells.cpp). A cell whose character is not plain ASCII holds this byte,
    // and its code point and combining marks lie in a side table of its row; screens that
    // never showed such a character have no table at all.
    static constexpr std::uint8_t CODE_CELL = 0x80;
    // The code point of the right half of a wide character.
    static constexpr char32_t WIDE_TAIL = 0x110000;
    // Combining marks kept on one cell; more are dropped.
    static constexpr std::size_t MAX_MARKS = 3;
    bool HasCodeCells() const { return !m_codeRows.empty(); }
    // A cell's characters: its own and its marks; none for an empty cell or the right half
    // of a wide character. Without code cells a byte is its own character (Latin-1).
    std::u32string CellChars(int row, int col) const;
    // The UTF-8 text of cells first .. end-1 of a row, empty cells left out.
    std::string CellsUtf8(int row, int first, int end) const;
    // The row's text as lines are given on: its bytes, or their UTF-8 on a screen with code
    // cells.
    std::string RowLineText(int row) const;

    std::size_t PendingLength() const { return m_pending.size(); }

    // Screen state, named as the rest of the system knows it.
    std::uint32_t m_curAttr = ATTR_NORMAL;
    int ChHeight = DEFAULT_CHAR_HEIGHT;
    int ChWidth = DEFAULT_CHAR_WIDTH;
    int NumRows = 0;
    int NumCols = SCREEN_COLUMNS;
    int VisRows = DEFAULT_VIS_ROWS;
    int VisCols = DEFAULT_VIS_COLS;
    int m_baseRow = 0;
    int m_savedBaseRow = 0;
    int m_baseCol = 0;
    int m_bufRow = 0;
    int m_bufCol = 0;
    int m_cursorRow = 0;
    int m_cursorCol = 0;
    // The blink phase; false until the owner first shows it (a still copy shows none).
    bool m_cursorShown = false;
    int m_regionTop = 0;
    int m_regionBottom = DEFAULT_VIS_ROWS;
    bool m_scrolledBack = false;
    bool m_paused = false;
    bool m_noReplies = true;
    bool m_discardRecords = true;
    bool m_bgDirty = true;
    int m_lastCompletedRow = -1;
    bool m_selecting = false;
    bool m_hasSelection = false;
    int m_selAnchorRow = 0;
    int m_selAnchorCol = 0;
    int m_selEndRow = 0;
    int m_selEndCol = 0;

private:
    // What the parser does with bytes that continue a dropped, overlong sequence.
    enum SkipState {
        SKIP_NONE,
        SKIP_CSI,        // parameter bytes, then the final byte
        SKIP_SUBNEG,     // everything up to IAC SE
        SKIP_SUBNEG_IAC, // an IAC seen inside a skipped subnegotiation
    };

    std::size_t RowOffset(int row) const {
        std::size_t index = static_cast<std::size_t>(m_ringStart) + static_cast<std::size_t>(row);
        if (index >= static_cast<std::size_t>(NumRows)) {
            index -= static_cast<std::size_t>(NumRows);
        }
        return index * static_cast<std::size_t>(NumCols);
    }

    unsigned ParseBuffer();
    void EndParse();
    int PutText(const std::vector<std::uint8_t>& source, std::size_t start, std::size_t count);
    std::size_t PutRun(const std::vector<std::uint8_t>& source, std::size_t start, std::size_t end,
                       const std::array<bool, 256>& isCell, int& scrolled);
    int PutCells(const std::vector<std::uint8_t>& source, std::size_t at, std::size_t count);
    // The common case of PutCells: the run fits in the row without a wrap. False (and
    // nothing written) otherwise.
    bool PutCellsInRow(const std::uint8_t* bytes, std::size_t count);
    int PutCellsWithSmileys(const std::vector<std::uint8_t>& source, std::size_t at,
                            std::size_t count, std::uint8_t& previous);
    int NewLine();
    // The smiley a byte makes together with the byte before it, or 0.
    static std::uint32_t SmileyAfter(std::uint8_t previous, std::uint8_t byte);
    static constexpr std::uint8_t SMILEY_CELL = '*';
    bool Utf8Text() const;
    int PutCellsUtf8(const std::vector<std::uint8_t>& source, std::size_t at, std::size_t count,
                     std::uint8_t& previous);
    int PutCodePoint(char32_t code, std::uint8_t& previous);
    // Writes one cell at the cursor and moves on as a run of cells does; code is the cell's
    // code point for a CODE_CELL byte.
    int StoreCell(std::uint8_t byte, char32_t code, std::uint32_t attr);
    void AttachMark(char32_t mark);
    // Shows a sequence cut short as U+FFFD.
    int FlushUtf8(std::uint8_t& previous);
    // Code cells become bytes again when UTF-8 text is turned off, and a held sequence
    // is forgotten.
    void DropCodeCells();
    std::size_t StorageRow(int row) const {
        return RowOffset(row) / static_cast<std::size_t>(NumCols);
    }
    void AdvanceRow(int count);
    void CompleteLine(int row);
    // A record's text, in a recycled string when one is spare.
    std::string RecordText(std::string_view text);
    void EndOfParseScroll(int scrolledRows);
    std::size_t SkipDroppedSequence(std::size_t pos);
    std::size_t DropHeldSequence(std::size_t stop);
    void ClampPage();
    void ClearCells(int bufRow, int firstCol, int lastCol);
    void DebugLine(std::string_view text) const;

    // Interpreters of the byte that stopped a printable run.
    std::size_t HandleControl(std::size_t pos);
    std::size_t HandleEscape(std::size_t pos);
    std::size_t HandleCsi(std::size_t pos);
    std::size_t PlainSgr(std::size_t start);
    std::size_t HandlePrivateMode(std::size_t start, std::size_t pos);
    // The parameters of the control sequence being interpreted, parsed in place.
    struct CsiParams {
        std::array<unsigned, MAX_CSI_PARAMS> values{};
        // Which values follow a ':' (sub-parameters); only with extended colours on.
        std::array<std::uint8_t, MAX_CSI_PARAMS> sub{};
        std::size_t size = 0;
    };
    void SelectGraphicRendition(const CsiParams& params);
    // SGR 38 or 48 at params.values[at] with the values that follow it (ESC [ 38;5;n m,
    // 38;2;r;g;b, and the same with colons); returns how many values after it belong to it.
    std::size_t SelectExtendedColour(const CsiParams& params, std::size_t at);
    void SetExtendedColour(const ExtendedColour& colour);
    // The number of a pair of extended colours, taking back numbers no cell uses when the
    // table is full, and the closest pair when all are in use.
    std::uint32_t ExtendedNumber(const ExtendedColour& colour);
    std::size_t HandleTelnet(std::size_t pos, unsigned& echo);
    std::size_t HandleSubnegotiation(std::size_t pos);
    // NAWS taken up (DO) or ended (DONT) while window size reports are on.
    void NegotiateNaws(bool enable);
    // GMCP offered (WILL) or withdrawn (WONT) while GMCP is on.
    void NegotiateGmcp(bool enable);
    // A whole IAC SB GMCP ... IAC SE from pos to end (the position of its IAC SE).
    void ReceiveGmcp(std::size_t pos, std::size_t end);
    // Tells an agreeing server the page's new size, once per change.
    void ReportWindowSize();

    const CZezConfig& m_config;
    UiHost* m_ui = nullptr;
    ReplySink* m_replySink = nullptr;
    SoundPlayer* m_sound = nullptr;
    ScreenListener* m_listener = nullptr;
    HiliteLookup m_hiliteLookup;
    std::function<bool()> m_mccpRunning;

    std::vector<std::uint8_t> m_pending;
    // Rows live in one block each for text and attributes; the oldest row is at
    // m_ringStart, so dropping it costs nothing however long the scrollback is.
    std::vector<std::uint8_t> m_text;
    std::vector<std::uint32_t> m_attr;
    int m_ringStart = 0;
    std::deque<ScreenRecord> m_records;
    // The side table of a row with code cells, indexed by its storage row so that it moves
    // with the ring. A code point is valid only while its cell holds CODE_CELL; 0 is a
    // byte 0x80 written before UTF-8 text was on.
    struct CCodeRow {
        std::vector<char32_t> codes;
        std::vector<std::pair<int, std::u32string>> marks; // column, marks
    };
    std::vector<std::unique_ptr<CCodeRow>> m_codeRows;
    CCodeRow& CodeRowFor(int row);
    // The row's side table, if it has one.
    const CCodeRow* CodeRowOf(int row) const;
    // Calls add for each character of the cell that holds byte at col of a row with the
    // side table codes (or none).
    template <class Add>
    static void ForCellChars(std::uint8_t byte, const CCodeRow* codes, int col, Add add);
    CUtf8Decoder m_utf8;
    // Texts of records handed back, for the next records to fill.
    std::vector<std::string> m_spareTexts;
    SkipState m_skip = SKIP_NONE;
    // How far the held subnegotiation at the front of m_pending has been searched for its
    // IAC SE, so that each new read is searched once instead of the whole sequence again.
    std::size_t m_subnegScanned = 0;
    bool m_parsing = false;
    bool m_resetAfterParse = false;
    bool m_bellInChunk = false;
    bool m_bellRung = false;
    std::chrono::steady_clock::time_point m_lastBell;
    BellClock m_bellClock;
    CsiParams m_csi;
    CExtendedColourTable m_extColours;
    // NAWS agreed on this connection, and the columns and rows last reported.
    bool m_nawsAgreed = false;
    std::pair<int, int> m_nawsSent{0, 0};
    bool m_gmcpAgreed = false;
    GmcpHandler m_gmcpHandler;
};
