// Entering a stage: the common steps of every stage change, then the set-up
// of the stage entered (timers, music, camera, scene fields, cues).
#pragma once
#include "PROJECT.h"

constexpr int PR_LAST_STAGE = 16;

// Advances PR_flags.demo_stage by one and sets the new stage up. A script that
// wants another successor writes the number before it first.
void PR_next_stage();
// Starts the show at `stage` (1..16) as the show's own jumps do: the number
// before it is written, then PR_next_stage.
void PR_jump_to_stage(int stage);

// The greetings board's grid of dots (screen pixels), laid out by the fight's
// set-up: column k, row l.
constexpr int PR_BOARD_COLUMNS = 128;
constexpr int PR_BOARD_ROWS = 14;
extern Vector2 board_points[PR_BOARD_COLUMNS][PR_BOARD_ROWS];
