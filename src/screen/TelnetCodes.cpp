/*
 * Names telnet command and option bytes for debug lines and looks up the fixed reply the client
 * gives to each server negotiation. It also builds the NAWS window-size subnegotiation. An
 * unlisted verb and option pair gets no reply and no echo change.
 */
#include "screen/TelnetCodes.h"

#include "screen/ScreenRecord.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::uint8_t FIRST_NAMED_COMMAND = 236;

constexpr std::array<const char*, 20> COMMAND_NAMES = {
    "EOF", "SUSP", "ABORT", "EOR", "SE", "NOP",  "DMARK", "BRK", "IP",   "AO",
    "AYT", "EC",   "EL",    "GA",  "SB", "WILL", "WONT",  "DO",  "DONT", "IAC",
};

constexpr std::array<const char*, TELOPT_LAST_NAMED + 1> OPTION_NAMES = {
    "BINARY",
    "ECHO",
    "RCP",
    "SUPPRESS GO AHEAD",
    "NAME",
    "STATUS",
    "TIMING MARK",
    "RCTE",
    "NAOL",
    "NAOP",
    "NAOCRD",
    "NAOHTS",
    "NAOHTD",
    "NAOFFD",
    "NAOVTS",
    "NAOVTD",
    "NAOLFD",
    "EXTEND ASCII",
    "LOGOUT",
    "BYTE MACRO",
    "DATA ENTRY TERMINAL",
    "SUPDUP",
    "SUPDUP OUTPUT",
    "SEND LOCATION",
    "TERMINAL TYPE",
    "END OF RECORD",
    "TACACS UID",
    "OUTPUT MARKING",
    "TTYLOC",
    "3270 REGIME",
    "X.3 PAD",
    "NAWS",
    "TSPEED",
    "LFLOW",
    "LINEMODE",
    "XDISPLOC",
    "OLD-ENVIRON",
    "AUTHENTICATION",
    "ENCRYPT",
    "NEW-ENVIRON",
};

// One row of the answer table: the server's verb and option, and what the client answers.
struct NegotiationRule {
    std::uint8_t verb;
    std::uint8_t option;
    TelnetAnswer answer;
};

// The client never offers an option; it only answers these. WILL MCCP2 depends on the
// settings and is decided by the caller.
constexpr std::array<NegotiationRule, 12> RULES = {{
    {WILL, TELOPT_ECHO, {DO, ECHO_HIDE_INPUT}},
    {WILL, TELOPT_SGA, {DO, ECHO_NO_CHANGE}},
    {WILL, TELOPT_STATUS, {DONT, ECHO_NO_CHANGE}},
    {WONT, TELOPT_ECHO, {DONT, ECHO_SHOW_INPUT}},
    {DO, TELOPT_ECHO, {WILL, ECHO_SHOW_INPUT}},
    {DO, TELOPT_TTYPE, {WONT, ECHO_NO_CHANGE}},
    {DO, TELOPT_NAWS, {WONT, ECHO_NO_CHANGE}},
    {DO, TELOPT_TSPEED, {WONT, ECHO_NO_CHANGE}},
    {DO, TELOPT_LFLOW, {WILL, ECHO_NO_CHANGE}},
    {DO, TELOPT_XDISPLOC, {WONT, ECHO_NO_CHANGE}},
    {DO, TELOPT_NEW_ENVIRON, {WONT, ECHO_NO_CHANGE}},
    {DONT, TELOPT_ECHO, {0, ECHO_HIDE_INPUT}},
}};

} // namespace

std::string TelnetCommandName(std::uint8_t command) {
    // Commands 236..255 index the name table, 236 giving EOF and 255 giving IAC. Lower bytes come
    // back as decimal numbers.
    if (command >= FIRST_NAMED_COMMAND) {
        return COMMAND_NAMES[command - FIRST_NAMED_COMMAND];
    }
    return std::to_string(command);
}

const char* TelnetOptionName(std::uint8_t option) {
    // Options above TELOPT_LAST_NAMED all get the fixed name UNKNOWN.
    return option <= TELOPT_LAST_NAMED ? OPTION_NAMES[option] : "UNKNOWN";
}

TelnetAnswer TelnetNegotiationAnswer(std::uint8_t verb, std::uint8_t option) {
    // A linear search where the first match wins. DONT ECHO changes the echo state but has reply
    // 0, so nothing is sent.
    for (const NegotiationRule& rule : RULES) {
        if (rule.verb == verb && rule.option == option) {
            return rule.answer;
        }
    }
    return {0, ECHO_NO_CHANGE};
}

std::string NawsReport(int columns, int rows) {
    constexpr int SIZE_MAX_VALUE = 0xFFFF;
    constexpr int BYTE_BITS = 8;
    constexpr int BYTE_MASK = 0xFF;
    std::string report = TelnetCommand(SB, TELOPT_NAWS);
    for (const int size : {columns, rows}) {
        // Each size is clamped to 0..65535 and sent as two bytes, high byte first. For example, 80
        // gives bytes 0 and 80, while 65535 gives 255 and 255, each doubled to IAC IAC.
        const int value = std::clamp(size, 0, SIZE_MAX_VALUE);
        for (const int byte : {value >> BYTE_BITS, value & BYTE_MASK}) {
            report += static_cast<char>(byte);
            if (byte == IAC) {
                report += static_cast<char>(IAC);
            }
        }
    }
    // The closing IAC SE is appended after the loop, so it is never doubled.
    report += static_cast<char>(IAC);
    report += static_cast<char>(SE);
    return report;
}
