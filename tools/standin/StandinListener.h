#pragma once

#include <cstdint>
#include <string>

// A listening TCP socket on bindAddress (IPv4 or IPv6) and port (0: the kernel picks one), closed
// on exec, non-blocking when asked. Returns the descriptor and sets boundPort to the port
// it listens on; returns -1 with error set: the address's fault, or "cannot listen" with
// place (such as " on the MOTD port") and the system's reason.
int OpenListener(const std::string& bindAddress, std::uint16_t port, int backlog, bool nonBlocking,
                 std::uint16_t& boundPort, std::string& error, const std::string& place = {});
