// Sound-effect slots: up to 256 preloaded sounds, played fire-and-forget.
#pragma once
#include "FRAMEWORK.h"

extern Sound sample[FR_MAX_SAMPLES];

// Plays sample[slot] (0..255) at the given pitch; a negative frequency picks a
// random pitch in [0.8, 1.2). The pitch stays set on the sound for later plays.
void FR_play_sfx(int slot, float frequency);
// The pitch FR_play_sfx uses for a frequency argument.
float FR_sfx_pitch(float frequency);
// Sets the level of sample[slot] (0..255) for its plays from now on.
void FR_set_sfx_volume(int slot, float volume);
// A decoded wave made into the sound of sample slot `slot`: a raylib Sound to
// put in sample[slot], or, when the offline mixer plays the show's audio
// (rendering a video), the mixer's copy, with an empty Sound returned. The
// caller still owns the wave.
Sound FR_sound_from_wave(int slot, const Wave& wave);

// Bounds for a loose WAV file (the boot sound) before raylib decodes it: a
// header claiming a tiny sample rate would otherwise be resampled to the
// device's rate into gigabytes.
constexpr int FR_WAV_MIN_RATE = 8000;
constexpr int FR_WAV_MAX_RATE = 192000;
constexpr double FR_WAV_MAX_SECONDS = 60.0;
constexpr size_t FR_WAV_MAX_BYTES = 32u << 20;
// Checks a RIFF/WAVE file's header: a "fmt " chunk of PCM (8, 16, 24 or 32
// bits), IEEE float (32 bits) or their extensible form; 1 or 2 channels; a
// sample rate within the bounds above; a "data" chunk that lies within the
// bytes and lasts at most FR_WAV_MAX_SECONDS. Returns nullptr when it is
// sound, otherwise what is wrong (a fixed text, or one kept in a static
// buffer until the next call).
const char* FR_check_wav_header(const unsigned char* bytes, size_t size);
