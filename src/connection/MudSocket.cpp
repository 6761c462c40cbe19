/*
 * Wraps one socket descriptor, sending and receiving through the TLS channel when there is one and
 * through plain TCP otherwise. The descriptor is closed on destruction.
 */
#include "connection/MudSocket.h"

#include "platform/Tcp.h"
#include "platform/TlsChannel.h"

CMudSocket::~CMudSocket() {
    tcp::CloseSocket(m_fd);
}

long CMudSocket::Send(const std::uint8_t* bytes, std::size_t length) {
    return m_tls ? m_tls->Send(bytes, length) : tcp::Send(m_fd, bytes, length);
}

long CMudSocket::Receive(std::uint8_t* bytes, std::size_t length) {
    return m_tls ? m_tls->Receive(bytes, length) : tcp::Receive(m_fd, bytes, length);
}

bool CMudSocket::Pending() const {
    // Without TLS this is always false; only the TLS channel can hold received data.
    return m_tls && m_tls->Pending();
}

CMudSocket* CreateMudSocket() {
    const int fd = tcp::CreateSocket(CMudSocket::SEND_BUFFER_BYTES);
    // A failed socket creation, a negative fd, yields nullptr.
    return fd < 0 ? nullptr : new CMudSocket(fd);
}
