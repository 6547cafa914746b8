// The fighting game inside the show: the fight channel (countdown, the fight's
// fixed step order, the knock-out, the end of the match) and the end of the
// show.
#pragma once

#include "PROJECT.h"

// The stage-14 branch of the channel logic, once per tick.
void PR_check_fight_logic();
