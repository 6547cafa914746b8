// The show's hooks into the actor pool and the logic tick: projection of the
// snapshot before sorting, drawing of one actor, the running clock, screen
// shake, camera orbit and the island's day cycle.
#pragma once
#include "PROJECT.h"

// Hands the framework what it calls back into: these hooks and the show's
// behaviours (FR_hooks), and the archive's generated table (FR_set_archive).
// Called first thing at start-up; calling it again changes nothing.
void PR_register_hooks();

// Hooks of the actor pool, called through FR_hooks.
void ingame_sort_prep();                     // projects every snapshot actor before sorting
void ingame_draw_actor(int slot);            // draws one snapshot actor
// The tentacles that FR_merge_actors(mode) is about to draw through
// ingame_draw_actor, worked out ahead in their drawing order so that what
// later ones hide is left out (PR_prepare_actor_tentacles); for a flat view
// of the scene target, outside any shader, with the actors sorted. Called
// with -1, forgets them again.
void PR_prepare_merged_tentacles(int mode);
// The actors FR_merge_actors(mode) is about to draw, laid ahead on the
// processor (FR_splat_compose_clear) where they are plain sprite cells or
// tentacles drawn with the default sprites: each run of them between the
// others is laid into a picture of its own, its tentacles worked out and
// waved as their drawing would. For a flat view of the scene target with the
// actors sorted; false, with nothing done, where the view is not the
// target's own pixels or the actors fall in too many runs.
bool PR_lay_merged_actors(int mode);
// Runs laid by the last call (0 when it laid none).
int PR_laid_actor_runs();
// Whether the last call laid its two runs as one everywhere but where the
// actors between them draw (known for plain unturned cells), each run alone
// only there.
bool PR_laid_runs_joined();
// The cells (4 pixels square) that the laid actors cover entirely, as
// rectangles appended to `out`.
void PR_laid_actors_cover(std::vector<Rectangle>& out);
// Draws what PR_lay_merged_actors laid, in the actors' order: each run's
// picture blended premultiplied, the others through ingame_draw_actor. Once.
void PR_draw_laid_actors();
// Whether the summoning lays its actors on the processor.
extern bool PR_actors_on_processor;
int check_ingame_spawn_on_destruct(int who); // an actor is destroyed while the show runs

// Per-tick hooks, in the tick's order.
void check_ingame_movement();  // the fight's hit-box tick
void check_ingame_general();   // running clock, quake countdown, camera orbit
void PR_track_daylight();      // day cycle from timer 58
void cam_update();             // orbit angle copied into PR_flags

void cam_rotate(float factor);

// Mode 2 of the actor drawing: five copies offset by one coarse pixel.
void PR_blend_helper(Texture2D source, Rectangle rect_s, Rectangle rect_d, Vector2 origin, float angle, Color tint);

// The tentacle table holds 200 slots; type-69 actors name theirs in `id`.
constexpr int PR_MAX_TENTACLES = 200;

// --- A drawing helper, defined here until the drawing-helpers unit has it.
// Projects snapshot actor `who` into the pseudo-3D view (scr_p and scale).
void PR_alt_projection(int who, float adjust_factor, float y_shift);

// Tint handed to the blend shader by actors with shader 3.
extern Vector4 blend_tint;
