// Attacks, hit boxes and stun: the eight moves the two attack buttons start,
// the per-tick test of every live hit box against the opponent, and the
// resolution of a touch (knock-back, damage, launch, shield, stun).
#pragma once

#include "PROJECT.h"

// hit_box.advanced values.
enum { PR_HIT_BASIC = 0, PR_HIT_ADVANCED = 1, PR_HIT_GRENADE = 2 };

// Fresh press of button 1 (basic) and button 0 (advanced).
void PR_launch_basic_attack(int who, bool on_ground);
void PR_launch_advanced_attack(int who, bool on_ground);
void PR_set_hitbox(int who, float power, int priority, int lifespan, int advanced);
// The box in unscaled sheet pixels from the foot point, mirrored for facing.
void PR_set_hitbox_area(int who, float x, float y, float w, float h);
void PR_evaluate_hit(int attacker, int defender);
void PR_launch_player(int attacker, int defender);
void PR_clear_stun(int who);
void PR_stun_player(int who);
// Point in rectangle with all four edges included (raylib's own test leaves
// out the right and bottom edges).
bool PR_point_in_rect(Vector2 p, Rectangle r);
