#pragma once

#include "platform/ByteSink.h"
#include "platform/SoundPlayer.h"
#include "platform/UiHost.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The scroll-back of a fuzzed session: a page and a half. A session builds five screens
// (the main one and the route windows' halves) for every input, and at the default size
// filling them cost more than the input itself; a short buffer also reaches the
// scroll-back's wrap sooner.
inline constexpr const char* FUZZ_SCROLL_LINES = "40";

// The platform around a fuzzed session: every send succeeds, questions get a fixed
// answer, nothing is shown or played.
class NullPlatform : public UiHost, public ByteSink, public SoundPlayer {
public:
    void StatusLine(std::string_view) override {}
    void MessageBox(std::string_view, std::string_view) override {}
    std::optional<std::string> AskText(std::string_view, std::string_view) override {
        return std::string("fuzzrec");
    }
    long Send(const std::uint8_t*, std::size_t length) override {
        return static_cast<long>(length);
    }
    void PlayFile(std::string_view) override {}
    void Beep(int, int) override {}
    void StopAll() override {}
};
