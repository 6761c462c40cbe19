#pragma once

#include "connection/SessionObserver.h"
#include "platform/UiHost.h"
#include "profile/Records.h"
#include "ui/WindowPlacements.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class CChildView;
class CEventTracker;
class CGamePanels;
class CInputLineWidget;
class CMudScreen;
class CMudScreenWidget;
class CMultiSendDialog;
class CQtInstances;
class CQtUiHost;
class CStatWindow;
class CTickerWindow;
class CZezRouteFrame;
class CWebWindow;
class CZezConfig;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QToolBar;
class SettingsStore;

// The application window: the Main MudScreen (with the SplitScroll pane above it) over the
// input line, the custom-button bar with the tic button, the menus, the status bar panes,
// the debug log window, the web window, and the stat and event tracker windows. It also
// takes remote commands meant for its profile, and watches its session.
class CMainFrame : public QMainWindow, public SessionObserver {
    Q_OBJECT

public:
    static constexpr const char* TITLE_PREFIX = " DezUzivoz - ";
    // The part of a client window's title that tells it from other windows.
    static constexpr const char* CLIENT_TITLE_MARK = "DezUzivoz - ";

    CMainFrame(CChildView& view, CZezConfig& config, CQtUiHost& ui, const QString& profileName);
    ~CMainFrame() override;

    // Other running copies: remote commands arrive through them.
    void SetInstances(CQtInstances* instances);
    // Where window positions are kept (the multi-line send window's).
    void SetSettingsStore(SettingsStore* settings) { m_settings = settings; }

    CMudScreenWidget* ScreenWidget() const { return m_screen; }
    CMudScreenWidget* SplitScreenWidget() const { return m_splitScreen; }
    CInputLineWidget* InputLine() const { return m_input; }
    QPlainTextEdit* DebugLog() const { return m_debugLog; }
    QLabel* MessagePane() const { return m_messagePane; }
    QLabel* MccpPane() const { return m_mccpPane; }
    QLabel* PingPane() const { return m_pingPane; }
    QPushButton* TicButton() const { return m_ticButton; }
    QPushButton* CustomButton(std::size_t index) const { return m_customButtons.at(index); }
    CMultiSendDialog* MultiSendWindow() const;
    QAction* FindAction(const QString& text) const;
    CStatWindow* StatWindow() const { return m_statWindow; }
    // RouteWinA (0) and RouteWinB (1).
    CZezRouteFrame* RouteFrame(int frame) const { return m_routeFrames[frame]; }
    CTickerWindow* Ticker() const { return m_ticker; }
    CEventTracker* EventTracker() const { return m_eventTracker; }
    CWebWindow* WebWindow() const { return m_webWindow; }
    CGamePanels* GamePanels() const { return m_gamePanels; }
    // The windows besides this one whose placement each profile keeps.
    CWindowPlacements& Placements() { return m_placements; }

    // The commands of the menus and buttons.
    void ToggleSplitScroll();
    void OpenHistoryList();
    void OpenMultiSend();
    void ClickCustomButton(std::size_t index, bool shift);
    void ChooseTerminalFont();
    void ChooseInputFont();
    void ShowInfo();
    void RefreshCustomButtons();
    // Shows or hides the input line as TerminalMode says, and puts the focus where typing goes.
    void ApplyTerminalMode();
    void SetPingText(const QString& text);
    void SetDownloadProgress(long received, long expected);

    // SessionObserver: server tags and script commands show pages in the web window.
    void NavigateWebView(std::string_view address) override;
    // The first line routed to a hidden route frame shows it, once per run.
    void OnRouteLine(int window, std::string_view line) override;
    // The side channel's panel changes and file questions go to the game panels.
    void OnSidePanelChanged(SidePanel panel) override;
    std::optional<std::filesystem::path> AskSavePath(std::string_view name,
                                                     std::string_view extension) override;

    // Takes this profile's command file, if one waits: shown, put into the input line and
    // submitted right after. False when there was none.
    bool ReceiveRemoteCommand();
    QMenu* FileMenu() const { return m_fileMenu; }

signals:
    // "&Config..." (menu, tool bar or shortcut): the configuration sheet is wanted.
    void configurationRequested();

private:
    void BuildCentral();
    void BuildButtonBar();
    void BuildStatusBar();
    void BuildMenus();
    void BuildOptionsMenu();
    void BuildAuxWindows();
    // A View menu entry that shows or hides a window, ticked while it is shown.
    void AddWindowToggle(QMenu* menu, const QString& text, QWidget* window);
    void ShowStatusLine(const QString& text);
    void FocusAfterButton();
    void NextClientWindow();
    void UpdatePanes();
    void UpdateRecordActions();
    void RunWindowCommand(WindowAction action);
    QSize DefaultSize() const;

    CChildView& m_view;
    CZezConfig& m_config;
    CQtUiHost& m_ui;
    CQtInstances* m_instances = nullptr;
    // A command file was refused and the user told: the next ones are ignored quietly.
    bool m_commandRefusalShown = false;
    SettingsStore* m_settings = nullptr;
    std::unique_ptr<CMudScreen> m_splitModel;
    QSplitter* m_splitter = nullptr;
    CMudScreenWidget* m_screen = nullptr;
    CMudScreenWidget* m_splitScreen = nullptr;
    QWidget* m_inputRow = nullptr;
    CInputLineWidget* m_input = nullptr;
    QToolBar* m_buttonBar = nullptr;
    QToolBar* m_optionsBar = nullptr;
    QPushButton* m_ticButton = nullptr;
    std::array<QPushButton*, CUSTOM_BUTTON_COUNT> m_customButtons{};
    QLabel* m_messagePane = nullptr;
    QLabel* m_mccpPane = nullptr;
    QLabel* m_pingPane = nullptr;
    QProgressBar* m_progress = nullptr;
    QMenu* m_fileMenu = nullptr;
    QDockWidget* m_debugDock = nullptr;
    QPlainTextEdit* m_debugLog = nullptr;
    QAction* m_recordAction = nullptr;
    QAction* m_finishAction = nullptr;
    QAction* m_splitAction = nullptr;
    QPointer<CMultiSendDialog> m_multiSend;
    CStatWindow* m_statWindow = nullptr;
    static constexpr int ROUTE_FRAMES = 2;
    CZezRouteFrame* m_routeFrames[ROUTE_FRAMES] = {nullptr, nullptr};
    // Whether a routed line has already brought the frame up in this run.
    bool m_routeFrameRaised[ROUTE_FRAMES] = {false, false};
    CTickerWindow* m_ticker = nullptr;
    CEventTracker* m_eventTracker = nullptr;
    CWebWindow* m_webWindow = nullptr;
    CGamePanels* m_gamePanels = nullptr;
    CWindowPlacements m_placements;
};
