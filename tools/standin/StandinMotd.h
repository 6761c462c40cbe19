#pragma once

#include "StandinLog.h"

#include <cstdint>
#include <string>

// The message-of-the-day port: every connection gets the one reply (version, update
// address, text) and is closed.
class CStandinMotd {
public:
    // The version offered: one that counts as an update, so the notice shows.
    static constexpr std::uint32_t OFFERED_VERSION = 472;

    explicit CStandinMotd(const CStandinLog& log) : m_log(log) {}
    ~CStandinMotd();
    CStandinMotd(const CStandinMotd&) = delete;
    CStandinMotd& operator=(const CStandinMotd&) = delete;

    bool Listen(const std::string& bindAddress, std::uint16_t port, std::string& error);
    int Fd() const { return m_listenFd; }
    std::uint16_t Port() const { return m_port; }
    // Answers every connection waiting to be accepted.
    void ServeWaiting();

    // The reply's bytes.
    static std::string Reply();

private:
    const CStandinLog& m_log;
    int m_listenFd = -1;
    std::uint16_t m_port = 0;
};
