#pragma once

#include "platform/ByteSink.h"
#include "platform/SoundPlayer.h"
#include "platform/UiHost.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
