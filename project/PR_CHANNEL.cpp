#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PROJECT.h"

namespace {

// ---- The opening stages ----

// ---- End of the opening stages ----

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

namespace {

// ---- End of the quiz show ----

// ---- The creature stages ----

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

// ---- End of the creature stages ----

}  // namespace

void PR_check_channel_logic()
{
    // A stage that wants a fade sets it again this tick.
    PR_flags.force_fade = 0.0f;
    switch (PR_flags.demo_stage) {
    // Opening stages:
    // Quiz and creature stages:
    case 10: quiz::stage_10(); break;
    case 11: creatures::pop_up_tentacle(); break;
    case 12: creatures::tunnel_of_tentacles(); break;
    case 13: creatures::summoning(); break;
    case 15: creatures::desert_of_cats(); break;
    default:
        break;
    }
}
