#pragma once

#include <optional>
#include <string>
#include <string_view>

// A telnet:// link as the desktop hands it over when the player clicks one: the game's
// host and port.
struct TelnetLink {
    std::string host;
    std::string port;
};

inline constexpr const char* TELNET_DEFAULT_PORT = "23";

// "telnet://HOST[:PORT][/]" (the scheme in any case, a user part before '@' ignored, an
// IPv6 host in brackets); nullopt for anything else, including a host with characters no
// host name has and a port outside 1..65535.
std::optional<TelnetLink> ParseTelnetLink(std::string_view link);
