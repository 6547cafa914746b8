#include "PROJECT.h"

void PR_draw_smash_hud() {}
void PR_draw_shield(int) {}
void PR_draw_ring(int) {}
