#pragma once

#include "input/KeyMap.h"

#include <QBasicTimer>
#include <QWidget>

#include <functional>

class CInputLine;

// The input line under the screen. Every key and character goes to the CInputLine model,
// which holds the text, the caret, the selection and every rule of the keys; this widget
// only translates the keyboard and the mouse and draws what the model holds (the text,
// or a star per character in password mode, with the selection and the caret).
class CInputLineWidget : public QWidget {
    Q_OBJECT

public:
    explicit CInputLineWidget(CInputLine& model, QWidget* parent = nullptr);

    CInputLine& Model() { return m_model; }
    // Ctrl+Tab: the next running client window is brought forward before the key goes on.
    void SetNextWindowHook(std::function<void()> hook) { m_nextWindow = std::move(hook); }
    // What the line shows now.
    QString ShownText() const;
    // The model was changed from outside (a recalled entry, a remote command).
    void Refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The model's name for a Qt key; keypad keys count as such only with the keypad flag.
    static InputKey MapKey(int qtKey, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Ctrl+C, Ctrl+X, Ctrl+V on the line itself; true when the key was one of them.
    bool ClipboardKey(QKeyEvent* event);
    // position is a byte offset of the model's text.
    int TextX(std::size_t position) const;
    std::size_t PositionAt(int x) const;
    // Byte offsets of the model's text and indexes of the shown text differ with UTF-8.
    qsizetype ShownIndex(std::size_t position) const;
    std::size_t TextPosition(qsizetype index) const;
    void KeepCaretVisible();
    void RestartBlink();

    CInputLine& m_model;
    std::function<void()> m_nextWindow;
    QBasicTimer m_blinkTimer;
    bool m_caretOn = true;
    // Leftmost pixel of the text that is shown, so that the caret stays in view.
    int m_scrollX = 0;
    // What was last drawn, so that changes made by the session get drawn too.
    QString m_lastShown;
    std::size_t m_lastCaret = 0;
    std::size_t m_lastSelStart = 0;
    std::size_t m_lastSelEnd = 0;
    std::size_t m_dragAnchor = 0;
};
