#pragma once

#include "input/History.h"
#include "input/KeyMap.h"
#include "screen/ScreenScroll.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CZezConfig;

// What the input line calls out to. Unset hooks do nothing.
struct InputLineHooks {
    // The command pipeline: SendInputText(text, addToHistory, echo).
    std::function<void(std::string_view text, bool addToHistory, bool echo)> sendInputText;
    // The one send operation: SendLine(text, echo, raw).
    std::function<int(std::string_view text, bool echo, bool raw)> sendLine;
    // Every key and character: the AFK idle counter starts again.
    std::function<void()> resetIdle;
    std::function<void(int hz, int ms)> beep;
    std::function<void(ScreenScroll)> scroll;
    // Ctrl+Tab: the next running client window to the foreground.
    std::function<void()> nextClientWindow;
    // The text of the ticker window's input field (SubmitInputLine from the ticker).
    std::function<std::string()> tickerText;
    // A status line.
    std::function<void(std::string_view)> status;
};

// The input line under the screen, without its widget: the text (bytes, one per typed
// Latin-1 character), the caret and selection, password mode, the history, abbreviation
// completion and the keys. The widget forwards key-downs and characters and draws
// DisplayText() with the selection.
class CInputLine {
public:
    // The longest line that typing or pasting can make.
    static constexpr std::size_t TEXT_MAX = 32767;
    // Tab moves the caret to the end of lines this long.
    static constexpr std::size_t TAB_TEXT_MAX = 254;
    static constexpr int HISTORY_BEEP_HZ = 1000;
    static constexpr int HISTORY_BEEP_MS = 37;
    static constexpr const char* PASSWORD_RECALL = "*****";
    static constexpr char PASSWORD_CHAR = '*';

    static constexpr unsigned CHAR_BACKSPACE = 8;
    static constexpr unsigned CHAR_TAB = 9;
    static constexpr unsigned CHAR_ENTER = 13;

    explicit CInputLine(const CZezConfig& config);

    void SetHooks(InputLineHooks hooks) { m_hooks = std::move(hooks); }
    // Settings applied: a new InbufLines above 0 reallocates the history empty.
    void ApplySettings();

    // A key went down; true when the input line used it (the widget does nothing more).
    bool KeyDown(InputKey key, KeyModifiers mods);
    // A character (the one a key-down produced); codes above 255 cannot be held and are
    // dropped, unless the profile's text is UTF-8: then the line holds the character's
    // UTF-8 bytes, and the caret and the editing keys step over whole characters.
    void Char(std::uint32_t code);
    bool Utf8() const;

    // Enter: the input line's text (or the ticker's) into the command pipeline.
    void SubmitInputLine(bool fromTicker);
    // Called by the command pipeline for every piece it sends.
    void AddToHistory(std::string_view text);
    void HistoryBack();
    void HistoryForward();

    void EnterPasswordMode() { m_passwordMode = true; }
    void LeavePasswordMode() { m_passwordMode = false; }
    bool PasswordMode() const { return m_passwordMode; }

    void CheckNickCompletion(unsigned char ch);

    // Editing, as the widget and the dialogs use it.
    const std::string& Text() const { return m_text; }
    // What the widget shows: the text, or a '*' for each character in password mode.
    // Positions (caret, selection) are byte offsets of Text() in every mode.
    std::string DisplayText() const;
    void SetText(std::string_view text);
    void SelectAll();
    // anchor and caret are clipped to the text.
    void SetSelection(std::size_t anchor, std::size_t caret);
    std::size_t Caret() const { return m_caret; }
    std::size_t SelectionStart() const { return std::min(m_anchor, m_caret); }
    std::size_t SelectionEnd() const { return std::max(m_anchor, m_caret); }
    bool HasSelection() const { return m_anchor != m_caret; }
    // Typing or pasting: the selection is replaced, the caret ends after the new text.
    void ReplaceSelection(std::string_view text);

    bool SuppressNextChar() const { return m_suppressNextChar; }
    CInputHistory& History() { return m_history; }
    const CInputHistory& History() const { return m_history; }

private:
    void ShowHistorySlot(const CInputHistory::Slot& slot);
    void RunFunctionKey(std::size_t index, KeyModifiers mods);
    bool EditKey(InputKey key, KeyModifiers mods);
    void MoveCaret(std::size_t caret, bool extend);
    // Where the character before or after pos starts.
    std::size_t PreviousChar(std::size_t pos) const;
    std::size_t NextChar(std::size_t pos) const;
    void Backspace();
    void DeleteForward();
    void Status(std::string_view text) const;

    const CZezConfig& m_config;
    InputLineHooks m_hooks;
    std::string m_text;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    bool m_passwordMode = false;
    bool m_suppressNextChar = false;
    CInputHistory m_history;
};
