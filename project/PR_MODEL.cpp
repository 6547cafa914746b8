/*
 * Advances one fighter by one tick: PR_movement_model takes the pad and action state in
 * actors[who] through a fixed series of steps that share two small records. The action state fills
 * tick_rights and stun may take rights away; running, jumping and gravity then fill tick_events,
 * from which the shown cel is chosen. Speeds in path are settled before pos moves, so a landing
 * found by the platform scan stops the fall in the same tick. Leaving the arena leads to
 * PR_respawn, which can switch the fighter off. The camera code stands apart and works on screen
 * points from snapshot.
 */
#include <cmath>
#include <initializer_list>

#include "PROJECT.h"

namespace {

// Friction while dashing (the hover part is added on top), and while hovering.
constexpr float DASH_FRICTION = 0.375f;
constexpr float HOVER_FRICTION = 0.0375f;
constexpr float RUN_LIMIT = 6.0f;          // doubled by a double tap
constexpr float DODGE_SPEED = 20.0f;
constexpr int DODGE_TICKS = 30;
constexpr int DROP_TICKS = 10;             // falling through a ledge
constexpr float SHIELD_MIN_RESERVE = 0.3f; // a lower reserve raises no shield
constexpr float SHIELD_REFILL = 0.002f;
constexpr float FRESHNESS_REGAIN = 0.002083f;
constexpr int RESPAWN_TICKS = 300;
constexpr float RESPAWN_HEIGHT = 600.0f;
constexpr int NO_CEL = -1;  // step 12 chose nothing yet

// What the fighter may do this tick, fixed by its action state and its stun.
struct tick_rights {
    bool move = false;   // also attacks and dodges
    bool jump = false;
    bool block = false;
    bool hovering = false;
    bool dashing = false;
    bool diving = false;
    bool respawning = false;
    bool stunned = false;
};

// What happened this tick, for the cel choice.
struct tick_events {
    bool standing = false;
    bool moving = false;
    bool rising = false;  // a jump thrust this tick
    bool attacked = false;
};

bool valid_slot(int who)
{
    return BE_validate_params(who, 0) != 0;
}

// lock_state one down; true once the action's time is up.
bool count_down(FR_actor_struct& a)
{
    // A state entered with lock_state 30 lasts 30 calls: the thirtieth brings it to 0 and reports
    // true. A count already at or below zero reports true at once.
    a.lock_state -= 1;
    return a.lock_state <= 0;
}

float toward_zero(float v, float step)
{
    if (v > 0.0f) return std::fmax(0.0f, v - step);
    if (v < 0.0f) return std::fmin(0.0f, v + step);
    return v;
}

// The raised shield's slot, or -1.
int shield_of(int who)
{
    const int s = actors[who].accessory;
    if (s == -1) return -1;
    return FR_valid_ref(who, s, FR_MAX_ACTORS, FR_REF_INDEX, "accessory") ? s : -1;
}

// Step 2: the per-tick work of the action state.
tick_rights run_action_state(int who)
{
    FR_actor_struct& a = actors[who];
    tick_rights r;
    switch (a.ai_state) {
    case PR_ACT_FREE:
        a.lock_state -= 1;
        r.move = r.jump = r.block = true;
        break;
    case 4:
    case 5:
        r.move = r.jump = r.block = true;
        break;
    // Differs from states 4 and 5 only in giving no right to jump.
    case 6:
        r.move = r.block = true;
        break;
    case PR_ACT_BLOCK:
        r.block = true;
        break;
    case PR_ACT_ATTACK:
        // The hover allowance loses one each attack tick, and the tick that takes it from 1 to 0
        // still hovers. While it lasts, gravity is a third of normal; after that the attack falls
        // normally.
        if (a.attribs[PR_AT_HOVER] > 0.0f) {
            a.attribs[PR_AT_HOVER] = std::fmax(0.0f, a.attribs[PR_AT_HOVER] - 1.0f);
            r.hovering = true;
        }
        if (count_down(a)) a.ai_state = PR_ACT_FREE;
        break;
    case PR_ACT_HIT:
    case PR_ACT_BOUNCE:
        if (count_down(a)) a.ai_state = PR_ACT_FREE;
        break;
    case PR_ACT_DODGE:
        // From the 30 ticks set by start_dodge, images appear at the odd counts 29 down to 11,
        // besides the one spawned at the start; the last ten ticks leave none.
        if (count_down(a))
            a.ai_state = PR_ACT_FREE;
        else if (a.lock_state > 10 && FR_is_odd(a.lock_state))
            PR_spawn_afterimage(who, a.lock_state);
        break;
    case PR_ACT_STUNNED:
        if (count_down(a)) {
            PR_clear_stun(who);
            a.ai_state = PR_ACT_FREE;
        }
        break;
    case PR_ACT_DASH:
        r.dashing = true;
        if (count_down(a))
            a.ai_state = PR_ACT_FREE;
        else if (a.lock_state > 15)
            PR_spawn_spark_trail(who, 0, 15, 80, a.lock_state);
        break;
    case PR_ACT_DIVE:
        // Nothing here counts a dive down; PR_check_landing ends it. Until then run_gravity adds
        // nothing, so path.z keeps its value.
        r.diving = true;
        PR_spawn_spark_trail(who, 1, 15, 80, a.lock_state);
        break;
    case PR_ACT_LAUNCHED:
        r.hovering = true;
        if (count_down(a)) {
            a.s_angle = 0.0f;
            a.ai_state = PR_ACT_FREE;
        } else {
            a.s_angle += 10.0f;
            if (a.lock_state > 30) PR_spawn_spark_trail(who, 2, 10, 20, a.lock_state);
        }
        break;
    case PR_ACT_RESPAWN: {
        r.respawning = true;
        // The result is kept so that the ring test still runs on the final count: from 300, rings
        // come at 270, 240 and so on down to 0.
        const bool over = count_down(a);
        if (a.lock_state % 30 == 0) {
            PR_spawn_ring(a.pos.x, a.pos.y - 1.0f, a.pos.z + 32.0f, PR_player_smoke(who));
        }
        if (over) a.ai_state = PR_ACT_FREE;
        break;
    }
    default:
        break;
    }
    return r;
}

// Step 3: a running stun timer takes the fighter's controls away.
void run_stun(int who, tick_rights& r)
{
    FR_actor_struct& a = actors[who];
    // Runs after run_action_state so that stun overrides what the state allowed. The tick that
    // brings stun_time to zero clears the stun but still withholds control, which returns on the
    // next tick at the earliest.
    if (a.stun_time > 0.0f) {
        a.stun_time -= 1.0f;
        if (a.stun_time <= 0.0f) PR_clear_stun(who);
        r.move = r.jump = r.block = false;
        r.stunned = true;
    } else {
        a.stun = std::fmax(0.0f, a.stun - 0.3f);
    }
}

// Step 5.
void apply_friction(FR_actor_struct& a, const tick_rights& r)
{
    const float hover = r.hovering ? HOVER_FRICTION : 0.0f;
    float step = PR_FRICTION_X;
    if (r.dashing)
        step = DASH_FRICTION + hover;
    else if (r.diving || r.hovering)
        step = hover;
    a.path.x = toward_zero(a.path.x, step);
    // Applies in every state. From a run at 6, normal friction gives 5.25, 4.5, 3.75, 3 and then
    // 2.25, which snaps to 0. A first push of 4.4 survives, as 3.65 is above the limit.
    if (std::fabs(a.path.x) < PR_DEADBAND) a.path.x = 0.0f;
}

void start_dodge(int who)
{
    FR_actor_struct& a = actors[who];
    a.vpad_b_r[PR_PAD_DODGE] = 1;
    a.lock_state = DODGE_TICKS;
    a.ai_state = PR_ACT_DODGE;
    PR_spawn_afterimage(who, DODGE_TICKS);
    FR_play_sfx(PR_SFX_DODGE, 1.0f);
    // Right wins when both directions are held. With neither, the fighter backs away from where it
    // faces: facing right gives -20. Friction brings 20 down to 2.75 on the 23rd tick, where the
    // dead band ends the slide before the dodge is over.
    const bool left = a.vpad_d[FR_DIR_LEFT] != 0, right = a.vpad_d[FR_DIR_RIGHT] != 0;
    if (left)
        a.path.x = right ? DODGE_SPEED : -DODGE_SPEED;
    else
        a.path.x = (right || a.facing != PR_FACE_RIGHT) ? DODGE_SPEED : -DODGE_SPEED;
}

// Step 6: dodge, or run (a double tap doubles the top speed). Returns true
// when a direction was run; *dodged tells a dodge started.
bool run_or_dodge(int who, bool* dodged)
{
    FR_actor_struct& a = actors[who];
    *dodged = false;
    if (a.vpad_b[PR_PAD_DODGE] && !a.vpad_b_r[PR_PAD_DODGE]) {
        start_dodge(who);
        *dodged = true;
        return false;
    }
    bool moving = false;
    for (const int dir : {FR_DIR_LEFT, FR_DIR_RIGHT}) {
        if (!a.vpad_d[dir]) continue;
        const bool dashing = a.vpad_double == dir;
        // The limit clamps the speed itself, so a fighter running at -12 whose double tap has
        // ended drops to -6 in one tick. With both directions held from rest, the pushes cancel
        // but still count as moving.
        const float limit = dashing ? 2.0f * RUN_LIMIT : RUN_LIMIT;
        if (dir == FR_DIR_LEFT)
            a.path.x = std::fmax(a.path.x - PR_ACCEL_X, -limit);
        else
            a.path.x = std::fmin(a.path.x + PR_ACCEL_X, limit);
        if (dashing && FR_is_odd(static_cast<int>(FR_flags.time_stamp))) PR_spawn_running_trail(who);
        moving = true;
    }
    return moving;
}

// Step 7: the jump machine. jump_state 2..12 is the first jump, 14..24 the
// second; each press thrusts for up to eleven ticks while held. Returns true
// on a thrust tick.
bool run_jump(FR_actor_struct& a, bool allowed)
{
    const bool held = PR_flags.alt_jump ? a.vpad_b[PR_PAD_JUMP] != 0 : a.vpad_d[FR_DIR_UP] != 0;
    int& latch = PR_flags.alt_jump ? a.vpad_b_r[PR_PAD_JUMP] : a.vpad_d_r[FR_DIR_UP];
    int& js = a.jump_state;
    bool thrust = false;
    // Letting go early spends the rest of that jump: 5 becomes 12, ready for the second, and 16
    // becomes 24, which is refused until jump_state is reset, as a landing does.
    if (!held) {
        latch = 0;
        if (js >= 1 && js <= 11)
            js = 12;
        else if (js > 12)
            js = 24;
        return false;
    }
    // Returns before the latch is set, so a press made while jumping is barred, and still held
    // when it is allowed, jumps then.
    if (!allowed || js >= 2 * PR_JUMP_CYCLES) return false;
    if (!latch) {
        latch = 1;
        // A fresh press goes from 0 to 2 or from 12 to 14, and holding counts on to 12 or 24. At
        // 12 a latched press gains nothing more; the input must be released and pressed again for
        // the second jump.
        if (js == 0)
            js = 2;
        else if (js == PR_JUMP_CYCLES)
            js = PR_JUMP_CYCLES + 2;
        else
            js += 1;
        thrust = true;
    } else if (js != 0 && js != PR_JUMP_CYCLES) {
        js += 1;
        thrust = true;
    }
    // The gain equals the limit, so one thrust from rest gives 14 at once; a fighter falling at
    // -10 gets 4 on the first tick and reaches 14 on the next.
    if (thrust) a.path.z = std::fmin(a.path.z + PR_ACCEL_Z, PR_JUMP_LIMIT_Z);
    return thrust;
}

// Step 8: stand, drop through a ledge, or fall; then the landing scan, one
// unit of height per unit of fall speed so a fast fall cannot pass a ledge.
// Returns true when the fighter stands.
bool run_gravity(int who, bool grounded, const tick_rights& r)
{
    FR_actor_struct& a = actors[who];
    // Stays false on the tick of a landing, since grounded was measured before the fall; the
    // fighter counts as standing from the next tick.
    bool standing = false;
    if (grounded) {
        // While the drop time runs, a fighter still within reach of the ledge is not standing, so
        // gravity pulls it down; refill counts the time off.
        if (a.vpad_double == FR_DIR_DOWN && PR_is_on_which_platform(who) > 0)
            a.attribs[PR_AT_DROP] = static_cast<float>(DROP_TICKS);
        else if (a.attribs[PR_AT_DROP] <= 0.0f)
            standing = true;
    }
    if (!standing && !r.dashing && !r.respawning && !r.diving) {
        a.path.z += r.hovering ? PR_HOVER_GRAVITY : PR_GRAVITY;
        if (a.path.z < -PR_FALL_LIMIT_Z) a.path.z = -PR_FALL_LIMIT_Z;
    }
    if (a.path.z < 0.0f) {
        // A speed of -5.6 tests offsets 0 to -4; a speed below 1 gives no whole step and tests the
        // one point it would reach. A plain landing zeroes path.z before move_and_face can use it.
        const int steps = static_cast<int>(std::fabs(a.path.z));
        if (steps == 0) {
            const int k = PR_platform_check(who, 0.0f, a.path.z);
            if (k >= 0) PR_check_landing(who, k);
        }
        for (int i = 0; i < steps; ++i) {
            const int k = PR_platform_check(who, 0.0f, static_cast<float>(-i));
            if (k >= 0) PR_check_landing(who, k);
        }
    }
    return standing;
}

bool block_held(const FR_actor_struct& a)
{
    for (int b = PR_PAD_BLOCK; b < 8; ++b)
        if (a.vpad_b[b]) return true;
    return false;
}

// Step 9 with a block button held: raise or hold the shield. Returns true
// when the fighter blocks this tick.
bool hold_block(int who)
{
    FR_actor_struct& a = actors[who];
    const int s = shield_of(who);
    if (s < 0) {
        // Raising needs more than 0.3, but a shield already up may run the reserve down to 0. On
        // refusal the tick goes on as an ordinary one, and since the button is held, release_block
        // does not run and the reserve gains nothing.
        if (a.attribs[PR_AT_SHIELD_RESERVE] <= SHIELD_MIN_RESERVE) return false;
        FR_play_sfx(PR_SFX_SHIELD_UP, 1.0f);
        PR_spawn_shield(who);
        a.ai_state = PR_ACT_BLOCK;
        return true;
    }
    FR_actor_struct& shield = actors[s];
    a.ai_state = PR_ACT_BLOCK;
    shield.attribs[0] -= PR_SHIELD_DECAY;
    shield.attribs[1] = std::fmax(0.0f, shield.attribs[1] - 1.0f);
    a.attribs[PR_AT_SHIELD_RESERVE] = std::fmax(0.0f, a.attribs[PR_AT_SHIELD_RESERVE] - PR_SHIELD_DECAY);
    if (shield.attribs[0] <= 0.0f) PR_kill_shield(who);
    return true;
}

// Step 9 without a block button: lower the shield and refill the reserve.
void release_block(int who)
{
    FR_actor_struct& a = actors[who];
    if (a.accessory != -1) PR_kill_shield(who);
    if (a.ai_state == PR_ACT_BLOCK) a.ai_state = PR_ACT_FREE;
    a.attribs[PR_AT_SHIELD_RESERVE] = std::fmin(1.0f, a.attribs[PR_AT_SHIELD_RESERVE] + SHIELD_REFILL);
}

// Step 10.
void move_and_face(FR_actor_struct& a, bool moving)
{
    a.pos.x += a.path.x;
    a.pos.y += a.path.y;
    a.pos.z += a.path.z;
    // Facing follows the pad, not the speed alone, so the backward slide of a dodge does not turn
    // the fighter.
    if (!moving) return;
    if (a.path.x < 0.0f) a.facing = PR_FACE_LEFT;
    if (a.path.x > 0.0f) a.facing = PR_FACE_RIGHT;
}

// Step 11: a fresh press of button 1 (basic) or else button 0 (advanced).
bool run_attacks(int who, bool standing)
{
    FR_actor_struct& a = actors[who];
    // Button 1 comes first. With both fresh, button 0 keeps its unused press and can still fire on
    // a later tick if held.
    if (a.vpad_b[PR_PAD_ATTACK] && !a.vpad_b_r[PR_PAD_ATTACK]) {
        a.vpad_b_r[PR_PAD_ATTACK] = 1;
        PR_launch_basic_attack(who, standing);
        return true;
    }
    if (a.vpad_b[PR_PAD_SPECIAL] && !a.vpad_b_r[PR_PAD_SPECIAL]) {
        a.vpad_b_r[PR_PAD_SPECIAL] = 1;
        PR_launch_advanced_attack(who, standing);
        return true;
    }
    return false;
}

bool any_input_but_first_block(const FR_actor_struct& a)
{
    for (int d = 0; d < 4; ++d)
        if (a.vpad_d[d]) return true;
    for (int b = 0; b < 8; ++b)
        if (b != PR_PAD_BLOCK && a.vpad_b[b]) return true;
    return false;
}

void start_run_animation(int who)
{
    if (BE_check_behavior(who, BE_ID_ANIMATE) >= 0) return;
    FR_set_animator(who, 0, 0);
    FR_store_anim(who, 0, 1, 4, 17, 0, 4, 18, 0, 4, 19, 0, 4, 20, 0, 4);
}

// Step 12: the sheet column shown; a respawning fighter who touches the pad
// (other than button 4) is let go.
void choose_cel(int who, const tick_rights& r, const tick_events& e)
{
    FR_actor_struct& a = actors[who];
    // Later tests overrule earlier ones: running or air first, then the action state, an attack, a
    // hit, stun and last the respawn.
    int cel = NO_CEL;
    if (e.moving && e.standing && !e.rising) {
        start_run_animation(who);
        cel = FR_UNSET;
    } else if (e.rising || !e.standing) {
        cel = a.path.z > 0.0f ? PR_CEL_RISING : PR_CEL_FALLING;
    }
    switch (a.ai_state) {
    case PR_ACT_ATTACK: cel = FR_UNSET; break;
    case PR_ACT_DASH: cel = PR_CEL_DASH; break;
    case PR_ACT_DIVE: cel = PR_CEL_DIVE; break;
    case PR_ACT_DODGE: cel = PR_CEL_DODGE; break;
    case PR_ACT_BLOCK: cel = PR_CEL_BLOCK; break;
    default: break;
    }
    if (e.attacked) cel = FR_UNSET;
    if (a.ai_state == PR_ACT_HIT) cel = PR_CEL_HIT;
    if (r.stunned || a.ai_state == PR_ACT_STUNNED) cel = PR_CEL_STUNNED;
    if (a.ai_state == PR_ACT_RESPAWN) {
        cel = PR_CEL_RISING;
        // The rights were fixed earlier in the tick, so control comes with the next one and the
        // rising cel shows once more.
        if (any_input_but_first_block(a)) a.ai_state = PR_ACT_FREE;
    }
    a.abs_f_x = cel == NO_CEL ? PR_CEL_IDLE : cel;
}

// Step 13: a fighter far outside the arena loses a life.
void check_out_of_bounds(int who)
{
    const Vector3 p = actors[who].pos;
    int side = -1;
    if (p.z < -600.0f)
        side = 1;
    else if (p.z > 1200.0f)
        side = 0;
    else if (p.x < -1100.0f)
        side = 2;
    else if (p.x > 2600.0f)
        side = 3;
    if (side < 0) return;
    PR_spawn_death_shower(who, side);
    PR_respawn(who);
}

// Step 14.
void refill(FR_actor_struct& a, bool standing)
{
    // A blocking tick returns before this step, so actions, the drop time, freshness and the
    // shield values stand still while the shield is held.
    if (standing) a.actions = 2;
    a.attribs[PR_AT_DROP] = std::fmax(0.0f, a.attribs[PR_AT_DROP] - 1.0f);
    for (int k = PR_AT_FRESH_SIDE; k <= PR_AT_FRESH_NEUTRAL; ++k)
        a.attribs[k] = std::fmin(1.0f, a.attribs[k] + FRESHNESS_REGAIN);
    a.shield = std::fmax(0.0f, a.shield - 0.1f);
    a.shield_time = std::fmax(0.0f, a.shield_time - 1.0f);
}

bool spans(const Rectangle& p, float x)
{
    return x >= p.x && x <= p.x + p.width;
}

}  // namespace

void PR_movement_model(int who)
{
    if (!FR_flags.running || FR_flags.total_lockdown || !valid_slot(who)) return;
    FR_actor_struct& a = actors[who];
    if (a.model == 0) return;

    // Measured before anything moves, so a jump from a platform counts as both rising and standing
    // on its first tick.
    const bool grounded = PR_is_on_platform(who);
    tick_rights r = run_action_state(who);
    run_stun(who, r);
    if (a.ai_state != PR_ACT_LAUNCHED) a.s_angle = 0.0f;
    apply_friction(a, r);

    tick_events e;
    if (r.move) {
        bool dodged = false;
        e.moving = run_or_dodge(who, &dodged);
        if (dodged) r.jump = false;
    }
    const bool may_jump = r.jump && a.jump_state < 2 * PR_JUMP_CYCLES;
    e.rising = run_jump(a, may_jump);
    e.standing = run_gravity(who, grounded, r);

    if (r.block) {
        if (block_held(a)) {
            if (hold_block(who)) {
                // A blocking tick ends here, but a fighter who falls out of
                // the arena behind its shield is still brought back.
                move_and_face(a, e.moving);
                choose_cel(who, r, e);
                check_out_of_bounds(who);
                return;
            }
        } else {
            release_block(who);
        }
    }
    move_and_face(a, e.moving);
    if (r.move) e.attacked = run_attacks(who, e.standing);
    choose_cel(who, r, e);
    check_out_of_bounds(who);
    // PR_respawn sets model to 0 when the last life goes in GAME_ONLY; such a fighter is not
    // refilled.
    if (a.model == 0) return;
    refill(a, e.standing);
}

bool PR_is_on_platform(int who)
{
    return PR_is_on_which_platform(who) >= 0;
}

int PR_is_on_which_platform(int who)
{
    if (!valid_slot(who)) return -1;
    const Vector3 p = actors[who].pos;
    for (int k = 0; k < 3; ++k)
        if (spans(platforms[k], p.x) && std::fabs(p.z - std::fabs(platforms[k].y)) < 2.0f) return k;
    return -1;
}

bool PR_is_over_platform(int who)
{
    if (!valid_slot(who)) return false;
    const Vector3 p = actors[who].pos;
    for (const Rectangle& k : platforms)
        if (spans(k, p.x) && p.z >= std::fabs(k.y)) return true;
    return false;
}

int PR_platform_check(int who, float new_x, float new_z)
{
    if (!valid_slot(who)) return -1;
    const Vector2 point{actors[who].pos.x + new_x, actors[who].pos.z + new_z};
    for (int k = 0; k < 3; ++k)
        if (PR_point_in_rect(point, platforms[k])) return k;
    return -1;
}

void PR_check_landing(int who, int platform)
{
    if (!valid_slot(who)) return;
    if (platform < 0 || platform >= 3) {
        log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", "PR_check_landing", platform);
        return;
    }
    FR_actor_struct& a = actors[who];
    const float height = platforms[platform].y;
    if (a.ai_state == PR_ACT_DIVE) {
        a.pos.z = height;
        a.path.z = 0.0f;
        a.ai_state = PR_ACT_FREE;
        a.jump_state = 0;
        FR_flags.quake_duration = 15;
        FR_flags.quake_magnitude = 20;
        // Read before the hit box is destroyed below. An active one replaces the free state just
        // set with a bounce at upward speed 12.
        if (a.hit_box.active) {
            a.ai_state = PR_ACT_BOUNCE;
            a.path.z = 12.0f;
        }
        FR_play_sfx(PR_SFX_DIVE_SLAM, 1.0f);
        PR_spawn_kick_slam_shower(who, 0);
        FR_destroy_hitbox(&a.hit_box);
        return;
    }
    // Platform 0 is exempt, so holding down does not carry a fighter through it.
    if (platform > 0 && a.vpad_d[FR_DIR_DOWN]) return;  // falls through the ledge
    a.pos.z = height;
    a.path.z = 0.0f;
    a.jump_state = 0;
    if (a.ai_state == PR_ACT_BOUNCE) a.ai_state = PR_ACT_FREE;
    if (a.ai_state == PR_ACT_LAUNCHED) {
        a.ai_state = PR_ACT_FREE;
        a.s_angle = 0.0f;
    }
}

void PR_respawn(int who)
{
    if (!valid_slot(who)) return;
    FR_actor_struct& a = actors[who];
    const float x = FR_quick_rand_f(900.0f);
    PR_clear_stun(who);
    PR_clear_injections(who);
    // The count before the loss decides: 3 leaves 2, while 1 either switches the fighter off or,
    // outside GAME_ONLY, is put back to 1. Switching off returns before position and state are
    // touched.
    const int had = a.lives;
    a.lives -= 1;
    if (had <= 1) {
        if (PR_flags.GAME_ONLY) {
            a.model = 0;
            return;
        }
        a.lives = 1;
    }
    // With no rights, no gravity and zero speed, the fighter hangs at height 600 until the count
    // ends or choose_cel sees input.
    a.lock_state = RESPAWN_TICKS;
    a.ai_state = PR_ACT_RESPAWN;
    a.s_angle = 0.0f;
    a.shield = a.shield_time = 0.0f;
    a.stun = a.stun_time = 0.0f;
    a.pos = Vector3{100.0f + x, PR_FIGHTER_DEPTH, RESPAWN_HEIGHT};
    a.path = Vector3{0.0f, 0.0f, 0.0f};
    a.attribs[PR_AT_HEALTH] = PR_FIGHTER_HEALTH;
    a.attribs[PR_AT_LAUNCHES] = 0.0f;
}

namespace {

Vector2 screen_point(int who)
{
    if (who < 0 || who >= FR_MAX_ACTORS) return Vector2{0.0f, 0.0f};
    return snapshot[who].scr_p;
}

// Zoom correction from one axis: distance d against its target, with the
// hysteresis flag; t must pass `threshold` before anything moves.
float zoom_adjust(float d, float target, bool* in_zone, float threshold, float adjust)
{
    *in_zone = std::fabs(d - target) <= (*in_zone ? 10.0f : 5.0f);
    if (*in_zone) return adjust;
    const float zoom = camera_2d.zoom;
    if (d < target) {
        const float t = 1.0f - d / target;
        if (zoom < 1.25f && t > threshold) adjust += 0.005f * t;
    } else {
        const float t = 1.0f - target / d;
        if (zoom > 0.5f && t > threshold) adjust -= 0.02f * t;
    }
    return adjust;
}

// Pans one camera axis toward the error, settling within 5 and waking past 85.
void pan(float error, float* target, bool* in_zone)
{
    const float e = std::fabs(error);
    if (e > (*in_zone ? 85.0f : 5.0f)) *target += (error > 0.0f ? 1.0f : -1.0f) * e * 5.0f / 170.0f;
    if (e <= 5.0f) *in_zone = true;
    if (e >= 85.0f) *in_zone = false;
}

}  // namespace

void PR_track_laggy_cam()
{
    const Vector2 p1 = screen_point(demo_vars.player_1);
    const Vector2 p2 = screen_point(demo_vars.player_2);

    float adjust = 0.0f;
    adjust = zoom_adjust(std::fabs(p1.y - p2.y), 300.0f, &demo_vars.in_zone_y, 0.2f, adjust);
    adjust = zoom_adjust(std::fabs(p1.x - p2.x), 600.0f, &demo_vars.in_zone_x, 0.1f, adjust);
    // Small sums are dropped: y alone at distance 200 adds 0.0017 and does not zoom. Closing in on
    // one axis alone needs t above 0.6.
    if (std::fabs(adjust) > 0.003f) camera_2d.zoom += adjust;

    const float ex = (p1.x + p2.x) * 0.5f - static_cast<float>(FR_flags.screen_w) * 0.5f;
    pan(ex, &camera_2d.target.x, &demo_vars.in_zone_LR);
    const float ey = (p1.y + p2.y) * 0.5f - 0.58f * static_cast<float>(FR_flags.screen_h);
    pan(ey, &camera_2d.target.y, &demo_vars.in_zone_UD);

    const float w = 100.0f - demo_vars.smash_sanity;
    // Sway grows as smash_sanity falls: at 50 the rotation swings by up to 1 degree. The rotation
    // is set anew, but the zoom share is added to what is there, after zoom_adjust tested its
    // limits.
    if (w > 1.0f) {
        camera_2d.rotation = (w / 100.0f) * 2.0f * static_cast<float>(std::sin(timer[10].acc * rad_conv));
        camera_2d.zoom += (w / 100.0f) * 0.015f * static_cast<float>(std::sin(timer[11].acc * rad_conv));
    } else {
        camera_2d.rotation = 0.0f;
    }
}
