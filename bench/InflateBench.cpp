// zlib's own inflate speed on a compressed stream read from a file (the ceiling for the
// client's compressed receive path), and the client's MCCP decoder on the same stream:
// the offer, the start sequence and the stream fed in reads of the socket's size, the text taken in
// the pieces the screen gets. The best of a few runs is printed in MB/s of inflated text.
//
//   inflate_bench STREAM_FILE

#include "BenchSession.h"

#include "connection/Mccp.h"
#include "connection/MccpPump.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

namespace {

constexpr std::size_t OUTPUT_SIZE = 64 * 1024;
constexpr int RUNS = 5;
constexpr double BYTES_PER_MB = 1e6;
// One read of the game socket.
constexpr std::size_t READ_SIZE = 2047;

// Inflates the whole stream once; returns the inflated size, or -1 on a zlib error.
long long InflateOnce(const std::vector<unsigned char>& input) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return -1;
    }
    std::vector<unsigned char> output(OUTPUT_SIZE);
    // zlib takes the input as non-const but only reads it.
    stream.next_in = const_cast<unsigned char*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    long long total = 0;
    int status = Z_OK;
    while (status == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0)) {
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        status = inflate(&stream, Z_SYNC_FLUSH);
        total += static_cast<long long>(output.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    return (status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR) ? total : -1;
}

// The client's decoder over the whole stream; returns the text it handed on, or -1.
long long DecodeOnce(const std::vector<unsigned char>& input) {
    CQuietHost quiet;
    std::unique_ptr<MccpState> state = MccpNew();
    long long total = 0;
    const auto sendRaw = [](std::span<const std::uint8_t>) {};
    const auto handOn = [&total](std::span<const std::uint8_t> text) {
        total += static_cast<long long>(text.size());
    };
    if (!MccpPump(*state, OFFER_V2.data(), OFFER_V2.size(), quiet, sendRaw, handOn) ||
        !MccpPump(*state, START_V2.data(), START_V2.size(), quiet, sendRaw, handOn)) {
        return -1;
    }
    for (std::size_t at = 0; at < input.size(); at += READ_SIZE) {
        const std::size_t n = std::min(READ_SIZE, input.size() - at);
        if (!MccpPump(*state, input.data() + at, n, quiet, sendRaw, handOn)) {
            return -1;
        }
    }
    return total;
}

// The best time of a few runs of one pass; false when a pass fails.
template <class Pass> bool Best(Pass pass, double& seconds, long long& bytes) {
    for (int run = 0; run < RUNS; ++run) {
        const auto start = std::chrono::steady_clock::now();
        bytes = pass();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (bytes < 0) {
            return false;
        }
        seconds = run == 0 ? took.count() : std::min(seconds, took.count());
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: inflate_bench STREAM_FILE\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<unsigned char> input((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (input.empty()) {
        std::fprintf(stderr, "inflate_bench: cannot read %s\n", argv[1]);
        return 2;
    }
    double inflateSeconds = 0;
    long long inflated = 0;
    double decodeSeconds = 0;
    long long decoded = 0;
    if (!Best([&] { return InflateOnce(input); }, inflateSeconds, inflated) ||
        !Best([&] { return DecodeOnce(input); }, decodeSeconds, decoded)) {
        std::fprintf(stderr, "inflate_bench: the stream is corrupt\n");
        return 1;
    }
    std::printf("inflate_mb_s=%.0f mccp_decode_mb_s=%.0f inflated_mb=%.1f compressed_mb=%.1f\n",
                static_cast<double>(inflated) / inflateSeconds / BYTES_PER_MB,
                static_cast<double>(decoded) / decodeSeconds / BYTES_PER_MB,
                static_cast<double>(inflated) / BYTES_PER_MB,
                static_cast<double>(input.size()) / BYTES_PER_MB);
    return 0;
}
