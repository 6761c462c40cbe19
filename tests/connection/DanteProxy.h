#pragma once

// A real SOCKS4 and SOCKS5 proxy for tests: Debian's dante server on a loopback port.

#include "LoopbackServer.h"

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace dante {
inline constexpr const char* DANTED = "/usr/sbin/danted";
inline constexpr int START_ATTEMPTS = 3;
inline constexpr int READY_POLLS = 200;
inline constexpr int READY_POLL_MS = 25;

inline constexpr const char* UNSHARE = "/usr/bin/unshare";
// The one account of the proxy's own password database, and its password.
inline constexpr const char* SOCKS_USER = "dezsocks";
inline constexpr const char* SOCKS_PASSWORD = "hunter2";
inline constexpr const char* SOCKS_USER_PASSWD = "dezsocks:x:4242:4242::/nonexistent:/bin/false";
inline constexpr const char* SOCKS_USER_SHADOW =
    "dezsocks:$6$dezsalt$4HqgZV2LPJaFCTfCqRVi7cFV1e.0ZBOqPXHYxb.WidvNSLIrRU/"
    "4blpVBRtUPOA45bmqoV069oahI35Tc3QWK.:19000:0:99999:7:::";

struct DanteOptions {
    // SOCKS5 clients sign in with a user name and password. Dante checks them against the
    // system's password database, so the proxy runs in a mount namespace of its own in
    // which /etc/passwd and /etc/shadow are files of the test's, holding SOCKS_USER: this
    // needs root (as in CI); elsewhere the proxy never becomes ready.
    bool username = false;
    // Also listens on ::1, the same port.
    bool ipv6 = false;
};

// The proxy, started on a free port for one test and stopped after it.
class DanteProxy {
public:
    explicit DanteProxy(DanteOptions options = {}) : m_options(options) {
        // A port taken between our check and the proxy's bind makes it give up: try again
        // on another one.
        for (int attempt = 0; attempt < START_ATTEMPTS && !m_ready; ++attempt) {
            Start();
        }
    }
    ~DanteProxy() { Stop(); }

    bool Ready() const { return m_ready; }

    void Start() {
        Stop();
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("dez-dante-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        port = LoopbackServer().Port();
        const std::filesystem::path config = folder / "danted.conf";
        std::ofstream out(config);
        out << "logoutput: " << (folder / "danted.log").string() << "\n"
            << "internal: 127.0.0.1 port = " << port << "\n";
        if (m_options.ipv6) {
            out << "internal: ::1 port = " << port << "\n";
        }
        out << "external: 127.0.0.1\n"
            << "clientmethod: none\n"
            << "socksmethod: " << (m_options.username ? "username" : "none") << "\n"
            << "user.unprivileged: nobody\n"
            << "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
            << "socks pass { from: 127.0.0.0/8 to: 127.0.0.0/8 command: connect }\n";
        if (m_options.ipv6) {
            out << "client pass { from: ::1/128 to: ::/0 }\n"
                << "socks pass { from: ::1/128 to: 127.0.0.0/8 command: connect }\n";
        }
        out.close();
        std::string configPath = config.string();
        std::string pidPath = (folder / "danted.pid").string();
        std::vector<std::string> args;
        if (m_options.username) {
            const std::string passwd = (folder / "passwd").string();
            const std::string shadow = (folder / "shadow").string();
            std::ifstream accounts("/etc/passwd");
            std::ofstream(passwd) << accounts.rdbuf() << SOCKS_USER_PASSWD << "\n";
            std::ofstream(shadow) << SOCKS_USER_SHADOW << "\n";
            args = {UNSHARE,
                    "-m",
                    "--",
                    "/bin/sh",
                    "-c",
                    "mount --bind \"$1\" /etc/passwd && mount --bind \"$2\" /etc/shadow && "
                    "shift 2 && exec \"$@\"",
                    "sh",
                    passwd,
                    shadow};
        }
        for (const std::string& arg :
             {std::string(DANTED), std::string("-f"), configPath, std::string("-p"), pidPath}) {
            args.push_back(arg);
        }
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
            return;
        }
        // Ready once it accepts connections; a proxy that exited will not become ready.
        for (int wait = 0; wait < READY_POLLS && !m_ready; ++wait) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            const auto portNumber = static_cast<std::uint16_t>(std::stoi(port));
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(portNumber);
            m_ready = Answers(AF_INET, address);
            if (m_ready && m_options.ipv6) {
                // The IPv6 listener may open a moment after the IPv4 one.
                sockaddr_in6 address6{};
                address6.sin6_family = AF_INET6;
                address6.sin6_addr = in6addr_loopback;
                address6.sin6_port = htons(portNumber);
                m_ready = Answers(AF_INET6, address6);
            }
            if (!m_ready) {
                std::this_thread::sleep_for(std::chrono::milliseconds(READY_POLL_MS));
            }
        }
    }

    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        m_ready = false;
    }

    std::string port;

private:
    template <typename Address> static bool Answers(int family, const Address& address) {
        const int fd = socket(family, SOCK_STREAM, 0);
        const bool ok =
            connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return ok;
    }

    DanteOptions m_options;
    pid_t m_pid = -1;
    bool m_ready = false;
};

} // namespace dante

using dante::DanteProxy;
