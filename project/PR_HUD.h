// The fight's HUD over the board: a badge per fighter with portrait, health
// and reserve lives, the 3-2-1-GO countdown and the winner banner as
// exploding letters; and the two actor types drawn as vector shapes, the
// shield and the ring.
#pragma once

#include "PROJECT.h"

void PR_draw_smash_hud();
void PR_draw_shield(int who);
void PR_draw_ring(int who);
