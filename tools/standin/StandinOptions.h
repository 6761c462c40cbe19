#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class MccpMode { None, V1, V2, Both };

struct StandinOptions {
    static constexpr std::uint16_t DEFAULT_PORT = 4000;

    // 0 lets the system pick a free port; the chosen one is printed at start.
    std::uint16_t port = DEFAULT_PORT;
    std::string bindAddress = "127.0.0.1";
    // The message-of-the-day port; none unless asked for (0 picks a free one).
    std::optional<std::uint16_t> motdPort;
    // The TLS port (0 picks one); none unless asked for. Without files for the certificate
    // and key it uses its built-in test pair.
    std::optional<std::uint16_t> tlsPort;
    std::string tlsCertificate;
    std::string tlsKey;
    MccpMode mccp = MccpMode::V2;
    // The client server on the MUD port + 1.
    bool clientServer = true;
    bool verbose = false;
    bool help = false;
    bool version = false;
};

// Parses the command line; an error text on bad input.
std::optional<StandinOptions> ParseStandinOptions(int argc, char** argv, std::string& error);
const char* StandinUsage();
