#pragma once

#include <QDockWidget>
#include <QUrl>

#include <string_view>

class QLabel;
class QWebEngineView;
class UiHost;

// Lets the browser engine start as root, which it refuses without this. Call before the
// application object exists.
void PrepareWebEngine();

// The main window's web window: a dock, hidden until something is shown in it, that opens
// only http and https addresses, whether they come from the server, a script command, the
// update notice or a link clicked on the page. The browser engine starts on first use.
class CWebWindow : public QDockWidget {
    Q_OBJECT

public:
    // Refused addresses are reported on ui's status line.
    explicit CWebWindow(UiHost& ui, QWidget* parent = nullptr);

    // Shows the window and loads the address; other schemes are refused.
    void Navigate(std::string_view address);
    // The address last asked of the page; empty before any.
    QUrl RequestedUrl() const;
    // The page, or null before the first use.
    QWebEngineView* View() const { return m_view; }

private:
    void EnsureView();
    void Refuse(std::string_view address);

    UiHost& m_ui;
    QWebEngineView* m_view = nullptr;
    QLabel* m_placeholder = nullptr;
};
