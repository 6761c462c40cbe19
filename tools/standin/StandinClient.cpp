/*
 * Buffers one player's socket traffic. Received bytes go through the telnet reader into
 * line-capped input that NextLine hands out. Outgoing bytes go through Send, which compresses them
 * while a stream is running, into an output buffer that Flush writes out as far as the socket
 * takes.
 */
#include "StandinClient.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

CStandinClient::CStandinClient(int fd, int id) : m_fd(fd), m_id(id) {}

// The client owns the descriptor and closes it when destroyed.
CStandinClient::~CStandinClient() {
    close(m_fd);
}

void CStandinClient::Queue(std::string_view bytes) {
    // After an overflow every later byte is dropped. A chunk that would pass MAX_OUTPUT is refused
    // whole, not cut.
    if (m_overflow) {
        return;
    }
    if (m_output.size() + bytes.size() > MAX_OUTPUT) {
        m_overflow = true;
        return;
    }
    m_output.append(bytes);
}

void CStandinClient::Send(std::string_view bytes) {
    if (!m_compressor.Active()) {
        Queue(bytes);
        return;
    }
    std::string compressed;
    if (!m_compressor.Write(bytes, compressed)) {
        m_overflow = true; // the stream is broken; nothing sensible can follow
        return;
    }
    Queue(compressed);
}

void CStandinClient::SendPlain(std::string_view bytes) {
    Queue(bytes);
}

bool CStandinClient::StartCompression(std::string_view startSequence) {
    // Any running stream is finished first, so its tail and then the plain start sequence go out
    // before the new stream's bytes.
    EndCompression();
    Queue(startSequence);
    return m_compressor.Start();
}

void CStandinClient::EndCompression() {
    if (!m_compressor.Active()) {
        return;
    }
    std::string tail;
    m_compressor.Finish(tail);
    Queue(tail);
}

void CStandinClient::Receive(const std::uint8_t* bytes, std::size_t length) {
    std::string text;
    telnet.Feed(bytes, length, text);
    for (char c : text) {
        if (c == '\n') {
            m_input += c;
            m_lineLength = 0;
            m_skipToLineEnd = false;
        } else if (!m_skipToLineEnd) {
            m_input += c;
            // Example: 1030 characters with no newline give a 1024-character line plus a newline,
            // and the last six are dropped up to the real newline.
            if (++m_lineLength >= MAX_LINE) {
                m_input += '\n';
                m_lineLength = 0;
                m_skipToLineEnd = true;
            }
        }
    }
}

std::optional<std::string> CStandinClient::NextLine() {
    const std::size_t end = m_input.find('\n');
    if (end == std::string::npos) {
        return std::nullopt;
    }
    std::string line = m_input.substr(0, end);
    m_input.erase(0, end + 1);
    // CR and NUL are removed, so CR LF and CR NUL line ends read as plain lines.
    std::erase(line, '\r');
    std::erase(line, '\0');
    return line;
}

bool CStandinClient::Flush() {
    while (!m_output.empty()) {
        // MSG_NOSIGNAL gives EPIPE instead of SIGPIPE when the peer has gone.
        const ssize_t sent = send(m_fd, m_output.data(), m_output.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            // A full socket is not an error: the rest stays queued. Any other error means the peer
            // is gone.
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        m_output.erase(0, static_cast<std::size_t>(sent));
    }
    return true;
}
