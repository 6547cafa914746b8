// Music slots: up to 32 streamed tracks, each with a small state machine for
// fading in, playing, fading out and pausing, stepped once per frame.
#pragma once
#include "FRAMEWORK.h"

// Slot states.
enum {
    FR_MUSIC_STOPPED = 0,
    FR_MUSIC_FADING_IN = 2,
    FR_MUSIC_PLAYING = 3,
    FR_MUSIC_PAUSED = 4,
    FR_MUSIC_FADING_OUT = 6,
};

extern music_struct muzak[FR_MAX_MUSIC];

// The stream calls in use: raylib's, unless a test put its own in.
extern FR_music_driver_struct FR_music_driver;
void FR_music_use_raylib();

// Every slot stopped, looping, not loaded, at full level, fading out at 0.01 a frame.
void FR_init_music();

// Each takes a slot 0..31; any other value is logged and ignored.
void FR_start_music(int slot);     // play at its level from where it is
void FR_rewind_music(int slot);    // play at its level from the start
void FR_fade_music_in(int slot);   // play, rising from silence
void FR_resume_music(int slot);    // rise again from the current level
void FR_fade_music_out(int slot);  // fall at fade_rate a frame, then pause
// Every playing slot starts to fade out; slots still fading in are left alone.
void FR_fade_all_music();

// Once per frame: feeds the streams and steps the fades.
void FR_music_handler();
// The same for a frame of the given length (the simulated streams of the tests
// advance by it; raylib's streams keep the audio device's own clock).
void FR_music_handler_by(float frame_seconds);
