#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Connects a socket on its own function: look-up, connect, and the whole exchange with a
// proxy. The default is a real TCP connect; the headless runner points it at its peer.
using MudDialer = std::function<int(int fd, const std::string& host, const std::string& port)>;
// The address sent to a SOCKS proxy for a host: a name look-up by default.
using MudResolver = std::function<std::uint32_t(const std::string& host)>;

// Everything the connecting worker needs, copied when it starts, so that it never reads
// the session's state while running.
struct MudConnectJob {
    int fd = -1;
    std::string host;
    std::string port;
    bool socks = false;
    std::string socksIp;
    std::string socksPort;
    std::string userId;
    bool debug = false;
    // Starts every status line the worker reports.
    std::string prefix;
    MudDialer dial;
    MudResolver resolve;

    // What the worker reports: a status line (never on the screen, already prefixed and
    // cut to size) and, last, the result.
    std::function<void(const std::string& text)> report;
    std::function<void(bool success, int error)> done;
};

// The worker's body: blocking connect, directly or through a SOCKS4 proxy. Reports
// through the job's callbacks, the result last.
void Thread_MudConnect(const MudConnectJob& job);
