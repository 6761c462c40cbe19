/*
 * Keeps the game connection's output in order without blocking. Write sends directly only while
 * nothing waits, so new bytes never overtake queued ones, and appends the rest. Retry offers the
 * queue again on each tick and counts idle time toward Stalled. Clear drops everything.
 */
#include "connection/OutputQueue.h"

#include "platform/ByteSink.h"
#include "platform/Tcp.h"

#include <cstdint>

namespace {

constexpr long SEND_FAILED = -1;

// Sends until the sink takes no more; the byte count, or SEND_FAILED.
long SendWhatFits(ByteSink& sink, std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const long n = sink.Send(data + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        // Would-block ends the loop with the count so far; a zero return or any other error falls
        // through to failure.
        if (n < 0 && tcp::LastError() == tcp::WOULD_BLOCK) {
            break;
        }
        // An error, or a peer that is gone.
        return SEND_FAILED;
    }
    return static_cast<long>(sent);
}

} // namespace

COutputQueue::Result COutputQueue::Write(ByteSink& sink, std::string_view bytes) {
    if (m_pending.empty()) {
        const long sent = SendWhatFits(sink, bytes);
        if (sent == SEND_FAILED) {
            return Result::Failed;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
        if (bytes.empty()) {
            return Result::Sent;
        }
        m_idleMs = 0;
    }
    // Written as a subtraction so it cannot overflow, which keeps the queue at or below
    // LIMIT_BYTES; on Overflow any prefix sent above stays sent.
    if (bytes.size() > LIMIT_BYTES - m_pending.size()) {
        return Result::Overflow;
    }
    m_pending.append(bytes);
    return Result::Queued;
}

COutputQueue::Result COutputQueue::Retry(ByteSink& sink, int elapsedMs) {
    if (m_pending.empty()) {
        return Result::Sent;
    }
    const long sent = SendWhatFits(sink, m_pending);
    if (sent == SEND_FAILED) {
        return Result::Failed;
    }
    if (sent > 0) {
        m_pending.erase(0, static_cast<std::size_t>(sent));
        m_idleMs = 0;
    } else {
        // Idle time grows only on ticks that moved nothing: at RETRY_MS of 50, 200 such ticks
        // reach STALL_MS.
        m_idleMs += elapsedMs;
    }
    if (m_pending.empty()) {
        return Result::Sent;
    }
    return m_idleMs >= STALL_MS ? Result::Stalled : Result::Queued;
}

void COutputQueue::Clear() {
    m_pending.clear();
    m_idleMs = 0;
}
