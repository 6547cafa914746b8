// The computer opponent. It never moves its fighter: each tick it clears and
// rewrites the fighter's injected pad (inject_d, inject_b, vpad_double),
// which the virtual-pad mapping merges in before the movement model runs.
#pragma once

#include "PROJECT.h"

void PR_artificial_stupidity(int who);
void PR_clear_injections(int who);
bool PR_hitbox_nearby(int who, int xy_radius);
void PR_random_location(int who);
void FR_cancel_dodge(int who);
void PR_check_attack_posture(int who);

// The opponent's movement state (move_state of a computer fighter).
enum {
    PR_AI_IDLE = 0,
    PR_AI_TRAVEL = 1,
    PR_AI_BETWEEN_JUMPS = 2,
    PR_AI_BLOCK = 6,
    PR_AI_DODGE_RIGHT = 20,
    PR_AI_DODGE_LEFT = 21,
};

// target.y of a computer fighter: what its goal point means.
constexpr float PR_AI_GOAL_NONE = 0.0f;
constexpr float PR_AI_GOAL_CHASE = 100.0f;   // the enemy, refreshed every 6 ticks
constexpr float PR_AI_GOAL_SPOT = 1001.0f;   // a random spot on a platform

// ai_tendency[] of a computer fighter: its shooting burst.
enum { PR_AI_BURST = 0, PR_AI_BURST_SHOTS = 1, PR_AI_BURST_TICKS = 2 };
