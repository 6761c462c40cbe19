#pragma once

#include <string_view>

// Plays sounds for the core: files asynchronously, short tones, and stops them all.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    virtual void PlayFile(std::string_view path) = 0;
    virtual void Beep(int hz, int ms) = 0;
    virtual void StopAll() = 0;
};
