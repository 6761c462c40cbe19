/*
 * Plays the bell sound through the player, choosing the BellWav file over the tone only when that
 * setting is non-empty; a null player skips the sound, but the visual bell still runs.
 */
#include "screen/Bell.h"

#include "platform/SoundPlayer.h"
#include "profile/ZezConfig.h"

namespace {

constexpr int BELL_TONE_HZ = 37;
constexpr int BELL_TONE_MS = 37;

} // namespace

void RingBell(const CZezConfig& config, SoundPlayer* sound,
              const std::function<void()>& showVisual) {
    if (sound != nullptr) {
        if (!config.BellWav.empty()) {
            sound->PlayFile(config.BellWav);
        } else {
            sound->Beep(BELL_TONE_HZ, BELL_TONE_MS);
        }
    }
    if (config.VisualBell && showVisual) {
        showVisual();
    }
}
