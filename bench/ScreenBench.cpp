// Throughput of the receive path into the screen, with a short and a long scrollback.

#include "MudText.h"

#include "connection/ChildView.h"
#include "platform/ByteSink.h"
#include "platform/PollEventLoop.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t SAMPLE_BYTES = 32u << 20;
constexpr std::size_t READ_SIZE = 2047;

class Quiet : public UiHost, public ByteSink {
public:
    void StatusLine(std::string_view) override {}
    void MessageBox(std::string_view, std::string_view) override {}
    long Send(const std::uint8_t*, std::size_t length) override {
        return static_cast<long>(length);
    }
};

const std::string& Sample() {
    static const std::string text = MakeMudText(SAMPLE_BYTES);
    return text;
}

void ReceivePath(benchmark::State& state) {
    const std::string& text = Sample();
    Quiet quiet;
    CZezConfig config;
    config.ScrollLines = std::to_string(state.range(0));
    CPollEventLoop loop(true);
    CChildView view(config, quiet, loop);
    view.AttachConnection(&quiet);
    std::size_t lines = 0;
    view.SetLineHook([&lines](const ScreenRecord&) { ++lines; });
    for (auto _ : state) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        for (std::size_t at = 0; at < text.size(); at += READ_SIZE) {
            view.HandleReceived(bytes + at, std::min(READ_SIZE, text.size() - at));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["lines"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(ReceivePath)->Arg(200)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
