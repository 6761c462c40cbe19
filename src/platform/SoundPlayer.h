#pragma once

#include <string_view>

// Plays sounds for the core: files asynchronously, short tones, and stops them all.
class SoundPlayer {
public:
    // What starting the external player reports; the codes name the reason it failed.
    static constexpr int PLAYER_STARTED = 0;
    static constexpr int PLAYER_FILE_NOT_FOUND = 2;
    static constexpr int PLAYER_ACCESS_DENIED = 5;
    static constexpr int PLAYER_NOT_AVAILABLE = 1155;

    virtual ~SoundPlayer() = default;

    // The wave player: a new file replaces the one playing.
    virtual void PlayFile(std::string_view path) = 0;
    virtual void Beep(int hz, int ms) = 0;
    // Every sound: waves, tones and the external player.
    virtual void StopAll() = 0;

    // The external player for sound files that are not waves; a new one replaces the one
    // running. PLAYER_STARTED, or the reason it could not start.
    virtual int StartPlayer(std::string_view path, bool /*minimized*/) {
        PlayFile(path);
        return PLAYER_STARTED;
    }
    // Whether the external player still runs.
    virtual bool PlayerRunning() const { return false; }
    // Waves and tones only; the external player goes on.
    virtual void StopWaves() { StopAll(); }
};
