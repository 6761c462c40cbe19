#include "platform/qt/QtEventLoop.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>

#include <chrono>

#include <utility>

namespace {

// How long one socket is read from without a turn of the event loop.
constexpr auto READ_BURST = std::chrono::milliseconds(8);

bool Readable(int fd) {
    pollfd watch{fd, POLLIN, 0};
    return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

} // namespace

CQtEventLoop::CQtEventLoop() = default;

bool CQtEventLoop::Watching(int fd, const QSocketNotifier* notifier) const {
    const auto it = m_watches.find(fd);
    return it != m_watches.end() && it->second == notifier;
}

CQtEventLoop::~CQtEventLoop() {
    for (auto& [id, timer] : m_timers) {
        timer->stop();
    }
    // The children of m_context go with it.
}

void CQtEventLoop::Discard(QObject* object) {
    object->disconnect();
    object->deleteLater();
}

void CQtEventLoop::StartTimer(int id, int intervalMs, std::function<void()> onTick) {
    StopTimer(id);
    auto* timer = new QTimer(&m_context);
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, &m_context, std::move(onTick));
    timer->start();
    m_timers[id] = timer;
}

void CQtEventLoop::StopTimer(int id) {
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) {
        return;
    }
    it->second->stop();
    Discard(it->second);
    m_timers.erase(it);
}

bool CQtEventLoop::TimerRunning(int id) const {
    return m_timers.count(id) != 0;
}

void CQtEventLoop::WatchSocket(int fd, std::function<void()> onReadable,
                               std::function<void()> onError) {
    UnwatchSocket(fd);
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &m_context);
    // A failed socket also wakes the read notifier; its pending error tells the two apart.
    QObject::connect(
        notifier, &QSocketNotifier::activated, &m_context,
        [this, fd, notifier, onReadable = std::move(onReadable), onError = std::move(onError)] {
            int error = 0;
            socklen_t length = sizeof(error);
            const bool failed =
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error != 0;
            // No second notification while a handler runs a nested loop.
            notifier->setEnabled(false);
            if (failed) {
                onError();
            } else {
                // While the server keeps sending, read on for a while before the loop
                // turns: one read per turn would paint the screen after every read and
                // show a fraction of what arrives.
                const auto until = std::chrono::steady_clock::now() + READ_BURST;
                do {
                    onReadable();
                } while (Watching(fd, notifier) && Readable(fd) &&
                         std::chrono::steady_clock::now() < until);
            }
            if (Watching(fd, notifier)) {
                notifier->setEnabled(true);
            }
        });
    m_watches[fd] = notifier;
}

void CQtEventLoop::UnwatchSocket(int fd) {
    const auto it = m_watches.find(fd);
    if (it == m_watches.end()) {
        return;
    }
    it->second->setEnabled(false);
    Discard(it->second);
    m_watches.erase(it);
}

void CQtEventLoop::Post(std::function<void()> closure) {
    QMetaObject::invokeMethod(&m_context, std::move(closure), Qt::QueuedConnection);
}
