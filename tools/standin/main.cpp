// dezuzivoz-standin: a small game server to try the client against.

#include "StandinLog.h"
#include "StandinOptions.h"
#include "StandinServer.h"
#include "StandinSide.h"
#include "StandinTls.h"

#include <csignal>
#include <cstdio>
#include <string>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

// How many MUD ports the system may pick before the client server is given up.
constexpr int PORT_PAIR_ATTEMPTS = 32;

const char* MccpName(MccpMode mode) {
    switch (mode) {
    case MccpMode::None:
        return "none";
    case MccpMode::V1:
        return "v1";
    case MccpMode::V2:
        return "v2";
    default:
        return "v1 and v2";
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<StandinOptions> options = ParseStandinOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "dezuzivoz-standin: %s\n\n%s", error.c_str(), StandinUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(StandinUsage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("dezuzivoz-standin %s\n", DEZ_VERSION);
        return 0;
    }
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    const CStandinLog log(options->verbose);
    CStandinServer server(*options, log);
    CStandinSide side(log);
    std::string sideError;
    bool sideListening = false;
    // The client server needs the MUD port + 1. A port the system picks may have a busy
    // neighbour (another program's connection, say), so the pair is picked again; a port
    // given on the command line is kept as it is.
    for (int attempt = 1;; ++attempt) {
        if (!server.Listen(error)) {
            if (attempt > 1) {
                break; // no other port to try: the game goes on without its client server
            }
            std::fprintf(stderr, "dezuzivoz-standin: %s\n", error.c_str());
            return 1;
        }
        // A MUD port of 65535 leaves no port for the client server.
        const auto clientPort = static_cast<std::uint16_t>(server.Port() + 1);
        sideListening = options->clientServer && clientPort != 0 &&
                        side.Listen(options->bindAddress, clientPort, sideError);
        if (!options->clientServer || sideListening || options->port != 0 ||
            attempt == PORT_PAIR_ATTEMPTS) {
            break;
        }
    }
    server.ReleasePassedOver();
    CStandinMotd motd(log);
    std::string motdNote;
    if (options->motdPort) {
        if (!motd.Listen(options->bindAddress, *options->motdPort, error)) {
            std::fprintf(stderr, "dezuzivoz-standin: %s\n", error.c_str());
            return 1;
        }
        server.SetMotd(&motd);
        motdNote = "; MOTD on port " + std::to_string(motd.Port());
    }
    CStandinTls tls(log);
    std::string tlsNote;
    if (options->tlsPort) {
        if (!tls.LoadCertificate(options->tlsCertificate, options->tlsKey, error) ||
            !tls.Listen(options->bindAddress, *options->tlsPort, options->clientServer, error)) {
            std::fprintf(stderr, "dezuzivoz-standin: %s\n", error.c_str());
            return 1;
        }
        tls.Start(server.Port());
        tlsNote = "; TLS on port " + std::to_string(tls.Port()) + ", certificate SHA-256 " +
                  tls.Fingerprint();
    }
    // Tests and scripts read the ports from this line.
    std::printf("dezuzivoz-standin listening on %s port %u (MCCP offered: %s%s%s)\n",
                options->bindAddress.c_str(), static_cast<unsigned>(server.Port()),
                MccpName(options->mccp), motdNote.c_str(), tlsNote.c_str());
    if (sideListening) {
        std::printf("client server listening on %s port %u\n", options->bindAddress.c_str(),
                    static_cast<unsigned>(side.Port()));
        side.Start();
    } else if (options->clientServer) {
        log.Info("no client server: " +
                 (sideError.empty() ? std::string("no port after the MUD port") : sideError));
    }
    std::fflush(stdout);
    server.Run(g_stop);
    log.Info("stopped");
    return 0;
}
