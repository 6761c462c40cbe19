#pragma once

#include "platform/EventLoop.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

// An EventLoop on poll(). Its clock is either real time or a manual clock that only
// moves when told to (Advance), so that timers in tests and scenarios are exact.
class CPollEventLoop : public EventLoop {
public:
    explicit CPollEventLoop(bool manualClock);
    ~CPollEventLoop() override;

    CPollEventLoop(const CPollEventLoop&) = delete;
    CPollEventLoop& operator=(const CPollEventLoop&) = delete;

    void StartTimer(int id, int intervalMs, std::function<void()> onTick) override;
    void StopTimer(int id) override;
    bool TimerRunning(int id) const override;
    void WatchSocket(int fd, std::function<void()> onReadable,
                     std::function<void()> onError) override;
    void UnwatchSocket(int fd) override;
    void Post(std::function<void()> closure) override;

    // Runs posted closures and ready sockets until nothing is left to do without
    // waiting; returns whether anything ran.
    bool RunPending();
    // Waits up to timeoutMs of real time for a socket or a posted closure, then handles
    // what is ready (and due timers on the real clock).
    void RunOnce(int timeoutMs);
    // Manual clock: lets the time pass; every timer due fires in time order, timers due
    // at the same moment in id order, each followed by what it made ready.
    void Advance(std::int64_t ms);
    // Real clock: runs the loop for this long.
    void RunFor(std::int64_t ms);

    std::int64_t NowMs() const;

private:
    struct Timer {
        int intervalMs;
        std::int64_t dueMs;
        std::function<void()> onTick;
    };
    struct Watch {
        std::function<void()> onReadable;
        std::function<void()> onError;
    };

    bool RunPosted();
    bool PollSockets(int timeoutMs);
    void FireDueTimers(std::int64_t until);

    bool m_manual;
    std::int64_t m_manualNow = 0;
    std::chrono::steady_clock::time_point m_start;
    std::map<int, Timer> m_timers;
    std::map<int, Watch> m_watches;
    std::mutex m_postLock;
    std::deque<std::function<void()>> m_posted;
    // Wakes a poll() that waits while another thread posts.
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
};
