/*
 * Parses the server's reply incrementally. Its order is a version word, an address length word,
 * the address bytes, a text length word and the text bytes, where each word is 32-bit
 * little-endian. Feed takes input in any chunking, because TakeWord keeps a partial word in m_word
 * and m_wordBytes and each field resumes where the last chunk stopped. An address longer than
 * ADDRESS_MAX refuses the reply, and text past TEXT_MAX is never read. MotdDisplayText and
 * IsWebAddress filter the finished text and address.
 */
#include "motd/MotdReply.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t WORD_BYTES = 4;
constexpr unsigned BITS_PER_BYTE = 8;
constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char DELETE = 0x7f;

constexpr std::array<std::string_view, 5> FIELD_NAMES = {"version", "url amt", "url data",
                                                         "motd amt", "motd data"};
constexpr std::array<std::string_view, 2> WEB_SCHEMES = {"http://", "https://"};

bool KeptControl(char c) {
    return c == '\r' || c == '\n' || c == '\t';
}

bool LowerEquals(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

} // namespace

std::size_t CMotdReader::TextExpected() const {
    return std::min<std::size_t>(m_textLength, TEXT_MAX);
}

bool CMotdReader::TakeWord(std::span<const std::uint8_t> bytes, std::size_t& used) {
    while (used < bytes.size() && m_wordBytes < WORD_BYTES) {
        // Bytes are little-endian, so 01 02 00 00 gives 0x201 = 513.
        m_word |= static_cast<std::uint32_t>(bytes[used]) << (BITS_PER_BYTE * m_wordBytes);
        ++m_wordBytes;
        ++used;
    }
    // A partial word stays in m_word until the next Feed completes it.
    if (m_wordBytes < WORD_BYTES) {
        return false;
    }
    m_wordBytes = 0;
    return true;
}

void CMotdReader::EnterAddress() {
    // The check comes before the reserve, so an oversized length never allocates.
    if (m_addressLength > ADDRESS_MAX) {
        m_state = State::Refused;
        return;
    }
    m_field = MotdField::Address;
    m_reply.address.reserve(m_addressLength);
}

void CMotdReader::EnterText() {
    m_field = MotdField::Text;
    m_reply.text.reserve(TextExpected());
}

std::size_t CMotdReader::Feed(std::span<const std::uint8_t> bytes) {
    std::size_t used = 0;
    // Returns the bytes consumed. Bytes after the text are left unused.
    while (m_state == State::Reading) {
        switch (m_field) {
        case MotdField::Version:
        case MotdField::AddressLength:
        case MotdField::TextLength: {
            if (!TakeWord(bytes, used)) {
                return used;
            }
            const std::uint32_t word = m_word;
            m_word = 0;
            if (m_field == MotdField::Version) {
                m_reply.version = word;
                m_field = MotdField::AddressLength;
            } else if (m_field == MotdField::AddressLength) {
                m_addressLength = word;
                EnterAddress();
            } else {
                m_textLength = word;
                EnterText();
            }
            break;
        }
        case MotdField::Address: {
            const std::size_t take =
                std::min(bytes.size() - used, m_addressLength - m_reply.address.size());
            m_reply.address.append(reinterpret_cast<const char*>(bytes.data() + used), take);
            used += take;
            if (m_reply.address.size() < m_addressLength) {
                return used;
            }
            m_field = MotdField::TextLength;
            break;
        }
        case MotdField::Text: {
            const std::size_t take =
                std::min(bytes.size() - used, TextExpected() - m_reply.text.size());
            m_reply.text.append(reinterpret_cast<const char*>(bytes.data() + used), take);
            used += take;
            if (m_reply.text.size() < TextExpected()) {
                return used;
            }
            m_field = MotdField::Done;
            m_state = State::Complete;
            break;
        }
        case MotdField::Done:
            m_state = State::Complete;
            break;
        }
    }
    return used;
}

std::string_view MotdFieldName(MotdField field) {
    const auto index = static_cast<std::size_t>(field);
    // Indices past the five names give an empty view.
    return index < FIELD_NAMES.size() ? FIELD_NAMES[index] : std::string_view{};
}

std::string MotdDisplayText(std::string_view raw) {
    // The text is cut at the first NUL byte. With none, npos keeps all of it.
    raw = raw.substr(0, raw.find('\0'));
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // A "\n\r" pair is rewritten as "\r\n".
        if (c == '\n' && i + 1 < raw.size() && raw[i + 1] == '\r') {
            text += "\r\n";
            ++i;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        // Drops control bytes other than CR, LF and tab, and drops DEL. Bytes from 0x80 up are
        // kept.
        if ((byte < FIRST_PRINTABLE && !KeptControl(c)) || byte == DELETE) {
            continue;
        }
        text += c;
    }
    return text;
}

bool IsWebAddress(std::string_view address) {
    for (const std::string_view scheme : WEB_SCHEMES) {
        // The scheme matches case-insensitively and must be followed by at least one character.
        if (address.size() <= scheme.size() ||
            !LowerEquals(address.substr(0, scheme.size()), scheme)) {
            continue;
        }
        const std::string_view rest = address.substr(scheme.size());
        const bool clean = std::none_of(rest.begin(), rest.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            // Any space, control byte or DEL after the scheme rejects the address.
            return byte <= FIRST_PRINTABLE || byte == DELETE;
        });
        return clean && rest.front() != '/';
    }
    return false;
}
