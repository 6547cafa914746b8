/*
 * Flies a flock of birds across the screen and draws the clouds and stars behind them.
 * PR_spawn_flock sets slots flying, PR_check_birbs steps them and retires those that leave, and
 * PR_draw_birbs just reads the result. Clouds and stars both turn ANGLE.x into pixels through one
 * helper, so the two layers keep pace with the view.
 */
#include <cmath>

#include "PROJECT.h"

PR_birb_struct birbs[PR_MAX_BIRBS];
Vector4 stars[PR_MAX_STARS];
Vector2 star_polar[PR_MAX_STARS];
Vector2 ANGLE;

static bool birb_ok(int slot, const char* function)
{
    if (slot >= 0 && slot < PR_MAX_BIRBS) return true;
    log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", function, slot);
    return false;
}

void PR_init_birb(int slot)
{
    if (!birb_ok(slot, "PR_init_birb")) return;
    PR_birb_struct& b = birbs[slot];
    b.pos = Vector2{0.0f, 0.0f};
    b.path.y = 0.0f;
    b.scale = 1.0f;
    b.frame = FR_quick_rand(5);
    b.angle = FR_quick_rand_f(360.0f);
    b.timer = 0;
    b.active = false;
}

// Slots fill from 0 upward, so a new flock takes over birds still in flight. Wing frame, bobbing
// phase and step timer are not set here and carry over from before.
void PR_spawn_flock(int _size)
{
    if (_size > PR_MAX_FLOCK) {
        log("OHFUCK YO TOOOO MANY BIRBS. Flock size = %d", _size);
        return;
    }
    const float sh = static_cast<float>(FR_flags.screen_h);
    for (int i = 0; i < _size; ++i) {
        PR_birb_struct& b = birbs[i];
        b.pos = Vector2{-50.0f - FR_quick_rand_f(200.0f), sh - 350.0f + FR_quick_rand_f(500.0f)};
        b.path = Vector2{1.25f, -0.35f};
        // Size grows with the slot: in a flock of 30, bird 0 gets 0.5 and bird 29 gets 0.5 + 5.5 *
        // 29 / 30, about 5.8.
        b.scale = 0.5f + 5.5f * static_cast<float>(i) / static_cast<float>(_size);
        b.active = true;
    }
}

void PR_check_birbs()
{
    for (int i = 0; i < PR_MAX_BIRBS; ++i) {
        PR_birb_struct& b = birbs[i];
        if (!b.active) continue;
        // The timer runs 0 to 8, so a wing step lasts nine ticks and the six steps take 54.
        if (b.timer + 1 > 8) {
            b.timer = 0;
            b.frame = b.frame >= 5 ? 0 : b.frame + 1;
        } else {
            b.timer += 1;
        }
        b.pos.x += b.path.x * b.scale;
        b.pos.y += b.path.y * b.scale;
        b.pos.y += FR_advance(b.angle, b.scale * 0.2f).y;
        b.angle += 4.0f;
        if (b.pos.x > FR_flags.screen_w + 150.0f) PR_init_birb(i);
    }
}

void PR_draw_birbs()
{
    static const int wing_cycle[6] = {0, 1, 2, 3, 2, 1};
    for (const PR_birb_struct& b : birbs) {
        if (!b.active || b.frame < 0 || b.frame > 5) continue;
        FR_blit(t_32x, (46 + wing_cycle[b.frame]) * 32, 0, static_cast<int>(b.pos.x), static_cast<int>(b.pos.y), 32,
                32, static_cast<int>(b.scale));
    }
}

// Pixels the sky has scrolled for the current view angle, wrapped at `span`.
static float sky_offset(float span)
{
    // 360 degrees times 8.5333332 is 3072, one panorama. The clouds' span of 768 fits into that
    // four times, so neither layer jumps when the angle wraps.
    return std::fmod(PR_radians_to_degrees(ANGLE.x) * 8.5333332f, span);
}

void PR_draw_clouds()
{
    const float offset = sky_offset(768.0f);
    const float y = static_cast<float>(static_cast<int>(demo_vars.island_horizon) - 384);
    for (int k = 0; k < 3; ++k)
        DrawTextureEx(t_clouds, Vector2{768.0f * k - offset, y}, 0.0f, 3.0f, WHITE);
}

// How visible the stars are (0..1) at the current time of day.
static float star_blend()
{
    const float s0 = PR_flags.cycle_swap[0], s1 = PR_flags.cycle_swap[1];
    // Later tests override earlier ones. An s1 of 0.75 gives about 0.5, and so does an s0 of 0.25.
    float blend = s1 > 0.5f ? (s1 - 0.5f) * 1.999f : 0.0f;
    if (s0 > 0.0f && s0 < 0.5f) blend = 1.0f - s0 * 1.999f;
    if (PR_flags.cycle == 2 && s1 == -1.0f) blend = 1.0f;
    return blend;
}

void PR_draw_stars()
{
    const float blend = star_blend();
    if (blend <= 0.0f) return;  // every star at alpha 0
    const float offset = sky_offset(PR_SKY_PANORAMA);
    const float twinkle = static_cast<float>(timer[6].acc);
    for (int i = 0; i < PR_ISLAND_STARS; ++i) {
        const Vector4& s = stars[i];
        if (s.z <= 0.0f) continue;
        const float alpha = FR_norm_f(s.y, 256.0f, 0.0f) * blend;
        if (alpha <= 0.0f) continue;
        const float scale = s.z + 0.05f * std::sin((twinkle + s.w) * DEG2RAD);
        const float half = t_star.width * scale / 2.0f;
        const Color tint = Fade(WHITE, alpha);
        DrawTextureEx(t_star, Vector2{s.x - offset - half, s.y - half}, 0.0f, scale, tint);
        // The copy one panorama to the right covers the wrap: with offset 3000, a star at x 100
        // falls at -2900 and its copy at 172, before centring.
        DrawTextureEx(t_star, Vector2{s.x - offset - half + PR_SKY_PANORAMA, s.y - half}, 0.0f, scale, tint);
    }
}
