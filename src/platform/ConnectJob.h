#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CTlsChannel;

// Connects a socket on its own function: look-up, connect, and the whole exchange with a
// proxy. The default is a real TCP connect; the headless runner points it at its peer.
using ConnectDialer = std::function<int(int fd, const std::string& host, const std::string& port)>;
// The address sent to a SOCKS proxy for a host: a name look-up by default.
using ConnectResolver = std::function<std::uint32_t(const std::string& host)>;

// Everything a connecting worker needs, copied when it starts, so that it never reads its
// owner's state while running.
struct ConnectJob {
    int fd = -1;
    std::string host;
    std::string port;
    bool socks = false;
    std::string socksIp;
    std::string socksPort;
    std::string userId;
    // The proxy speaks SOCKS5 (the proxy looks the host up), with this user and password
    // when the user is set.
    bool socks5 = false;
    std::string socksUser;
    std::string socksPassword;
    bool debug = false;
    // Starts every status line the worker reports.
    std::string prefix;
    ConnectDialer dial;
    ConnectResolver resolve;
    // The TLS session started once the connection stands (the proxy's part done); none:
    // the connection stays plain.
    std::shared_ptr<CTlsChannel> tls;

    // What the worker reports: a status line (never on the screen, already prefixed and
    // cut to size) and, last, the result.
    std::function<void(const std::string& text)> report;
    std::function<void(bool success, int error)> done;
};

// A status line of the worker, with the job's prefix, cut to size.
void ReportConnect(const ConnectJob& job, std::string_view text);
// Reports the message and the socket's last error as the failed result.
void FailConnect(const ConnectJob& job, std::string_view message);
// The proxy's part of a connect through SOCKS4 or SOCKS5: connects to the proxy and asks
// it for the job's host and port. False when it failed; the failure has then been reported and the
// result given.
bool ConnectThroughSocks(const ConnectJob& job);
