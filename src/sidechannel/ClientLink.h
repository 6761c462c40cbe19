#pragma once

#include "platform/Worker.h"
#include "sidechannel/ClientDBlock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class EventLoop;

// Connects a socket: look-up and connect, blocking. Returns 0 or the socket error code.
using ClientDialer = std::function<int(int fd, const std::string& host, const std::string& port)>;
// The address a SOCKS proxy is asked to reach for a host name.
using ClientResolver = std::function<std::uint32_t(const std::string& host)>;

// What the network thread needs, copied when it starts so that it never reads settings.
struct ClientLinkJob {
    std::string host;
    int port = 0;
    bool socks = false;
    std::string socksIp;
    std::string socksPort;
    // The SOCKS4 user id.
    std::string userId;
    // The proxy speaks SOCKS5, with this user and password when the user is set.
    bool socks5 = false;
    std::string socksUser;
    std::string socksPassword;
    bool debug = false;
    ClientDialer dial;
    ClientResolver resolve;
};

// What the link reports, always on the owner's loop.
class ClientLinkListener {
public:
    virtual ~ClientLinkListener() = default;
    // A status text of the network thread, prefixed and cut to size.
    virtual void OnLinkStatus(std::string_view text) = 0;
    // true: connected; false: the connect failed or the connection ended.
    virtual void OnLinkConnect(bool connected) = 0;
    virtual void OnLinkDBlock(CClientDBlock block) = 0;
    // How much of the frame being read has arrived.
    virtual void OnLinkProgress(std::size_t received, std::size_t expected) = 0;
};

// The client-server connection: a network thread that connects (directly or through a
// SOCKS4 or SOCKS5 proxy), then sleeps in poll() on its socket and a wake-up pipe, reading frames
// as they arrive and sending every queued dblock, in order, each time it wakes.
class CClientLink {
public:
    // How long a new connect or the destructor waits for the old thread. Ending a run wakes
    // it at once; one stuck in a name look-up is left to end on its own with its own
    // state rather than hold up the window.
    static constexpr int JOIN_MS = 250;
    // How long the idle thread sleeps before it looks at its flags again.
    static constexpr int IDLE_WAIT_MS = 5000;
    // The largest read the thread takes off the socket at a time.
    static constexpr std::size_t READ_CHUNK = 16384;
    // Starts every status text of the network thread.
    static constexpr std::string_view PREFIX = "(C) ";

    CClientLink(EventLoop& loop, ClientLinkListener& listener);
    ~CClientLink();

    CClientLink(const CClientLink&) = delete;
    CClientLink& operator=(const CClientLink&) = delete;

    // Ends any earlier connection (reporting it closed and dropping its queue), then
    // starts a network thread for this job.
    int Connect(ClientLinkJob job);
    // Queues a dblock for the network thread and wakes it; never blocks on the network.
    int Send(CClientDBlock block);
    // Asks the network thread to end at its next wake-up, which this causes at once.
    void Stop();

    // A network thread exists (connecting or connected).
    bool HasThread() const { return m_worker.Running(); }
    // The thread is still connecting.
    bool IsConnecting() const { return HasThread() && !m_shared->connected.load(); }
    // Stop was asked and the network thread has not yet ended.
    bool Stopping() const { return HasThread() && m_shared->stop.load(); }
    // Dblocks waiting to be sent.
    std::size_t Queued() const;
    // Every dblock queued in this run has been written to the socket.
    bool AllSent() const { return m_shared->sentTotal.load() == m_shared->queuedTotal.load(); }
    // Bytes of this run read and passed on (their dblocks and reports posted).
    std::size_t BytesHandled() const { return m_shared->bytesHandled.load(); }

    // State shared with one run of the network thread; a thread left running keeps its own.
    struct Shared {
        Shared();
        ~Shared();
        std::mutex lock;
        std::deque<CClientDBlock> queue;
        std::atomic<bool> stop{false};
        std::atomic<bool> connected{false};
        std::atomic<int> fd{-1};
        // Dblocks queued and dblocks written to the socket in this run.
        std::atomic<std::size_t> queuedTotal{0};
        std::atomic<std::size_t> sentTotal{0};
        // Bytes read off the socket whose dblocks and reports have been posted.
        std::atomic<std::size_t> bytesHandled{0};
        // Written to wake the thread; its read end sits in the thread's poll().
        int wakeRead = -1;
        int wakeWrite = -1;
        void Wake() const;
    };

private:
    // Ends the current run: socket shut, thread joined, queue dropped.
    void EndRun();

    ClientLinkListener& m_listener;
    std::shared_ptr<Shared> m_shared;
    // Tells this run's reports from those of a run given up.
    unsigned m_generation = 0;
    CWorker m_worker;
};
