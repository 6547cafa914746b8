/*
 * Renders sounds and music into float stereo blocks in software, with all state held in the global
 * FR_mixer. Decoded data becomes a shared, constant FR_pcm_struct; sounds copy a reference into
 * their voice when played, while a music slot's voice holds its own from the time it is set.
 * FR_mix cuts the output into blocks and sends each voice through mix_voice, which resamples, runs
 * the processor, scales and adds. Playback position advances only through this mixing, so timing
 * follows the frames asked for rather than a clock. A slot needs its data before a play call can
 * start it.
 */
#include <algorithm>
#include <cmath>

#include "FRAMEWORK.h"

FR_mixer_struct FR_mixer;

namespace {
constexpr double FIXED_ONE = 4294967296.0;  // 1.0 in 32.32 fixed point

// The unsigned cast folds both range tests into one: slot -1 becomes 4294967295 and fails.
bool sound_slot_ok(int slot)
{
    return static_cast<unsigned>(slot) < static_cast<unsigned>(FR_MAX_SAMPLES);
}
bool music_slot_ok(int slot)
{
    return static_cast<unsigned>(slot) < static_cast<unsigned>(FR_MAX_MUSIC);
}

void stop_voice(FR_voice_struct& v)
{
    v.playing = false;
    v.paused = false;
    v.position = 0;
}

// How far a voice moves through its source for one output frame.
uint64_t step_of(const FR_voice_struct& v)
{
    // A 24000 Hz source at pitch 1 moves half a source frame per output frame: 24000 x 2^32 /
    // 48000 = 2147483648.
    return static_cast<uint64_t>(std::llround(static_cast<double>(v.pcm->rate) * static_cast<double>(v.pitch) *
                                               FIXED_ONE / FR_MIX_RATE));
}

// Renders up to n frames of a playing voice into buf (stereo, before its
// volume); returns how many it made. A voice that is not looping stops at the
// end of its source.
int render_voice(FR_voice_struct& v, float* buf, int n)
{
    const FR_pcm_struct& pcm = *v.pcm;
    // The high 32 bits of a position are the source frame and the low 32 the fraction, so the
    // length is shifted to the same scale for comparison.
    const uint64_t end = static_cast<uint64_t>(pcm.frames) << 32;
    const uint64_t step = step_of(v);
    const float* s = pcm.samples.data();
    const bool mono = pcm.channels == 1;
    int k = 0;
    for (; k < n; ++k) {
        if (v.position >= end) {
            // The zero test also keeps the modulo below from dividing by zero for an empty looping
            // source.
            if (!v.looping || end == 0) break;
            // The remainder keeps the overshoot, so a loop whose step does not land exactly on the
            // end stays in time.
            v.position %= end;
        }
        const int64_t i = static_cast<int64_t>(v.position >> 32);
        int64_t j = i + 1;
        // The last frame has no successor: a loop blends it towards frame 0, a one-shot holds it,
        // and neither reads past the samples.
        if (j >= pcm.frames) j = v.looping ? 0 : i;
        const float t = static_cast<float>(static_cast<double>(v.position & 0xffffffffu) / FIXED_ONE);
        if (mono) {
            const float a = s[i], b = s[j];
            // Linear interpolation: with a = 0.2, b = 0.6 and t = 0.25 both channels get 0.3.
            buf[2 * k] = buf[2 * k + 1] = a + (b - a) * t;
        } else {
            for (int c = 0; c < 2; ++c) {
                const float a = s[2 * i + c], b = s[2 * j + c];
                buf[2 * k + c] = a + (b - a) * t;
            }
        }
        v.position += step;
    }
    // Stops a one-shot in the same block that used up its source, so FR_mixer_sound_playing turns
    // false at once and not a block later.
    if (!v.looping && v.position >= end) stop_voice(v);
    return k;
}

// Adds one voice's next n frames into out.
void mix_voice(FR_voice_struct& v, float* out, int n)
{
    // n must not exceed FR_MIX_BLOCK, the size of the local buffer; FR_mix cuts its work to fit.
    if (!v.playing || v.paused || !v.pcm) return;
    float block[2 * FR_MIX_BLOCK];
    const int got = render_voice(v, block, n);
    if (got <= 0) return;
    // The processor sees the block before volume is applied, so fading a track does not change
    // what it receives. A one-shot's last block may be shorter than FR_MIX_BLOCK.
    if (v.processor) v.processor(block, static_cast<unsigned int>(got));
    const float level = v.volume * FR_MIX_CENTRE_LEVEL;
    for (int k = 0; k < 2 * got; ++k) out[k] += block[k] * level;
}

// The music handler's calls.
void mx_play(int slot)
{
    FR_voice_struct& v = FR_mixer.music[slot];
    if (!v.pcm) return;
    // The position is kept, so this resumes a paused stream where it was; after mx_stop, which
    // zeroes the position, it starts from the beginning.
    v.playing = true;
    v.paused = false;
}
void mx_stop(int slot)
{
    stop_voice(FR_mixer.music[slot]);
}
void mx_pause(int slot)
{
    if (FR_mixer.music[slot].pcm) FR_mixer.music[slot].paused = true;
}
void mx_update(int, float)
{
    // The mixer moves the streams on as it mixes, frame by frame.
}
void mx_rewind(int slot)
{
    FR_mixer.music[slot].position = 0;
}
void mx_set_volume(int slot, float volume)
{
    FR_mixer.music[slot].volume = volume;
}
bool mx_is_playing(int slot)
{
    const FR_voice_struct& v = FR_mixer.music[slot];
    return v.pcm && v.playing && !v.paused;
}
float mx_time_played(int slot)
{
    const FR_voice_struct& v = FR_mixer.music[slot];
    if (!v.pcm || v.pcm->rate <= 0) return 0.0f;
    // Seconds of source, whatever the pitch: position 22050 x 2^32 at 44100 Hz gives 0.5. Between
    // mixes a loop may stand at or just past its end, as it wraps when its next frame is rendered.
    return static_cast<float>(static_cast<double>(v.position) / FIXED_ONE / v.pcm->rate);
}
float mx_time_length(int slot)
{
    const FR_voice_struct& v = FR_mixer.music[slot];
    if (!v.pcm || v.pcm->rate <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(v.pcm->frames) / v.pcm->rate);
}
}  // namespace

// The entries are matched by position, so their order must follow the members of
// FR_music_driver_struct.
const FR_music_driver_struct FR_mixer_music_driver = {
    mx_play, mx_stop, mx_pause, mx_update, mx_rewind, mx_set_volume, mx_is_playing, mx_time_played, mx_time_length,
};

void FR_mixer_reset(bool in_use)
{
    for (FR_pcm_ref& p : FR_mixer.sound_pcm) p.reset();
    for (FR_voice_struct& v : FR_mixer.sound) v = FR_voice_struct{};
    for (FR_voice_struct& v : FR_mixer.music) v = FR_voice_struct{};
    FR_mixer.frames_mixed = 0;
    FR_mixer.in_use = in_use;
}

FR_pcm_ref FR_pcm_from_samples(std::vector<float> samples, int channels, int rate)
{
    if ((channels != 1 && channels != 2) || rate <= 0 || samples.size() < static_cast<size_t>(channels)) return nullptr;
    auto pcm = std::make_shared<FR_pcm_struct>();
    // An incomplete last frame is cut off: 5 stereo floats make 2 frames and 4 samples. The check
    // above guarantees at least one frame.
    pcm->frames = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
    samples.resize(static_cast<size_t>(pcm->frames) * static_cast<size_t>(channels));
    pcm->samples = std::move(samples);
    pcm->channels = channels;
    pcm->rate = rate;
    return pcm;
}

FR_pcm_ref FR_pcm_from_wave(const Wave& wave)
{
    if (!IsWaveValid(wave) || (wave.channels != 1 && wave.channels != 2)) return nullptr;
    float* raw = LoadWaveSamples(wave);
    if (!raw) return nullptr;
    const size_t count = static_cast<size_t>(wave.frameCount) * wave.channels;
    // The samples are copied so that raylib's buffer can be released here; the result no longer
    // depends on the wave.
    std::vector<float> samples(raw, raw + count);
    UnloadWaveSamples(raw);
    return FR_pcm_from_samples(std::move(samples), static_cast<int>(wave.channels), static_cast<int>(wave.sampleRate));
}

void FR_mixer_set_sound(int slot, FR_pcm_ref pcm)
{
    if (!sound_slot_ok(slot)) return;
    // A voice already playing holds its own reference and finishes the old data, but the volume
    // and pitch resets below reach it immediately.
    FR_mixer.sound_pcm[slot] = std::move(pcm);
    // A new sound starts at full volume and normal pitch, as a new raylib sound does.
    FR_mixer.sound[slot].volume = 1.0f;
    FR_mixer.sound[slot].pitch = 1.0f;
}

void FR_mixer_play_sound(int slot, float pitch)
{
    if (!sound_slot_ok(slot)) return;
    FR_voice_struct& v = FR_mixer.sound[slot];
    // A pitch of zero or less keeps the slot's last pitch. A positive one is stored even when the
    // slot is empty, until FR_mixer_set_sound resets it.
    if (pitch > 0.0f) v.pitch = pitch;
    if (!FR_mixer.sound_pcm[slot]) return;
    v.pcm = FR_mixer.sound_pcm[slot];
    v.looping = false;
    v.position = 0;
    v.playing = true;
    v.paused = false;
}

void FR_mixer_set_sound_volume(int slot, float volume)
{
    if (sound_slot_ok(slot)) FR_mixer.sound[slot].volume = volume;
}

bool FR_mixer_sound_playing(int slot)
{
    return sound_slot_ok(slot) && FR_mixer.sound[slot].playing && !FR_mixer.sound[slot].paused;
}

void FR_mixer_set_music(int slot, FR_pcm_ref pcm)
{
    if (!music_slot_ok(slot)) return;
    FR_voice_struct& v = FR_mixer.music[slot];
    // This also clears the volume, position and processor, so a processor has to be set after the
    // music, not before.
    v = FR_voice_struct{};
    v.pcm = std::move(pcm);
    v.looping = true;
}

bool FR_mixer_has_music(int slot)
{
    return music_slot_ok(slot) && FR_mixer.music[slot].pcm != nullptr;
}

void FR_mixer_set_processor(int slot, FR_stream_processor processor)
{
    if (music_slot_ok(slot)) FR_mixer.music[slot].processor = processor;
}

int FR_mix_frames_for(int64_t video_frame)
{
    const int64_t r = FR_MIX_RATE, f = FR_MIX_FRAME_RATE;
    // Subtracting two rounded-down totals carries fractions forward. Here each frame gets 800; at
    // 44100 and 24 the first two would get 1837 and 1838, together exactly 3675.
    return static_cast<int>((video_frame + 1) * r / f - video_frame * r / f);
}

void FR_mix(float* out, int frames)
{
    std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    // An 800-frame request is mixed as two blocks of 400; a last partial block is simply shorter.
    for (int at = 0; at < frames; at += FR_MIX_BLOCK) {
        const int n = std::min(FR_MIX_BLOCK, frames - at);
        float* o = out + 2 * at;
        for (FR_voice_struct& v : FR_mixer.sound) mix_voice(v, o, n);
        for (FR_voice_struct& v : FR_mixer.music) mix_voice(v, o, n);
    }
    FR_mixer.frames_mixed += frames;
}

void FR_mix_to_s16(const float* in, int16_t* out, int samples)
{
    for (int i = 0; i < samples; ++i) {
        // Clamping comes before the conversion because summed voices can exceed 1.0, which would
        // not fit 16 bits. Full scale maps to 32767 and -32767.
        const float x = std::clamp(in[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lrint(x * 32767.0f));
    }
}
