// The show's own behaviours (ids 101 and up), run by the behaviour engine
// through PR_check_ingame_behaviors (FR_hooks.behaviors).
#pragma once
#include "PROJECT.h"

enum {
    PR_BE_HOP = 101,
    PR_BE_SPIN_H = 112,
    PR_BE_VECTOR = 113,
    PR_BE_VECTOR_TURN = 115,
    PR_BE_ORBIT = 120,
    PR_BE_GRAVITY_TOSS = 134,
    PR_BE_GRENADE_TOSS = 135,
    PR_BE_FLICKER = 138,
    PR_BE_TRAIL = 141,
};

// The behaviour hook: runs the behaviour in the actor's slot when it is one of
// the show's; returns the slots to skip (always 0).
int PR_check_ingame_behaviors(int who, int slot);

void PR_hop_actor(int who, int slot);
void PR_spin_actor_h(int who, int slot);
void PR_vector_actor(int who, int slot);
void PR_2x_sine_actor_orbit(int who, int slot);
void PR_gravity_toss(int who, int slot);
void PR_grenade_toss(int who, int slot);

// --- Owned by the fighters' movement model; defined here until that unit
// exists: the three platforms in the plane of x and height (floor, two ledges).
extern Rectangle platforms[3];
