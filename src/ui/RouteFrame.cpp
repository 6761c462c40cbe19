/*
 * Main window for one pair of route windows. The upper and lower halves are CMudScreenWidgets in a
 * vertical splitter, each showing the CRouteWindows screen for its window number. The Log menu
 * toggles logging for each half separately. ToggleLog stops a running log at once, or asks for a
 * file through an injectable chooser before starting one. Results go to the status line, and
 * failures to a message box.
 */
#include "ui/RouteFrame.h"

#include "automation/RouteWindows.h"
#include "platform/UiHost.h"
#include "ui/MudScreenWidget.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenuBar>
#include <QSplitter>

namespace {

constexpr char LOG_EXTENSION[] = "log";
constexpr char LOG_FILTER[] = "Log files (*.log);;Text files (*.txt)";
constexpr char OPEN_FAILED_TEXT[] = "Unable to open file for writing.";
constexpr char OPEN_FAILED_CAPTION[] = "Error...";

} // namespace

CZezRouteFrame::CZezRouteFrame(int frame, CRouteWindows& routes, const CZezConfig& config,
                               UiHost& ui, QWidget* parent)
    : QMainWindow(parent), m_routes(routes), m_ui(ui),
      m_upperWindow(frame * CRouteWindows::HALVES + 1) {
    setWindowTitle(QString::fromStdString(CRouteWindows::FrameTitle(m_upperWindow)));
    setWindowIcon(QApplication::windowIcon());
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);

    auto* split = new QSplitter(Qt::Vertical, this);
    // Both halves share the same config and UiHost; only the screen they show differs.
    m_upper = new CMudScreenWidget(routes.Screen(m_upperWindow), config, ui, split);
    m_lower = new CMudScreenWidget(routes.Screen(m_upperWindow + 1), config, ui, split);
    split->addWidget(m_upper);
    split->addWidget(m_lower);
    setCentralWidget(split);

    m_logMenu = menuBar()->addMenu(tr("&Log"));
    m_logMenu->addAction(QStringLiteral("Upper RouteWin log..."), this,
                         &CZezRouteFrame::ToggleUpperLog);
    m_logMenu->addAction(QStringLiteral("Lower RouteWin log..."), this,
                         &CZezRouteFrame::ToggleLowerLog);
}

// A chooser set through SetSaveFileChooser replaces the dialog completely. An empty string is
// treated as Cancel either way.
QString CZezRouteFrame::ChooseLogFile() {
    if (m_chooseFile) {
        return m_chooseFile();
    }
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets .log appended.
    dialog.setDefaultSuffix(LOG_EXTENSION);
    dialog.setNameFilter(LOG_FILTER);
    // Cancel, or an accept with no file chosen, both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

void CZezRouteFrame::ToggleLog(int window) {
    // A running log is stopped without asking anything.
    if (m_routes.IsLogging(window)) {
        m_routes.StopLog(window);
        m_ui.StatusLine(CRouteWindows::LogStoppedMessage(window));
        return;
    }
    const QString path = ChooseLogFile();
    if (path.isEmpty()) {
        return;
    }
    const std::string file = path.toStdString();
    // If StartLog fails, nothing is written to the status line.
    if (!m_routes.StartLog(window, file)) {
        m_ui.MessageBox(OPEN_FAILED_TEXT, OPEN_FAILED_CAPTION);
        return;
    }
    m_ui.StatusLine(CRouteWindows::LogStartedMessage(window, file));
}
