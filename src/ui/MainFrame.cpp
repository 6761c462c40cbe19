#include "ui/MainFrame.h"

#include "connection/ChildView.h"
#include "platform/qt/QtUiHost.h"
#include "profile/ZezConfig.h"
#include "ui/MudScreenWidget.h"
#include "ui/ScreenCommands.h"

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr const char* TITLE_PREFIX = " DezUzivoz - ";
constexpr int DEBUG_LOG_LINES = 5000;

// The shortcut named after the tab of a menu text ("&Copy\tAlt+C").
QKeySequence ShortcutOf(const QString& text) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QKeySequence() : QKeySequence(text.mid(tab + 1));
}

} // namespace

CMainFrame::CMainFrame(CChildView& view, CZezConfig& config, CQtUiHost& ui,
                       const QString& profileName)
    : m_view(view) {
    setWindowTitle(QString::fromLatin1(TITLE_PREFIX) + profileName);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_screen = new CMudScreenWidget(view.m_screen, config, ui, central);
    m_input = new QLineEdit(central);
    m_input->setFont(m_screen->font());
    layout->addWidget(m_screen, 1);
    layout->addWidget(m_input);
    setCentralWidget(central);
    connect(m_input, &QLineEdit::returnPressed, this, &CMainFrame::SubmitInput);

    m_messagePane = new QLabel(this);
    statusBar()->addWidget(m_messagePane, 1);

    m_debugLog = new QPlainTextEdit(this);
    m_debugLog->setReadOnly(true);
    m_debugLog->setMaximumBlockCount(DEBUG_LOG_LINES);
    m_debugDock = new QDockWidget(tr("Debug Log"), this);
    m_debugDock->setObjectName("DebugLog");
    m_debugDock->setWidget(m_debugLog);
    addDockWidget(Qt::BottomDockWidgetArea, m_debugDock);
    m_debugDock->hide();

    connect(&ui, &CQtUiHost::statusLine, this, &CMainFrame::ShowStatusLine);
    BuildMenus();
    if (config.TerminalMode) {
        // Typing goes straight from the screen to the server.
        m_input->hide();
        m_screen->setFocus();
    } else {
        m_input->setFocus();
    }
}

void CMainFrame::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("E&xit"), this, &QWidget::close);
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
        connectAction->setEnabled(!m_view.m_connected);
        disconnectAction->setEnabled(m_view.m_connected);
    });

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    for (const CScreenCommand& command : ScreenCommands()) {
        const QString text = QString::fromLatin1(command.mainText);
        QAction* action = edit->addAction(text);
        action->setShortcut(ShortcutOf(text));
        connect(action, &QAction::triggered, this, [this, run = command.run] { run(*m_screen); });
    }

    QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
    QAction* debug = m_debugDock->toggleViewAction();
    debug->setText(tr("&Debug Log"));
    viewMenu->addAction(debug);
}

void CMainFrame::ShowStatusLine(const QString& text) {
    m_messagePane->setText(text);
    m_debugLog->appendPlainText(text);
}

void CMainFrame::SubmitInput() {
    const QByteArray line = m_input->text().toLatin1();
    m_input->clear();
    m_view.SendLine(std::string_view(line.constData(), static_cast<std::size_t>(line.size())), true,
                    false);
}
