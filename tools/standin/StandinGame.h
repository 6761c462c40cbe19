#pragma once

#include "StandinClient.h"
#include "StandinLog.h"
#include "StandinOptions.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The game behind the MUD port: telnet negotiation, log-in, the world and its commands.
// It never touches a socket: everything it says goes into the clients' output buffers.
class CStandinGame {
public:
    using Clients = std::vector<std::unique_ptr<CStandinClient>>;

    // Flood output is made only while a client's buffer is below this, so that a flood
    // of any length never fills the buffer of a client that keeps reading.
    static constexpr std::size_t FLOOD_LOW_WATER = 64u << 10;
    static constexpr std::uint64_t MAX_FLOOD_LINES = 100000000;

    CStandinGame(const StandinOptions& options, const CStandinLog& log, Clients& clients);

    void OnConnect(CStandinClient& client);
    void OnLine(CStandinClient& client, const std::string& line);
    void OnDisconnect(CStandinClient& client);
    void LogFloodRate(const CStandinClient& client);
    void PumpFlood(CStandinClient& client);

private:
    // Telnet negotiation (StandinNegotiation.cpp).
    void OpenNegotiation(CStandinClient& client);
    void OnNegotiation(CStandinClient& client, std::uint8_t verb, std::uint8_t option);
    void OnSubnegotiation(CStandinClient& client, std::uint8_t option, const std::string& data);
    void RequestTerminalType(CStandinClient& client);
    bool Offers(std::uint8_t mccpOption) const;
    // Char.Vitals over GMCP, when the client took it up.
    void SendVitals(CStandinClient& client);

    // Log-in and commands (StandinGame.cpp).
    void AskName(CStandinClient& client);
    void TakeName(CStandinClient& client, const std::string& line);
    void TakePassword(CStandinClient& client);
    void Command(CStandinClient& client, std::string_view line);
    void Look(CStandinClient& client);
    void Move(CStandinClient& client, int direction);
    void Say(CStandinClient& client, std::string_view text);
    void Ring(CStandinClient& client);
    void Who(CStandinClient& client);
    void Score(CStandinClient& client);
    void Help(CStandinClient& client);
    void Compress(CStandinClient& client, std::string_view argument);
    void Flood(CStandinClient& client, std::string_view argument);
    void Quit(CStandinClient& client);
    void Prompt(CStandinClient& client);
    // Tells everyone else in a room.
    void ToRoom(int room, const CStandinClient& except, const std::string& text);
    bool NameInUse(std::string_view name, const CStandinClient& except) const;

    const StandinOptions& m_options;
    const CStandinLog& m_log;
    Clients& m_clients;
};
