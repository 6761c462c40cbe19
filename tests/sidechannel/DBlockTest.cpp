// The frame of a dblock on the wire and its reassembly from pieces of any size.

#include "sidechannel/ClientDBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads a little-endian 32-bit value. The middle two bytes are promoted to int and shifted by at
// most 16, so they stay well under the sign bit. The top byte is cast to uint32_t before its shift
// by 24.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | (bytes[offset + 1] << 8) |
           (bytes[offset + 2] << 16) | (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

// Overwrites four existing bytes at offset with value, low byte first. The vector must already be
// large enough.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Payload byte i is i * 7 modulo 256, so the bytes vary and any shift or loss shows. For example,
// byte 37 is 259 mod 256 = 3.
CClientDBlock WithPayload(std::uint32_t type, std::size_t size) {
    CClientDBlock block = CClientDBlock::Make(type, "one", "two");
    for (std::size_t i = 0; i < size; ++i) {
        block.payload.push_back(static_cast<std::uint8_t>(i * 7));
    }
    return block;
}

// Feeds the stream in pieces of `piece` bytes and collects what the reader gives back.
std::vector<CClientDBlock> ReadAll(const std::vector<std::uint8_t>& stream, std::size_t piece,
                                   std::vector<CDBlockReader::Status>* problems = nullptr) {
    // Feed may use fewer bytes than it is given, since it stops at the end of a frame. The inner
    // loop feeds the rest of each piece until it is used up, and takes each block as soon as Block
    // is reported. Statuses other than Block and NeedMore are collected only when a list is passed
    // in.
    CDBlockReader reader;
    std::vector<CClientDBlock> blocks;
    for (std::size_t start = 0; start < stream.size(); start += piece) {
        const std::size_t length = std::min(piece, stream.size() - start);
        std::size_t offset = 0;
        while (offset < length) {
            std::size_t used = 0;
            const auto status = reader.Feed(stream.data() + start + offset, length - offset, used);
            offset += used;
            if (status == CDBlockReader::Status::Block) {
                blocks.push_back(reader.Take());
            } else if (status != CDBlockReader::Status::NeedMore && problems != nullptr) {
                problems->push_back(status);
            }
        }
    }
    return blocks;
}

TEST(DBlockFrame, LayoutOfTheHeaderAndLength) {
    struct Case {
        std::size_t payload;
        std::size_t frame;
    };
    // The layout is a 4-byte length and a 272-byte header, followed by the payload. The header
    // holds the type at 4, version at 8, text1 (128 bytes) at 12, text2 (128 bytes) at 140, the
    // payload size at 268 and a reference slot at 272. A 1000-byte payload gives 1276 bytes with a
    // length field of 1272.
    for (const Case c : {Case{0, 276}, Case{1000, 1276}}) {
        const CClientDBlock block = WithPayload(64, c.payload);
        const std::vector<std::uint8_t> bytes = EncodeFrame(block);
        ASSERT_EQ(bytes.size(), c.frame);
        EXPECT_EQ(U32At(bytes, 0), c.frame - 4);
        EXPECT_EQ(U32At(bytes, 4), 64u);
        EXPECT_EQ(U32At(bytes, 8), 4u) << "version";
        EXPECT_EQ(std::memcmp(bytes.data() + 12, "one\0", 4), 0);
        EXPECT_EQ(std::memcmp(bytes.data() + 140, "two\0", 4), 0);
        EXPECT_EQ(U32At(bytes, 268), c.payload);
        EXPECT_EQ(U32At(bytes, 272), 0u) << "the reference slot";
    }
}

TEST(DBlockFrame, TextsAreCutToKeepTheirZero) {
    // The text fields are 128 bytes wide, so a longer text is cut to 127 characters to leave room
    // for its terminating zero.
    const CClientDBlock block = CClientDBlock::Make(1, std::string(300, 'u'), "pw");
    EXPECT_EQ(block.Text1(), std::string(127, 'u'));
    EXPECT_EQ(block.text1[127], 0);
    EXPECT_EQ(block.Text2(), "pw");
}

TEST(DBlockFrame, AFieldWithoutZeroIsReadToItsWidth) {
    CClientDBlock block;
    // With no zero in the field, all 128 bytes are read. FixedText likewise stops at the width it
    // is given.
    block.text1.fill('x');
    EXPECT_EQ(block.Text1(), std::string(128, 'x'));
    const std::uint8_t bytes[] = {'a', 'b', 'c'};
    EXPECT_EQ(FixedText(bytes, 3), "abc");
}

TEST(DBlockReader, ReassemblesWhateverTheSplit) {
    std::vector<std::uint8_t> stream;
    const std::vector<CClientDBlock> sent = {WithPayload(59, 0), WithPayload(60, 300),
                                             WithPayload(61, 1)};
    for (const CClientDBlock& block : sent) {
        const std::vector<std::uint8_t> frame = EncodeFrame(block);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    // The three frames total 276 + 576 + 277 = 1129 bytes. Every piece size from 1 to 1129 must
    // yield the same three blocks.
    for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
        const std::vector<CClientDBlock> got = ReadAll(stream, piece);
        ASSERT_EQ(got.size(), sent.size()) << "pieces of " << piece;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(got[i].type, sent[i].type);
            EXPECT_EQ(got[i].Text1(), "one");
            EXPECT_EQ(got[i].Text2(), "two");
            EXPECT_EQ(got[i].payload, sent[i].payload) << "pieces of " << piece;
        }
    }
}

TEST(DBlockReader, RefusesLengthsOutOfBounds) {
    for (const std::uint32_t length :
         {0u, 4u, 271u, static_cast<std::uint32_t>(CDBlockReader::MAX_FRAME + 1), 0xffffffffu}) {
        std::vector<std::uint8_t> stream(4);
        PutU32(stream, 0, length);
        std::vector<CDBlockReader::Status> problems;
        EXPECT_TRUE(ReadAll(stream, 1, &problems).empty());
        EXPECT_EQ(problems, std::vector{CDBlockReader::Status::BadLength}) << length;
    }
}

TEST(DBlockReader, AHeaderThatDisagreesWithItsFrameIsDroppedAndReadingGoesOn) {
    std::vector<std::uint8_t> lying = EncodeFrame(WithPayload(59, 10));
    // Offset 268 is the header's payload-size field. Claiming 5000 bytes when the frame carries 10
    // makes the reader report Mismatch. Because the length prefix still marks where the frame
    // ends, the next frame is read normally.
    PutU32(lying, 4 + 264, 5000); // claims more payload than the frame holds
    const std::vector<std::uint8_t> good = EncodeFrame(WithPayload(60, 3));
    lying.insert(lying.end(), good.begin(), good.end());
    std::vector<CDBlockReader::Status> problems;
    const std::vector<CClientDBlock> got = ReadAll(lying, 7, &problems);
    EXPECT_EQ(problems, std::vector{CDBlockReader::Status::Mismatch});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, 60u);
}

TEST(DBlockReader, AClaimedLengthCostsOnlyTheBytesReceived) {
    std::vector<std::uint8_t> stream(4 + 100);
    PutU32(stream, 0, static_cast<std::uint32_t>(CDBlockReader::MAX_FRAME));
    CDBlockReader reader;
    std::size_t used = 0;
    // Only 100 of the MAX_FRAME claimed body bytes arrive. The reader asks for more and counts
    // exactly 100 received against the claimed total.
    EXPECT_EQ(reader.Feed(stream.data(), stream.size(), used), CDBlockReader::Status::NeedMore);
    EXPECT_EQ(reader.BodyReceived(), 100u);
    EXPECT_EQ(reader.BodyExpected(), CDBlockReader::MAX_FRAME);
}

} // namespace
