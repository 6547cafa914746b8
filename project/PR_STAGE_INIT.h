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
extern Vector2 board_points[PR_BOARD_COLUMNS][PR_BOARD_ROWS];

// The fighting game's input choices (zorb_input).
enum {
    PR_ZORB_INPUT_ARROWS = 0,
    PR_ZORB_INPUT_WASD = 1,
    PR_ZORB_INPUT_GAMEPAD_1 = 2,
    PR_ZORB_INPUT_GAMEPAD_2 = 3,
    PR_ZORB_INPUT_BOT = 4,
};
// The controller a fighter gets for an input choice: the keyboard layouts,
// gamepads 1 and 2, and for the computer a pad nobody holds (3 for player 1,
// 4 for player 2) that carries only its injected presses.
int PR_fighter_controller(int input_choice, int player);
