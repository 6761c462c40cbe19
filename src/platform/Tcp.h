#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Blocking and non-blocking TCP over IPv4 and IPv6 for the game connections. Failures come back
// as the system's socket error codes (10061 for a refused connection, 11001 for an
// unknown host, ...) so that every message can name them the same way.
namespace tcp {

inline constexpr int NO_ERROR_CODE = 0;
inline constexpr int WOULD_BLOCK = 10035;
inline constexpr int NOT_CONNECTED = 10057;
inline constexpr int TIMED_OUT = 10060;
inline constexpr int HOST_NOT_FOUND = 11001;

// Ports run from 1 to this.
inline constexpr int HIGHEST_PORT = 65535;

// SOCKS4 reply codes.
inline constexpr std::uint8_t SOCKS_GRANTED = 90;
inline constexpr std::uint8_t SOCKS_REJECTED = 91;
inline constexpr std::uint8_t SOCKS_NO_IDENTD = 92;
inline constexpr std::uint8_t SOCKS_BAD_USERID = 93;

// The error code of the last failed call on this thread.
int LastError();
// Sets it, for layers over a socket (TLS) that report their own outcome the same way.
void SetLastError(int code);
// The code for an errno value.
int ErrorFromErrno(int err);
// "Connection refused.", ..., or "Unknown socket error: %d".
std::string SocketErrorText(int code);

// A stream socket with the given send buffer size, or -1.
int CreateSocket(int sendBufferBytes);
void CloseSocket(int fd);
bool SetNonBlocking(int fd, bool nonBlocking);

// Looks up a host name (or reads a literal address, an IPv6 one also in brackets) and
// connects, blocking: the IPv4 addresses first, then the IPv6 ones, until one answers.
// The descriptor keeps its number but may come back holding a new socket of the
// address's family. Returns NO_ERROR_CODE or the error code of the first address tried.
int Connect(int fd, const std::string& host, const std::string& port);

// The first IPv4 address of a host name, in network byte order; when the lookup fails,
// the text read as a dotted address (255.255.255.255 when it is none).
std::uint32_t ResolveForSocks(const std::string& host);

// The SOCKS4 CONNECT exchange on a connected, blocking socket. Returns the reply's
// status byte, or -1 (LastError tells why) when the exchange itself failed.
int Socks4Connect(int fd, std::uint32_t address, std::uint16_t port, std::string_view userId);

// Sends or reads exactly length bytes on a blocking socket; false (LastError tells why,
// 10054 when the peer closed) when that failed.
bool SendAll(int fd, const std::uint8_t* bytes, std::size_t length);
bool ReceiveAll(int fd, std::uint8_t* bytes, std::size_t length);

// Sends what it can; returns the byte count, or -1 with LastError set.
long Send(int fd, const std::uint8_t* bytes, std::size_t length);
// Reads up to length bytes; 0 when the peer closed, -1 with LastError set.
long Receive(int fd, std::uint8_t* bytes, std::size_t length);
// Waits until the socket can take more bytes; false after timeoutMs.
bool WaitWritable(int fd, int timeoutMs);

} // namespace tcp
