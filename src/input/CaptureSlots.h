#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The ten capture slots %0 to %9. Pattern matches fill the session's set; alias expansion
// fills a private one. A slot holds at most SLOT_MAX characters: longer text is cut.
struct CaptureSlots {
    static constexpr std::size_t COUNT = 10;
    static constexpr std::size_t SLOT_MAX = 254;

    void Set(std::size_t index, std::string_view text) {
        if (index < COUNT) {
            texts[index].assign(text.substr(0, SLOT_MAX));
        }
    }
    const std::string& operator[](std::size_t index) const { return texts[index]; }
    void Clear() {
        for (std::string& s : texts) {
            s.clear();
        }
    }

    std::array<std::string, COUNT> texts;
};
