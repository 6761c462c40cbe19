#include "StandinOptions.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

constexpr unsigned MAX_PORT = 65535;

// The match is exact and case-sensitive; anything else, such as "V2", yields no value.
std::optional<MccpMode> ParseMccp(std::string_view text) {
    if (text == "none") {
        return MccpMode::None;
    }
    if (text == "v1") {
        return MccpMode::V1;
    }
    if (text == "v2") {
        return MccpMode::V2;
    }
    if (text == "both") {
        return MccpMode::Both;
    }
    return std::nullopt;
}

} // namespace

const char* StandinUsage() {
    return "Usage: dezuzivoz-standin [options]\n"
           "A small game server to try a MUD client against.\n"
           "\n"
           "  --port N          MUD port to listen on (default 4000; 0 picks a free one)\n"
           "  --motd-port N     also serve the message of the day on port N (0 picks one)\n"
           "  --tls-port N      also serve the game over TLS on port N (0 picks one)\n"
           "  --tls-cert FILE   the TLS port's certificate (PEM; default: a built-in one)\n"
           "  --tls-key FILE    the key of that certificate (PEM)\n"
           "  --bind ADDR       address to listen on, IPv4 or IPv6 (default 127.0.0.1)\n"
           "  --mccp MODE       compression offered: none, v1, v2 or both (default v2)\n"
           "  --no-client       no client server on the MUD port + 1\n"
           "  --verbose         log telnet negotiation and every command\n"
           "  -h, --help        show this text\n"
           "  --version         show the version\n";
}

std::optional<StandinOptions> ParseStandinOptions(int argc, char** argv, std::string& error) {
    StandinOptions options;
    // Parsing continues past --help and --version, so a later bad option still fails; a repeated
    // option keeps its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A value option with no argument after it falls to the final else and is reported as
        // incomplete.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--no-client") {
            options.clientServer = false;
        } else if (arg == "--verbose" || arg == "-v") {
            options.verbose = true;
        } else if ((arg == "--port" || arg == "--motd-port" || arg == "--tls-port") && hasValue) {
            const std::string_view value = argv[++i];
            unsigned port = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            // This rejects a leading sign or empty text (from_chars fails), trailing text such as
            // "80x" (end stops short), and any value of 65536 or more; "0" passes and asks for a
            // free port.
            if (ec != std::errc{} || end != value.data() + value.size() || port > MAX_PORT) {
                error = "bad port: " + std::string(value);
                return std::nullopt;
            }
            if (arg == "--port") {
                options.port = static_cast<std::uint16_t>(port);
            } else if (arg == "--motd-port") {
                options.motdPort = static_cast<std::uint16_t>(port);
            } else {
                options.tlsPort = static_cast<std::uint16_t>(port);
            }
        } else if (arg == "--tls-cert" && hasValue) {
            options.tlsCertificate = argv[++i];
        } else if (arg == "--tls-key" && hasValue) {
            options.tlsKey = argv[++i];
        } else if (arg == "--bind" && hasValue) {
            options.bindAddress = argv[++i];
        } else if (arg == "--mccp" && hasValue) {
            const std::optional<MccpMode> mode = ParseMccp(argv[++i]);
            if (!mode) {
                // argv[i] is the rejected mode here, since i was already advanced.
                error = "bad --mccp mode (none, v1, v2 or both): " + std::string(argv[i]);
                return std::nullopt;
            }
            options.mccp = *mode;
        } else {
            error = "unknown or incomplete option: " + std::string(arg);
            return std::nullopt;
        }
    }
    // The certificate and key must come together or not at all: a lone --tls-cert or --tls-key is
    // refused, and with neither the TLS port uses its built-in pair.
    if (options.tlsCertificate.empty() != options.tlsKey.empty()) {
        error = "--tls-cert and --tls-key go together";
        return std::nullopt;
    }
    return options;
}
