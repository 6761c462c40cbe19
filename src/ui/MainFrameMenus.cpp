/*
 * Builds the main window's menu bar and the commands behind its entries. BuildMenus adds File,
 * Network, Edit, Options (through BuildOptionsMenu) and View in that order. It dereferences
 * m_buttonBar, m_debugDock, m_webWindow, m_screen, m_splitScreen, the stat, tracker, ticker, route
 * and game-panel windows, so all of these must exist before it runs. Enabled and checked states
 * are re-read from the session in each menu's aboutToShow handler instead of being pushed on every
 * change. Most commands run a modal dialog on the profile's config and save it; the multi-send
 * window is modeless, single and tracked by a guarded pointer.
 */
#include "ui/MainFrame.h"

#include "automation/Automation.h"
#include "connection/ChildView.h"
#include "connection/MccpReport.h"
#include "input/CommandPipeline.h"
#include "platform/SettingsStore.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"
#include "ui/ActivitySoundsDialog.h"
#include "ui/AutomationDialogs.h"
#include "ui/ColorsDialog.h"
#include "ui/EventTracker.h"
#include "ui/FontMapping.h"
#include "ui/GamePanels.h"
#include "ui/HistoryDialog.h"
#include "ui/InfoDialog.h"
#include "ui/InputLineWidget.h"
#include "ui/KeyDialogs.h"
#include "ui/ListDialogs.h"
#include "ui/MudScreenWidget.h"
#include "ui/MultiSendDialog.h"
#include "ui/RouteFrame.h"
#include "ui/ScreenCommands.h"
#include "ui/StatWindow.h"
#include "ui/TickerWindow.h"
#include "ui/WebWindow.h"

#include <QDockWidget>
#include <QFileDialog>
#include <QFontDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>

namespace {

// Appended to the profile name to form the settings section for the multi-send window's geometry,
// e.g. profile "Main" gives "Main-EditorSettings".
constexpr const char* EDITOR_SETTINGS_SUFFIX = "-EditorSettings";
constexpr const char* GEOMETRY_VALUE = "Geometry";

// The shortcut named after the tab of a menu text ("&Copy\tAlt+C").
QKeySequence ShortcutOf(const QString& text) {
    // "&Copy\tAlt+C" has its tab at 5, so mid(6) yields "Alt+C"; a text without a tab gets an
    // empty sequence, i.e. no shortcut.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QKeySequence() : QKeySequence(text.mid(tab + 1));
}

// The log file for "&Begin log..." (any name, asking before overwriting) or
// "&Append log..." (an existing file only).
std::optional<std::filesystem::path> AskLogPath(QWidget* parent, bool existing) {
    // Save mode with AnyFile lets the dialog ask before overwriting; open mode with ExistingFile
    // only accepts files that are already there. The default suffix adds ".log" when the typed
    // name has none.
    QFileDialog dialog(parent);
    dialog.setAcceptMode(existing ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(existing ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("log"));
    dialog.setNameFilters(
        {QStringLiteral("Log files (.log) (*.log)"), QStringLiteral("Text files (.txt) (*.txt)")});
    // Cancel or an empty selection gives nullopt, so the caller opens no log.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(dialog.selectedFiles().first().toStdString());
}

// The desktop's shortcut for a program's settings; Ctrl+, where the desktop names none.
QKeySequence PreferencesShortcut() {
    // The platform's list may be empty, and in that case Ctrl+Comma is used; otherwise the first
    // binding wins.
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(QKeySequence::Preferences);
    return bindings.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Comma) : bindings.first();
}

} // namespace

QAction* CMainFrame::FindAction(const QString& text) const {
    // Compares the full action text, ampersand and tab part included, so a caller must pass e.g.
    // "&Record...\tCtrl+R". The first match in findChildren order is returned, and null if none
    // matches.
    for (QAction* action : findChildren<QAction*>()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

void CMainFrame::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("E&xit"), this, &QWidget::close);
    // Kept so FileMenu() can hand the menu to other code.
    m_fileMenu = file;

    QMenu* network = menuBar()->addMenu(tr("&Network"));
    QMenu* term = network->addMenu(tr("Zez&Term"));
    QAction* connectAction = term->addAction(tr("&Connect"), this, [this] { m_view.Connect(); });
    QAction* disconnectAction =
        term->addAction(tr("&Disconnect"), this, [this] { m_view.Disconnect(); });
    QAction* autoConnectAction =
        term->addAction(tr("&AutoConnect"), this, [this] { m_view.AutoConnect(); });
    autoConnectAction->setStatusTip(tr("Attempt auto-connection"));
    // Connect only while not connected, Disconnect only while connected.
    connect(term, &QMenu::aboutToShow, this, [this, connectAction, disconnectAction] {
        // Queried each time the submenu opens, so the state is right at the moment of display.
        connectAction->setEnabled(!m_view.IsConnected());
        disconnectAction->setEnabled(m_view.IsConnected());
    });

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    // Each screen command's mainText gives both the label and, through ShortcutOf, the shortcut.
    // The run function is captured by value and always applied to the main screen, not the split
    // pane.
    for (const CScreenCommand& command : ScreenCommands()) {
        const QString text = QString::fromLatin1(command.mainText);
        QAction* action = edit->addAction(text);
        action->setShortcut(ShortcutOf(text));
        connect(action, &QAction::triggered, this, [this, run = command.run] { run(*m_screen); });
    }

    // Must come before the View menu: it creates m_optionsBar, whose toggle action is taken just
    // below, and it places Options between Edit and View.
    BuildOptionsMenu();

    QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
    // The tool bar's own checkable action, so its tick follows the bar without extra code; only
    // its text is changed.
    QAction* optionsBar = m_optionsBar->toggleViewAction();
    optionsBar->setText(tr("&Options Bar"));
    viewMenu->addAction(optionsBar);
    QAction* buttons = m_buttonBar->toggleViewAction();
    buttons->setText(tr("&Custom Buttons"));
    viewMenu->addAction(buttons);
    QAction* debug = m_debugDock->toggleViewAction();
    debug->setText(tr("&Debug Log"));
    viewMenu->addAction(debug);
    QAction* web = m_webWindow->toggleViewAction();
    web->setText(tr("&Web Window"));
    viewMenu->addAction(web);
    m_splitAction = viewMenu->addAction(QStringLiteral("SplitScroll &Buffer"), this,
                                        &CMainFrame::ToggleSplitScroll);
    // Kept as a member so other methods can reach it; its tick is not set here.
    m_splitAction->setCheckable(true);
    viewMenu->addSeparator();
    AddWindowToggle(viewMenu, tr("&Stat Window"), m_statWindow);
    AddWindowToggle(viewMenu, tr("Event &Tracker"), m_eventTracker);
    AddWindowToggle(viewMenu, QStringLiteral("Ticker..."), m_ticker);
    viewMenu->addSeparator();
    AddWindowToggle(viewMenu, QStringLiteral("Toggle visibility of RouteWinA"), m_routeFrames[0]);
    AddWindowToggle(viewMenu, QStringLiteral("Toggle visibility of RouteWinB"), m_routeFrames[1]);
    viewMenu->addSeparator();
    // One toggle per game panel, labelled with the panel's own menu text.
    for (const CGamePanels::Panel& panel : m_gamePanels->Panels()) {
        AddWindowToggle(viewMenu, panel.menuText, panel.window);
    }
    viewMenu->addAction(tr("Server &Files..."), this, [this] {
        // Modeless: shown and raised rather than executed, so the menu returns at once.
        m_gamePanels->ServerFilesDialog()->show();
        m_gamePanels->ServerFilesDialog()->raise();
    });
}

void CMainFrame::AddWindowToggle(QMenu* menu, const QString& text, QWidget* window) {
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    // The triggered flag is the action's new checked state; the window as context object drops the
    // connection if the window is destroyed.
    connect(action, &QAction::triggered, window, [window](bool show) {
        window->setVisible(show);
        if (show) {
            window->raise();
        }
    });
    // The window's own close button hides it too.
    connect(menu, &QMenu::aboutToShow, action,
            [action, window] { action->setChecked(window->isVisible()); });
}

void CMainFrame::BuildOptionsMenu() {
    QMenu* options = menuBar()->addMenu(tr("&Options"));
    QAction* config =
        options->addAction(QStringLiteral("&Config..."), this, &CMainFrame::configurationRequested);
    config->setIconText(tr("Config"));
    config->setIcon(QIcon::fromTheme(QStringLiteral("preferences-system"),
                                     style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    config->setShortcut(PreferencesShortcut());
    // The tooltip shows the shortcut in the platform's native text, which may differ from the
    // menu's portable form.
    config->setToolTip(tr("Edit the settings of this profile (%1)")
                           .arg(config->shortcut().toString(QKeySequence::NativeText)));
    m_optionsBar = new QToolBar(tr("Options"), this);
    m_optionsBar->setObjectName("OptionsBar");
    m_optionsBar->setMovable(false);
    m_optionsBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_optionsBar->addAction(config);
    // Places the options bar just in front of the custom-button bar, so m_buttonBar must already
    // exist.
    insertToolBar(m_buttonBar, m_optionsBar);
    options->addSeparator();
    options->addAction(QStringLiteral("&Begin log..."), this, [this] {
        // The log code receives a callback, so the file dialog appears only if it asks for a path.
        m_view.Log().BeginLogFromMenu([this] { return AskLogPath(this, false); });
    });
    options->addAction(QStringLiteral("&Append log..."), this, [this] {
        m_view.Log().AppendLogFromMenu([this] { return AskLogPath(this, true); });
    });
    options->addAction(QStringLiteral("&End log"), this, [this] { m_view.Log().CloseLog(); });
    options->addSeparator();

    // Record only while not recording, Finish only while recording.
    m_recordAction = options->addAction(QStringLiteral("&Record...\tCtrl+R"), this, [this] {
        m_view.Input().StartAliasRecording();
        UpdateRecordActions();
    });
    // The tab part of the text is for display only; the actual shortcut is set here, and likewise
    // for Finish.
    m_recordAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_finishAction = options->addAction(QStringLiteral("&Finish\tShft+Ctrl+R"), this, [this] {
        m_view.Input().FinishAliasRecording();
        UpdateRecordActions();
    });
    m_finishAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    connect(options, &QMenu::aboutToShow, this, &CMainFrame::UpdateRecordActions);
    // Run once at build time because a disabled action's shortcut does not fire: Ctrl+R and
    // Shift+Ctrl+R obey the recorder state even before the menu is first opened. Each record or
    // finish refreshes it again.
    UpdateRecordActions();
    options->addSeparator();

    QAction* multiSend =
        options->addAction(QStringLiteral("MultiSend...\tAlt+M"), this, &CMainFrame::OpenMultiSend);
    multiSend->setShortcut(QKeySequence(Qt::ALT | Qt::Key_M));
    options->addAction(QStringLiteral("Stop tic counter"), this,
                       [this] { m_view.Timers().Tic().StopTicCounter(); });
    options->addAction(tr("&Function Keys..."), this, [this] {
        // Stack-built modal dialogs, destroyed when exec returns; the same pattern holds for the
        // other settings dialogs below.
        CFunctionKeyDialog dialog(m_config, this);
        dialog.exec();
    });
    options->addAction(tr("&NumPad..."), this, [this] {
        CNumPadDialog dialog(m_config, this);
        dialog.exec();
    });
    options->addSeparator();
    // These helpers add the list and automation dialog entries to this menu.
    AddListDialogActions(options, m_config, m_ui, this);
    AddAutomationDialogActions(options, m_config, m_ui, this);
    QAction* ignoreTriggers = options->addAction(tr("&Ignore Triggers"));
    ignoreTriggers->setCheckable(true);
    // Ticking the entry passes true, turning triggers off.
    connect(ignoreTriggers, &QAction::triggered, this,
            [this](bool off) { m_view.Automation().SetTriggersOff(off); });
    // Scripts switch the flag too.
    connect(options, &QMenu::aboutToShow, ignoreTriggers, [this, ignoreTriggers] {
        ignoreTriggers->setChecked(m_view.Automation().TriggersOff());
    });
    options->addSeparator();
    options->addAction(QStringLiteral("Term &font..."), this, &CMainFrame::ChooseTerminalFont);
    options->addAction(QStringLiteral("Input font..."), this, &CMainFrame::ChooseInputFont);
    options->addAction(QStringLiteral("&Colors..."), this, [this] {
        // The callback reloads the background of both the main and the split screen.
        CColorsDialog dialog(
            m_config,
            [this] {
                m_screen->ReloadBackground();
                m_splitScreen->ReloadBackground();
            },
            this);
        dialog.exec();
    });
    options->addAction(QStringLiteral("Customize activity sounds..."), this, [this] {
        CActivitySoundsDialog dialog(m_config, m_view.Input().Sound(), this);
        dialog.exec();
    });
    options->addAction(QStringLiteral("&Stop sound"), this,
                       [this] { m_view.SoundPlayback().StopSound(false); });
    options->addSeparator();
    options->addAction(QStringLiteral("&Info..."), this, &CMainFrame::ShowInfo);
    // Both screens share this one QMenu object.
    m_screen->SetOptionsMenu(options);
    m_splitScreen->SetOptionsMenu(options);
}

void CMainFrame::UpdateRecordActions() {
    const CAliasRecorder& recorder = m_view.Input().Recorder();
    // Both states come from the recorder, so at most what the recorder allows can be clicked.
    m_recordAction->setEnabled(recorder.CanStart());
    m_finishAction->setEnabled(recorder.CanFinish());
}

void CMainFrame::OpenHistoryList() {
    CHistoryDialog dialog(
        m_view.InputLine(),
        [this](std::string_view text, bool echo, bool raw) {
            // Lines chosen in the history dialog go out through SendLine, and its result is handed
            // back to the dialog.
            return m_view.SendLine(text, echo, raw);
        },
        this);
    dialog.exec();
    // After the modal dialog closes, the input line is redrawn and takes the focus so typing
    // resumes there.
    m_input->Refresh();
    m_input->setFocus();
}

void CMainFrame::OpenMultiSend() {
    // While the dialog object exists it is brought forward instead of making a second one; the
    // QPointer turns null once it is deleted.
    if (m_multiSend) {
        m_multiSend->raise();
        m_multiSend->activateWindow();
        return;
    }
    // Nonzero config values become true.
    m_multiSend = new CMultiSendDialog(m_view.MultiLineSend(), m_config.EditWrap != 0,
                                       m_config.modern.Utf8 != 0, this);
    const std::string section = m_config.ProfileName() + EDITOR_SETTINGS_SUFFIX;
    if (m_settings != nullptr) {
        if (const std::optional<std::string> saved =
                m_settings->GetString(section, GEOMETRY_VALUE)) {
            // Geometry is stored as base64 text and restored only when a settings store is set and
            // a saved value exists.
            m_multiSend->restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*saved)));
        }
    }
    // The section is captured by value; the check on m_multiSend avoids touching a deleted dialog.
    connect(m_multiSend, &QDialog::finished, this, [this, section] {
        if (m_settings != nullptr && m_multiSend) {
            m_settings->SetString(section, GEOMETRY_VALUE,
                                  m_multiSend->saveGeometry().toBase64().toStdString());
        }
        m_input->setFocus();
    });
    m_multiSend->show();
    // Typing goes into the new window at once.
    m_multiSend->activateWindow();
    m_multiSend->Edit()->setFocus();
}

void CMainFrame::ClickCustomButton(std::size_t index, bool shift) {
    // An index past the button array is ignored.
    if (index >= m_customButtons.size()) {
        return;
    }
    // Shift opens the button's definition for editing; only on OK is the CustomButtons file saved
    // and the bar refreshed. A plain click runs the button. Either way focus returns to where
    // typing goes.
    if (shift) {
        CCustomButtonDialog dialog(m_config.cbuts[index], this);
        if (dialog.exec() == QDialog::Accepted) {
            m_config.SaveFile(ProfileFile::CustomButtons);
            RefreshCustomButtons();
        }
    } else {
        m_view.RunCustomButton(index);
    }
    FocusAfterButton();
}

void CMainFrame::ChooseTerminalFont() {
    bool ok = false;
    // The dialog starts from the configured terminal font and lists only monospaced fonts.
    const QFont font =
        QFontDialog::getFont(&ok, font_mapping::ToQFont(m_config.fonts[FONT_TERMINAL]), this,
                             tr("Terminal font"), QFontDialog::MonospacedFonts);
    if (!ok) {
        return;
    }
    m_config.fonts[FONT_TERMINAL] = font_mapping::FromQFont(font);
    // Converted back from the stored value so both screens show exactly what the config keeps, not
    // the dialog's raw font.
    const QFont applied = font_mapping::ToQFont(m_config.fonts[FONT_TERMINAL]);
    m_screen->SetTerminalFont(applied);
    m_splitScreen->SetTerminalFont(applied);
    m_config.SaveConfig();
}

void CMainFrame::ChooseInputFont() {
    bool ok = false;
    // Starts from the input line's current font, with no monospace filter.
    const QFont font = QFontDialog::getFont(&ok, m_input->font(), this, tr("Input line font"));
    if (!ok) {
        return;
    }
    m_config.fonts[FONT_INPUT] = font_mapping::FromQFont(font);
    m_input->setFont(font_mapping::ToQFont(m_config.fonts[FONT_INPUT]));
    // Lets the layout recompute the input row's height for the new font.
    m_input->updateGeometry();
    m_config.SaveConfig();
}

void CMainFrame::ShowInfo() {
    // The lambda recomputes the MCCP text on each call: once for the message pane and, through a
    // converting callback, whenever the info dialog asks for it.
    const auto mccpText = [this] { return MccpInfoText(m_view.Mccp(), m_config.MCCP2 != 0); };
    m_view.ShowMessage(mccpText(), true);
    CInfoDialog dialog(
        m_config, [mccpText] { return FromCoreText(mccpText()); }, this);
    dialog.exec();
}

CMultiSendDialog* CMainFrame::MultiSendWindow() const {
    // Null before the first MultiSend or after the dialog has been deleted.
    return m_multiSend;
}
