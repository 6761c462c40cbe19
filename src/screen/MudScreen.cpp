#include "screen/MudScreen.h"

#include "common/PlainText.h"
#include "platform/ReplySink.h"
#include "platform/UiHost.h"
#include "profile/ScrollLimit.h"
#include "profile/ZezConfig.h"
#include "screen/ScreenListener.h"
#include "screen/TelnetCodes.h"
#include "screen/UrlMarker.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint8_t LF = 10;
constexpr std::uint8_t CR = 13;
constexpr std::uint8_t ESC = 27;
constexpr std::uint8_t DEL = 127;
constexpr std::uint8_t PREVIOUS_RESET = ' ';
// Rows given to a screen that receives text before anyone built its buffer.
constexpr int FALLBACK_ROWS = 255;
// Record texts kept for reuse: enough for the lines of a few reads, none of a long reply.
constexpr std::size_t MAX_SPARE_TEXTS = 64;
constexpr std::size_t MAX_SPARE_CAPACITY = 256;
constexpr int MIN_SCROLL_LINES = 10;

// Bytes that belong to a printable run: LF, VT, FF, CR and 28 .. 254. Everything else
// stops the run and goes to the control, escape or telnet handlers.
constexpr std::array<bool, 256> MakePrintableTable() {
    std::array<bool, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[static_cast<std::size_t>(b)] = (b >= 10 && b <= 13) || (b >= 28 && b <= 254);
    }
    return table;
}
constexpr std::array<bool, 256> PRINTABLE = MakePrintableTable();

// Bytes that take a cell: the printable ones but the line ends; and, for this client's own
// text, every byte but the line ends.
constexpr std::array<bool, 256> MakeCellTable(bool printableOnly) {
    std::array<bool, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[static_cast<std::size_t>(b)] =
            b != LF && b != CR && (!printableOnly || PRINTABLE[static_cast<std::size_t>(b)]);
    }
    return table;
}
constexpr std::array<bool, 256> RECEIVED_CELL = MakeCellTable(true);
constexpr std::array<bool, 256> LOCAL_CELL = MakeCellTable(false);

// Fills a row's attribute words four at a time with vector stores (a plain fill of a
// run-time length is one word at a time at this optimisation level); the last four words
// are stored again, overlapping, instead of a loop for the rest.
void FillRowAttrs(std::uint32_t* attrs, int count, std::uint32_t value) {
#if defined(__SSE2__)
    constexpr int LANES = 4;
    if (count >= LANES) {
        const __m128i words = _mm_set1_epi32(static_cast<int>(value));
        auto* to = reinterpret_cast<__m128i*>(attrs);
        int i = 0;
        // Sixteen words a turn for whole rows, then four at a time.
        for (; i + 4 * LANES <= count; i += 4 * LANES, to += 4) {
            _mm_storeu_si128(to, words);
            _mm_storeu_si128(to + 1, words);
            _mm_storeu_si128(to + 2, words);
            _mm_storeu_si128(to + 3, words);
        }
        for (; i + LANES <= count; i += LANES, ++to) {
            _mm_storeu_si128(to, words);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(attrs + count - LANES), words);
        return;
    }
#endif
    for (int i = 0; i < count; ++i) {
        attrs[i] = value;
    }
}

// Copies a run's bytes into a row. Runs are short (a few words between colour changes),
// so the copy is done inline in overlapping pieces rather than by a call.
void CopyCells(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
#if defined(__SSE2__)
    constexpr std::size_t LANES = 16;
    if (count >= LANES) {
        for (std::size_t i = 0; i + LANES <= count; i += LANES) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + count - LANES),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + count - LANES)));
        return;
    }
#endif
    constexpr std::size_t WORD = sizeof(std::uint64_t);
    constexpr std::size_t HALF = sizeof(std::uint32_t);
    if (count >= WORD) {
        for (std::size_t i = 0; i + WORD <= count; i += WORD) {
            std::memcpy(to + i, from + i, WORD);
        }
        std::memcpy(to + count - WORD, from + count - WORD, WORD);
    } else if (count >= HALF) {
        std::memcpy(to, from, HALF);
        std::memcpy(to + count - HALF, from + count - HALF, HALF);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            to[i] = from[i];
        }
    }
}

} // namespace

std::uint32_t CMudScreen::SmileyAfter(std::uint8_t previous, std::uint8_t byte) {
    if (previous == ';') {
        return byte == ')' ? ATTR_SMILEY_WINK : 0;
    }
    if (previous != ':') {
        return 0;
    }
    switch (byte) {
    case ')':
        return ATTR_SMILEY_SMILE;
    case '(':
        return ATTR_SMILEY_FROWN;
    case 'D':
        return ATTR_SMILEY_GRIN;
    case 'O':
    case 'o':
        return ATTR_SMILEY_GASP;
    case 'P':
    case 'p':
        return ATTR_SMILEY_TONGUE;
    case 'X':
    case 'x':
        return ATTR_SMILEY_CROSS;
    default:
        return 0;
    }
}

CMudScreen::CMudScreen(const CZezConfig& config) : m_config(config) {
    m_pending.reserve(PENDING_INITIAL_CAPACITY);
}

void CMudScreen::DebugLine(std::string_view text) const {
    if (m_ui != nullptr) {
        m_ui->StatusLine(text);
    }
}

// ---------------------------------------------------------------------------------------
// Buffer life cycle

void CMudScreen::InitBuffer(int rowCount) {
    NumRows = std::clamp(rowCount, 1, MAX_SCROLL_LINES);
    NumCols = SCREEN_COLUMNS;
    m_baseRow = 0;
    m_baseCol = 0;
    m_bufRow = m_bufCol = 0;
    m_cursorRow = m_cursorCol = 0;
    m_ringStart = 0;
    m_lastCompletedRow = -1;
    m_scrolledBack = false;
    m_selecting = m_hasSelection = false;
    const std::size_t cells = static_cast<std::size_t>(NumRows) * static_cast<std::size_t>(NumCols);
    m_text.assign(cells, 0);
    m_attr.assign(cells, ATTR_NORMAL);
    m_codeRows.clear();
    m_utf8.Reset();
    m_pending.clear();
    m_subnegScanned = 0;
    if (m_pending.capacity() > PENDING_INITIAL_CAPACITY) {
        m_pending.shrink_to_fit();
        m_pending.reserve(PENDING_INITIAL_CAPACITY);
    }
    ClampPage();
    if (m_listener != nullptr) {
        m_listener->ScreenScrollBar(m_baseRow, m_baseRow);
        m_listener->ScreenInvalidateAll();
    }
}

void CMudScreen::ResetBuffer(int rowCount) {
    if (NumRows > 0) {
        ClearScreen();
    }
    InitBuffer(rowCount);
}

void CMudScreen::ApplyScrollLines() {
    const int rows = std::min(CZezConfig::AsInt(m_config.ScrollLines), MAX_SCROLL_LINES);
    if (rows > MIN_SCROLL_LINES && rows != NumRows) {
        ResetBuffer(rows);
    }
}

// Keeps the page inside the buffer and the scroll region inside the page.
void CMudScreen::ClampPage() {
    VisRows = std::clamp(VisRows, 1, std::max(NumRows, 1));
    VisCols = std::clamp(VisCols, 1, NumCols);
    m_regionBottom = std::clamp(m_regionBottom, 1, VisRows);
    m_regionTop = std::clamp(m_regionTop, 0, m_regionBottom - 1);
    m_baseRow = std::clamp(m_baseRow, 0, std::max(NumRows - VisRows, 0));
    m_cursorRow = std::clamp(m_cursorRow, 0, VisRows - 1);
}

// ---------------------------------------------------------------------------------------
// Text in

unsigned CMudScreen::AddText(const std::uint8_t* bytes, std::size_t length) {
    m_pending.insert(m_pending.end(), bytes, bytes + length);
    // Text shown while the buffer is being interpreted (a message caused by a reply)
    // simply joins the end of it; the running interpretation reaches it.
    if (m_parsing) {
        return ECHO_NO_CHANGE;
    }
    if (NumRows == 0) {
        InitBuffer(FALLBACK_ROWS);
    }
    if (m_paused && m_pending.size() <= MAX_PAUSED_PENDING) {
        if (m_listener != nullptr) {
            m_listener->ScreenPauseFrame(true, false);
        }
        return ECHO_PAUSED;
    }
    return ParseBuffer();
}

unsigned CMudScreen::AddLocalText(std::string_view text) {
    if (NumRows == 0) {
        InitBuffer(FALLBACK_ROWS);
    }
    // Control bytes would end or break the row; every other byte is shown as it is.
    std::vector<std::uint8_t> shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte == LF || byte == CR || (byte >= ' ' && byte != DEL)) {
            shown.push_back(byte);
        }
    }
    // Records follow the same rule as for received text, unless a running interpretation
    // already applied it.
    if (m_discardRecords && !m_parsing) {
        m_records.clear();
    }
    if (!Utf8Text() && (HasCodeCells() || m_utf8.Holding())) {
        DropCodeCells();
    }
    // Our own text decodes on its own: a sequence held from the server waits for its rest.
    const CUtf8Decoder held = std::exchange(m_utf8, CUtf8Decoder{});
    int scrolled = PutText(shown, 0, shown.size());
    std::uint8_t previous = PREVIOUS_RESET;
    scrolled += FlushUtf8(previous);
    m_utf8 = held;
    EndOfParseScroll(scrolled);
    CompleteLine(m_bufRow);
    return ECHO_NO_CHANGE;
}

void CMudScreen::ResetInterpreter() {
    if (m_parsing) {
        // A handler is still reading the held bytes; the running interpretation ends first.
        m_resetAfterParse = true;
        return;
    }
    if (m_paused && !m_pending.empty()) {
        // Text held by the pause did arrive: it is shown before its tail is forgotten.
        ParseBuffer();
    }
    m_pending.clear();
    m_skip = SKIP_NONE;
    m_subnegScanned = 0;
    m_utf8.Reset();
    m_nawsAgreed = false;
    m_gmcpAgreed = false;
}

void CMudScreen::EndParse() {
    m_parsing = false;
    if (m_resetAfterParse) {
        m_resetAfterParse = false;
        ResetInterpreter();
    }
}

void CMudScreen::SendReply(std::string_view text, bool echo, bool raw, bool immediate, bool force) {
    if (m_noReplies && !force) {
        return;
    }
    if (immediate) {
        if (m_replySink != nullptr) {
            m_replySink->SendLine(text, echo, raw);
        }
        return;
    }
    m_records.push_back(ScreenRecord{SR_SEND, RecordText(text), 0});
}

std::optional<ScreenRecord> CMudScreen::PopRecord() {
    if (m_records.empty()) {
        return std::nullopt;
    }
    ScreenRecord record = std::move(m_records.front());
    m_records.pop_front();
    return record;
}

std::size_t CMudScreen::TakeRecords(std::deque<ScreenRecord>& out) {
    const std::size_t count = m_records.size();
    if (count == 0) {
        // The drain asks after every line; most of the time nothing new has come.
        return 0;
    }
    if (out.empty()) {
        // The whole queue changes hands at once.
        out.swap(m_records);
    } else {
        std::move(m_records.begin(), m_records.end(), std::back_inserter(out));
        m_records.clear();
    }
    return count;
}

void CMudScreen::RecycleRecordText(std::string&& text) {
    if (m_spareTexts.size() < MAX_SPARE_TEXTS && text.capacity() <= MAX_SPARE_CAPACITY) {
        m_spareTexts.push_back(std::move(text));
    }
}

std::string CMudScreen::RecordText(std::string_view text) {
    if (m_spareTexts.empty()) {
        return std::string(text);
    }
    std::string spare = std::move(m_spareTexts.back());
    m_spareTexts.pop_back();
    // Cleared and appended: the string's own storage, without assign's overlap handling.
    spare.clear();
    spare.append(text);
    return spare;
}

CMudScreen::CursorShape CMudScreen::CursorShapeSetting() const {
    if (m_config.CursorBlock) {
        return CursorShape::Block;
    }
    return m_config.CursorLine ? CursorShape::Line : CursorShape::None;
}

void CMudScreen::BlinkCursor() {
    m_cursorShown = !m_cursorShown;
    if (m_listener != nullptr) {
        m_listener->ScreenCursorChanged();
    }
}

void CMudScreen::SteadyCursor() {
    m_cursorShown = true;
    if (m_listener != nullptr) {
        m_listener->ScreenCursorChanged();
    }
}

void CMudScreen::TogglePause() {
    if (!m_paused) {
        m_paused = true;
        return;
    }
    m_paused = false;
    if (m_listener != nullptr) {
        m_listener->ScreenPauseFrame(false, false);
    }
    if (!m_pending.empty()) {
        AddText(" ");
    }
}

unsigned CMudScreen::ParseBuffer() {
    if (m_discardRecords) {
        m_records.clear();
    }
    if (!Utf8Text() && (HasCodeCells() || m_utf8.Holding())) {
        DropCodeCells();
    }
    m_parsing = true;
    m_bellInChunk = false;
    int scrolled = 0;
    unsigned echo = ECHO_NO_CHANGE;
    std::size_t pos = SkipDroppedSequence(0);
    // The length is read again on every step: a reply sent from a handler may add text.
    while (pos < m_pending.size()) {
        const std::size_t stop =
            PRINTABLE[m_pending[pos]]
                ? PutRun(m_pending, pos, m_pending.size(), RECEIVED_CELL, scrolled)
                : pos;
        if (stop >= m_pending.size()) {
            pos = stop;
            break;
        }
        if (m_utf8.Holding()) {
            std::uint8_t previous = PREVIOUS_RESET;
            scrolled += FlushUtf8(previous);
        }
        // A control sequence, the commonest stop, goes to its interpreter directly, and a
        // plain colour change to its short path first.
        const bool csi =
            m_pending[stop] == ESC && stop + 1 < m_pending.size() && m_pending[stop + 1] == '[';
        std::size_t next = 0;
        if (csi) {
            next = PlainSgr(stop);
            if (next == 0) {
                next = HandleCsi(stop);
            }
        } else {
            next = m_pending[stop] == IAC ? HandleTelnet(stop, echo) : HandleControl(stop);
        }
        if (next == stop) {
            const std::size_t held = m_pending.size() - stop;
            const bool gmcp = m_gmcpAgreed && held > 2 && m_pending[stop + 1] == SB &&
                              m_pending[stop + 2] == TELOPT_GMCP;
            const std::size_t limit = m_pending[stop] != IAC ? MAX_HELD_ESCAPE
                                      : gmcp                 ? MAX_HELD_GMCP
                                                             : MAX_HELD_SUBNEGOTIATION;
            if (held <= limit) {
                // Incomplete: keep it for the next chunk.
                m_pending.erase(m_pending.begin(),
                                m_pending.begin() + static_cast<std::ptrdiff_t>(stop));
                EndOfParseScroll(scrolled);
                EndParse();
                return echo;
            }
            next = DropHeldSequence(stop);
        }
        pos = next;
    }
    EndOfParseScroll(scrolled);
    CompleteLine(m_bufRow);
    m_pending.clear();
    if (m_pending.capacity() > PENDING_INITIAL_CAPACITY * 4) {
        m_pending.shrink_to_fit();
        m_pending.reserve(PENDING_INITIAL_CAPACITY);
    }
    EndParse();
    return echo;
}

// An unfinished sequence grew past its limit: it is dropped whole, and what still
// belongs to it when more text arrives is skipped, so the text after it shows.
std::size_t CMudScreen::DropHeldSequence(std::size_t stop) {
    const std::size_t held = m_pending.size() - stop;
    m_subnegScanned = 0;
    if (m_pending[stop] == IAC) {
        m_skip = (m_pending.back() == IAC) ? SKIP_SUBNEG_IAC : SKIP_SUBNEG;
        DebugLine("Dropped an unfinished telnet subnegotiation of " + std::to_string(held) +
                  " bytes.");
    } else {
        m_skip = SKIP_CSI;
        DebugLine("Dropped an unfinished escape sequence of " + std::to_string(held) + " bytes.");
    }
    return m_pending.size();
}

std::size_t CMudScreen::SkipDroppedSequence(std::size_t pos) {
    while (pos < m_pending.size() && m_skip != SKIP_NONE) {
        const std::uint8_t byte = m_pending[pos];
        switch (m_skip) {
        case SKIP_CSI:
            // Parameter bytes continue the sequence; the next byte is its final byte.
            if (!((byte >= '0' && byte <= '9') || byte == ';')) {
                m_skip = SKIP_NONE;
            }
            break;
        case SKIP_SUBNEG:
            if (byte == IAC) {
                m_skip = SKIP_SUBNEG_IAC;
            }
            break;
        case SKIP_SUBNEG_IAC:
            m_skip = (byte == SE) ? SKIP_NONE : SKIP_SUBNEG;
            break;
        case SKIP_NONE:
            break;
        }
        ++pos;
    }
    return pos;
}

void CMudScreen::EndOfParseScroll(int scrolledRows) {
    if (m_listener == nullptr) {
        return;
    }
    m_listener->ScreenInvalidateRow(m_cursorRow);
    if (!m_config.Smooth && !m_config.EnableTermBg && scrolledRows > 0 &&
        m_cursorRow >= m_regionBottom - 1) {
        m_listener->ScreenScrollUp(scrolledRows, m_regionTop, m_regionBottom, false);
    }
    m_listener->ScreenUpdateNow();
}

int CMudScreen::PutText(const std::vector<std::uint8_t>& source, std::size_t start,
                        std::size_t count) {
    int scrolled = 0;
    PutRun(source, start, start + count, LOCAL_CELL, scrolled);
    return scrolled;
}

inline bool CMudScreen::PutCellsInRow(const std::uint8_t* bytes, std::size_t count) {
    const int lastCol = NumCols - 1;
    const int bufCol = m_bufCol;
    const int cursorCol = m_cursorCol;
    const bool autoWrap = m_config.AutoWrap != 0;
    if (count > static_cast<std::size_t>(lastCol - bufCol) ||
        (autoWrap && count >= static_cast<std::size_t>(std::max(VisCols - 1 - cursorCol, 1)))) {
        return false;
    }
    CopyCells(RowText(m_bufRow) + bufCol, bytes, count);
    FillRowAttrs(RowAttr(m_bufRow) + bufCol, static_cast<int>(count), m_curAttr);
    m_bufCol = bufCol + static_cast<int>(count);
    const std::size_t moved = static_cast<std::size_t>(cursorCol) + count;
    m_cursorCol =
        static_cast<int>(autoWrap ? moved : std::min(moved, static_cast<std::size_t>(lastCol)));
    return true;
}

// Writes cells and line ends from start until a byte that is neither (or end) and returns
// where it stopped; the cursor row is repainted once at the end. Positions are looked up
// in source afresh after each new line, which may let text be added to it. In received
// text the plain colour changes between runs are applied on the way, as the interpreter
// would apply them, so that a coloured line is written in one go.
std::size_t CMudScreen::PutRun(const std::vector<std::uint8_t>& source, std::size_t start,
                               std::size_t end, const std::array<bool, 256>& isCell,
                               int& scrolled) {
    const bool appendCR = m_config.AppendCR != 0;
    const bool smileys = m_config.Smileys != 0;
    const bool utf8 = m_config.modern.Utf8 != 0;
    const bool received = &source == &m_pending;
    // The byte before, for smileys: it carries over line ends that do not return the cursor.
    std::uint8_t previous = PREVIOUS_RESET;
    std::size_t i = start;
    while (i < end) {
        // The run of cells up to the next line end goes into the row at once.
        std::size_t runEnd = SkipPlainText(source.data(), i, end);
        while (runEnd < end && isCell[source[runEnd]]) {
            ++runEnd;
        }
        if (runEnd > i) {
            const std::size_t count = runEnd - i;
            if (utf8) {
                scrolled += PutCellsUtf8(source, i, count, previous);
            } else if (smileys) {
                scrolled += PutCellsWithSmileys(source, i, count, previous);
            } else if (!PutCellsInRow(source.data() + i, count)) {
                scrolled += PutCells(source, i, count);
            }
            i = runEnd;
            continue;
        }
        if (m_utf8.Holding()) {
            scrolled += FlushUtf8(previous);
        }
        const std::uint8_t byte = source[i];
        if (byte == LF) {
            scrolled += NewLine();
            if (appendCR) {
                m_bufCol = m_cursorCol = 0;
                previous = PREVIOUS_RESET;
            }
        } else if (byte == CR) {
            if (!appendCR) {
                m_bufCol = m_cursorCol = 0;
                previous = PREVIOUS_RESET;
            }
        } else if (received && byte == ESC && i + 1 < end && source[i + 1] == '[') {
            const std::size_t after = PlainSgr(i);
            if (after == 0) {
                // Any other sequence, or one not complete yet, is the interpreter's.
                break;
            }
            i = after;
            // As after any sequence, no smiley joins the cells on either side.
            previous = PREVIOUS_RESET;
            continue;
        } else {
            break;
        }
        ++i;
    }
    if (m_listener != nullptr) {
        m_listener->ScreenInvalidateRow(m_cursorRow);
    }
    return i;
}

// Writes a run of shown bytes (no line ends) at the cursor, wrapping as the page asks.
// Past the last buffer column every further byte lands in that column.
int CMudScreen::PutCells(const std::vector<std::uint8_t>& source, std::size_t at,
                         std::size_t count) {
    const bool autoWrap = m_config.AutoWrap != 0;
    const int lastCol = NumCols - 1;
    int scrolled = 0;
    while (count > 0) {
        // Members are read into locals: the cell stores below could otherwise alias them.
        int bufCol = m_bufCol;
        const int cursorCol = m_cursorCol;
        const std::uint32_t attr = m_curAttr;
        // A wrap follows the byte that brings the cursor to the page's last column.
        std::size_t n = count;
        bool wraps = false;
        if (autoWrap) {
            const std::size_t untilWrap =
                static_cast<std::size_t>(std::max(VisCols - 1 - cursorCol, 1));
            if (untilWrap <= n) {
                n = untilWrap;
                wraps = true;
            }
        }
        const std::uint8_t* bytes = source.data() + at;
        std::uint8_t* rowText = RowText(m_bufRow);
        std::uint32_t* rowAttr = RowAttr(m_bufRow);
        const std::size_t room = static_cast<std::size_t>(lastCol - bufCol);
        const std::size_t advancing = std::min(n, room);
        std::memcpy(rowText + bufCol, bytes, advancing);
        FillRowAttrs(rowAttr + bufCol, static_cast<int>(advancing), attr);
        bufCol += static_cast<int>(advancing);
        if (n > advancing) {
            rowText[bufCol] = bytes[n - 1];
            rowAttr[bufCol] = attr;
        }
        at += n;
        count -= n;
        m_bufCol = bufCol;
        if (wraps) {
            scrolled += NewLine();
            m_bufCol = m_cursorCol = 0;
        } else {
            // Without a wrap the cursor stops at the buffer's last column.
            const std::size_t moved = static_cast<std::size_t>(cursorCol) + n;
            m_cursorCol = static_cast<int>(
                autoWrap ? moved : std::min(moved, static_cast<std::size_t>(lastCol)));
        }
    }
    return scrolled;
}

// The same with smileys: a smiley's two bytes become one cell, so each byte is looked at.
int CMudScreen::PutCellsWithSmileys(const std::vector<std::uint8_t>& source, std::size_t at,
                                    std::size_t count, std::uint8_t& previous) {
    const bool autoWrap = m_config.AutoWrap != 0;
    int scrolled = 0;
    std::uint8_t* rowText = RowText(m_bufRow);
    std::uint32_t* rowAttr = RowAttr(m_bufRow);
    for (std::size_t i = at; i < at + count; ++i) {
        const std::uint8_t byte = source[i];
        const std::uint32_t smiley = SmileyAfter(previous, byte);
        if (smiley != 0) {
            m_bufCol = std::max(m_bufCol - 1, 0);
            rowText[m_bufCol] = SMILEY_CELL;
            rowAttr[m_bufCol] = smiley;
        } else {
            rowText[m_bufCol] = byte;
            rowAttr[m_bufCol] = m_curAttr;
        }
        previous = byte;
        m_bufCol = std::min(m_bufCol + 1, NumCols - 1);
        m_cursorCol += 1;
        if (m_cursorCol >= VisCols - 1) {
            if (autoWrap) {
                scrolled += NewLine();
                rowText = RowText(m_bufRow);
                rowAttr = RowAttr(m_bufRow);
                m_bufCol = m_cursorCol = 0;
            } else {
                m_cursorCol = std::min(m_cursorCol, NumCols - 1);
            }
        }
    }
    return scrolled;
}

int CMudScreen::NewLine() {
    ReturnToLive();
    if (m_listener != nullptr) {
        m_listener->ScreenInvalidateRow(m_cursorRow);
    }
    CompleteLine(m_bufRow);
    AdvanceRow(1);
    int scrolled = 0;
    if (m_cursorRow >= m_regionBottom - 1) {
        m_baseRow = std::clamp(m_baseRow + 1, 0, std::max(NumRows - VisRows, 0));
        m_cursorRow = m_regionBottom - 1;
        scrolled = 1;
        if (m_listener != nullptr) {
            m_listener->ScreenScrollUp(1, m_regionTop, m_regionBottom, m_config.Smooth != 0);
            m_listener->ScreenScrollBar(m_baseRow, m_baseRow);
        }
    } else {
        m_cursorRow += 1;
    }
    if (m_listener != nullptr) {
        m_listener->ScreenUpdateNow();
    }
    return scrolled;
}

void CMudScreen::AdvanceRow(int count) {
    for (int i = 0; i < count; ++i) {
        if (m_bufRow < NumRows - 1) {
            m_bufRow += 1;
            continue;
        }
        // Full: the oldest row leaves and its storage becomes the new last row.
        m_ringStart = (m_ringStart + 1 == NumRows) ? 0 : m_ringStart + 1;
        m_bufRow = NumRows - 1;
        std::memset(RowText(m_bufRow), 0, static_cast<std::size_t>(NumCols));
        FillRowAttrs(RowAttr(m_bufRow), NumCols, m_curAttr);
        if (m_lastCompletedRow >= 0) {
            m_lastCompletedRow -= 1;
        }
    }
}

std::string_view CMudScreen::RowString(int row) const {
    const std::uint8_t* text = RowText(row);
    const void* end = std::memchr(text, 0, static_cast<std::size_t>(NumCols));
    const std::size_t length =
        end == nullptr ? static_cast<std::size_t>(NumCols)
                       : static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - text);
    return {reinterpret_cast<const char*>(text), length};
}

void CMudScreen::CompleteLine(int row) {
    if (row < 0 || row >= NumRows || RowText(row)[0] == 0) {
        return;
    }
    const std::string_view text = RowString(row);
    ScreenRecord& record = m_records.emplace_back(
        ScreenRecord{SR_LINE, HasCodeCells() ? RowLineText(row) : RecordText(text), 0});
    if (row == m_lastCompletedRow) {
        record.flags |= SR_FLAG_REPEATED;
    } else {
        m_lastCompletedRow = row;
    }
    if (FindHilite(record.text)) {
        RowAttr(row)[0] |= ATTR_HILITE;
    }
    if (m_config.UrlAware) {
        MarkUrls(text, RowAttr(row), NumCols);
    }
}

// ---------------------------------------------------------------------------------------
// Geometry and scrolling back

void CMudScreen::Layout(int clientWidth, int clientHeight) {
    m_bgDirty = true;
    ReturnToLive();
    const int oldVisRows = VisRows;
    VisCols = std::clamp(clientWidth / std::max(ChWidth, 1), 1, NumCols);
    VisRows = std::clamp(clientHeight / std::max(ChHeight, 1), 1, std::max(NumRows, 1));
    if (m_regionBottom == oldVisRows) {
        m_regionBottom = VisRows;
    }
    m_baseRow = std::clamp(m_bufRow - VisRows + 1, 0, std::max(NumRows - VisRows, 0));
    m_baseCol = std::clamp(m_baseCol, 0, NumCols - VisCols);
    m_cursorRow = m_bufRow - m_baseRow;
    m_cursorCol = std::min(m_cursorCol, VisCols - 1);
    ClampPage();
    if (m_listener != nullptr) {
        m_listener->ScreenScrollBar(m_baseRow, m_baseRow);
        m_listener->ScreenInvalidateAll();
    }
    ReportWindowSize();
    if (m_config.ClientDebug) {
        DebugLine("ChWidth: " + std::to_string(ChWidth) +
                  "  ChHeight: " + std::to_string(ChHeight));
        DebugLine("NumRows: " + std::to_string(NumRows) + "  NumCols: " + std::to_string(NumCols));
        DebugLine("VisRows: " + std::to_string(VisRows) + "  VisCols: " + std::to_string(VisCols));
    }
}

void CMudScreen::PageUp(bool redraw, int rows) {
    if (!m_scrolledBack) {
        m_savedBaseRow = m_baseRow;
    }
    if (m_baseRow <= 0) {
        return;
    }
    m_baseRow = std::max(m_baseRow - std::max(rows, 0), 0);
    m_scrolledBack = true;
    if (m_listener != nullptr) {
        m_listener->ScreenInvalidateAll();
        if (redraw) {
            m_listener->ScreenUpdateNow();
            m_listener->ScreenScrollBar(m_savedBaseRow, m_baseRow);
        }
    }
}

void CMudScreen::PageDown(bool redraw, int rows) {
    if (!m_scrolledBack) {
        m_savedBaseRow = m_baseRow;
        return;
    }
    if (m_baseRow >= NumRows - rows) {
        return;
    }
    m_baseRow += std::max(rows, 0);
    if (m_baseRow >= m_savedBaseRow) {
        m_baseRow = m_savedBaseRow;
        m_scrolledBack = false;
    }
    if (m_listener != nullptr) {
        m_listener->ScreenInvalidateAll();
        if (redraw) {
            m_listener->ScreenUpdateNow();
            m_listener->ScreenScrollBar(m_scrolledBack ? m_savedBaseRow : m_baseRow, m_baseRow);
        }
    }
}

void CMudScreen::ReturnToLive() {
    if (!m_scrolledBack) {
        return;
    }
    m_baseRow = m_savedBaseRow;
    m_baseCol = 0;
    m_scrolledBack = false;
    if (m_listener != nullptr) {
        m_listener->ScreenInvalidateAll();
        m_listener->ScreenScrollBar(m_baseRow, m_baseRow);
    }
}

// ---------------------------------------------------------------------------------------
// Cursor and erase operations

void CMudScreen::GotoCursor(int pageRow, int pageCol) {
    if (m_listener != nullptr) {
        m_listener->ScreenInvalidateRow(m_cursorRow);
    }
    m_cursorRow = std::clamp(pageRow, 0, VisRows - 1);
    m_cursorCol = std::clamp(pageCol, 0, VisCols - 1);
    m_bufRow = std::min(m_baseRow + m_cursorRow, NumRows - 1);
    m_bufCol = std::min(m_baseCol + m_cursorCol, NumCols - 1);
}

void CMudScreen::MoveCursor(int rowDelta, int colDelta) {
    GotoCursor(m_cursorRow + rowDelta, m_cursorCol + colDelta);
}

void CMudScreen::ClearCells(int bufRow, int firstCol, int lastCol) {
    if (bufRow < 0 || bufRow >= NumRows) {
        return;
    }
    firstCol = std::max(firstCol, 0);
    lastCol = std::min(lastCol, NumCols - 1);
    if (firstCol > lastCol) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(lastCol - firstCol + 1);
    std::memset(RowText(bufRow) + firstCol, 0, count);
    std::fill_n(RowAttr(bufRow) + firstCol, count, m_curAttr);
    if (m_listener != nullptr) {
        m_listener->ScreenInvalidateRow(bufRow - m_baseRow);
    }
}

void CMudScreen::ClearRow(int pageRow) {
    if (pageRow < 0 || pageRow >= VisRows) {
        return;
    }
    ClearCells(m_baseRow + pageRow, 0, NumCols - 1);
}

void CMudScreen::EraseToLineEnd() {
    ClearCells(m_baseRow + m_cursorRow, m_baseCol + m_cursorCol, NumCols - 1);
}

void CMudScreen::EraseToLineStart() {
    ClearCells(m_baseRow + m_cursorRow, 0, m_baseCol + m_cursorCol);
}

void CMudScreen::EraseLine() {
    ClearRow(m_cursorRow);
}

void CMudScreen::EraseBelow() {
    EraseToLineEnd();
    for (int row = m_cursorRow + 1; row < VisRows; ++row) {
        ClearRow(row);
    }
}

void CMudScreen::EraseAbove() {
    for (int row = 0; row < m_cursorRow; ++row) {
        ClearRow(row);
    }
    EraseToLineStart();
}

void CMudScreen::ClearScreen() {
    for (int row = 0; row < VisRows; ++row) {
        ClearRow(row);
    }
    if (m_listener != nullptr) {
        m_listener->ScreenInvalidateAll();
    }
}
