#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One message of the client-server connection: a fixed 272-byte header (type, version,
// two text fields, the payload length and a reference slot that the wire ignores), then
// the payload. Integers are little-endian 32-bit on the wire.
struct CClientDBlock {
    static constexpr std::size_t TEXT_SIZE = 128;
    static constexpr std::size_t HEADER_SIZE = 272;
    static constexpr std::size_t LENGTH_PREFIX_SIZE = 4;
    // Every dblock this client builds carries this version; received ones are not checked.
    static constexpr std::uint32_t VERSION = 4;

    std::uint32_t type = 0;
    std::uint32_t version = VERSION;
    std::array<char, TEXT_SIZE> text1{};
    std::array<char, TEXT_SIZE> text2{};
    std::vector<std::uint8_t> payload;

    // A dblock to send: the texts cut to fit their fields with their terminating 0.
    static CClientDBlock Make(std::uint32_t type, std::string_view text1 = {},
                              std::string_view text2 = {});

    // The text fields up to their first 0 byte, or their whole width when none.
    std::string Text1() const { return FieldText(text1); }
    std::string Text2() const { return FieldText(text2); }
    static std::string FieldText(const std::array<char, TEXT_SIZE>& field);
    // The payload as text, up to its first 0 byte.
    std::string PayloadText() const;
};

// A fixed-width text inside a payload, up to its first 0 byte or its whole width.
std::string FixedText(const std::uint8_t* bytes, std::size_t width);
void SetField(std::array<char, CClientDBlock::TEXT_SIZE>& field, std::string_view text);

// The frame on the wire: its length (header plus payload), the header, the payload.
std::vector<std::uint8_t> EncodeFrame(const CClientDBlock& block);

// Reassembles frames from a byte stream that arrives in pieces of any size. The block in
// progress grows only with the bytes actually received, so a length that lies costs no
// memory up front.
class CDBlockReader {
public:
    // The largest payload accepted; a frame claiming more ends the connection. Sound and
    // text files are well below this.
    static constexpr std::size_t MAX_PAYLOAD = 16u * 1024u * 1024u;
    static constexpr std::size_t MAX_FRAME = CClientDBlock::HEADER_SIZE + MAX_PAYLOAD;

    enum class Status {
        NeedMore,  // nothing complete yet
        Block,     // a dblock is ready (Take it)
        Mismatch,  // a frame whose header disagrees with its length: dropped, go on
        BadLength, // a frame length out of bounds: the stream cannot be followed further
    };

    // Consumes bytes until a dblock completes or they run out; used receives how many
    // were taken. Call again with the rest.
    Status Feed(const std::uint8_t* bytes, std::size_t length, std::size_t& used);
    CClientDBlock Take() { return std::move(m_ready); }

    // The body of the frame in progress: bytes in so far and bytes expected (0 and 0 while
    // between frames).
    std::size_t BodyReceived() const { return m_body.size(); }
    std::size_t BodyExpected() const { return m_expected; }
    // The frame length that was refused.
    std::uint32_t BadFrameLength() const { return m_badLength; }

private:
    Status Complete();

    std::array<std::uint8_t, CClientDBlock::LENGTH_PREFIX_SIZE> m_prefix{};
    std::size_t m_prefixHave = 0;
    std::size_t m_expected = 0;
    std::vector<std::uint8_t> m_body;
    CClientDBlock m_ready;
    std::uint32_t m_badLength = 0;
};

// Reads one header and payload (a frame without its length prefix); nullopt when the
// header's payload length disagrees with the bytes given.
std::optional<CClientDBlock> DecodeBody(const std::uint8_t* bytes, std::size_t length);
