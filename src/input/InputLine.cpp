/*
 * Implements the input line's editing and key handling. KeyDown offers a key first to the function
 * keys, then to scrolling and history, then to the numpad slots, and only then to the caret keys.
 * Char inserts a typed character in place of the selection. The text is one byte per character, or
 * UTF-8 bytes when the profile says so. PreviousChar and NextChar step over whole UTF-8 sequences,
 * so the caret and selection stay on character boundaries. The history is sized from InbufLines
 * and filled through AddToHistory by the command pipeline.
 */
#include "input/InputLine.h"

#include "input/NickCompletion.h"
#include "profile/ZezConfig.h"
#include "screen/Utf8Decoder.h"

#include <algorithm>

namespace {

constexpr std::uint32_t LAST_BYTE_CHAR = 0xFF;
constexpr std::uint32_t FIRST_PRINTABLE = 0x20;
constexpr std::uint32_t DEL_CHAR = 0x7F;
// With UTF-8 text: C1 controls and surrogates are no characters of a line.
constexpr std::uint32_t FIRST_AFTER_C1 = 0xA0;
constexpr std::uint32_t FIRST_SURROGATE = 0xD800;
constexpr std::uint32_t LAST_SURROGATE = 0xDFFF;
constexpr std::uint32_t LAST_CODE_POINT = 0x10FFFF;
constexpr std::uint32_t ASCII_END = 0x80;
constexpr unsigned char CONTINUATION_MASK = 0xC0;
constexpr unsigned char CONTINUATION = 0x80;

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & CONTINUATION_MASK) == CONTINUATION;
}

// C0 controls and DEL are refused in both modes. Without UTF-8 only codes up to 0xFF pass, so
// 0x100 is dropped. With UTF-8, 0x80..0x9F, surrogates and codes above U+10FFFF are dropped. 0xE9
// passes in both modes.
bool IsLineChar(std::uint32_t code, bool utf8) {
    if (code < FIRST_PRINTABLE || code == DEL_CHAR) {
        return false;
    }
    if (!utf8) {
        return code <= LAST_BYTE_CHAR;
    }
    return (code < ASCII_END || code >= FIRST_AFTER_C1) &&
           !(code >= FIRST_SURROGATE && code <= LAST_SURROGATE) && code <= LAST_CODE_POINT;
}

// An InbufLines of 0 or below gives DEFAULT_SIZE; larger values are capped at MAX_SIZE.
int HistorySizeSetting(const CZezConfig& config) {
    const int size = CZezConfig::AsInt(config.InbufLines);
    return size > 0 ? CInputHistory::ClampSize(size) : CInputHistory::DEFAULT_SIZE;
}

} // namespace

CInputLine::CInputLine(const CZezConfig& config)
    : m_config(config), m_history(HistorySizeSetting(config)) {}

void CInputLine::ApplySettings() {
    const int size = CZezConfig::AsInt(m_config.InbufLines);
    // Comparing the clamped size keeps an unchanged setting from emptying the history. A value of
    // 0 or below leaves the history alone, unlike at construction, where it gives the default.
    if (size > 0 && CInputHistory::ClampSize(size) != m_history.Size()) {
        m_history.Reallocate(size);
    }
}

// ---------------------------------------------------------------------------------------
// Keys

bool CInputLine::KeyDown(InputKey key, KeyModifiers mods) {
    // This runs before anything else, so even keys the line does not use count as activity.
    if (m_hooks.resetIdle) {
        m_hooks.resetIdle();
    }
    // A function key is consumed here, so its modifiers never reach the scroll or edit handling.
    if (const std::optional<std::size_t> index = FunctionKeyIndex(key)) {
        RunFunctionKey(*index, mods);
        return true;
    }
    // Ctrl+Tab is not consumed here. The Tab key then falls through to EditKey, which returns
    // false for it.
    if (key == InputKey::Tab && mods.ctrl && m_hooks.nextClientWindow) {
        // Then on as for any other key.
        m_hooks.nextClientWindow();
    }
    // Returns true even when no scroll hook is set, so the scroll keys are always consumed.
    const auto scroll = [this](ScreenScroll how) {
        if (m_hooks.scroll) {
            m_hooks.scroll(how);
        }
        return true;
    };
    switch (key) {
    case InputKey::PageUp:
        return scroll(ScreenScroll::PageBack);
    case InputKey::PageDown:
        return scroll(ScreenScroll::PageForward);
    case InputKey::Up:
        if (mods.ctrl) {
            return scroll(ScreenScroll::LineBack);
        }
        HistoryBack();
        return true;
    case InputKey::Down:
        if (mods.ctrl) {
            return scroll(ScreenScroll::LineForward);
        }
        HistoryForward();
        return true;
    case InputKey::ScrollLock:
        return scroll(ScreenScroll::TogglePause);
    default:
        break;
    }
    if (m_config.NPNav) {
        // A numpad key sends its slot text directly as a line, skipping the command pipeline.
        if (const std::optional<std::size_t> slot = NumPadSlot(key)) {
            const std::string_view text = NumPadText(m_config.npkeys, *slot);
            if (!text.empty() && m_hooks.sendLine) {
                m_hooks.sendLine(text, m_config.EchoNumPadKeys != 0, false);
            }
            // The digit that follows the key is not typed, even for an empty slot.
            m_suppressNextChar = true;
            return true;
        }
    }
    return EditKey(key, mods);
}

void CInputLine::RunFunctionKey(std::size_t index, KeyModifiers mods) {
    const std::string_view text = FunctionKeyText(m_config.fkeys, index, mods);
    if (!text.empty() && m_hooks.sendInputText) {
        m_hooks.sendInputText(text, true, m_config.EchoFKeys != 0);
    }
}

bool CInputLine::EditKey(InputKey key, KeyModifiers mods) {
    switch (key) {
    case InputKey::Left:
        // With a selection and no Shift, Left and Right collapse the selection to its near edge
        // instead of moving the caret. With Shift the anchor stays put and the selection grows.
        if (HasSelection() && !mods.shift) {
            MoveCaret(SelectionStart(), false);
        } else {
            MoveCaret(PreviousChar(m_caret), mods.shift);
        }
        return true;
    case InputKey::Right:
        if (HasSelection() && !mods.shift) {
            MoveCaret(SelectionEnd(), false);
        } else {
            MoveCaret(NextChar(m_caret), mods.shift);
        }
        return true;
    case InputKey::Home:
        MoveCaret(0, mods.shift);
        return true;
    case InputKey::End:
        MoveCaret(m_text.size(), mods.shift);
        return true;
    case InputKey::Delete:
        DeleteForward();
        return true;
    default:
        return false;
    }
}

void CInputLine::Char(std::uint32_t code) {
    if (m_hooks.resetIdle) {
        m_hooks.resetIdle();
    }
    if (m_suppressNextChar) {
        m_suppressNextChar = false;
        return;
    }
    switch (code) {
    // After sending, the whole text is selected. With NoErase it stays on the line, selected, so
    // typing replaces it; otherwise it is erased.
    case CHAR_ENTER:
        SubmitInputLine(false);
        SelectAll();
        if (!m_config.NoErase) {
            ReplaceSelection("");
        }
        return;
    case CHAR_TAB:
        // Tab is never inserted. It only moves the caret to the end of a non-empty line of at most
        // TAB_TEXT_MAX bytes.
        if (!m_text.empty() && m_text.size() <= TAB_TEXT_MAX) {
            MoveCaret(m_text.size(), false);
        }
        return;
    case CHAR_BACKSPACE:
        Backspace();
        return;
    default:
        break;
    }
    // Other control characters are not text of a command line.
    const bool utf8 = Utf8();
    if (!IsLineChar(code, utf8)) {
        return;
    }
    // A non-ASCII UTF-8 character goes in as its bytes and skips abbreviation completion.
    if (utf8 && code >= ASCII_END) {
        // Abbreviations are completed on letters and digits, which are ASCII.
        std::string bytes;
        AppendUtf8(bytes, code);
        ReplaceSelection(bytes);
        return;
    }
    // In byte mode this also takes Latin-1 codes 0xA0..0xFF as single bytes.
    const char byte = static_cast<char>(static_cast<unsigned char>(code));
    ReplaceSelection(std::string_view(&byte, 1));
    CheckNickCompletion(static_cast<unsigned char>(code));
}

bool CInputLine::Utf8() const {
    return m_config.modern.Utf8 != 0;
}

// Clamps pos, steps back one byte, then back over continuation bytes. In "aé" (61 C3 A9), going
// back from 3 reaches 1.
std::size_t CInputLine::PreviousChar(std::size_t pos) const {
    pos = std::min(pos, m_text.size());
    if (pos == 0) {
        return 0;
    }
    --pos;
    while (Utf8() && pos > 0 && IsContinuation(m_text[pos])) {
        --pos;
    }
    return pos;
}

// From 1 in "aé", this skips C3 and then A9, reaching 3.
std::size_t CInputLine::NextChar(std::size_t pos) const {
    if (pos >= m_text.size()) {
        return m_text.size();
    }
    ++pos;
    while (Utf8() && pos < m_text.size() && IsContinuation(m_text[pos])) {
        ++pos;
    }
    return pos;
}

// ---------------------------------------------------------------------------------------
// Submitting and history

void CInputLine::SubmitInputLine(bool fromTicker) {
    const std::string text = fromTicker ? (m_hooks.tickerText ? m_hooks.tickerText() : "") : m_text;
    // An empty line is sent directly through sendLine, echoed, and never reaches the history.
    if (text.empty()) {
        if (m_hooks.sendLine) {
            m_hooks.sendLine("", true, false);
        }
        return;
    }
    if (m_hooks.sendInputText) {
        // Always asks for the text to be added to the history; echoes it unless NoEcho is set.
        m_hooks.sendInputText(text, true, !m_config.NoEcho);
    }
}

void CInputLine::AddToHistory(std::string_view text) {
    // The password flag is stored with the slot, so a later recall shows PASSWORD_RECALL instead
    // of the text.
    m_history.Add(text, m_passwordMode);
}

void CInputLine::HistoryBack() {
    const CInputHistory::Slot* slot = m_history.Back();
    if (slot == nullptr) {
        if (m_hooks.beep) {
            m_hooks.beep(HISTORY_BEEP_HZ, HISTORY_BEEP_MS);
        }
        return;
    }
    ShowHistorySlot(*slot);
}

void CInputLine::HistoryForward() {
    if (const CInputHistory::Slot* slot = m_history.Forward()) {
        ShowHistorySlot(*slot);
    } else {
        // Stepping past the newest slot erases only the selected text. After a recalled slot,
        // which is fully selected, the line becomes empty.
        ReplaceSelection("");
    }
}

void CInputLine::ShowHistorySlot(const CInputHistory::Slot& slot) {
    SetText(slot.wasPassword ? std::string_view(PASSWORD_RECALL) : std::string_view(slot.text));
    SelectAll();
}

void CInputLine::CheckNickCompletion(unsigned char ch) {
    const NickCompletionResult result =
        ::CheckNickCompletion(m_text, m_caret, ch, m_config.NickCompletion != 0, m_config.nicks);
    if (result.debugMessage != nullptr && m_config.ClientDebug) {
        Status(result.debugMessage);
    }
    if (!result.completed) {
        return;
    }
    // A completion replaces the whole text and then selects what the completer reports.
    SetText(result.text);
    SetSelection(result.selStart, result.selEnd);
}

// ---------------------------------------------------------------------------------------
// Editing

std::string CInputLine::DisplayText() const {
    if (!m_passwordMode) {
        return m_text;
    }
    // In UTF-8 mode only lead bytes are counted, so "aé" (three bytes) shows as "**".
    const std::size_t chars =
        Utf8() ? static_cast<std::size_t>(std::count_if(m_text.begin(), m_text.end(),
                                                        [](char c) { return !IsContinuation(c); }))
               : m_text.size();
    return std::string(chars, PASSWORD_CHAR);
}

void CInputLine::SetText(std::string_view text) {
    // Keeps at most TEXT_MAX bytes and leaves the caret at the end with no selection.
    m_text.assign(text.substr(0, TEXT_MAX));
    m_anchor = m_caret = m_text.size();
}

void CInputLine::SelectAll() {
    m_anchor = 0;
    m_caret = m_text.size();
}

void CInputLine::SetSelection(std::size_t anchor, std::size_t caret) {
    m_anchor = std::min(anchor, m_text.size());
    m_caret = std::min(caret, m_text.size());
}

void CInputLine::ReplaceSelection(std::string_view text) {
    const std::size_t start = SelectionStart();
    m_text.erase(start, SelectionEnd() - start);
    // What does not fit is refused, as an edit with a length limit does.
    const std::size_t room = TEXT_MAX - std::min(m_text.size(), TEXT_MAX);
    std::string_view kept = text.substr(0, room);
    // A character cut by the limit goes whole.
    while (Utf8() && kept.size() < text.size() && !kept.empty() &&
           IsContinuation(text[kept.size()])) {
        kept.remove_suffix(1);
    }
    m_text.insert(start, kept);
    m_anchor = m_caret = start + kept.size();
}

void CInputLine::MoveCaret(std::size_t caret, bool extend) {
    m_caret = std::min(caret, m_text.size());
    // Without extend the anchor follows the caret, so any selection collapses.
    if (!extend) {
        m_anchor = m_caret;
    }
}

void CInputLine::Backspace() {
    // With no selection, the previous character becomes the selection and is deleted. An existing
    // selection is deleted alone.
    if (!HasSelection() && m_caret > 0) {
        m_anchor = PreviousChar(m_caret);
    }
    ReplaceSelection("");
}

void CInputLine::DeleteForward() {
    // The same for the character after the caret. At the end of the text this only removes an
    // existing selection.
    if (!HasSelection() && m_caret < m_text.size()) {
        m_anchor = NextChar(m_caret);
    }
    ReplaceSelection("");
}

void CInputLine::Status(std::string_view text) const {
    if (m_hooks.status) {
        m_hooks.status(text);
    }
}
