// Embers: sparks that drift and shrink, thrown by the captions and the
// letter effects, drawn over the scene every frame.
#pragma once
#include "PROJECT.h"

struct PR_ember_struct {
    Vector2 pos;     // screen pixels
    Vector2 path;    // direction of drift (subtracted from pos each tick)
    float speed;     // multiplies path
    float min_size;  // radius at scale 0
    float max_size;  // radius at scale 2
    float scale;     // remaining life; alive while above PR_EMBER_ALIVE
    float lifespan;  // life lost per tick is lifespan * 0.03
    Color main;      // the ember
    Color shadow;    // its drop shadow
};

constexpr int PR_MAX_EMBERS = 256;
constexpr float PR_EMBER_ALIVE = 0.01f;

extern PR_ember_struct embers[PR_MAX_EMBERS];

// Every ember dead at (0, 0), speed 1, sizes 2..6, lifespan 1, white on a
// brown shadow.
void PR_init_embers();
// The first dead ember for a spawner to fill in; ember 0 again when all live.
int PR_get_free_ember();
// One tick: live embers drift and shrink.
void PR_check_embers();
// Live embers with their drop shadows, into the current target.
void PR_draw_embers();
