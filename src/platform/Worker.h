#pragma once

#include "platform/EventLoop.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// What a running worker holds to hand its results to its owner's loop. Copies are cheap
// and safe to use on any thread.
class CWorkerLink {
public:
    // Status messages from a worker are cut to this length, the size of the queue slots
    // that carry them between threads.
    static constexpr std::size_t MESSAGE_MAX = 254;

    // A status message with its prefix, cut to its fixed size.
    static std::string Message(std::string_view prefix, std::string_view text);

    // Runs the closure on the owner's loop, unless the owner has gone by then.
    void Post(std::function<void()> closure) const;
    // The worker's last word: it counts as finished from here on, and the closure runs
    // only while this run is still the owner's current one (not given up, not joined).
    void Finish(std::function<void()> closure) const;

private:
    friend class CWorker;
    struct Run {
        std::atomic<bool> finished{false};
    };
    // The way back to the owner's loop. The owner clears it as it goes, so that a worker
    // left running never reaches a loop that may be gone by the time it reports.
    struct Gate {
        std::mutex lock;
        EventLoop* loop = nullptr;
    };

    // Posts through the gate while the owner is still there.
    void PostThroughGate(std::function<void()> closure) const;

    std::shared_ptr<Gate> m_gate;
    std::weak_ptr<char> m_owner;
    std::shared_ptr<Run> m_run;
    // The owner's current run, read on the loop's thread only.
    std::weak_ptr<std::shared_ptr<Run>> m_current;
};

// One background worker at a time: it runs on its own thread with its own copy of the
// job, so it never reads the owner's state, and reaches the owner only through closures
// posted on the owner's loop.
class CWorker {
public:
    enum class JoinResult { Idle, Joined, LeftRunning };

    explicit CWorker(EventLoop& loop);
    // A worker still running is left to end on its own; its results are ignored.
    ~CWorker();

    CWorker(const CWorker&) = delete;
    CWorker& operator=(const CWorker&) = delete;

    // Starts body(job, link) on a new thread; the owner joins any earlier worker first.
    template <typename Job, typename Body> void Start(Job job, Body body) {
        Launch([job = std::move(job), body = std::move(body)](const CWorkerLink& link) mutable {
            body(job, link);
        });
    }

    // From Start until the worker is joined or left running.
    bool Running() const { return m_thread.joinable(); }

    // Waits up to timeoutMs for the worker to finish and joins it. A worker still busy
    // then (stuck in a blocking call) is detached and left to end on its own. Either
    // way its pending result is no longer delivered.
    JoinResult Join(int timeoutMs);

private:
    void Launch(std::function<void(const CWorkerLink&)> body);

    std::shared_ptr<CWorkerLink::Gate> m_gate = std::make_shared<CWorkerLink::Gate>();
    std::thread m_thread;
    // Closures posted by workers check this before touching the owner.
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
    // The run whose result is still wanted; empty when none is.
    std::shared_ptr<std::shared_ptr<CWorkerLink::Run>> m_current =
        std::make_shared<std::shared_ptr<CWorkerLink::Run>>();
};
