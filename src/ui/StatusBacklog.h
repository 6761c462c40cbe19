#pragma once

#include <QMetaObject>
#include <QObject>
#include <QStringList>

#include <functional>

class CQtUiHost;

// Status lines said before the main window listens (while the profile is chosen and
// loaded: "%d aliases loaded...", open failures) are kept here until the window is up.
// They go to its debug log then: the message pane is for what happens from now on, as
// after a profile switch, where "New profile loaded - ..." follows the load messages.
class CStatusBacklog : public QObject {
    Q_OBJECT

public:
    explicit CStatusBacklog(CQtUiHost& ui);

    const QStringList& Lines() const { return m_lines; }
    // Stops keeping lines and hands the kept ones to show, in order.
    void Release(const std::function<void(const QString&)>& show);

private:
    QStringList m_lines;
    QMetaObject::Connection m_connection;
};
