#include "PROJECT.h"

void PR_artificial_stupidity(int) {}
void PR_clear_injections(int) {}
bool PR_hitbox_nearby(int, int) { return false; }
void PR_random_location(int) {}
void FR_cancel_dodge(int) {}
void PR_check_attack_posture(int) {}
