// The reusable engine: records shared by every framework unit, then the units.
// Source files include this header (or PROJECT.h), not the unit headers.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "raylib.h"

constexpr int FR_MAX_TIMERS = 148;
constexpr int FR_MAX_ACTORS = 2048;
constexpr int FR_MAX_MUSIC = 32;
constexpr int FR_MAX_SAMPLES = 256;
constexpr int FR_MAX_QUEUE = 256;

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

// The stream calls the music handler makes, one slot at a time. The program
// drives raylib's music streams (FR_music_use_raylib); tests put a simulated
// stream behind the handler and step it with their own frame clock.
struct FR_music_driver_struct {
    void (*play)(int slot);
    void (*stop)(int slot);
    void (*pause)(int slot);
    void (*update)(int slot, float frame_seconds);  // feed the stream for one frame
    void (*rewind)(int slot);
    void (*set_volume)(int slot, float volume);
    bool (*is_playing)(int slot);
    float (*time_played)(int slot);  // seconds
    float (*time_length)(int slot);  // seconds
};

// Parameters of the sound-effect form being rendered (the .sfs file's fields).
struct FM_form {
    bool filter_on;       // kept with the form; does not affect synthesis
    int wave_type;        // 0 square, 1 sawtooth, 2 sine, 3 noise
    float base_freq;      // start frequency
    float freq_limit;     // minimum frequency; above 0, reaching it ends the sound
    float freq_ramp;      // frequency slide
    float freq_dramp;     // slide of the slide
    float duty;           // square duty
    float duty_ramp;      // duty sweep
    float vib_strength;   // vibrato depth
    float vib_speed;      // vibrato speed
    float vib_delay;      // kept with the form; not used by synthesis
    float env_attack;     // envelope lengths
    float env_sustain;
    float env_decay;
    float env_punch;      // sustain punch
    float lpf_resonance;  // low-pass
    float lpf_freq;       // exactly 1 switches the low-pass off
    float lpf_ramp;
    float hpf_freq;       // high-pass
    float hpf_ramp;
    float pha_offset;     // phaser
    float pha_ramp;
    float repeat_speed;   // 0 = no repeat
    float arp_speed;      // 1 = no arpeggio
    float arp_mod;
};

// The synthesizer's running state while a form renders.
struct FM_synth {
    float master_vol;
    float sound_vol;      // stored in version-102 forms
    bool playing_sample;
    int phase;
    double fperiod, fmaxperiod, fslide, fdslide;
    int period;
    float square_duty, square_slide;
    int env_stage, env_time;
    int env_length[3];
    float env_vol;
    float fphase, fdphase;
    int iphase;
    float phaser_buffer[1024];
    int ipp;
    float noise_buffer[32];
    float fltp, fltdp, fltw, fltw_d, fltdmp, fltphp, flthp, flthp_d;
    float vib_phase, vib_speed, vib_amp;
    int rep_time, rep_limit;
    int arp_time, arp_limit;
    double arp_mod;
    int wav_bits;         // 16
    int wav_freq;         // 44100
    int file_sampleswritten;
    float filesample;
    int fileacc;
};

// xoshiro256 state of the shared random generator.
struct FR_rand_struct {
    uint64_t s0, s1, s2, s3;
};

// One job of the load queue: an archive entry and where its result goes.
struct FR_queue_entry {
    int type;                   // job type (FR_LOAD_*); -1 = empty
    int stack_slot;             // archive index
    int muzak_slot;             // music slot of a music job
    unsigned char* load_buffer; // the entry's bytes, read by the worker
    bool active;                // queued and not finished
    char filename[80];          // empty for archive jobs
    Texture2D* _tex;
    Image* _img;
    Music* _mus;
    Sound* _snd;
    Font* _fon;
};

// The background load queue: one worker thread per entry, worked in order.
struct FR_queue_struct {
    int state;                     // 0 start a worker, 1 worker running, 2 worker joined
    pthread_t thread_id;           // the current worker
    bool thread_live;              // thread_id names a created thread not yet joined
    std::atomic<bool> is_loaded;   // the worker produced a result
    std::atomic<bool> is_finished; // the worker's last act
    Image load_image;              // decoded picture handed to the main thread
    const char* load_error;        // why the worker produced nothing, or nullptr
    bool active;                   // an entry is pending
    int index;                     // entry being processed
    int load_size;                 // byte length of the entry being read
    int total_items;               // entries queued since FR_init_queue
    int items_left;                // entries not yet finished
    float bar_last, bar_len, bar_gain;  // progress bar of the boot screen
    FR_queue_entry entry[FR_MAX_QUEUE];
};

#include "FR_LOG.h"
#include "FR_UTILITY.h"
#include "FR_TIMER.h"
#include "FR_INIT.h"
#include "FR_MUSIC.h"
#include "FR_SFX.h"
#include "FR_IRQ_LOAD.h"
#include "FR_NOISE.h"
#include "FR_FM_SYNTH.h"
#include "FR_RAYLIB.h"
#include "FR_COLOR.h"
#include "FR_PIXEL.h"
