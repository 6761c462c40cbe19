#pragma once

#include "platform/EventLoop.h"

#include <QObject>

#include <map>

class QSocketNotifier;
class QTimer;

// The EventLoop of the window: Qt timers, socket notifiers and queued calls on an object
// that lives in the thread that created the loop (the user-interface thread).
class CQtEventLoop : public EventLoop {
public:
    CQtEventLoop();
    ~CQtEventLoop() override;

    CQtEventLoop(const CQtEventLoop&) = delete;
    CQtEventLoop& operator=(const CQtEventLoop&) = delete;

    void StartTimer(int id, int intervalMs, std::function<void()> onTick) override;
    void StopTimer(int id) override;
    bool TimerRunning(int id) const override;
    void WatchSocket(int fd, std::function<void()> onReadable,
                     std::function<void()> onError) override;
    void UnwatchSocket(int fd) override;
    void Post(std::function<void()> closure) override;

private:
    // Timers and notifiers may be stopped from inside their own callback, so they are
    // never deleted at once.
    static void Discard(QObject* object);
    // Whether fd is still watched through this notifier (a handler may have replaced it).
    bool Watching(int fd, const QSocketNotifier* notifier) const;

    // Parent of every timer and notifier, and the receiver of posted calls.
    QObject m_context;
    std::map<int, QTimer*> m_timers;
    std::map<int, QSocketNotifier*> m_watches;
};
