/*
 * Turns polygon edges into strings of 257 points that fly outward, wobble and fade. PR_spawn_chain
 * claims an inactive chain for each edge and has PR_set_ejecta launch its points, spaced evenly
 * from corner to corner. PR_update_chains then moves and dims them until a whole chain is spent
 * and its slot can be claimed again, while PR_draw_chains joins neighbouring points into lines.
 * PR_init_chains has to run before the first spawn, since it empties the pool.
 */
#include "PROJECT.h"

PR_chain_struct chain[PR_MAX_CHAINS];

static bool sides_ok(int sides, const char* function)
{
    if (sides >= 1 && sides <= PR_MAX_POLY_SIDES) return true;
    log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", function, sides);
    return false;
}

void PR_init_chains()
{
    for (PR_chain_struct& c : chain) {
        c.active = false;
        for (PR_ejecta_struct& e : c.ejecta) {
            e = PR_ejecta_struct{};
            e.strength = 1.0f;
            e.mutability = 15.0f;
            e.decay_rate = 0.005f;
        }
    }
}

void PR_calc_rpoly(int sides, float radius, float angle)
{
    if (!sides_ok(sides, "PR_calc_rpoly")) return;
    const float cx = FR_flags.screen_w / 2.0f, cy = FR_flags.screen_h / 2.0f;
    for (int i = 0; i < sides; ++i) {
        const Vector2 d = FR_advance(static_cast<float>(i) * 360.0f / static_cast<float>(sides) + angle, radius);
        // PR_set_ejecta adds FR_advance's y to go up the screen at angle 0; subtracting it here
        // mirrors the polygon, so corner 0 at angle 0 lies below the centre.
        demo_vars.poly[i] = PR_projection(cx + d.x, cy - d.y, 0.0f);
    }
}

int PR_get_free_chain()
{
    for (int i = 0; i < PR_MAX_CHAINS; ++i)
        if (!chain[i].active) return i;
    return -1;
}

void PR_set_ejecta(int c_slot, int e_slot, float x, float y)
{
    if (c_slot < 0 || c_slot >= PR_MAX_CHAINS) {
        log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", "PR_set_ejecta", c_slot);
        return;
    }
    if (e_slot < 0 || e_slot >= PR_CHAIN_EJECTA) {
        log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", "PR_set_ejecta", e_slot);
        return;
    }
    PR_ejecta_struct& e = chain[c_slot].ejecta[e_slot];
    e.pos = Vector2{x, y};
    e.angle = FR_2d_angle_360_f(FR_flags.screen_w / 2.0f, FR_flags.screen_h / 2.0f, x, y);
    e.velocity = 2.0f;
    e.path = FR_advance(e.angle, 2.0f);
    e.strength = 1.0f;
    e.mutability = 25.0f;
    // Losing 0.01 to 0.015 per tick, a point lives about 67 to 100 ticks, so a string breaks up
    // unevenly.
    e.decay_rate = 0.01f + FR_quick_rand_f(0.005f);
}

void PR_spawn_chain(int sides, Vector2 one, Vector2 two, Vector2 three, Vector2 four, Vector2 five, Vector2 six)
{
    if (!sides_ok(sides, "PR_spawn_chain")) return;
    const Vector2 corner[PR_MAX_POLY_SIDES] = {one, two, three, four, five, six};
    for (int i = 0; i < sides; ++i) {
        const int c = PR_get_free_chain();
        if (c < 0) {
            log("no free chains");
            return;
        }
        // Must be set before the next pass, or PR_get_free_chain would return this slot again.
        // Chains already launched stay active if the pool runs out at a later edge.
        chain[c].active = true;
        const Vector2 a = corner[i], b = corner[(i + 1) % sides];
        const int last = PR_CHAIN_EJECTA - 1;
        for (int j = 0; j < last; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(last);
            PR_set_ejecta(c, j, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
        PR_set_ejecta(c, last, b.x, b.y);
    }
}

void PR_update_chains()
{
    for (PR_chain_struct& c : chain) {
        if (!c.active) continue;
        bool alive = false;
        for (PR_ejecta_struct& e : c.ejecta) {
            // Spent points keep moving too, because a live neighbour before them still draws its
            // line to their position.
            e.pos.x += e.path.x;
            e.pos.y += e.path.y;
            if (e.mutability > FR_quick_rand_f(100.0f)) {
                e.angle += FR_quick_rand_f(5.0f) - 2.5f;
                e.velocity += FR_quick_rand_f(0.2f) - 0.1f;
                e.path = FR_advance(e.angle, e.velocity);
            }
            e.strength -= e.decay_rate;
            // Spent at 0, allowing for the rounding of a hundred float
            // subtractions (1 - 80 * 0.0125 leaves about 1e-6).
            if (e.strength <= PR_EJECTA_SPENT) {
                e.strength = 0.0f;
                e.decay_rate = 0.0f;
            } else {
                alive = true;
            }
        }
        if (!alive) c.active = false;
    }
}

void PR_draw_chains()
{
    BeginShaderMode(bloom);
    for (const PR_chain_struct& c : chain) {
        if (!c.active) continue;
        for (int k = 0; k < PR_CHAIN_EJECTA - 1; ++k) {
            const PR_ejecta_struct& e = c.ejecta[k];
            if (e.strength <= 0.0f) continue;  // drawn at alpha 0
            // Each segment takes its look from its first point: strength 0.5 gives a thickness of
            // 6 pixels and an alpha of 0.25.
            DrawLineEx(e.pos, c.ejecta[k + 1].pos, FR_rescale(e.strength, 0.0f, 1.0f, 2.0f, 10.0f),
                       Fade(WHITE, e.strength * 0.5f));
        }
    }
    EndShaderMode();
}
