#pragma once

#include <QMetaObject>
#include <QObject>
#include <QStringList>

class CQtUiHost;

// Status lines said before the main window listens (while the profile is chosen and
// loaded: "%d aliases loaded...", open failures) are kept here and said again once the
// window is up, so that they reach its message pane and debug log.
class CStatusBacklog : public QObject {
    Q_OBJECT

public:
    explicit CStatusBacklog(CQtUiHost& ui);

    const QStringList& Lines() const { return m_lines; }
    // Stops keeping lines and says the kept ones again, in order.
    void Release();

private:
    CQtUiHost& m_ui;
    QStringList m_lines;
    QMetaObject::Connection m_connection;
};
