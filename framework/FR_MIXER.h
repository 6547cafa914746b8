// The offline mixer: when the show is rendered into a video, its sounds and
// music are mixed here, by the program, in step with the frames, instead of by
// the audio device. It mixes as raylib's device mixer does: every playing
// sound and stream, each at its volume, resampled to the output rate by its
// pitch, put in the middle of the stereo field, summed; a stream may carry a
// processor that sees its blocks before they are mixed. Main thread only.
#pragma once
#include <memory>

#include "FRAMEWORK.h"

constexpr int FR_MIX_RATE = 48000;         // output sample frames per second
constexpr int FR_MIX_FRAME_RATE = 60;      // video frames per second
constexpr int FR_MIX_BLOCK = 400;          // frames a stream processor sees at a time
// raylib's pan law at the centre: each channel at 0.5 x (3 - 0.5^2) / 2.
constexpr float FR_MIX_CENTRE_LEVEL = 0.6875f;

// Decoded sound: interleaved float samples, 1 or 2 channels.
struct FR_pcm_struct {
    std::vector<float> samples;
    int channels = 0;
    int rate = 0;
    int64_t frames = 0;
};
using FR_pcm_ref = std::shared_ptr<const FR_pcm_struct>;

using FR_stream_processor = void (*)(void* buffer, unsigned int frames);

// One playing thing: a sound slot's or a music slot's.
struct FR_voice_struct {
    FR_pcm_ref pcm;           // what plays (a sound keeps its data while it plays, even when its slot is reloaded)
    bool playing = false;
    bool paused = false;
    bool looping = false;
    uint64_t position = 0;    // in source frames, 32.32 fixed point
    float volume = 1.0f;
    float pitch = 1.0f;
    FR_stream_processor processor = nullptr;
};

struct FR_mixer_struct {
    bool in_use = false;                  // the show's audio goes through this mixer
    FR_pcm_ref sound_pcm[FR_MAX_SAMPLES];  // what each sample slot holds
    FR_voice_struct sound[FR_MAX_SAMPLES];
    FR_voice_struct music[FR_MAX_MUSIC];
    int64_t frames_mixed = 0;             // output frames so far
};
extern FR_mixer_struct FR_mixer;

// Empties the mixer; in_use says whether the show's audio goes through it.
void FR_mixer_reset(bool in_use);

// A decoded copy of a wave (8, 16 or 32 bits, 1 or 2 channels); null for an
// empty or unusable wave.
FR_pcm_ref FR_pcm_from_wave(const Wave& wave);
FR_pcm_ref FR_pcm_from_samples(std::vector<float> samples, int channels, int rate);

// Sample slots 0..255 (others are ignored).
void FR_mixer_set_sound(int slot, FR_pcm_ref pcm);  // the next play of the slot plays this
void FR_mixer_play_sound(int slot, float pitch);    // from the start, at the slot's volume
void FR_mixer_set_sound_volume(int slot, float volume);
bool FR_mixer_sound_playing(int slot);

// Music slots 0..31: a looping stream, stopped at its start.
void FR_mixer_set_music(int slot, FR_pcm_ref pcm);
bool FR_mixer_has_music(int slot);
void FR_mixer_set_processor(int slot, FR_stream_processor processor);  // null takes it off
// The music handler's stream calls, on the mixer's streams.
extern const FR_music_driver_struct FR_mixer_music_driver;

// Output frames that belong to video frame n: n x rate / fps rounded down,
// taken from (n + 1) x rate / fps, so that no fraction is ever lost.
int FR_mix_frames_for(int64_t video_frame);
// Mixes the next `frames` output frames into out (stereo, interleaved; out is
// overwritten) and moves every playing voice on.
void FR_mix(float* out, int frames);
// Float samples to 16-bit, clipped to full scale as the device does.
void FR_mix_to_s16(const float* in, int16_t* out, int samples);
