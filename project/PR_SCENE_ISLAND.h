// The island channel (stage 3): the seeded island, sea, surf and land in 3D,
// the sky and its time of day, and the 3D assets made at start-up.
#pragma once
#include "PROJECT.h"

// Removes the previous island objects and grows a new island from island_seeds.
void TEST_SEED();
// Moves actor `who` by the hand-placed correction of object number `index`.
void PR_tweak_island(int who, int index);
// The island frame.
void PR_render_island();
// The 3D sea and island layers.
void PR_draw_island_mass();
// Sky gradient and haze.
void PR_draw_horizon();
// The time-of-day overlay.
void PR_render_time_of_day();
void PR_blend_gradient(int slot_1, int slot_2, int dest, float strength);
// Linear blend of r, g, b with the position clamped as FR_grab_gradient does
// (1 or more becomes 0.99, negative becomes 0), channels truncated, alpha 255.
Color gradient(Color c1, Color c2, float zero_to_one);
// The 3D models, once at start-up, after the window exists.
void load_3D_assets();
// A model holding one mesh and two default materials.
Model CustomLoadModelFromMesh(Mesh mesh);
