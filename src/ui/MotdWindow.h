#pragma once

#include "motd/MotdClient.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <string>
#include <string_view>

class CMainFrame;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class Shell;
class UiHost;

// "DezUzivoz MOTD": the message of the day, read only, with the update notice. It closes
// for good; the next reply opens a new one.
class CMotdWindow : public QDialog {
    Q_OBJECT

public:
    // Opens an address in the built-in web window; none: the browser is used.
    using WebNavigator = std::function<void(std::string_view)>;

    CMotdWindow(Shell* shell, UiHost& ui, WebNavigator navigate, QWidget* parent = nullptr);

    void SetText(std::string_view text);
    // The update notice for the version the server offers, and the address it names.
    void FillMotdWindow(unsigned version, std::string_view address);

    QPlainTextEdit* TextBox() const { return m_text; }
    QPushButton* UpdateButton() const { return m_update; }
    QCheckBox* WebWindowBox() const { return m_useWebWindow; }

private:
    void OpenUpdate();

    Shell* m_shell;
    UiHost& m_ui;
    WebNavigator m_navigate;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_update = nullptr;
    QCheckBox* m_useWebWindow = nullptr;
    std::string m_address;
};

// The window's side of the message of the day: the MOTD window, created on the first
// reply and reused while it stays open, and the progress pane while a long text comes.
class CMotdPresenter : public MotdHost {
public:
    CMotdPresenter(CMainFrame& frame, Shell* shell, UiHost& ui);

    void ShowMotd(const MotdReply& reply) override;
    void MotdProgress(std::size_t received, std::size_t expected) override;

    // The main window's web window unless set otherwise.
    void SetWebNavigator(CMotdWindow::WebNavigator navigate) { m_navigate = std::move(navigate); }
    // The open window, or null.
    CMotdWindow* Window() const { return m_window; }

private:
    CMainFrame& m_frame;
    Shell* m_shell;
    UiHost& m_ui;
    CMotdWindow::WebNavigator m_navigate;
    QPointer<CMotdWindow> m_window;
};
