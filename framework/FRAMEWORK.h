// The reusable engine: records shared by every framework unit, then the units.
// Source files include this header (or PROJECT.h), not the unit headers.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "raylib.h"

constexpr int FR_MAX_TIMERS = 148;
constexpr int FR_MAX_ACTORS = 2048;
constexpr int FR_MAX_MUSIC = 32;
constexpr int FR_MAX_SAMPLES = 256;

// Framework state: running flags, screen geometry, tick counter, clocks.
struct FR_flags_struct {
    bool running;          // the show is live; behaviours run only while set
    bool total_lockdown;   // freezes behaviours and destruction hooks
    bool actor_cam_3D;     // actors are projected through the 3D camera
    unsigned int time_stamp;  // logic ticks since start
    int puppet;            // actor slot of the viewer's actor
    int total_actors;      // actors copied into the draw snapshot
    int quake_duration;    // screen shake: ticks left
    int quake_magnitude;   // screen shake: largest offset in pixels
    int screen_w, screen_h;  // logical frame
    int OS_w, OS_h;        // window
    int pixel_size;        // coarse pixel of pixel-art effects
    int OS_scaling;        // logical frame to window
    float aspect_ratio;
    float screen_size[2];  // for shader uniforms
    float orbital_speed;   // 3D camera orbit speed
    float global_speed;    // multiplier on every clock
    float delta;           // soft-timer clock: last frame in seconds
    float delta_factor;    // soft-timer clock: last frame in 60 Hz frames
    float timing_leftover; // soft-timer clock: fractional step carried over
    int last_updates;      // soft-timer steps run this frame
    int run_hours, run_mins, run_secs, run_ms;  // running time from timer 147
};

// One soft timer.
struct timer_struct {
    bool en;        // enabled
    bool tt;        // live in the last step
    bool dn;        // finished
    bool tick;      // wrapped or turned in the last live step
    bool repeat;    // repeating mode
    bool pingpong;  // up-and-down mode
    bool once;      // with pingpong: one swing, then done
    int acc;        // the count
    int span;       // the limit; negative = inert
    int delay;      // prescaler: the count moves every delay + 1 live steps
    int int_delay;  // prescaler counter
    int int_dir;    // 0 = counting up, otherwise down
};

// One music slot: a stream and its fade state machine.
struct music_struct {
    Music track;       // the stream
    bool repeat;       // loops; otherwise stopped at 98.5% played
    bool loaded;       // the slot holds a stream
    int state;         // 0 stopped, 2 fading in, 3 playing, 4 paused, 6 fading out
    float position;
    float volume;      // fade level 0..1
    float max_volume;  // the slot's level: stream volume = volume * max_volume
    float fade_rate;   // level lost per frame while fading out
    float pitch;
};

// xoshiro256 state of the shared random generator.
struct FR_rand_struct {
    uint64_t s0, s1, s2, s3;
};

#include "FR_LOG.h"
#include "FR_UTILITY.h"
#include "FR_TIMER.h"
#include "FR_INIT.h"
#include "FR_MUSIC.h"
#include "FR_SFX.h"
#include "FR_RAYLIB.h"
#include "FR_COLOR.h"
#include "FR_PIXEL.h"
