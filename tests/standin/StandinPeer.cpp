#include "standin/StandinPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

// posix_spawn is handed the test's own environment through this.
extern char** environ;

namespace {

constexpr int TIMEOUT_MS = 5000;

} // namespace

StandinProcess::StandinProcess(const std::string& mccp, const std::string& port, bool motd,
                               const std::vector<std::string>& options) {
    // The child writes its stdout into out[1]; the parent reads it from out[0].
    int out[2];
    if (pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string path = STANDIN_PATH;
    std::vector<std::string> args = {path, "--port", port, "--mccp", mccp, "--verbose"};
    if (motd) {
        args.insert(args.end(), {"--motd-port", "0"});
    }
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, so read returns 0 once the child closes stdout, instead of
    // blocking.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + path);
    }
    // The server announces the port it got on its first line.
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    // Reads until a newline, a five-second silence or end of file. Anything read past the first
    // line is searched for the port marks too.
    while (line.find('\n') == std::string::npos && poll(&p, 1, TIMEOUT_MS) > 0) {
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    const std::size_t at = line.find(" port ");
    if (at == std::string::npos) {
        throw std::runtime_error("the server did not announce its port: " + line);
    }
    // The first " port " found gives the main port; stoi stops at the first non-digit, so text
    // after the number does not matter.
    m_port = std::stoi(line.substr(at + 6));
    const std::string motdMark = "MOTD on port ";
    if (const std::size_t motdAt = line.find(motdMark); motdAt != std::string::npos) {
        m_motdPort = std::stoi(line.substr(motdAt + motdMark.size()));
    }
    const std::string tlsMark = "TLS on port ";
    if (const std::size_t tlsAt = line.find(tlsMark); tlsAt != std::string::npos) {
        m_tlsPort = std::stoi(line.substr(tlsAt + tlsMark.size()));
    }
}

// waitpid blocks until the terminated child exits, so no zombie is left behind.
StandinProcess::~StandinProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

StandinPeer::StandinPeer(int port) {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot connect to the stand-in server");
    }
}

StandinPeer::~StandinPeer() {
    if (m_inflating) {
        inflateEnd(&m_z);
    }
    if (m_fd >= 0) {
        close(m_fd);
    }
}

void StandinPeer::Send(std::string_view bytes) {
    // With MSG_NOSIGNAL, a closed connection makes send fail instead of raising SIGPIPE. A failed
    // ASSERT returns only from Send, not from the test.
    ASSERT_EQ(send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
}

void StandinPeer::Abort() {
    // Linger on with a zero timeout makes close send a reset and discard unsent data.
    linger hard{1, 0};
    setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    close(m_fd);
    // Cleared so the destructor does not close the descriptor again.
    m_fd = -1;
}

void StandinPeer::ExpectCompressionStart(std::string_view startSequence) {
    m_startSequence = startSequence;
}

// False on timeout, poll error, end of file or recv error; Await treats every one of these as a
// failure.
bool StandinPeer::ReadSome(std::chrono::milliseconds wait) {
    pollfd p{m_fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) {
        return false;
    }
    char buffer[65536];
    const ssize_t got = recv(m_fd, buffer, sizeof buffer, 0);
    if (got <= 0) {
        return false;
    }
    Take(std::string_view(buffer, static_cast<std::size_t>(got)));
    return true;
}

void StandinPeer::Take(std::string_view bytes) {
    // Z_BUF_ERROR is accepted, since it only means no progress until more input comes.
    if (m_inflating) {
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        m_z.avail_in = static_cast<uInt>(bytes.size());
        int result = Z_OK;
        do {
            Bytef out[16384];
            m_z.next_out = out;
            m_z.avail_out = sizeof out;
            result = inflate(&m_z, Z_SYNC_FLUSH);
            ASSERT_TRUE(result == Z_OK || result == Z_STREAM_END || result == Z_BUF_ERROR)
                << "inflate failed: " << result;
            m_text.append(reinterpret_cast<char*>(out), sizeof out - m_z.avail_out);
        } while (result == Z_OK && (m_z.avail_in > 0 || m_z.avail_out == 0));
        // Bytes after the end of the stream are plain again and go back through Take, where they
        // may hold another start sequence.
        if (result == Z_STREAM_END) {
            const std::string rest(reinterpret_cast<char*>(m_z.next_in), m_z.avail_in);
            inflateEnd(&m_z);
            m_inflating = false;
            ++m_streamsEnded;
            Take(rest);
        }
        return;
    }
    if (m_startSequence.empty()) {
        m_text += bytes;
        return;
    }
    // Bytes are held back because the sequence may be split across reads. Until it is found,
    // nothing reaches m_text; only the timeout message shows m_held.
    m_held += bytes;
    const std::size_t at = m_held.find(m_startSequence);
    if (at == std::string::npos) {
        return; // shown once the start sequence (or a timeout) settles it
    }
    // Text before the sequence is plain; the sequence itself is dropped from the log.
    m_text += m_held.substr(0, at);
    const std::string rest = m_held.substr(at + m_startSequence.size());
    m_held.clear();
    m_startSequence.clear();
    // A fresh stream, so state from an earlier stream cannot carry over; inflateInit expects a
    // zlib header.
    m_z = z_stream{};
    ASSERT_EQ(inflateInit(&m_z), Z_OK);
    m_inflating = true;
    Take(rest);
}

std::string StandinPeer::Await(std::string_view needle) {
    // The deadline covers the whole call, not each read.
    const auto deadline = std::chrono::steady_clock::now() + TIMEOUT;
    for (;;) {
        // Searching from m_position skips text already consumed. A needle split across reads is
        // found once its second part is appended.
        const std::size_t at = m_text.find(needle, m_position);
        if (at != std::string::npos) {
            std::string seen = m_text.substr(m_position, at + needle.size() - m_position);
            m_position = at + needle.size();
            return seen;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadSome(left)) {
            ADD_FAILURE() << "timed out waiting for \"" << needle
                          << "\"; got after the position: \"" << m_text.substr(m_position) << m_held
                          << "\"";
            // An empty result, with the failure already recorded.
            return {};
        }
    }
}
