/*
 * Ties the main window to the loaded profile. ShowFrame reads the per-profile window placement,
 * hide mode and tool bar layout from the settings store, and SavePlacement writes them back. As a
 * child of the frame, it filters the frame's close events and handles both the frame's
 * configuration request and the togglehide window command. Profile switches and imports follow one
 * order: save what the current profile has, change the config, then reapply session settings,
 * frame placement and window looks. The hide mode lives in m_hideMode; m_hiddenBars and
 * m_fullViewState remember what the hidden view took away.
 */
#include "ui/ProfileControl.h"

#include "connection/ChildView.h"
#include "platform/SettingsStore.h"
#include "platform/qt/QtInstances.h"
#include "platform/qt/QtUiHost.h"
#include "profile/Import.h"
#include "profile/ProfileLoad.h"
#include "profile/ZezConfig.h"
#include "ui/ConfigSheet.h"
#include "ui/FontMapping.h"
#include "ui/InputLineWidget.h"
#include "ui/MainFrame.h"
#include "ui/MudScreenWidget.h"
#include "ui/ProfileDialog.h"
#include "ui/StatWindow.h"
#include "ui/WindowPlacements.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <utility>

namespace {

constexpr const char* VIEW_MENU = "&View";
constexpr int HIDE_MODE_FULL = 0;
constexpr int HIDE_MODE_HIDDEN = 1;
// Where the tool bars and docked windows are kept, as Qt describes them.
constexpr const char* BAR_STATE_SUFFIX = "-Summary";
// The bar state is stored as base64 under this value, in the section named by the profile plus
// BAR_STATE_SUFFIX.
constexpr const char* BAR_STATE_VALUE = "State";

QString TitleOf(const std::string& profile) {
    return QString::fromLatin1(CMainFrame::TITLE_PREFIX) + FromCoreText(profile);
}

// "Alias files (.ndx)|*.ndx||" as a file dialog filter.
QString QtFilter(const char* filter) {
    const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts come in description/pattern pairs. E.g. "Alias files (.ndx)|*.ndx||" splits into four
    // parts and gives "Alias files (.ndx) (*.ndx)"; the empty trailing pair is skipped, and an
    // unpaired last part is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (!parts[i].isEmpty()) {
            filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
        }
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace

CProfileControl::CProfileControl(CMainFrame& frame, CChildView& view, CZezConfig& config,
                                 CQtUiHost& ui, SettingsStore& store, CQtInstances& instances)
    : QObject(&frame), m_frame(frame), m_view(view), m_config(config), m_ui(ui), m_store(store),
      m_instances(instances), m_dir(config.InstallDir()) {
    m_frame.installEventFilter(this);
    connect(&m_frame, &CMainFrame::configurationRequested, this,
            &CProfileControl::EditConfiguration);
    // The scripts' togglehide reaches the hidden view mode, which lives here.
    connect(&m_ui, &CQtUiHost::windowCommand, this, [this](WindowAction action) {
        if (action == WindowAction::ToggleHide) {
            ToggleHide();
        }
    });
}

void CProfileControl::AddMenus(QMenu* fileMenu) {
    // Inserting before a null action appends, so an empty file menu still gets the entries.
    QAction* last = fileMenu->actions().isEmpty() ? nullptr : fileMenu->actions().last();
    QAction* profiles = new QAction(tr("&Profiles..."), fileMenu);
    profiles->setShortcut(QKeySequence(tr("Ctrl+P")));
    connect(profiles, &QAction::triggered, this, &CProfileControl::SwitchProfile);
    fileMenu->insertAction(last, profiles);

    QAction* always = new QAction(QStringLiteral("Always profile on startup."), fileMenu);
    always->setCheckable(true);
    always->setChecked(m_config.AlwaysProfile != 0);
    connect(always, &QAction::toggled, this, [this](bool on) {
        m_config.AlwaysProfile = on ? 1 : 0;
        // Written to the store as soon as the entry is toggled.
        m_store.SetInt(GLOBAL_SECTION, ALWAYS_PROFILE_VALUE, m_config.AlwaysProfile);
    });
    fileMenu->insertAction(last, always);

    auto* importMenu = new QMenu(tr("&Import"), fileMenu);
    for (const ImportCommand& command : ImportCommands()) {
        // The lambda keeps a reference to each command, so the entries that ImportCommands()
        // returns must outlive the menu.
        importMenu->addAction(QString::fromLatin1(command.menuText), this,
                              [this, &command] { Import(command); });
    }
    fileMenu->insertMenu(last, importMenu);
    fileMenu->insertSeparator(last);

    QAction* hide = new QAction(QStringLiteral("Toggle&Hide"), &m_frame);
    hide->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    connect(hide, &QAction::triggered, this, &CProfileControl::ToggleHide);
    // On the window itself too: its shortcut must work while the menu bar is hidden.
    m_frame.addAction(hide);
    for (QAction* action : m_frame.menuBar()->actions()) {
        // The menu is found by its text; if no menu is titled "&View", the shortcut on the window
        // is the only way in.
        if (action->menu() != nullptr && action->text() == QLatin1String(VIEW_MENU)) {
            action->menu()->addAction(hide);
        }
    }
}

void CProfileControl::ApplyAlwaysOnTop() {
    const bool onTop = m_config.AlwaysOnTop != 0;
    // In Qt, changing this flag hides a shown window. So the flag is changed only when it differs,
    // and the window is shown again if it was visible.
    if (m_frame.windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        const bool visible = m_frame.isVisible();
        m_frame.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (visible) {
            m_frame.show();
        }
    }
}

void CProfileControl::ApplyHideMode() {
    const bool full = m_hideMode == HIDE_MODE_FULL;
    m_frame.menuBar()->setVisible(full);
    m_frame.statusBar()->setVisible(full);
    if (!full) {
        // Saved before the bars go, so SavePlacement can keep the full layout while the hidden
        // view is on.
        m_fullViewState = m_frame.saveState();
        for (QToolBar* bar : m_frame.findChildren<QToolBar*>()) {
            if (bar->isVisibleTo(&m_frame)) {
                m_hiddenBars.append(bar);
                bar->hide();
            }
        }
        return;
    }
    // The list is emptied as it is read, and a QPointer that turned null because its bar was
    // deleted is skipped.
    for (const QPointer<QToolBar>& bar : std::exchange(m_hiddenBars, {})) {
        if (bar) {
            bar->show();
        }
    }
}

void CProfileControl::ToggleHide() {
    m_hideMode = m_hideMode == HIDE_MODE_FULL ? HIDE_MODE_HIDDEN : HIDE_MODE_FULL;
    ApplyHideMode();
}

void CProfileControl::ShowFrame() {
    const std::string& profile = m_config.ProfileName();
    const FramePlacement placement = ReadFramePlacement(m_store, profile);
    m_frame.setWindowTitle(TitleOf(profile));
    ApplyAlwaysOnTop();
    // Back to the full view first: the bars the last profile hid are this one's to place.
    m_hideMode = HIDE_MODE_FULL;
    ApplyHideMode();
    if (const std::optional<std::string> bars =
            m_store.GetString(profile + BAR_STATE_SUFFIX, BAR_STATE_VALUE)) {
        m_frame.restoreState(QByteArray::fromBase64(QByteArray::fromStdString(*bars)));
    }
    // Leaving the maximized or minimized state first makes the resize and move below apply to the
    // normal geometry.
    if (placement.Maximized() || placement.Minimized()) {
        m_frame.showNormal();
    }
    // A missing or non-positive width or height keeps the current size.
    const bool sized =
        placement.width && placement.height && *placement.width > 0 && *placement.height > 0;
    if (sized) {
        m_frame.resize(*placement.width, *placement.height);
    }
    // The saved top-left is used only when OnSomeScreen accepts the rectangle at that point with
    // the current size.
    if (placement.left && placement.top &&
        OnSomeScreen(QRect(QPoint(*placement.left, *placement.top), m_frame.size()))) {
        m_frame.move(*placement.left, *placement.top);
    }
    if (placement.Maximized()) {
        m_frame.showMaximized();
    } else if (placement.Minimized()) {
        m_frame.showMinimized();
    } else {
        // A hidden show state would leave the user no window at all.
        m_frame.showNormal();
    }
    // Any saved value other than 0 means the hidden view; e.g. 2 is read as 1.
    m_hideMode = placement.hideMode == HIDE_MODE_FULL ? HIDE_MODE_FULL : HIDE_MODE_HIDDEN;
    ApplyHideMode();
    // The placements of the other windows follow once the frame is shown.
    m_frame.Placements().Restore(m_store, profile);
}

void CProfileControl::StartSession() {
    ShowFrame();
    // The message of the day starts only when the profile asks for it and a starter was set.
    if (m_config.ShowMotd && m_startMotd) {
        m_startMotd();
    }
}

void CProfileControl::SavePlacement() {
    // Without a profile name there is no section to save under.
    if (m_config.ProfileName().empty()) {
        return;
    }
    FramePlacement placement;
    placement.showCmd = m_frame.isMaximized()   ? SHOW_MAXIMIZED
                        : m_frame.isMinimized() ? SHOW_MINIMIZED
                                                : SHOW_NORMAL;
    const bool normal = placement.showCmd == SHOW_NORMAL;
    // When the window is maximized or minimized, its normal geometry is kept so it comes back at
    // its restored size. E.g. maximized with a normal rectangle of 800x600 at (100,50), it saves
    // 100, 50, 800, 600 with SHOW_MAXIMIZED.
    const QPoint position = normal ? m_frame.pos() : m_frame.normalGeometry().topLeft();
    const QSize size = normal ? m_frame.size() : m_frame.normalGeometry().size();
    placement.left = position.x();
    placement.top = position.y();
    placement.width = size.width();
    placement.height = size.height();
    placement.hideMode = m_hideMode;
    WriteFramePlacement(m_store, m_config.ProfileName(), placement);
    // In the hidden view every bar is hidden: the state worth keeping is the one before.
    const QByteArray bars = m_hideMode == HIDE_MODE_FULL ? m_frame.saveState() : m_fullViewState;
    m_store.SetString(m_config.ProfileName() + BAR_STATE_SUFFIX, BAR_STATE_VALUE,
                      bars.toBase64().toStdString());
    m_frame.Placements().Save(m_store, m_config.ProfileName());
}

void CProfileControl::ReapplyWindow() {
    ApplyAlwaysOnTop();
    m_frame.ScreenWidget()->SetTerminalFont(font_mapping::ToQFont(m_config.fonts[FONT_TERMINAL]));
    m_frame.InputLine()->setFont(font_mapping::ToQFont(m_config.fonts[FONT_INPUT]));
    m_frame.RefreshCustomButtons();
    m_frame.ApplyTerminalMode();
    m_frame.ScreenWidget()->ReloadBackground();
    m_frame.ScreenWidget()->RefreshScreen();
    m_frame.StatWindow()->ReloadBackground();
}

void CProfileControl::ApplySessionSettings() {
    m_view.ApplySettings();
    if (m_settingsApplied) {
        m_settingsApplied();
    }
}

void CProfileControl::EditConfiguration() {
    CConfigSheet sheet(m_config, m_ui, &m_frame);
    sheet.AddStopWarningOption(m_store, m_config.ProfileName());
    // A cancelled sheet applies nothing.
    if (sheet.exec() != QDialog::Accepted) {
        return;
    }
    ApplySessionSettings();
    ReapplyWindow();
}

void CProfileControl::SwitchProfile() {
    // The current profile's placement and config are saved before the chooser opens, so they are
    // kept even when the choice is cancelled.
    SavePlacement();
    m_config.SaveConfig();
    const ProfileChooser chooser{m_dir, m_config, m_ui, &m_instances, &m_store};
    const std::optional<std::string> chosen = PickProfile(&m_frame, chooser);
    if (!chosen) {
        return;
    }
    // The old connection is dropped before the new profile's config replaces the current one.
    m_view.Disconnect();
    LoadProfile(m_config, m_dir, *chosen);
    m_instances.ClaimProfile(*chosen);
    ApplySessionSettings();
    ShowFrame();
    ReapplyWindow();
    m_ui.StatusLine("New profile loaded - " + *chosen);
}

void CProfileControl::Import(const ImportCommand& command) {
    const QString start = FromCoreText((m_dir.InstallDir() / command.defaultFile).string());
    const QString file =
        QFileDialog::getOpenFileName(&m_frame, tr("Import"), start, QtFilter(command.filter));
    if (file.isEmpty()) {
        return;
    }
    bool clear = false;
    if (!command.file) {
        // The question is asked only while connected; declining keeps the connection, and the
        // import still runs.
        if (m_view.IsConnected() && m_ui.AskYesNo(command.question)) {
            m_view.Disconnect();
        }
    } else if (command.question != nullptr) {
        // For a file import, the answer is passed to RunImport as clear.
        clear = m_ui.AskYesNo(command.question);
    }
    RunImport(m_config, command, file.toStdString(), clear);
    if (!command.file) {
        ApplySessionSettings();
    }
    if (command.reapplyWindow) {
        // Re-applied from the store: the window must not jump back to where it last was.
        SavePlacement();
        ShowFrame();
        ReapplyWindow();
    }
}

bool CProfileControl::ConfirmClose() {
    // Declining keeps the window open and saves nothing.
    if (m_view.IsConnected() && !m_ui.AskYesNo("Still connected... exit?")) {
        return false;
    }
    if (!m_config.ProfileName().empty()) {
        m_config.SaveConfig();
    }
    SavePlacement();
    // A connection that is still being made is dropped too.
    if (m_view.IsConnected() || m_view.IsConnecting()) {
        m_view.Disconnect();
    }
    return true;
}

bool CProfileControl::eventFilter(QObject* watched, QEvent* event) {
    // Consuming an ignored close event keeps the frame open; every close of the frame goes through
    // ConfirmClose.
    if (watched == &m_frame && event->type() == QEvent::Close && !ConfirmClose()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
