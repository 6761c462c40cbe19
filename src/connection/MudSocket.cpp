#include "connection/MudSocket.h"

#include "platform/Tcp.h"

CMudSocket::~CMudSocket() {
    tcp::CloseSocket(m_fd);
}

long CMudSocket::Send(const std::uint8_t* bytes, std::size_t length) {
    return tcp::Send(m_fd, bytes, length);
}

CMudSocket* CreateMudSocket() {
    const int fd = tcp::CreateSocket(CMudSocket::SEND_BUFFER_BYTES);
    return fd < 0 ? nullptr : new CMudSocket(fd);
}
