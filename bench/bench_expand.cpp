// Expanding a large reaction: 4 KB of text with 20 variables, 5 conditions and 10 script
// commands, as a trigger would fire it.

#include "input/CommandPipeline.h"
#include "input/InputSession.h"
#include "input/Variables.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int VARIABLE_COUNT = 20;
constexpr int CONDITION_COUNT = 5;
constexpr int COMMAND_COUNT = 10;
constexpr std::size_t REACTION_SIZE = 4096;

// Serves the pipeline as both input session and UI host. Every line counts as fully sent and the
// session is always connected, so commands run as online while all output is dropped.
class NullSession : public InputSession, public UiHost {
public:
    int SendLine(std::string_view text, bool, bool) override {
        return static_cast<int>(text.size());
    }
    void ShowMessage(std::string_view, bool) override {}
    bool IsConnected() const override { return true; }
    void StatusLine(std::string_view) override {}
    void MessageBox(std::string_view, std::string_view) override {}
};

// Conditions first, then commands, then say lines naming va to vt in turn. The text is padded past
// 4096 and cut to exactly 4096, so the last line may end mid-word.
std::string MakeReaction() {
    std::string text;
    for (int i = 0; i < CONDITION_COUNT; ++i) {
        text +=
            "$if (@v" + std::string(1, static_cast<char>('a' + i)) + " > 10) {\nflee " + "%1\n}\n";
    }
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        // Odd i adds to count, even i writes a status log, five of each.
        text += i % 2 ? "$varadd count 1\n" : "$statuslog attack %2\n";
    }
    std::size_t v = 0;
    while (text.size() < REACTION_SIZE) {
        text += "say @v" + std::string(1, static_cast<char>('a' + v % VARIABLE_COUNT)) +
                " is the value and %1 hits %2 for some damage\n";
        ++v;
    }
    return text.substr(0, REACTION_SIZE);
}

void BM_ExpandReaction(benchmark::State& state) {
    CZezConfig config;
    NullSession session;
    CaptureSlots shared;
    CCommandPipeline pipe(config, session, session, shared);
    // The variables va to vt hold i * 3, so va is 0 and vt is 57.
    for (int i = 0; i < VARIABLE_COUNT; ++i) {
        SetVariable(config.vars, "v" + std::string(1, static_cast<char>('a' + i)), std::nullopt,
                    i * 3);
    }
    SetVariable(config.vars, "count", std::nullopt, 0);
    // Captures 1 and 2 give %1 and %2 their text.
    shared.Set(1, "the rat");
    shared.Set(2, "you");
    const std::string reaction = MakeReaction();
    // The output string is reused across iterations.
    std::string out;
    for (auto _ : state) {
        pipe.ExpandReaction(reaction, out);
        benchmark::DoNotOptimize(out.data());
    }
    // Each iteration expands one reaction of 4096 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(reaction.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ExpandReaction);

} // namespace
