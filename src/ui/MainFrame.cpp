#include "ui/MainFrame.h"

#include "connection/ChildView.h"
#include "connection/MccpReport.h"
#include "platform/qt/QtInstances.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"
#include "ui/EventTracker.h"
#include "ui/FontMapping.h"
#include "ui/GamePanels.h"
#include "ui/InputLineWidget.h"
#include "ui/MudScreenWidget.h"
#include "ui/MultiSendDialog.h"
#include "ui/RemoteCommand.h"
#include "ui/RouteFrame.h"
#include "ui/StatWindow.h"
#include "ui/StopSoundWarning.h"
#include "ui/TickerWindow.h"
#include "ui/WebWindow.h"

#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int DEBUG_LOG_LINES = 5000;
constexpr int PANE_REFRESH_MS = 1000;
// The SplitScroll pane takes this share of the height above the live screen.
constexpr int SPLIT_PANE_PARTS = 2;
constexpr int LIVE_SCREEN_PARTS = 1;
// A web window that opens takes this share of the main window's width.
constexpr int WEB_WINDOW_PARTS = 2;
constexpr int WEB_FRAME_PARTS = 5;
constexpr int PROGRESS_WIDTH = 120;
constexpr int PROGRESS_MAX = 1000;
// A first window never covers more than this share of the desktop.
constexpr int SCREEN_SHARE_PERCENT = 90;
constexpr int PERCENT = 100;
// Text arriving while minimized flashes the task bar entry this long: once, not until seen.
constexpr int ACTIVITY_ALERT_MS = 1000;
// Where each profile keeps the placement of the stat window and of the event tracker.
constexpr const char* STAT_WINDOW_SECTION = "StatFrameSettings";
constexpr const char* EVENT_TRACKER_SECTION = "EventFrameSettings";

} // namespace

CMainFrame::CMainFrame(CChildView& view, CZezConfig& config, CQtUiHost& ui,
                       const QString& profileName)
    : m_view(view), m_config(config), m_ui(ui) {
    setWindowTitle(QString::fromLatin1(TITLE_PREFIX) + profileName);
    BuildCentral();
    BuildButtonBar();
    BuildStatusBar();

    m_debugLog = new QPlainTextEdit(this);
    m_debugLog->setReadOnly(true);
    m_debugLog->setMaximumBlockCount(DEBUG_LOG_LINES);
    m_debugDock = new QDockWidget(tr("Debug Log"), this);
    m_debugDock->setObjectName("DebugLog");
    m_debugDock->setWidget(m_debugLog);
    addDockWidget(Qt::BottomDockWidgetArea, m_debugDock);
    m_debugDock->hide();

    m_webWindow = new CWebWindow(ui, this);
    addDockWidget(Qt::RightDockWidgetArea, m_webWindow);
    m_webWindow->hide();
    m_view.SetObserver(this);

    connect(&ui, &CQtUiHost::statusLine, this, &CMainFrame::ShowStatusLine);
    connect(&ui, &CQtUiHost::windowCommand, this, &CMainFrame::RunWindowCommand);
    BuildAuxWindows();
    BuildMenus();

    // The warning before the sound player is ended offers not to ask again.
    m_view.SoundPlayback().SetAskStop([this](std::string_view text, std::string_view caption) {
        return AskStopSoundWarning(this, text, caption);
    });

    CTicCounter& tic = m_view.Timers().Tic();
    m_ticButton->setText(FromCoreText(tic.Caption()));
    tic.SetCaptionHook(
        [this](const std::string& caption) { m_ticButton->setText(FromCoreText(caption)); });
    tic.SetFocusHook([this](bool toScreen) {
        if (toScreen) {
            m_screen->setFocus();
        } else {
            m_input->setFocus();
        }
    });

    // Until a placement is stored the window opens at the size that shows a full page of
    // the terminal font.
    resize(DefaultSize());

    ApplyTerminalMode();
}

void CMainFrame::ApplyTerminalMode() {
    // In terminal mode typing goes straight from the screen to the server.
    m_inputRow->setVisible(m_config.TerminalMode == 0);
    FocusAfterButton();
}

void CMainFrame::BuildAuxWindows() {
    // Windows of their own that stay with this one (above it, minimized with it).
    m_statWindow = new CStatWindow(m_config, m_ui, this);
    m_placements.Add(m_statWindow, STAT_WINDOW_SECTION);
    m_statWindow->addAction(m_placements.AlwaysOnTopAction(m_statWindow));
    m_statWindow->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_eventTracker = new CEventTracker(m_config, this);
    m_placements.Add(m_eventTracker, EVENT_TRACKER_SECTION);
    m_eventTracker->addAction(m_placements.AlwaysOnTopAction(m_eventTracker));
    m_eventTracker->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_view.Timers().SetEventsProcessedHook([this] { m_eventTracker->Rebuild(); });

    for (int frame = 0; frame < ROUTE_FRAMES; ++frame) {
        auto* route = new CZezRouteFrame(frame, m_view.Routes(), m_config, m_ui, this);
        // A profile that never placed its route frames starts without them: two empty
        // windows over the main one would greet every new player. The first line routed
        // to a frame brings it up.
        m_placements.Add(route, route->windowTitle().toStdString(), false);
        route->LogMenu()->addAction(m_placements.AlwaysOnTopAction(route));
        m_routeFrames[frame] = route;
    }
    m_ticker = new CTickerWindow(m_view, m_config, this);
    // The panels hear of the side channel through this frame, the session's one observer.
    m_gamePanels = new CGamePanels(m_view, m_config, m_ui, this);
    m_gamePanels->AddPlacements(m_placements);
}

CMainFrame::~CMainFrame() {
    m_view.SetObserver(nullptr);
    m_view.Timers().SetEventsProcessedHook(nullptr);
    m_view.SoundPlayback().SetAskStop(nullptr);
    CTicCounter& tic = m_view.Timers().Tic();
    tic.SetCaptionHook(nullptr);
    tic.SetFocusHook(nullptr);
    // The pane's widget goes before the screen it shows, which is a member of this frame
    // and would otherwise be gone when the child widgets are deleted.
    delete m_splitScreen;
    m_splitScreen = nullptr;
}

void CMainFrame::BuildCentral() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_splitter = new QSplitter(Qt::Vertical, central);
    m_splitModel = std::make_unique<CMudScreen>(m_config);
    m_splitScreen = new CMudScreenWidget(*m_splitModel, m_config, m_ui, m_splitter);
    m_splitScreen->hide();
    m_screen = new CMudScreenWidget(m_view.Screen(), m_config, m_ui, m_splitter);
    m_screen->SetTerminalFont(font_mapping::ToQFont(m_config.fonts[FONT_TERMINAL]));
    m_splitter->addWidget(m_splitScreen);
    m_splitter->addWidget(m_screen);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter, 1);

    m_inputRow = new QWidget(central);
    auto* row = new QHBoxLayout(m_inputRow);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    m_input = new CInputLineWidget(m_view.InputLine(), m_inputRow);
    m_input->setFont(font_mapping::ToQFont(m_config.fonts[FONT_INPUT]));
    m_input->SetNextWindowHook([this] { NextClientWindow(); });
    auto* history = new QToolButton(m_inputRow);
    history->setText(QStringLiteral("..."));
    history->setToolTip(tr("Input history"));
    history->setFocusPolicy(Qt::NoFocus);
    auto* multiSend = new QToolButton(m_inputRow);
    multiSend->setText(QStringLiteral("ml-send"));
    multiSend->setToolTip(tr("Send several lines at once"));
    multiSend->setFocusPolicy(Qt::NoFocus);
    connect(history, &QToolButton::clicked, this, &CMainFrame::OpenHistoryList);
    connect(multiSend, &QToolButton::clicked, this, &CMainFrame::OpenMultiSend);
    row->addWidget(m_input, 1);
    row->addWidget(history);
    row->addWidget(multiSend);
    layout->addWidget(m_inputRow);
    setCentralWidget(central);
}

void CMainFrame::BuildButtonBar() {
    m_buttonBar = new QToolBar(tr("Custom Buttons"), this);
    m_buttonBar->setObjectName("CustomButtons");
    m_buttonBar->setMovable(false);
    m_ticButton = new QPushButton(m_buttonBar);
    m_ticButton->setFocusPolicy(Qt::NoFocus);
    m_ticButton->setToolTip(tr("Tic counter: click to start counting again"));
    connect(m_ticButton, &QPushButton::clicked, this,
            [this] { m_view.Timers().Tic().ResetTicCounter(); });
    m_buttonBar->addWidget(m_ticButton);
    m_buttonBar->addSeparator();
    for (std::size_t index = 0; index < m_customButtons.size(); ++index) {
        auto* button = new QPushButton(m_buttonBar);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(tr("Shift+click to edit"));
        connect(button, &QPushButton::clicked, this, [this, index] {
            ClickCustomButton(index, QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
        });
        m_customButtons[index] = button;
        m_buttonBar->addWidget(button);
    }
    addToolBar(Qt::TopToolBarArea, m_buttonBar);
    RefreshCustomButtons();
}

void CMainFrame::BuildStatusBar() {
    m_messagePane = new QLabel(this);
    m_mccpPane = new QLabel(this);
    m_pingPane = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(PROGRESS_WIDTH);
    m_progress->setRange(0, PROGRESS_MAX);
    m_progress->hide();
    // Fixed widths keep the panes from jumping as their texts change.
    const QFontMetrics metrics(m_mccpPane->font());
    m_mccpPane->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral(" MCCP ")));
    m_mccpPane->setAlignment(Qt::AlignCenter);
    m_pingPane->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral(" 00000 ms ")));
    m_pingPane->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(m_messagePane, 1);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_mccpPane);
    statusBar()->addPermanentWidget(m_pingPane);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CMainFrame::UpdatePanes);
    timer->start(PANE_REFRESH_MS);
    UpdatePanes();
}

void CMainFrame::UpdatePanes() {
    m_mccpPane->setText(FromCoreText(MccpPaneText(m_view.Mccp())));
}

void CMainFrame::SetPingText(const QString& text) {
    m_pingPane->setText(text);
}

void CMainFrame::SetDownloadProgress(long received, long expected) {
    if (expected <= 0 || received >= expected) {
        m_progress->hide();
        return;
    }
    m_progress->setValue(static_cast<int>(PROGRESS_MAX * static_cast<double>(received) /
                                          static_cast<double>(expected)));
    m_progress->show();
}

void CMainFrame::NavigateWebView(std::string_view address) {
    const bool opening = !m_webWindow->isVisible();
    m_webWindow->Navigate(address);
    if (opening && m_webWindow->isVisible()) {
        // A page needs more room than the dock's narrow default.
        resizeDocks({m_webWindow}, {width() * WEB_WINDOW_PARTS / WEB_FRAME_PARTS}, Qt::Horizontal);
    }
}

void CMainFrame::OnRouteLine(int window, std::string_view /*line*/) {
    // Windows 1 and 2 are RouteWinA's halves, 3 and 4 RouteWinB's.
    const int frame = (window - 1) / 2;
    if (frame < 0 || frame >= ROUTE_FRAMES || m_routeFrameRaised[frame]) {
        return;
    }
    m_routeFrameRaised[frame] = true;
    if (!m_routeFrames[frame]->isVisible()) {
        m_routeFrames[frame]->show();
    }
}

void CMainFrame::OnSidePanelChanged(SidePanel panel) {
    if (m_gamePanels != nullptr) {
        m_gamePanels->OnSidePanelChanged(panel);
    }
}

std::optional<std::filesystem::path> CMainFrame::AskSavePath(std::string_view name,
                                                             std::string_view extension) {
    if (m_gamePanels == nullptr) {
        return std::nullopt;
    }
    return m_gamePanels->AskSavePath(name, extension);
}

void CMainFrame::RefreshCustomButtons() {
    for (std::size_t index = 0; index < m_customButtons.size(); ++index) {
        // A label's '&' is shown as written, not taken as a mnemonic.
        QString label = FromCoreText(m_config.cbuts[index].label);
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        m_customButtons[index]->setText(label);
    }
}

void CMainFrame::FocusAfterButton() {
    if (m_config.TerminalMode) {
        m_screen->setFocus();
    } else {
        m_input->setFocus();
    }
}

QSize CMainFrame::DefaultSize() const {
    QSize size = sizeHint();
    if (const QScreen* display = screen()) {
        const QSize room = display->availableGeometry().size() * SCREEN_SHARE_PERCENT / PERCENT;
        size = size.boundedTo(room);
    }
    return size;
}

void CMainFrame::RunWindowCommand(WindowAction action) {
    switch (action) {
    case WindowAction::Flash:
        m_screen->ScreenVisualBell();
        break;
    case WindowAction::Restore:
        showNormal();
        break;
    case WindowAction::Maximize:
        showMaximized();
        break;
    case WindowAction::Minimize:
        showMinimized();
        break;
    case WindowAction::ToggleHide:
        // The profile control owns the hidden view mode and answers this itself.
        break;
    case WindowAction::StatRefresh:
        m_statWindow->RefreshNow();
        break;
    case WindowAction::Activity:
        if (isMinimized()) {
            QApplication::alert(this, ACTIVITY_ALERT_MS);
        }
        break;
    }
}

void CMainFrame::ShowStatusLine(const QString& text) {
    m_messagePane->setText(text);
    m_debugLog->appendPlainText(text);
}

void CMainFrame::ToggleSplitScroll() {
    if (m_splitScreen->isVisible()) {
        m_splitScreen->hide();
    } else {
        // A still copy of the scrollback above, the live text below.
        m_splitModel->ResetBuffer(m_view.Screen().NumRows);
        m_splitModel->CopyFrom(m_view.Screen());
        m_splitScreen->show();
        const int height = m_splitter->height();
        const int parts = SPLIT_PANE_PARTS + LIVE_SCREEN_PARTS;
        m_splitter->setSizes(
            {height * SPLIT_PANE_PARTS / parts, height * LIVE_SCREEN_PARTS / parts});
        // The pane's cells and page follow the terminal font, as the live screen's do.
        m_splitScreen->SetTerminalFont(font_mapping::ToQFont(m_config.fonts[FONT_TERMINAL]));
    }
    if (m_splitAction != nullptr) {
        m_splitAction->setChecked(m_splitScreen->isVisible());
    }
}

void CMainFrame::SetInstances(CQtInstances* instances) {
    if (m_instances != nullptr) {
        disconnect(m_instances, nullptr, this, nullptr);
    }
    m_instances = instances;
    if (instances != nullptr) {
        connect(instances, &CQtInstances::commandSignalled, this, [this] {
            if (m_instances->TakeRaiseRequest(m_config.ProfileName())) {
                raise();
                activateWindow();
            }
            ReceiveRemoteCommand();
        });
    }
}

bool CMainFrame::ReceiveRemoteCommand() {
    std::string refused;
    bool literal = false;
    const std::optional<std::string> text =
        remote_command::Take(m_config.InstallDir(), m_config.ProfileName(), &refused, &literal);
    if (!refused.empty() && !m_commandRefusalShown) {
        m_commandRefusalShown = true;
        m_ui.StatusLine("Ignored ZezCmd file " + refused);
    }
    if (!text) {
        return false;
    }
    m_ui.StatusLine("Received ZezCmd: " + *text);
    if (literal) {
        // Game text from the other copy is sent as it stands; the user's typing stays.
        m_view.SendLine(*text, true, false);
        return true;
    }
    // The user's unsent text makes way for the command.
    m_view.InputLine().SetText(*text);
    m_input->Refresh();
    QTimer::singleShot(0, this, [this] {
        m_view.InputLine().SubmitInputLine(false);
        m_input->Refresh();
    });
    return true;
}

void CMainFrame::NextClientWindow() {
    // Client windows of this process in window order, starting after this one.
    QList<QWidget*> clients;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() &&
            widget->windowTitle().contains(QString::fromLatin1(CLIENT_TITLE_MARK))) {
            clients.append(widget);
        }
    }
    const qsizetype self = clients.indexOf(this);
    if (clients.size() < 2 || self < 0) {
        // The other copies run in processes of their own: the next profile in name order
        // is asked to come forward.
        if (m_instances != nullptr) {
            const std::vector<std::string> running = m_instances->RunningProfiles();
            const std::string& own = m_config.ProfileName();
            const auto after = std::upper_bound(running.begin(), running.end(), own);
            const auto next = after != running.end() ? after : running.begin();
            if (next != running.end() && *next != own) {
                m_instances->AskToRaise(*next);
            }
        }
        return;
    }
    QWidget* next = clients[(self + 1) % clients.size()];
    next->raise();
    next->activateWindow();
}
