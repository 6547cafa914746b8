/*
 * Draws the fight's screen overlay and two actor shapes straight to the screen. PR_draw_smash_hud
 * reads demo_vars to decide which badges, countdown and winner banner appear, and takes fighter
 * data from snapshot. PR_draw_shield and PR_draw_ring are reached from ingame_draw_actor for types
 * 43 and 50, after ingame_sort_prep has set the screen positions they use. Slot numbers pass
 * slot_ok before they index an actor table.
 */
#include <string>

#include "PROJECT.h"

namespace {

constexpr Color P1_COLOR{255, 161, 0, 255};
constexpr Color P2_COLOR{25, 113, 180, 255};
constexpr Color P2_BANNER_COLOR{22, 230, 255, 255};
constexpr Color COUNT_3{255, 53, 49, 255};
constexpr Color COUNT_2{255, 161, 0, 255};
constexpr Color COUNT_1{253, 249, 0, 255};
constexpr Color COUNT_GO{145, 240, 0, 255};

bool slot_ok(int who, const char* caller)
{
    if (who < 0 || who >= FR_MAX_ACTORS) {
        log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", caller, who);
        return false;
    }
    return true;
}

// A big letter of the countdown or the banner.
void big_letter(int letter, float x, float y, float sequencer, float alpha, Color color)
{
    PR_asploded_letter(letter, x, y, sequencer, 1.5f, 5.0f, 0.12f, 0.3f, 16.0f, alpha, color);
}

// Same letter as big_letter with the last three size arguments halved.
void small_letter(int letter, float x, float y, float sequencer, float alpha, Color color)
{
    PR_asploded_letter(letter, x, y, sequencer, 1.5f, 5.0f, 0.06f, 0.15f, 8.0f, alpha, color);
}

// One fighter's badge: a turning triangle with the portrait, the health
// number under it and a bar per reserve life beside it.
void draw_badge(int who, int player)
{
    if (!slot_ok(who, "PR_draw_smash_hud")) return;
    const FR_actor_struct& s = snapshot[who];
    const float W = static_cast<float>(FR_flags.screen_w);
    const float H = static_cast<float>(FR_flags.screen_h);
    float x = player == 0 ? 100.0f : W - 100.0f;
    float y = H - 100.0f;
    const float j = s.attribs[2];
    if (j > 0.0f) {
        x += FR_quick_rand_f(j) - j / 2.0f;
        y += FR_quick_rand_f(j) - j / 2.0f;
    }
    // The angle is in degrees; the sign flip makes the two badges turn in opposite directions.
    const float a = player == 0 ? static_cast<float>(timer[16].acc) : -static_cast<float>(timer[16].acc);
    const Color color = player == 0 ? P1_COLOR : P2_COLOR;
    const Vector2 centre{x, y};

    DrawPoly(centre, 3, 50.0f, a, Fade(color, 0.5f));
    // Drawn before the coloured outline and 12 units larger in radius, so a dark rim stays visible
    // around it.
    DrawPolyLinesEx(centre, 3, 72.0f, a, 30.0f, Fade(BLACK, 0.75f));
    DrawPolyLinesEx(centre, 3, 60.0f, a, 30.0f, color);

    FR_blit(t_32x, 512, 0, static_cast<int>(x - 64.0f), static_cast<int>(y - 100.0f), 32, 32,
            2 * FR_flags.pixel_size);

    // The cast drops the fraction, so 57.9 shows as 57.
    const std::string health = std::to_string(static_cast<int>(s.attribs[0]));
    FR_justify_text_xy(health.c_str(), x, y + 50.0f, font_1, WHITE, 2, 2);

    // The life in play gets no bar: 3 lives give two bars. The test also keeps a count of 0 from
    // becoming a huge size_t length.
    if (s.lives > 1) {
        const std::string bars(static_cast<size_t>(s.lives - 1), '|');
        if (player == 0)
            DrawTextEx(font_4, bars.c_str(), Vector2{x + 70.0f, y}, static_cast<float>(2 * font_4.baseSize), 2.0f,
                       color);
        else
            FR_justify_text_r_xy(bars.c_str(), x - 70.0f, y, font_4, color, 2, 2);
    }
}

void draw_countdown(float c)
{
    const float W = static_cast<float>(FR_flags.screen_w);
    const float H = static_cast<float>(FR_flags.screen_h);
    const float cx = W * 0.5f, cy = H * 0.4f;
    // No branch picks the current digit; all are drawn on each call and kept apart by their
    // windows: 3 uses 400 to 300, 2 uses 300 to 200, 1 uses 200 to 100 and GO the rest.
    big_letter('3', cx, cy, FR_log_scale(c, 400, 350, 1, 0), FR_log_scale(c, 340, 300, 1, 0), COUNT_3);
    big_letter('2', cx, cy, FR_log_scale(c, 300, 250, 1, 0), FR_log_scale(c, 240, 200, 1, 0), COUNT_2);
    big_letter('1', cx, cy, FR_log_scale(c, 200, 150, 1, 0), FR_log_scale(c, 140, 100, 1, 0), COUNT_1);
    const float seq = FR_log_scale(c, 100, 40, 1, 0);
    const float alpha = FR_log_scale(c, 32, 0, 1, 0);
    big_letter('G', cx - 125.0f, cy, seq, alpha, COUNT_GO);
    big_letter('O', cx + 125.0f, cy, seq, alpha, COUNT_GO);
}

void draw_banner(float o)
{
    const float W = static_cast<float>(FR_flags.screen_w);
    const float H = static_cast<float>(FR_flags.screen_h);
    const float seq = FR_log_scale(o, 0, 120, 1, 0);
    const float alpha = FR_log_scale(o, 0, 100, 0, 1);
    // Any winner value other than 0 is announced as player 2.
    const bool p1 = demo_vars.smash_winner == 0;
    const Color color = p1 ? P1_COLOR : P2_BANNER_COLOR;
    big_letter('P', W * 0.5f - 125.0f, H * 0.4f, seq, alpha, color);
    big_letter(p1 ? '1' : '2', W * 0.5f + 125.0f, H * 0.4f, seq, alpha, color);
    const char word[4] = {'W', 'I', 'N', 'S'};
    const float dx[4] = {-180.0f, -80.0f, 30.0f, 180.0f};
    for (int k = 0; k < 4; ++k) small_letter(word[k], W * 0.5f + dx[k], H * 0.65f, seq, alpha, color);
}

}  // namespace

void PR_draw_smash_hud()
{
    // A player slot of -1 means no fighter, so it is skipped here before slot_ok would log it as
    // an error.
    if (demo_vars.player_1 != -1) draw_badge(demo_vars.player_1, 0);
    if (demo_vars.player_2 != -1) draw_badge(demo_vars.player_2, 1);
    if (demo_vars.smash_countdown > 0) draw_countdown(static_cast<float>(demo_vars.smash_countdown));
    if (demo_vars.smash_over != 0) draw_banner(static_cast<float>(demo_vars.smash_over));
}

void PR_draw_shield(int who)
{
    if (!slot_ok(who, "PR_draw_shield")) return;
    const FR_actor_struct& s = snapshot[who];
    int anchor = s.owner;
    // A shield without an owner is centred on its own position.
    if (anchor == -1) anchor = who;
    if (!slot_ok(anchor, "PR_draw_shield")) return;
    Vector2 c = snapshot[anchor].scr_p;
    // The lift is multiplied by the zoom so it keeps pace with the scaled sprite.
    c.y -= 32.0f * camera_2d.zoom;
    const float f = actors[who].attribs[1];
    if (f > 0.0f) {
        // A value of 5 gives a range of 15, and taking off half of it centres the shake on the
        // anchor.
        const float r = FR_rescale(f, 0.0f, 10.0f, 0.0f, 30.0f);
        c.x += FR_quick_rand_f(r) - r / 2.0f;
        c.y += FR_quick_rand_f(r) - r / 2.0f;
    }
    const float k = s.scale * s.attribs[0] * 1.5f;
    DrawPolyLinesEx(c, 4, 80.0f * k, s.s_angle, 30.0f * k, Fade(s.tint, 0.7f * s.blend));
    DrawPolyLinesEx(c, 4, 55.0f * k, s.s_angle, 16.0f * k, Fade(s.tint, 0.5f * s.blend));
    DrawPolyLinesEx(c, 4, 30.0f * k, s.s_angle, 10.0f * k, Fade(s.tint, 0.3f * s.blend));
}

void PR_draw_ring(int who)
{
    if (!slot_ok(who, "PR_draw_ring")) return;
    const FR_actor_struct& s = snapshot[who];
    Vector2 c = s.scr_p;
    // For a type-50 follower, ingame_sort_prep projects pos again, which loses f_offset, so the
    // offset is added here to the followed actor's final screen position.
    if (s.following != -1) {
        if (!slot_ok(s.following, "PR_draw_ring")) return;
        c = snapshot[s.following].scr_p;
        c.x += s.f_offset.x;
        c.y += s.f_offset.y;
    }
    // Here scale is the inner radius and w the thickness: scale 40 with w 6 fills from 40 to 46.
    DrawRing(c, s.scale, s.scale + static_cast<float>(s.w), 0.0f, 360.0f, 64, Fade(s.tint, s.blend));
}
