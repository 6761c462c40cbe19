/*
 * Drives the MCCP decoder through MccpPump and its lower-level calls (MccpReceive, MccpResponse,
 * MccpGet, MccpPending), using streams built from the offer, start, accept and refuse sequences
 * and from DeflateWriter output. Most tests cut a stream at every byte position, or feed it one
 * byte at a time, and expect the same text and answers as from one read, so state carried across
 * chunk ends is exercised. Other tests cover a stream ending and restarting, corrupt input,
 * buffers that must stay bounded against very compressible input, and the byte counters.
 */
#include "common/RecordingUiHost.h"
#include "connection/DeflateWriter.h"

#include "connection/Mccp.h"
#include "connection/MccpPump.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Copies raw protocol bytes into a std::string, so sequences can be joined with text and compared
// with EXPECT_EQ.
std::string Bytes(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

const std::string offerV1 = Bytes(OFFER_V1);
const std::string offerV2 = Bytes(OFFER_V2);
const std::string startV1 = Bytes(START_V1);
const std::string startV2 = Bytes(START_V2);
const std::string acceptV1 = Bytes(ACCEPT_V1);
const std::string refuseV1 = Bytes(REFUSE_V1);
const std::string acceptV2 = Bytes(ACCEPT_V2);
// A lone IAC byte. Doubled, it is an escaped 255 in the data.
const std::string iac(1, static_cast<char>(IAC));

// What the session sees of a run of chunks through the decoder.
struct Decoded {
    // text collects every piece handed to the output callback, answers every reply the decoder
    // asked to send, and debug the status lines the UI host recorded.
    std::string text;
    std::string answers;
    std::vector<std::string> debug;
    // alive holds the result of the last MccpPump call. largestPiece is the biggest single piece,
    // which the bounds test checks.
    bool alive = true;
    std::size_t largestPiece = 0;
};

// Pumps each chunk through the same state in order and stops at the first chunk for which MccpPump
// returns false. So alive reports the read that killed the decoder, and no later chunk is fed.
Decoded Decode(MccpState& state, const std::vector<std::string>& chunks) {
    Decoded d;
    CRecordingUiHost ui;
    for (const std::string& chunk : chunks) {
        d.alive = MccpPump(
            state, reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size(), ui,
            [&](std::span<const std::uint8_t> answer) { d.answers += Bytes(answer); },
            [&](std::span<const std::uint8_t> piece) {
                d.text += Bytes(piece);
                d.largestPiece = std::max(d.largestPiece, piece.size());
            });
        if (!d.alive) {
            break;
        }
    }
    // Status lines are copied once, after all chunks, from the recording host that every pump call
    // shared.
    d.debug = ui.status;
    return d;
}

Decoded Decode(const std::vector<std::string>& chunks) {
    auto state = MccpNew();
    return Decode(*state, chunks);
}

// With at equal to 0 or to the stream size, one half is empty. This checks that an empty read
// changes nothing.
std::vector<std::string> SplitAt(const std::string& stream, std::size_t at) {
    return {stream.substr(0, at), stream.substr(at)};
}

std::vector<std::string> OneByteChunks(const std::string& stream) {
    std::vector<std::string> chunks;
    for (char c : stream) {
        chunks.emplace_back(1, c);
    }
    return chunks;
}

// Cuts the joined answers into pieces of ACCEPT_V2.size() bytes and sorts them. Two answer strings
// then compare equal whatever order the replies were sent in.
std::vector<std::string> SortedAnswers(const std::string& answers) {
    std::vector<std::string> each;
    for (std::size_t at = 0; at < answers.size(); at += ACCEPT_V2.size()) {
        each.push_back(answers.substr(at, ACCEPT_V2.size()));
    }
    std::sort(each.begin(), each.end());
    return each;
}

// Plain-mode handling: the same outcome whole, split anywhere, and one byte at a time.
struct PlainCase {
    // name labels the case in SCOPED_TRACE; text and answers are the expected pass-through and
    // replies.
    const char* name;
    std::string input;
    std::string text;
    std::string answers;
};

TEST(MccpPlain, OffersAreRemovedAndAnsweredOtherBytesPassThrough) {
    const std::vector<PlainCase> cases = {
        {"no telnet", "hello\r\n", "hello\r\n", ""},
        {"v2 offer", "a" + offerV2 + "b", "ab", acceptV2},
        {"v1 offer alone", "a" + offerV1 + "b", "ab", acceptV1},
        {"v1 after v2 is refused", "x" + offerV2 + offerV1, "x", acceptV2 + refuseV1},
        {"escaped 255 stays", "x" + iac + iac + "y", "x" + iac + iac + "y", ""},
        {"escaped 255 before WILL 86 is data", iac + iac + "\xFB\x56", iac + iac + "\xFB\x56", ""},
        {"other commands stay", iac + "\xFB\x01" + iac + "\xF9z", iac + "\xFB\x01" + iac + "\xF9z",
         ""},
        {"v2 start before any v2 offer is text", startV2 + "q", startV2 + "q", ""},
    };
    for (const PlainCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each input is fed whole, one byte per chunk, and split in two at every position
        // including both ends. Each feed gets a new decoder.
        std::vector<std::vector<std::string>> feeds = {{c.input}, OneByteChunks(c.input)};
        for (std::size_t at = 0; at <= c.input.size(); ++at) {
            feeds.push_back(SplitAt(c.input, at));
        }
        for (const auto& chunks : feeds) {
            const Decoded d = Decode(chunks);
            EXPECT_TRUE(d.alive);
            EXPECT_EQ(d.text, c.text);
            // Answers left by one read go out in a fixed preference; compare them unordered.
            EXPECT_EQ(SortedAnswers(d.answers), SortedAnswers(c.answers));
        }
    }
}

TEST(MccpPlain, AnswersComeOutV1FirstThenV2) {
    auto state = MccpNew();
    // Both offers arrive in one read, so both answers are queued before any is taken.
    const std::string chunk = offerV2 + offerV1;
    MccpReceive(state.get(), reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
    // MccpResponse hands out one queued answer per call, the v1 refusal before the v2 accept, and
    // an empty span once none are left.
    EXPECT_EQ(Bytes(MccpResponse(state.get())), refuseV1);
    EXPECT_EQ(Bytes(MccpResponse(state.get())), acceptV2);
    EXPECT_TRUE(MccpResponse(state.get()).empty());
}

TEST(MccpPlain, IacAtChunkEndIsHeldForTheNextChunk) {
    auto state = MccpNew();
    const std::string chunk = "abc" + iac;
    // The trailing IAC could start a command, so it is held back. MccpPending reports only the
    // three text bytes as ready.
    MccpReceive(state.get(), reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
    EXPECT_EQ(MccpPending(state.get()), 3u);
    // The empty chunk changes nothing. The two bytes that follow complete, with the held IAC, an
    // offer that is answered with acceptV2, and "rest" follows "abc" in the text.
    const Decoded d = Decode(*state, {"", "\xFB\x56rest"});
    EXPECT_EQ(d.text, "abcrest");
    EXPECT_EQ(d.answers, acceptV2);
}

// Offer, start and compressed data, cut at every position of the stream.
TEST(MccpStart, BothVersionsSurviveEveryChunkBoundary) {
    // One version's offer, start sequence, and the answer its offer must get.
    struct Version {
        const char* name;
        std::string offer;
        std::string start;
        std::string answer;
    };
    for (const Version& v :
         {Version{"v1", offerV1, startV1, acceptV1}, Version{"v2", offerV2, startV2, acceptV2}}) {
        SCOPED_TRACE(v.name);
        // A new DeflateWriter for each version, so the bytes after the start sequence begin a
        // fresh zlib stream.
        DeflateWriter z;
        // One write per statement: the order of deflate calls is the order of the bytes.
        std::string stream = "Welcome " + v.offer + "to" + v.start;
        stream += z.Write(" the \x1b[1mvale\x1b[0m\r\n");
        stream += z.Write("> ");
        const std::string expected = "Welcome to the \x1b[1mvale\x1b[0m\r\n> ";
        // Every cut from 0 to the full size inclusive, so the start sequence and the compressed
        // data are each split at every point.
        for (std::size_t at = 0; at <= stream.size(); ++at) {
            SCOPED_TRACE(at);
            const Decoded d = Decode(SplitAt(stream, at));
            EXPECT_EQ(d.text, expected);
            EXPECT_EQ(d.answers, v.answer);
        }
        // One byte per read as well, which splits the start sequence and every compressed byte
        // from the next.
        const Decoded d = Decode(OneByteChunks(stream));
        EXPECT_EQ(d.text, expected);
    }
}

TEST(MccpStart, CompressingOnlyAfterTheStartSequence) {
    auto state = MccpNew();
    EXPECT_FALSE(MccpCompressing(state.get()));
    // Offering alone leaves the decoder in plain mode. Only the start sequence switches it.
    Decode(*state, {offerV2});
    EXPECT_FALSE(MccpCompressing(state.get()));
    Decode(*state, {startV2});
    EXPECT_TRUE(MccpCompressing(state.get()));
}

// The end of a compressed stream, plain text, a new start and a new stream, all in one
// read and cut at every position: nothing after the end may be lost or misread.
TEST(MccpEnd, PlainTextAndRestartBehindTheEndOfAStream) {
    DeflateWriter first;
    DeflateWriter second;
    // first.Finish closes the first compressed stream. The plain text, the v1 offer and a second
    // startV2 after it must be read as plain bytes again, and the second stream is also finished
    // before "tail".
    std::string stream = "a" + offerV2 + startV2 + first.Finish("one ") + "plain " + offerV1 +
                         startV2 + second.Write("two ");
    stream += second.Finish("");
    stream += "tail";
    for (std::size_t at = 0; at <= stream.size(); ++at) {
        SCOPED_TRACE(at);
        auto state = MccpNew();
        const Decoded d = Decode(*state, SplitAt(stream, at));
        EXPECT_TRUE(d.alive);
        EXPECT_EQ(d.text, "aone plain two tail");
        // The v1 offer after v2 was negotiated is refused, as in plain mode.
        EXPECT_EQ(SortedAnswers(d.answers), SortedAnswers(acceptV2 + refuseV1));
        // After the second stream's end the decoder is back in plain mode.
        EXPECT_FALSE(MccpCompressing(state.get()));
    }
}

TEST(MccpEnd, StreamCanRestartInALaterChunk) {
    auto state = MccpNew();
    DeflateWriter first;
    // The finished stream ends inside this read, so the decoder leaves compressing before the next
    // chunk.
    Decoded d = Decode(*state, {offerV2 + startV2 + first.Finish("first\r\n")});
    EXPECT_EQ(d.text, "first\r\n");
    EXPECT_FALSE(MccpCompressing(state.get()));
    d = Decode(*state, {"between\r\n"});
    EXPECT_EQ(d.text, "between\r\n");
    DeflateWriter second;
    // A new start in a later read opens a new stream, and the decoder stays compressing since this
    // stream is not finished.
    d = Decode(*state, {startV2 + second.Write("second\r\n")});
    EXPECT_EQ(d.text, "second\r\n");
    EXPECT_TRUE(MccpCompressing(state.get()));
}

TEST(MccpCorrupt, GarbageAfterStartKillsTheDecoder) {
    auto state = MccpNew();
    // Bytes after the start that are not zlib make the first pump fail, so "more" is never fed.
    const Decoded d = Decode(*state, {offerV2 + startV2 + "this is not zlib", "more"});
    EXPECT_FALSE(d.alive);
    // The failure is reported once, as a status line.
    EXPECT_EQ(d.debug, std::vector<std::string>{"MCCP ERROR!"});
    EXPECT_TRUE(MccpError(state.get()));
    // After the error nothing is pending, MccpGet yields nothing, and even later plain input is
    // discarded.
    EXPECT_EQ(MccpPending(state.get()), 0u);
    std::uint8_t out[16];
    EXPECT_EQ(MccpGet(state.get(), out, sizeof out), 0u);
    const std::string later = "plain";
    MccpReceive(state.get(), reinterpret_cast<const std::uint8_t*>(later.data()), later.size());
    EXPECT_EQ(MccpPending(state.get()), 0u);
}

TEST(MccpCorrupt, CorruptionFoundWhileOutputIsTakenIsReported) {
    // Far more output than one inflate step, then a broken block in the same read.
    DeflateWriter z;
    // 100000 repeated bytes inflate to far more than one inflate step, so the four corrupt bytes
    // are reached only while output is still being taken out.
    std::string stream = offerV2 + startV2 + z.Write(std::string(100000, 'x'));
    stream += "\xFF\xFF\xFF\xFF";
    const Decoded d = Decode({stream});
    EXPECT_FALSE(d.alive);
    EXPECT_EQ(d.debug, std::vector<std::string>{"MCCP ERROR!"});
}

// A few kilobytes that inflate to many megabytes are handed out in bounded pieces and
// never make the decoder's buffers grow.
TEST(MccpBounds, DecompressionBombStaysInBoundedBuffers) {
    // 32 MiB of zero bytes made from 32 writes of 1 MiB. Z_NO_FLUSH lets the compressor pack them
    // tightly, and the final Z_SYNC_FLUSH makes all of it decodable.
    constexpr std::size_t total = 32u << 20;
    DeflateWriter z;
    std::string compressed;
    const std::string block(1u << 20, '\0');
    for (std::size_t i = 0; i < total / block.size(); ++i) {
        compressed += z.Write(block, Z_NO_FLUSH);
    }
    compressed += z.Write("", Z_SYNC_FLUSH);
    const std::string stream = offerV2 + startV2 + compressed;

    // A plain inflate of the same reads tells how much text each read makes available.
    z_stream reference{};
    ASSERT_EQ(inflateInit(&reference), Z_OK);
    std::size_t available = 0;
    auto inflateReference = [&](const std::string& bytes) {
        std::vector<Bytef> out(1u << 20);
        reference.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        reference.avail_in = static_cast<uInt>(bytes.size());
        // Inflates into a 1 MiB buffer until one call leaves room unused, which means zlib has
        // nothing more to give from the input so far.
        do {
            reference.next_out = out.data();
            reference.avail_out = static_cast<uInt>(out.size());
            inflate(&reference, Z_SYNC_FLUSH);
            available += out.size() - reference.avail_out;
        } while (reference.avail_out == 0);
    };

    auto state = MccpNew();
    std::size_t received = 0;
    bool allZero = true;
    // Reads of MCCP_PIECE_SIZE bytes. After each one, pending output may not exceed one inflate
    // step, and all of it is drained through MccpGet.
    for (std::size_t at = 0; at < stream.size(); at += MCCP_PIECE_SIZE) {
        const std::string chunk = stream.substr(at, MCCP_PIECE_SIZE);
        MccpReceive(state.get(), reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
        ASSERT_LE(MccpPending(state.get()), MCCP_INFLATE_STEP);
        std::uint8_t piece[MCCP_PIECE_SIZE];
        while (std::size_t n = MccpGet(state.get(), piece, sizeof piece)) {
            received += n;
            allZero = allZero && std::all_of(piece, piece + n, [](auto b) { return b == 0; });
        }
        // Text inflate can already produce must not wait for the next read.
        inflateReference(at == 0 ? chunk.substr(offerV2.size() + startV2.size()) : chunk);
        ASSERT_EQ(received, available);
        // Neither buffer grows past its initial capacity at any read, however much the input
        // inflates to.
        ASSERT_EQ(state->outCap, MCCP_INITIAL_CAPACITY);
        ASSERT_EQ(state->inCap, MCCP_INITIAL_CAPACITY);
    }
    inflateEnd(&reference);
    EXPECT_FALSE(MccpError(state.get()));
    EXPECT_EQ(received, total);
    EXPECT_TRUE(allZero);
}

TEST(MccpBounds, PiecesHandedOnNeverExceedOneRead) {
    DeflateWriter z;
    // 50000 bytes in one read still reach the callback in pieces of at most MCCP_PIECE_SIZE.
    const Decoded d = Decode({offerV2 + startV2 + z.Write(std::string(50000, 'y'))});
    EXPECT_EQ(d.text, std::string(50000, 'y'));
    EXPECT_LE(d.largestPiece, MCCP_PIECE_SIZE);
}

TEST(MccpStats, CountsCompressedAndInflatedBytes) {
    DeflateWriter z;
    const std::string text(20000, 'k');
    const std::string compressed = z.Write(text);
    auto state = MccpNew();
    // The compressed data is split after 10 bytes. The compressed counter must count only the
    // bytes after the start sequence across both reads, and the uncompressed counter the 20000
    // bytes they inflate to.
    Decode(*state, {offerV2 + startV2 + compressed.substr(0, 10), compressed.substr(10)});
    const MccpCounts counts = MccpStats(state.get());
    EXPECT_EQ(counts.compressedBytes, compressed.size());
    EXPECT_EQ(counts.uncompressedBytes, text.size());
}

} // namespace
