// The island's sky: a flock of flapping birds, the cloud band and the star
// field, and the view angle the clouds and stars scroll with.
#pragma once
#include "PROJECT.h"

struct PR_birb_struct {
    bool active;
    Vector2 pos;    // screen pixels, top left of the sprite
    Vector2 path;   // movement per tick at scale 1
    float scale;    // sprite scale and speed factor
    float angle;    // bobbing phase, degrees
    int frame;      // animation step 0..5
    int timer;      // ticks since the last step
};

constexpr int PR_MAX_BIRBS = 32;
constexpr int PR_MAX_FLOCK = PR_MAX_BIRBS - 1;
constexpr int PR_MAX_STARS = 512;
constexpr int PR_ISLAND_STARS = 128;  // stars the island sets up and draws
constexpr float PR_SKY_PANORAMA = 3072.0f;  // pixels the sky scrolls in one turn of the view

extern PR_birb_struct birbs[PR_MAX_BIRBS];
// Star field: x on the 3072-pixel panorama, y, base scale, twinkle phase (degrees).
extern Vector4 stars[PR_MAX_STARS];
// The game's title: each star's angle (degrees) and distance from the logo's centre.
extern Vector2 star_polar[PR_MAX_STARS];
// The view angle the camera orbit turns (x in radians, 0..2 pi).
extern Vector2 ANGLE;

// Bird `slot` inactive at (0, 0), scale 1, a random wing frame and bobbing phase.
void PR_init_birb(int slot);
// Birds 0..size-1 enter from the left, the later ones larger; at most 31.
void PR_spawn_flock(int _size);
// One tick: birds flap, fly and bob; those past the right edge are reset.
void PR_check_birbs();
void PR_draw_birbs();
// The cloud band over the island's horizon, scrolled by ANGLE.
void PR_draw_clouds();
// The island's star field (its first PR_ISLAND_STARS stars), faded in by the
// night part of the day cycle; stars of no size are left out.
void PR_draw_stars();
