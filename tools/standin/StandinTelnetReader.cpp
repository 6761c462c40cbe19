/*
 * Strips telnet commands from a byte stream, appending ordinary data to text and reporting option
 * negotiations and subnegotiations through the optional callbacks. m_state carries over between
 * Feed calls, so a command split across two reads is still parsed. A doubled IAC is data: the
 * bytes 255 255 append one 255.
 */
#include "StandinTelnetReader.h"

#include "screen/TelnetCodes.h"

void CStandinTelnetReader::Feed(const std::uint8_t* bytes, std::size_t length, std::string& text) {
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = bytes[i];
        switch (m_state) {
        case State::Data:
            if (b == IAC) {
                m_state = State::Iac;
            } else {
                text += static_cast<char>(b);
            }
            break;
        case State::Iac:
            if (b == IAC) {
                text += static_cast<char>(b);
                m_state = State::Data;
            } else if (b == WILL || b == WONT || b == DO || b == DONT) {
                m_verb = b;
                m_state = State::Verb;
            } else if (b == SB) {
                m_state = State::SbOption;
            } else {
                m_state = State::Data; // a two-byte command such as NOP or GA
            }
            break;
        case State::Verb:
            if (onNegotiation) {
                onNegotiation(m_verb, b);
            }
            m_state = State::Data;
            break;
        case State::SbOption:
            m_sbOption = b;
            m_sbData.clear();
            m_state = State::Sb;
            break;
        // Subnegotiation bytes beyond MAX_SUBNEGOTIATION are dropped, but IAC SE still ends the
        // block and reports what was kept. Inside it, IAC IAC stores a single 255, and IAC
        // followed by any other byte drops that byte and resumes collecting.
        case State::Sb:
            if (b == IAC) {
                m_state = State::SbIac;
            } else if (m_sbData.size() < MAX_SUBNEGOTIATION) {
                m_sbData += static_cast<char>(b);
            }
            break;
        case State::SbIac:
            if (b == SE) {
                if (onSubnegotiation) {
                    onSubnegotiation(m_sbOption, m_sbData);
                }
                m_state = State::Data;
            } else {
                if (b == IAC && m_sbData.size() < MAX_SUBNEGOTIATION) {
                    m_sbData += static_cast<char>(b);
                }
                m_state = State::Sb;
            }
            break;
        }
    }
}
