#pragma once

#include "screen/TelnetCodes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct z_stream_s;

// The server's offers, our answers and the start sequences of compressed output.
inline constexpr std::array<std::uint8_t, 3> OFFER_V1 = TelnetTriple(WILL, TELOPT_MCCP1);
inline constexpr std::array<std::uint8_t, 3> ACCEPT_V1 = TelnetTriple(DO, TELOPT_MCCP1);
inline constexpr std::array<std::uint8_t, 3> REFUSE_V1 = TelnetTriple(DONT, TELOPT_MCCP1);
inline constexpr std::array<std::uint8_t, 5> START_V1 = {IAC, SB, TELOPT_MCCP1, WILL, SE};
inline constexpr std::array<std::uint8_t, 3> OFFER_V2 = TelnetTriple(WILL, TELOPT_MCCP2);
inline constexpr std::array<std::uint8_t, 3> ACCEPT_V2 = TelnetTriple(DO, TELOPT_MCCP2);
inline constexpr std::array<std::uint8_t, 5> START_V2 = {IAC, SB, TELOPT_MCCP2, IAC, SE};

// Buffers start at this size and grow by doubling.
inline constexpr std::size_t MCCP_INITIAL_CAPACITY = 4096;
// Inflate never writes more than this in one step, so that a small compressed chunk that
// expands enormously is handed out piece by piece instead of in one huge buffer.
inline constexpr std::size_t MCCP_INFLATE_STEP = 4096;

struct MccpInflateEnd {
    void operator()(z_stream_s* stream) const;
};

// The decoder of one connection. It watches the plain stream for the server's offers and
// start sequence, removes them, remembers the answers to send and inflates everything
// after a start sequence until the compressed stream ends.
struct MccpState {
    // Non-null while compressed data is being decoded.
    std::unique_ptr<z_stream_s, MccpInflateEnd> stream;
    // Compressed input not yet inflated; in plain mode, bytes held back at a chunk end.
    std::vector<std::uint8_t> inBuf = std::vector<std::uint8_t>(MCCP_INITIAL_CAPACITY);
    std::size_t inLen = 0;
    std::size_t inCap = MCCP_INITIAL_CAPACITY;
    // Decoded (or plain) text ready for the caller.
    std::vector<std::uint8_t> outBuf = std::vector<std::uint8_t>(MCCP_INITIAL_CAPACITY);
    std::size_t outLen = 0;
    std::size_t outCap = MCCP_INITIAL_CAPACITY;
    // A zlib error happened; the decoder is dead.
    bool error = false;
    // 0 nothing to answer, 1 answer ACCEPT_V1, -1 answer REFUSE_V1.
    int respV1 = 0;
    bool respV2 = false;
    // The server has offered version 2; version 1 is refused from then on.
    bool gotV2 = false;
    std::uint64_t compressedBytes = 0;
    std::uint64_t uncompressedBytes = 0;
    // The last inflate step filled its output space, so zlib may still hold output even
    // when no input is left.
    bool inflateFull = false;
};

struct MccpCounts {
    std::uint64_t compressedBytes;
    std::uint64_t uncompressedBytes;
};

std::unique_ptr<MccpState> MccpNew();
// Ends the inflate stream if there is one and frees the state.
void MccpDelete(std::unique_ptr<MccpState>& state);
// Feeds one chunk as it came off the socket; ignored once the decoder is dead.
void MccpReceive(MccpState* state, const std::uint8_t* bytes, std::size_t length);
// Bytes of output waiting; 0 when there is no state or it is dead.
std::size_t MccpPending(const MccpState* state);
// Copies up to size bytes of output and returns the count; inflating then continues into
// the room that was freed.
std::size_t MccpGet(MccpState* state, std::uint8_t* buffer, std::size_t size);
bool MccpError(const MccpState* state);
// The next answer to send, cleared as it is returned; empty when there is none.
std::span<const std::uint8_t> MccpResponse(MccpState* state);
bool MccpCompressing(const MccpState* state);
MccpCounts MccpStats(const MccpState* state);
