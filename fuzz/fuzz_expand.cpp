// Arbitrary text through the reaction expansion (captures, variables, conditions, script
// commands) and through the whole input pipeline, with aliases and variables defined.

#include "NullPlatform.h"

#include "connection/ChildView.h"
#include "input/CommandPipeline.h"
#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Repeat and speedwalk counts above 99 only reach their cap, which the tests cover, and make
// an input up to a hundred times slower; inputs with longer numbers are skipped so that a
// run measures robustness, not patience.
constexpr std::size_t MAX_DIGIT_RUN = 2;
constexpr std::size_t MAX_FUZZ_INPUT = 4096;

bool HasLongNumber(std::string_view text) {
    std::size_t run = 0;
    for (const char c : text) {
        run = (c >= '0' && c <= '9') ? run + 1 : 0;
        if (run > MAX_DIGIT_RUN) {
            return true;
        }
    }
    return false;
}

void Define(CZezConfig& config) {
    config.ClientDebug = 1;
    config.Speedwalk = 1;
    config.aliases = {
        {"go", "%1 %*\n"},
        {"loop", "x\n$alias \"loop\"\n"},
        {"cond", "$if (%1 > 3) { big %2\n}$if (\"%1\" ? \"abc\") {xin}\n"},
        {"vars", "$var n %1\n$varadd n %2\nsay @n @s\n"},
        {"walk", "2n%1"},
    };
    UserVarRec s;
    s.name = "s";
    s.strValue = "$bell @s";
    config.vars.push_back(s);
    UserVarRec n;
    n.type = UserVarRec::TYPE_NUMERIC;
    n.name = "hp";
    n.numValue = 20;
    config.vars.push_back(n);
    config.nicks.push_back({"gg", "go get"});
    config.triggerGroups.push_back({0, "g"});
    EventRec e;
    e.name = "tick";
    config.events.push_back(e);
    // Command files and logs go nowhere.
    config.SetProfile("/nonexistent-dez-fuzz", "p");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > MAX_FUZZ_INPUT) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (HasLongNumber(text)) {
        return 0;
    }
    static NullPlatform platform;
    CZezConfig config;
    config.ScrollLines = FUZZ_SCROLL_LINES;
    Define(config);
    CPollEventLoop loop(true);
    CChildView view(config, platform, loop);
    view.SetSoundPlayer(&platform);
    view.AttachConnection(&platform);

    // The first half fills the session's captures, the rest is a reaction.
    const std::size_t half = size / 2;
    CaptureSlots& shared = view.Captures();
    for (std::size_t i = 0; i < CaptureSlots::COUNT; ++i) {
        shared.Set(i, text.substr(i * half / CaptureSlots::COUNT, half / CaptureSlots::COUNT));
    }
    std::string out;
    view.ExpandReaction(text.substr(half), out);
    if (out.size() > 8191) {
        std::abort();
    }
    view.Input().ExpandReaction(text, out, &shared, false);
    view.SendInputText(text, true, true);
    view.DrainPendingLines();
    shared.Clear();
    return 0;
}
