/*
 * Moves and animates actors one step per call. PR_check_ingame_behaviors picks the routine from
 * the id in the actor's slot, and the routines keep their counters and speeds in that slot's
 * b_vars between calls; the grenade keeps its velocity in path instead. Some routines end
 * themselves through BE_clear_behavior, while others run on until something else stops them.
 */
#include <cmath>

#include "PROJECT.h"

Rectangle platforms[3] = {
    {0.0f, 0.0f, 1536.0f, 32.0f},      // the floor
    {220.0f, 300.0f, 384.0f, 32.0f},   // left ledge
    {1060.0f, 300.0f, 384.0f, 32.0f},  // right ledge
};

static float* bvars(int who, int slot)
{
    return actors[who].b_vars[slot];
}

static double deg_sin(double degrees)
{
    return std::sin(degrees * rad_conv);
}

static double deg_cos(double degrees)
{
    return std::cos(degrees * rad_conv);
}

int PR_check_ingame_behaviors(int who, int slot)
{
    if (!BE_validate_params(who, slot)) return 0;
    FR_actor_struct& a = actors[who];
    // Team 2 stands still while either flag is set; its counters stop too, so a behaviour resumes
    // where it paused.
    if (a.team == 2 && (PR_flags.title_movement || PR_flags.shop_movement)) return 0;
    switch (a.behavior[slot]) {
    case PR_BE_HOP: PR_hop_actor(who, slot); break;
    case PR_BE_SPIN_H: PR_spin_actor_h(who, slot); break;
    case PR_BE_VECTOR: PR_vector_actor(who, slot); break;
    case PR_BE_VECTOR_TURN:
        PR_vector_actor(who, slot);
        // Turning after the move means the new angle first counts on the next tick.
        a.v_angle -= 1.25f;
        break;
    case PR_BE_ORBIT: PR_2x_sine_actor_orbit(who, slot); break;
    case PR_BE_GRAVITY_TOSS: PR_gravity_toss(who, slot); break;
    case PR_BE_GRENADE_TOSS: PR_grenade_toss(who, slot); break;
    case PR_BE_FLICKER: a.blend = static_cast<float>(FR_quick_rand(50)) / 100.0f + 0.25f; break;
    case PR_BE_TRAIL:
        if (a.blend >= 0.1f) PR_spawn_rocket_trail(who);
        break;
    default: break;
    }
    return 0;
}

// Hops forward, rests, hops again.
void PR_hop_actor(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    float* b = bvars(who, slot);
    if (b[4] <= 0.0f) {
        a.frame_x = 9;
        a.pos.x += b[3];
        a.pos.z += 0.25f * b[3];
        b[3] *= 0.95f;
        // A step of 1.0 shrinks by 5% a tick and falls below 0.1 after 45 ticks, about 18 units
        // along x; then the 60-tick rest begins. A negative b[4] never starts a rest.
        if (b[3] < 0.1f && b[4] == 0.0f) b[4] = 60.0f;
    } else {
        a.frame_x = 8;
        a.pos.z -= 0.04f;
        b[4] -= 1.0f;
        if (b[4] <= 0.0f) b[3] = 1.0f;
    }
}

// Turns a flat sprite about its vertical axis by squashing it through zero.
void PR_spin_actor_h(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    float* b = bvars(who, slot);
    // b[0] is 1 to widen and 0 to narrow; other whole values hold the sprite still. With b[1] =
    // 0.25, going from 1 to -1 takes 8 ticks, and the ninth overshoots, is clamped and flips the
    // direction.
    const int direction = static_cast<int>(b[0]);
    if (direction == 1) {
        a.h_scale += b[1];
        if (a.h_scale > 1.0f) {
            a.h_scale = 1.0f;
            b[0] = 0.0f;
        }
    } else if (direction == 0) {
        a.h_scale -= b[1];
        if (a.h_scale < -1.0f) {
            a.h_scale = -1.0f;
            b[0] = 1.0f;
        }
    }
}

// Moves along v_angle: full speed during the delay, then slowing as the
// percentage decays to zero.
void PR_vector_actor(int who, int slot)
{
    if (!FR_valid_ref(who, FR_flags.puppet, FR_MAX_ACTORS, FR_REF_PUPPET, "puppet")) return;
    FR_actor_struct& a = actors[who];
    float* b = bvars(who, slot);
    float speed;
    if (b[1] > 0.0f) {
        b[1] -= 1.0f;
        speed = b[2];
    } else {
        const float percent = b[0] - b[3];
        // Uses the percentage from before this tick's decay: with b[2] = 200, b[0] = 100 and b[3]
        // = 10, the speeds run 200, 180, 160 and so on down to 20.
        speed = b[2] * b[0] / 100.0f;
        b[0] = percent;
        if (percent <= 0.0f) {
            // Read before the clear, so the test does not depend on what the clear leaves in the
            // slot.
            const bool dies = a.b_suicide[slot];
            BE_clear_behavior(who, slot);
            if (dies) return;  // ending it destroyed the actor; this run still moves otherwise
        }
    }
    const double k = speed * 0.015;
    a.pos.x -= static_cast<float>(deg_sin(a.v_angle) * k);
    a.pos.y += static_cast<float>(deg_cos(a.v_angle) * k);
}

// Circles the owner on two sine waves.
void PR_2x_sine_actor_orbit(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    if (!FR_valid_ref(who, a.owner, FR_MAX_ACTORS, FR_REF_OWNER, "owner")) return;
    float* b = bvars(who, slot);
    const Vector3 o = actors[a.owner].pos;
    // Rebuilt from the owner's position each tick, so the orbit follows the owner and gathers no
    // drift.
    a.pos = Vector3{o.x + b[0], o.y + b[1], o.z + b[2]};
    a.pos.x += static_cast<float>(b[4] * deg_sin(b[3]));
    a.pos.y += static_cast<float>(b[6] * deg_sin(b[5]));
    // The unequal steps make x repeat about every 51 ticks and y every 90.
    b[3] += 7.0f;
    b[5] += 4.0f;
    a.s_angle += 6.0f;
}

// A lob: travels along v_angle while the vertical offset rises and falls back.
void PR_gravity_toss(int who, int slot)
{
    FR_actor_struct& a = actors[who];
    float* b = bvars(who, slot);
    const double r = a.v_angle * 0.0174532925;
    a.pos.x += static_cast<float>(std::sin(r) * b[0] / 1000.0);
    a.pos.y -= static_cast<float>(std::cos(r) * b[0] / 1000.0);
    // Negative offset is up. Starting from offset 0, b[1] = 320 peaks near -1.76 and lands after
    // about 21 ticks; a b[1] of zero or less ends the toss on its first tick.
    a.vertical_offset -= b[1] / 1000.0f;
    b[1] -= 32.0f;
    if (a.vertical_offset >= 0.0f) {
        a.vertical_offset = 0.0f;
        BE_clear_behavior(who, slot);
    }
}

// A Rectangle's y serves as height here, so a ledge spans 300 to 332.
static bool in_platform(float x, float height)
{
    for (const Rectangle& p : platforms)
        if (CheckCollisionPointRec(Vector2{x, height}, p)) return true;
    return false;
}

// A grenade: falls, bounces off the platforms, rolls to a stop.
void PR_grenade_toss(int who, int /*slot*/)
{
    FR_actor_struct& a = actors[who];
    Vector3& v = a.path;
    v.z -= 0.7f;
    if (v.z < -15.0f) v.z = -15.0f;
    if (std::fabs(v.z) < 0.01f) v.x *= 0.9f;
    // The tested point lies 32 above pos.z, so on the floor, whose top is 32, the grenade settles
    // with pos.z near 0. Each axis is tested apart, so a side hit reverses x and a landing
    // reverses z.
    if (in_platform(a.pos.x + v.x, a.pos.z + 32.0f)) {
        v.x *= -0.5f;
        v.z *= 0.8f;
    }
    if (in_platform(a.pos.x, a.pos.z + v.z + 32.0f)) {
        // A fall at -10 bounces back up at 5, and x keeps three quarters of its speed.
        v.z *= -0.5f;
        v.x *= 0.75f;
    }
    a.pos.x += v.x;
    a.pos.z += v.z;
}
