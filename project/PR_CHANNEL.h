// The stage scripts: once per logic tick PR_check_channel_logic runs the
// script of the current stage, which moves its scene's fields, fires one-off
// events at fixed counts of the stage's clock and ends the stage.
#pragma once

#include "PROJECT.h"

void PR_check_channel_logic();

// ---- The quiz show's people, scores and scene flips ----
