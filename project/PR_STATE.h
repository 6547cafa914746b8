// The show's reset and shared state: one-time seeding, the reset before the
// main loop and at every stage change, the pointing hand and the drift of the
// background squid shoal.
#pragma once
#include "PROJECT.h"

// Two colours of the time-of-day model, as 0..255 ints.
struct PR_gradient_struct {
    int r_1, g_1, b_1, a_1;
    int r_2, g_2, b_2, a_2;
};

constexpr int PR_GRADIENTS = 11;
// 0 blend of the skies (1 day, 2 sunset, 3 night); 7 blend of the overlays
// (4 day, 5 sunset, 6 night); 10 blend of 8 (white) and 9 (black).
extern PR_gradient_struct PR_gradient[PR_GRADIENTS];

// Once at start-up: the camera orbit angle and the gradient table.
void PR_seed_variables();
// The reset before the main loop (mode 1, which also clears the cue table)
// and at every stage change (mode 0): the pool holds only the puppet again,
// and the shared fields return to their start values.
void PR_start_new_game(int mode);

// The pointing hand: glide from where it was heading to (x, y) on timer 46,
// or stand at (x, y) at once.
void PR_move_hand(float new_x, float new_y);
void PR_place_hand(float new_x, float new_y);

// Each row of the background squid shoal moves by its speed.
void PR_track_dagon_squid();
