/*
 * Builds the message-of-the-day dialog and the presenter that feeds replies to it. CMotdPresenter
 * creates the dialog on the first reply, parented to the main frame. Because the dialog deletes
 * itself on close, the QPointer then becomes null and the next reply builds a new dialog. Each
 * reply sets the text first and then the update notice. The update button later hands the stored
 * address, the state of the web-window box and the navigator to OpenMotdUpdate.
 */
#include "ui/MotdWindow.h"

#include "motd/MotdNotice.h"
#include "platform/qt/QtUiHost.h"
#include "ui/MainFrame.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int WINDOW_WIDTH = 520;
constexpr int WINDOW_HEIGHT = 360;

} // namespace

CMotdWindow::CMotdWindow(Shell* shell, UiHost& ui, WebNavigator navigate, QWidget* parent)
    : QDialog(parent), m_shell(shell), m_ui(ui), m_navigate(std::move(navigate)) {
    setWindowTitle(QStringLiteral("DezUzivoz MOTD"));
    // Closing destroys the dialog, which is what lets the presenter's QPointer notice that it is
    // gone.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    layout->addWidget(m_text, 1);

    const MotdNotice notice = InitialMotdNotice();
    m_update = new QPushButton(FromCoreText(notice.buttonText), this);
    m_update->setEnabled(notice.enabled);
    // Focus on the update button alone does not make Enter trigger it.
    m_update->setAutoDefault(false);
    m_useWebWindow = new QCheckBox(QStringLiteral("Use WebWindow for updates"), this);
    m_useWebWindow->setEnabled(notice.enabled);
    auto* row = new QHBoxLayout;
    row->addWidget(m_update);
    row->addWidget(m_useWebWindow);
    row->addStretch(1);
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_update, &QPushButton::clicked, this, &CMotdWindow::OpenUpdate);
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
}

void CMotdWindow::SetText(std::string_view text) {
    QString shown = FromCoreText(text);
    // CR LF pairs become single newlines, so each line break shows once.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(shown);
}

void CMotdWindow::FillMotdWindow(unsigned version, std::string_view address) {
    const MotdNotice notice = MotdNoticeFor(version);
    m_update->setText(FromCoreText(notice.buttonText));
    m_update->setEnabled(notice.enabled);
    m_useWebWindow->setEnabled(notice.enabled);
    // The address is kept only when the notice enables updating; otherwise the previous address
    // stays.
    if (notice.enabled) {
        m_address = address;
    }
}

void CMotdWindow::OpenUpdate() {
    OpenMotdUpdate(m_address, m_useWebWindow->isChecked(), m_shell, m_ui, m_navigate);
}

CMotdPresenter::CMotdPresenter(CMainFrame& frame, Shell* shell, UiHost& ui)
    : m_frame(frame), m_shell(shell), m_ui(ui),
      m_navigate([&frame](std::string_view address) { frame.NavigateWebView(address); }) {}

void CMotdPresenter::ShowMotd(const MotdReply& reply) {
    if (m_window.isNull()) {
        // The navigator is copied into each new window, so SetWebNavigator only affects windows
        // created after it is called.
        m_window = new CMotdWindow(m_shell, m_ui, m_navigate, &m_frame);
    }
    m_window->SetText(reply.text);
    m_window->FillMotdWindow(reply.version, reply.address);
    m_window->show();
    m_window->raise();
}

void CMotdPresenter::MotdProgress(std::size_t received, std::size_t expected) {
    m_frame.SetDownloadProgress(static_cast<long>(received), static_cast<long>(expected));
}
