// The show's audio: the fighting game's sound levels and the audio tap that
// captures the playing music for the waveform scenes.
#pragma once
#include <atomic>

#include "PROJECT.h"

// Capture rows of the audio tap, one value per position of a sample block.
// Row 0 is what the scenes draw; rows 1 to 4 hold the raw left channel of the
// last four captured blocks. Written on the audio device's mixing thread and
// read on the main thread, so every value is an atomic float (read it as a
// plain float: tap_rebuff[0][k]).
constexpr int PR_TAP_ROWS = 5;
constexpr int PR_TAP_LENGTH = 32767;
extern std::atomic<float> tap_rebuff[PR_TAP_ROWS][PR_TAP_LENGTH];

// The fight's sound effects (sample slots).
enum {
    PR_SFX_HIT = 200,
    PR_SFX_DASH = 201,
    PR_SFX_GRENADE_THROW = 202,
    PR_SFX_DIVE = 203,
    PR_SFX_DIVE_SLAM = 204,
    PR_SFX_LAUNCH = 205,
    PR_SFX_DEATH_SHOWER = 206,
    PR_SFX_SHOT = 207,
    PR_SFX_SHIELD_UP = 208,
    PR_SFX_SHIELD_BLOCK = 210,
    PR_SFX_SHIELD_BREAK = 211,
    PR_SFX_STUN = 212,
    PR_SFX_DODGE = 213,
    PR_SFX_EXPLOSION_BOOM = 214,
    PR_SFX_EXPLOSION_DEBRIS = 215,
};

// The fighting game's levels: effects 200..215 at s_factor * 0.25, the fight
// music (slot 14) at m_factor * 0.25 with a slow fade.
void PR_set_zorb_sound_levels(float s_factor, float m_factor);

// The stream processor (raylib's audio-stream processor: interleaved float
// stereo frames). Captures every second block into the rows; never changes
// what is played.
void AudioProcessEffectLPF(void* buffer, unsigned int frames);

// Hook the tap into, or out of, music slot 0..31's stream. A slot whose stream
// did not load is left alone. Attaching twice attaches once.
void PR_attach_audio_tap(int music_slot);
void PR_detach_audio_tap(int music_slot);
// Once per frame: hands PR_flags.smoothing to the tap.
void PR_sync_audio_tap();
