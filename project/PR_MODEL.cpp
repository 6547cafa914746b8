#include "PROJECT.h"

void PR_movement_model(int) {}
bool PR_is_on_platform(int) { return false; }
int PR_is_on_which_platform(int) { return -1; }
bool PR_is_over_platform(int) { return false; }
int PR_platform_check(int, float, float) { return -1; }
void PR_check_landing(int, int) {}
void PR_respawn(int) {}
void PR_track_laggy_cam() {}
