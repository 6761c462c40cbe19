#include "platform/qt/QtUiHost.h"

#include <QMessageBox>

QString FromCoreText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void CQtUiHost::StatusLine(std::string_view text) {
    emit statusLine(FromCoreText(text));
}

void CQtUiHost::MessageBox(std::string_view text, std::string_view caption) {
    QMessageBox::warning(m_parent.data(), FromCoreText(caption), FromCoreText(text));
}
