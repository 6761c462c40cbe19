/*
 * Runs one job at a time on its own thread and carries its results back as closures posted to the
 * owner's event loop. Each link shares three things with its worker: the gate to the loop, a
 * liveness token and the slot naming the wanted run. Join empties that slot before waiting, so a
 * later Finish closure is dropped. The destructor clears the gate, so a thread left running posts
 * nothing.
 */
#include "platform/Worker.h"

#include <chrono>

namespace {

constexpr int JOIN_POLL_MS = 5;

} // namespace

std::string CWorkerLink::Message(std::string_view prefix, std::string_view text) {
    std::string message(prefix);
    message += text;
    // Example: a 10-byte prefix and a 300-byte text give 310 bytes, which are cut to 254.
    if (message.size() > MESSAGE_MAX) {
        message.resize(MESSAGE_MAX);
    }
    return message;
}

void CWorkerLink::PostThroughGate(std::function<void()> closure) const {
    const std::lock_guard<std::mutex> hold(m_gate->lock);
    if (m_gate->loop != nullptr) {
        m_gate->loop->Post(std::move(closure));
    }
}

void CWorkerLink::Post(std::function<void()> closure) const {
    PostThroughGate([owner = m_owner, closure = std::move(closure)] {
        if (owner.lock()) {
            closure();
        }
    });
}

void CWorkerLink::Finish(std::function<void()> closure) const {
    // This is set before posting, so Join sees the run finished even if the loop never runs the
    // closure.
    m_run->finished.store(true);
    PostThroughGate(
        [owner = m_owner, current = m_current, run = m_run, closure = std::move(closure)] {
            if (!owner.lock()) {
                return;
            }
            const auto wanted = current.lock();
            if (wanted && *wanted == run) {
                closure();
            }
        });
}

CWorker::CWorker(EventLoop& loop) {
    m_gate->loop = &loop;
}

CWorker::~CWorker() {
    // Expiring the token first makes closures that are already queued skip their work.
    m_alive.reset();
    {
        // Waits for a post under way: once this returns, no worker touches the loop.
        const std::lock_guard<std::mutex> hold(m_gate->lock);
        m_gate->loop = nullptr;
    }
    if (m_thread.joinable()) {
        // There is no join here, because a thread blocked in a call would hold up the owner's
        // destruction.
        m_thread.detach();
    }
}

void CWorker::Launch(std::function<void(const CWorkerLink&)> body) {
    CWorkerLink link;
    link.m_gate = m_gate;
    link.m_owner = m_alive;
    link.m_run = std::make_shared<CWorkerLink::Run>();
    link.m_current = m_current;
    *m_current = link.m_run;
    m_thread = std::thread([link, body = std::move(body)] {
        body(link);
        link.m_run->finished.store(true);
    });
}

CWorker::JoinResult CWorker::Join(int timeoutMs) {
    const std::shared_ptr<CWorkerLink::Run> run = std::move(*m_current);
    m_current->reset();
    if (!m_thread.joinable()) {
        return JoinResult::Idle;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (run && !run->finished.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(JOIN_POLL_MS));
    }
    if (!run || run->finished.load()) {
        m_thread.join();
        return JoinResult::Joined;
    }
    m_thread.detach();
    return JoinResult::LeftRunning;
}
