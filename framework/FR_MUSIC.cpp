/*
 * Runs the music slots as state machines on top of a replaceable table of stream calls. The
 * commands mostly set a slot's state and level in muzak; FR_music_handler_by then carries the
 * state out on the stream, frame after frame. Everything past the raylib wrappers goes through
 * FR_music_driver, so the same logic can drive other streams. FR_init_music must come before a
 * slot is marked loaded, because it clears that flag, and the handler passes over slots that are
 * not loaded.
 */
#include "FRAMEWORK.h"

music_struct muzak[FR_MAX_MUSIC];

// ---------------------------------------------------------------------------
// raylib's streams. A slot whose stream failed to load holds an empty Music;
// raylib dereferences the stream's buffer in some calls (seeking among them),
// so every call is skipped for a stream that is not there.

namespace {
bool stream_ready(int slot)
{
    const Music& m = muzak[slot].track;
    return m.stream.buffer != nullptr && IsMusicValid(m);
}

void rl_play(int slot)
{
    if (stream_ready(slot)) PlayMusicStream(muzak[slot].track);
}
void rl_stop(int slot)
{
    if (stream_ready(slot)) StopMusicStream(muzak[slot].track);
}
void rl_pause(int slot)
{
    if (stream_ready(slot)) PauseMusicStream(muzak[slot].track);
}
void rl_update(int slot, float)
{
    // raylib streams play from small buffers that this call refills; without regular calls the
    // music runs dry. The frame length is ignored because the audio device keeps the time.
    if (stream_ready(slot)) UpdateMusicStream(muzak[slot].track);
}
void rl_rewind(int slot)
{
    if (stream_ready(slot)) SeekMusicStream(muzak[slot].track, 0.0f);
}
void rl_set_volume(int slot, float volume)
{
    if (stream_ready(slot)) SetMusicVolume(muzak[slot].track, volume);
}
bool rl_is_playing(int slot)
{
    return stream_ready(slot) && IsMusicStreamPlaying(muzak[slot].track);
}
float rl_time_played(int slot)
{
    return stream_ready(slot) ? GetMusicTimePlayed(muzak[slot].track) : 0.0f;
}
float rl_time_length(int slot)
{
    return stream_ready(slot) ? GetMusicTimeLength(muzak[slot].track) : 0.0f;
}

constexpr FR_music_driver_struct raylib_driver = {
    rl_play, rl_stop, rl_pause, rl_update, rl_rewind, rl_set_volume, rl_is_playing, rl_time_played, rl_time_length,
};

// Shared guard of the slot commands: a bad slot is logged under the caller's name, and the caller
// returns before indexing muzak. Negative slots fail too, as the cast turns them into large
// numbers.
bool slot_ok(int slot, const char* function)
{
    if (static_cast<unsigned>(slot) < static_cast<unsigned>(FR_MAX_MUSIC)) return true;
    log("[ ERROR ] : Invalid track provided to %s  track = %d", function, slot);
    return false;
}
}  // namespace

FR_music_driver_struct FR_music_driver = raylib_driver;

void FR_music_use_raylib()
{
    FR_music_driver = raylib_driver;
}

// ---------------------------------------------------------------------------
// Slot commands

void FR_init_music()
{
    for (music_struct& m : muzak) {
        m.state = FR_MUSIC_STOPPED;
        m.repeat = true;
        m.loaded = false;
        m.position = 0.0f;
        m.volume = 1.0f;
        m.max_volume = 1.0f;
        m.fade_rate = 0.01f;
        m.pitch = 1.0f;
    }
}

void FR_start_music(int slot)
{
    if (!slot_ok(slot, "FR_start_music")) return;
    music_struct& m = muzak[slot];
    // The level sent is the fade position times the slot's ceiling: volume 0.5 with max_volume 0.8
    // plays at 0.4. It is set before play so that the stream does not start at an old level.
    FR_music_driver.set_volume(slot, m.volume * m.max_volume);
    FR_music_driver.play(slot);
    m.state = FR_MUSIC_PLAYING;
}

void FR_rewind_music(int slot)
{
    if (!slot_ok(slot, "FR_rewind_music")) return;
    music_struct& m = muzak[slot];
    FR_music_driver.rewind(slot);
    FR_music_driver.set_volume(slot, m.volume * m.max_volume);
    FR_music_driver.play(slot);
    m.state = FR_MUSIC_PLAYING;
}

void FR_fade_music_in(int slot)
{
    if (!slot_ok(slot, "FR_fade_music_in")) return;
    music_struct& m = muzak[slot];
    // The stream is silenced before it plays: otherwise the mixer would play
    // at the old level until the next frame's handler lowers it.
    m.volume = 0.0f;
    FR_music_driver.set_volume(slot, 0.0f);
    FR_music_driver.play(slot);
    m.state = FR_MUSIC_FADING_IN;
}

void FR_resume_music(int slot)
{
    if (!slot_ok(slot, "FR_resume_music")) return;
    // Only the state changes; the handler's fade-in step restarts the paused stream. The volume is
    // kept, so resuming at 0.4 takes about 60 frames to reach full level.
    muzak[slot].state = FR_MUSIC_FADING_IN;
}

void FR_fade_music_out(int slot)
{
    if (!slot_ok(slot, "FR_fade_music_out")) return;
    muzak[slot].state = FR_MUSIC_FADING_OUT;
}

void FR_fade_all_music()
{
    for (music_struct& m : muzak)
        if (m.state == FR_MUSIC_PLAYING) m.state = FR_MUSIC_FADING_OUT;
}

// ---------------------------------------------------------------------------
// The handler. Fades move by a fixed amount each frame: fading in always takes
// 100 frames from silence, fading out takes 1 / fade_rate frames.

void FR_music_handler()
{
    FR_music_handler_by(FR_frame_time());
}

void FR_music_handler_by(float frame_seconds)
{
    // The table is read by reference, so it should not be swapped in the middle of a pass.
    const FR_music_driver_struct& d = FR_music_driver;
    for (int i = 0; i < FR_MAX_MUSIC; ++i) {
        music_struct& m = muzak[i];
        if (!m.loaded || m.state > FR_MUSIC_FADING_OUT) continue;
        switch (m.state) {
        case FR_MUSIC_STOPPED:
            // Asking first keeps a stopped slot from sending a stop on every frame.
            if (d.is_playing(i)) d.stop(i);
            break;
        case FR_MUSIC_FADING_IN:
            m.volume = static_cast<float>(static_cast<double>(m.volume) + 0.01);
            // Capped at 1 so that rounding cannot carry the level above max_volume; the state
            // moves on in the same frame.
            if (m.volume >= 1.0f) {
                m.volume = 1.0f;
                m.state = FR_MUSIC_PLAYING;
            }
            d.set_volume(i, m.volume * m.max_volume);
            // Restarts a stream left paused by an earlier fade-out, after its new level has been
            // set.
            if (!d.is_playing(i)) d.play(i);
            d.update(i, frame_seconds);
            break;
        case FR_MUSIC_PLAYING: {
            // While the state is PLAYING, a stream that was halted some other way is started again
            // here. To keep it quiet, change the state.
            if (!d.is_playing(i)) d.play(i);
            d.update(i, frame_seconds);
            const float length = d.time_length(i);
            // A one-time track ends at 98.5% of its length: 200 seconds stop at 197. A looping
            // stream wraps back to its start, so waiting for the exact end could miss it. The
            // length test avoids dividing by zero.
            if (!m.repeat && length > 0.0f && d.time_played(i) / length >= 0.985f) {
                d.stop(i);
                // Without this change the PLAYING case would start the track again on the next
                // frame.
                m.state = FR_MUSIC_STOPPED;
            }
            break;
        }
        case FR_MUSIC_PAUSED:
            // The first frame in this state pauses the stream; later frames just update it.
            if (d.is_playing(i)) d.pause(i);
            else d.update(i, frame_seconds);
            break;
        case FR_MUSIC_FADING_OUT: {
            float v = m.volume - m.fade_rate;
            if (v <= 0.0f) {
                m.volume = 0.0f;
                // The stream is silent from this frame but still running; the PAUSED case pauses
                // it on the next one. The stored volume of 0 makes a later resume rise from
                // silence.
                m.state = FR_MUSIC_PAUSED;
                v = 0.0f;
            } else {
                m.volume = v;
            }
            d.set_volume(i, v * m.max_volume);
            d.update(i, frame_seconds);
            break;
        }
        default:
            break;  // 1 and 5 do nothing
        }
    }
}
