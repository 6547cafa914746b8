/*
 * Changes actors tick by tick through small effects kept in slots of the actor itself. A setter
 * picks a slot, writes the effect's parameters into that slot's b_vars and arms it with an id and
 * a delay; the handler then counts the delay, dispatches on the id and offers the slot to the
 * project's hook. Progress lives in the same b_vars, so what an index means depends on the id in
 * the slot. Effects end through BE_clear_behavior, which wipes the slot and may destroy the actor,
 * so whatever is needed afterwards has to be copied out first.
 */
#include <cmath>

#include "FRAMEWORK.h"

static bool who_ok(int who)
{
    return who >= 0 && who < FR_MAX_ACTORS;
}

static float* bvars(int who, int slot)
{
    return actors[who].b_vars[slot];
}

static float clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// ---------------------------------------------------------------------------
// Engine

int BE_validate_params(int who, int slot)
{
    // The effect handlers index actors and b_vars without checks of their own and rely on this
    // test having passed in BE_check_behaviors.
    if (!who_ok(who)) {
        log("[ ERROR ] : WHO parameter OOB in call to BE_validate_params");
        log("[ STATS ] : who = %d", who);
        return 0;
    }
    if (slot < 0 || slot >= FR_BEHAVIOR_SLOTS) {
        log("[ ERROR ] : SLOT parameter OOB in call to BE_validate_params");
        log("[ STATS ] : slot = %d", slot);
        return 0;
    }
    return 1;
}

// A slot runs when its counter exceeds b_delay_max. Delay 0 therefore runs on every tick and delay
// 3 on every fourth: the counter goes 1, 2, 3, 4, and 4 > 3 resets it to 0. In lockdown or while
// not running, the delays, jitter and self-destruct timers all hold their values.
void BE_behavior_handler()
{
    if (FR_flags.total_lockdown || !FR_flags.running) return;
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        FR_actor_struct& a = actors[i];
        // -1 means no timer is set. A value of 5 destroys the actor on the fifth tick.
        if (a.self_destruct != -1) {
            a.self_destruct -= 1;
            if (a.self_destruct <= 0) FR_destroy_actor(i);
        }
        if (a.x_jitter > 0) a.x_jitter -= 1;
        int j = 0;
        while (j < FR_BEHAVIOR_SLOTS) {
            a.b_delay_cur[j] += 1;
            if (a.b_delay_cur[j] > a.b_delay_max[j]) {
                a.b_delay_cur[j] = 0;
                BE_check_behaviors(i, j);
                // The hook is called for a due slot whatever its id, after the built-in handler,
                // which may already have cleared the slot. Returning 0 goes on to the next slot; a
                // nonzero k resumes at slot k + 1, so returning 3 continues with slot 4.
                const int skip = FR_hooks.behaviors ? FR_hooks.behaviors(i, j) : 0;
                j = skip != 0 ? skip + 1 : j + 1;
            } else {
                j += 1;
            }
        }
    }
}

// Empty slots and project ids fall through to default and do nothing here. The result is 0 in
// every case, so it does not tell whether a handler ran.
int BE_check_behaviors(int who, int slot)
{
    if (!BE_validate_params(who, slot)) return 0;
    switch (actors[who].behavior[slot]) {
    case BE_ID_FLOAT: BE_float(who, slot); break;
    case BE_ID_FLOAT_V2: BE_float_v2(who, slot); break;
    case BE_ID_ANIMATE: BE_animate(who, slot); break;
    case BE_ID_SINK: BE_sinker(who, slot); break;
    case BE_ID_RISE: BE_riser(who, slot); break;
    case BE_ID_FADE: BE_fade(who, slot); break;
    case BE_ID_STRAFE: BE_strafe(who, slot); break;
    case BE_ID_POP_IN: BE_pop_in(who, slot); break;
    case BE_ID_TOSSER: BE_tosser(who, slot); break;
    case BE_ID_HUE_SHIFT: BE_hue_shift(who, slot); break;
    case BE_ID_ROTATE: BE_rotate(who, slot); break;
    case BE_ID_SCALE: BE_scale(who, slot); break;
    case BE_ID_PATH: BE_path_movement(who, slot); break;
    case BE_ID_ACCEL_VARIABLE: BE_accel_variable(who, slot); break;
    case BE_ID_MODIFY_SHADER: BE_modify_shader(who, slot); break;
    case BE_ID_MODIFY_VARIABLE: BE_modify_variable(who, slot); break;
    default: break;
    }
    return 0;
}

// The normal end of an effect. Because the slot may be marked to take the actor with it, a caller
// must not assume the actor still exists after this call.
void BE_clear_behavior(int who, int slot)
{
    if (!BE_validate_params(who, slot)) return;
    FR_actor_struct& a = actors[who];
    a.behavior[slot] = 0;
    a.b_delay_max[slot] = 0;
    a.b_delay_cur[slot] = 0;
    for (float& v : a.b_vars[slot]) v = 0.0f;
    if (a.b_suicide[slot]) FR_destroy_actor(who);
}

// Unlike BE_clear_behavior this does not look at b_suicide, so stopping effects by type leaves the
// actor alive. All slots holding the type are emptied, not just the first.
void BE_clear_behavior_type(int who, int type)
{
    if (!BE_validate_params(who, 0)) return;
    FR_actor_struct& a = actors[who];
    for (int s = 0; s < FR_BEHAVIOR_SLOTS; ++s) {
        if (a.behavior[s] != type) continue;
        a.behavior[s] = 0;
        a.b_delay_max[s] = 0;
        a.b_delay_cur[s] = 0;
        for (float& v : a.b_vars[s]) v = 0.0f;
    }
}

int BE_get_free_behavior(int who)
{
    if (!who_ok(who)) {
        log("[ ERROR ] : WHO parameter OOB in call to get_free_behavior()! who = %d", who);
        return -1;
    }
    for (int s = 0; s < FR_BEHAVIOR_SLOTS; ++s)
        if (actors[who].behavior[s] == 0) return s;
    // With no empty slot the last one is handed out, and a setter then replaces the effect running
    // there. The result gives no sign of this.
    return FR_BEHAVIOR_SLOTS - 1;
}

// Searches from the top down, so with duplicates the highest slot is returned. -1 stands both for
// a bad actor and for a behaviour that is not there.
int BE_check_behavior(int who, int what)
{
    if (!who_ok(who)) {
        log("[ ERROR ] : WHO parameter OOB in call to check_behavior()! who = %d", who);
        return -1;
    }
    for (int s = FR_BEHAVIOR_SLOTS - 1; s >= 0; --s)
        if (actors[who].behavior[s] == what) return s;
    return -1;
}

// Ends a behaviour that still has work to do in this run; false when ending it
// destroyed the actor (its slot was marked to die), so the run must stop.
static bool end_and_survive(int who, int slot)
{
    // The flag is read before the clear, because the clear may destroy the actor and the slot
    // can't be relied on after that.
    const bool dies = actors[who].b_suicide[slot];
    BE_clear_behavior(who, slot);
    return !dies;
}

// The countdown shared by sink, rise and strafe: the change has been applied;
// count one run off and end at zero.
static void count_down(int who, int slot)
{
    // An iteration count of 3 gives three changes: the count goes 2, 1, 0 and the slot is cleared
    // at 0. A count of 0 or less still gives one change, since the caller applies it before
    // counting.
    float* b = bvars(who, slot);
    const int left = static_cast<int>(b[0]) - 1;
    b[0] = static_cast<float>(left);
    if (left <= 0) BE_clear_behavior(who, slot);
}

// Counts one run off without applying the effect's change, and ends the effect when the count runs
// out. It takes b[0] as the count whatever id the slot holds, so it only fits effects that keep
// their count there, such as sink, rise and strafe.
void BE_force_pause(int who, int slot)
{
    if (!BE_validate_params(who, slot)) return;
    count_down(who, slot);
}

// Restores the start values FR_set_animator writes: no ticks spent, running flag on, cel 0. The
// cel list and the frame on show stay as they are until the next run.
void BE_reset_animation(int who, int slot)
{
    if (!BE_validate_params(who, slot)) return;
    float* b = bvars(who, slot);
    b[0] = 0.0f;
    b[1] = 1.0f;
    b[2] = 0.0f;
}

// ---------------------------------------------------------------------------
// Framework handlers

void BE_float(int who, int slot)
{
    // Sets a vertical speed, not a position. b[0] is a constant part in hundredths, so 250 adds
    // 2.5; b[1] is cut to a whole number, so an amplitude below 1 has no effect. At 4 degrees a
    // run, a full swing takes 90 runs.
    FR_actor_struct& a = actors[who];
    float* b = bvars(who, slot);
    const int magnitude = static_cast<int>(b[1]);
    int angle = static_cast<int>(b[2]);
    a.v_z = static_cast<float>(magnitude * std::sin(angle * rad_conv) + b[0] / 100.0);
    angle += 4;
    while (angle > 359) angle -= 360;
    while (angle < 0) angle += 360;
    b[2] = static_cast<float>(angle);
}

// Writes an absolute position around the centre b[0], so any other movement of the actor along
// that axis is overwritten on the next run. b[4] picks y or z; b[3] is the step in degrees and may
// be negative, which is why the angle wraps both ways.
void BE_float_v2(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    float* b = bvars(who, slot);
    const float value = static_cast<float>(b[1] * std::sin(b[2] * rad_conv) + b[0]);
    if (static_cast<int>(b[4]) > 0)
        a.pos.y = value;
    else
        a.pos.z = value;
    float angle = b[2] + b[3];
    while (angle > 360.0f) angle -= 360.0f;
    while (angle < 0.0f) angle += 360.0f;
    b[2] = angle;
}

// b[0] counts the runs spent on the current cel, b[1] is the running flag and b[2] the cel index.
// With 5 ticks, runs 1 to 4 keep the cel on show and run 5 moves on to the next one and shows it
// at once.
void BE_animate(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    float* b = bvars(who, slot);
    const int c = static_cast<int>(b[2]);
    const int t = static_cast<int>(b[0]) + 1;
    if (c >= 0 && c < FR_ANIM_CELS && t < a.anim[c][2]) {
        a.frame_x = a.anim[c][0];
        a.frame_y = a.anim[c][1];
        b[0] = static_cast<float>(t);
        return;
    }
    // The code below reads cel c + 1, so 14 is the last index that can advance; cel 15 has no
    // successor in the list.
    if (c > 14 || c < 0) {
        log("[ ERROR ] : Animation frame OOB in call to animate actor. Actor = %d. Slot = %d. Frame = %d", who, slot, c);
        BE_clear_behavior(who, slot);
        return;
    }
    // The first value of the next cel is either a frame or a marker, so frame_x has to stay below
    // 99 to be taken as a frame.
    const int next = a.anim[c + 1][0];
    if (next < FR_ANIM_LOOP) {
        b[1] = 1.0f;
        b[2] = static_cast<float>(c + 1);
        a.frame_x = a.anim[c + 1][0];
        a.frame_y = a.anim[c + 1][1];
    } else if (next == FR_ANIM_LOOP) {
        // Cel 0 is shown in this same run, so the marker takes up no time of its own.
        a.frame_x = a.anim[0][0];
        a.frame_y = a.anim[0][1];
        b[1] = 0.0f;
        b[2] = 0.0f;
    } else if (next == FR_ANIM_END) {
        b[1] = 0.0f;
        // The list is emptied before the slot is cleared, since clearing may destroy the actor.
        // The last frame stays on show because frame_x and frame_y are left alone.
        FR_clear_animation(who);
        BE_clear_behavior(who, slot);
        return;
    }
    b[0] = 0.0f;
}

// Changes sunken rather than pos.z, so sinking and rising work on separate values and do not undo
// each other.
void BE_sinker(int who, int slot)
{
    actors[who].sunken += bvars(who, slot)[1];
    count_down(who, slot);
}

void BE_riser(int who, int slot)
{
    actors[who].pos.z += bvars(who, slot)[1];
    count_down(who, slot);
}

void BE_strafe(int who, int slot)
{
    actors[who].pos.x += bvars(who, slot)[1];
    count_down(who, slot);
}

void BE_fade(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    const float d = bvars(who, slot)[0];
    if (d > 0.0f) {
        if (a.blend < 1.0f) {
            a.blend += d;
            if (a.blend > 1.0f) a.blend = 1.0f;
        } else {
            BE_clear_behavior(who, slot);
        }
    } else if (d < 0.0f) {
        if (a.blend > 0.0f) {
            a.blend += d;
            if (a.blend <= 0.0f) {
                a.blend = 0.0f;
                BE_clear_behavior(who, slot);
            }
        }
    }
}

// b[2] is the progress from 0 to 100 and b[1] its step, so a velocity of 5 takes 20 runs to reach
// the maximum scale in b[0]. The scale is set before the clear, so the final value is applied too.
void BE_pop_in(int who, int slot)
{
    float* b = bvars(who, slot);
    b[2] += b[1];
    actors[who].scale = FR_easing_pop_in(b[2], 0.0f, 100.0f, 0.0f, b[0], 2.0f);
    if (b[2] >= 100.0f) BE_clear_behavior(who, slot);
}

// b[0] to b[2] are the velocity, b[3] the gravity and b[4] the factor that damps the other two
// axes (1 keeps their speed, 0.9 takes off a tenth each run). The position moves before the
// velocity changes: from height 0 with speed 2 and gravity 1 the heights are 2, 3, 3, 2, 0, and
// the next step to -3 counts as landing.
void BE_tosser(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    float* b = bvars(who, slot);
    a.pos.x += b[0];
    a.pos.y += b[1];
    a.pos.z += b[2];
    bool landed;
    if (b[5] < 0.5f) {  // height axis
        b[0] *= b[4];
        b[1] *= b[4];
        b[2] -= b[3];
        // The floor is only tested when b[6] is above 0.5; otherwise the actor falls on and the
        // effect doesn't end by itself. The test is strict, so resting at exactly 0 is not yet a
        // landing.
        landed = b[6] > 0.5f && a.pos.z < 0.0f;
        if (landed) a.pos.z = 0.0f;
    } else {  // depth axis
        b[0] *= b[4];
        b[2] *= b[4];
        b[1] -= b[3];
        landed = b[6] > 0.5f && a.pos.y < 0.0f;
        if (landed) a.pos.y = 0.0f;
    }
    // After landing the actor fades out over 8 runs from full blend and then dies. No fade is set
    // when ending the toss has already destroyed the actor.
    if (landed && end_and_survive(who, slot)) FR_set_fade(who, -0.125f, true);
}

void BE_hue_shift(int who, int slot)
{
    float* b = bvars(who, slot);
    // Copied out because ending the effect zeroes these values, and the tint below still needs
    // them.
    const float target = b[0], velocity = b[1], saturation = b[3], value = b[4];
    float hue = b[2];
    // On arrival the behaviour ends, but this run's step still lands.
    bool ended = false;
    if (std::fabs(hue - target) <= 0.5f) {
        if (!end_and_survive(who, slot)) return;
        ended = true;
    }
    // Hue is compared as a plain number, not around the circle: going from 350 to 10 runs down
    // through 180. The step has to be positive, and one below 1 is sure to meet the half-degree
    // window around the target.
    hue += hue < target ? velocity : -velocity;
    // After the end the slot is empty, and writing here would leave a stray value in it.
    if (!ended) b[2] = hue;
    actors[who].tint = ColorFromHSV(hue, saturation, value);
}

// Turns without end until something else clears the slot. A negative step turns the other way.
void BE_rotate(int who, int slot)
{
    float angle = actors[who].s_angle + bvars(who, slot)[0];
    while (angle > 360.0f) angle -= 360.0f;
    while (angle < 0.0f) angle += 360.0f;
    actors[who].s_angle = angle;
}

void BE_scale(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    const float d = bvars(who, slot)[0];
    float result;
    // Projection 0 changes scale itself, other projections the separate scale_mod. Only shrinking
    // to 0 or below ends the effect; a growing actor keeps growing until the slot is cleared.
    if (a.projection == 0) {
        a.scale += d;
        result = a.scale;
    } else {
        a.scale_mod += d;
        result = a.scale_mod;
    }
    if (result <= 0.0f) BE_clear_behavior(who, slot);
}

// The direction belongs to the actor, not to the slot. Two path effects on one actor therefore
// share it and differ only in their factor.
void BE_path_movement(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    const float f = bvars(who, slot)[0];
    a.pos.x += a.path.x * f;
    a.pos.y += a.path.y * f;
    a.pos.z += a.path.z * f;
}

// Moves one variable along a curve between b[1] and b[2]. b[3] is the position on the curve from 0
// to 1, b[4] its step (negative runs backwards), and b[5] picks the curve. A code outside the five
// accepted here ends the effect at once.
void BE_accel_variable(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    float* b = bvars(who, slot);
    const int code = static_cast<int>(b[0]);
    if (code != BE_VAR_BLEND && code != BE_VAR_S_ANGLE && code != BE_VAR_POS_Z && code != BE_VAR_SCALE &&
        code != BE_VAR_H_SCALE) {
        BE_clear_behavior(who, slot);
        return;
    }
    const float p = b[3];
    // The value below is taken at p, the position before this step. From 0 in steps of 0.25 the
    // runs use 0, 0.25, 0.5, 0.75 and 1: a q of exactly 1 does not end the effect, so the end of
    // the curve is still reached.
    const float q = p + b[4];
    bool ends = false;
    if (q > 1.0f) {
        b[3] = 1.0f;
        ends = true;
    } else if (q < 0.0f) {
        b[3] = 0.0f;
        ends = true;
    } else {
        b[3] = q;
    }
    const float v = b[5] > 0.0f ? FR_log_scale(p, 0.0f, 1.0f, b[1], b[2]) : FR_alog_scale(p, 0.0f, 1.0f, b[1], b[2]);
    switch (code) {
    case BE_VAR_BLEND: a.blend = clamp01(v); break;
    case BE_VAR_S_ANGLE: a.s_angle = v; break;
    case BE_VAR_POS_Z: a.pos.z = v; break;
    case BE_VAR_SCALE: a.scale = v > 0.0f ? v : 0.0f; break;
    case BE_VAR_H_SCALE: a.h_scale = v > 0.0f ? v : 0.0f; break;
    default: break;
    }
    // Left until last, as the clear zeroes the limits the value is computed from and may destroy
    // the actor.
    if (ends) BE_clear_behavior(who, slot);
}

void BE_modify_shader(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    float* b = bvars(who, slot);
    const int index = static_cast<int>(b[0]);
    // The index comes out of a float parameter, so it is checked before s_vars is touched; a bad
    // one ends the effect instead of repeating on every run.
    if (!FR_valid_ref(who, index, 8, FR_REF_INDEX, "shader value index")) {
        BE_clear_behavior(who, slot);
        return;
    }
    // Read before the slot can be cleared, which would turn all three into 0. The velocity is
    // given without regard to direction, since the sign is chosen from the side of the target the
    // value is on.
    const float target = b[1], velocity = b[2];
    const bool kill = static_cast<int>(b[3]) != 0;
    float s = a.s_vars[index];
    if (FR_check_float(s, target, velocity)) {
        s = target;
        if (!end_and_survive(who, slot)) return;
        if (kill) a.shader[0] = 0;
    }
    s += s > target ? -velocity : velocity;
    a.s_vars[index] = s;
}

// b[0] is the variable code, b[1] the amount added per run, b[2] the run count, and b[3] and b[4]
// are indices for the codes that need them. Blend, maximum blend and waves ignore the count and go
// on until the slot is cleared.
void BE_modify_variable(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    float* b = bvars(who, slot);
    const int code = static_cast<int>(b[0]);
    const float amount = b[1];
    const int sub = static_cast<int>(b[3]);
    const int sub2 = static_cast<int>(b[4]);
    bool counted = false;
    switch (code) {
    case BE_VAR_BLEND: a.blend = clamp01(a.blend + amount); break;
    case BE_VAR_MAX_BLEND: a.max_blend = clamp01(a.max_blend + amount); break;
    case BE_VAR_WAVES:
        if (!FR_valid_ref(who, sub, 3, FR_REF_INDEX, "wave index")) {
            BE_clear_behavior(who, slot);
            return;
        }
        // The mask keeps the value within 0 to 255 by wrapping: 250 plus 10 gives 4, and 3 minus 5
        // gives 254.
        a.waves[sub][2] = static_cast<int>(static_cast<float>(a.waves[sub][2]) + amount) & 255;
        break;
    case BE_VAR_V_TRIM:
        a.v_trim = clamp01(a.v_trim + amount);
        counted = true;
        break;
    case BE_VAR_DELAY:
        if (!FR_valid_ref(who, sub, FR_BEHAVIOR_SLOTS, FR_REF_INDEX, "behaviour slot index")) {
            BE_clear_behavior(who, slot);
            return;
        }
        a.b_delay_max[sub] = static_cast<int>(static_cast<float>(a.b_delay_max[sub]) + amount);
        counted = true;
        break;
    case BE_VAR_B_VARS:
        if (!FR_valid_ref(who, sub, FR_BEHAVIOR_SLOTS, FR_REF_INDEX, "behaviour slot index") ||
            !FR_valid_ref(who, sub2, 10, FR_REF_INDEX, "behaviour value index")) {
            BE_clear_behavior(who, slot);
            return;
        }
        // This reaches into the parameters of another effect on the same actor, so it can speed up
        // a rotation or a path while that runs. Both indices are checked first.
        a.b_vars[sub][sub2] += amount;
        counted = true;
        break;
    default: break;
    }
    if (!counted) return;
    const int left = static_cast<int>(b[2]) - 1;
    b[2] = static_cast<float>(left);
    // Ends below zero, unlike count_down, so a count of 3 gives four runs: 2, 1, 0, -1.
    if (left < 0) BE_clear_behavior(who, slot);
}

// ---------------------------------------------------------------------------
// Setters

// The slot a setter fills: the lowest empty one, or 5 when all are busy.
static int setter_slot(int who, const char* name)
{
    // Checked here as well as in BE_get_free_behavior, so the log names the setter that was
    // called.
    if (!who_ok(who)) {
        log("[ ERROR ] : Who OOB in call to %s. Who = %d", name, who);
        return -1;
    }
    return BE_get_free_behavior(who);
}

// Setters write their parameters first and arm the slot last. The counter starts at 0, so the
// first run comes on tick delay + 1. b_vars and b_suicide are left as they are.
static void arm(int who, int slot, int id, int delay = 0)
{
    FR_actor_struct& a = actors[who];
    a.b_delay_max[slot] = delay;
    a.b_delay_cur[slot] = 0;
    a.behavior[slot] = id;
}

static int set_countdown(int who, float velocity, int iterations, int id, const char* name)
{
    const int s = setter_slot(who, name);
    if (s < 0) return -1;
    float* b = bvars(who, s);
    b[0] = static_cast<float>(iterations);
    b[1] = velocity;
    arm(who, s, id);
    return s;
}

int FR_set_rise(int who, float velocity, int iterations)
{
    return set_countdown(who, velocity, iterations, BE_ID_RISE, "FR_set_rise");
}

int FR_set_sink(int who, float velocity, int iterations)
{
    return set_countdown(who, velocity, iterations, BE_ID_SINK, "FR_set_sink");
}

int FR_set_strafe(int who, float velocity, int iterations)
{
    return set_countdown(who, velocity, iterations, BE_ID_STRAFE, "FR_set_strafe");
}

int FR_set_fade(int who, float direction, bool die)
{
    const int s = setter_slot(who, "FR_set_fade");
    if (s < 0) return -1;
    bvars(who, s)[0] = direction;
    arm(who, s, BE_ID_FADE);
    // A true die makes the end of the fade destroy the actor; false leaves the flag as it stands.
    if (die) actors[who].b_suicide[s] = true;
    return s;
}

int FR_set_scale(int who, float direction, bool die)
{
    const int s = setter_slot(who, "FR_set_scale");
    if (s < 0) return -1;
    bvars(who, s)[0] = direction;
    arm(who, s, BE_ID_SCALE);
    if (die) actors[who].b_suicide[s] = true;
    return s;
}

int FR_set_rotation(int who, float velocity)
{
    const int s = setter_slot(who, "FR_set_rotation");
    if (s < 0) return -1;
    bvars(who, s)[0] = velocity;
    arm(who, s, BE_ID_ROTATE);
    return s;
}

int FR_set_path(int who, float v_x, float v_y, float v_z, float velocity_factor)
{
    const int s = setter_slot(who, "FR_set_path");
    if (s < 0) return -1;
    // Replaces the direction for any path effect already running on this actor.
    actors[who].path = Vector3{v_x, v_y, v_z};
    bvars(who, s)[0] = velocity_factor;
    arm(who, s, BE_ID_PATH);
    return s;
}

int FR_set_pop_in(int who, float max_scale, float velocity)
{
    const int s = setter_slot(who, "FR_set_pop_in");
    if (s < 0) return -1;
    float* b = bvars(who, s);
    b[0] = max_scale;
    b[1] = velocity;
    b[2] = 0.0f;
    arm(who, s, BE_ID_POP_IN);
    // Hides the actor at once, so it isn't shown at its old scale before the first run.
    actors[who].scale = 0.0f;
    return s;
}

int FR_set_hue_shift(int who, float target, float velocity)
{
    const int s = setter_slot(who, "FR_set_hue_shift");
    if (s < 0) return -1;
    float* b = bvars(who, s);
    // Saturation and value are frozen from the present tint, so only the hue moves. The hue starts
    // in degrees, and target and velocity are in degrees too.
    const Vector3 hsv = ColorToHSV(actors[who].tint);
    b[0] = target;
    b[1] = velocity;
    b[2] = hsv.x;
    b[3] = hsv.y;
    b[4] = hsv.z;
    arm(who, s, BE_ID_HUE_SHIFT);
    return s;
}

int FR_set_mod_shader(int who, int var_slot, float target, float velocity, int kill)
{
    const int s = setter_slot(who, "FR_set_mod_shader");
    if (s < 0) return -1;
    float* b = bvars(who, s);
    b[0] = static_cast<float>(var_slot);
    b[1] = target;
    b[2] = velocity;
    b[3] = static_cast<float>(kill);
    arm(who, s, BE_ID_MODIFY_SHADER);
    return s;
}

int FR_set_float(int who, float amplitude, float angle_ticks, int delay, int action)
{
    const int s = setter_slot(who, "FR_set_float");
    if (s < 0) return -1;
    float* b = bvars(who, s);
    // The centre of the swing is the position at the time of the call, so place the actor first.
    // The angle starts at 0, which makes the first run write that same position without a jump.
    b[0] = action != 0 ? actors[who].pos.y : actors[who].pos.z;
    b[1] = amplitude;
    b[2] = 0.0f;
    b[3] = angle_ticks;
    b[4] = action != 0 ? 1.0f : 0.0f;
    arm(who, s, BE_ID_FLOAT_V2, delay);
    return s;
}

// Shared by the two setters below, which differ only in curve: 0 selects FR_alog_scale, 1 selects
// FR_log_scale.
static int set_accel(int who, int delay, int variable, float lo, float hi, float start, float adder, float curve,
                     const char* name)
{
    const int s = setter_slot(who, name);
    if (s < 0) return -1;
    float* b = bvars(who, s);
    b[0] = static_cast<float>(variable);
    b[1] = lo;
    b[2] = hi;
    b[3] = start;
    b[4] = adder;
    b[5] = curve;
    arm(who, s, BE_ID_ACCEL_VARIABLE, delay);
    return s;
}

int FR_set_ascale(int who, int delay, int variable, float lo_scale, float hi_scale, float starting_at, float adder)
{
    return set_accel(who, delay, variable, lo_scale, hi_scale, starting_at, adder, 0.0f, "FR_set_ascale");
}

int FR_set_dscale(int who, int delay, int variable, float lo_scale, float hi_scale, float starting_at, float adder)
{
    return set_accel(who, delay, variable, lo_scale, hi_scale, starting_at, adder, 1.0f, "FR_set_dscale");
}

int FR_set_tosser(int who, float x, float y, float z, float gravity, float friction, float action, float on_contact)
{
    const int s = setter_slot(who, "FR_set_tosser");
    if (s < 0) return -1;
    float* b = bvars(who, s);
    b[0] = x;
    b[1] = y;
    b[2] = z;
    b[3] = gravity;
    b[4] = friction;
    b[5] = action;
    b[6] = on_contact;
    arm(who, s, BE_ID_TOSSER);
    return s;
}

int FR_set_animator(int who, int delay, int /*loops*/)
{
    if (!who_ok(who)) {
        log("[ ERROR ] : Who OOB in call to %s. Who = %d", "FR_set_animator", who);
        return -1;
    }
    // A running animator is reused, so that two slots don't advance over the same cel list.
    int s = BE_check_behavior(who, BE_ID_ANIMATE);
    if (s < 0) s = BE_get_free_behavior(who);
    FR_actor_struct& a = actors[who];
    // This wipes the cels, so FR_store_anim has to be called after this function, not before.
    // Whether the animation loops is decided there by the end marker.
    for (auto& cel : a.anim) cel[0] = cel[1] = cel[2] = FR_ANIM_END;
    float* b = bvars(who, s);
    b[0] = 0.0f;
    b[1] = 1.0f;
    b[2] = 0.0f;
    arm(who, s, BE_ID_ANIMATE, delay);
    return s;
}

// ---------------------------------------------------------------------------
// Animation store

void FR_store_anim(int who, int type, int repeat, int num_frames, ...)
{
    if (!FR_check_object(who, "FR_store_anim")) return;
    FR_actor_struct& a = actors[who];
    // The anim list is marked as ended even when the new cels go into standing.
    for (auto& cel : a.anim) cel[0] = FR_ANIM_END;
    int (*list)[3] = type == 1 ? a.standing : a.anim;

    if (num_frames < 0) num_frames = 0;
    const int stored = num_frames < FR_ANIM_CELS ? num_frames : FR_ANIM_CELS;
    va_list args;
    va_start(args, num_frames);
    for (int i = 0; i < stored; ++i) {
        const int fx = va_arg(args, int);
        const int fy = va_arg(args, int);
        const int ticks = va_arg(args, int);
        // All three values are read before this test, so a blank cel must still be passed as a
        // full triple or the later ones shift.
        if (fx == -1) {
            list[i][0] = FR_ANIM_END;
            continue;
        }
        list[i][0] = fx;
        list[i][1] = fy;
        list[i][2] = ticks;
    }
    va_end(args);
    // A list holds 15 cels and its end marker; more cels than that leave no
    // room for the marker.
    if (num_frames < FR_ANIM_CELS)
        list[num_frames][0] = repeat == 1 ? FR_ANIM_LOOP : FR_ANIM_END;
    else
        log("[ WARNING] : Too many animation cels passed to store_anim!");
}

// Empties only the anim list; the animate behaviour and the standing list are not touched.
void FR_clear_animation(int who)
{
    if (!FR_check_object(who, "FR_clear_animation")) return;
    for (auto& cel : actors[who].anim) cel[0] = cel[1] = cel[2] = FR_ANIM_END;
}

// Reads the running flag, which is 0 after a loop back to cel 0 until the next advance, so this
// can be false while the animator is still in its slot.
bool FR_is_animating(int who)
{
    const int s = BE_check_behavior(who, BE_ID_ANIMATE);
    if (s < 0) return false;
    return actors[who].b_vars[s][1] != 0.0f;
}
