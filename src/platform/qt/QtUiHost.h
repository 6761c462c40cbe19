#pragma once

#include "platform/UiHost.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// The UiHost of the window: status lines go to whoever listens (the main frame's message
// pane and debug log), message boxes open over the main window.
class CQtUiHost : public QObject, public UiHost {
    Q_OBJECT

public:
    CQtUiHost() = default;

    // The window that message boxes belong to.
    void SetParentWidget(QWidget* parent) { m_parent = parent; }

    void StatusLine(std::string_view text) override;
    void MessageBox(std::string_view text, std::string_view caption) override;

signals:
    void statusLine(const QString& text);

private:
    QPointer<QWidget> m_parent;
};

// Text from the core (8-bit, as the game sends it) for a Qt widget.
QString FromCoreText(std::string_view text);
