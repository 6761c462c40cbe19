#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The SOCKS5 CONNECT exchange (RFC 1928, with the user name and password of RFC 1929).
namespace tcp {

// The proxy's reply codes run from 0 (granted) up; what went wrong on our side of the
// exchange is told by these negative results.
inline constexpr int SOCKS5_GRANTED = 0;
// Sending or reading failed, or the proxy hung up (LastError tells why).
inline constexpr int SOCKS5_EXCHANGE_FAILED = -1;
// The proxy takes none of the ways we offered to authenticate.
inline constexpr int SOCKS5_NO_METHOD = -2;
inline constexpr int SOCKS5_AUTH_REJECTED = -3;
// The proxy answered something that is no SOCKS5 reply.
inline constexpr int SOCKS5_BAD_REPLY = -4;
// A host name, user name or password longer than the protocol can carry (255 bytes).
inline constexpr int SOCKS5_FIELD_TOO_LONG = -5;

// Asks the proxy on a connected, blocking socket to connect to host:port. A literal IPv4
// or IPv6 address (the latter also in brackets) is sent as an address, anything else as
// a name for the proxy to look up. With a user name, the user name and password method
// is offered beside "no authentication". Returns the proxy's reply code or one of the
// results above; on SOCKS5_GRANTED the proxy's whole reply has been read, so the next
// byte is the destination's.
int Socks5Connect(int fd, std::string_view host, std::uint16_t port, std::string_view user,
                  std::string_view password);

// The status line for a refusal: a reply code other than SOCKS5_GRANTED or a negative
// result other than SOCKS5_EXCHANGE_FAILED (which callers word as they word a proxy that
// hung up).
std::string Socks5FailureText(int result);

} // namespace tcp
