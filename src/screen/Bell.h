#pragma once

#include <functional>

class CZezConfig;
class SoundPlayer;

// The terminal bell, whoever rings it (a BEL byte from the game, the bell script
// command): the BellWav sound when one is set, else a short tone; with VisualBell on the
// visual bell follows through showVisual.
void RingBell(const CZezConfig& config, SoundPlayer* sound,
              const std::function<void()>& showVisual);
