// The reusable engine: records shared by every framework unit, then the units.
// Source files include this header, not the unit headers.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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
    int debug_actor;       // slot whose drawing is logged and outlined, -1 = none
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

// What the project hands the framework: the functions the actor pool and the
// behaviour engine call back into. The project fills FR_hooks at start-up;
// tests put fakes in. A hook left null is skipped.
struct FR_hooks_struct {
    void (*sort_prep)();                // FR_sort_actors, before the keys: project the snapshot to the screen
    void (*draw_actor)(int slot);       // FR_merge_actors: draw one selected snapshot actor
    int (*spawn_on_destruct)(int who);  // FR_destroy_actor while the show runs, before the reset
    int (*behaviors)(int who, int slot);  // behaviour ids 101 and up; returns the slots to skip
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

// One attack or vulnerability rectangle of an actor.
struct FR_hitbox_struct {
    bool active;
    int advanced;              // 1 advanced attack, 0 basic (2 grenade)
    int priority;
    int owner;                 // slot of the owning actor, -1 none
    int lifespan;              // ticks left
    int facing;                // owner's facing when the box was set
    unsigned int time_stamp;   // tick counter when set
    float power;
    Rectangle area;            // relative to the owner, unscaled sprite pixels
};

// One sprite actor of the pool. Logic writes `actors`; drawing reads `snapshot`,
// which carries only the fields drawing needs (see FR_take_snapshot).
struct FR_actor_struct {
    Vector3 pos;               // x right, y down the screen (depth), z height
    Vector3 path;              // per-tick displacement; a fighter's velocity
    Vector3 target;
    Vector2 scr_p;             // screen position, computed on the snapshot
    Vector2 scr_s;             // second projected point, computed on the snapshot
    Texture2D tex;             // sprite sheet
    FR_hitbox_struct hit_box;
    FR_hitbox_struct contact_box;
    Color tint;
    int timer;                 // free counter for scene logic
    bool active;               // drawn and sorted
    bool ethereal;
    bool two_pass;
    bool shadow;               // cell (0, 0) drawn under the actor
    bool horizon_fade;         // fades out near the top of the screen
    bool invert_collision;
    bool fbo;                  // tex is a render target (stored upside down)
    bool scalable;             // shrinks toward the top of the screen
    int projection;            // 0 normal, 1 fixed scale, other: pseudo-3D
    int sheet;
    int owner;                 // slot this actor belongs to, -1 none
    int id;                    // free index (a letter, a tentacle number)
    int type;                  // 0 = free slot
    int team;
    int lives;
    int mode;                  // 0 invisible, 1 normal, 2 glow, 3 subtractive
    int state;
    int mass;
    int model;                 // nonzero: the fighter movement model drives it
    int hint;
    int oriented;              // slot this actor turns toward, -1 none
    int x_jitter;              // ticks of horizontal shaking left
    int x_offset;              // screen pixels
    int y_offset;              // for the pseudo-3D projection
    int origin_y;              // rotation centre shift, sprite pixels
    int accessory;             // attached actor (a shield), -1 none
    float s_angle;             // draw rotation, degrees
    float v_trim;              // bottom clip passed to the clipping shader, 0 off
    float vertical_offset;     // sprite pixels
    int abs_x, abs_y, abs_z;
    int frame_x, frame_y;      // cell drawn
    int abs_f_x, abs_f_y;      // overriding cell unless abs_f_x is -9999
    int w, h;                  // cell size in sheet pixels
    int facing;                // 2 mirrors; fighters: 1 right, 2 left
    int following;             // slot this actor is glued to, -1 none
    Vector3 f_offset;          // screen offset from the followed actor
    float blend;               // opacity 0..1
    float max_blend;           // opacity multiplier
    float scale;
    float scale_mod;           // pseudo-3D scale factor
    float h_scale;             // horizontal squash; negative mirrors
    float sunken;              // sprite pixels cut off the bottom
    int shader[4];             // [0]: 0 none, 2 wave, 3 blend
    float s_vars[8];           // shader parameters
    float shield, shield_time;
    float stun, stun_time;
    int controller;            // input source (virtual pads)
    int standin_keys;          // keyboard layout read while the chosen gamepad is unplugged, 0 none
    int capture_by_GUI;        // -9999 world pass, 1 interface pass
    int ignore_floor;
    int lock_state;
    int ai_state;
    int jump_state;
    int move_state;
    int ai_tendency[3];
    int waves[3][3];
    int inject_b[8];           // button presses injected by the opponent AI
    int vpad_b[8], vpad_b_r[8];   // virtual buttons and their release latches
    int inject_d[4];           // directions injected by the opponent AI
    int vpad_d[4], vpad_d_r[4], vpad_a[4];  // directions, latches, analogue values
    int vpad_last_d[4];        // double-tap tracker
    int vpad_double;           // direction of a detected double tap, -1 none
    float sequencer;           // phase of special draw types
    float seq_vars[2];
    float v_angle;             // heading for vector movement, degrees
    float v_x, v_y, v_z;       // position times 10000
    float v_comp_x, v_comp_y, v_comp_z;
    float v_stop_x, v_stop_y, v_stop_z;
    float v_base;
    float v_last;
    float attribs[11];
    int actions;
    int move_queue[256][3];
    int move_depth;
    bool b_suicide[6];         // destroy the actor when that behaviour ends
    int self_destruct;         // ticks until destroyed, -1 never
    int behavior[6];           // behaviour id per slot, 0 empty
    float b_vars[6][10];
    int b_delay_max[6], b_delay_cur[6];
    int anim[16][3];           // cels {frame_x, frame_y, ticks}; 99 loops, 999 ends
    int standing[16][3];
};

// One job of the load queue: an archive entry and where its result goes.
struct FR_queue_entry {
    int type;                   // job type (FR_LOAD_*); -1 = empty
    int stack_slot;             // archive index
    int muzak_slot;             // music slot of a music job
    unsigned char* load_buffer; // the entry's bytes, read by the worker
    bool active;                // queued and not finished
    char filename[80];          // the entry's registered name, printed by the worker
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
    Sound load_sound;              // decoded sound handed to the main thread
    const char* load_error;        // why the worker produced nothing, or nullptr
    bool active;                   // an entry is pending
    int index;                     // entry being processed
    int load_size;                 // byte length of the entry being read
    int total_items;               // entries queued since FR_init_queue
    int items_left;                // entries not yet finished
    int items_failed;              // entries finished without a result (each logged)
    float bar_last, bar_len, bar_gain;  // progress bar of the boot screen
    FR_queue_entry entry[FR_MAX_QUEUE];
};

#include "FR_LOG.h"
#include "FR_PATHS.h"
#include "FR_UTILITY.h"
#include "FR_TIMER.h"
#include "FR_INIT.h"
#include "FR_MUSIC.h"
#include "FR_MIXER.h"
#include "FR_VIDEO.h"
#include "FR_SFX.h"
#include "FR_ACTOR.h"
#include "FR_BEHAVE.h"
#include "FR_VPAD.h"
#include "FR_REPLAY.h"
#include "FR_IRQ_LOAD.h"
#include "FR_NOISE.h"
#include "FR_FM_SYNTH.h"
#include "FR_RAYLIB.h"
#include "FR_COLOR.h"
#include "FR_PIXEL.h"
#include "FR_SPLAT.h"
