#include "PROJECT.h"

PR_gradient_struct PR_gradient[PR_GRADIENTS];

void PR_seed_variables()
{
    PR_flags.degrees = 0.0f;
    PR_flags.radians = 0.0f;
    static const PR_gradient_struct seeds[PR_GRADIENTS] = {
        {0, 0, 0, 255, 0, 0, 0, 255},            // blend of the skies
        {128, 128, 204, 255, 223, 223, 242, 255},  // day sky
        {250, 100, 4, 255, 242, 201, 44, 255},   // sunset sky
        {0, 13, 33, 255, 29, 71, 165, 255},      // night sky
        {0, 0, 0, 0, 0, 0, 0, 0},                // day overlay: none
        {200, 43, 0, 100, 200, 43, 0, 100},      // sunset overlay
        {0, 7, 63, 155, 0, 7, 63, 155},          // night overlay
        {0, 0, 0, 255, 0, 0, 0, 255},            // the overlay in effect
        {255, 255, 255, 255, 255, 255, 255, 255},  // white
        {0, 0, 0, 255, 0, 0, 0, 255},            // black
        {0, 0, 0, 255, 0, 0, 0, 255},            // blend of white and black
    };
    for (int i = 0; i < PR_GRADIENTS; ++i) PR_gradient[i] = seeds[i];
}

// The viewer's actor: the focus of the orbiting 3D camera.
static void spawn_puppet()
{
    const int slot = spawn_actor(500.0f, 500.0f, 0.0f, 0.0f);
    if (slot < 0) {
        log("[ ERROR ] : Couldn't reserve an actor slot when spawning the puppet");
        return;
    }
    FR_actor_struct& a = actors[slot];
    a.controller = 1;
    a.sheet = 1;
    a.w = 32;
    a.h = 32;
    a.tex = target_player.texture;
    a.type = 1;
    a.team = 1;
    a.frame_x = 1;
    a.frame_y = 0;
    a.shadow = true;
    a.y_offset = 1;
    a.active = true;
    FR_flags.puppet = slot;
}

void PR_start_new_game(int mode)
{
    FR_flags.global_speed = 1.0f;
    FR_flags.total_lockdown = true;  // no destruction hooks while the pool empties
    for (int i = 0; i < FR_MAX_ACTORS; ++i) FR_destroy_actor(i);
    spawn_puppet();
    FR_flags.total_lockdown = false;

    PR_flags.h_hold = -1;
    PR_flags.v_hold = -1;  // a roll in progress goes on from v_hold_mod
    PR_flags.scene_flip = -1;
    PR_flags.camera_orbit = 0.0f;
    PR_flags.alt_jump = true;
    PR_flags.title_movement = false;
    PR_flags.rendering_mode = 1;
    PR_flags.cycle = 0;
    for (float& c : PR_flags.cycle_swap) c = 0.0f;
    PR_flags.smoothing = 0;
    // With delta_factor zeroed the first frame after the reset runs one tick.
    PR_flags.delta = 0.0f;
    PR_flags.delta_factor = 0.0f;
    PR_flags.timing_leftover = 0.0f;
    PR_flags.last_updates = 0;

    PR_demo_struct& d = demo_vars;
    d.tint_hack = false;
    d.last_glyph = -1;
    d.boot_stage = 0;
    d.island_radio = -1;
    d.island_e_werk = -1;
    d.island_counter = 0;
    d.island_horizon = 340.0f;
    d.island_offset = 65.0f;
    d.island_tilt = 134.0f;
    d.island_zoom = 8.0f;
    d.island_logo_pos = 0.0f;
    d.scrolly_gate_angle = 0.0f;
    d.tunnel_stage = 0;
    d.tunnel_w_amp = d.tunnel_w_freq = d.tunnel_d_amp = 0.0f;
    d.tunnel_d_base = d.tunnel_s_amp = d.tunnel_s_thick = 0.0f;
    d.dagon = -1;
    d.dagon_stage = 0;
    d.dagon_spawner = 0;
    d.dagon_horizon = d.dagon_angle = d.dagon_t_wave = 0.0f;
    d.geo_seed = 356;
    d.geo_qa = 0;
    d.in_zone_x = d.in_zone_y = d.in_zone_LR = d.in_zone_UD = false;
    d.smash_sanity = 0.0f;
    d.smash_insanity = 0.0f;
    d.player_1 = -1;
    d.player_2 = -1;

    // Only a new start clears the timeline; a stage change keeps it.
    if (mode != 0)
        for (int i = 0; i < PR_MAX_CUES; ++i) PR_clear_cue(i);

    for (int i = 0; i < PR_PEOPLE; ++i) PR_init_people(i);
    PR_init_embers();
    PR_init_captions();
    PR_init_chains();
    for (int i = 0; i < PR_MAX_BIRBS; ++i) PR_init_birb(i);
    init_textboxes();
}

void PR_move_hand(float new_x, float new_y)
{
    demo_vars.hand_last = demo_vars.hand_dest;
    demo_vars.hand_dest = Vector2{new_x, new_y};
    FR_reset_timer(46);
}

void PR_place_hand(float new_x, float new_y)
{
    demo_vars.hand_last = Vector2{new_x, new_y};
    demo_vars.hand_dest = Vector2{new_x, new_y};
}

void PR_track_dagon_squid()
{
    for (float* row : demo_vars.dagon_squid) row[0] += row[2];
}
