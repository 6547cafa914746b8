// The fighters' movement: one tick turns a fighter's virtual pad into motion,
// action states, animation cels and attacks; the three platforms with their
// landing rules; the respawn; and the laggy camera that keeps both fighters
// in view.
//
// Coordinates: pos.x right, pos.z height (up positive), pos.y depth (575);
// path is the velocity per tick. facing is 2 for left and 3 for right.
#pragma once

#include "PROJECT.h"

// Action states (ai_state).
enum {
    PR_ACT_FREE = 0,
    PR_ACT_BLOCK = 1,
    PR_ACT_ATTACK = 2,
    PR_ACT_HIT = 3,
    PR_ACT_DODGE = 7,
    PR_ACT_STUNNED = 8,
    PR_ACT_DASH = 9,
    PR_ACT_DIVE = 10,
    PR_ACT_BOUNCE = 11,
    PR_ACT_LAUNCHED = 12,
    PR_ACT_RESPAWN = 13,
};

// Buttons of a fighter's pad (vpad_b); 4 to 7 all raise the shield.
enum {
    PR_PAD_SPECIAL = 0,
    PR_PAD_ATTACK = 1,
    PR_PAD_DODGE = 2,
    PR_PAD_JUMP = 3,
    PR_PAD_BLOCK = 4,
};

// Facing of a fighter.
constexpr int PR_FACE_LEFT = 2;
constexpr int PR_FACE_RIGHT = 3;

// Fighter attribs[] entries.
enum {
    PR_AT_HEALTH = 0,
    PR_AT_SHIELD_RESERVE = 1,
    PR_AT_HIT_FLASH = 2,
    PR_AT_LAUNCHES = 3,
    PR_AT_HOVER = 4,
    PR_AT_DROP = 5,
    PR_AT_FRESH_SIDE = 6,
    PR_AT_FRESH_UP = 7,
    PR_AT_FRESH_DOWN = 8,
    PR_AT_FRESH_NEUTRAL = 9,
    PR_AT_AI_CLIMB = 10,
};

// The model's named values.
constexpr float PR_FRICTION_X = 0.75f;
constexpr float PR_ACCEL_X = 4.4f;
constexpr float PR_ACCEL_Z = 14.0f;
constexpr float PR_JUMP_LIMIT_Z = 14.0f;
constexpr float PR_FALL_LIMIT_Z = 15.0f;
constexpr float PR_GRAVITY = -0.7f;
constexpr float PR_HOVER_GRAVITY = -0.23333333f;
constexpr float PR_DEADBAND = 2.94f;
constexpr float PR_SHIELD_DECAY = 0.003f;
constexpr int PR_JUMP_CYCLES = 12;
constexpr float PR_FIGHTER_DEPTH = 575.0f;  // pos.y of every fighter
constexpr float PR_FIGHTER_HEALTH = 666.0f;

// Sheet columns of the fighter (row 0 of t_32x).
enum {
    PR_CEL_IDLE = 16,
    PR_CEL_RISING = 19,
    PR_CEL_FALLING = 20,
    PR_CEL_DODGE = 21,
    PR_CEL_BLOCK = 22,
    PR_CEL_HIT = 23,
    PR_CEL_STUNNED = 25,
    PR_CEL_DASH = 27,
    PR_CEL_DIVE = 28,
};

// One tick of one fighter (nothing unless the show runs, is not locked down,
// the slot is valid and its model is on).
void PR_movement_model(int who);

bool PR_is_on_platform(int who);
int PR_is_on_which_platform(int who);  // the lowest platform stood on, or -1
bool PR_is_over_platform(int who);
// The lowest platform whose catch zone holds (pos.x + new_x, pos.z + new_z),
// edges included, or -1.
int PR_platform_check(int who, float new_x, float new_z);
void PR_check_landing(int who, int platform);
// Takes a life and drops the fighter back in; the game alone switches a
// fighter off when its last life is gone.
void PR_respawn(int who);
// Moves camera_2d toward the two fighters, with hysteresis.
void PR_track_laggy_cam();
