/*
 * Collects each statusLine the host emits from construction until Release, which disconnects and
 * replays the kept lines once, oldest first.
 */
#include "ui/StatusBacklog.h"

#include "platform/qt/QtUiHost.h"

#include <utility>

CStatusBacklog::CStatusBacklog(CQtUiHost& ui) {
    m_connection = connect(&ui, &CQtUiHost::statusLine, this,
                           [this](const QString& text) { m_lines.append(text); });
}

void CStatusBacklog::Release(const std::function<void(const QString&)>& show) {
    disconnect(m_connection);
    for (const QString& line : std::exchange(m_lines, {})) {
        show(line);
    }
}
