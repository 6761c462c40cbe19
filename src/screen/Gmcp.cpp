/*
 * Builds the client's GMCP messages. A semicolon-separated map of path=name pairs is parsed, and
 * the distinct top-level package names are taken from its paths. Text is framed as a telnet
 * subnegotiation. GmcpGreeting gives Core.Hello, then Core.Supports.Set listing each package at
 * version 1. SplitGmcpMessage splits an incoming body into its name and data at the first blank.
 */
#include "screen/Gmcp.h"

#include "common/CharClass.h"
#include "screen/TelnetCodes.h"

#include <algorithm>

namespace {

constexpr char MAP_SEPARATOR = ';';
constexpr char PACKAGE_SEPARATOR = '.';
constexpr const char* HELLO = R"(Core.Hello {"client":"DezUzivoz","version":"0.1.0"})";
constexpr const char* SUPPORTS_SET = "Core.Supports.Set ";
constexpr const char* PACKAGE_VERSION = " 1";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsPackageName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return IsLetter(c) || IsDigit(c) || c == '_' || c == '-';
    });
}

} // namespace

std::vector<GmcpMapEntry> ParseGmcpMap(std::string_view map) {
    std::vector<GmcpMapEntry> entries;
    while (!map.empty()) {
        const std::size_t end = map.find(MAP_SEPARATOR);
        const std::string_view entry = map.substr(0, end);
        // The last entry runs to the end of the map when no separator follows.
        map = end == std::string_view::npos ? std::string_view{} : map.substr(end + 1);
        const std::size_t equals = entry.find('=');
        // Entries without '=' or with an empty side are dropped: "Room.Info = map;bad;=x" gives
        // only {Room.Info, map}.
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view path = Trim(entry.substr(0, equals));
        const std::string_view name = Trim(entry.substr(equals + 1));
        if (!path.empty() && !name.empty()) {
            entries.push_back({std::string(path), std::string(name)});
        }
    }
    return entries;
}

std::vector<std::string> GmcpPackages(std::string_view map) {
    std::vector<std::string> packages;
    for (const GmcpMapEntry& entry : ParseGmcpMap(map)) {
        // The package is the path up to its first dot, so "Char.Vitals" gives "Char" and a path
        // with no dot is its own package; a repeated package keeps only its first place.
        std::string package = entry.path.substr(0, entry.path.find(PACKAGE_SEPARATOR));
        if (IsPackageName(package) &&
            std::find(packages.begin(), packages.end(), package) == packages.end()) {
            packages.push_back(std::move(package));
        }
    }
    return packages;
}

std::string GmcpFrame(std::string_view text) {
    std::string frame = TelnetCommand(SB, TELOPT_GMCP);
    for (const char c : text) {
        frame += c;
        // An IAC data byte is doubled so the peer does not read it as the start of IAC SE, which
        // ends the subnegotiation.
        if (static_cast<std::uint8_t>(c) == IAC) {
            frame += c;
        }
    }
    frame += static_cast<char>(IAC);
    frame += static_cast<char>(SE);
    return frame;
}

std::vector<std::string> GmcpGreeting(std::string_view map) {
    std::string supports = SUPPORTS_SET;
    supports += '[';
    bool first = true;
    for (const std::string& package : GmcpPackages(map)) {
        // Packages Char and Room give Core.Supports.Set ["Char 1","Room 1"]; no packages give an
        // empty list [].
        supports += first ? "\"" : ",\"";
        supports += package + PACKAGE_VERSION + "\"";
        first = false;
    }
    supports += ']';
    return {GmcpFrame(HELLO), GmcpFrame(supports)};
}

std::pair<std::string_view, std::string_view> SplitGmcpMessage(std::string_view body) {
    const auto blank = std::find_if(body.begin(), body.end(), IsBlank);
    const std::size_t split = static_cast<std::size_t>(blank - body.begin());
    // With no blank the whole body is the name and the data is empty; otherwise only the data is
    // trimmed.
    if (split == body.size()) {
        return {body, {}};
    }
    return {body.substr(0, split), Trim(body.substr(split + 1))};
}
