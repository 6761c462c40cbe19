#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The reply of the message-of-the-day server: version, update address and text, each
// length-prefixed with an unsigned 32-bit little-endian count.
struct MotdReply {
    // Versions from this one on are offered as an update.
    static constexpr std::uint32_t UPDATE_VERSION = 472;

    std::uint32_t version = 0;
    std::string address;
    std::string text;

    bool OffersUpdate() const { return version >= UPDATE_VERSION; }
};

// The field a reader is waiting for; each names its receive error.
enum class MotdField { Version, AddressLength, Address, TextLength, Text, Done };

// Reads the reply as it arrives, in pieces of any size. The reply comes from the network,
// so every field has a limit: an address longer than ADDRESS_MAX is refused (a cut one
// would open the wrong page), a text longer than TEXT_MAX is cut there and the reply
// counts as complete once that much has come (the rest is never read).
class CMotdReader {
public:
    static constexpr std::size_t ADDRESS_MAX = 255;
    static constexpr std::size_t TEXT_MAX = 8191;

    enum class State { Reading, Complete, Refused };

    // Takes bytes until the reply is complete or refused; returns how many it used.
    std::size_t Feed(std::span<const std::uint8_t> bytes);

    State Status() const { return m_state; }
    // The field being read; on refusal, the field that was refused.
    MotdField Field() const { return m_field; }
    const MotdReply& Reply() const { return m_reply; }
    // The text length as the server gave it, once read.
    bool TextLengthKnown() const { return m_field >= MotdField::Text; }
    std::uint32_t TextLength() const { return m_textLength; }
    // Bytes of text kept so far, and how many will be kept in all.
    std::size_t TextReceived() const { return m_reply.text.size(); }
    std::size_t TextExpected() const;

private:
    // Collects a length word; true when its fourth byte came.
    bool TakeWord(std::span<const std::uint8_t> bytes, std::size_t& used);
    void EnterAddress();
    void EnterText();

    State m_state = State::Reading;
    MotdField m_field = MotdField::Version;
    std::uint32_t m_word = 0;
    std::size_t m_wordBytes = 0;
    std::uint32_t m_addressLength = 0;
    std::uint32_t m_textLength = 0;
    MotdReply m_reply;
};

// "version", "url amt", "url data", "motd amt", "motd data": the field in the receive
// error messages.
std::string_view MotdFieldName(MotdField field);

// The text as a text box shows it: the server's LF CR line breaks become CR LF, the text
// ends at a 0 byte, and other control characters (escape sequences, bells) are dropped.
std::string MotdDisplayText(std::string_view raw);

// Whether an address from the server may be opened: http or https with a host, no
// spaces or control characters.
bool IsWebAddress(std::string_view address);
