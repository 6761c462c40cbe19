#pragma once

#include "StandinLog.h"
#include "sidechannel/ClientDBlock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The game's client server next to the MUD port: it speaks client dblocks with a little
// real content (who list, channels, boards, help, inventory, a map of the hamlet, a
// sound to fetch). It runs on a thread of its own until stopped.
class CStandinSide {
public:
    static constexpr int LISTEN_BACKLOG = 8;
    static constexpr int POLL_MS = 200;

    explicit CStandinSide(const CStandinLog& log);
    ~CStandinSide();
    CStandinSide(const CStandinSide&) = delete;
    CStandinSide& operator=(const CStandinSide&) = delete;

    bool Listen(const std::string& bindAddress, std::uint16_t port, std::string& error);
    std::uint16_t Port() const { return m_port; }
    void Start();

    struct Message {
        std::string heading;
        std::string text;
    };
    struct Board {
        std::uint32_t number;
        std::string name;
        std::vector<Message> messages;
    };

private:
    struct Client;
    void Run();
    void Accept();
    bool Read(Client& client);
    void Handle(Client& client, const CClientDBlock& block);
    void OnLogin(Client& client, const CClientDBlock& block);
    void OnBoardRequest(Client& client, const CClientDBlock& block);
    Board* FindBoard(int number);

    const CStandinLog& m_log;
    int m_listenFd = -1;
    std::uint16_t m_port = 0;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::vector<Board> m_boards;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
