// zlib's own inflate speed on a compressed stream read from a file: the ceiling for the
// client's compressed receive path. Output goes into one reused buffer, as a client's
// would; the best of a few runs is printed in MB/s of inflated text.
//
//   inflate_bench STREAM_FILE

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr std::size_t OUTPUT_SIZE = 64 * 1024;
constexpr int RUNS = 5;
constexpr double BYTES_PER_MB = 1e6;

// Inflates the whole stream once; returns the inflated size, or -1 on a zlib error.
long long InflateOnce(std::vector<unsigned char>& input) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return -1;
    }
    std::vector<unsigned char> output(OUTPUT_SIZE);
    stream.next_in = input.data();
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: inflate_bench STREAM_FILE\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::vector<unsigned char> input((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    if (input.empty()) {
        std::fprintf(stderr, "inflate_bench: cannot read %s\n", argv[1]);
        return 2;
    }
    double best = 0;
    long long inflated = 0;
    for (int run = 0; run < RUNS; ++run) {
        const auto start = std::chrono::steady_clock::now();
        inflated = InflateOnce(input);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (inflated < 0) {
            std::fprintf(stderr, "inflate_bench: the stream is corrupt\n");
            return 1;
        }
        best = run == 0 ? took.count() : std::min(best, took.count());
    }
    std::printf("inflate_mb_s=%.0f inflated_mb=%.1f compressed_mb=%.1f\n",
                static_cast<double>(inflated) / best / BYTES_PER_MB,
                static_cast<double>(inflated) / BYTES_PER_MB,
                static_cast<double>(input.size()) / BYTES_PER_MB);
    return 0;
}
