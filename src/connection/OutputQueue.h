#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class ByteSink;

// What the game connection has not yet taken. A send never waits for the socket: the
// bytes it cannot take now wait here, in order, and go out on the retry ticks. A server
// that stops reading makes the queue grow or stand still; both are bounded.
class COutputQueue {
public:
    // Bytes waiting beyond this mean the server is not reading.
    static constexpr std::size_t LIMIT_BYTES = 1024 * 1024;
    // How often the waiting bytes are offered again.
    static constexpr int RETRY_MS = 50;
    // A queue that has moved nothing for this long belongs to a server that is gone.
    static constexpr int STALL_MS = 10000;

    enum class Result {
        Sent,     // nothing waits
        Queued,   // bytes wait for the socket
        Overflow, // the queue would grow past LIMIT_BYTES; the bytes were not taken
        Stalled,  // nothing moved for STALL_MS
        Failed,   // the socket failed (tcp::LastError tells why)
    };

    // Sends bytes behind whatever already waits, as much as the sink takes now.
    Result Write(ByteSink& sink, std::string_view bytes);
    // A retry tick elapsedMs after the last one.
    Result Retry(ByteSink& sink, int elapsedMs);

    std::size_t Size() const { return m_pending.size(); }
    bool Empty() const { return m_pending.empty(); }
    void Clear();

private:
    std::string m_pending;
    int m_idleMs = 0;
};
