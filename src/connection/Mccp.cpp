#include "connection/Mccp.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

enum class SequenceMatch { None, Partial, Full };

// Compares the text at an IAC with a sequence over as many bytes as the text still has.
template <std::size_t N>
SequenceMatch CompareSequence(const std::uint8_t* text, std::size_t remaining,
                              const std::array<std::uint8_t, N>& sequence) {
    const std::size_t n = std::min(remaining, N);
    if (std::memcmp(text, sequence.data(), n) != 0) {
        return SequenceMatch::None;
    }
    return n == N ? SequenceMatch::Full : SequenceMatch::Partial;
}

// Grows a buffer by doubling its capacity until it covers what is needed, then resizes once.
void Reserve(std::vector<std::uint8_t>& buffer, std::size_t& capacity, std::size_t needed) {
    if (needed <= capacity) {
        return;
    }
    std::size_t grown = capacity;
    while (grown < needed) {
        grown *= 2;
    }
    buffer.resize(grown);
    capacity = grown;
}

void AppendOut(MccpState& s, const std::uint8_t* bytes, std::size_t length) {
    if (length == 0) {
        return;
    }
    Reserve(s.outBuf, s.outCap, s.outLen + length);
    std::memmove(s.outBuf.data() + s.outLen, bytes, length);
    s.outLen += length;
}

void AppendIn(MccpState& s, const std::uint8_t* bytes, std::size_t length) {
    if (length == 0) {
        return;
    }
    Reserve(s.inBuf, s.inCap, s.inLen + length);
    std::memmove(s.inBuf.data() + s.inLen, bytes, length);
    s.inLen += length;
}

bool StartInflate(MccpState& s) {
    auto stream = std::make_unique<z_stream>();
    *stream = z_stream{};
    if (inflateInit(stream.get()) != Z_OK) {
        return false;
    }
    s.stream.reset(stream.release());
    s.inflateFull = false;
    return true;
}

// Scans plain text for offers and a start sequence. The text is the bytes held back by
// the previous scan followed by the new bytes; it is compacted in place behind any output
// still waiting in outBuf. Returns true when a start sequence switched to compressed mode.
bool ScanPlain(MccpState& s, const std::uint8_t* bytes, std::size_t length) {
    const std::size_t begin = s.outLen;
    AppendOut(s, s.inBuf.data(), s.inLen);
    s.inLen = 0;
    AppendOut(s, bytes, length);

    std::uint8_t* text = s.outBuf.data();
    const std::size_t end = s.outLen;
    std::size_t read = begin;
    std::size_t write = begin;
    // The bytes from read to the end move to inBuf; the output stops where write is.
    auto keepRest = [&](std::size_t from) {
        s.outLen = write;
        AppendIn(s, text + from, end - from);
    };

    while (read < end) {
        const std::uint8_t* next =
            static_cast<const std::uint8_t*>(std::memchr(text + read, IAC, end - read));
        const std::size_t iac = next ? static_cast<std::size_t>(next - text) : end;
        std::memmove(text + write, text + read, iac - read);
        write += iac - read;
        read = iac;
        if (read == end) {
            break;
        }
        const std::size_t remaining = end - read;
        if (remaining >= 2 && text[read + 1] == IAC) {
            text[write++] = IAC;
            text[write++] = IAC;
            read += 2;
            continue;
        }
        SequenceMatch match = CompareSequence(text + read, remaining, OFFER_V1);
        if (match == SequenceMatch::Full) {
            s.respV1 = s.gotV2 ? -1 : 1;
            read += OFFER_V1.size();
            continue;
        }
        if (match == SequenceMatch::Partial) {
            keepRest(read);
            return false;
        }
        match = CompareSequence(text + read, remaining, OFFER_V2);
        if (match == SequenceMatch::Full) {
            s.respV2 = true;
            s.gotV2 = true;
            read += OFFER_V2.size();
            continue;
        }
        if (match == SequenceMatch::Partial) {
            keepRest(read);
            return false;
        }
        match = s.gotV2 ? CompareSequence(text + read, remaining, START_V2)
                        : CompareSequence(text + read, remaining, START_V1);
        if (match == SequenceMatch::Partial) {
            keepRest(read);
            return false;
        }
        if (match == SequenceMatch::Full) {
            keepRest(read + START_V2.size());
            if (!StartInflate(s)) {
                s.error = true;
                return false;
            }
            return true;
        }
        // Any other telnet command is passed on for the screen to interpret.
        text[write++] = text[read++];
    }
    s.outLen = write;
    return false;
}

// Inflates waiting input into the free space of outBuf, one bounded step per call. At the
// end of the compressed stream the input left over is plain text again and is scanned like
// a received chunk, so a new start sequence right behind the end is honoured.
void Decompress(MccpState& s) {
    while (s.stream && !s.error && (s.inLen > 0 || s.inflateFull)) {
        const std::size_t room = std::min(s.outCap - s.outLen, MCCP_INFLATE_STEP);
        if (room == 0) {
            return; // the caller takes output first; MccpGet resumes here
        }
        z_stream& z = *s.stream;
        z.next_in = s.inBuf.data();
        z.avail_in = static_cast<uInt>(s.inLen);
        z.next_out = s.outBuf.data() + s.outLen;
        z.avail_out = static_cast<uInt>(room);
        const int result = inflate(&z, Z_PARTIAL_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            if (result == Z_BUF_ERROR) {
                // No progress possible: wait for more input.
                s.inflateFull = false;
                return;
            }
            s.error = true;
            return;
        }
        const std::size_t consumed = s.inLen - z.avail_in;
        const std::size_t produced = room - z.avail_out;
        s.compressedBytes += consumed;
        s.uncompressedBytes += produced;
        std::memmove(s.inBuf.data(), s.inBuf.data() + consumed, s.inLen - consumed);
        s.inLen -= consumed;
        s.outLen += produced;
        s.inflateFull = z.avail_out == 0;
        if (result == Z_OK) {
            return;
        }
        s.stream.reset();
        s.inflateFull = false;
        const std::vector<std::uint8_t> rest(s.inBuf.begin(),
                                             s.inBuf.begin() + static_cast<long>(s.inLen));
        s.inLen = 0;
        if (!ScanPlain(s, rest.data(), rest.size())) {
            return;
        }
    }
}

} // namespace

void MccpInflateEnd::operator()(z_stream_s* stream) const {
    inflateEnd(stream);
    delete stream;
}

std::unique_ptr<MccpState> MccpNew() {
    return std::make_unique<MccpState>();
}

void MccpDelete(std::unique_ptr<MccpState>& state) {
    state.reset();
}

void MccpReceive(MccpState* state, const std::uint8_t* bytes, std::size_t length) {
    if (!state || state->error) {
        return;
    }
    if (state->stream) {
        AppendIn(*state, bytes, length);
        Decompress(*state);
        return;
    }
    if (ScanPlain(*state, bytes, length)) {
        Decompress(*state);
    }
}

std::size_t MccpPending(const MccpState* state) {
    return state && !state->error ? state->outLen : 0;
}

std::size_t MccpGet(MccpState* state, std::uint8_t* buffer, std::size_t size) {
    if (!state || state->error || state->outLen == 0) {
        return 0;
    }
    const std::size_t count = std::min(size, state->outLen);
    std::memcpy(buffer, state->outBuf.data(), count);
    std::memmove(state->outBuf.data(), state->outBuf.data() + count, state->outLen - count);
    state->outLen -= count;
    Decompress(*state);
    return count;
}

bool MccpError(const MccpState* state) {
    return state && state->error;
}

std::span<const std::uint8_t> MccpResponse(MccpState* state) {
    if (!state) {
        return {};
    }
    if (state->respV1 == 1) {
        state->respV1 = 0;
        return ACCEPT_V1;
    }
    if (state->respV1 == -1) {
        state->respV1 = 0;
        return REFUSE_V1;
    }
    if (state->respV2) {
        state->respV2 = false;
        return ACCEPT_V2;
    }
    return {};
}

bool MccpCompressing(const MccpState* state) {
    return state && state->stream != nullptr;
}

MccpCounts MccpStats(const MccpState* state) {
    if (!state) {
        return {0, 0};
    }
    return {state->compressedBytes, state->uncompressedBytes};
}
