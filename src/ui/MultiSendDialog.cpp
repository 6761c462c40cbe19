/*
 * Edits a block of text that CMultiLineSend supplies through OpenText and receives in one Send
 * call when the dialog ends. The editor holds bare LF line breaks, while the sender gets CR LF;
 * e.g. "a\r\nb" shows as two lines and goes back as "a\r\nb". The utf8 flag picks the text
 * conversion in both directions. The Done button, Esc and closing the window all lead to Done,
 * which sends once and then accepts.
 */
#include "ui/MultiSendDialog.h"

#include "input/MultiLineSend.h"
#include "platform/qt/QtUiHost.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CMultiSendDialog::CMultiSendDialog(CMultiLineSend& sender, bool wrap, bool utf8, QWidget* parent)
    : QDialog(parent), m_sender(sender), m_utf8(utf8) {
    setWindowTitle(QStringLiteral("DezUzivoz Edit Dialog"));
    // The dialog frees itself once it is closed, so no pointer to it may be kept after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Enter multi-line text, press Done or hit <ESC> to send."), this));
    m_edit = new QPlainTextEdit(this);
    m_edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    QString start = FromCoreText(sender.OpenText(), utf8);
    start.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->setPlainText(start);
    layout->addWidget(m_edit, 1);

    auto* row = new QHBoxLayout;
    m_echo = new QCheckBox(QStringLiteral("&Echo"), this);
    m_echo->setChecked(true);
    auto* font = new QPushButton(QStringLiteral("&Font..."), this);
    auto* done = new QPushButton(QStringLiteral("&Done"), this);
    done->setAutoDefault(false);
    font->setAutoDefault(false);
    row->addWidget(m_echo);
    row->addStretch(1);
    row->addWidget(font);
    row->addWidget(done);
    layout->addLayout(row);
    connect(done, &QPushButton::clicked, this, &CMultiSendDialog::Done);
    connect(font, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, m_edit->font(), this);
        if (ok) {
            m_edit->setFont(chosen);
        }
    });
    resize(480, 300);
}

void CMultiSendDialog::Done() {
    if (!m_sent) {
        // Set before sending, so a second call to Done, e.g. from reject after the dialog has
        // already accepted, sends nothing.
        m_sent = true;
        // The lines go out as a Windows edit would hold them.
        QString text = m_edit->toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        m_sender.Send(ToCoreText(text, m_utf8), m_echo->isChecked());
    }
    QDialog::accept();
}

void CMultiSendDialog::reject() {
    // Esc sends too.
    Done();
}
