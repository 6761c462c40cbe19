#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Generic MUD communication (telnet option 201): the framing of its messages and the
// greeting the client sends when a server offers it. The JSON inside is read above.

// Largest message body taken; a longer one is refused whole.
inline constexpr std::size_t GMCP_MAX_MESSAGE = 65536;

// One "path=name" entry of the profile's mapping: a message name with a key path inside
// its JSON object ("Char.Vitals.hp"), and the variable it sets.
struct GmcpMapEntry {
    std::string path;
    std::string name;
};

// The mapping text: "path=name" pairs separated by ';'. Blanks around either side go;
// entries without '=', or with an empty side, are skipped.
std::vector<GmcpMapEntry> ParseGmcpMap(std::string_view map);

// The packages the mapping reads, for Core.Supports.Set: the first part of each path,
// once each, in the order of the mapping. Names with characters other than letters,
// digits, '_' and '-' are left out (they could not be a package and would need quoting).
std::vector<std::string> GmcpPackages(std::string_view map);

// IAC SB GMCP text IAC SE with every 255 byte of the text doubled.
std::string GmcpFrame(std::string_view text);
// Core.Hello, then Core.Supports.Set with the mapping's packages, each framed.
std::vector<std::string> GmcpGreeting(std::string_view map);

// A received body (its IAC IAC already made one byte): the message name, then its data
// after the first blank (empty when there is none).
std::pair<std::string_view, std::string_view> SplitGmcpMessage(std::string_view body);
