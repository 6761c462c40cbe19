/*
 * Converts dblocks to and from their wire frame: a 4-byte length prefix, then a 272-byte header
 * with the type at 0, the version at 4, the two 128-byte texts at 8 and 136, the payload length at
 * 264 and a zero slot at 268, then the payload. EncodeFrame builds a whole frame at once.
 * CDBlockReader collects the prefix and body from pieces of any size and hands each complete body
 * to DecodeBody, which checks the header's payload length against the bytes received.
 */
#include "sidechannel/ClientDBlock.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t TYPE_OFFSET = 0;
constexpr std::size_t VERSION_OFFSET = 4;
constexpr std::size_t TEXT1_OFFSET = 8;
constexpr std::size_t TEXT2_OFFSET = TEXT1_OFFSET + CClientDBlock::TEXT_SIZE;
constexpr std::size_t LENGTH_OFFSET = TEXT2_OFFSET + CClientDBlock::TEXT_SIZE;
constexpr std::size_t BYTE_BITS = 8;

// Least significant byte first: 10 01 00 00 reads as 272.
std::uint32_t ReadU32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < sizeof value; ++i) {
        value |= static_cast<std::uint32_t>(bytes[i]) << (BYTE_BITS * i);
    }
    return value;
}

void WriteU32(std::uint8_t* bytes, std::uint32_t value) {
    for (std::size_t i = 0; i < sizeof value; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (BYTE_BITS * i));
    }
}

} // namespace

std::string FixedText(const std::uint8_t* bytes, std::size_t width) {
    const std::uint8_t* end = std::find(bytes, bytes + width, 0);
    return {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(end - bytes)};
}

void SetField(std::array<char, CClientDBlock::TEXT_SIZE>& field, std::string_view text) {
    field.fill(0);
    // At most 127 bytes are copied so the last byte stays 0: a 200-character text keeps its first
    // 127.
    const std::size_t n = std::min(text.size(), field.size() - 1);
    std::copy_n(text.begin(), n, field.begin());
}

CClientDBlock CClientDBlock::Make(std::uint32_t type, std::string_view text1,
                                  std::string_view text2) {
    CClientDBlock block;
    block.type = type;
    SetField(block.text1, text1);
    SetField(block.text2, text2);
    return block;
}

std::string CClientDBlock::FieldText(const std::array<char, TEXT_SIZE>& field) {
    return FixedText(reinterpret_cast<const std::uint8_t*>(field.data()), field.size());
}

std::string CClientDBlock::PayloadText() const {
    return FixedText(payload.data(), payload.size());
}

std::vector<std::uint8_t> EncodeFrame(const CClientDBlock& block) {
    // The prefix counts header and payload but not itself: a 10-byte payload gives a prefix of 282
    // and a vector of 286 bytes.
    const std::size_t frame = CClientDBlock::HEADER_SIZE + block.payload.size();
    std::vector<std::uint8_t> bytes(CClientDBlock::LENGTH_PREFIX_SIZE + frame, 0);
    std::uint8_t* header = bytes.data() + CClientDBlock::LENGTH_PREFIX_SIZE;
    WriteU32(bytes.data(), static_cast<std::uint32_t>(frame));
    WriteU32(header + TYPE_OFFSET, block.type);
    WriteU32(header + VERSION_OFFSET, block.version);
    std::memcpy(header + TEXT1_OFFSET, block.text1.data(), CClientDBlock::TEXT_SIZE);
    std::memcpy(header + TEXT2_OFFSET, block.text2.data(), CClientDBlock::TEXT_SIZE);
    WriteU32(header + LENGTH_OFFSET, static_cast<std::uint32_t>(block.payload.size()));
    // The reference slot stays 0: the receiver ignores it.
    std::copy(block.payload.begin(), block.payload.end(), header + CClientDBlock::HEADER_SIZE);
    return bytes;
}

std::optional<CClientDBlock> DecodeBody(const std::uint8_t* bytes, std::size_t length) {
    if (length < CClientDBlock::HEADER_SIZE) {
        return std::nullopt;
    }
    const std::uint32_t payloadLength = ReadU32(bytes + LENGTH_OFFSET);
    if (payloadLength != length - CClientDBlock::HEADER_SIZE) {
        return std::nullopt;
    }
    CClientDBlock block;
    block.type = ReadU32(bytes + TYPE_OFFSET);
    block.version = ReadU32(bytes + VERSION_OFFSET);
    // The text fields are copied as they are, with no 0 required; FieldText stops at their width.
    std::memcpy(block.text1.data(), bytes + TEXT1_OFFSET, CClientDBlock::TEXT_SIZE);
    std::memcpy(block.text2.data(), bytes + TEXT2_OFFSET, CClientDBlock::TEXT_SIZE);
    block.payload.assign(bytes + CClientDBlock::HEADER_SIZE, bytes + length);
    return block;
}

CDBlockReader::Status CDBlockReader::Feed(const std::uint8_t* bytes, std::size_t length,
                                          std::size_t& used) {
    used = 0;
    while (used < length) {
        // The prefix may arrive one byte per call; m_prefixHave keeps its place between calls.
        if (m_prefixHave < m_prefix.size()) {
            m_prefix[m_prefixHave++] = bytes[used++];
            if (m_prefixHave < m_prefix.size()) {
                continue;
            }
            const std::uint32_t frame = ReadU32(m_prefix.data());
            // A refused length resets only the prefix; where the next frame starts is then
            // unknown, and the link ends on this status.
            if (frame < CClientDBlock::HEADER_SIZE || frame > MAX_FRAME) {
                m_badLength = frame;
                m_prefixHave = 0;
                return Status::BadLength;
            }
            m_expected = frame;
            m_body.clear();
            continue;
        }
        // Takes no more than the frame still lacks, so bytes of the next frame stay for the
        // following call.
        const std::size_t take = std::min(length - used, m_expected - m_body.size());
        m_body.insert(m_body.end(), bytes + used, bytes + used + take);
        used += take;
        if (m_body.size() == m_expected) {
            // Returns at once even with input left; used tells the caller where to resume.
            return Complete();
        }
    }
    return Status::NeedMore;
}

CDBlockReader::Status CDBlockReader::Complete() {
    std::optional<CClientDBlock> block = DecodeBody(m_body.data(), m_body.size());
    m_prefixHave = 0;
    m_expected = 0;
    m_body.clear();
    // Releases the body buffer, which can reach MAX_FRAME bytes; m_expected at 0 makes
    // BodyExpected report 0 between frames.
    m_body.shrink_to_fit();
    if (!block) {
        // The frame's own length was within bounds, so the next prefix follows it and reading goes
        // on.
        return Status::Mismatch;
    }
    m_ready = std::move(*block);
    return Status::Block;
}
