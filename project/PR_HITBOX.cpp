/*
 * Starts the fighters' moves, arms the hit boxes those moves carry, and settles what happens when
 * a box touches the opponent. An attack call reads the held directions, sets the lock, action
 * state, animation and push, then arms a box on the fighter or on a bullet. On later frames
 * check_ingame_movement ages the live boxes and passes a touching one to PR_evaluate_hit, which
 * picks shield wear, damage, stun or a launch. All of it works on the shared actors table, with
 * demo_vars naming the two players. A fighter's facing must be set before an attack starts,
 * because the box copies it when armed.
 */
#include <cmath>
#include <initializer_list>

#include "PROJECT.h"

namespace {

constexpr float KNOCK_BACK = 4.5f;
constexpr float POP_UP = 4.5f;
constexpr float LAUNCH_HEALTH = 100.0f;   // at or below this an advanced hit launches
constexpr float STUN_LIMIT = 160.0f;      // the meter past this stuns
constexpr float STUN_TICKS = 180.0f;
constexpr float SHIELD_HIT_COST = 0.15f;
constexpr float BLOCK_TICKS = 90.0f;
constexpr int HIT_FLASH = 20;
constexpr int STUN_STARS_TYPE = 44;

bool valid_slot(int who)
{
    return BE_validate_params(who, 0) != 0;
}

// +1 toward the fighter's facing, -1 away from it.
float facing_sign(const FR_actor_struct& a)
{
    return a.facing == PR_FACE_RIGHT ? 1.0f : -1.0f;
}

bool forward_or_back(const FR_actor_struct& a)
{
    return a.vpad_d[FR_DIR_LEFT] || a.vpad_d[FR_DIR_RIGHT];
}

// One basic move: its animation, box and push.
struct basic_move {
    int lock;
    // How many entries of cel are played; the remaining entries are zero filler.
    int cels;
    int cel[5][2];  // column, ticks
    // Damage before demo_vars.smash_damage is applied.
    float power;
    int priority;
    int lifespan;
    // Written for a fighter facing right, in sheet pixels from the foot point; PR_set_hitbox_area
    // mirrors it for the other facing.
    Rectangle area;
};

// Forward or back, down, up, nothing held.
constexpr basic_move basic_moves[4] = {
    {40, 4, {{27, 6}, {37, 4}, {39, 12}, {16, 4}}, 10.0f, 1, 18, {0.0f, -11.0f, 11.0f, 8.0f}},
    {35, 5, {{33, 6}, {34, 4}, {35, 4}, {36, 7}, {16, 4}}, 20.0f, 5, 25, {-12.0f, -9.0f, 24.0f, 9.0f}},
    {30, 5, {{37, 4}, {38, 5}, {39, 7}, {37, 4}, {16, 4}}, 20.0f, 5, 25, {-12.0f, -20.0f, 24.0f, 9.0f}},
    {19, 3, {{24, 8}, {25, 7}, {16, 4}}, 10.0f, 1, 18, {0.0f, -11.0f, 11.0f, 8.0f}},
};
// Indexes into basic_moves, so the order must match its rows.
enum { MOVE_SIDE, MOVE_DOWN, MOVE_UP, MOVE_NEUTRAL };

// A non-looping animation of up to five cels on row 0.
void play_cels(int who, int n, const int (&cel)[5][2])
{
    FR_set_animator(who, 0, 0);
    FR_store_anim(who, 0, 0, n, cel[0][0], 0, cel[0][1], cel[1][0], 0, cel[1][1], cel[2][0], 0, cel[2][1],
                  cel[3][0], 0, cel[3][1], cel[4][0], 0, cel[4][1]);
}

void arm_box(int who, float power, int priority, int lifespan, int advanced, Rectangle area)
{
    PR_set_hitbox(who, power, priority, lifespan, advanced);
    PR_set_hitbox_area(who, area.x, area.y, area.width, area.height);
}

// Wears a special down with use and returns the value from before the wear, so the current use
// still gets the old strength. With by 0.3 and floor 0.2, a freshness of 1.0 gives 1.0, 0.7, 0.4,
// then 0.2 from there on.
float wear(float& freshness, float by, float floor)
{
    const float was = freshness;
    freshness = std::fmax(floor, freshness - by);
    return was;
}

void side_special(int who)
{
    FR_actor_struct& a = actors[who];
    a.lock_state = 65;
    a.ai_state = PR_ACT_DASH;
    a.actions -= 1;
    // Cancels any rise or fall so the dash starts level.
    a.path.z = 0.0f;
    a.path.x = 19.0f * facing_sign(a);
    FR_play_sfx(PR_SFX_DASH, 1.0f);
    const float f6 = wear(a.attribs[PR_AT_FRESH_SIDE], 0.3f, 0.2f);
    arm_box(who, 40.0f * f6 * demo_vars.smash_damage, 1100, 70, PR_HIT_ADVANCED, Rectangle{2.0f, -16.0f, 11.0f, 16.0f});
}

void up_special(int who)
{
    FR_actor_struct& a = actors[who];
    a.lock_state = 50;
    a.ai_state = PR_ACT_ATTACK;
    a.actions -= 1;
    play_cels(who, 4, {{21, 8}, {22, 8}, {25, 10}, {16, 4}, {0, 0}});
    FR_play_sfx(PR_SFX_GRENADE_THROW, 1.0f);
    // Wears fastest of the four: from 1.0 the uses run at 1.0, 0.4, then 0.1, so the power before
    // smash_damage goes 80, 32, 8. The same factor is also handed to the spawner.
    const float f7 = wear(a.attribs[PR_AT_FRESH_UP], 0.6f, 0.1f);
    PR_spawn_grenades(who, f7, 80.0f * f7 * demo_vars.smash_damage);
}

void neutral_special(int who)
{
    FR_actor_struct& a = actors[who];
    a.lock_state = 22;
    a.ai_state = PR_ACT_ATTACK;
    play_cels(who, 3, {{29, 6}, {30, 6}, {31, 10}, {0, 0}, {0, 0}});
    FR_play_sfx(PR_SFX_SHOT, 1.0f);
    const int bullet = PR_spawn_bullet(who);
    // Without a bullet the move still plays and locks the fighter, but the freshness is not worn.
    if (bullet < 0) return;
    const float f9 = wear(a.attribs[PR_AT_FRESH_NEUTRAL], 0.1f, 0.5f);
    arm_box(bullet, 20.0f * f9 * demo_vars.smash_damage, 900, 300, PR_HIT_BASIC, Rectangle{-8.0f, -2.0f, 17.0f, 3.0f});
    // Must follow arm_box, which makes the bullet its own owner. Left that way, the tick would
    // find an owner other than player_1 and aim the box at player_1, even for player_1's own shot.
    actors[bullet].hit_box.owner = who;
}

void down_special(int who)
{
    FR_actor_struct& a = actors[who];
    a.lock_state = 700;
    a.ai_state = PR_ACT_DIVE;
    a.actions -= 1;
    FR_play_sfx(PR_SFX_DIVE, 1.0f);
    a.path.z = -30.0f;
    a.path.x = 10.0f * facing_sign(a);
    const float f8 = wear(a.attribs[PR_AT_FRESH_DOWN], 0.3f, 0.15f);
    arm_box(who, 60.0f * f8 * demo_vars.smash_damage, 1100, 70, PR_HIT_ADVANCED, Rectangle{2.0f, -9.0f, 11.0f, 16.0f});
}

// A box or contact rectangle on the screen plane: area in sheet pixels from
// the foot point, scaled by the actor's scale and the coarse pixel.
Rectangle placed(const FR_actor_struct& a, Rectangle area)
{
    // With scale 1 and pixel_size 1, s is 2: the area {0, -11, 11, 8} on an actor at x 100, y 200,
    // z 0 becomes {100, 178, 22, 16}. Height z is subtracted because screen y grows downward.
    const float s = a.scale * static_cast<float>(FR_flags.pixel_size + 1);
    return Rectangle{a.pos.x + area.x * s, a.pos.y - a.pos.z + area.y * s, area.width * s, area.height * s};
}

// Block urge by the AI level of the defender.
void add_block_urge(FR_actor_struct& d, bool shielded)
{
    // States 0, 1 and 2 add 10, 20 and 30 per hit; any other state adds nothing, so its meter
    // stays as it was.
    if (d.state >= 0 && d.state <= 2) d.shield += 10.0f * static_cast<float>(d.state + 1);
    if (!shielded && d.shield > FR_quick_rand_f(100.0f)) d.shield_time = BLOCK_TICKS;
}

void hit_shield(int defender, int shield)
{
    FR_actor_struct& s = actors[shield];
    s.attribs[1] = 20.0f;
    // The cost is the same whatever the power of the hit. A shield at 1.0 holds for six hits and
    // breaks on the seventh.
    s.attribs[0] -= SHIELD_HIT_COST;
    if (s.attribs[0] <= 0.0f) {
        PR_kill_shield(defender);
        FR_play_sfx(PR_SFX_SHIELD_BREAK, 1.0f);
        PR_stun_player(defender);
    } else {
        FR_play_sfx(PR_SFX_SHIELD_BLOCK, 1.0f);
    }
}

// Damage of an ordinary hit; the stun meter fills only while not stunned.
void hurt(int defender, float power, int direction)
{
    FR_actor_struct& d = actors[defender];
    PR_spawn_hit_flash(defender, direction);
    d.attribs[PR_AT_HEALTH] -= power;
    d.attribs[PR_AT_HIT_FLASH] = static_cast<float>(HIT_FLASH);
    if (d.stun_time < 0.001f) {
        d.stun += power;
        // The test is strict: eight hits of 20 bring an empty meter to exactly 160 without a stun,
        // and the ninth stuns. The meter is not emptied here; PR_clear_stun does that.
        if (d.stun > STUN_LIMIT) PR_stun_player(defender);
    }
}

}  // namespace

void PR_launch_basic_attack(int who, bool /*on_ground*/)
{
    if (!valid_slot(who)) return;
    FR_actor_struct& a = actors[who];
    // Nearly stops vertical motion first, so the push of the up move below is added to almost
    // nothing.
    a.path.z *= 0.05f;
    a.attribs[PR_AT_HOVER] = 15.0f;
    int m = MOVE_NEUTRAL;
    // Left or right wins over down, and down over up, when several are held.
    if (forward_or_back(a))
        m = MOVE_SIDE;
    else if (a.vpad_d[FR_DIR_DOWN])
        m = MOVE_DOWN;
    else if (a.vpad_d[FR_DIR_UP])
        m = MOVE_UP;
    const basic_move& mv = basic_moves[m];
    a.ai_state = PR_ACT_ATTACK;
    a.lock_state = mv.lock;
    play_cels(who, mv.cels, mv.cel);
    arm_box(who, mv.power * demo_vars.smash_damage, mv.priority, mv.lifespan, PR_HIT_BASIC, mv.area);
    if (m == MOVE_SIDE) a.path.x = 8.0f * facing_sign(a);
    if (m == MOVE_UP) a.path.z += 5.0f;
    if (m == MOVE_NEUTRAL) a.path.x = 3.18f * facing_sign(a);
}

// Side wins over up, and up over down. On the ground side and up work even with no actions left;
// in the air they then do nothing at all. Down gives the dive only off a platform and falls back
// to the shot on one; neither of these two checks the actions.
void PR_launch_advanced_attack(int who, bool on_ground)
{
    if (!valid_slot(who)) return;
    FR_actor_struct& a = actors[who];
    const bool side = forward_or_back(a), up = a.vpad_d[FR_DIR_UP] != 0, down = a.vpad_d[FR_DIR_DOWN] != 0;
    if (on_ground || a.actions > 0) {
        if (side) {
            side_special(who);
            return;
        }
        if (up) {
            up_special(who);
            return;
        }
    } else if (side || up) {
        return;  // no air specials left
    }
    if (!down || PR_is_on_platform(who))
        neutral_special(who);
    else
        down_special(who);
}

// Arms the box with the actor as its own owner and with its present facing, which later sets the
// knock-back direction. The area is left as it was, so PR_set_hitbox_area has to be called too.
void PR_set_hitbox(int who, float power, int priority, int lifespan, int advanced)
{
    if (!valid_slot(who)) return;
    FR_actor_struct& a = actors[who];
    FR_hitbox_struct& h = a.hit_box;
    h.active = true;
    h.power = power;
    h.priority = priority;
    h.lifespan = lifespan;
    h.advanced = advanced;
    h.owner = who;
    h.facing = a.facing;
    h.time_stamp = FR_flags.time_stamp;
}

void PR_set_hitbox_area(int who, float x, float y, float w, float h)
{
    if (!valid_slot(who)) return;
    FR_actor_struct& a = actors[who];
    // Mirrors about the foot point: x 2 with width 11 spans 2 to 13 facing right and -13 to -2
    // facing left. Facing is read only now, so a later turn does not flip the box.
    a.hit_box.area = a.facing == PR_FACE_RIGHT ? Rectangle{x, y, w, h} : Rectangle{-x - w, y, w, h};
}

void PR_evaluate_hit(int attacker, int defender)
{
    if (!valid_slot(attacker) || !valid_slot(defender)) return;
    FR_actor_struct& at = actors[attacker];
    FR_actor_struct& d = actors[defender];
    // Copied out before the box is destroyed below. Destroying it first means one box lands one
    // hit at most, and a respawning defender uses it up unharmed.
    const float power = at.hit_box.power;
    const int direction = at.hit_box.facing;
    const int kind = at.hit_box.advanced;
    FR_destroy_hitbox(&at.hit_box);
    if (d.ai_state == PR_ACT_RESPAWN) return;

    d.path.x += direction == PR_FACE_RIGHT ? KNOCK_BACK : -KNOCK_BACK;
    const bool shielded = d.accessory != -1;
    if (shielded) {
        // A bad shield reference skips the shield wear, but the hit still counts as blocked and
        // costs no health.
        if (FR_valid_ref(defender, d.accessory, FR_MAX_ACTORS, FR_REF_INDEX, "accessory"))
            hit_shield(defender, d.accessory);
        add_block_urge(d, true);
        d.shield_time = BLOCK_TICKS;
    } else {
        if (kind == PR_HIT_GRENADE) {
            FR_play_sfx(PR_SFX_EXPLOSION_BOOM, 1.0f);
            FR_play_sfx(PR_SFX_EXPLOSION_DEBRIS, 1.0f);
            PR_spawn_grenade_explosion(attacker);
        }
        // Judged on health before this hit: at 110, a hit of 40 only hurts and leaves 70, and the
        // next advanced hit launches.
        const bool launching =
            (kind == PR_HIT_ADVANCED || kind == PR_HIT_GRENADE) && d.attribs[PR_AT_HEALTH] <= LAUNCH_HEALTH;
        if (launching) {
            PR_launch_player(attacker, defender);
            PR_spawn_hit_flash(defender, direction);
            d.attribs[PR_AT_HIT_FLASH] = static_cast<float>(HIT_FLASH);
            d.attribs[PR_AT_HEALTH] -= power;
        } else {
            if (kind == PR_HIT_BASIC || kind == PR_HIT_ADVANCED) {
                // A stunned defender keeps its state and lock, so a hit cannot cut the stun short
                // with the 15-tick lock.
                if (d.ai_state != PR_ACT_STUNNED) {
                    d.lock_state = 15;
                    d.ai_state = PR_ACT_HIT;
                }
                d.path.z += POP_UP;
                FR_play_sfx(PR_SFX_HIT, 1.0f);
            }
            hurt(defender, power, direction);
        }
        add_block_urge(d, false);
    }
    // Bullets and other non-player attackers fade out once they have hit; the fighters themselves
    // stay.
    if (attacker != demo_vars.player_1 && attacker != demo_vars.player_2) FR_set_fade(attacker, -0.1f, true);
}

// Throws the defender harder and locks it longer the more often it has been launched: the lock is
// 60 ticks at a count of 0, 100 at 1 and 140 at 2. The attacker's slot is only checked; its facing
// does not steer the throw.
void PR_launch_player(int attacker, int defender)
{
    if (!valid_slot(attacker) || !valid_slot(defender)) return;
    FR_actor_struct& d = actors[defender];
    const float launches = d.attribs[PR_AT_LAUNCHES];
    const float m = FR_rescale(launches, -200.0f, 100.0f, 3.0f, 1.0f);
    const float v = (3.0f * launches + 10.0f) * m;
    // 290 to 430 degrees is a fan of 70 degrees either side of straight up, so path.z comes out
    // positive while path.x may go either way. Both replace the knock-back already added by
    // PR_evaluate_hit.
    const double a = (290.0 + static_cast<double>(FR_quick_rand_f(140.0f))) * rad_conv;
    d.path.x = static_cast<float>(-std::sin(a)) * v;
    d.path.z = static_cast<float>(std::cos(a)) * v;
    d.ai_state = PR_ACT_LAUNCHED;
    d.lock_state = static_cast<int>(40.0f * launches + 60.0f);
    d.attribs[PR_AT_LAUNCHES] = launches + 1.0f;
    FR_play_sfx(PR_SFX_LAUNCH, 1.0f);
}

// Fades out the stars this fighter owns and empties the meter; stun_time is left alone.
void PR_clear_stun(int who)
{
    if (!valid_slot(who)) return;
    for (int i = 0; i < FR_MAX_ACTORS; ++i)
        if (actors[i].type == STUN_STARS_TYPE && actors[i].owner == who) FR_set_fade(i, -0.1f, true);
    actors[who].stun = 0.0f;
}

void PR_stun_player(int who)
{
    if (!valid_slot(who)) return;
    PR_spawn_stun_stars(who);
    FR_play_sfx(PR_SFX_STUN, 1.0f);
    actors[who].stun_time = STUN_TICKS;
}

// All four edges count as inside.
bool PR_point_in_rect(Vector2 p, Rectangle r)
{
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// The fight's hit-box tick: hit flashes fade, every live box ages, and a box
// that touches its owner's opponent is resolved. A box never tests against
// its own actor or owner, and nothing is tested while the opponent is missing.
void check_ingame_movement()
{
    if (PR_flags.demo_stage != 14) return;
    for (const int p : {demo_vars.player_1, demo_vars.player_2}) {
        if (p < 0 || p >= FR_MAX_ACTORS) continue;
        float& flash = actors[p].attribs[PR_AT_HIT_FLASH];
        flash = std::fmax(0.0f, flash - 1.0f);
    }
    for (int slot = 0; slot < FR_MAX_ACTORS; ++slot) {
        FR_actor_struct& a = actors[slot];
        if (!a.hit_box.active) continue;
        // Aged before the test, so a lifespan of 18 gives 17 tested ticks; the 18th destroys the
        // box.
        a.hit_box.lifespan -= 1;
        if (a.hit_box.lifespan <= 0) {
            FR_destroy_hitbox(&a.hit_box);
            continue;
        }
        // Any owner other than player_1 is aimed at player_1, which is why spawned boxes need the
        // fighter's slot as owner.
        const int target = a.hit_box.owner == demo_vars.player_1 ? demo_vars.player_2 : demo_vars.player_1;
        if (target < 0 || target >= FR_MAX_ACTORS || target == slot || target == a.hit_box.owner) continue;
        const FR_actor_struct& t = actors[target];
        if (CheckCollisionRecs(placed(a, a.hit_box.area), placed(t, t.contact_box.area))) PR_evaluate_hit(slot, target);
    }
}
