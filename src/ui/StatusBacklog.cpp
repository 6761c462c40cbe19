#include "ui/StatusBacklog.h"

#include "platform/qt/QtUiHost.h"

#include <utility>

CStatusBacklog::CStatusBacklog(CQtUiHost& ui) : m_ui(ui) {
    m_connection = connect(&ui, &CQtUiHost::statusLine, this,
                           [this](const QString& text) { m_lines.append(text); });
}

void CStatusBacklog::Release() {
    disconnect(m_connection);
    const QStringList lines = std::exchange(m_lines, {});
    for (const QString& line : lines) {
        m_ui.StatusLine(ToCoreText(line));
    }
}
