/*
 * Handles the telnet option side of a game connection. OpenNegotiation hooks the client's telnet
 * parser to OnNegotiation and OnSubnegotiation and sends the server's opening offers. The replies
 * set the client's agreed flags, window size and terminal type, and may start MCCP compression.
 * SendVitals and the compress command read those flags, so they act only once the matching option
 * was agreed.
 */
#include "StandinGame.h"

#include "Ansi.h"

#include "connection/Mccp.h"
#include "screen/Gmcp.h"
#include "screen/TelnetCodes.h"

#include <string>

namespace {

// Views the array's bytes as text without copying, so the view is valid only while that array
// lives.
template <std::size_t N> std::string_view AsText(const std::array<std::uint8_t, N>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), N};
}

const char* VerbName(std::uint8_t verb) {
    switch (verb) {
    case WILL:
        return "WILL";
    case WONT:
        return "WONT";
    case DO:
        return "DO";
    default:
        return "DONT";
    }
}

} // namespace

// Tells whether the --mccp mode offers this compression option: Both offers either, and None,
// which takes the default branch, offers neither.
bool CStandinGame::Offers(std::uint8_t mccpOption) const {
    switch (m_options.mccp) {
    case MccpMode::V1:
        return mccpOption == TELOPT_MCCP1;
    case MccpMode::V2:
        return mccpOption == TELOPT_MCCP2;
    case MccpMode::Both:
        return true;
    default:
        return false;
    }
}

void CStandinGame::OpenNegotiation(CStandinClient& client) {
    // The handlers hold the client by reference and are stored in the client's own telnet state.
    client.telnet.onNegotiation = [this, &client](std::uint8_t verb, std::uint8_t option) {
        OnNegotiation(client, verb, option);
    };
    client.telnet.onSubnegotiation = [this, &client](std::uint8_t option, const std::string& data) {
        OnSubnegotiation(client, option, data);
    };
    // All offers go out in one Send; when both versions are offered, MCCP v2 comes ahead of v1.
    std::string offers = TelnetCommand(WILL, TELOPT_SGA) + TelnetCommand(DO, TELOPT_TTYPE) +
                         TelnetCommand(DO, TELOPT_NAWS) + TelnetCommand(WILL, TELOPT_GMCP);
    if (Offers(TELOPT_MCCP2)) {
        offers += TelnetCommand(WILL, TELOPT_MCCP2);
    }
    if (Offers(TELOPT_MCCP1)) {
        offers += TelnetCommand(WILL, TELOPT_MCCP1);
    }
    client.Send(offers);
}

void CStandinGame::RequestTerminalType(CStandinClient& client) {
    // The flag keeps the request to one per client, although both WILL and WONT for TTYPE lead
    // here.
    if (client.ttypeRequested) {
        return;
    }
    client.ttypeRequested = true;
    client.Send(std::string{static_cast<char>(IAC), static_cast<char>(SB),
                            static_cast<char>(TELOPT_TTYPE), static_cast<char>(TTYPE_SEND),
                            static_cast<char>(IAC), static_cast<char>(SE)});
}

void CStandinGame::OnNegotiation(CStandinClient& client, std::uint8_t verb, std::uint8_t option) {
    m_log.Detail("client " + std::to_string(client.Id()) + " sent IAC " + VerbName(verb) + " " +
                 std::to_string(option));
    if (option == TELOPT_NAWS && (verb == WILL || verb == WONT)) {
        client.nawsAgreed = verb == WILL;
        // A refusal clears the window size, so zero means no known size.
        if (!client.nawsAgreed) {
            client.columns = 0;
            client.rows = 0;
        }
    } else if (option == TELOPT_GMCP && (verb == DO || verb == DONT)) {
        client.gmcpAgreed = verb == DO;
    } else if (option == TELOPT_TTYPE && (verb == WILL || verb == WONT)) {
        // Some clients refuse the option yet answer a direct request: ask either way.
        RequestTerminalType(client);
    } else if (verb == DO && option == TELOPT_MCCP2 && Offers(TELOPT_MCCP2)) {
        // Only the first accepted MCCP version starts compression; a later DO for either version
        // is ignored.
        if (!client.mccpV2Agreed && !client.mccpV1Agreed) {
            client.mccpV2Agreed = true;
            client.StartCompression(AsText(START_V2));
            m_log.Info("client " + std::to_string(client.Id()) + " compresses with MCCP v2");
        }
    } else if (verb == DO && option == TELOPT_MCCP1 && Offers(TELOPT_MCCP1)) {
        if (!client.mccpV2Agreed && !client.mccpV1Agreed) {
            client.mccpV1Agreed = true;
            client.StartCompression(AsText(START_V1));
            m_log.Info("client " + std::to_string(client.Id()) + " compresses with MCCP v1");
        }
    }
}

void CStandinGame::OnSubnegotiation(CStandinClient& client, std::uint8_t option,
                                    const std::string& data) {
    constexpr std::size_t NAWS_LENGTH = 4;
    constexpr int BYTE_BITS = 8;
    // NAWS carries width then height as 16-bit big-endian numbers: the bytes 0 80 0 24 give 80
    // columns and 24 rows. A NAWS block of any other length is dropped, because it also fails the
    // TTYPE test below.
    if (option == TELOPT_NAWS && data.size() == NAWS_LENGTH) {
        const auto byte = [&data](std::size_t i) { return static_cast<std::uint8_t>(data[i]); };
        client.columns = (byte(0) << BYTE_BITS) | byte(1);
        client.rows = (byte(2) << BYTE_BITS) | byte(3);
        m_log.Info("client " + std::to_string(client.Id()) +
                   " window: " + std::to_string(client.columns) + " columns, " +
                   std::to_string(client.rows) + " rows");
        return;
    }
    // Only a TTYPE IS reply is read; the name follows the IS byte.
    if (option != TELOPT_TTYPE || data.empty() || data[0] != static_cast<char>(TTYPE_IS)) {
        return;
    }
    client.terminalType.clear();
    for (char c : data.substr(1)) {
        // Only printable text goes into the log.
        if (c >= ' ' && c <= '~') {
            client.terminalType += c;
        }
    }
    m_log.Info("client " + std::to_string(client.Id()) + " terminal type: " + client.terminalType);
}

void CStandinGame::SendVitals(CStandinClient& client) {
    // Made up from the commands typed, so that every command changes them a little.
    constexpr unsigned MAX_HP = 100;
    constexpr unsigned HP_STEP = 7;
    constexpr unsigned MAX_MP = 40;
    constexpr unsigned MP_STEP = 3;
    if (!client.gmcpAgreed || client.step != LoginStep::Playing || client.quitting) {
        return;
    }
    // The values cycle rather than fall. With 20 commands, hp is 100 - 140 % 100 = 60 and mp is 40
    // - 60 % 40 = 20; hp stays in 1..100 and mp in 1..40.
    const unsigned hp = MAX_HP - (client.commands * HP_STEP) % MAX_HP;
    const unsigned mp = MAX_MP - (client.commands * MP_STEP) % MAX_MP;
    client.Send(GmcpFrame("Char.Vitals {\"hp\":" + std::to_string(hp) + ",\"maxhp\":" +
                          std::to_string(MAX_HP) + ",\"mp\":" + std::to_string(mp) + "}"));
}

void CStandinGame::Compress(CStandinClient& client, std::string_view argument) {
    if (!client.mccpV1Agreed && !client.mccpV2Agreed) {
        client.Send("Your client has not agreed to compression.\r\n");
    } else if (argument == "off") {
        if (!client.Compressing()) {
            client.Send("Compression is already off.\r\n");
        } else {
            client.EndCompression();
            client.Send(std::string(ansi::YELLOW) + "Compression ended; plain text from here on." +
                        ansi::RESET + "\r\n");
        }
    } else if (argument == "on") {
        if (client.Compressing()) {
            client.Send("Compression is already on.\r\n");
        } else {
            // This notice is sent before compression starts again, and the off notice is sent
            // after it ends, so both are queued while compression is off.
            client.Send(std::string(ansi::YELLOW) + "Compression starts again." + ansi::RESET +
                        "\r\n");
            // Restarts with the version agreed at negotiation, preferring v2 if that flag is set.
            client.StartCompression(client.mccpV2Agreed ? AsText(START_V2) : AsText(START_V1));
        }
    } else {
        client.Send("Usage: compress on|off\r\n");
    }
}
