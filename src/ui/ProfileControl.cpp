#include "ui/ProfileControl.h"

#include "connection/ChildView.h"
#include "platform/qt/QtInstances.h"
#include "platform/qt/QtUiHost.h"
#include "profile/Import.h"
#include "profile/ProfileLoad.h"
#include "profile/ZezConfig.h"
#include "ui/MainFrame.h"
#include "ui/MudScreenWidget.h"
#include "ui/ProfileDialog.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QMenu>

namespace {

constexpr const char* TITLE_PREFIX = " DezUzivoz - ";

QString TitleOf(const std::string& profile) {
    return QString::fromLatin1(TITLE_PREFIX) + FromCoreText(profile);
}

// "Alias files (.ndx)|*.ndx||" as a file dialog filter.
QString QtFilter(const char* filter) {
    const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
    QStringList filters;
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
}

void CProfileControl::AddMenus(QMenu* fileMenu) {
    QAction* last = fileMenu->actions().isEmpty() ? nullptr : fileMenu->actions().last();
    QAction* profiles = new QAction(tr("&Profiles..."), fileMenu);
    profiles->setShortcut(QKeySequence(tr("Ctrl+P")));
    connect(profiles, &QAction::triggered, this, &CProfileControl::SwitchProfile);
    fileMenu->insertAction(last, profiles);

    auto* import = new QMenu(tr("&Import"), fileMenu);
    for (const ImportCommand& command : ImportCommands()) {
        import->addAction(QString::fromLatin1(command.menuText), this,
                          [this, &command] { Import(command);
    });
}
fileMenu->insertMenu(last, import);
fileMenu->insertSeparator(last);
}

void CProfileControl::ApplyAlwaysOnTop() {
    const bool onTop = m_config.AlwaysOnTop != 0;
    if (m_frame.windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        const bool visible = m_frame.isVisible();
        m_frame.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (visible) {
            m_frame.show();
        }
    }
}

void CProfileControl::ShowFrame() {
    const FramePlacement placement = ReadFramePlacement(m_store, m_config.ProfileName());
    m_hideMode = placement.hideMode;
    m_frame.setWindowTitle(TitleOf(m_config.ProfileName()));
    ApplyAlwaysOnTop();
    if (placement.Maximized() || placement.Minimized()) {
        m_frame.showNormal();
    }
    if (placement.left && placement.top) {
        m_frame.move(*placement.left, *placement.top);
    }
    if (placement.width && placement.height && *placement.width > 0 && *placement.height > 0) {
        m_frame.resize(*placement.width, *placement.height);
    }
    if (placement.Maximized()) {
        m_frame.showMaximized();
    } else if (placement.Minimized()) {
        m_frame.showMinimized();
    } else {
        // A hidden show state would leave the user no window at all.
        m_frame.showNormal();
    }
}

void CProfileControl::SavePlacement() {
    if (m_config.ProfileName().empty()) {
        return;
    }
    FramePlacement placement;
    placement.showCmd = m_frame.isMaximized()   ? SHOW_MAXIMIZED
                        : m_frame.isMinimized() ? SHOW_MINIMIZED
                                                : SHOW_NORMAL;
    const bool normal = placement.showCmd == SHOW_NORMAL;
    const QPoint position = normal ? m_frame.pos() : m_frame.normalGeometry().topLeft();
    const QSize size = normal ? m_frame.size() : m_frame.normalGeometry().size();
    placement.left = position.x();
    placement.top = position.y();
    placement.width = size.width();
    placement.height = size.height();
    placement.hideMode = m_hideMode;
    WriteFramePlacement(m_store, m_config.ProfileName(), placement);
}

void CProfileControl::ReapplyWindow() {
    ApplyAlwaysOnTop();
    m_frame.ScreenWidget()->ReloadBackground();
    m_frame.ScreenWidget()->RefreshScreen();
}

void CProfileControl::SwitchProfile() {
    SavePlacement();
    m_config.SaveConfig();
    const ProfileChooser chooser{m_dir, m_config, m_ui, &m_instances, &m_store};
    const std::optional<std::string> chosen = PickProfile(&m_frame, chooser);
    if (!chosen) {
        return;
    }
    m_view.Disconnect();
    LoadProfile(m_config, m_dir, *chosen);
    m_instances.ClaimProfile(*chosen);
    m_view.ApplySettings();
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
        if (m_view.m_connected && m_ui.AskYesNo(command.question)) {
            m_view.Disconnect();
        }
    } else if (command.question != nullptr) {
        clear = m_ui.AskYesNo(command.question);
    }
    RunImport(m_config, command, file.toStdString(), clear);
    if (!command.file) {
        m_view.ApplySettings();
    }
    if (command.reapplyWindow) {
        // Re-applied from the store: the window must not jump back to where it last was.
        SavePlacement();
        ShowFrame();
        ReapplyWindow();
    }
}

bool CProfileControl::ConfirmClose() {
    if (m_view.m_connected && !m_ui.AskYesNo("Still connected... exit?")) {
        return false;
    }
    if (!m_config.ProfileName().empty()) {
        m_config.SaveConfig();
    }
    SavePlacement();
    if (m_view.m_connected || m_view.IsConnecting()) {
        m_view.Disconnect();
    }
    return true;
}

bool CProfileControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_frame && event->type() == QEvent::Close && !ConfirmClose()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
