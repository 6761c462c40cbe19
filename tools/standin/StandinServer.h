#pragma once

#include "StandinGame.h"
#include "StandinMotd.h"

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

// The MUD port: one poll() loop over the listening socket and every client.
class CStandinServer {
public:
    static constexpr int LISTEN_BACKLOG = 16;
    static constexpr std::size_t READ_SIZE = 4096;

    CStandinServer(const StandinOptions& options, const CStandinLog& log);
    ~CStandinServer();
    CStandinServer(const CStandinServer&) = delete;
    CStandinServer& operator=(const CStandinServer&) = delete;

    // Listens on the options' port. Called again, it moves to another port the system picks;
    // the ports passed over stay bound, so that none is handed out twice, until released.
    bool Listen(std::string& error);
    void ReleasePassedOver();
    std::uint16_t Port() const { return m_port; }
    // The message-of-the-day port served by the same loop; none by default.
    void SetMotd(CStandinMotd* motd) { m_motd = motd; }
    // Serves until stop becomes non-zero (set from a signal handler).
    void Run(const volatile std::sig_atomic_t& stop);

private:
    void Accept();
    // Reads what a client sent and runs its complete lines; false when it is gone.
    bool Read(CStandinClient& client);
    void Drop(std::size_t index, const char* why);

    const StandinOptions& m_options;
    const CStandinLog& m_log;
    int m_listenFd = -1;
    std::vector<int> m_passedOver;
    std::uint16_t m_port = 0;
    int m_nextId = 1;
    CStandinGame::Clients m_clients;
    CStandinGame m_game;
    CStandinMotd* m_motd = nullptr;
};
