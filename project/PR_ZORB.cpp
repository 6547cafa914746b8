#include "PROJECT.h"

void PR_check_fight_logic() {}
