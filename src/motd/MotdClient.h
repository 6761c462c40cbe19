#pragma once

#include "motd/MotdConnect.h"
#include "motd/MotdReply.h"
#include "platform/Worker.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class CMudScreen;
class CZezConfig;
class EventLoop;
class UiHost;

// What the message-of-the-day client needs of the window.
class MotdHost {
public:
    virtual ~MotdHost() = default;

    // A complete reply: its text (as a text box shows it) goes into the "DezUzivoz MOTD"
    // window, created when it is not open, and its version sets the update notice.
    virtual void ShowMotd(const MotdReply& reply) = 0;
    // The progress pane while a long text comes in; (n, n) at its end.
    virtual void MotdProgress(std::size_t /*received*/, std::size_t /*expected*/) {}
};

// The ZadOvid connection: connects on a worker, reads the one reply the server sends,
// hands it to the window and closes.
class CMotdClient {
public:
    static constexpr int SEND_BUFFER_BYTES = 1024;
    // Reads are at most this long.
    static constexpr std::size_t READ_SIZE = 4096;
    // Texts longer than this report their progress.
    static constexpr std::size_t PROGRESS_MIN_BYTES = 512;
    // How long closing waits for a connecting worker; one stuck in a name look-up is left
    // to end on its own.
    static constexpr int CONNECT_JOIN_MS = 250;

    CMotdClient(CZezConfig& config, UiHost& ui, EventLoop& loop, CMudScreen& screen);
    ~CMotdClient();

    CMotdClient(const CMotdClient&) = delete;
    CMotdClient& operator=(const CMotdClient&) = delete;

    void SetHost(MotdHost* host) { m_host = host; }
    // Replace the real TCP connect and name look-up (the headless runner's server).
    void SetDialer(MotdDialer dialer) { m_dialer = std::move(dialer); }
    void SetResolver(MotdResolver resolver) { m_resolver = std::move(resolver); }

    // Starts the connection (at start, when the profile asks for the message of the day).
    void ConnectMotd();
    bool IsConnecting() const { return m_worker.Running(); }
    // A socket exists: connecting, or waiting for the reply.
    bool IsOpen() const { return m_fd >= 0; }

    // The bytes of one or more socket reads, as they came (also the fuzzers' way in).
    void HandleReceived(std::span<const std::uint8_t> bytes);
    // The server closed the connection.
    void HandleClosed();

private:
    void OnMotdConnected(bool ok, int error);
    void OnReceive(int errorCode);
    // The exchange ended: the socket is closed and forgotten.
    void OnMotdDone();
    void ReportProgress();
    void ShowReply();
    void Status(std::string_view text);
    void CloseSocket();
    void JoinConnectThread();

    CZezConfig& m_config;
    UiHost& m_ui;
    EventLoop& m_loop;
    CMudScreen& m_screen;
    MotdHost* m_host = nullptr;
    MotdDialer m_dialer;
    MotdResolver m_resolver;
    CWorker m_worker;
    int m_fd = -1;
    bool m_leakSocket = false;
    // The reply of the current exchange; none before the connection stands.
    std::unique_ptr<CMotdReader> m_pReader;
};
