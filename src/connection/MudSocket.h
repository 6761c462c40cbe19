#pragma once

#include "platform/ByteSink.h"

// The game connection's socket: owns the descriptor and closes it when it goes.
class CMudSocket : public ByteSink {
public:
    // Send buffer of the socket, as small as the game's traffic needs.
    static constexpr int SEND_BUFFER_BYTES = 8192;

    explicit CMudSocket(int fd) : m_fd(fd) {}
    ~CMudSocket() override;

    CMudSocket(const CMudSocket&) = delete;
    CMudSocket& operator=(const CMudSocket&) = delete;

    int Fd() const { return m_fd; }
    long Send(const std::uint8_t* bytes, std::size_t length) override;

private:
    int m_fd;
};

// A stream socket for the game connection, or null (tcp::LastError tells why).
CMudSocket* CreateMudSocket();
