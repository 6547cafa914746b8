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
