#pragma once

#include <QMainWindow>

class CChildView;
class CMudScreenWidget;
class CQtUiHost;
class CZezConfig;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

// The application window: the Main MudScreen over an input line, the menus, the status
// bar's message pane and the debug log window.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame(CChildView& view, CZezConfig& config, CQtUiHost& ui, const QString& profileName);

    CMudScreenWidget* ScreenWidget() const { return m_screen; }
    QLineEdit* InputLine() const { return m_input; }
    QPlainTextEdit* DebugLog() const { return m_debugLog; }
    QLabel* MessagePane() const { return m_messagePane; }
    QMenu* FileMenu() const { return m_fileMenu; }

private:
    void BuildMenus();
    void ShowStatusLine(const QString& text);
    void SubmitInput();

    CChildView& m_view;
    CMudScreenWidget* m_screen = nullptr;
    QLineEdit* m_input = nullptr;
    QLabel* m_messagePane = nullptr;
    QMenu* m_fileMenu = nullptr;
    QDockWidget* m_debugDock = nullptr;
    QPlainTextEdit* m_debugLog = nullptr;
};
