// Lines per second through the receive path and the incoming-line automation, with no
// triggers, with a long list of triggers that never match, and with a shorter list of
// triggers made of the sample's common words, which many lines come close to and some match.

#include "BenchSession.h"
#include "MudText.h"

#include "connection/ChildView.h"
#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

constexpr std::size_t SAMPLE_BYTES = 4u << 20;
constexpr std::size_t READ_SIZE = 2047;
// Every fourth trigger also plays a sound, so it takes part in the display half too.
constexpr int DISPLAY_TRIGGER_EVERY = 4;

const std::string& Sample() {
    static const std::string text = MakeMudText(SAMPLE_BYTES);
    return text;
}

// Patterns built from the sample's own words, so that the lines come close without ever
// matching.
void AddNonMatchingTriggers(CZezConfig& config, int count) {
    constexpr std::array<const char*, 6> SHAPES = {
        "%1 tells you '%2 #'", "^The lantern # sways", "ravens nest # among %1",
        "%1 hits you # times", "^Old Brannoc asks #",  "bridge where #%1",
    };
    for (int i = 0; i < count; ++i) {
        std::string pattern = SHAPES[static_cast<std::size_t>(i) % SHAPES.size()];
        pattern.replace(pattern.find('#'), 1, std::to_string(i));
        TriggerRec trigger;
        trigger.pattern = pattern;
        trigger.reaction = "say never";
        trigger.playSound = i % DISPLAY_TRIGGER_EVERY == 0 ? 1 : 0;
        config.triggers.push_front(trigger);
    }
}

// Two adjacent words of the sample's descriptions and a third later on the line: nearly
// every line holds some of the words, and a few lines in a hundred match each pattern.
void AddCommonWordTriggers(CZezConfig& config, int count) {
    constexpr std::array<const char*, 12> WORDS = {"the",    "lantern", "sways",  "above",
                                                   "a",      "narrow",  "bridge", "where",
                                                   "ravens", "nest",    "among",  "crumbled"};
    constexpr std::size_t THIRD_STEP = 5;
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<std::size_t>(i);
        std::string pattern = std::string(WORDS[n % WORDS.size()]) + " " +
                              WORDS[(n / WORDS.size()) % WORDS.size()] + " %1 " +
                              WORDS[(n * THIRD_STEP + 1) % WORDS.size()];
        TriggerRec trigger;
        trigger.pattern = pattern;
        trigger.playSound = i % DISPLAY_TRIGGER_EVERY == 0 ? 1 : 0;
        config.triggers.push_front(trigger);
    }
}

void Receive(benchmark::State& state, void (*addTriggers)(CZezConfig&, int)) {
    const std::string& text = Sample();
    CQuietHost quiet;
    CZezConfig config;
    addTriggers(config, static_cast<int>(state.range(0)));
    CPollEventLoop loop(true);
    CChildView view(config, quiet, loop);
    view.AttachConnection(&quiet);
    CLineCounter counter;
    view.SetObserver(&counter);
    for (auto _ : state) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        for (std::size_t at = 0; at < text.size(); at += READ_SIZE) {
            view.HandleReceived(bytes + at, std::min(READ_SIZE, text.size() - at));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(counter.lines), benchmark::Counter::kIsRate);
}

void ReceiveWithTriggers(benchmark::State& state) {
    Receive(state, AddNonMatchingTriggers);
}

void ReceiveWithCommonWordTriggers(benchmark::State& state) {
    Receive(state, AddCommonWordTriggers);
}

} // namespace

BENCHMARK(ReceiveWithTriggers)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ReceiveWithCommonWordTriggers)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
