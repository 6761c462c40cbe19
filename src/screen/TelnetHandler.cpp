// Telnet commands found in the text a screen interprets: consumed, answered, reported.

#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"
#include "screen/TelnetCodes.h"

#include <algorithm>

namespace {

// IAC SB option ... : five bytes are needed to decide on the fixed-size ones.
constexpr std::size_t SUBNEG_MIN_LENGTH = 5;
constexpr std::size_t SUBNEG_HEADER_LENGTH = 3; // IAC SB option
constexpr std::size_t COMMAND_LENGTH = 3;

const char TTYPE_REPLY[] = {static_cast<char>(IAC),
                            static_cast<char>(SB),
                            static_cast<char>(TELOPT_TTYPE),
                            static_cast<char>(TTYPE_IS),
                            'v',
                            't',
                            '1',
                            '0',
                            '0',
                            static_cast<char>(IAC),
                            static_cast<char>(SE)};
// IAC SB TTYPE IS "vt100" IAC SE, sent whole: the IS byte is a 0 inside the reply.
constexpr std::size_t TTYPE_REPLY_LENGTH = sizeof(TTYPE_REPLY);

// Autowrap starts a new row as soon as a row holds all but one of the page's columns, and
// the line end after such a row leaves an empty one.
constexpr int AUTOWRAP_UNUSED_COLUMNS = 2;

// The columns and rows a server is told: with autowrap on, the columns a line can fill
// without being broken or followed by an empty row.
std::pair<int, int> TelnetWindowSize(const CZezConfig& config, int visCols, int visRows) {
    const int columns =
        config.AutoWrap != 0 ? std::max(visCols - AUTOWRAP_UNUSED_COLUMNS, 1) : visCols;
    return {columns, visRows};
}

} // namespace

std::size_t CMudScreen::HandleTelnet(std::size_t pos, unsigned& echo) {
    const std::size_t length = m_pending.size();
    const bool debug = m_config.ClientDebug != 0;
    if (debug) {
        DebugLine(TelnetCommandName(IAC));
    }
    // IAC IAC is a data byte 255; it is not shown, and the text after it goes on.
    if (pos + 1 < length && m_pending[pos + 1] == IAC) {
        return pos + 2;
    }
    if (pos + 2 >= length) {
        return pos;
    }
    const std::uint8_t command = m_pending[pos + 1];
    const std::uint8_t option = m_pending[pos + 2];
    if (debug) {
        std::string optionName;
        if (option > TELOPT_LAST_NAMED) {
            const bool gmcp = option == TELOPT_GMCP && m_config.modern.Gmcp != 0;
            optionName = option == TELOPT_MCCP1   ? "MCCP1"
                         : option == TELOPT_MCCP2 ? "MCCP2"
                         : gmcp                   ? "GMCP"
                                                  : "UNKNOWN";
        } else {
            optionName = TelnetOptionName(option);
        }
        DebugLine("Server: " + TelnetCommandName(command) + " " + optionName);
    }
    if ((command == DO || command == DONT) && option == TELOPT_NAWS && m_config.modern.Naws) {
        // With window size reports on, NAWS is taken up instead of refused.
        NegotiateNaws(command == DO);
        return pos + COMMAND_LENGTH;
    }
    if ((command == WILL || command == WONT) && option == TELOPT_GMCP && m_config.modern.Gmcp) {
        // With GMCP on, the server's offer is taken instead of left unanswered.
        NegotiateGmcp(command == WILL);
        return pos + COMMAND_LENGTH;
    }
    switch (command) {
    case SE:
        // A stray SE: only the IAC goes, the SE byte shows as text.
        return pos + 1;
    case GA:
        return pos + 2;
    case SB:
        return HandleSubnegotiation(pos);
    case WILL:
        if (option == TELOPT_MCCP2) {
            const bool running = m_mccpRunning && m_mccpRunning();
            if (m_config.MCCP2 && !running) {
                SendReply(TelnetCommand(DO, TELOPT_MCCP2), false, true, false, false);
            }
            return pos + COMMAND_LENGTH;
        }
        [[fallthrough]];
    case WONT:
    case DO:
    case DONT: {
        const TelnetAnswer answer = TelnetNegotiationAnswer(command, option);
        if (answer.echo != ECHO_NO_CHANGE) {
            echo = answer.echo;
        }
        if (answer.reply != 0) {
            SendReply(TelnetCommand(answer.reply, option), false, true, false, false);
        }
        return pos + COMMAND_LENGTH;
    }
    default:
        // NOP .. EL and unknown commands: three bytes, ignored.
        return pos + COMMAND_LENGTH;
    }
}

void CMudScreen::NegotiateNaws(bool enable) {
    if (!enable) {
        if (m_nawsAgreed) {
            SendReply(TelnetCommand(WONT, TELOPT_NAWS), false, true, false, false);
        }
        m_nawsAgreed = false;
        return;
    }
    // A server that asks again gets the size again, but no second WILL to answer.
    if (!m_nawsAgreed) {
        SendReply(TelnetCommand(WILL, TELOPT_NAWS), false, true, false, false);
    }
    m_nawsAgreed = true;
    m_nawsSent = TelnetWindowSize(m_config, VisCols, VisRows);
    SendReply(NawsReport(m_nawsSent.first, m_nawsSent.second), false, true, false, false);
}

void CMudScreen::NegotiateGmcp(bool enable) {
    if (enable == m_gmcpAgreed) {
        // Answering a repeated offer would start the two sides answering each other.
        return;
    }
    m_gmcpAgreed = enable;
    if (!enable) {
        SendReply(TelnetCommand(DONT, TELOPT_GMCP), false, true, false, false);
        return;
    }
    SendReply(TelnetCommand(DO, TELOPT_GMCP), false, true, false, false);
    for (const std::string& message : GmcpGreeting(m_config.modern.GmcpMap)) {
        SendReply(message, false, true, false, false);
    }
}

void CMudScreen::ReceiveGmcp(std::size_t pos, std::size_t end) {
    constexpr std::size_t DEBUG_CUT = 200;
    constexpr char DELETE_CHAR = 0x7f;
    std::string body;
    for (std::size_t i = pos + SUBNEG_HEADER_LENGTH; i < end; ++i) {
        body += static_cast<char>(m_pending[i]);
        if (m_pending[i] == IAC && i + 1 < end && m_pending[i + 1] == IAC) {
            ++i;
        }
    }
    if (body.size() > GMCP_MAX_MESSAGE) {
        DebugLine("GMCP: refused a message of " + std::to_string(body.size()) + " bytes.");
        return;
    }
    if (m_config.ClientDebug != 0) {
        std::string shown = body.substr(0, DEBUG_CUT);
        // Server bytes in a status line: control characters show as dots.
        std::replace_if(
            shown.begin(), shown.end(),
            [](char c) { return static_cast<std::uint8_t>(c) < ' ' || c == DELETE_CHAR; }, '.');
        DebugLine("GMCP: " + shown + (body.size() > DEBUG_CUT ? " ..." : ""));
    }
    if (m_gmcpHandler) {
        m_gmcpHandler(body);
    }
}

void CMudScreen::ReportWindowSize() {
    const std::pair<int, int> size = TelnetWindowSize(m_config, VisCols, VisRows);
    if (!m_nawsAgreed || !m_config.modern.Naws || size == m_nawsSent) {
        return;
    }
    m_nawsSent = size;
    // Sent at once: a resize happens outside the receive path that drains the queue.
    SendReply(NawsReport(size.first, size.second), false, true, true, false);
}

// Returns the position after IAC SB option ... IAC SE, or pos while it is incomplete.
std::size_t CMudScreen::HandleSubnegotiation(std::size_t pos) {
    const std::size_t length = m_pending.size();
    const std::uint8_t option = m_pending[pos + 2];
    // A held subnegotiation is always at the front: its search for IAC SE goes on where the
    // last read left it.
    const std::size_t resume = pos == 0 ? m_subnegScanned : 0;
    m_subnegScanned = 0;
    if (option == TELOPT_MCCP1 || option == TELOPT_MCCP2) {
        if (pos + SUBNEG_MIN_LENGTH > length) {
            return pos;
        }
        if (option == TELOPT_MCCP1) {
            DebugLine("Ignoring MCCP v1 request.");
        } else if (m_config.MCCP2) {
            DebugLine("MCCP v2 agreed.");
        } else {
            DebugLine("Not allowing MCCP v2.  Check configuration to enable.");
        }
        return pos + SUBNEG_MIN_LENGTH;
    }
    if (option == TELOPT_TTYPE && pos + SUBNEG_MIN_LENGTH > length) {
        return pos;
    }
    // Any other subnegotiation runs to IAC SE; IAC IAC inside it is a data byte.
    std::size_t end = pos + std::max(SUBNEG_HEADER_LENGTH, resume);
    for (;;) {
        if (end + 1 >= length) {
            m_subnegScanned = end - pos;
            return pos;
        }
        if (m_pending[end] == IAC) {
            if (m_pending[end + 1] == SE) {
                break;
            }
            end += 2;
            continue;
        }
        ++end;
    }
    if (option == TELOPT_GMCP && m_gmcpAgreed && m_config.modern.Gmcp) {
        ReceiveGmcp(pos, end);
    }
    if (option == TELOPT_TTYPE && m_pending[pos + 3] == TTYPE_SEND) {
        SendReply(std::string_view(TTYPE_REPLY, TTYPE_REPLY_LENGTH), false, true, true, false);
    }
    return end + 2;
}
