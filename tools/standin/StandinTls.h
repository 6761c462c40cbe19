#pragma once

#include "StandinLog.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <openssl/types.h>

// The TLS port: takes TLS connections and relays what they carry to the plain MUD port of
// the same server, so the game, its compression and its log-in are exactly those of the
// plain port. A second, plain relay on the TLS port + 1 leads to the client server, which
// a client finds on its game port + 1. Each connection has a thread of its own.
class CStandinTls {
public:
    static constexpr int LISTEN_BACKLOG = 16;

    explicit CStandinTls(const CStandinLog& log);
    // Stops listening, ends every relay and waits for their threads.
    ~CStandinTls();
    CStandinTls(const CStandinTls&) = delete;
    CStandinTls& operator=(const CStandinTls&) = delete;

    // The certificate and key from PEM files, or the built-in pair when both are empty.
    bool LoadCertificate(const std::string& certificateFile, const std::string& keyFile,
                         std::string& error);
    // The TLS port on bindAddress (0 picks one), and the plain one after it for the client
    // server when asked (and free).
    bool Listen(const std::string& bindAddress, std::uint16_t port, bool clientRelay,
                std::string& error);
    std::uint16_t Port() const { return m_tlsPort; }
    // The certificate's SHA-256 fingerprint, "AB:CD:...".
    const std::string& Fingerprint() const { return m_fingerprint; }

    // Starts relaying: the TLS port to gamePort, the plain one to gamePort + 1.
    void Start(std::uint16_t gamePort);

private:
    struct Listener {
        int fd = -1;
        std::uint16_t target = 0;
        bool tls = false;
    };

    void AcceptLoop();
    void Relay(int client, Listener listener);
    void Track(int fd, bool add);

    const CStandinLog& m_log;
    SSL_CTX* m_context = nullptr;
    std::string m_fingerprint;
    std::string m_targetAddress;
    std::vector<Listener> m_listeners;
    std::uint16_t m_tlsPort = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    struct RelayThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Joins the relays that have ended.
    void Reap();

    std::mutex m_lock;
    std::vector<RelayThread> m_relays;
    std::vector<int> m_open;
};
