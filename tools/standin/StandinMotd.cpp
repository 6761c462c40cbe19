/*
 * Serves the message-of-the-day port. Listen opens a non-blocking listener, and ServeWaiting,
 * called when that listener is readable, accepts each waiting connection, sends it the same reply
 * built by Reply and closes it.
 */
#include "StandinMotd.h"

#include "StandinListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int LISTEN_BACKLOG = 8;
constexpr unsigned BITS_PER_BYTE = 8;
constexpr std::uint32_t BYTE_MASK = 0xffu;
constexpr int WORD_BYTES = 4;

constexpr char UPDATE_ADDRESS[] = "https://thistlemere.example/client/update.html";
// Line breaks as the protocol writes them: LF CR.
constexpr char MOTD_TEXT[] = "Thistlemere message of the day\n\r"
                             "\n\r"
                             "The ferry to the Saltmarsh runs again from the east pier.\n\r"
                             "Harvest festival this weekend: bring a lantern.";

// Writes the value little-endian, low byte first, so 472 becomes the bytes 0xd8 0x01 0x00 0x00.
void AppendWord(std::string& out, std::uint32_t value) {
    for (int i = 0; i < WORD_BYTES; ++i) {
        out += static_cast<char>((value >> (BITS_PER_BYTE * static_cast<unsigned>(i))) & BYTE_MASK);
    }
}

} // namespace

CStandinMotd::~CStandinMotd() {
    if (m_listenFd >= 0) {
        close(m_listenFd);
    }
}

// The layout is the version word, then the address length as a word followed by the address bytes,
// then the text length as a word followed by the text, with no terminators.
std::string CStandinMotd::Reply() {
    const std::string address = UPDATE_ADDRESS;
    const std::string text = MOTD_TEXT;
    std::string reply;
    AppendWord(reply, OFFERED_VERSION);
    AppendWord(reply, static_cast<std::uint32_t>(address.size()));
    reply += address;
    AppendWord(reply, static_cast<std::uint32_t>(text.size()));
    reply += text;
    return reply;
}

bool CStandinMotd::Listen(const std::string& bindAddress, std::uint16_t port, std::string& error) {
    m_listenFd =
        OpenListener(bindAddress, port, LISTEN_BACKLOG, true, m_port, error, " on the MOTD port");
    return m_listenFd >= 0;
}

void CStandinMotd::ServeWaiting() {
    const std::string reply = Reply();
    for (;;) {
        // Blocking: the reply is far smaller than a socket buffer, so sending never waits.
        const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        // The listener is non-blocking, so accept4 fails once no connection is left waiting, which
        // ends the loop; the accepted socket itself is blocking, since no SOCK_NONBLOCK flag is
        // passed.
        if (fd < 0) {
            return;
        }
        const ssize_t sent = send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        m_log.Info(sent == static_cast<ssize_t>(reply.size()) ? "MOTD sent"
                                                              : "MOTD client went away");
        close(fd);
    }
}
