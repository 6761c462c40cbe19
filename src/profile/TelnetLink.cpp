#include "profile/TelnetLink.h"

#include "common/CharClass.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view SCHEME = "telnet://";
constexpr unsigned MAX_PORT = 65535;
// Longest host name DNS allows.
constexpr std::size_t MAX_HOST_LENGTH = 253;

// Only the characters are checked: a name such as "..-" passes, since labels and dots are not
// checked against each other.
bool IsHostCharacter(char c) {
    return IsLetter(c) || IsDigit(c) || c == '.' || c == '-' || c == '_';
}

bool IsIpv6Character(char c) {
    return IsDigit(c) || (ToLower(c) >= 'a' && ToLower(c) <= 'f') || c == ':' || c == '.';
}

bool HasScheme(std::string_view link) {
    if (link.size() < SCHEME.size()) {
        return false;
    }
    return std::equal(SCHEME.begin(), SCHEME.end(), link.begin(),
                      [](char want, char got) { return want == ToLower(got); });
}

// from_chars takes no sign and no leading space, and it must use up the whole text, so "+23", "
// 23" and "23x" all fail. A value too big for unsigned long comes back as an error and is refused.
// The result is printed again, so "0023" becomes "23".
std::optional<std::string> ParsePort(std::string_view text) {
    unsigned long port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || port == 0 ||
        port > MAX_PORT) {
        return std::nullopt;
    }
    return std::to_string(port);
}

} // namespace

std::optional<TelnetLink> ParseTelnetLink(std::string_view link) {
    if (!HasScheme(link)) {
        return std::nullopt;
    }
    std::string_view rest = link.substr(SCHEME.size());
    // Only a bare trailing slash may follow the address: a path means nothing to telnet.
    if (!rest.empty() && rest.back() == '/') {
        rest.remove_suffix(1);
    }
    if (rest.find_first_of("/?#") != std::string_view::npos) {
        return std::nullopt;
    }
    // The path check ran first, so an '@' reached here lies in the address part. rfind keeps only
    // what follows the last one: "a@b@host:4000" leaves "host:4000".
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
        rest.remove_prefix(at + 1);
    }
    TelnetLink result;
    std::string_view portText;
    // A bracketed host: "[::1]:4000" gives host "::1" and port "4000". After the ']' there may be
    // nothing, or a ':' that is followed by a port.
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view host = rest.substr(1, close - 1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), IsIpv6Character)) {
            return std::nullopt;
        }
        // The host is stored without its brackets.
        result.host = host;
        rest.remove_prefix(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            return std::nullopt;
        }
        portText = rest.empty() ? std::string_view() : rest.substr(1);
        // "[::1]:" has a colon but no port, and is refused rather than falling back to the default
        // port.
        if (!rest.empty() && portText.empty()) {
            return std::nullopt;
        }
    } else {
        // The first colon splits host from port. An unbracketed IPv6 address such as "::1"
        // therefore has an empty host and is refused. "host:23:45" leaves "23:45", which ParsePort
        // rejects.
        const std::size_t colon = rest.find(':');
        const std::string_view host = rest.substr(0, colon);
        if (host.empty() || host.size() > MAX_HOST_LENGTH ||
            !std::all_of(host.begin(), host.end(), IsHostCharacter)) {
            return std::nullopt;
        }
        result.host = host;
        if (colon != std::string_view::npos) {
            portText = rest.substr(colon + 1);
            if (portText.empty()) {
                return std::nullopt;
            }
        }
    }
    // Reached with an empty portText only when no colon was given, since every "colon with nothing
    // after it" case returned above.
    if (portText.empty()) {
        result.port = TELNET_DEFAULT_PORT;
        return result;
    }
    const std::optional<std::string> port = ParsePort(portText);
    if (!port) {
        return std::nullopt;
    }
    result.port = *port;
    return result;
}
