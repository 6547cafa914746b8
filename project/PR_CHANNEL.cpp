#include <cmath>

#include "PROJECT.h"

namespace {

// ---- The opening stages ----

}  // namespace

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

// ---- End of the opening stages ----

// ---- The quiz show ----

// ---- End of the quiz show ----

// ---- The creature stages ----

// ---- End of the creature stages ----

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
    default:
        break;
    }
}
