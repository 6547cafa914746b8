// Sound-effect slots: up to 256 preloaded sounds, played fire-and-forget.
#pragma once
#include "FRAMEWORK.h"

extern Sound sample[FR_MAX_SAMPLES];

// Plays sample[slot] (0..255) at the given pitch; a negative frequency picks a
// random pitch in [0.8, 1.2). The pitch stays set on the sound for later plays.
void FR_play_sfx(int slot, float frequency);
// The pitch FR_play_sfx uses for a frequency argument.
float FR_sfx_pitch(float frequency);
