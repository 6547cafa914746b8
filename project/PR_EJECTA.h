// Chains of ejecta: the edges of a polygon bursting outward from the screen
// centre as wobbling bright strings (the geometry channel).
#pragma once
#include "PROJECT.h"

struct PR_ejecta_struct {
    Vector2 pos;       // screen pixels
    Vector2 path;      // movement per tick
    float angle;       // direction of travel, degrees, 0 up, clockwise
    float velocity;    // pixels per tick
    float strength;    // life and brightness: 1 at launch, 0 dead
    float mutability;  // percent chance per tick of a course change
    float decay_rate;  // strength lost per tick
};

constexpr int PR_MAX_CHAINS = 128;
constexpr int PR_CHAIN_EJECTA = 257;  // 256 points along an edge and its end point
constexpr int PR_MAX_POLY_SIDES = 6;
constexpr float PR_EJECTA_SPENT = 1e-4f;  // strength at or below which an ejecta is dead

struct PR_chain_struct {
    bool active;
    PR_ejecta_struct ejecta[PR_CHAIN_EJECTA];
};

extern PR_chain_struct chain[PR_MAX_CHAINS];

// Every chain inactive; every ejecta zeroed with strength 1, mutability 15,
// decay rate 0.005.
void PR_init_chains();
// Corners of a regular polygon about the screen centre into demo_vars.poly:
// corner i at angle + i * 360 / sides degrees (angle 0 points down). sides 1..6.
void PR_calc_rpoly(int sides, float radius, float angle);
// One chain per edge of the polygon one .. six (the last edge closes it);
// stops with "no free chains" when the pool runs out. sides 1..6.
void PR_spawn_chain(int sides, Vector2 one, Vector2 two, Vector2 three, Vector2 four, Vector2 five, Vector2 six);
// Launches ejecta e_slot of chain c_slot at (x, y), away from the screen centre.
void PR_set_ejecta(int c_slot, int e_slot, float x, float y);
// The first inactive chain, or -1.
int PR_get_free_chain();
// One tick: every live ejecta moves, may swerve, and fades; spent chains go inactive.
void PR_update_chains();
// The active chains as lines, through the bloom shader.
void PR_draw_chains();
