#include <cmath>

#include "PROJECT.h"

namespace {

// How the opponent plays at each level (its state, from its own health).
// Chances are percentages.
constexpr int LEVELS = 3;
constexpr float wander_chance[LEVELS] = {0.5f, 1.0f, 2.0f};   // per tick
constexpr float avoid_chance[LEVELS] = {1.0f, 2.0f, 5.0f};    // per tick, when very close
constexpr int defend_chance[LEVELS] = {10, 25, 50};           // per tick, with a box nearby
constexpr int forward_dodge_chance[LEVELS] = {75, 50, 25};    // of the dodges

// Health above which the opponent plays at level 0, and at level 1.
constexpr float LEVEL_0_HEALTH = 480.0f;
constexpr float LEVEL_1_HEALTH = 200.0f;

// Room a dodge needs: a dodge to the right only from x up to here, to the
// left only from here on.
constexpr float DODGE_RIGHT_LIMIT = 1200.0f;
constexpr float DODGE_LEFT_LIMIT = 360.0f;

// A climb presses jump until this far above its take-off point, then leaves
// the button released for CLIMB_PAUSE ticks so the next press is a new jump.
constexpr float CLIMB_HEIGHT = 250.0f;
constexpr int CLIMB_PAUSE = 10;

// Attack codes of the posture check.
enum {
    ATTACK_NONE = 0,
    ATTACK_SHOT = 1,        // neutral special; starts a burst
    ATTACK_DASH = 2,        // side special
    ATTACK_GRENADES = 3,    // up special
    ATTACK_DIVE = 4,        // down special
    ATTACK_BASIC = 10,
    ATTACK_SIDE = 11,
    ATTACK_DOWN = 12,
    ATTACK_UP = 13,
    ATTACK_NEXT_SHOT = 21,  // a further shot of a running burst
};

// What each attack presses: a direction (or none, or toward the enemy) and a
// button.
constexpr int NO_DIR = -1;
constexpr int TOWARD_ENEMY = -2;
struct attack_inputs {
    int code;
    int dir;
    int button;
};
constexpr attack_inputs attack_table[] = {
    {ATTACK_SHOT, NO_DIR, PR_PAD_SPECIAL},       {ATTACK_DASH, TOWARD_ENEMY, PR_PAD_SPECIAL},
    {ATTACK_GRENADES, FR_DIR_UP, PR_PAD_SPECIAL}, {ATTACK_DIVE, FR_DIR_DOWN, PR_PAD_SPECIAL},
    {ATTACK_BASIC, NO_DIR, PR_PAD_ATTACK},       {ATTACK_SIDE, TOWARD_ENEMY, PR_PAD_ATTACK},
    {ATTACK_DOWN, FR_DIR_DOWN, PR_PAD_ATTACK},   {ATTACK_UP, FR_DIR_UP, PR_PAD_ATTACK},
    {ATTACK_NEXT_SHOT, NO_DIR, PR_PAD_SPECIAL},
};

// A burst lasts this many ticks at most and fires one or two more shots.
constexpr int BURST_TICKS = 180;

bool is_fighter(int slot)
{
    return slot > 0 && slot < FR_MAX_ACTORS && actors[slot].type != 0;
}

int enemy_of(int who)
{
    return who == demo_vars.player_1 ? demo_vars.player_2 : demo_vars.player_1;
}

int level_of(const FR_actor_struct& a)
{
    if (a.attribs[PR_AT_HEALTH] > LEVEL_0_HEALTH) return 0;
    if (a.attribs[PR_AT_HEALTH] > LEVEL_1_HEALTH) return 1;
    return 2;
}

// The level as an index into the tables, whatever state holds.
int level_index(const FR_actor_struct& a)
{
    return a.state < 0 ? 0 : (a.state >= LEVELS ? LEVELS - 1 : a.state);
}

bool stunned(int slot)
{
    return actors[slot].stun_time > 0.0f;
}

bool shield_up(const FR_actor_struct& a)
{
    return a.accessory != -1;
}

void drop_shield(int who)
{
    if (shield_up(actors[who])) PR_kill_shield(who);
}

float target_dx(const FR_actor_struct& a)
{
    return std::fabs(a.pos.x - a.target.x);
}

float target_dz(const FR_actor_struct& a)
{
    return std::fabs(a.pos.z - a.target.z);
}

// The attacks the posture check may pick from, with its flags.
struct candidates {
    int code[8] = {};
    int count = 0;
    bool priority = false;
    bool shooting = false;
    void add(int c)
    {
        if (count < 8) code[count++] = c;
    }
};

void end_burst_shot(FR_actor_struct& a)
{
    const int left = a.ai_tendency[PR_AI_BURST_SHOTS];
    a.ai_tendency[PR_AI_BURST_SHOTS] = left - 1;
    if (left <= 1) a.ai_tendency[PR_AI_BURST] = 0;
}

// Picks one candidate, turns toward the enemy and presses the attack's inputs.
void act(int who, int enemy, const candidates& list)
{
    const int code = list.count > 0 ? list.code[FR_quick_rand(list.count)] : ATTACK_NONE;
    PR_clear_injections(who);
    FR_actor_struct& a = actors[who];
    a.facing = actors[enemy].pos.x < a.pos.x ? PR_FACE_LEFT : PR_FACE_RIGHT;
    const attack_inputs* in = nullptr;
    for (const attack_inputs& row : attack_table)
        if (row.code == code) in = &row;
    if (!in) {
        log("Yo. Blank action selected. Check your logic.");
        return;
    }
    if (in->dir == TOWARD_ENEMY)
        a.inject_d[a.facing == PR_FACE_LEFT ? FR_DIR_LEFT : FR_DIR_RIGHT] = 1;
    else if (in->dir != NO_DIR)
        a.inject_d[in->dir] = 1;
    a.inject_b[in->button] = 1;
    if (code == ATTACK_SHOT && a.ai_tendency[PR_AI_BURST] == 0) {
        a.ai_tendency[PR_AI_BURST] = 1;
        a.ai_tendency[PR_AI_BURST_TICKS] = BURST_TICKS;
        a.ai_tendency[PR_AI_BURST_SHOTS] = 1 + FR_quick_rand(2);
    }
    if (code == ATTACK_NEXT_SHOT) end_burst_shot(a);
}

// One tick of a running burst; then, right next to a stunned enemy, an
// attack for sure. True when the check is over.
bool burst_tick(int who, int enemy, const candidates& list, float dx, float dz)
{
    FR_actor_struct& a = actors[who];
    if (a.ai_tendency[PR_AI_BURST] != 0) {
        const int left = a.ai_tendency[PR_AI_BURST_TICKS];
        a.ai_tendency[PR_AI_BURST_TICKS] = left - 1;
        if (left <= 1) a.ai_tendency[PR_AI_BURST] = 0;
    }
    if (dx < 100.0f && dz < 100.0f && stunned(enemy)) {
        if (list.count > 0) {
            a.target = Vector3{0.0f, PR_AI_GOAL_NONE, 0.0f};
            act(who, enemy, list);
        }
        return true;
    }
    return false;
}

// The last word: a draw decides whether to attack at all.
void maybe_act(int who, int enemy, const candidates& list)
{
    if (list.count == 0) return;
    const int r = FR_quick_rand(stunned(enemy) ? 50 : 100);
    const bool go = list.priority ? r <= 59 : (list.shooting ? r <= 9 : r <= 27);
    if (go) act(who, enemy, list);
}

void posture_check(int who, int enemy)
{
    const FR_actor_struct& a = actors[who];
    const FR_actor_struct& e = actors[enemy];
    const float dx = std::fabs(a.pos.x - e.pos.x);
    const float sz = a.pos.z - e.pos.z;  // positive: the enemy is below
    const float dz = std::fabs(sz);
    const bool burst = a.ai_tendency[PR_AI_BURST] != 0;
    candidates list;

    // Level with the enemy: dash, dive onto it, or shoot from afar.
    if (dz < 60.0f) {
        if (dx > 100.0f && dx < 800.0f) list.add(ATTACK_DASH);
        if (dx > 50.0f && dx < 250.0f && sz > 40.0f) {
            list.add(ATTACK_DIVE);
            list.priority = true;
        }
        if (dx > 300.0f) {
            if (!burst) {
                list.add(ATTACK_SHOT);
                list.shooting = true;
            } else {
                list.add(ATTACK_NEXT_SHOT);
                list.priority = true;
                if (burst_tick(who, enemy, list, dx, dz)) return;
            }
            maybe_act(who, enemy, list);
            return;
        }
    } else if (dx > 50.0f && dx < 250.0f && sz > 40.0f) {
        list.add(ATTACK_DIVE);
        list.priority = true;
    }

    // Within reach.
    if (dx <= 300.0f) {
        if (dz > 100.0f) list.add(ATTACK_GRENADES);
        if (dx <= 100.0f && dz >= 60.0f) {
            if (sz < -40.0f && dz < 100.0f) {
                list.add(ATTACK_UP);
                list.priority = true;
            }
        } else {
            if (dx <= 100.0f && dz < 60.0f) {
                list.add(ATTACK_BASIC);
                list.add(ATTACK_DOWN);
                list.priority = true;
            }
            if (sz < -40.0f && dx <= 100.0f && dz < 100.0f) {
                list.add(ATTACK_UP);
                list.priority = true;
            }
            if (dz < 60.0f && dx <= 150.0f) {
                list.add(ATTACK_SIDE);
                if (burst) {
                    list.priority = true;
                    if (!burst_tick(who, enemy, list, dx, dz)) maybe_act(who, enemy, list);
                    return;
                }
                if (dx < 100.0f && dz < 100.0f) {
                    if (stunned(enemy)) {
                        actors[who].target = Vector3{0.0f, PR_AI_GOAL_NONE, 0.0f};
                        act(who, enemy, list);
                    } else if (FR_quick_rand(100) <= 59) {
                        act(who, enemy, list);
                    }
                    return;
                }
                if (stunned(enemy) || FR_quick_rand(100) < 60) act(who, enemy, list);
                return;
            }
        }
    }

    if (burst_tick(who, enemy, list, dx, dz)) return;
    maybe_act(who, enemy, list);
}

// Goes toward target: jumps and double-jumps up to it, drops through a ledge
// down to it.
void travel(int who)
{
    FR_actor_struct& a = actors[who];
    if (PR_is_on_which_platform(who) > 0 && a.pos.z - a.target.z > 40.0f && FR_quick_rand(100) <= 1) {
        a.inject_d[FR_DIR_DOWN] = 1;
        a.vpad_double = FR_DIR_DOWN;
    }
    if (target_dx(a) < 620.0f && a.target.z - a.pos.z > 40.0f && target_dz(a) < 528.0f) {
        if (a.jump_state == 0) a.attribs[PR_AT_AI_CLIMB] = a.pos.z;
        if (a.pos.z < a.attribs[PR_AT_AI_CLIMB] + CLIMB_HEIGHT) {
            a.inject_b[PR_PAD_JUMP] = 1;
        } else {
            a.attribs[PR_AT_AI_CLIMB] = -CLIMB_PAUSE;
            a.move_state = PR_AI_BETWEEN_JUMPS;
        }
    }
}

// The block: hold it while shield_time lasts; a worn shield may give way to
// a dodge, and a shield is dropped when the enemy hides behind its own.
// True when the tick is over.
bool block(int who, int enemy, bool nearby)
{
    FR_actor_struct& a = actors[who];
    if (a.shield_time <= 0.0f) return false;
    if (!shield_up(a)) {
        a.inject_b[PR_PAD_BLOCK] = 1;
        return false;
    }
    const int s = a.accessory;
    const bool worn = s > 0 && s < FR_MAX_ACTORS && actors[s].attribs[0] < 0.2f;
    if (worn && FR_quick_rand(100) < 15)
        FR_cancel_dodge(who);
    else
        a.inject_b[PR_PAD_BLOCK] = 1;
    if (actors[enemy].shield_time > 0.0f && !nearby) {
        if (FR_quick_rand(100) < (stunned(enemy) ? 50 : 15)) drop_shield(who);
        return true;
    }
    if (!stunned(enemy)) return true;
    if (!nearby && FR_quick_rand(100) < 50) drop_shield(who);
    return true;
}

}  // namespace

void PR_clear_injections(int who)
{
    if (!FR_check_object(who, "PR_clear_injections")) return;
    FR_actor_struct& a = actors[who];
    for (int& d : a.inject_d) d = 0;
    for (int& b : a.inject_b) b = 0;
    a.vpad_double = -1;
}

bool PR_hitbox_nearby(int who, int xy_radius)
{
    if (!FR_check_object(who, "PR_hitbox_nearby")) return false;
    const FR_actor_struct& a = actors[who];
    const float r = static_cast<float>(xy_radius);
    for (int i = 1; i < FR_MAX_ACTORS; ++i) {
        const FR_actor_struct& o = actors[i];
        if (i == who || o.type <= 0 || !o.hit_box.active) continue;
        if (std::fabs(o.pos.x - a.pos.x) < r && std::fabs(o.pos.z - a.pos.z) < r) return true;
    }
    return false;
}

void PR_random_location(int who)
{
    if (!FR_check_object(who, "PR_random_location")) return;
    const int r = FR_quick_rand(100);
    const Rectangle& p = platforms[r < 40 ? 0 : (r < 70 ? 1 : 2)];
    const float x = p.x + 0.15f * p.width + FR_quick_rand_f(0.7f * p.width);
    actors[who].target = Vector3{x, PR_AI_GOAL_SPOT, p.y + 1.0f};
}

void FR_cancel_dodge(int who)
{
    if (!FR_check_object(who, "FR_cancel_dodge")) return;
    drop_shield(who);
    FR_actor_struct& a = actors[who];
    const int r = FR_quick_rand(100);
    if (r % 2 != 0) return;
    const int forward_chance = a.state >= 0 && a.state < LEVELS ? forward_dodge_chance[a.state] : 0;
    const bool forward = r <= forward_chance;
    const bool right = (a.facing == PR_FACE_RIGHT) == forward;
    if (right && a.pos.x <= DODGE_RIGHT_LIMIT) a.move_state = PR_AI_DODGE_RIGHT;
    if (!right && a.pos.x >= DODGE_LEFT_LIMIT) a.move_state = PR_AI_DODGE_LEFT;
}

void PR_check_attack_posture(int who)
{
    if (!FR_check_object(who, "PR_check_attack_posture")) return;
    const int enemy = enemy_of(who);
    if (!is_fighter(enemy) || enemy == who) return;
    if (actors[who].lock_state >= 1) return;
    posture_check(who, enemy);
}

void PR_artificial_stupidity(int who)
{
    if (!FR_check_object(who, "PR_artificial_stupidity")) return;
    FR_actor_struct& a = actors[who];

    // 1. Level, and arrival at the goal.
    a.state = level_of(a);
    if (target_dx(a) < 70.0f && target_dz(a) < 30.0f) a.target = Vector3{0.0f, PR_AI_GOAL_NONE, 0.0f};

    // 2. Every tick starts from a released pad.
    PR_clear_injections(who);
    const int enemy = enemy_of(who);
    if (!is_fighter(enemy) || enemy == who) return;
    const FR_actor_struct& e = actors[enemy];
    const int level = level_index(a);

    // 3. Respawning: wait, then step out now and then.
    if (a.ai_state == PR_ACT_RESPAWN) {
        if (a.lock_state > 240) return;
        if (FR_quick_rand(100) <= 1) {
            a.lock_state = 0;
            a.ai_state = PR_ACT_FREE;
            return;
        }
    }

    // 4. A live box close by: maybe block.
    const bool nearby = PR_hitbox_nearby(who, 200);
    if (!shield_up(a) && PR_is_over_platform(who) && nearby && FR_quick_rand(100) < defend_chance[level])
        a.move_state = PR_AI_BLOCK;

    // 5.-6. Wander off now and then, or step away when very close; never
    // from a stunned enemy within reach.
    const float dx = std::fabs(a.pos.x - e.pos.x);
    const float dz = std::fabs(a.pos.z - e.pos.z);
    float wander = wander_chance[level];
    float avoid = avoid_chance[level];
    if (dx < 200.0f && dz < 200.0f && stunned(enemy)) {
        wander = 0.0f;
        avoid = 0.0f;
    }
    if (wander > FR_quick_rand_f(100.0f)) PR_random_location(who);
    if (dx < 80.0f && dz < 80.0f && avoid > static_cast<float>(FR_quick_rand(100))) PR_random_location(who);

    // 7. Chase the enemy, or go back to chasing it once at the random spot.
    if (a.target.y < 1000.0f || stunned(enemy)) {
        if (FR_flags.time_stamp % 6 == 0) a.target = Vector3{e.pos.x, PR_AI_GOAL_CHASE, e.pos.z};
    } else if (target_dx(a) < 100.0f && target_dz(a) < 20.0f) {
        a.target.y = PR_AI_GOAL_CHASE;
    }

    // 8. Movement state.
    bool steer = true;
    switch (a.move_state) {
    case PR_AI_IDLE:
        if (target_dx(a) < 70.0f)
            steer = false;
        else if (a.target.y > 10.0f)
            a.move_state = PR_AI_TRAVEL;
        break;
    case PR_AI_TRAVEL: travel(who); break;
    case PR_AI_BETWEEN_JUMPS:
        a.attribs[PR_AT_AI_CLIMB] += 1.0f;
        if (a.attribs[PR_AT_AI_CLIMB] >= 0.0f) {
            a.move_state = PR_AI_TRAVEL;
            a.attribs[PR_AT_AI_CLIMB] = a.pos.z;
        }
        break;
    case PR_AI_BLOCK:
        a.shield_time = 60.0f + FR_quick_rand_f(40.0f);
        a.inject_b[PR_PAD_BLOCK] = 1;
        a.move_state = PR_AI_TRAVEL;
        break;
    case PR_AI_DODGE_RIGHT:
    case PR_AI_DODGE_LEFT:
        a.inject_d[a.move_state == PR_AI_DODGE_RIGHT ? FR_DIR_RIGHT : FR_DIR_LEFT] = 1;
        a.inject_b[PR_PAD_DODGE] = 1;
        if (a.ai_state == PR_ACT_DODGE) a.move_state = PR_AI_TRAVEL;
        break;
    default: break;
    }

    // 9. Steering toward the goal.
    if (steer) {
        if (a.target.x <= a.pos.x - 70.0f) a.inject_d[FR_DIR_LEFT] = 1;
        if (a.target.x >= a.pos.x + 70.0f) a.inject_d[FR_DIR_RIGHT] = 1;
    }

    // 10. Blocking.
    if (block(who, enemy, nearby)) return;

    // 11. Attacking.
    if (!shield_up(a) && a.inject_b[PR_PAD_BLOCK] == 0 && a.lock_state <= 0) PR_check_attack_posture(who);
}
