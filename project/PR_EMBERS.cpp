/*
 * Runs a fixed pool of sparks in which scale alone is life, radius and opacity. A spawner takes a
 * slot from PR_get_free_ember and must raise its scale above PR_EMBER_ALIVE before asking again,
 * as the search reserves nothing. PR_check_embers then wears scale down until the slot is free.
 */
#include "PROJECT.h"

PR_ember_struct embers[PR_MAX_EMBERS];

void PR_init_embers()
{
    for (PR_ember_struct& e : embers) {
        e.pos = Vector2{0.0f, 0.0f};
        e.path = Vector2{0.0f, 0.0f};
        e.speed = 1.0f;
        e.min_size = 2.0f;
        e.max_size = 6.0f;
        e.scale = 0.0f;
        e.lifespan = 1.0f;
        e.main = WHITE;
        e.shadow = Color{127, 106, 79, 255};
    }
}

int PR_get_free_ember()
{
    for (int i = 0; i < PR_MAX_EMBERS; ++i)
        if (embers[i].scale <= PR_EMBER_ALIVE) return i;
    return 0;
}

void PR_check_embers()
{
    for (PR_ember_struct& e : embers) {
        if (e.scale <= PR_EMBER_ALIVE) continue;
        e.pos.x -= e.path.x * e.speed;
        e.pos.y -= e.path.y * e.speed;
        // With lifespan 1, an ember starting at scale 2 dies after 67 ticks.
        e.scale -= e.lifespan * 0.03f;
    }
}

void PR_draw_embers()
{
    for (const PR_ember_struct& e : embers) {
        if (e.scale <= PR_EMBER_ALIVE) continue;
        const float radius = FR_rescale(e.scale, 0.0f, 2.0f, e.min_size, e.max_size);
        const int x = static_cast<int>(e.pos.x), y = static_cast<int>(e.pos.y);
        DrawCircle(x + 3, y + 3, radius, Fade(e.shadow, e.scale * 0.5f));
        DrawCircle(x, y, radius, Fade(e.main, e.scale));
    }
}
