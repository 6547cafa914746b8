// The behaviour engine: six behaviour slots per actor, run once per logic tick
// (or every n-th tick), plus the self-destruct and jitter countdowns and the
// cel animation store. Ids below 100 are handled here; ids from 101 on by the
// project's behaviour hook (FR_hooks.behaviors).
#pragma once
#include "FRAMEWORK.h"

constexpr int FR_BEHAVIOR_SLOTS = 6;
constexpr int FR_ANIM_CELS = 16;
constexpr int FR_ANIM_LOOP = 99;   // first value of a cel: loop back to cel 0
constexpr int FR_ANIM_END = 999;   // first value of a cel: end of the list

// Degrees to radians with pi taken as 3.141592654.
constexpr double rad_conv = 0.017453292522222223;

// Framework behaviour ids.
enum {
    BE_ID_FLOAT = 2,
    BE_ID_FLOAT_V2 = 3,
    BE_ID_ANIMATE = 4,
    BE_ID_SINK = 9,
    BE_ID_RISE = 10,
    BE_ID_FADE = 11,
    BE_ID_STRAFE = 12,
    BE_ID_POP_IN = 14,
    BE_ID_TOSSER = 16,
    BE_ID_HUE_SHIFT = 20,
    BE_ID_ROTATE = 30,
    BE_ID_SCALE = 35,
    BE_ID_PATH = 40,
    BE_ID_ACCEL_VARIABLE = 97,
    BE_ID_MODIFY_SHADER = 98,
    BE_ID_MODIFY_VARIABLE = 99,
};

// Variable codes of ids 97 and 99.
enum {
    BE_VAR_BLEND = 18,
    BE_VAR_MAX_BLEND = 19,
    BE_VAR_S_ANGLE = 20,
    BE_VAR_WAVES = 30,
    BE_VAR_POS_Z = 74,
    BE_VAR_SCALE = 75,
    BE_VAR_H_SCALE = 76,
    BE_VAR_V_TRIM = 78,
    BE_VAR_DELAY = 79,
    BE_VAR_B_VARS = 80,
};

// Engine.
void BE_behavior_handler();
int BE_check_behaviors(int who, int slot);
int BE_validate_params(int who, int slot);
void BE_clear_behavior(int who, int slot);
void BE_clear_behavior_type(int who, int type);
int BE_get_free_behavior(int who);
int BE_check_behavior(int who, int what);
void BE_force_pause(int who, int slot);
void BE_reset_animation(int who, int slot);

// Framework handlers.
void BE_float(int who, int slot);
void BE_float_v2(int who, int slot);
void BE_animate(int who, int slot);
void BE_sinker(int who, int slot);
void BE_riser(int who, int slot);
void BE_fade(int who, int slot);
void BE_strafe(int who, int slot);
void BE_pop_in(int who, int slot);
void BE_tosser(int who, int slot);
void BE_hue_shift(int who, int slot);
void BE_rotate(int who, int slot);
void BE_scale(int who, int slot);
void BE_path_movement(int who, int slot);
void BE_accel_variable(int who, int slot);
void BE_modify_shader(int who, int slot);
void BE_modify_variable(int who, int slot);

// Setters: each returns the behaviour slot used, or -1 for a bad actor.
int FR_set_rise(int who, float velocity, int iterations);
int FR_set_sink(int who, float velocity, int iterations);
int FR_set_strafe(int who, float velocity, int iterations);
int FR_set_fade(int who, float direction, bool die);
int FR_set_scale(int who, float direction, bool die);
int FR_set_rotation(int who, float velocity);
int FR_set_path(int who, float v_x, float v_y, float v_z, float velocity_factor);
int FR_set_pop_in(int who, float max_scale, float velocity);
int FR_set_hue_shift(int who, float target, float velocity);
int FR_set_mod_shader(int who, int var_slot, float target, float velocity, int kill);
int FR_set_float(int who, float amplitude, float angle_ticks, int delay, int action);
int FR_set_ascale(int who, int delay, int variable, float lo_scale, float hi_scale, float starting_at, float adder);
int FR_set_dscale(int who, int delay, int variable, float lo_scale, float hi_scale, float starting_at, float adder);
int FR_set_tosser(int who, float x, float y, float z, float gravity, float friction, float action, float on_contact);
int FR_set_animator(int who, int delay, int loops);

// Animation store. FR_store_anim takes num_frames triples (frame_x, frame_y,
// ticks) of int; a frame_x of -1 leaves its cel as an end marker.
void FR_store_anim(int who, int type, int repeat, int num_frames, ...);
void FR_clear_animation(int who);
bool FR_is_animating(int who);
