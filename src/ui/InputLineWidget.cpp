/*
 * Translates Qt keyboard, mouse and clipboard events into calls on the CInputLine model and paints
 * the model's text, selection and caret. Keys go through two lookup tables, the keypad one first
 * when Qt flags the key as a keypad key, and the characters a key produced follow as separate Char
 * calls. The model counts positions in bytes while painting works in QString units, so ShownIndex
 * and TextPosition convert between them when the model is UTF-8. A horizontal scroll offset keeps
 * the caret in view, and the blink timer also compares the model with what was last painted, so
 * changes made elsewhere are redrawn on the next tick.
 */
#include "ui/InputLineWidget.h"

#include "input/InputLine.h"
#include "platform/qt/QtUiHost.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>

namespace {

constexpr int MARGIN_X = 4;
constexpr int MARGIN_Y = 3;
constexpr int MIN_WIDTH_CHARS = 20;
// How often the caret blinks and changes made by the session are picked up.
constexpr int BLINK_MS = 500;
constexpr int CARET_WIDTH = 1;

struct KeyEntry {
    int qtKey;
    InputKey key;
};

// Backtab also maps to Tab, so Shift+Tab reaches the model as Tab with shift set.
constexpr KeyEntry PLAIN_KEYS[] = {
    {Qt::Key_F1, InputKey::F1},         {Qt::Key_F2, InputKey::F2},
    {Qt::Key_F3, InputKey::F3},         {Qt::Key_F4, InputKey::F4},
    {Qt::Key_F5, InputKey::F5},         {Qt::Key_F6, InputKey::F6},
    {Qt::Key_F7, InputKey::F7},         {Qt::Key_F8, InputKey::F8},
    {Qt::Key_F9, InputKey::F9},         {Qt::Key_F10, InputKey::F10},
    {Qt::Key_F11, InputKey::F11},       {Qt::Key_F12, InputKey::F12},
    {Qt::Key_Tab, InputKey::Tab},       {Qt::Key_Backtab, InputKey::Tab},
    {Qt::Key_PageUp, InputKey::PageUp}, {Qt::Key_PageDown, InputKey::PageDown},
    {Qt::Key_Up, InputKey::Up},         {Qt::Key_Down, InputKey::Down},
    {Qt::Key_Left, InputKey::Left},     {Qt::Key_Right, InputKey::Right},
    {Qt::Key_Home, InputKey::Home},     {Qt::Key_End, InputKey::End},
    {Qt::Key_Delete, InputKey::Delete}, {Qt::Key_ScrollLock, InputKey::ScrollLock},
};

// With Num Lock on, the keypad sends digits and signs with the keypad flag; with it off
// the same keys arrive as cursor keys and are mapped above.
constexpr KeyEntry KEYPAD_KEYS[] = {
    {Qt::Key_0, InputKey::Keypad0},
    {Qt::Key_1, InputKey::Keypad1},
    {Qt::Key_2, InputKey::Keypad2},
    {Qt::Key_3, InputKey::Keypad3},
    {Qt::Key_4, InputKey::Keypad4},
    {Qt::Key_5, InputKey::Keypad5},
    {Qt::Key_6, InputKey::Keypad6},
    {Qt::Key_7, InputKey::Keypad7},
    {Qt::Key_8, InputKey::Keypad8},
    {Qt::Key_9, InputKey::Keypad9},
    {Qt::Key_Minus, InputKey::KeypadMinus},
    {Qt::Key_Plus, InputKey::KeypadPlus},
    {Qt::Key_Asterisk, InputKey::KeypadMultiply},
    {Qt::Key_Slash, InputKey::KeypadDivide},
    {Qt::Key_Period, InputKey::KeypadDecimal},
    {Qt::Key_Comma, InputKey::KeypadSeparator},
};

// UTF-8 continuation bytes have 10 as their top two bits; a lead byte of 0xF0 or more starts a
// four-byte sequence.
constexpr unsigned char CONTINUATION_MASK = 0xC0;
constexpr unsigned char CONTINUATION = 0x80;
constexpr unsigned char FOUR_BYTE_LEAD = 0xF0;

// Where the UTF-8 character after the one at p starts.
std::size_t NextCharStart(const std::string& text, std::size_t p) {
    // Steps past the lead byte, then over continuation bytes; for "é" (C3 A9) starting at 0 this
    // returns 2, and it never goes beyond the text's size.
    ++p;
    while (p < text.size() &&
           (static_cast<unsigned char>(text[p]) & CONTINUATION_MASK) == CONTINUATION) {
        ++p;
    }
    return p;
}

// What a UTF-8 character takes of a QString: a surrogate pair beyond the BMP; one '*'
// in password mode.
qsizetype ShownUnits(char lead, bool password) {
    // For example "a😀" takes 1 + 2 = 3 units normally, but 2 in password mode.
    return !password && static_cast<unsigned char>(lead) >= FOUR_BYTE_LEAD ? 2 : 1;
}

} // namespace

CInputLineWidget::CInputLineWidget(CInputLine& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    // Each press must arrive as its own event, since every one becomes a separate KeyDown on the
    // model.
    setAttribute(Qt::WA_KeyCompression, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // The same timer drives the caret blink and the check for changes made outside the widget.
    m_blinkTimer.start(BLINK_MS, this);
}

InputKey CInputLineWidget::MapKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Without the keypad flag a digit such as Key_5 is in neither table and yields Other. A keypad
    // key that is not in the keypad table still falls through to the plain table.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        for (const KeyEntry& entry : KEYPAD_KEYS) {
            if (entry.qtKey == qtKey) {
                return entry.key;
            }
        }
    }
    for (const KeyEntry& entry : PLAIN_KEYS) {
        if (entry.qtKey == qtKey) {
            return entry.key;
        }
    }
    return InputKey::Other;
}

QString CInputLineWidget::ShownText() const {
    const std::string shown = m_model.DisplayText();
    return m_model.Utf8() ? QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()))
                          : FromCoreText(shown);
}

qsizetype CInputLineWidget::ShownIndex(std::size_t position) const {
    if (!m_model.Utf8()) {
        // Without UTF-8 each byte is one shown character, so offsets and indexes coincide.
        return static_cast<qsizetype>(position);
    }
    const std::string& text = m_model.Text();
    qsizetype units = 0;
    // Sums the units of every character before position, clamped to the text. For "é😀x" (bytes C3
    // A9 F0 9F 98 80 78), position 6 gives 1 + 2 = 3.
    for (std::size_t p = 0; p < std::min(position, text.size()); p = NextCharStart(text, p)) {
        units += ShownUnits(text[p], m_model.PasswordMode());
    }
    return units;
}

std::size_t CInputLineWidget::TextPosition(qsizetype index) const {
    if (!m_model.Utf8()) {
        return static_cast<std::size_t>(index);
    }
    const std::string& text = m_model.Text();
    std::size_t p = 0;
    // Walks characters until the units reach index. An index inside a surrogate pair rounds up
    // past it: in "é😀x", index 2 gives byte 6.
    for (qsizetype units = 0; p < text.size() && units < index; p = NextCharStart(text, p)) {
        units += ShownUnits(text[p], m_model.PasswordMode());
    }
    return p;
}

void CInputLineWidget::Refresh() {
    KeepCaretVisible();
    update();
}

QSize CInputLineWidget::sizeHint() const {
    const QFontMetrics metrics(font());
    // The preferred width is four times the minimum's 20 average characters.
    return {MIN_WIDTH_CHARS * 4 * metrics.averageCharWidth(), metrics.height() + 2 * MARGIN_Y};
}

QSize CInputLineWidget::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {MIN_WIDTH_CHARS * metrics.averageCharWidth(), metrics.height() + 2 * MARGIN_Y};
}

bool CInputLineWidget::event(QEvent* event) {
    // Tab belongs to the line (it moves the caret to the end), not to the focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event would otherwise use Tab and Backtab to move focus before keyPressEvent
        // saw them.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void CInputLineWidget::keyPressEvent(QKeyEvent* event) {
    // Clipboard keys are handled here and never reach the model.
    if (ClipboardKey(event)) {
        Refresh();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    KeyModifiers mods;
    mods.shift = modifiers.testFlag(Qt::ShiftModifier);
    mods.ctrl = modifiers.testFlag(Qt::ControlModifier);
    // Qt does not tell the Alt keys apart, so any Alt counts as the model's left Alt.
    mods.leftAlt = modifiers.testFlag(Qt::AltModifier);
    const InputKey key = MapKey(event->key(), modifiers);
    // The window switch happens first, and the key still goes on to the model below.
    if (key == InputKey::Tab && mods.ctrl && m_nextWindow) {
        m_nextWindow();
    }
    m_model.KeyDown(key, mods);
    // The characters a key makes follow it, as they would on their own; the model drops
    // the one after a key it handled fully.
    for (const char32_t code : event->text().toUcs4()) {
        m_model.Char(code);
    }
    event->accept();
    RestartBlink();
    Refresh();
}

bool CInputLineWidget::ClipboardKey(QKeyEvent* event) {
    const bool copy = event->matches(QKeySequence::Copy);
    const bool cut = event->matches(QKeySequence::Cut);
    if (copy || cut) {
        // A hidden password never leaves the line.
        if (!m_model.PasswordMode() && m_model.HasSelection()) {
            const std::string selected = m_model.Text().substr(
                m_model.SelectionStart(), m_model.SelectionEnd() - m_model.SelectionStart());
            QApplication::clipboard()->setText(
                m_model.Utf8()
                    ? QString::fromUtf8(selected.data(), static_cast<qsizetype>(selected.size()))
                    : FromCoreText(selected));
            if (cut) {
                m_model.ReplaceSelection("");
            }
        }
        // Copy and cut are consumed even when nothing is copied, so they never reach the model as
        // plain keys.
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        QString text = QApplication::clipboard()->text();
        // One line: a pasted line break would not be part of this command.
        const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (lineEnd >= 0) {
            text.truncate(lineEnd);
        }
        if (m_model.Utf8()) {
            const QByteArray bytes = text.toUtf8();
            m_model.ReplaceSelection(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        } else {
            m_model.ReplaceSelection(ToCoreText(text));
        }
        return true;
    }
    return false;
}

int CInputLineWidget::TextX(std::size_t position) const {
    const QFontMetrics metrics(font());
    // Left margin, minus the scroll offset, plus the pixel width of the shown text before that
    // byte offset.
    return MARGIN_X - m_scrollX + metrics.horizontalAdvance(ShownText().left(ShownIndex(position)));
}

std::size_t CInputLineWidget::PositionAt(int x) const {
    const QString shown = ShownText();
    const QFontMetrics metrics(font());
    const int target = x - MARGIN_X + m_scrollX;
    // A click lands before the unit whose midpoint lies right of it. With prefix widths 0, 8 and
    // 16, x = 5 falls left of midpoint 12 and gives index 1. Anything beyond the last midpoint
    // lands at the end.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const int left = metrics.horizontalAdvance(shown.left(i));
        const int right = metrics.horizontalAdvance(shown.left(i + 1));
        if (target < (left + right) / 2) {
            return TextPosition(i);
        }
    }
    return m_model.Text().size();
}

void CInputLineWidget::KeepCaretVisible() {
    // Caret position measured from the text area's left edge.
    const int visible = width() - 2 * MARGIN_X;
    const int caret = TextX(m_model.Caret()) - MARGIN_X;
    if (caret < 0) {
        m_scrollX += caret;
    } else if (caret > visible - CARET_WIDTH) {
        // With no scroll, a 200-pixel area and the caret 230 pixels in, the offset becomes 31,
        // which puts the caret at pixel 199.
        m_scrollX += caret - visible + CARET_WIDTH;
    }
    // The text never scrolls past its own start.
    m_scrollX = std::max(m_scrollX, 0);
}

void CInputLineWidget::RestartBlink() {
    // The caret shows solidly, and the blink restarts, right after typing or clicking.
    m_caretOn = true;
    m_blinkTimer.start(BLINK_MS, this);
}

void CInputLineWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const QString shown = ShownText();
    const QFontMetrics metrics(font());
    // Baseline that centres one text line vertically.
    const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    const QRect textArea = rect().adjusted(MARGIN_X, 0, -MARGIN_X, 0);
    // The clip keeps the text out of the margins; it is lifted again before the frame, which sits
    // on the widget's edge.
    painter.setClipRect(textArea);

    const std::size_t start = m_model.SelectionStart();
    const std::size_t end = m_model.SelectionEnd();
    painter.setPen(pal.color(QPalette::Text));
    painter.drawText(TextX(0), baseline, shown);
    // The selected part is painted over the plain text, then redrawn in the highlighted colour at
    // the same x so the two line up.
    if (end > start) {
        const QColor highlight = hasFocus() ? pal.color(QPalette::Highlight)
                                            : pal.color(QPalette::Inactive, QPalette::Highlight);
        const QRect band(TextX(start), (height() - metrics.height()) / 2, TextX(end) - TextX(start),
                         metrics.height());
        painter.fillRect(band, highlight);
        painter.setPen(pal.color(QPalette::HighlightedText));
        painter.drawText(TextX(start), baseline,
                         shown.mid(ShownIndex(start), ShownIndex(end) - ShownIndex(start)));
    }
    if (hasFocus() && m_caretOn) {
        const int x = TextX(m_model.Caret());
        painter.fillRect(QRect(x, (height() - metrics.height()) / 2, CARET_WIDTH, metrics.height()),
                         pal.color(QPalette::Text));
    }
    painter.setClipping(false);
    // A sunken frame like other edit fields.
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    // The blink timer compares against these to spot changes that never went through this widget.
    m_lastShown = shown;
    m_lastCaret = m_model.Caret();
    m_lastSelStart = m_model.SelectionStart();
    m_lastSelEnd = m_model.SelectionEnd();
}

void CInputLineWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const std::size_t position = PositionAt(event->position().toPoint().x());
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        // Shift+click keeps the far end of the current selection: its end when the caret is at its
        // start, otherwise its start.
        m_dragAnchor = m_model.HasSelection() && m_model.Caret() == m_model.SelectionStart()
                           ? m_model.SelectionEnd()
                           : m_model.SelectionStart();
    } else {
        m_dragAnchor = position;
    }
    m_model.SetSelection(m_dragAnchor, position);
    RestartBlink();
    Refresh();
}

void CInputLineWidget::mouseMoveEvent(QMouseEvent* event) {
    // Dragging extends from the anchor set at the press, and only while the left button is held.
    if (event->buttons().testFlag(Qt::LeftButton)) {
        m_model.SetSelection(m_dragAnchor, PositionAt(event->position().toPoint().x()));
        Refresh();
    }
}

void CInputLineWidget::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    m_model.SelectAll();
    Refresh();
}

void CInputLineWidget::focusInEvent(QFocusEvent* event) {
    // The caret and the highlight colour depend on focus, so both focus handlers repaint.
    RestartBlink();
    QWidget::focusInEvent(event);
    update();
}

void CInputLineWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void CInputLineWidget::timerEvent(QTimerEvent* event) {
    // Other timers go to the base class.
    if (event->timerId() != m_blinkTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_caretOn = !m_caretOn;
    const bool changed = ShownText() != m_lastShown || m_model.Caret() != m_lastCaret ||
                         m_model.SelectionStart() != m_lastSelStart ||
                         m_model.SelectionEnd() != m_lastSelEnd;
    // The scroll is only recomputed when the model changed since the last paint.
    if (changed) {
        KeepCaretVisible();
    }
    // Without focus no caret shows, so an unchanged, unfocused line is not repainted.
    if (changed || hasFocus()) {
        update();
    }
}
