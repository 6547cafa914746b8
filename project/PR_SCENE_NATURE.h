// The desert of cats (stage 15) and the forest (stage 8).
#pragma once
#include "PROJECT.h"

// The 16 x 16 cat's head the desert's stars gather into, row by row: 0 empty,
// 1 inner cell (white), 2 outline cell (turns red).
constexpr int PR_KITTY_SIDE = 16;
extern const int kitty[PR_KITTY_SIDE * PR_KITTY_SIDE];

// The forest's ticker line; it starts over every PR_FOREST_TICKER_WRAP pixels.
extern const char forest_ticker[];
constexpr float PR_FOREST_TICKER_WRAP = 3600.0f;

// One frame of the desert of cats.
void PR_render_meowdib();
// One frame of the forest.
void PR_render_forest();
