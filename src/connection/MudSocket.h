#pragma once

#include "platform/ByteSink.h"

#include <memory>

class CTlsChannel;

// The game connection's socket: owns the descriptor and closes it when it goes. With TLS,
// every read and write once connected goes through the channel.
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
    // As tcp::Receive.
    long Receive(std::uint8_t* bytes, std::size_t length);
    // Bytes already received that the socket's readiness no longer shows (TLS).
    bool Pending() const;

    // Set before the connect starts; the connecting worker owns the channel until it ends.
    void SetTls(std::shared_ptr<CTlsChannel> tls) { m_tls = std::move(tls); }
    const std::shared_ptr<CTlsChannel>& Tls() const { return m_tls; }

private:
    int m_fd;
    std::shared_ptr<CTlsChannel> m_tls;
};

// A stream socket for the game connection, or null (tcp::LastError tells why).
CMudSocket* CreateMudSocket();
