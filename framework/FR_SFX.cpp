#include "FRAMEWORK.h"

Sound sample[FR_MAX_SAMPLES];

float FR_sfx_pitch(float frequency)
{
    return frequency < 0.0f ? 0.8f + FR_quick_rand_f(0.4f) : frequency;
}

void FR_play_sfx(int slot, float frequency)
{
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(FR_MAX_SAMPLES)) {
        log("[ TRAP ] : %s called to play SFX from invalid slot. Slot = %d", "FR_play_sfx", slot);
        return;
    }
    // raylib ignores both calls on a slot that holds no sound.
    SetSoundPitch(sample[slot], FR_sfx_pitch(frequency));
    PlaySound(sample[slot]);
}
