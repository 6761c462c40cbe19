#include "StandinMotd.h"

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
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, bindAddress.c_str(), &address.sin_addr) != 1) {
        error = "not an IPv4 address: " + bindAddress;
        return false;
    }
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    if (m_listenFd < 0 || setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listenFd, LISTEN_BACKLOG) != 0) {
        error = std::string("cannot listen on the MOTD port: ") + std::strerror(errno);
        return false;
    }
    socklen_t length = sizeof address;
    getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    return true;
}

void CStandinMotd::ServeWaiting() {
    const std::string reply = Reply();
    for (;;) {
        // Blocking: the reply is far smaller than a socket buffer, so sending never waits.
        const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        const ssize_t sent = send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        m_log.Info(sent == static_cast<ssize_t>(reply.size()) ? "MOTD sent"
                                                              : "MOTD client went away");
        close(fd);
    }
}
