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
    default:
        break;
    }
}
