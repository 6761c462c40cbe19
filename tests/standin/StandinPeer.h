#pragma once

#include <zlib.h>

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The stand-in server as a child process on a free loopback port.
class StandinProcess {
public:
    // Port "0" lets the server pick a free one; with motd, it serves the message of the
    // day on a free port too. Further options go last on its command line.
    explicit StandinProcess(const std::string& mccp, const std::string& port = "0",
                            bool motd = false, const std::vector<std::string>& options = {});
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    int Port() const { return m_port; }
    // The message-of-the-day port, or 0.
    int MotdPort() const { return m_motdPort; }
    // The TLS port, or 0.
    int TlsPort() const { return m_tlsPort; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
    int m_motdPort = 0;
    int m_tlsPort = 0;
};

// A bare client: a socket, a text log of everything received (inflated where the server
// compresses), and a read position for waiting on what comes next.
class StandinPeer {
public:
    static constexpr std::chrono::milliseconds TIMEOUT{5000};

    explicit StandinPeer(int port);
    ~StandinPeer();
    StandinPeer(const StandinPeer&) = delete;
    StandinPeer& operator=(const StandinPeer&) = delete;

    void Send(std::string_view bytes);
    // Reads until needle arrives after the read position; returns the text up to and
    // including it and moves the position past it. Empty (and a test failure) on timeout.
    std::string Await(std::string_view needle);
    // The bytes after this plain sequence are inflated until their stream ends.
    void ExpectCompressionStart(std::string_view startSequence);
    bool Compressing() const { return m_inflating; }
    int StreamsEnded() const { return m_streamsEnded; }
    // Closes with a reset instead of an orderly shutdown.
    void Abort();

private:
    bool ReadSome(std::chrono::milliseconds wait);
    void Take(std::string_view bytes);

    int m_fd = -1;
    std::string m_text;
    std::size_t m_position = 0;
    std::string m_startSequence;
    std::string m_held;
    bool m_inflating = false;
    z_stream m_z{};
    int m_streamsEnded = 0;
};
