/*
 * Sets the volume of the fight's effects and music, and keeps a rolling copy of the playing music
 * for drawing. Attaching hooks AudioProcessEffectLPF into a music slot's stream; the mixing thread
 * then runs it block by block, and it shifts the history rows and writes a smoothed row 0.
 * PR_sync_audio_tap hands the smoothing mode across threads. The processor only reads the buffer,
 * so the sound stays unchanged.
 */
#include "PROJECT.h"

std::atomic<float> tap_rebuff[PR_TAP_ROWS][PR_TAP_LENGTH];

static_assert(std::atomic<float>::is_always_lock_free, "the audio tap must not take locks on the mixing thread");
static_assert(std::atomic<int>::is_always_lock_free, "the audio tap must not take locks on the mixing thread");

// ---------------------------------------------------------------------------
// The fighting game's levels

void PR_set_zorb_sound_levels(float s_factor, float m_factor)
{
    for (int i = 200; i <= 215; ++i) FR_set_sfx_volume(i, s_factor * 0.25f);
    muzak[14].max_volume = m_factor * 0.25f;
    muzak[14].fade_rate = 0.005f;
}

// ---------------------------------------------------------------------------
// The audio tap. The processor runs on raylib's mixing thread. It shares with
// the main thread only atomics: the rows (read by the scenes) and the smoothing
// mode (published by the main thread each frame). The block counter
// demo_vars.scrolly_update is touched by the processor alone.

namespace {
std::atomic<int> tap_smoothing{0};
bool tap_attached[FR_MAX_MUSIC];

bool tap_slot_ready(int slot, const char* function)
{
    // The unsigned cast turns a negative slot into a huge number, so one comparison rejects both
    // ends.
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(FR_MAX_MUSIC)) {
        log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", function, slot);
        return false;
    }
    // raylib dereferences the stream's buffer without a check.
    const Music& m = muzak[slot].track;
    const bool stream = FR_mixer.in_use ? FR_mixer_has_music(slot) : m.stream.buffer != nullptr && IsMusicValid(m);
    if (!muzak[slot].loaded || !stream) {
        log("[ WARNING ] : %s: music slot %d holds no stream", function, slot);
        return false;
    }
    return true;
}
}  // namespace

void AudioProcessEffectLPF(void* buffer, unsigned int frames)
{
    // Every second block is captured.
    if (demo_vars.scrolly_update <= 0) {
        demo_vars.scrolly_update += 1;
        return;
    }
    demo_vars.scrolly_update = 0;
    if (!buffer) return;

    const float* in = static_cast<const float*>(buffer);
    // A block shorter than a row leaves the older values beyond count in place.
    const unsigned int count = frames < static_cast<unsigned int>(PR_TAP_LENGTH) ? frames : PR_TAP_LENGTH;
    const int mode = tap_smoothing.load(std::memory_order_relaxed);
    // No other data is published through these values, so relaxed order is enough; a reader may
    // still see a row that is part old block, part new.
    constexpr auto relaxed = std::memory_order_relaxed;
    for (unsigned int k = 0; k < count; ++k) {
        const float l = in[2 * k];
        const float h1 = tap_rebuff[1][k].load(relaxed);
        const float h2 = tap_rebuff[2][k].load(relaxed);
        const float h3 = tap_rebuff[3][k].load(relaxed);
        float shown;
        // With l = 0.8, h1 = 0.4, h2 = 0 and h3 = 0.4, mode 1 shows 0.6, while modes 2 and 3 both
        // show about 0.4.
        switch (mode) {
        case 1: shown = (l + h1) * 0.5f; break;
        case 2: shown = (h1 + l + h2) / 3.0f; break;
        case 3: shown = (h1 + l + h2 + h3) * 0.25f; break;
        default: shown = l; break;
        }
        tap_rebuff[0][k].store(shown, relaxed);
        tap_rebuff[4][k].store(h3, relaxed);
        tap_rebuff[3][k].store(h2, relaxed);
        tap_rebuff[2][k].store(h1, relaxed);
        tap_rebuff[1][k].store(l, relaxed);
    }
}

void PR_sync_audio_tap()
{
    tap_smoothing.store(PR_flags.smoothing, std::memory_order_relaxed);
}

void PR_attach_audio_tap(int music_slot)
{
    if (!tap_slot_ready(music_slot, "PR_attach_audio_tap")) return;
    // Comes before the early return, so attaching again still refreshes the mode.
    PR_sync_audio_tap();
    if (tap_attached[music_slot]) return;
    if (FR_mixer.in_use) FR_mixer_set_processor(music_slot, AudioProcessEffectLPF);
    else AttachAudioStreamProcessor(muzak[music_slot].track.stream, AudioProcessEffectLPF);
    tap_attached[music_slot] = true;
}

void PR_detach_audio_tap(int music_slot)
{
    if (!tap_slot_ready(music_slot, "PR_detach_audio_tap")) return;
    if (FR_mixer.in_use) FR_mixer_set_processor(music_slot, nullptr);
    else DetachAudioStreamProcessor(muzak[music_slot].track.stream, AudioProcessEffectLPF);
    // Clearing the flag lets a later attach hook the processor in again.
    tap_attached[music_slot] = false;
}
