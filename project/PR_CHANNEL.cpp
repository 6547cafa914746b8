#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PROJECT.h"

// ---- The opening stages ----

PR_line_struct PR_line[PR_MAX_LINES];

void PR_scrolly_bloom(int x, int y, float excitation)
{
    PR_demo_struct& d = demo_vars;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int cx = x + j, cy = y + i;
            if (cx < 0 || cx > 159 || cy < 0 || cy > 89) continue;
            if (i != 1 || j != 1) {
                d.scrolly_grid[cx][cy] += excitation * 0.3f;
                continue;
            }
            // A scroll-text square under the trace spits a spark now and then.
            if (d.scrolly_expo[cx][cy] && FR_quick_rand(150) <= 3) {
                PR_ember_struct& e = embers[PR_get_free_ember()];
                const int jx = FR_quick_rand(8);
                const int jy = FR_quick_rand(8);
                e.pos = Vector2{8.0f * x - 4.0f + jx, 8.0f * y - 4.0f + jy};
                e.path = Vector2{0.15f, 0.25f};
                e.speed = 2.5f;
                e.min_size = 2.0f;
                e.max_size = 6.0f;
                e.scale = 1.5f + FR_quick_rand(100) / 100.0f;
                e.lifespan = 2.75f;
                e.main = Color{253, 249, 0, 255};
                e.shadow = Color{130, 130, 130, 255};
            }
            d.scrolly_grid[cx][cy] += excitation;
        }
}

namespace {

constexpr Color opaque_black{0, 0, 0, 255};

// A fade from black over a..b of a stage clock: full at a, gone at b.
void fade_from_black(float t, float a, float b)
{
    if (t < a || t > b) return;
    PR_flags.force_fade = FR_rescale(t, a, b, 1.0f, 0.0f);
    PR_flags.force_color = opaque_black;
}

// A fade to black over a..b: from a on, full at b and held after it.
void fade_to_black(float t, float a, float b)
{
    if (t < a) return;
    PR_flags.force_fade = FR_rescale(t, a, b, 0.0f, 1.0f);
    PR_flags.force_color = opaque_black;
}

bool live_actor(int slot)
{
    return slot > 0 && slot < FR_MAX_ACTORS && actors[slot].active;
}

// Moves a point by distance along a screen angle (0 up, 90 right).
void push_along(Vector2* p, float angle, float distance)
{
    p->x += distance * std::sin(angle * DEG2RAD);
    p->y -= distance * std::cos(angle * DEG2RAD);
}

// A lit cut through a title letter grows both ways.
void grow_cut(PR_line_struct& l)
{
    push_along(&l._start, l.v_angle, l.v_speed / 20.0f);
    push_along(&l._end, l.v_angle + 180.0f, l.v_speed / 20.0f);
}

void sweep_bar(PR_line_struct& l)
{
    push_along(&l._start, l.v_angle, l.v_speed / 3.0f);
    push_along(&l._end, l.v_angle, l.v_speed * 0.0625f);
}

// ---- Stage 1: the introduction ----

// Where each line of the introduction sits on screen.
constexpr Vector2 intro_home[3] = {{120.0f, 220.0f}, {60.0f, 280.0f}, {96.0f, 340.0f}};
constexpr int intro_first[3] = {0, 22, 47};  // the line's first letter in intro_act

// The title card: twelve of the seventy letters of the three lines gather
// into one row and spell "DEVILISH" (first colour) and "TELE" (second).
//   line 0: DO NOT ADJUST YOUR CRT      (letters 0..21)
//   line 1: WE CONTROL THE HORIZONTAL   (letters 22..46)
//   line 2: WE CONTROL THE VERTICAL     (letters 47..69)
constexpr int title_letters[12] = {
    0,   // D  of DO
    23,  // E  of WE (line 1)
    62,  // V  of VERTICAL
    66,  // I  of VERTICAL
    31,  // L  of CONTROL (line 1)
    40,  // I  of HORIZONTAL
    11,  // S  of ADJUST
    34,  // H  of THE (line 1)
    5,   // T  of NOT
    35,  // E  of THE (line 1)
    46,  // L  of HORIZONTAL
    48,  // E  of WE (line 2)
};

int title_actor(int j)
{
    return demo_vars.intro_act[title_letters[j]];
}

// Every revealed letter of the first `lines` lines gathers a little more.
void gather_letters(int lines)
{
    for (int k = 0; k < lines; ++k) {
        const int shown = demo_vars.intro_str[k] < 32 ? demo_vars.intro_str[k] : 32;
        for (int i = 0; i < shown; ++i) {
            float& a = demo_vars.intro_alpha[k][i];
            a = a + 0.025f < 1.0f ? a + 0.025f : 1.0f;
        }
    }
}

// One line typed a letter per completion of timer 12; false once it is all there.
bool type_line(int line, int last_letter)
{
    if (demo_vars.intro_str[line] > last_letter) return false;
    if (timer[12].dn) {
        demo_vars.intro_str[line] += 1;
        FR_reset_timer(12);
    }
    return true;
}

// The seventy letters become actors, each remembering its place as home.
void intro_letters_to_actors()
{
    for (int k = 0; k < 3; ++k) {
        const char* text = PR_demo_struct::intro_strings[k];
        for (int i = 0; text[i] != '\0'; ++i) {
            const float x = intro_home[k].x + 48.0f * i;
            const float y = intro_home[k].y;
            const int slot = PR_spawn_actor(3, static_cast<unsigned char>(text[i]), x, y, 0.0f);
            demo_vars.intro_act[intro_first[k] + i] = slot;
            if (slot < 0) continue;
            FR_actor_struct& a = actors[slot];
            a.type = 3;
            a.seq_vars[0] = 1.5f;
            a.seq_vars[1] = 5.0f;
            a.path.x = x;
            a.path.y = y;
        }
    }
}

bool is_title_letter(int index)
{
    for (int l : title_letters)
        if (l == index) return true;
    return false;
}

// The title letters stay and change type; the rest fade away.
void intro_pick_title()
{
    for (int j = 0; j < 12; ++j) {
        const int slot = title_actor(j);
        if (slot < 0) continue;
        actors[slot].type = 4;
        actors[slot].seq_vars[0] = 2.0f;
        actors[slot].seq_vars[1] = 35.0f;
    }
    for (int i = 0; i < 70; ++i) {
        const int slot = demo_vars.intro_act[i];
        if (slot < 0 || is_title_letter(i)) continue;
        FR_actor_struct& a = actors[slot];
        a.behavior[0] = BE_ID_FADE;
        a.b_delay_max[0] = 0;
        a.b_delay_cur[0] = 0;
        a.b_vars[0][0] = -0.01f;
    }
}

void intro_gather_title(float c)
{
    for (int j = 0; j < 12; ++j) {
        const int slot = title_actor(j);
        if (!live_actor(slot) || actors[slot].type != 4) continue;
        FR_actor_struct& a = actors[slot];
        a.pos.x = FR_easing_pop_in(c, 0.0f, 1290.0f, a.path.x, 360.0f + 48.0f * j, 1.3f);
        a.pos.y = FR_easing_pop_in(c, 0.0f, 1290.0f, a.path.y, 350.0f, 1.3f);
        const Color target = j < 8 ? Color{22, 230, 255, 255} : Color{215, 115, 0, 255};
        a.tint = FR_grab_gradient(WHITE, target, 0.0f, FR_rescale(c, 0.0f, 1290.0f, 0.0f, 1.0f));
    }
}

void intro_start_bar()
{
    PR_line_struct& bar = PR_line[0];
    bar.color = Color{255, 161, 0, 255};
    bar._start = Vector2{0.0f, 350.0f};
    bar._end = Vector2{-1280.0f, 350.0f};
    bar.v_angle = 90.0f;
    bar.v_speed = 1000.0f;
    bar.blend = 1.0f;
    bar.radius = 3.0f;
    bar.mode = 1;
}

// The bar sweeps right; each title letter it reaches is cut by a white line.
void intro_cut_letters()
{
    PR_line_struct& bar = PR_line[0];
    if (bar.blend > 0.0f) {
        sweep_bar(bar);
        bar.blend -= 0.009f;
    }
    for (int j = 0; j < 12; ++j) {
        PR_line_struct& l = PR_line[1 + j];
        if (l.mode == 0) {
            const int slot = title_actor(j);
            if (!live_actor(slot) || bar._start.x < actors[slot].pos.x) continue;
            const Vector2 at{actors[slot].pos.x, actors[slot].pos.y};
            l.mode = 2;
            l.blend = 1.0f;
            l.color = WHITE;
            l._start = l._end = at;
            l.v_angle = FR_is_odd(FR_quick_rand(100)) ? 135.0f : 45.0f;
            l.v_speed = static_cast<float>(FR_quick_rand(100) + 150);
            l.radius = 3.0f;
        } else if (l.blend > 0.0f) {
            grow_cut(l);
            l.blend -= 0.02f;
        }
    }
}

// The title crumbles, the lines drift apart and slow, the picture goes black.
void intro_crumble(float t)
{
    for (int i = 0; i < FR_MAX_ACTORS; ++i)
        if (actors[i].active && actors[i].type == 4) actors[i].sequencer += 0.007f;
    for (int i = 0; i <= 12; ++i) {
        PR_line_struct& l = PR_line[i];
        if (l.mode == 0 || l.blend <= 0.0f) continue;
        if (i == 0) sweep_bar(l);
        else grow_cut(l);
        l.v_speed -= 1.0f;
        l.blend -= 0.005f;
    }
    if (t >= 5200.0f) fade_to_black(t, 5200.0f, 5450.0f);
    if (t > 5600.0f) PR_next_stage();
}

void introduction()
{
    PR_demo_struct& d = demo_vars;
    const float t = static_cast<float>(timer[21].acc);
    switch (d.intro_stage) {
    case 0: gather_letters(1); break;
    case 1: gather_letters(2); break;
    case 2:
    case 3: gather_letters(3); break;
    default: break;
    }
    switch (d.intro_stage) {
    case 0:
        if (!type_line(0, 21)) {
            d.intro_stage = 1;
            timer[12].acc = -8;  // a pause before the next line
        }
        break;
    case 1:
        if (!type_line(1, 24)) {
            PR_flags.h_hold = 1;  // the picture rolls sideways
            FR_reset_timer(14);
            d.intro_stage = 2;
            timer[12].acc = -8;
        }
        break;
    case 2:
        if (!type_line(2, 22)) d.intro_stage = 3;
        break;
    case 3:
        if (t > 2200.0f) {
            PR_vertical_roll(1, -1);
            d.intro_stage = 4;
            timer[12].acc = -8;
        }
        break;
    case 4:
        if (t > 3100.0f) {
            d.intro_stage = 5;
            FR_reset_timer(12);
            intro_letters_to_actors();
        }
        break;
    case 5:
        d.intro_stage = 6;
        FR_adjust_timer(12, 600, 0, FR_TIMER_ONESHOT);
        FR_reset_timer(12);
        break;
    case 6:
        intro_pick_title();
        d.intro_stage = 7;
        FR_adjust_timer(12, 1320, -1, FR_TIMER_ONESHOT);
        FR_reset_timer(12);
        break;
    case 7: {
        const float c = static_cast<float>(timer[12].acc);
        intro_gather_title(c);
        if (c > 1300.0f) d.intro_stage = 8;
        break;
    }
    case 8:
        if (timer[12].dn) d.intro_stage = 9;
        break;
    case 9:
        d.intro_stage = 10;
        FR_adjust_timer(12, 120, -1, FR_TIMER_ONESHOT);
        FR_reset_timer(12);
        break;
    case 10:
        if (timer[12].dn) d.intro_stage = 11;
        break;
    case 11:
        intro_start_bar();
        FR_play_sfx(12, 1.0f);
        d.intro_stage = 12;
        FR_reset_timer(12);
        break;
    case 12:
        intro_cut_letters();
        if (timer[12].dn) d.intro_stage = 13;
        break;
    case 13: intro_crumble(t); break;
    default: break;
    }
}

// ---- Stage 2: the prologue and the makers' logo ----

void prologue()
{
    PR_demo_struct& d = demo_vars;
    const float t = static_cast<float>(timer[22].acc);
    if (d.boot_stage == 0) {
        if (t > 2199.0f) {
            d.boot_stage = 1;
            FR_reset_timer(22);
            PR_flags.force_fade = 1.0f;
            PR_flags.force_color = opaque_black;
            PR_set_music_cue(2, 22, 50, 2);  // the jingle, on the restarted clock
        }
        return;
    }
    fade_from_black(t, 0.0f, 90.0f);
    if (t > 950.0f) fade_to_black(t, 950.0f, 1100.0f);
    if (t > 1100.0f) PR_next_stage();
}

// ---- Stage 3: the island ----

void island()
{
    PR_demo_struct& d = demo_vars;
    const float t = static_cast<float>(timer[23].acc);
    PR_flags.camera_orbit = 3.0f;
    fade_from_black(t, 0.0f, 90.0f);
    if (t < 300.0f) {
        d.island_offset = FR_log_scale(t, 0.0f, 300.0f, 0.0f, 65.0f);
        d.island_logo_pos = FR_log_scale(t, 0.0f, 300.0f, 0.0f, 45.0f);
    }
    // The television turns the island's music up, bar by bar.
    if (t > 1000.0f && t < 1700.0f) {
        PR_flags.show_options = 10;  // "VOLUME"
        PR_flags.option_value = static_cast<int>(FR_rescale_clip(t, 1000.0f, 1600.0f, 10.0f, 40.0f));
        FR_music_driver.set_volume(3, FR_rescale(static_cast<float>(PR_flags.option_value), 0.0f, 40.0f, 0.1f, 0.25f));
    }
    if (t > 1800.0f) PR_flags.show_options = -1;
    if (t > 6500.0f) fade_to_black(t, 6500.0f, 6700.0f);
    // The next stage is entered here; the orbiters, rings and birds below
    // still take this tick.
    if (t > 6700.0f) PR_next_stage();

    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        FR_actor_struct& a = actors[i];
        if (!a.active || a.type != 5) continue;
        a.v_angle += FR_flags.delta_factor * 0.5f;
        FR_move_actor_v(i, 500.0f + std::sin(a.v_angle * DEG2RAD) * 32.25f,
                        500.0f + std::cos(a.v_angle * DEG2RAD) * 32.25f, 0.0f);
    }

    d.island_counter += 1;
    const int beat = d.island_counter % 30;
    if (beat == 0 || beat == 2) {
        if (live_actor(d.island_radio)) {
            const Vector3 mast = actors[d.island_radio].pos;
            const int ring = PR_spawn_ring(mast.x, mast.y, mast.z, WHITE);
            if (ring >= 0) {
                actors[ring].following = d.island_radio;
                actors[ring].f_offset = Vector3{0.0f, -144.0f, 0.0f};
                actors[ring].scale = 1.0f;
                actors[ring].w = 2;
            }
        }
        if (PR_flags.cycle == 2 && beat == 0 && live_actor(d.island_e_werk)) PR_spawn_party_beam(d.island_e_werk);
    }
    if (d.island_counter % 600 == 0) PR_spawn_flock(30);
}

// ---- Stage 4: the loading screen ----

// Timer 47 waits span steps for the next move of the hand.
void load_wait(int span)
{
    FR_adjust_timer(47, span, -1, FR_TIMER_ONESHOT);
    FR_reset_timer(47);
}

void load_screen()
{
    PR_demo_struct& d = demo_vars;
    timer[45].en = timer[46].dn;  // the button pulses once the hand has arrived
    const bool done = timer[47].dn;
    switch (d.load_stage) {
    case 0:
        if (!done) {
            fade_from_black(static_cast<float>(timer[47].acc), 0.0f, 200.0f);
            break;
        }
        PR_move_hand(90.0f, 280.0f);
        load_wait(60);
        d.load_stage = 1;
        break;
    case 1:
        if (!done) break;
        PR_move_hand(90.0f, 180.0f);
        load_wait(60);
        d.load_stage = 2;
        break;
    case 2:
        if (!done) break;
        PR_move_hand(90.0f, 80.0f);
        load_wait(180);
        d.load_stage = 3;
        break;
    case 3:
        if (!done) break;
        d.load_sel = 1;
        PR_move_hand(444.0f, 85.0f);
        load_wait(350);
        d.load_stage = 4;
        break;
    case 5:
    case 10:
        if (done) d.load_stage += 1;
        break;
    case 6:
        PR_move_hand(444.0f, 285.0f);
        load_wait(400);
        d.load_stage = 7;
        break;
    case 8:
        if (!done) break;
        PR_move_hand(444.0f, 485.0f);
        load_wait(500);
        d.load_stage = 9;
        break;
    case 11:
        d.load_sel = 0;
        PR_move_hand(90.0f, 80.0f);
        load_wait(160);
        d.load_stage = 12;
        break;
    default:  // 4, 7, 9 and from 12 on: the hand clicks
        if (!done) break;
        FR_reset_timer(1);
        FR_play_sfx(11, 1.0f);
        load_wait(130);
        d.load_stage += 1;
        break;
    }
    // The hand's moves are over by about 2500 steps and it goes on clicking
    // every 130 until the channel changes at 3200, so the menu cues the
    // timeline holds for this channel at 3500, 3800 and 4100 are never due.
    if (timer[24].acc > 3200) PR_next_stage();
}

// ---- Stage 5: the scroller ----

void scroller()
{
    PR_demo_struct& d = demo_vars;
    d.scrolly_e_angle += 1.0f;
    for (auto& column : d.scrolly_grid)
        for (float& cell : column) cell = cell - 1.05f > 0.0f ? cell - 1.05f : 0.0f;
    // The music's trace lights the cells it crosses.
    const float lift = std::sin(d.scrolly_e_angle * DEG2RAD) * d.scrolly_e_amp + FR_flags.screen_h * 0.5f;
    for (int l = 0; l < 320; ++l) {
        const int y = static_cast<int>((lift + tap_rebuff[0][l] * 660.0f) * 0.125f);
        if (y >= 0 && y <= 89) PR_scrolly_bloom(l / 2, y, 4.0f);
    }
    d.scrolly_x += 6.0f;
    d.scrolly_gate_angle += 0.1f;
    d.scrolly_gate_wobble += 1.0f;
    if (timer[25].dn) {
        PR_detach_audio_tap(5);
        PR_next_stage();
    }
}

// ---- Stage 6: the spiral tunnel ----

void spiral()
{
    PR_demo_struct& d = demo_vars;
    const float t = static_cast<float>(timer[26].acc);
    d.tunnel_w_angle += 1.0f;
    d.tunnel_p_angle += 0.5f;
    d.tunnel_p_factor = std::sin(d.tunnel_p_angle * DEG2RAD) * 0.8f + 0.8f;
    switch (d.tunnel_stage) {
    case 0:
        d.tunnel_d_amp = FR_rescale(t, 0.0f, 300.0f, 0.0f, 10.0f);
        if (t > 300.0f) d.tunnel_stage = 1;
        break;
    case 1:
        d.tunnel_d_base = FR_rescale(t, 300.0f, 500.0f, 0.0f, 100.0f);
        d.tunnel_d_amp = FR_rescale(t, 300.0f, 500.0f, 10.0f, 1.0f);
        d.tunnel_s_thick = FR_rescale(t, 300.0f, 500.0f, 73.0f, 6.0f);
        if (t > 500.0f) d.tunnel_stage = 2;
        break;
    case 2:
        if (t > 1000.0f) d.tunnel_stage = 3;
        break;
    case 3:
        d.tunnel_d_base = FR_rescale(t, 1000.0f, 1600.0f, 100.0f, 65.0f);
        d.tunnel_d_amp = FR_rescale(t, 1000.0f, 1600.0f, 1.0f, 27.0f);
        d.tunnel_w_amp = FR_rescale(t, 1000.0f, 1600.0f, 0.0f, 240.0f);
        d.tunnel_w_freq = FR_rescale(t, 1000.0f, 1600.0f, 0.0f, 20.0f);
        if (t > 1600.0f) d.tunnel_stage = 4;
        break;
    default: break;
    }
    if (timer[26].dn) {
        PR_detach_audio_tap(6);
        PR_flags.demo_stage = 14;  // on to the desert of cats (15)
        PR_next_stage();
    }
}

// ---- Stage 7: geometry ----

void geometry()
{
    PR_demo_struct& d = demo_vars;
    const float t = static_cast<float>(timer[27].acc);
    d.smash_sanity -= 0.0001f;
    d.smash_insanity = (100.0f - d.smash_sanity) * 0.0002f + 0.00035f;

    // The title words arrive with a shake each; then the polygon.
    static constexpr float stage_ends[4] = {100.0f, 225.0f, 350.0f, 900.0f};
    if (d.geometry_stage < 4 && t > stage_ends[d.geometry_stage]) {
        d.geometry_stage += 1;
        if (d.geometry_stage <= 3) {
            FR_flags.quake_duration = 15;
            FR_flags.quake_magnitude = 20;
        }
    }
    if (d.geometry_stage == 4) {
        d.geometry_zoom_ang += 0.1f;
        d.geometry_rotation -= 0.1f;
        d.geometry_zoom = std::sin((d.geometry_zoom_ang - 90.0f) * DEG2RAD) * 0.5f + 1.5f;
        d.geometry_hue = std::sin(d.geometry_zoom_ang * DEG2RAD) * 20.0f + 33.0f;
    }

    d.geometry_z += 1.0f;
    d.geometry_ticks += 1;
    PR_update_chains();
    // Every tenth tick the polygon's outline bursts into chains (once the
    // renderer has put a polygon into row 0).
    const int sides = static_cast<int>(d.geometry[0][2]);
    if (d.geometry_ticks % 10 == 0 && sides >= 1 && sides <= PR_MAX_POLY_SIDES) {
        PR_calc_rpoly(sides, d.geometry[0][3], d.geometry[0][4]);
        PR_spawn_chain(sides, d.poly[0], d.poly[1], d.poly[2], d.poly[3], d.poly[4], d.poly[5]);
    }

    d.geometry_update += 1;
    if (d.geometry_update < 3) return;
    d.geometry_update = 0;
    for (int r = 14; r >= 0; --r)
        for (int c = 0; c < 5; ++c) d.geometry[r + 1][c] = d.geometry[r][c];
    // While the polygon is small it takes one step in corners, then waits for
    // it to grow again.
    if (d.geometry[0][3] < 1.1f) {
        if (!d.geometry_ons) {
            d.geometry_sides += d.geometry_dir == 0 ? 1 : -1;
            if (d.geometry_sides == 3 || d.geometry_sides == 6) d.geometry_dir = d.geometry_dir == 0 ? 1 : 0;
            d.geometry_spin = d.geometry_spin == 0 ? 1 : 0;
            d.geometry_ons = 1;
        }
    } else {
        d.geometry_ons = 0;
    }
    if (timer[27].dn) PR_next_stage();
}

// ---- Stage 8: the forest ----

void forest()
{
    PR_flags.camera_orbit = 3.0f;
    demo_vars.forest_scroll += 4.0f;
    if (demo_vars.forest_scroll > 3600.0f) demo_vars.forest_scroll -= 3600.0f;
    // The trees settle onto a rolling wave.
    for (FR_actor_struct& a : actors) {
        if (!a.active || a.type < 10 || a.type > 13) continue;
        const int angle = static_cast<int>(a.waves[0][0] * 22.5f + timer[16].acc) +
                          static_cast<int>(a.waves[0][1] * 22.5f + timer[17].acc);
        const float rest = std::sin(angle * DEG2RAD) * 6.0f;
        if (a.pos.z > rest + 0.1f) a.pos.z -= FR_rescale(a.pos.z, 300.0f, 0.0f, 7.0f, 0.1f);
        else a.pos.z = rest;
    }
    if (timer[28].dn) PR_next_stage();
}

// ---- Stage 9: the test pattern ----

void test_pattern()
{
    if (timer[29].dn) PR_next_stage();
}

// ---- The quiz show ----

namespace quiz {

// One step of the quiz's script: when the stage clock passes `count`, a flip
// to `view`; `question` (1..3) is shown and the host talks for `host_talk`
// ticks where they are nonzero.
struct Step {
    int count, view, question, host_talk;
};
constexpr Step script[] = {
    {1400, 2, 0, 360}, {2000, 1, 1, 0}, {2800, 3, 1, 0}, {3800, 1, 0, 0}, {4500, 3, 2, 0},
    {5400, 2, 0, 400}, {6200, 1, 0, 0}, {7200, 3, 3, 0}, {8200, 1, 0, 0},
};
constexpr int SCRIPT_STEPS = static_cast<int>(sizeof script / sizeof script[0]);

constexpr int SCORE_MIN = -9999;
constexpr int SCORE_MAX = 99999;
constexpr int FLIP_MIDDLE = 89;       // timer 63's count at the flip's narrowest
constexpr int FLIP_TIMER = 63;
constexpr int DECOR_TIMER = 51;
constexpr int DECOR_START = 170;
constexpr int TALK_FRAME_TICKS = 5;  // a talking mouth changes its frame this often
constexpr int BLINK_TICKS = 25;

// How far a score display moves in one tick with `left` still to count: a
// large change runs in fast, its last points one at a time.
int score_step(int left)
{
    static constexpr int bands[][2] = {
        {20, 1}, {50, 2}, {100, 4}, {250, 8}, {500, 16}, {999, 32}, {1999, 64}, {3999, 128}, {6999, 256},
    };
    for (const auto& b : bands)
        if (left <= b[0]) return b[1];
    return 512;
}

void stage_10()
{
    PR_demo_struct& d = demo_vars;
    const int t = timer[30].acc;

    // The script: one step per tick at most, each once.
    if (d.geo_stage >= 0 && d.geo_stage < SCRIPT_STEPS && t > script[d.geo_stage].count) {
        const Step& s = script[d.geo_stage];
        PR_flip_scene(s.view);
        if (s.question != 0) d.geo_qa = s.question;
        if (s.host_talk != 0) people[PR_HOST].mouth_timer = s.host_talk;
        d.geo_stage += 1;
    }

    // The decor: the strips slide and shrink away, the bars drift.
    if (timer[DECOR_TIMER].acc > DECOR_START)
        for (float* slice : d.geo_slices) {
            slice[0] += 2.0f;
            slice[1] = std::max(slice[1] - 3.0f, 0.0f);
        }
    const Vector2 drift_a = FR_advance(20.0f, 1.0f);
    const Vector2 drift_b = FR_advance(200.0f, 1.0f);
    for (float* bar : d.geo_bars) {
        const Vector2 step = bar[2] != 0.0f ? drift_a : drift_b;
        bar[0] += step.x;
        bar[1] += step.y;
    }

    // The view changes at the flip's middle, when it is squeezed to a line.
    if (timer[FLIP_TIMER].acc > FLIP_MIDDLE && d.geo_next != -1 && d.geo_next != d.geo_scene) {
        d.geo_scene = d.geo_next;
        d.geo_next = -1;
        FR_reset_timer(60);
        FR_reset_timer(61);
    }

    for (int i = 0; i < PR_CONTESTANTS; ++i) PR_check_score(i);

    if (timer[30].dn) PR_next_stage();
}

}  // namespace quiz

}  // namespace

PR_people_struct people[PR_PEOPLE];

void PR_init_people(int slot)
{
    if (slot < 0 || slot >= PR_PEOPLE) return;
    PR_people_struct& p = people[slot];
    p.pos = Vector2{0.0f, 0.0f};
    p.accessories = true;
    p.quake = p.sweat = p.tint = p.duck = false;
    p.duck_pos = 0.0f;
    p.tint_str = 0.0f;
    p.mouth_timer = 0;
    p.mouth = 0;
    p.face = slot;
    p.eyes = 0;
    p.blink = 0;
    p.arm = 0;
}

void PR_check_people()
{
    for (int i = 0; i < PR_PEOPLE; ++i) {
        PR_people_struct& p = people[i];
        if (p.tint) p.tint_str = std::min(p.tint_str + 0.005f, 0.75f);
        if (p.duck) p.duck_pos = std::min(p.duck_pos + 1.0f, 240.0f);
        if (p.quake) {
            const float dx = static_cast<float>(FR_quick_rand(6));
            const float dy = static_cast<float>(FR_quick_rand(6));
            p.s_pos = Vector2{p.pos.x - 3.0f + dx, p.pos.y + dy};
        } else {
            p.s_pos = p.pos;
        }
        if (p.sweat && FR_quick_rand(200) <= 1) PR_spawn_sweat(i);
        if (p.mouth_timer > 0) {
            p.mouth_timer -= 1;
            if (p.mouth_timer == 0) p.mouth = 0;
            else if (p.mouth_timer % quiz::TALK_FRAME_TICKS == 0) p.mouth = FR_quick_rand(4);
        }
        // A fixed expression (eyes 2 and up) does not blink.
        if (p.eyes <= 1) {
            if (p.blink > 0) {
                p.blink -= 1;
                p.eyes = p.blink > 0 ? 1 : 0;
            } else if (p.eyes == 0 && FR_quick_rand(200) <= 0) {
                p.blink = quiz::BLINK_TICKS;
            }
        }
    }
}

void PR_check_score(int slot)
{
    if (slot < 0 || slot >= PR_CONTESTANTS) return;
    int& score = demo_vars.geo_scores[slot];
    int& left = demo_vars.geo_diff[slot];
    if (left != 0) {
        const int step = quiz::score_step(std::abs(left));
        if (left > 0) {
            score += step;
            left -= step;
        } else {
            score -= step;
            left += step;
        }
    }
    score = std::clamp(score, quiz::SCORE_MIN, quiz::SCORE_MAX);
}

void PR_flip_scene(int new_scene)
{
    PR_flags.scene_flip = 0;
    demo_vars.geo_next = new_scene;
    FR_reset_timer(quiz::FLIP_TIMER);
    timer[quiz::FLIP_TIMER].en = true;
}

// ---- The creature stages ----

namespace {

namespace creatures {

constexpr int WIPE_SOUND = 6;           // the bubble wipe's sound
constexpr int WIPE_TIMER = 56;
constexpr int WIPE_HANDOVER = 285;      // timer 56's count at which the tunnel takes over
constexpr float WIPE_SPEED = 16.0f;     // pixels per tick
constexpr int TUNNEL_FLIGHT = 240;      // a tunnel tentacle's progress from the centre outward
constexpr int SUMMONING_TIMER = 57;
constexpr int ARCH_POINTS = 12;

constexpr int TYPE_BUBBLE = 2;
constexpr int TYPE_FREMEN = 31;
constexpr int TYPE_CAT = 32;
constexpr int TYPE_THUMPER = 34;
constexpr int TYPE_SQUID = 69;

const Color SUMMONING_BLUE{0, 82, 172, 255};
const Color OPAQUE_BLACK{0, 0, 0, 255};

// A timer that is stepping. A timer reset this tick counts as running,
// although its `tt` flag waits for the next timer step: two logic ticks of
// one frame run with no step between them.
bool timer_runs(int n)
{
    const timer_struct& t = timer[n];
    return t.tt || (t.en && !t.dn && t.span >= 0);
}

void fade(float v, float from, float to, float start_amount, float end_amount, Color c)
{
    PR_flags.force_fade = FR_rescale(v, from, to, start_amount, end_amount);
    PR_flags.force_color = c;
}

void shake(int duration, int magnitude)
{
    FR_flags.quake_duration = duration;
    FR_flags.quake_magnitude = magnitude;
}

// An actor slot that holds a live actor.
bool alive(int who)
{
    return who >= 0 && who < FR_MAX_ACTORS && actors[who].type != 0;
}

// Stage 11: the pop-up tentacle, then the bubble wipe that leaves it.
void pop_up_tentacle()
{
    PR_demo_struct& d = demo_vars;
    if (!timer_runs(WIPE_TIMER)) {
        if (!timer[52].dn) return;
        d.bubble_scroll = -(FR_flags.screen_h * 1.4f);
        FR_reset_timer(WIPE_TIMER);
        timer[WIPE_TIMER].en = true;
        FR_play_sfx(WIPE_SOUND, 1.0f);
        return;
    }
    d.bubble_scroll += WIPE_SPEED;
    if (timer[WIPE_TIMER].acc >= WIPE_HANDOVER) {
        d.lurve_stage = 0;
        PR_next_stage();  // the wipe keeps rising in the tunnel
    }
}

// Stage 12: rings of tentacles fly out from the centre of the screen, growing
// as they come; once the stage clock is done each one retires at the end of
// its flight, and the stage ends when the last has gone.
void tunnel_of_tentacles()
{
    PR_demo_struct& d = demo_vars;
    d.lurve_wheel += 1.0f;
    if (d.lurve_wheel >= 360.0f) d.lurve_wheel -= 360.0f;

    const float cx = static_cast<float>(FR_flags.screen_w / FR_flags.pixel_size);
    const float cy = static_cast<float>(FR_flags.screen_h / FR_flags.pixel_size);
    constexpr float flight = static_cast<float>(TUNNEL_FLIGHT);
    for (int slot = 0; slot < PR_MAX_TENTACLES; ++slot) {
        ARM_tentacle* t = tentacles[slot];
        if (t == nullptr) continue;
        const float c = static_cast<float>(t->i_data[0]);
        const float a = t->f_data[2] * DEG2RAD;
        t->zoom = FR_rescale(c, 0.0f, flight, 0.25f, 2.0f);
        t->length = FR_rescale(c, 0.0f, flight, static_cast<float>(t->i_data[1] + 500), 425.0f);
        t->frequency_a = FR_rescale(c, 0.0f, flight, t->f_data[3] * 0.5f, t->f_data[3]);
        t->frequency_b = FR_rescale(c, 0.0f, flight, t->f_data[4] * 0.5f, t->f_data[4]);
        t->pos.x = cx + std::sin(a) * FR_rescale(c, 0.0f, flight, 320.0f, 1800.0f);
        t->pos.y = cy - std::cos(a) * FR_rescale(c, 0.0f, flight, 240.0f, 1350.0f);
        t->i_data[0] += 1;
        if (t->i_data[0] > TUNNEL_FLIGHT) {
            if (d.lurve_kill) {
                PR_free_tentacle(slot);
                continue;
            }
            t->i_data[0] -= TUNNEL_FLIGHT;  // out again from the centre
        }
    }

    if (timer_runs(WIPE_TIMER)) d.bubble_scroll += WIPE_SPEED;

    if (timer[32].dn) d.lurve_kill = 1;
    if (d.lurve_kill && PR_count_tentacles() == 0) {
        d.lurve_kill = 0;
        PR_next_stage();
    }
}

// Bubbles rise from the tentacles' anchors that are in view.
void bubbles_from_tentacles()
{
    for (ARM_tentacle* t : tentacles) {
        if (t == nullptr) continue;
        const int anchor = t->i_data[0];
        if (!alive(anchor) || !PR_in_3D_view(anchor)) continue;
        if (FR_quick_rand(600) != 0) continue;
        const int b = PR_spawn_actor(TYPE_BUBBLE, 6, actors[anchor].pos.x, actors[anchor].pos.y, 10.0f);
        if (b < 0) continue;
        FR_set_rise(b, 0.15f, 29999);
        FR_set_fade(b, -0.005f, true);
        FR_set_pop_in(b, 0.25f, 5.0f);
    }
}

// Stage 13: the summoning of the god, then the line "A FEW WEEKS LATER...".
void summoning()
{
    PR_demo_struct& d = demo_vars;
    const int t57 = timer[SUMMONING_TIMER].acc;
    const int t33 = timer[33].acc;

    PR_flags.camera_orbit = -0.1f;
    d.dagon_t_wave += 2.0f;
    d.dagon_horizon += 0.1f;
    d.dagon_angle += 2.0f;
    PR_track_dagon_squid();

    if (t57 < 200) {
        fade(static_cast<float>(t57), 0.0f, 200.0f, 1.0f, 0.0f, SUMMONING_BLUE);
        d.island_offset = FR_log_scale(static_cast<float>(t57), 0.0f, 200.0f, 180.0f, 65.0f);
    }

    // Grit trails behind the squid.
    if (d.dagon_spawner)
        for (int i = 0; i < FR_MAX_ACTORS; ++i) {
            if (actors[i].type != TYPE_SQUID) continue;
            if (FR_quick_rand(1000) > 24) continue;
            const int g = PR_spawn_grit(0.0f, 0.0f, 0.0f);
            if (g < 0) continue;
            FR_actor_struct& grit = actors[g];
            grit.following = i;
            const float dx = FR_quick_rand_f(40.0f) - 20.0f;
            grit.f_offset = Vector3{dx, 25.0f, 0.0f};
            grit.scale = 1.0f;
            grit.tint = Color{22, 230, 255, 255};
        }

    const bool god = alive(d.dagon);
    switch (d.dagon_stage) {
    case 0:
        if (t57 >= 501) d.dagon_stage = 1;
        break;
    case 1:
        PR_start_popup(900.0f, 480.0f, 5, 6, 600);
        d.dagon_stage = 2;
        break;
    case 2:
        if (t57 >= 751) d.dagon_stage = 3;
        break;
    case 3:
        if (t57 >= 1601) d.dagon_stage = 4;
        break;
    case 4:
        PR_start_popup(300.0f, 150.0f, 6, 5, 600);
        d.dagon_stage = 5;
        break;
    case 5:
        if (t57 >= 2401) d.dagon_stage = 6;
        break;
    case 6:  // the god rises
        shake(100, 15);
        if (god) {
            FR_set_sink(d.dagon, -2.0f, 200);
            FR_set_mod_shader(d.dagon, 0, 0.0f, 0.25f, 1);
            FR_set_mod_shader(d.dagon, 2, 0.0f, 0.35f, 0);
        }
        d.dagon_stage = 7;
        break;
    case 7:
        bubbles_from_tentacles();
        if (t57 > 3000) d.dagon_stage = 8;
        break;
    case 8:
        PR_start_popup(640.0f, 500.0f, 7, 4, 600);
        d.dagon_stage = 9;
        break;
    case 9:
        if (t57 >= 3801) d.dagon_stage = 10;
        break;
    case 10:
        PR_start_popup(1000.0f, 200.0f, 8, 3, 600);
        d.dagon_stage = 11;
        break;
    case 11:
        if (t57 >= 4500) {
            if (god) FR_set_hue_shift(d.dagon, 0.0f, 1.25f);
            // After a long stall the island keeps its view.
            d.dagon_stage = t57 > 5000 ? 13 : 12;
        }
        break;
    case 12:
        d.island_offset = FR_log_scale(static_cast<float>(t57), 5000.0f, 7000.0f, 65.0f, 17.0f);
        d.island_tilt = FR_log_scale(static_cast<float>(t57), 5000.0f, 7000.0f, 134.0f, 128.0f);
        if (t33 > 6300) fade(static_cast<float>(t33), 6300.0f, 6500.0f, 0.0f, 1.0f, OPAQUE_BLACK);
        if (t57 >= 6600) {
            d.dagon_stage = 13;
            FR_fade_all_music();
        }
        break;
    case 13:  // the frame composer shows "A FEW WEEKS LATER..."
        if (t33 <= 6600) fade(static_cast<float>(t33), 6600.0f, 6800.0f, 1.0f, 0.0f, OPAQUE_BLACK);
        if (t33 >= 7300) fade(static_cast<float>(t33), 7300.0f, 7500.0f, 0.0f, 1.0f, OPAQUE_BLACK);
        if (t33 > 7600) {
            PR_flags.demo_stage = 15;
            PR_next_stage();  // the fighting game's title
        }
        break;
    default:
        break;
    }
}

// One cat of the arch, by its state: riding the arch, falling, walking to its
// place in the crowd, pacing, or playing a one-off animation.
void move_cat(int slot)
{
    const PR_demo_struct& d = demo_vars;
    FR_actor_struct& cat = actors[slot];
    switch (cat.state) {
    case 0:
        if (cat.id >= 0 && cat.id < ARCH_POINTS) {
            const float x = d.meow_arc[cat.id][0] + cat.seq_vars[0];
            const float y = d.meow_arc[cat.id][1] + cat.seq_vars[1];
            FR_move_actor(slot, x, y, 200.0f);
            cat.sunken = y < 0.0f ? -y : 0.0f;
        }
        if (cat.id >= 0 && cat.id >= d.meow_decomp) {
            cat.state = 1;
            const float px = FR_quick_rand_f(1.0f) - 0.5f;
            const float pz = FR_quick_rand_f(4.0f) - 2.0f;
            cat.path = Vector3{px, 0.0f, pz};
            cat.facing = px > 0.0f ? 3 : 2;
        }
        break;
    case 1:
        cat.pos.x += cat.path.x;
        cat.pos.y += cat.path.y;
        cat.pos.z += cat.path.z;
        cat.path.y -= 0.05f;
        if (cat.pos.y <= 0.0f) {
            cat.state = 2;
            cat.pos.y = 0.0f;
            cat.sunken = 0.0f;
            cat.path.x = (cat.target.x - cat.pos.x) / 120.0f;
            cat.path.z = (cat.target.z - cat.pos.z) / 120.0f;
            cat.facing = cat.path.x > 0.0f ? 3 : 2;
        }
        break;
    case 2:
        cat.pos.x += cat.path.x;
        cat.pos.z += cat.path.z;
        if (std::fabs(cat.pos.x - cat.target.x) < 10.0f && std::fabs(cat.pos.z - cat.target.z) < 10.0f)
            cat.state = 3;
        break;
    case 3:
        cat.pos.x += cat.facing == 3 ? 0.25f : -0.25f;
        cat.actions -= 1;
        if (cat.actions < 0) {
            cat.actions = 100;
            cat.facing = cat.facing == 3 ? 2 : 3;
        }
        if (FR_quick_rand(300) < 2) {
            FR_set_animator(slot, 0, 0);
            FR_store_anim(slot, 0, 0, 4, 5, 2, 6, 6, 2, 12, 5, 2, 6, 0, 2, 1);
            cat.state = 4;
        }
        break;
    case 4:
        if (!FR_is_animating(slot)) {
            FR_set_animator(slot, 0, 0);
            FR_store_anim(slot, 0, 1, 4, 0, 2, 6, 1, 2, 6, 2, 2, 6, 3, 2, 6);  // the walk, looping
            cat.state = 3;
        }
        break;
    default:
        break;
    }
}

// Stage 15: a giant arch of cats rises from the sand, falls apart, and the
// cats gather in a crowd.
void desert_of_cats()
{
    PR_demo_struct& d = demo_vars;
    const int t = timer[36].acc;
    const float tf = static_cast<float>(t);

    d.meow_tex_x += 0.01f;
    d.meow_shine[0] += 1.0f;
    if (d.meow_shine[0] > 180.0f) d.meow_shine[0] -= 180.0f;
    d.meow_shine[1] += 1.5f;
    if (d.meow_shine[1] > 200.0f) d.meow_shine[1] -= 200.0f;
    static constexpr float spin[3] = {1.5f, 1.0f, 2.5f};
    for (int i = 0; i < 3; ++i) {
        d.meow_angles[i] += spin[i];
        if (d.meow_angles[i] >= 360.0f) d.meow_angles[i] -= 360.0f;
    }

    PR_plot_ellipse(d.meow_arc, ARCH_POINTS, 679, 0, d.meow_w + FR_sine_wave(d.meow_angles[0], 6.0f),
                    111.8f + FR_sine_wave(d.meow_angles[1], 10.0f), 0.0f, 31, ARCH_POINTS, true);
    for (float* point : d.meow_arc) point[1] -= d.meow_sink;

    if (d.meow_spawner)
        for (int i = 0; i < 2; ++i) {
            const float x = 656.0f + FR_quick_rand_f(38.0f);
            const float z = FR_quick_rand_f(50.0f) + 116.0f;
            PR_spawn_splash(x, 0.0f, z);
        }

    for (int i = 0; i < FR_MAX_ACTORS; ++i)
        if (actors[i].type == TYPE_CAT) move_cat(i);

    switch (d.meow_stage) {
    case 0:
        if (t > 300 && t < 600) d.meow_sequencer = FR_rescale(tf, 300.0f, 600.0f, 0.0f, 1.0f);
        if (t > 600) d.meow_stage = 1;
        break;
    case 1:
        if (t > 1500) {
            d.meow_stage = 2;
            shake(300, 10);
        }
        break;
    case 2:  // the arch bursts out of the sand and throws the desert folk about
        d.meow_stage = 3;
        d.meow_spawner = 1;
        shake(200, 40);
        for (int i = 0; i < FR_MAX_ACTORS; ++i) {
            if (actors[i].type != TYPE_FREMEN && actors[i].type != TYPE_THUMPER) continue;
            const float x = FR_quick_rand_f(4.0f) - 2.0f;
            const float y = FR_quick_rand_f(3.0f) + 2.5f;
            const float z = FR_quick_rand_f(1.0f) - 0.5f;
            FR_set_tosser(i, x, y, z, 0.05f, 0.985f, 1.0f, 2.0f);
            FR_set_rotation(i, 4.0f);
        }
        break;
    case 3:
        d.meow_sink = FR_log_scale(tf, 1300.0f, 2000.0f, 400.0f, 0.0f);
        d.meow_w = FR_rescale_clip(tf, 1800.0f, 2000.0f, 0.0f, 37.21f);
        if (t > 2200) d.meow_stage = 4;
        break;
    case 4:
        d.meow_decomp = static_cast<int>(FR_log_scale(tf, 2500.0f, 2900.0f, 12.0f, 0.0f));
        if (t > 3000) {
            d.meow_stage = 5;
            d.meow_spawner = 0;
        }
        break;
    case 5:
        if (t > 3800) d.meow_stage = 6;
        break;
    case 6:
        d.meow_sequencer = std::max(0.0f, FR_rescale(tf, 3800.0f, 4200.0f, 1.0f, 0.0f));
        d.meow_sequencer2 = std::min(1.0f, FR_rescale(tf, 4200.0f, 4600.0f, 0.0f, 1.0f));
        if (t > 4600) {
            FR_destroy_actor_type(TYPE_CAT);
            d.meow_stage = 7;
        }
        break;
    case 7:
        if (t >= 6000) {
            PR_flags.demo_stage = 6;
            PR_next_stage();  // the geometry
        }
        break;
    default:
        break;
    }
}

}  // namespace creatures

}  // namespace

void PR_check_channel_logic()
{
    // A stage that wants a fade sets it again this tick.
    PR_flags.force_fade = 0.0f;
    switch (PR_flags.demo_stage) {
    // Opening stages:
    case 1: introduction(); break;
    case 2: prologue(); break;
    case 3: island(); break;
    case 4: load_screen(); break;
    case 5: scroller(); break;
    case 6: spiral(); break;
    case 7: geometry(); break;
    case 8: forest(); break;
    case 9: test_pattern(); break;
    // Quiz and creature stages:
    case 10: quiz::stage_10(); break;
    case 11: creatures::pop_up_tentacle(); break;
    case 12: creatures::tunnel_of_tentacles(); break;
    case 13: creatures::summoning(); break;
    case 15: creatures::desert_of_cats(); break;
    // The fight:
    case 14: PR_check_fight_logic(); break;
    // The game's title and menus:
    case 16: PR_check_title_logic(); break;
    default:
        break;
    }
}
