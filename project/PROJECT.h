// The show and the fighting game: the show's records, then the project units.
// Source files include this header, not the unit headers.
#pragma once

#include "FRAMEWORK.h"

// The show's state.
struct PR_flags_struct {
    bool GAME_ONLY;          // started for the fighting game alone
    bool EARLY_EXIT;         // the show's running time passed its limit
    int trial_stage;         // the stage --stage started the show at, 0 none
    int demo_stage;          // current stage
    int use_crt;             // 1 = CRT post-processing on
    int show_channel;        // channel number on screen, -1 = none
    int show_channel_delay;  // ticks the channel number has shown (from -40)
    int h_hold;              // > 0 while a horizontal roll runs, else -1
    int v_hold;              // vertical-roll offset 0..1439, -1 = no roll
    float h_hold_mod;        // horizontal-roll progress (timer 14's count)
    float v_hold_mod;        // vertical-roll energy, decays each tick
    float v_hold_frames;     // length of the decay curve in soft-timer steps
    float v_hold_wane;       // decay factor at the end of the curve
    float force_fade;        // full-screen fade amount
    Color force_color;       // full-screen fade colour
    float delta;             // logic clock: last frame in seconds
    float delta_factor;      // logic clock: last frame in 60 Hz frames
    float timing_leftover;   // logic clock: fractional tick carried over
    int last_updates;        // logic ticks run this frame
    // Television settings menu (PR_TEXTBOX); nothing shown until the show asks.
    int show_options = -1;     // option bar label 0..10, -1 = none, > 10 = neither bar nor menu
    int option_value = 42;     // bars in the option bar
    int show_config = -1;      // -1 = menu hidden
    int config_selection = 2;  // highlighted row, 9 = none
    // Picture and camera state reset at every stage change.
    int scene_flip;          // -1 = no flip pass
    float degrees, radians;  // camera orbit angle
    float camera_orbit;
    bool alt_jump;
    bool title_movement;
    bool shop_movement;      // with title_movement: team 2 actors stand still
    int rendering_mode;
    int cycle;               // time of day: 0 = day
    float cycle_swap[3];
    int smoothing;           // audio-tap smoothing mode, 0 = raw
    // Ground-plane projection (PR_generate_sinus, PR_world_to_screen_projection).
    double _sine, _sine90, _cosine, _cosine90;
    float x_offset, y_offset;
    float mode_7_scaling, mode_7_fov, mode_7_horizon;
};

// The greetings board's grid of dots.
constexpr int PR_BOARD_COLUMNS = 128;
constexpr int PR_BOARD_ROWS = 14;

// Per-scene state, in field groups named by scene.
struct PR_demo_struct {
    int menu_options[10];    // the television settings menu's choices (entry 9 unused)
    bool tint_hack;          // type-8 actors drawn through the blend shader
    float meow_sequencer;    // pseudo-3D zoom factor of the desert of cats
    // The fighting game's settings, kept in "zorb.cfg" when it runs alone.
    int zorb_lives;          // 1..5
    int zorb_damage;         // 1..5
    int zorb_input[3];       // input choice per player, 0..4 (4 = computer)
    float zorb_seq[2];       // the title's sequencers; [0] writes the logo (0..1)
    int zorb_last_level;     // 0..1
    float zorb_music;        // 0..1
    float zorb_sfx;          // 0..1
    int scrolly_update;      // audio tap: blocks alternate skipped and captured
    // Read by the frame composition and the load-screen channel.
    int boot_stage;          // stage 2's scene step
    int dagon_stage;         // stage 13's scene step
    float smash_insanity;    // strength of the chromatic split
    Vector2 hand_last;       // the pointing hand's glide: start
    Vector2 hand_dest;       // and goal
    int load_sel;            // highlighted load-menu button, 1..4, 0 = none
    // Reset at every stage change (PR_start_new_game), moved by the stage
    // scripts, read by the renderers.
    int last_glyph;          // glyph cell (frame_x) of the last demon glyph, -1 = none
    int island_radio, island_e_werk;  // actor slots on the island, -1 = none
    int island_counter;
    float island_horizon, island_offset, island_tilt, island_zoom;
    float island_logo_pos;
    int island_seeds[10];    // seeds of the island's generator, seven used
    Vector4 tint_track;      // time-of-day tint of the island's actors: colour 0..1 and strength
    float scrolly_gate_angle;
    int tunnel_stage;
    float tunnel_w_amp, tunnel_w_freq, tunnel_d_amp, tunnel_d_base, tunnel_s_amp, tunnel_s_thick;
    int dagon;               // actor slot of the sea god, -1 = none
    int dagon_spawner;
    float dagon_horizon, dagon_angle, dagon_t_wave;
    float dagon_squid[24][5];  // background squid shoal: x, y, horizontal speed, free, free
    int geo_seed;
    int geo_qa;
    bool in_zone_x, in_zone_y, in_zone_LR, in_zone_UD;
    float smash_sanity;
    int player_1, player_2;  // actor slots of the two fighters, -1 = none
    // The show's timeline (see PR_CUES): one row per cue slot, read back truncated.
    float cues[128][16];
    // Particles and flocks (PR_EJECTA, PR_BIRBS).
    Vector2 poly[6];         // polygon corners from PR_calc_rpoly for PR_spawn_chain
    // Read by the text boxes' controls chart (PR_TEXTBOX); moved by the
    // fighting game's controls menu.
    int zorb_c_sel;          // controls chart shown: 0 arrow keys, 1 WASD keys, 2 gamepad
    // The game's title and menus (stage 16).
    int zorb_stage;          // step of the show's scripted presses, 0..4
    int zorb_s_sel;          // selected text box, 0..19
    int zorb_menu;           // 0 title, 1 main, 2 audio, 3/4 input of player 1/2, 5/6 pending, 7/8 controls
    int zorb_menu_swap;      // fade between menus: 0 none, 1..9 a fade, 99 the match is starting

    // ---- Opening stages (introduction .. test pattern) ----
    // Introduction (stage 1).
    static constexpr const char* intro_strings[4] = {"DO NOT ADJUST YOUR CRT", "WE CONTROL THE HORIZONTAL",
                                                      "WE CONTROL THE VERTICAL", "ALL IS AS IT SHOULD BE"};
    int intro_stage;         // the introduction's step 0..13
    int intro_str[4];        // letters shown of each line
    float intro_alpha[3][32];  // assembly progress 0..1 of each letter of lines 0..2
    int intro_act[100];      // letter actors: line 0 in 0..21, line 1 in 22..46, line 2 in 47..69; -1 none
    int intro_pix[512];
    float intro_zoom;
    int intro_count;
    // Loading screen (stage 4).
    int load_stage;          // the pointing hand's script step
    // Scroller (stage 5).
    float scrolly_grid[160][90];  // glow of each 8x8 cell, [column][row]
    bool scrolly_expo[160][90];   // cells a scroll-text square covered in the last frame
    float scrolly_e_angle, scrolly_e_amp, scrolly_e_freq;  // the oscilloscope trace's lift
    float scrolly_t_angle, scrolly_t_amp, scrolly_t_freq;  // the letters' vertical wave
    float scrolly_x;              // scroll distance in pixels
    float scrolly_gate_wobble;    // phase of the triangle rings' wobble, degrees
    // Spiral tunnel (stage 6); the other tunnel_* fields are above.
    float tunnel_w_angle, tunnel_p_angle, tunnel_p_factor;
    // Geometry (stage 7).
    int geometry_update;     // counts 0, 1, 2: the trail shifts every third tick
    int geometry_sides;      // corners of the big polygon, 3..6
    int geometry_ons;        // a side step is taken and waits for the radius to rise again
    int geometry_dir;        // 0 adds corners, 1 removes them
    int geometry_spin;       // non-zero reverses the polygon's turn
    int geometry_stage;      // 0..4
    int geometry_ticks;
    float geometry_rotation, geometry_z, geometry_hue, geometry_zoom, geometry_zoom_ang;
    Vector2 geometry_path;
    Vector2 geometry_center;
    float geometry[16][6];   // trail of polygons, row 0 current: x, y, sides, radius, angle, unused
    // Forest (stage 8).
    float forest_scroll;     // ticker position, wraps at 3600

    // ---- Quiz show and creature stages ----
    // The quiz show (stage 10); its people are `people` (PR_CHANNEL).
    int geo_stage;             // script step, 0..9
    int geo_scene;             // camera view shown: 0 at start, then 1..3
    int geo_next;              // view the running flip switches to at its middle, -1 = none
    float geo_slices[216][2];  // decor strips: x offset, height
    float geo_bars[32][5];     // decor bars, 20 used: x, y, kind, size, speed
    int geo_scores[3];         // displayed scores, -9999..99999
    int geo_diff[3];           // score change still to be counted into each display
    // The pop-up tentacle's bubble wipe (stage 11, rising on into stage 12)
    // and the tunnel of tentacles (stage 12).
    float bubble_scroll;       // vertical position of the wipe
    int lurve_stage;
    float lurve_wheel;         // degrees
    int lurve_kill;            // 1 = tentacles retire at the end of their flight
    // The desert of cats (stage 15).
    float meow_arc[12][2];     // the arch's twelve points
    float meow_tex_x;
    float meow_sequencer2;
    float meow_shine[2];
    float meow_angles[3];      // phases of the arch's wobble
    float meow_sink;           // how far the arch is sunk
    float meow_w;              // the arch's half width added to its base
    int meow_decomp;           // arch points from this index on have let their cats go
    int meow_spawner;          // 1 = sand splashes
    int meow_stage;            // script step, 0..7

    // ---- The fight (stage 14) ----
    float smash_glory;         // brightness of the rocket flash, 0..0.5
    int smash_over;            // ticks since the match ended, 0 while fighting
    int smash_winner;          // 0 when player 1 won, otherwise player 2
    int smash_countdown;       // ticks of the countdown before a match, from 400
    float smash_damage;        // factor on every attack's power
    float smash_board_x;       // the greetings board's scroll, in board pixels
    float smash_board_freq;    // wave frequency along the board's columns
    float smash_board_angle;   // the board's wave phase
    float smash_board_depth;
    float smash_layers[7];     // scroll offsets of the seven cloud layers
    // Light of each dot of the greetings board (column, row): cleared every
    // tick, lit by the letters as the board is drawn.
    float smash_board_s[PR_BOARD_COLUMNS][PR_BOARD_ROWS];
};

extern PR_flags_struct PR_flags;
extern PR_demo_struct demo_vars;

#include "PR_MAIN.h"
#include "PR_STATE.h"
#include "PR_CUES.h"
#include "PR_STAGE_INIT.h"
#include "PR_IO.h"
#include "PR_BEHAVE.h"
#include "PR_HOOKS.h"
#include "PR_AUDIO.h"
#include "PR_SHADERS.h"
#include "PR_LIGHTS.h"
#include "PR_MATH.h"
#include "PR_GLOBAL.h"
#include "PR_RENDER.h"
#include "PR_TEXTBOX.h"
#include "PR_BENCH.h"
#include "PR_EMBERS.h"
#include "PR_EJECTA.h"
#include "PR_BIRBS.h"
#include "PR_CAPTIONS.h"
#include "PR_SPAWN.h"
#include "PR_CHANNEL.h"
#include "PR_MODEL.h"
#include "PR_HITBOX.h"
#include "PR_AI.h"
#include "PR_HUD.h"
#include "PR_SCENE_SCROLL.h"
#include "PR_SCENE_GREETZ.h"
#include "PR_SCENE_LOGOS.h"
#include "PR_SCENE_ISLAND.h"
#include "PR_SCENE_GEO.h"
#include "PR_SCENE_NATURE.h"
#include "PR_SCENE_CREATURES.h"
#include "PR_ZORB.h"
