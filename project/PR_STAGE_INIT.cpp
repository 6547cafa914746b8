#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "PROJECT.h"

Vector2 board_points[PR_BOARD_COLUMNS][PR_BOARD_ROWS];

namespace {

// The summoning plays on with the tunnel's music instead of starting its own.
constexpr int SUMMONING = 13, TUNNEL_MUSIC = 12;

void fade_from(Color c)
{
    PR_flags.force_fade = 1.0f;
    PR_flags.force_color = c;
}

void fade_from_black()
{
    fade_from(Color{0, 0, 0, 255});
}

// One refill of a music slot's stream outside the frame's own music step.
void feed_music(int slot)
{
    if (FR_music_driver.update) FR_music_driver.update(slot, 0.0f);
}

// The scroller and the spiral draw their music's waveform through the tap.
void start_tapped_music(int slot)
{
    FR_start_music(slot);
    PR_attach_audio_tap(slot);
}

void set_up_introduction()
{
    FR_adjust_timer(21, 5800, 0, FR_TIMER_ONESHOT);
    FR_reset_timer(21);
    FR_start_music(1);
    PR_demo_struct& d = demo_vars;
    d.intro_zoom = 1.0f;
    d.intro_count = 0;
    d.intro_stage = 0;
    for (int& shown : d.intro_str) shown = 0;
    for (int i = 0; i <= 12; ++i) PR_line[i].mode = 0;  // the introduction's bar and cuts
    for (int& slot : d.intro_act) slot = -1;
    for (int& pix : d.intro_pix) pix = -1;
    for (auto& line : d.intro_alpha)
        for (float& a : line) a = 0.0f;
    // The stingers under the typed lines.
    PR_set_cue(1, 21, 120, 1);
    PR_set_cue(1, 21, 800, 2);
    PR_set_cue(1, 21, 1500, 3);
    PR_set_cue(1, 21, 3000, 4);
}

void set_up_prologue()
{
    fade_from_black();
    demo_vars.boot_stage = 0;  // its script starts the jingle later
}

void set_up_island()
{
    fade_from_black();
    FR_start_music(3);
    FR_set_timer(58, 600);  // the day cycle starts in the morning
    PR_flags.cycle = 0;
    for (int i = 0; i < PR_MAX_BIRBS; ++i) PR_init_birb(i);
    // Ten actors orbiting the island, spread over 31.5 degrees of the circle.
    for (int i = 0; i < 10; ++i) {
        const int a = PR_spawn_actor(1, 5, 500.0f, 500.0f, 0.0f);
        if (a < 0) continue;
        actors[a].type = 5;
        actors[a].v_angle = i * 3.5f + 270.0f;
    }
    FR_flags.total_lockdown = true;
    static const int seeds[7] = {137, 350, 563, 776, 989, 1202, 1415};
    for (int i = 0; i < 7; ++i) demo_vars.island_seeds[i] = seeds[i];
    TEST_SEED();
    for (int i = 0; i < PR_ISLAND_STARS; ++i)
        stars[i] = Vector4{static_cast<float>(FR_quick_rand(3072)), static_cast<float>(FR_quick_rand(350)),
                           FR_quick_rand(40) / 100.0f + 0.1f, static_cast<float>(FR_quick_rand(360))};
    FR_flags.total_lockdown = false;
}

void set_up_load_screen()
{
    PR_flags.config_selection = 0;
    demo_vars.hand_last = demo_vars.hand_dest = Vector2{90.0f, 380.0f};
    demo_vars.menu_options[0] = 1;
    demo_vars.load_sel = 0;
    demo_vars.load_stage = 0;
    FR_reset_timer(47);
    fade_from_black();
    FR_start_music(4);
    // The drifting leaves: five layers on a 64-unit grid, each leaf with its
    // own angle and kind.
    static const Vector2 layer_offset[5] = {{0, 0}, {24, 24}, {48, 48}, {32, 32}, {43, 13}};
    for (int layer = 0; layer < 5; ++layer)
        for (int a = 0; a < 64; ++a)
            for (int b = 0; b < 64; ++b)
                leaves[layer][a][b] = Vector4{a * 64.0f + layer_offset[layer].x, b * 64.0f + layer_offset[layer].y,
                                              static_cast<float>(FR_quick_rand(360)),
                                              static_cast<float>(FR_quick_rand(5))};
}

void set_up_scroller()
{
    PR_flags.config_selection = 0;
    PR_flags.smoothing = 3;
    PR_set_2d_camera();
    PR_vertical_roll(0, 5);
    start_tapped_music(5);
    PR_demo_struct& d = demo_vars;
    d.scrolly_e_angle = 0.0f;
    d.scrolly_e_amp = 140.0f;
    d.scrolly_e_freq = 5.0f;
    d.scrolly_t_angle = 0.0f;
    d.scrolly_t_amp = 9.0f;
    d.scrolly_t_freq = 3.0f;
    d.scrolly_x = 0.0f;  // the text starts at its first letter
    d.scrolly_gate_wobble = 0.0f;
    for (auto& column : d.scrolly_grid)
        for (float& cell : column) cell = 0.0f;
}

void set_up_spiral()
{
    PR_flags.smoothing = 3;
    PR_set_2d_camera();
    demo_vars.tunnel_p_factor = 0.0f;
    demo_vars.tunnel_stage = 0;
    demo_vars.tunnel_w_amp = demo_vars.tunnel_w_freq = demo_vars.tunnel_d_amp = demo_vars.tunnel_d_base = 0.0f;
    demo_vars.tunnel_w_angle = demo_vars.tunnel_p_angle = 0.0f;
    demo_vars.tunnel_s_amp = 73.0f;
    demo_vars.tunnel_s_thick = 73.0f;
    PR_vertical_roll(0, 6);
    start_tapped_music(6);
}

void set_up_geometry()
{
    PR_set_2d_camera();
    FR_start_music(7);
    PR_flags.config_selection = 8;
    PR_vertical_roll(0, 7);
    PR_demo_struct& d = demo_vars;
    d.geometry_update = 0;
    d.geometry_sides = 3;
    d.geometry_ons = 0;
    d.geometry_dir = 0;
    d.geometry_spin = 0;
    d.geometry_stage = 0;
    d.geometry_ticks = 0;
    d.geometry_rotation = 0.0f;
    d.geometry_path = Vector2{10.0f, 7.0f};
    d.geometry_z = 0.0f;
    d.geometry_hue = 33.0f;
    d.geometry_zoom = 1.0f;
    d.geometry_zoom_ang = 0.0f;
    d.geometry_center = Vector2{FR_flags.screen_w / 2.0f, FR_flags.screen_h / 2.0f};
    d.smash_sanity = 100.0f;  // the geometry's slow drift
    PR_init_chains();
    for (auto& row : d.geometry)
        for (float& v : row) v = 0.0f;
}

// A 16 x 16 grid of trees, each row a little deeper than the last, their
// yellow-green shifted tree by tree in hue and saturation.
void plant_forest()
{
    const Vector3 base = ColorToHSV(Color{245, 255, 160, 255});
    float depth = 0.0f;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            const int tree = PR_spawn_actor(10, 0, j * 20.0f - 160.0f + 500.0f, i * 20.0f - 160.0f + 500.0f,
                                            425.0f - depth);
            depth += 1.5f;
            if (tree < 0) continue;
            FR_actor_struct& t = actors[tree];
            t.frame_x = FR_quick_rand(3);
            t.waves[0][0] = i;
            t.waves[0][1] = j;
            t.scale = 1.0f;
            const Vector2 shift = FR_advance(static_cast<float>(i * 5 + 2 * j), 0.5f);
            t.tint = ColorFromHSV(base.x + shift.y * 100.0f, std::clamp(base.y + shift.x, 0.0f, 1.0f), base.z);
        }
}

void set_up_forest()
{
    PR_vertical_roll(0, 8);
    FR_start_music(8);
    camera.projection = CAMERA_ORTHOGRAPHIC;
    FR_flags.actor_cam_3D = true;
    demo_vars.forest_scroll = 0.0f;
    plant_forest();
}

void set_up_test_pattern()
{
    PR_vertical_roll(0, 9);
    FR_start_music(9);
    FR_reset_timer(50);
}

void set_up_quiz()
{
    PR_vertical_roll(0, 10);
    FR_reset_timer(60);
    FR_reset_timer(61);
    FR_reset_timer(64);
    FR_start_music(10);
    PR_demo_struct& d = demo_vars;
    d.geo_stage = 0;
    d.geo_scene = 0;
    d.geo_next = -1;
    d.geo_qa = -1;
    static constexpr int start_scores[PR_CONTESTANTS] = {4510, 12000, 6510};
    for (int i = 0; i < PR_CONTESTANTS; ++i) {
        d.geo_scores[i] = start_scores[i];
        d.geo_diff[i] = 0;
    }
    for (int i = 0; i < static_cast<int>(std::size(d.geo_slices)); ++i) {
        d.geo_slices[i][0] = static_cast<float>(i);
        d.geo_slices[i][1] = 800.0f;
    }
    // The contestants behind their podiums; the host shares the third's x.
    static constexpr Vector2 places[PR_PEOPLE] = {{60, -24}, {450, -24}, {828, -24}, {828, -24}};
    for (int i = 0; i < PR_PEOPLE; ++i) {
        PR_init_people(i);
        people[i].pos = places[i];
        people[i].s_pos = Vector2{0.0f, 0.0f};
    }
    people[PR_HOST].mouth_timer = 600;
    // The quiz decor is the same on every run.
    FR_seed_rand(static_cast<uint64_t>(d.geo_seed));
    constexpr int bars_used = 20;  // of the 32 rows
    for (int i = 0; i < bars_used; ++i) {
        float* bar = d.geo_bars[i];
        bar[0] = FR_quick_rand_f(static_cast<float>(FR_flags.screen_w));
        bar[1] = FR_quick_rand_f(static_cast<float>(FR_flags.screen_h));
        bar[2] = static_cast<float>(FR_quick_rand(2));
        bar[3] = FR_quick_rand_f(5.0f) + 10.0f;
        bar[4] = FR_quick_rand_f(0.15f) + 0.15f;
    }
    PR_set_2d_camera();
}

void set_up_pop_up_tentacle()
{
    PR_set_cue(11, 52, 320, 5);
    PR_vertical_roll(0, 11);
    FR_reset_timer(52);
    FR_start_music(11);
}

void set_up_tunnel_of_tentacles()
{
    demo_vars.lurve_wheel = 0.0f;
    demo_vars.lurve_kill = 0;
    FR_start_music(TUNNEL_MUSIC);
    // Twelve rings of sixteen tentacles, each ring turned 30 degrees on from
    // the last and starting 20 steps later, reaching in from around the screen.
    const float cx = static_cast<float>(FR_flags.screen_w / FR_flags.pixel_size);
    const float cy = static_cast<float>(FR_flags.screen_h / FR_flags.pixel_size);
    for (int ring = 0; ring < 12; ++ring)
        for (int l = 0; l < 16; ++l) {
            const int slot = ring * 16 + l;
            const float a = l * 22.5f + 30.0f * ring;
            const float x = cx + std::sin(a * DEG2RAD) * 800.0f;
            const float y = cy - std::cos(a * DEG2RAD) * 650.0f;
            if (PR_new_tentacle(slot, x, y, 180.0f + a) < 0) {
                printf("*** FAILED ***\n");
                continue;
            }
            ARM_tentacle* t = tentacles[slot];
            t->length = 400.0f;
            t->segments = 56;
            t->arm_diameter_s *= 1.5f;
            t->arm_diameter_e *= 1.5f;
            t->sucker_diameter_s *= 1.5f;
            t->sucker_diameter_e *= 1.5f;
            t->custom_arm_draw = draw_arm;
            t->custom_border_draw = draw_border;
            t->custom_sucker_draw = draw_sucker;
            t->cut_covered = true;
            t->i_data[0] = 20 * ring;              // its starting progress
            t->i_data[1] = FR_quick_rand(201);     // extra length
            t->f_data[0] = x;                      // the home values the tunnel animates from
            t->f_data[1] = y;
            t->f_data[2] = a;
            t->f_data[3] = t->frequency_a;
            t->f_data[4] = t->frequency_b;
        }
}

void set_up_summoning()
{
    FR_reset_timer(57);
    for (int i = 0; i < FR_MAX_ACTORS; ++i)
        if (i != FR_flags.puppet) FR_destroy_actor(i);
    FR_flags.actor_cam_3D = true;
    PR_flags.cycle = 0;
    demo_vars.dagon_stage = 0;
    demo_vars.dagon_spawner = 1;
    fade_from(Color{0, 82, 172, 255});  // from blue
    demo_vars.island_offset = 65.0f;
    demo_vars.dagon_horizon = 0.0f;

    // Four white point lights round the circle's centre; a run without a
    // window has no lighting program to register them in.
    if (lighting.id != 0) {
        const Vector3 at[4] = {{480, 1, 480}, {520, 1, 480}, {480, 1, 520}, {520, 1, 520}};
        for (int i = 0; i < 4; ++i) lights[i] = CreateLight(LIGHT_POINT, at[i], Vector3{0, 0, 0}, WHITE, lighting);
    }

    // Six rings of 32 tentacles round the circle, and the kraken's four arms.
    // Making them takes long enough to starve the tunnel's music, which keeps
    // playing here: it is fed in between.
    const struct {
        int start;
        float radius;
    } rolls[6] = {{0, 25}, {32, 40}, {64, 52}, {96, 64}, {128, 78}, {160, 90}};
    for (int r = 0; r < 6; ++r) {
        PR_spawn_tentacle_roll(rolls[r].start, 32, rolls[r].radius);
        if (r == 2) feed_music(TUNNEL_MUSIC);
    }
    PR_spawn_kraken_arms();
    feed_music(TUNNEL_MUSIC);
    if (tentacles[0] != nullptr) tentacles[0]->i_data[7] = 42;

    // The god, sunk in the sea.
    demo_vars.dagon = PR_spawn_actor(14, 0, 500.0f, 500.0f, 0.0f);
    if (demo_vars.dagon >= 0) {
        FR_actor_struct& g = actors[demo_vars.dagon];
        g.tint = Color{188, 200, 80, 255};
        g.scale = 0.5f;
        g.scalable = true;
        g.sunken = 200.0f;
        g.shader[0] = 2;
        const float waves[6] = {40, 0, 50, 0, 1, 0};
        for (int i = 0; i < 6; ++i) g.s_vars[i] = waves[i];
    }
    for (int i = 0; i < 24; ++i) PR_spawn_background_squid(i, false);
    PR_track_dagon_squid();
}

void set_up_fight()
{
    FR_rewind_music(14);
    FR_fade_music_in(14);
    PR_free_all_tentacles();
    PR_set_2d_camera();
    fade_from_black();
    demo_vars.smash_glory = 0.0f;
    demo_vars.smash_over = 0;
    demo_vars.smash_winner = 0;
    demo_vars.smash_board_x = 0.0f;
    demo_vars.smash_board_freq = 1.5f;
    demo_vars.smash_board_angle = 0.0f;
    demo_vars.smash_board_depth = 100.0f;
    demo_vars.smash_sanity = 95.0f;
    demo_vars.smash_insanity = 5.0f;
    demo_vars.smash_damage = 2.0f;
    demo_vars.smash_countdown = 400;
    // The greetings board's grid of dots: 128 columns, 14 rows.
    for (int k = 0; k < PR_BOARD_COLUMNS; ++k)
        for (int l = 0; l < PR_BOARD_ROWS; ++l)
            board_points[k][l] = Vector2{FR_flags.screen_w * 0.5f - 1280.0f + 20.0f * k,
                                         FR_flags.screen_h * (0.25f + 0.04f * l)};
    for (Vector4& star : stars)
        star = Vector4{FR_quick_rand(2200) - 1900.0f, FR_quick_rand(800) - 500.0f, FR_quick_rand(40) / 100.0f + 0.1f,
                       static_cast<float>(FR_quick_rand(360))};

    // The fighters, idling until the countdown is over.
    const float start_x[2] = {300.0f, FR_flags.screen_w - 100.0f};
    int fighter[2];
    for (int p = 0; p < 2; ++p) {
        fighter[p] = PR_spawn_investigator(p);
        if (fighter[p] < 0) continue;
        FR_set_animator(fighter[p], 0, 0);
        FR_store_anim(fighter[p], 0, 1, 4, 17, 0, 4, 18, 0, 4, 19, 0, 4, 20, 0, 4);
        FR_move_actor_v(fighter[p], start_x[p], PR_FIGHTER_DEPTH, 0.0f);
    }
    demo_vars.player_1 = fighter[0];
    demo_vars.player_2 = fighter[1];

    // Lives and controllers. The show's own fight is two computer fighters
    // that never run out of lives; the game alone follows the menus' choices.
    // A show started at the fight by --stage gives player 1 to a person, with
    // the game's default input, so the match can be tried without the title.
    int lives = 5;
    if (PR_flags.GAME_ONLY) {
        lives = demo_vars.zorb_lives;
    } else if (PR_flags.trial_stage == 14) {
        demo_vars.zorb_input[0] = PR_ZORB_INPUT_GAMEPAD_1;
        demo_vars.zorb_input[1] = PR_ZORB_INPUT_BOT;
    } else {
        demo_vars.zorb_input[0] = demo_vars.zorb_input[1] = PR_ZORB_INPUT_BOT;
    }
    for (int p = 0; p < 2; ++p) {
        if (fighter[p] < 0) continue;
        FR_actor_struct& a = actors[fighter[p]];
        a.lives = lives;
        a.controller = PR_fighter_controller(demo_vars.zorb_input[p], p);
        // A person who chose a gamepad that is not plugged in plays on their
        // side's keyboard layout.
        if (a.controller == FR_PAD_GAMEPAD_0 || a.controller == FR_PAD_GAMEPAD_0 + 1)
            a.standin_keys = p == 0 ? FR_PAD_KEYS_ARROWS : FR_PAD_KEYS_WASD;
    }
}


void set_up_desert()
{
    PR_set_2d_camera();
    FR_start_music(15);
    PR_vertical_roll(0, 15);
    // From the seeded generator, so a capture repeats: -50..1450, 0..1100, 0..40 and 0..360 inclusive.
    for (Vector4& star : stars)
        star = Vector4{FR_quick_rand(1501) - 50.0f, static_cast<float>(FR_quick_rand(1101)),
                       FR_quick_rand(41) / 100.0f + 0.1f, static_cast<float>(FR_quick_rand(361))};
    PR_demo_struct& d = demo_vars;
    d.meow_tex_x = 0.0f;
    d.meow_sequencer = 0.0f;
    d.meow_sequencer2 = 0.0f;
    d.meow_shine[0] = d.meow_shine[1] = 0.0f;
    d.meow_stage = 0;
    d.meow_spawner = 0;
    d.meow_decomp = 12;
    d.meow_w = 0.0f;
    d.meow_sink = 400.0f;
    FR_reset_timer(36);  // entered by a jump from 6, which reset timer 35

    // The thumper, in two rings of twelve desert folk.
    PR_spawn_thumper(620.0f, 0.0f, 220.0f);
    for (float radius : {50.0f, 70.0f})
        for (int angle = 0; angle < 360; angle += 30) {
            const Vector2 off = FR_advance(static_cast<float>(angle), radius);
            const int f = PR_spawn_fremen(620.0f + off.x * 0.35f, 0.0f, 220.0f + 2.0f * off.y);
            if (f < 0) continue;
            actors[f].facing = 2 + FR_quick_rand(2);
        }

    // The arch's twelve points, and a hundred cats about each of them, each
    // with its place in the crowd the arch falls apart into: the first 64 at
    // the back, the next 27 in the middle, the last 9 in front.
    PR_plot_ellipse(d.meow_arc, 12, 679, 0, 37.21f, 111.8f, 0.0f, 31, 12, true);
    for (int l = 0; l < 12; ++l)
        for (int n = 0; n < 100; ++n) {
            const float angle = static_cast<float>(FR_quick_rand(360));
            const float dist = FR_quick_rand_f(17.0f);
            const Vector2 off = FR_advance(angle, dist);
            const int k = PR_spawn_kitty(d.meow_arc[l][0] + off.x, d.meow_arc[l][1] + off.y, 200.0f);
            if (k < 0) continue;
            FR_actor_struct& cat = actors[k];
            cat.id = l;
            cat.seq_vars[0] = off.x;
            cat.seq_vars[1] = off.y;
            float depth;
            int spread;
            if (n < 64) {
                depth = FR_quick_rand_f(200.0f) + 400.0f;
                spread = static_cast<int>(FR_rescale(depth, 0.0f, 600.0f, 10.0f, 350.0f));
            } else if (n < 91) {
                depth = FR_quick_rand_f(200.0f) + 200.0f;
                spread = static_cast<int>(FR_rescale(depth, 0.0f, 600.0f, 10.0f, 350.0f));
            } else {
                depth = FR_quick_rand_f(200.0f);
                spread = static_cast<int>(FR_rescale(depth, 0.0f, 200.0f, 100.0f, 200.0f));
            }
            cat.target.z = depth - 100.0f;
            cat.target.x = static_cast<float>(640 - spread / 2) + FR_quick_rand_f(static_cast<float>(spread));
        }
}

void set_up_game_title()
{
    PR_demo_struct& d = demo_vars;
    // The logo's colours: orange at the top through red and pink to white.
    spectrum = PR_spectrum_struct{};
    spectrum.nodes = 4;
    const Color stops[4] = {{255, 145, 2, 255}, {255, 72, 0, 255}, {248, 80, 106, 255}, {255, 255, 255, 255}};
    const int positions[4] = {0, 14, 25, 50};
    for (int i = 0; i < 4; ++i) {
        spectrum.band[i] = stops[i];
        spectrum.pos[i] = positions[i];
    }
    FR_spectrum_precalc(&spectrum);
    d.zorb_seq[0] = d.zorb_seq[1] = 0.0f;
    d.zorb_stage = 0;
    d.zorb_s_sel = 0;
    d.zorb_c_sel = 0;
    d.zorb_menu = 0;
    d.zorb_menu_swap = 0;
    d.zorb_music = 1.0f;
    d.zorb_sfx = 1.0f;
    d.zorb_lives = 3;
    d.zorb_damage = 4;
    d.zorb_input[0] = PR_ZORB_INPUT_GAMEPAD_1;
    d.zorb_input[1] = PR_ZORB_INPUT_BOT;
    d.zorb_input[2] = PR_ZORB_INPUT_BOT;
    d.zorb_last_level = 0;
    if (PR_flags.GAME_ONLY) PR_load_zorb_config();
    gen_logo(PR_flags.GAME_ONLY ? d.zorb_seq[0] : 0.0f, true);
    // A thin warm fog over the title.
    fog_tint = Vector4{0.203f, 0.1725f, 0.1254f, 0.2f};
    fog_tint_str = 0.5f;
    fog_blend_str = 1.0f;

    // The logo's 37 tentacles, on the letters' grid.
    PR_free_all_tentacles();
    static const int logo_arms[37][2] = {
        {3, 31},   {3, 11},   {15, 11},  {27, 11},  {47, 23},  {47, 31},  {3, 3},    {55, 3},   {63, 11},  {83, 31},
        {83, 19},  {107, 11}, {99, 11},  {91, 19},  {91, 23},  {107, 31}, {115, 23}, {115, 19}, {123, 31}, {123, 11},
        {143, 11}, {171, 11}, {171, 31}, {151, 31}, {179, 11}, {199, 11}, {183, 31}, {195, 31}, {199, 37}, {235, 3},
        {207, 3},  {235, 11}, {219, 11}, {223, 23}, {215, 31}, {231, 31}, {227, 19},
    };
    for (int i = 0; i < 37; ++i)
        PR_spawn_zorb_arm(i, static_cast<float>(logo_arms[i][0]), static_cast<float>(logo_arms[i][1]));

    // The menus' boxes, all faded out until the title shows them.
    const int mid = FR_flags.screen_w / 2;
    const struct {
        int slot, x, y, w, h, message;
    } boxes[] = {
        {0, 166, 291, 210, 220, -1},  {1, 406, 291, 210, 220, -1}, {2, 647, 291, 210, 220, -1},
        {3, 407, 562, 691, 265, -1},  {9, mid, 300, 680, 80, 10},  {10, mid, 400, 680, 80, -1},
        {11, mid, 500, 680, 80, -1},  {18, mid, 440, 1200, 520, -1}, {19, mid, 380, 900, 60, 19},
    };
    for (const auto& b : boxes) trigger_textbox(b.slot, b.x, b.y, b.w, b.h, b.message, 0, -1);
    for (int slot = 4; slot <= 8; ++slot)  // 4 "LIVES" ... 8 "START"
        trigger_textbox(slot, 1002, 221 + 108 * (slot - 4), 437, 80, slot, 0, -1);
    for (int slot = 12; slot <= 17; ++slot)  // 11 "INPUT" ... 16 "BOT"
        trigger_textbox(slot, mid, 220 + 80 * (slot - 12), 680, 60, slot - 1, 0, -1);
    textbox[8].background = Color{156, 178, 17, 255};
    textbox[8].hi_border = Color{0, 158, 47, 255};
    textbox[3].background = Color{204, 204, 204, 255};
    textbox[3].hi_background = Color{255, 255, 255, 255};
    textbox[3].type = 1;
    textbox[3].opacity = 0.7f;
    for (int slot = 4; slot <= 8; ++slot) textbox[slot].border_roundness = 0.1f;
    static const int decorations[][2] = {{0, 2}, {1, 3}, {2, 4}, {10, 5}, {11, 6}, {18, 7}};
    for (const auto& d : decorations) textbox[d[0]].type = d[1];
    for (int slot = 0; slot <= 19; ++slot) textbox[slot].blend = 0.0f;

    FR_adjust_timer(46, 60, 0, FR_TIMER_ONESHOT);
    PR_move_hand_to_box(0);
    FR_reset_timer(69);  // entered by a jump from 13, which reset timer 36
    FR_reset_timer(68);
    timer[68].en = false;

    // Stars scattered around the logo's centre, each with its angle and
    // distance from it (the title zooms them outward).
    const Vector2 centre{FR_flags.screen_w * 0.5f, FR_flags.screen_h / 3.0f};
    for (int i = 0; i < PR_MAX_STARS; ++i) {
        stars[i] = Vector4{centre.x + FR_quick_rand(1601) - 800.0f, centre.y + FR_quick_rand(1601) - 800.0f,
                           FR_quick_rand(101) / 100.0f + 0.15f, static_cast<float>(FR_quick_rand(361))};
        star_polar[i] = Vector2{FR_2d_angle_360_f(centre.x, centre.y, stars[i].x, stars[i].y),
                                static_cast<float>(FR_2d_dist_f(centre.x, centre.y, stars[i].x, stars[i].y))};
    }

    // The menus' cursor: the game alone reads the keyboard and the first
    // gamepad; the show's cursor answers only its own scripted presses, so the
    // show always goes on to the fight.
    d.player_1 = PR_spawn_investigator(0);
    if (d.player_1 >= 0) actors[d.player_1].controller = PR_flags.GAME_ONLY ? FR_PAD_MENU : FR_PAD_INJECTED;
}

void set_up(int stage)
{
    switch (stage) {
    case 1: set_up_introduction(); break;
    case 2: set_up_prologue(); break;
    case 3: set_up_island(); break;
    case 4: set_up_load_screen(); break;
    case 5: set_up_scroller(); break;
    case 6: set_up_spiral(); break;
    case 7: set_up_geometry(); break;
    case 8: set_up_forest(); break;
    case 9: set_up_test_pattern(); break;
    case 10: set_up_quiz(); break;
    case 11: set_up_pop_up_tentacle(); break;
    case 12: set_up_tunnel_of_tentacles(); break;
    case 13: set_up_summoning(); break;
    case 14: set_up_fight(); break;
    case 15: set_up_desert(); break;
    case 16: set_up_game_title(); break;
    default: break;
    }
}

}  // namespace

void PR_next_stage()
{
    const int old = PR_flags.demo_stage;
    PR_flags.demo_stage = old + 1;
    const int stage = PR_flags.demo_stage;
    // After a written jump this is the timer of the written number + 1, which
    // is why the desert and the game's title reset their own clocks again.
    if (old + 21 >= 0 && old + 21 < FR_MAX_TIMERS) FR_reset_timer(old + 21);
    camera.projection = CAMERA_PERSPECTIVE;
    if (stage != SUMMONING) FR_fade_all_music();  // the tunnel's music plays on (see PR_jump_to_stage)
    PR_start_new_game(0);

    PR_flags.show_config = -1;
    PR_flags.force_fade = 0.0f;
    PR_flags.force_color = Color{0, 0, 0, 0};
    PR_flags.show_options = -1;
    PR_flags.option_value = 42;
    PR_flags.shop_movement = true;
    PR_flags.use_crt = 1;
    PR_flags.show_channel = -1;

    // The running clock (timer 147) in minutes, seconds and hundredths.
    const int steps = timer[147].acc;
    char clock[32];
    snprintf(clock, sizeof clock, "%d:%02d.%02d", steps / 12000, steps / 200 % 60, steps % 200 / 2);
    log("[PROJECT] Stage %d begins at frame %d, clock %s", stage, static_cast<int>(FR_frame_index()), clock);
    if (stage < 0 || stage > PR_LAST_STAGE) return;
    set_up(stage);
}

void PR_jump_to_stage(int stage)
{
    PR_flags.trial_stage = stage;
    PR_flags.demo_stage = stage - 1;
    // A jump past the tunnel never started the music the summoning plays on
    // with: it starts here, in place of whatever played.
    if (stage == SUMMONING) FR_fade_all_music();
    PR_next_stage();
    if (stage == SUMMONING) FR_start_music(TUNNEL_MUSIC);
}

int PR_fighter_controller(int input_choice, int player)
{
    switch (input_choice) {
    case PR_ZORB_INPUT_ARROWS: return FR_PAD_KEYS_ARROWS;
    case PR_ZORB_INPUT_WASD: return FR_PAD_KEYS_WASD;
    case PR_ZORB_INPUT_GAMEPAD_1: return FR_PAD_GAMEPAD_0;
    case PR_ZORB_INPUT_GAMEPAD_2: return FR_PAD_GAMEPAD_0 + 1;
    default: return player == 0 ? FR_PAD_GAMEPAD_0 + 2 : FR_PAD_GAMEPAD_0 + 3;  // the computer's injections
    }
}
