// The island channel (stage 3): the seeded island, sea, surf and land in 3D,
// the sky and its time of day, and the 3D assets made at start-up.
#pragma once
#include "PROJECT.h"

constexpr int PR_MAX_MODELS = 8;
// 3D models: 0 the sea (an 8 x 8 plane), 2 the island's layers (a 96 x 96
// plane). Made once at start-up, except when the fighting game runs alone.
extern Model models[PR_MAX_MODELS];
// raylib's default material: its shader draws the island's land layers.
extern Material default_material;

// Objects of the island: 1 and 2 on the shore ring, 3..55 plants and
// buildings, 56..119 pedestrians; 0 is the central building.
constexpr int PR_ISLAND_OBJECTS = 120;
constexpr int PR_ISLAND_PEOPLE_FIRST = 56;

// Removes the previous island objects and grows a new island from island_seeds.
void TEST_SEED();
// Moves actor `who` by the hand-placed correction of object number `index`.
void PR_tweak_island(int who, int index);
// The island frame.
void PR_render_island();
// The camera circling `focus` (ground x, y) on the view angle, at the
// island's distance, zoom and tilt.
void PR_place_orbit_camera(Vector2 focus);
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
