#pragma once

// A real SOCKS4 proxy for tests: Debian's dante server on a loopback port.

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

extern char** environ;

namespace dante {
inline constexpr const char* DANTED = "/usr/sbin/danted";
inline constexpr int START_ATTEMPTS = 3;
inline constexpr int READY_POLLS = 200;
inline constexpr int READY_POLL_MS = 25;

// The proxy, started on a free port for one test and stopped after it.
class DanteProxy {
public:
    DanteProxy() {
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
        std::ofstream(config)
            << "logoutput: " << (folder / "danted.log").string() << "\n"
            << "internal: 127.0.0.1 port = " << port << "\n"
            << "external: 127.0.0.1\n"
            << "clientmethod: none\nsocksmethod: none\n"
            << "user.unprivileged: nobody\n"
            << "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
            << "socks pass { from: 127.0.0.0/8 to: 127.0.0.0/8 command: connect }\n";
        std::string configPath = config.string();
        std::string pidPath = (folder / "danted.pid").string();
        char* argv[] = {const_cast<char*>(DANTED), const_cast<char*>("-f"), configPath.data(),
                        const_cast<char*>("-p"),   pidPath.data(),          nullptr};
        if (posix_spawn(&m_pid, DANTED, nullptr, nullptr, argv, environ) != 0) {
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
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port)));
            m_ready = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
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
    pid_t m_pid = -1;
    bool m_ready = false;
};

} // namespace dante

using dante::DanteProxy;
