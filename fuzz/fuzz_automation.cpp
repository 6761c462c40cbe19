// Arbitrary server bytes through the receive path with automation of every kind set up:
// display and command triggers with captures, echoes and delays, gags, hilites, the web
// tag and sound tags, time stamps. The same bytes, cut at line feeds into patterns and
// lines, check that a pattern list's literal index never leaves out a pattern that matches.

#include "NullPlatform.h"

#include "automation/PatternList.h"
#include "connection/ChildView.h"
#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t READ_SIZE = 2047;
constexpr std::uint8_t TAGS_BIT = 0x80;
constexpr std::uint8_t STAMP_BIT = 0x40;
constexpr std::uint8_t CHUNK_BITS = 0x3f;
constexpr std::size_t MAX_PATTERNS = 16;

TriggerRec Trigger(const char* pattern, const char* reaction) {
    TriggerRec trigger;
    trigger.pattern = pattern;
    trigger.reaction = reaction;
    return trigger;
}

void SetUpAutomation(CZezConfig& config) {
    TriggerRec route = Trigger("%1 tells you %2", "say %2");
    route.route = 2;
    TriggerRec echo = Trigger("say %1", "say %1");
    echo.echo = 1;
    TriggerRec replace = Trigger("^You %1", "");
    replace.replace = 1;
    replace.replaceText = "<%1>";
    TriggerRec sound = Trigger("%1%2bell", "");
    sound.playSound = 1;
    TriggerRec delayed = Trigger("%0 arrives", "greet %0");
    delayed.delay = 1;
    delayed.delaySecs = "1";
    TriggerRec multipass = Trigger("> ", "look");
    multipass.multipass = 1;
    for (const TriggerRec& trigger : {route, echo, replace, sound, delayed, multipass}) {
        config.triggers.push_front(trigger);
    }
    config.gags.push_front(GagRec{"spam%1"});
    config.hilites.push_front(HiliteRec{"^%1 hits", 0xFF, 0});
}

// The matches of the candidates the list picks, in order, against those of every pattern.
void CheckCandidates(std::string_view input) {
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= input.size();) {
        const std::size_t end = std::min(input.find('\n', at), input.size());
        parts.emplace_back(input.substr(at, end - at));
        at = end + 1;
    }
    const std::size_t patterns = std::min(MAX_PATTERNS, parts.size() / 2);
    std::list<GagRec> gags;
    for (std::size_t i = 0; i < patterns; ++i) {
        gags.push_back(GagRec{parts[i]});
    }
    CPatternList<GagRec> list;
    list.Refresh(gags, CPatternList<GagRec>::NO_SCAN);
    for (std::size_t l = patterns; l < parts.size(); ++l) {
        const std::string& line = parts[l];
        std::vector<std::size_t> picked;
        CaptureSlots pickedSlots;
        list.ForCandidates(line, [&](std::size_t i) {
            if (list.Match(i, line, pickedSlots)) {
                picked.push_back(i);
            }
            return true;
        });
        std::vector<std::size_t> every;
        CaptureSlots everySlots;
        for (std::size_t i = 0; i < patterns; ++i) {
            if (CCompiledPattern(parts[i]).Match(line, everySlots)) {
                every.push_back(i);
            }
        }
        if (picked != every) {
            std::abort();
        }
        for (std::size_t slot = 0; slot < CaptureSlots::COUNT; ++slot) {
            if (pickedSlots[slot] != everySlots[slot]) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte turns the tags and the time stamps on, and says how short the reads
    // are (0: full reads).
    const bool tags = data[0] & TAGS_BIT;
    const bool stamp = data[0] & STAMP_BIT;
    const std::size_t shortRead = data[0] & CHUNK_BITS;
    const std::size_t chunk = shortRead == 0 ? READ_SIZE : shortRead;
    ++data;
    --size;
    CheckCandidates({reinterpret_cast<const char*>(data), size});

    static NullPlatform platform;
    CZezConfig config;
    config.WebWin = tags ? 1 : 0;
    config.MSPActive = tags ? 1 : 0;
    config.ShowMSPTags = stamp ? 1 : 0;
    config.TimeStamp = stamp ? 1 : 0;
    config.ClientDebug = 1;
    config.ScrollLines = FUZZ_SCROLL_LINES;
    SetUpAutomation(config);
    CPollEventLoop loop(true);
    CChildView view(config, platform, loop);
    view.SetSoundPlayer(&platform);
    view.ApplySettings();
    view.AttachConnection(&platform);
    for (std::size_t at = 0; at < size; at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        if (view.HandleReceived(data + at, n) < 0) {
            break;
        }
    }
    view.Disconnect();
    return 0;
}
