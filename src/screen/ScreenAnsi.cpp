// Control characters, escape sequences and control sequences of the screen.

#include "common/CharClass.h"
#include "profile/ZezConfig.h"
#include "screen/Bell.h"
#include "screen/MudScreen.h"
#include "screen/ScreenListener.h"

#include <algorithm>

namespace {

constexpr std::uint8_t ENQ = 5;
constexpr std::uint8_t BEL = 7;
constexpr std::uint8_t BS = 8;
constexpr std::uint8_t HT = 9;
constexpr std::uint8_t ESC = 27;

constexpr int TAB_WIDTH = 8;
constexpr const char* ANSWERBACK = "ZEZ";
// Parameter values are kept small enough that cursor arithmetic cannot overflow.
constexpr unsigned MAX_PARAM_VALUE = 99999;
constexpr unsigned PRIVATE_MODE_REVERSE = 5;

// SGR values.
constexpr unsigned SGR_RESET = 0;
constexpr unsigned SGR_BOLD = 1;
constexpr unsigned SGR_UNDERLINE = 4;
constexpr unsigned SGR_BLINK = 5;
constexpr unsigned SGR_REVERSE = 7;
constexpr unsigned SGR_FG_BLACK = 30;
constexpr unsigned SGR_FG_WHITE = 37;
constexpr unsigned SGR_BG_BLACK = 40;
constexpr unsigned SGR_BG_WHITE = 47;
// With extended colours on.
constexpr unsigned SGR_FG_EXTENDED = 38;
constexpr unsigned SGR_FG_DEFAULT = 39;
constexpr unsigned SGR_BG_EXTENDED = 48;
constexpr unsigned SGR_BG_DEFAULT = 49;
constexpr unsigned EXT_MODE_RGB = 2;
constexpr unsigned EXT_MODE_PALETTE = 5;
// Values after 38 or 48, the mode included: 5;n and 2;r;g;b.
constexpr std::size_t EXT_PALETTE_VALUES = 2;
constexpr std::size_t EXT_RGB_VALUES = 4;
constexpr unsigned EXT_CHANNEL_MAX = 255;

// Colour bits of SGR 30+i and 40+i for i = 0 (black) .. 7 (white): red 1, green 2, blue 4.
constexpr std::uint32_t FG_COLOR[8] = {
    0,
    ATTR_FG_RED,
    ATTR_FG_GREEN,
    ATTR_FG_RED | ATTR_FG_GREEN,
    ATTR_FG_BLUE,
    ATTR_FG_RED | ATTR_FG_BLUE,
    ATTR_FG_GREEN | ATTR_FG_BLUE,
    ATTR_FG_MASK,
};
constexpr std::uint32_t BG_COLOR[8] = {
    0,
    ATTR_BG_RED,
    ATTR_BG_GREEN,
    ATTR_BG_RED | ATTR_BG_GREEN,
    ATTR_BG_BLUE,
    ATTR_BG_RED | ATTR_BG_BLUE,
    ATTR_BG_GREEN | ATTR_BG_BLUE,
    ATTR_BG_MASK,
};

// Bytes that may stand inside a control sequence before its final byte.
bool IsParameterOrIntermediate(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x3F;
}
bool IsFinal(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

// Applies one SGR value that needs no extended colours to a rendition word; false for a
// value that is not one of these (such values change nothing). A reset is NORMAL alone
// in its sequence and GREY among other values.
inline bool ApplyPlainSgr(unsigned value, bool alone, std::uint32_t& attr, bool& boldSeen) {
    switch (value) {
    case SGR_RESET:
        attr = alone ? ATTR_NORMAL : ATTR_GREY;
        return true;
    case SGR_BOLD:
        attr |= ATTR_BOLD;
        boldSeen = true;
        return true;
    case SGR_UNDERLINE:
    case SGR_BLINK:
        // Accepted without a visible effect.
        return true;
    case SGR_REVERSE:
        attr |= ATTR_REVERSE;
        return true;
    case SGR_FG_BLACK:
        if (boldSeen) {
            attr |= ATTR_GREY;
        }
        return true;
    case SGR_FG_BLACK + 1:
    case SGR_FG_BLACK + 2:
    case SGR_FG_BLACK + 3:
    case SGR_FG_BLACK + 4:
    case SGR_FG_BLACK + 5:
    case SGR_FG_BLACK + 6:
        attr &= ~(ATTR_NORMAL | ATTR_GREY | ATTR_FG_MASK);
        attr |= FG_COLOR[value - SGR_FG_BLACK];
        return true;
    case SGR_FG_WHITE:
        attr &= ~ATTR_GREY;
        attr |= ATTR_FG_MASK;
        return true;
    case SGR_BG_BLACK:
        // Accepted; the background stays as it is.
        return true;
    case SGR_BG_BLACK + 1:
    case SGR_BG_BLACK + 2:
    case SGR_BG_BLACK + 3:
    case SGR_BG_BLACK + 4:
    case SGR_BG_BLACK + 5:
    case SGR_BG_BLACK + 6:
        attr &= ~(ATTR_NORMAL | ATTR_BG_MASK);
        attr |= BG_COLOR[value - SGR_BG_BLACK];
        return true;
    case SGR_BG_WHITE:
        attr |= ATTR_BG_MASK;
        return true;
    default:
        return false;
    }
}

} // namespace

std::size_t CMudScreen::HandleControl(std::size_t pos) {
    switch (m_pending[pos]) {
    case ENQ:
        SendReply(ANSWERBACK, false, true, false, false);
        break;
    case BEL:
        Bell();
        break;
    case BS:
        m_cursorCol = std::max(m_cursorCol - 1, 0);
        m_bufCol = std::max(m_bufCol - 1, 0);
        RowAttr(m_bufRow)[m_bufCol] = m_curAttr;
        break;
    case HT: {
        const int oldBufCol = m_bufCol;
        m_cursorCol = std::min((m_cursorCol / TAB_WIDTH + 1) * TAB_WIDTH, NumCols - 1);
        m_bufCol = std::min((m_bufCol / TAB_WIDTH + 1) * TAB_WIDTH, NumCols - 1);
        for (int col = oldBufCol; col < m_bufCol; ++col) {
            RowText(m_bufRow)[col] = ' ';
            RowAttr(m_bufRow)[col] = m_curAttr;
        }
        break;
    }
    case ESC:
        return HandleEscape(pos);
    default:
        // CAN, SUB and the other C0 bytes are ignored.
        break;
    }
    return pos + 1;
}

void CMudScreen::Bell() {
    // A flood of BEL bytes rings once per received chunk and once per interval at most.
    const auto now = m_bellClock ? m_bellClock() : std::chrono::steady_clock::now();
    if (m_bellInChunk || (m_bellRung && now - m_lastBell < BELL_MIN_INTERVAL)) {
        return;
    }
    m_bellInChunk = m_parsing;
    m_bellRung = true;
    m_lastBell = now;
    RingBell(m_config, m_sound, [this] {
        if (m_listener != nullptr) {
            m_listener->ScreenVisualBell();
        }
    });
}

std::size_t CMudScreen::HandleEscape(std::size_t pos) {
    if (pos + 1 >= m_pending.size()) {
        return pos;
    }
    switch (m_pending[pos + 1]) {
    case '[':
        return HandleCsi(pos);
    case 'A':
        if (m_cursorRow > 0) {
            m_cursorRow -= 1;
        }
        break;
    case 'B':
        if (m_cursorRow < VisRows - 1) {
            m_cursorRow += 1;
        }
        break;
    case 'C':
        if (m_cursorCol < VisCols - 1) {
            m_cursorCol += 1;
        }
        break;
    case 'D':
        if (m_cursorCol > 0) {
            m_cursorCol -= 1;
        }
        break;
    case 'H':
        GotoCursor(0, 0);
        break;
    case 'J':
        EraseBelow();
        break;
    case 'K':
        EraseToLineEnd();
        break;
    case 'Z':
        SendReply("\x1b/Z", false, true, false, false);
        break;
    case 'N':
    case 'O':
        // Single shifts: only the ESC goes, the letter shows as text.
        return pos + 1;
    default:
        break;
    }
    return pos + 2;
}

// The commonest sequence by far: a colour change of plain values (ESC [ 1;31 m), each of
// one or two digits and separated by ';'. It is applied as it is read; the rendition only
// changes once the whole sequence is known to be one. Returns the position after it, or 0
// for any other sequence (or one not complete yet), which the general parser then takes.
std::size_t CMudScreen::PlainSgr(std::size_t start) {
    const std::uint8_t* bytes = m_pending.data();
    const std::size_t length = m_pending.size();
    std::size_t pos = start + 2;
    if (pos >= length || bytes[pos] == ';') {
        // A leading separator is passed over by the general parser; so are its sequences.
        return 0;
    }
    std::uint32_t attr = m_curAttr;
    bool boldSeen = false;
    for (std::size_t count = 0; count < MAX_CSI_PARAMS; ++count) {
        // One or two digits; none stands for 0, and a third leaves the sequence to the
        // general parser.
        unsigned value = 0;
        if (pos < length && IsDigit(bytes[pos])) {
            value = bytes[pos++] - '0';
            if (pos < length && IsDigit(bytes[pos])) {
                value = value * 10 + (bytes[pos++] - '0');
            }
        }
        if (pos >= length) {
            return 0;
        }
        const std::uint8_t next = bytes[pos];
        if ((next != ';' && next != 'm') ||
            !ApplyPlainSgr(value, count == 0 && next == 'm', attr, boldSeen)) {
            return 0;
        }
        ++pos;
        if (next == 'm') {
            m_curAttr = attr;
            return pos;
        }
    }
    return 0;
}

std::size_t CMudScreen::HandleCsi(std::size_t start) {
    const std::size_t length = m_pending.size();
    if (start + 2 >= length) {
        return start;
    }
    // Parsed through locals: the byte stores below could otherwise alias every member
    // and force it to be read again.
    const std::uint8_t* bytes = m_pending.data();
    CsiParams& params = m_csi;
    unsigned* values = params.values.data();
    std::uint8_t* subs = params.sub.data();
    std::size_t count = 0;
    bool anySub = false;
    // Colons separate the sub-parameters of extended colours; otherwise a colon is the
    // sequence's final byte.
    const bool colons = m_config.modern.ExtendedColours != 0;
    const auto isSeparator = [colons](std::uint8_t byte) {
        return byte == ';' || (colons && byte == ':');
    };
    std::size_t paramCount = 0;
    std::size_t pos = start + 2;
    for (;;) {
        bool sub = false;
        if (isSeparator(bytes[pos])) {
            sub = bytes[pos] == ':' && paramCount > 0;
            if (++pos >= length) {
                return start;
            }
        }
        unsigned value = 0;
        while (pos < length && IsDigit(bytes[pos])) {
            value = std::min(value * 10 + (bytes[pos] - '0'), MAX_PARAM_VALUE);
            ++pos;
        }
        if (pos >= length) {
            return start;
        }
        paramCount += sub ? 0 : 1;
        if (count < MAX_CSI_PARAMS) {
            values[count] = value;
            subs[count] = sub ? 1 : 0;
            anySub = anySub || sub;
            ++count;
        }
        if (!isSeparator(bytes[pos])) {
            break;
        }
    }
    const std::uint8_t finalByte = bytes[pos];
    if (anySub && finalByte != 'm') {
        // Only colours take sub-parameters; other sequences see their main values alone.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!subs[i]) {
                values[kept] = values[i];
                subs[kept] = 0;
                ++kept;
            }
        }
        count = kept;
    }
    params.size = count;
    // The first value never follows a colon, so a sequence always keeps it.
    const unsigned n = values[0];
    const unsigned m = count > 1 ? values[1] : 0;
    const int rows = static_cast<int>(n);
    switch (finalByte) {
    case 'A':
        MoveCursor(-rows, 0);
        break;
    case 'B':
        MoveCursor(rows, 0);
        break;
    case 'C':
        MoveCursor(0, rows);
        break;
    case 'D':
        MoveCursor(0, -rows);
        break;
    case 'H':
    case 'f':
        if (paramCount == 1) {
            GotoCursor(rows, 0);
        } else if (paramCount == 2) {
            GotoCursor(rows, static_cast<int>(m));
        }
        break;
    case 'J':
        if (n == 0) {
            ClearScreen();
        } else if (n == 1) {
            EraseAbove();
        } else if (n == 2) {
            ClearScreen();
            m_regionTop = 0;
            m_regionBottom = VisRows;
        }
        break;
    case 'K':
        if (n == 1) {
            EraseToLineStart();
        } else {
            EraseLine();
        }
        break;
    case 'm':
        SelectGraphicRendition(params);
        break;
    case 'c':
        if (paramCount == 1 && n == 0) {
            SendReply("\x1b[?1;0c", false, true, false, false);
        }
        break;
    case 'n':
        if (paramCount == 1 && n == 5) {
            SendReply("\x1b[c", false, true, false, false);
        } else if (paramCount == 1 && n == 6) {
            SendReply("\x1b[" + std::to_string(m_cursorRow) + ";" + std::to_string(m_cursorCol) +
                          "R",
                      false, true, false, false);
        }
        break;
    case 'r':
        if (paramCount == 2) {
            // Kept inside the page so that the cursor can never leave it.
            m_regionBottom = std::clamp(static_cast<int>(m), 1, VisRows);
            m_regionTop = std::clamp(static_cast<int>(n), 0, m_regionBottom - 1);
        } else {
            m_regionTop = 0;
            m_regionBottom = VisRows;
        }
        m_cursorRow = std::min(m_cursorRow, VisRows - 1);
        break;
    case '?':
        return HandlePrivateMode(start, pos + 1);
    default:
        // Every other final byte is consumed and ignored.
        break;
    }
    return pos + 1;
}

// ESC [ ? number h / l: only mode 5 (reverse video) does something. A sequence with more
// than one number is skipped through its final byte.
std::size_t CMudScreen::HandlePrivateMode(std::size_t start, std::size_t pos) {
    const std::size_t length = m_pending.size();
    unsigned number = 0;
    while (pos < length && IsDigit(m_pending[pos])) {
        number = std::min(number * 10 + (m_pending[pos] - '0'), MAX_PARAM_VALUE);
        ++pos;
    }
    if (pos >= length) {
        return start;
    }
    const std::uint8_t byte = m_pending[pos];
    if (byte == 'h' || byte == 'l') {
        if (number == PRIVATE_MODE_REVERSE) {
            m_curAttr = byte == 'h' ? (m_curAttr | ATTR_REVERSE) : (m_curAttr & ~ATTR_REVERSE);
        }
        return pos + 1;
    }
    while (pos < length && IsParameterOrIntermediate(m_pending[pos])) {
        ++pos;
    }
    if (pos >= length) {
        return start;
    }
    // A final byte ends the sequence; anything else is left to be interpreted.
    return IsFinal(m_pending[pos]) ? pos + 1 : pos;
}

void CMudScreen::SelectGraphicRendition(const CsiParams& params) {
    bool boldSeen = false;
    const bool extended = m_config.modern.ExtendedColours != 0;
    // The rendition is built in a local word and stored once (the extended colours work on
    // the member itself).
    std::uint32_t attr = m_curAttr;
    const std::size_t size = params.size;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned value = params.values[i];
        if (extended) {
            if (params.sub[i]) {
                // Sub-parameters of a value that takes none (such as 4:3) are dropped.
                continue;
            }
            if (value == SGR_FG_EXTENDED || value == SGR_BG_EXTENDED) {
                m_curAttr = attr;
                i += SelectExtendedColour(params, i);
                attr = m_curAttr;
                continue;
            }
            if (value == SGR_FG_DEFAULT || value == SGR_BG_DEFAULT) {
                ExtendedColour colour = ExtendedColourOf(attr);
                (value == SGR_FG_DEFAULT ? colour.text : colour.back).reset();
                m_curAttr = attr;
                SetExtendedColour(colour);
                attr = m_curAttr;
                continue;
            }
        }
        ApplyPlainSgr(value, params.size == 1, attr, boldSeen);
    }
    m_curAttr = attr;
}

std::size_t CMudScreen::SelectExtendedColour(const CsiParams& csi, std::size_t at) {
    const std::size_t following = csi.size - at - 1;
    if (following == 0) {
        return 0;
    }
    const unsigned* params = csi.values.data();
    const bool colonForm = csi.sub[at + 1] != 0;
    const unsigned mode = params[at + 1];
    std::size_t count = 0;
    if (colonForm) {
        while (count < following && csi.sub[at + 1 + count]) {
            ++count;
        }
    } else {
        // The mode and the values it needs, as far as the sequence has them.
        const std::size_t wanted = mode == EXT_MODE_PALETTE ? EXT_PALETTE_VALUES
                                   : mode == EXT_MODE_RGB   ? EXT_RGB_VALUES
                                                            : 1;
        count = std::min(wanted, following);
    }
    std::optional<Rgb> rgb;
    if (mode == EXT_MODE_PALETTE && count >= EXT_PALETTE_VALUES &&
        params[at + 2] <= EXT_CHANNEL_MAX) {
        rgb = XtermPaletteColour(static_cast<std::uint8_t>(params[at + 2]));
    } else if (mode == EXT_MODE_RGB && count >= EXT_RGB_VALUES) {
        // 38:2:space:r:g:b names a colour space before the channels; 38:2:r:g:b does not.
        const std::size_t first = at + 2 + (colonForm && count > EXT_RGB_VALUES ? 1 : 0);
        if (params[first] <= EXT_CHANNEL_MAX && params[first + 1] <= EXT_CHANNEL_MAX &&
            params[first + 2] <= EXT_CHANNEL_MAX) {
            rgb = Rgb{static_cast<std::uint8_t>(params[first]),
                      static_cast<std::uint8_t>(params[first + 1]),
                      static_cast<std::uint8_t>(params[first + 2])};
        }
    }
    if (rgb) {
        ExtendedColour colour = ExtendedColourOf(m_curAttr);
        (params[at] == SGR_FG_EXTENDED ? colour.text : colour.back) = rgb;
        SetExtendedColour(colour);
    }
    return count;
}

void CMudScreen::SetExtendedColour(const ExtendedColour& colour) {
    m_curAttr = WithExtIndex(m_curAttr, ExtendedNumber(colour));
}

std::uint32_t CMudScreen::ExtendedNumber(const ExtendedColour& colour) {
    if (const std::optional<std::uint32_t> known = m_extColours.Find(colour)) {
        return *known;
    }
    if (m_extColours.Full()) {
        std::vector<bool> used(EXT_INDEX_LIMIT);
        used[ExtIndexOf(m_curAttr)] = true;
        for (const std::uint32_t word : m_attr) {
            used[ExtIndexOf(word)] = true;
        }
        m_extColours.Collect(used);
    }
    return m_extColours.Full() ? m_extColours.Nearest(colour) : m_extColours.Add(colour);
}
