#pragma once

#include "connection/MudConnect.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The server end of the runner's connections: a listening socket on the loopback
// interface that takes whatever the client dials, whatever address it names. It answers
// a SOCKS4 or SOCKS5 request itself, so a proxied connect ends at the same peer.
class CReplayPeer {
public:
    CReplayPeer();
    ~CReplayPeer();

    CReplayPeer(const CReplayPeer&) = delete;
    CReplayPeer& operator=(const CReplayPeer&) = delete;

    // Connects the client's socket to this peer (runs on the connecting worker).
    MudDialer Dialer();
    // Reads a dotted address; never asks a name server.
    static MudResolver Resolver();

    // Whether the next connection comes through the proxy, and the status byte of the
    // SOCKS4 reply it gets (granted unless told otherwise; a SOCKS5 request gets the same
    // code, with SOCKS4's "granted" as SOCKS5's 0).
    void ExpectSocks(bool socks) { m_nextIsSocks = socks; }
    void SetSocksReply(std::uint8_t status) { m_socksReply = status; }
    // Takes a waiting connection, reads what the client sent (a SOCKS4 request gets its
    // reply) and throws the rest away: the runner shows sent bytes as the client writes them.
    void Service();
    bool Connected() const { return m_fd >= 0; }
    bool EverAccepted() const { return m_everAccepted; }
    // Sends bytes to the client; false when the connection is gone.
    bool Send(std::string_view bytes);
    // The server closes its end.
    void Close();

private:
    void Accept();
    void AnswerSocks();
    void AnswerSocks5();
    std::size_t Socks5MessageSize() const;

    int m_listenFd = -1;
    std::uint16_t m_port = 0;
    int m_fd = -1;
    // A proxied connection first sends its request: 8 bytes, then the user id and a 0.
    bool m_awaitSocks = false;
    std::vector<std::uint8_t> m_socksRequest;
    std::uint8_t m_socksReply;
    // Where a SOCKS5 exchange has got to.
    enum class Socks5Stage { Greeting, Login, Request };
    Socks5Stage m_socks5Stage = Socks5Stage::Greeting;
    bool m_nextIsSocks = false;
    bool m_everAccepted = false;
};
