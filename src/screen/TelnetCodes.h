#pragma once

#include <array>
#include <cstdint>
#include <string>

// Telnet command bytes.
inline constexpr std::uint8_t IAC = 255;
inline constexpr std::uint8_t DONT = 254;
inline constexpr std::uint8_t DO = 253;
inline constexpr std::uint8_t WONT = 252;
inline constexpr std::uint8_t WILL = 251;
inline constexpr std::uint8_t SB = 250;
inline constexpr std::uint8_t GA = 249;
inline constexpr std::uint8_t EL = 248;
inline constexpr std::uint8_t NOP = 241;
inline constexpr std::uint8_t SE = 240;

// One telnet command: IAC verb option.
inline constexpr std::array<std::uint8_t, 3> TelnetTriple(std::uint8_t verb, std::uint8_t option) {
    return {IAC, verb, option};
}
// The same command as bytes to send or to look for.
inline std::string TelnetCommand(std::uint8_t verb, std::uint8_t option) {
    const std::array<std::uint8_t, 3> bytes = TelnetTriple(verb, option);
    return std::string(bytes.begin(), bytes.end());
}

// Telnet options.
inline constexpr std::uint8_t TELOPT_ECHO = 1;
inline constexpr std::uint8_t TELOPT_SGA = 3;
inline constexpr std::uint8_t TELOPT_STATUS = 5;
inline constexpr std::uint8_t TELOPT_TTYPE = 24;
inline constexpr std::uint8_t TELOPT_NAWS = 31;
inline constexpr std::uint8_t TELOPT_TSPEED = 32;
inline constexpr std::uint8_t TELOPT_LFLOW = 33;
inline constexpr std::uint8_t TELOPT_XDISPLOC = 35;
inline constexpr std::uint8_t TELOPT_NEW_ENVIRON = 39;
inline constexpr std::uint8_t TELOPT_MCCP1 = 85;
inline constexpr std::uint8_t TELOPT_MCCP2 = 86;
inline constexpr std::uint8_t TELOPT_GMCP = 201;

// Terminal-type subnegotiation verbs.
inline constexpr std::uint8_t TTYPE_IS = 0;
inline constexpr std::uint8_t TTYPE_SEND = 1;

// IAC SB NAWS width height IAC SE, each size 16 bits high byte first (kept to 0..65535),
// a 255 byte among them doubled.
std::string NawsReport(int columns, int rows);

// Name of a command byte for debug lines; its number when it has no name.
std::string TelnetCommandName(std::uint8_t command);
// Name of an option 0 .. 39 for debug lines.
const char* TelnetOptionName(std::uint8_t option);
inline constexpr std::uint8_t TELOPT_LAST_NAMED = 39;

// Our answer to a server's WILL, WONT, DO or DONT: the verb to reply with (0: none)
// and the echo code it produces.
struct TelnetAnswer {
    std::uint8_t reply;
    unsigned echo;
};
TelnetAnswer TelnetNegotiationAnswer(std::uint8_t verb, std::uint8_t option);
