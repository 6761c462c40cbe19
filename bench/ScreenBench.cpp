// Throughput of the receive path into the screen, with a short and a long scrollback.

#include "BenchSession.h"
#include "MudText.h"

#include "connection/ChildView.h"
#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"
#include "screen/Gmcp.h"
#include "screen/TelnetCodes.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>

namespace {

constexpr std::size_t SAMPLE_BYTES = 32u << 20;
constexpr std::size_t READ_SIZE = 2047;

const std::string& Sample() {
    static const std::string text = MakeMudText(SAMPLE_BYTES);
    return text;
}

void ReceivePath(benchmark::State& state) {
    const std::string& text = Sample();
    CQuietHost quiet;
    CZezConfig config;
    config.ScrollLines = std::to_string(state.range(0));
    CPollEventLoop loop(true);
    CLineCounter counter;
    CChildView view(config, quiet, loop);
    view.AttachConnection(&quiet);
    view.SetObserver(&counter);
    for (auto _ : state) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        for (std::size_t at = 0; at < text.size(); at += READ_SIZE) {
            view.HandleReceived(bytes + at, std::min(READ_SIZE, text.size() - at));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["lines"] =
        static_cast<double>(counter.lines) / static_cast<double>(state.iterations());
}

// The sample as a server with compression sends it: the offer, the start sequence and one
// deflate stream flushed every few lines, as a server flushes after each write.
const std::string& CompressedSample() {
    static const std::string stream = [] {
        const std::string& text = Sample();
        std::string out = "\xff\xfb\x56\xff\xfa\x56\xff\xf0";
        z_stream z{};
        deflateInit(&z, Z_DEFAULT_COMPRESSION);
        constexpr std::size_t WRITE_SIZE = 512;
        std::string buffer(WRITE_SIZE * 2 + 64, '\0');
        for (std::size_t at = 0; at < text.size(); at += WRITE_SIZE) {
            const std::size_t n = std::min(WRITE_SIZE, text.size() - at);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + at));
            z.avail_in = static_cast<uInt>(n);
            do {
                z.next_out = reinterpret_cast<Bytef*>(buffer.data());
                z.avail_out = static_cast<uInt>(buffer.size());
                deflate(&z, Z_SYNC_FLUSH);
                out.append(buffer.data(), buffer.size() - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        return out;
    }();
    return stream;
}

// Text shown per second when it arrives compressed.
void ReceivePathCompressed(benchmark::State& state) {
    const std::string& stream = CompressedSample();
    CQuietHost quiet;
    CZezConfig config;
    config.MCCP2 = 1;
    CPollEventLoop loop(true);
    CChildView view(config, quiet, loop);
    view.AttachConnection(&quiet);
    for (auto _ : state) {
        // A new connection: a fresh decoder for the stream's start sequence.
        view.AttachConnection(nullptr);
        view.AttachConnection(&quiet);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
        for (std::size_t at = 0; at < stream.size(); at += READ_SIZE) {
            view.HandleReceived(bytes + at, std::min(READ_SIZE, stream.size() - at));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Sample().size()));
    state.counters["compressed"] = static_cast<double>(stream.size());
}

// A server that trickles one long GMCP message: each read adds a few bytes to the held
// subnegotiation. Time per message, for reads of the given size.
void HeldSubnegotiation(benchmark::State& state) {
    constexpr std::size_t BODY_BYTES = 60000;
    const auto read = static_cast<std::size_t>(state.range(0));
    CQuietHost quiet;
    CZezConfig config;
    config.modern.Gmcp = 1;
    CPollEventLoop loop(true);
    CChildView view(config, quiet, loop);
    view.AttachConnection(&quiet);
    const std::string offer = TelnetCommand(WILL, TELOPT_GMCP);
    view.HandleReceived(reinterpret_cast<const std::uint8_t*>(offer.data()), offer.size());
    const std::string message = GmcpFrame("Char.Vitals " + std::string(BODY_BYTES, 'a'));
    for (auto _ : state) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
        for (std::size_t at = 0; at < message.size(); at += read) {
            view.HandleReceived(bytes + at, std::min(read, message.size() - at));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message.size()));
}

} // namespace

BENCHMARK(HeldSubnegotiation)->Arg(16)->Arg(2047)->Unit(benchmark::kMillisecond);
BENCHMARK(ReceivePathCompressed)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ReceivePath)->Arg(200)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
