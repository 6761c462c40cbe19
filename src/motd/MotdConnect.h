#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Connects a socket: look-up and connect, blocking. The default is a real TCP connect;
// the headless runner points it at its in-process server.
using MotdDialer = std::function<int(int fd, const std::string& host, const std::string& port)>;
// The address sent to a SOCKS proxy for a host.
using MotdResolver = std::function<std::uint32_t(const std::string& host)>;

// What the connecting worker needs, copied when it starts.
struct MotdConnectJob {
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
    MotdDialer dial;
    MotdResolver resolve;

    // A status line (already prefixed and cut to size) and, last, the result.
    std::function<void(const std::string& text)> report;
    std::function<void(bool success, int error)> done;
};

// The worker's body: blocking connect to the message-of-the-day server, directly or
// through a SOCKS4 proxy. Reports through the job's callbacks, the result last.
void Thread_MotdConnect(const MotdConnectJob& job);
