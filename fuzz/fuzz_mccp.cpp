// Arbitrary server bytes, in arbitrary chunk sizes, through the MCCP decoder: offers,
// start sequences, inflate, the end of a stream and whatever follows it. Memory must stay
// bounded however much the data claims to expand.

#include "connection/Mccp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t MAX_CHUNK = 2047;
constexpr std::size_t PIECE = 2047;
// Plain text behind the end of a stream lands after a full inflate step; either buffer
// stays within a few reads' worth.
constexpr std::size_t MAX_CAPACITY = 4 * MCCP_INITIAL_CAPACITY;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first two bytes choose the chunk size and whether compression is on from the start.
    const std::size_t chunk = 1 + (data[0] | (data[1] & 0x07) << 8) % MAX_CHUNK;
    const bool startCompressed = data[1] & 0x80;
    data += 2;
    size -= 2;

    auto state = MccpNew();
    if (startCompressed) {
        MccpReceive(state.get(), OFFER_V2.data(), OFFER_V2.size());
        MccpReceive(state.get(), START_V2.data(), START_V2.size());
    }
    std::uint8_t piece[PIECE];
    for (std::size_t at = 0; at < size && !MccpError(state.get()); at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        MccpReceive(state.get(), data + at, n);
        if (MccpPending(state.get()) > MCCP_INFLATE_STEP + MAX_CHUNK + START_V2.size()) {
            std::abort();
        }
        while (!MccpResponse(state.get()).empty()) {
        }
        while (MccpPending(state.get()) > 0) {
            if (MccpGet(state.get(), piece, sizeof piece) > sizeof piece) {
                std::abort();
            }
        }
        if (state->outCap > MAX_CAPACITY || state->inCap > MAX_CAPACITY) {
            std::abort();
        }
    }
    MccpDelete(state);
    return 0;
}
