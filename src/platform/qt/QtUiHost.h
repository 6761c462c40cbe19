#pragma once

#include "platform/UiHost.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// The UiHost of the window: status lines and window operations go to whoever listens (the
// main frame's message pane and debug log), message boxes open over the main window.
class CQtUiHost : public QObject, public UiHost {
    Q_OBJECT

public:
    CQtUiHost() = default;

    // The window that message boxes belong to.
    void SetParentWidget(QWidget* parent) { m_parent = parent; }

    void StatusLine(std::string_view text) override;
    void MessageBox(std::string_view text, std::string_view caption) override;
    bool AskYesNo(std::string_view prompt) override;
    bool Confirm(std::string_view prompt, std::string_view caption) override;
    std::optional<std::string> AskText(std::string_view prompt, std::string_view initial) override;
    std::optional<std::string> AskTitledText(std::string_view title, std::string_view prompt,
                                             std::string_view initial) override;
    // Passed on to the main window, which carries the operations out.
    void WindowCommand(WindowAction action) override { emit windowCommand(action); }
    std::optional<DialogPair> AskMudAddress(std::string_view address,
                                            std::string_view port) override;
    std::optional<DialogPair> AskUserInfo(std::string_view user,
                                          std::string_view password) override;

signals:
    void statusLine(const QString& text);
    void windowCommand(WindowAction action);

private:
    QPointer<QWidget> m_parent;
    bool m_boxOpen = false;
};

// Text from the core (8-bit, as the game sends it) for a Qt widget, and back.
QString FromCoreText(std::string_view text);
std::string ToCoreText(const QString& text);
// The same for a profile that may read the game's text as UTF-8.
QString FromCoreText(std::string_view text, bool utf8);
std::string ToCoreText(const QString& text, bool utf8);
