#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Strips telnet commands out of what a client sends and reports the ones that matter.
// A command split across reads is finished with the next read.
class CStandinTelnetReader {
public:
    // Subnegotiation data longer than this is cut; a client cannot make us hold more.
    static constexpr std::size_t MAX_SUBNEGOTIATION = 256;

    std::function<void(std::uint8_t verb, std::uint8_t option)> onNegotiation;
    std::function<void(std::uint8_t option, const std::string& data)> onSubnegotiation;

    // Appends the plain bytes of a read to text.
    void Feed(const std::uint8_t* bytes, std::size_t length, std::string& text);

private:
    enum class State { Data, Iac, Verb, SbOption, Sb, SbIac };

    State m_state = State::Data;
    std::uint8_t m_verb = 0;
    std::uint8_t m_sbOption = 0;
    std::string m_sbData;
};
