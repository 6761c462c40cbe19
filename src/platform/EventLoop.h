#pragma once

#include <functional>

// The user-interface thread's loop: timers by id, socket notifications and closures
// posted from any thread. The window implements it with Qt; the headless runner and the
// tests with poll() and a clock they drive themselves.
class EventLoop {
public:
    virtual ~EventLoop() = default;

    // Starts, or restarts with a new interval, the repeating timer with this id.
    virtual void StartTimer(int id, int intervalMs, std::function<void()> onTick) = 0;
    virtual void StopTimer(int id) = 0;
    virtual bool TimerRunning(int id) const = 0;

    // Calls onReadable whenever the socket has data or its peer closed it (a read then
    // returns 0), and onError when the socket failed.
    virtual void WatchSocket(int fd, std::function<void()> onReadable,
                             std::function<void()> onError) = 0;
    virtual void UnwatchSocket(int fd) = 0;

    // Runs the closure on the loop's thread soon, in posting order. Any thread may call it.
    virtual void Post(std::function<void()> closure) = 0;
};
