/*
 * Implements the event loop with one poll() over the watched sockets plus a self-pipe that Post
 * writes to, so a closure posted from another thread wakes a waiting poll. Timers are a map by id,
 * each holding its next due time in the loop's own milliseconds, read from either the steady clock
 * or the manual counter. RunOnce and RunFor drive the real clock. Advance drives the manual one,
 * firing due timers one at a time in due order and draining posted closures and ready sockets
 * after each.
 */
#include "platform/PollEventLoop.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

CPollEventLoop::CPollEventLoop(bool manualClock)
    : m_manual(manualClock), m_start(std::chrono::steady_clock::now()) {
    int fds[2];
    // Non-blocking so that Post never stalls on a full pipe and the drain loop stops when the pipe
    // is empty; if the pipe cannot be made, posting still works but cannot wake a poll that is
    // already waiting.
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
    }
}

CPollEventLoop::~CPollEventLoop() {
    if (m_wakeRead >= 0) {
        close(m_wakeRead);
        close(m_wakeWrite);
    }
}

std::int64_t CPollEventLoop::NowMs() const {
    if (m_manual) {
        // The manual clock starts at 0 and only moves in FireDueTimers and Advance.
        return m_manualNow;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 m_start)
        .count();
}

void CPollEventLoop::StartTimer(int id, int intervalMs, std::function<void()> onTick) {
    // An interval below 1 ms is raised to 1, so a timer always moves forward when it fires and
    // FireDueTimers cannot spin on it; a restart replaces the old due time with now plus the
    // interval.
    const int interval = std::max(intervalMs, 1);
    m_timers[id] = Timer{interval, NowMs() + interval, std::move(onTick)};
}

void CPollEventLoop::StopTimer(int id) {
    m_timers.erase(id);
}

bool CPollEventLoop::TimerRunning(int id) const {
    return m_timers.count(id) != 0;
}

void CPollEventLoop::WatchSocket(int fd, std::function<void()> onReadable,
                                 std::function<void()> onError) {
    m_watches[fd] = Watch{std::move(onReadable), std::move(onError)};
}

void CPollEventLoop::UnwatchSocket(int fd) {
    m_watches.erase(fd);
}

void CPollEventLoop::Post(std::function<void()> closure) {
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        m_posted.push_back(std::move(closure));
    }
    if (m_wakeWrite >= 0) {
        const char byte = 1;
        // A failed write on a full pipe does no harm, because the unread bytes already keep the
        // read end ready.
        [[maybe_unused]] const ssize_t n = write(m_wakeWrite, &byte, 1);
    }
}

bool CPollEventLoop::RunPosted() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_postLock);
        // Swapping out the queue lets closures run without the lock, so they may Post again; those
        // run on the next call, not this one.
        batch.swap(m_posted);
    }
    for (auto& closure : batch) {
        closure();
    }
    return !batch.empty();
}

bool CPollEventLoop::PollSockets(int timeoutMs) {
    std::vector<pollfd> fds;
    fds.reserve(m_watches.size() + 1);
    if (m_wakeRead >= 0) {
        fds.push_back(pollfd{m_wakeRead, POLLIN, 0});
    }
    for (const auto& [fd, watch] : m_watches) {
        fds.push_back(pollfd{fd, POLLIN, 0});
    }
    int ready;
    do {
        // Retries when a signal interrupts the wait; any other error or a timeout counts as
        // nothing ready.
        ready = poll(fds.data(), fds.size(), timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        return false;
    }
    bool ran = false;
    for (const pollfd& p : fds) {
        if (p.revents == 0) {
            continue;
        }
        if (p.fd == m_wakeRead) {
            char drain[64];
            // Drains all wake bytes so the pipe stops reporting ready; one wake covers any number
            // of posts.
            while (read(m_wakeRead, drain, sizeof drain) > 0) {
            }
            continue;
        }
        // The handler may unwatch or close any socket: look the watch up again.
        const auto it = m_watches.find(p.fd);
        if (it == m_watches.end()) {
            continue;
        }
        ran = true;
        // A hang-up goes to onReadable, where the handler's read then returns 0.
        if (p.revents & (POLLIN | POLLHUP)) {
            // The handler is copied before the call because it may unwatch its own socket, which
            // would destroy the stored function while it runs.
            const auto onReadable = it->second.onReadable;
            onReadable();
        } else if (p.revents & (POLLERR | POLLNVAL)) {
            const auto onError = it->second.onError;
            onError();
        }
    }
    // Only socket handlers count; a wake byte alone returns false.
    return ran;
}

bool CPollEventLoop::RunPending() {
    bool any = false;
    for (;;) {
        const bool posted = RunPosted();
        // A zero timeout polls without waiting. The loop goes on until a round runs neither a
        // closure nor a socket handler, since each may make the other ready.
        const bool sockets = PollSockets(0);
        if (!posted && !sockets) {
            return any;
        }
        any = true;
    }
}

void CPollEventLoop::FireDueTimers(std::int64_t until) {
    for (;;) {
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.dueMs <= until &&
                (next == m_timers.end() || it->second.dueMs < next->second.dueMs)) {
                next = it;
            }
        }
        if (next == m_timers.end()) {
            return;
        }
        if (m_manual) {
            // The manual clock jumps to the tick's due time first, so NowMs inside the callback
            // reads that moment: a 100 ms timer during Advance(250) from 0 sees 100, then 200, and
            // the clock ends at 250.
            m_manualNow = std::max(m_manualNow, next->second.dueMs);
        }
        // Rescheduled before the call, so a callback that restarts or stops its own timer has the
        // last word; the callback is copied for the same reason as a socket handler.
        next->second.dueMs += next->second.intervalMs;
        const auto onTick = next->second.onTick;
        onTick();
        RunPending();
    }
}

void CPollEventLoop::Advance(std::int64_t ms) {
    // A negative ms counts as 0.
    const std::int64_t target = NowMs() + std::max<std::int64_t>(ms, 0);
    FireDueTimers(target);
    if (m_manual) {
        m_manualNow = target;
    }
}

void CPollEventLoop::RunOnce(int timeoutMs) {
    int wait = timeoutMs;
    if (!m_manual) {
        for (const auto& [id, timer] : m_timers) {
            // Shrinks the wait to the nearest due timer, never below 0: with a 50 ms timeout and
            // timers due in 20 and 35 ms, poll waits 20 ms.
            wait = static_cast<int>(std::clamp<std::int64_t>(timer.dueMs - NowMs(), 0,
                                                             static_cast<std::int64_t>(wait)));
        }
    }
    RunPosted();
    PollSockets(wait);
    RunPending();
    if (!m_manual) {
        FireDueTimers(NowMs());
    }
}

void CPollEventLoop::RunFor(std::int64_t ms) {
    if (m_manual) {
        RunPending();
        Advance(ms);
        return;
    }
    const std::int64_t end = NowMs() + ms;
    while (NowMs() < end) {
        // Waits are capped at 50 ms, so the end time is checked often.
        RunOnce(static_cast<int>(std::min<std::int64_t>(end - NowMs(), 50)));
    }
}
