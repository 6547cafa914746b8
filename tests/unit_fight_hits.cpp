// Attacks, hit boxes and stun: the moves the two attack buttons start, the
// per-tick test of the live boxes against the opponent, and what a touch does
// (knock-back, damage, launch, shield, stun meter).
#include <cmath>
#include <string>

#include "actor_support.h"

namespace {

// Puts two fighters forty units apart, arms a hit box on one and checks what a touch does to the
// other. A box is armed by hand through swing() or raised by a real attack;
// check_ingame_movement() then runs one tick of box tests, and the assertions read the fields it
// changed. PR_movement_model() is called only where pads, locks or countdowns matter, so elsewhere
// knock-back and meters pile up untouched by slowing or draining. The state is global (actors,
// demo_vars, PR_flags), which is why table tests call SetUp() again for each row before changing
// anything.
class FightHits : public ActorTest {
protected:
    // Slots in actors[], not pointers. They hold -1 until SetUp() has spawned the fighters, and a
    // repeated SetUp() assigns them anew, so references into actors[] are taken after it.
    int p1 = -1, p2 = -1;

    void SetUp() override
    {
        ActorTest::SetUp();
        // Launch directions are drawn at random, so a fixed seed makes each run repeat the same
        // ones.
        FR_seed_rand(23);
        // Boxes are tested and aged on stage 14. On stage 13 the same tick leaves box, health and
        // flash alone, as BoxesAgeOutAndOnlyTheFightTestsThem checks.
        PR_flags.demo_stage = 14;
        PR_flags.alt_jump = true;
        // Scales the power of the attacks: a basic hit of 10 becomes 10 * 2 = 20, the damage seen
        // in many of the cases below.
        demo_vars.smash_damage = 2.0f;
        p1 = fighter(0, 700.0f, PR_FACE_RIGHT);
        p2 = fighter(1, 740.0f, PR_FACE_LEFT);
        demo_vars.player_1 = p1;
        demo_vars.player_2 = p2;
    }

    static int fighter(int player, float x, int facing)
    {
        // Failures are reported with EXPECT because the ASSERT macros return without a value and
        // so do not compile in a function that returns int.
        const int s = PR_spawn_investigator(player);
        EXPECT_GT(s, 0);
        // Slot 0 stands in for a failed spawn, so that callers go on to index a real array element
        // instead of actors[-1].
        if (s < 0) return 0;
        FR_actor_struct& a = actors[s];
        // Height is z, and y is the depth shared by the fighters. At z = 0 both stand on the
        // floor.
        a.pos = Vector3{x, PR_FIGHTER_DEPTH, 0.0f};
        a.facing = facing;
        a.controller = 0;
        a.lives = 3;
        return s;
    }

    // p1 swings a box of the given kind at p2, who stands within reach.
    void swing(float power, int advanced)
    {
        // The 18 is the lifespan in ticks. A touch spends the box, so a test that needs several
        // hits calls swing() before each of them.
        PR_set_hitbox(p1, power, 1, 18, advanced);
        // The same rectangle that a neutral or forward basic attack gets when facing right, as the
        // table in BasicAttacksByDirectionHeld shows.
        PR_set_hitbox_area(p1, 0.0f, -11.0f, 11.0f, 8.0f);
    }

    // A raised shield of strength 1 in front of p2, made by hand.
    int raise_shield(int who)
    {
        const int s = FR_create_actor();
        EXPECT_GT(s, 0);
        actors[s].type = 43;
        actors[s].owner = who;
        actors[s].attribs[0] = 1.0f;
        // The link runs both ways: owner on the shield names the fighter, and accessory on the
        // fighter names the shield. An accessory of -1 means no shield is up.
        actors[who].accessory = s;
        return s;
    }

    static void hold(int who, std::initializer_list<int> dirs)
    {
        for (int& d : actors[who].vpad_d) d = 0;
        for (const int d : dirs) actors[who].vpad_d[d] = 1;
    }
};

TEST_F(FightHits, ABasicHitHurtsPushesAndPopsUp)
{
    swing(10.0f * demo_vars.smash_damage, PR_HIT_BASIC);
    check_ingame_movement();
    // A reference, so the checks after the second tick read the new values without fetching the
    // actor again.
    const FR_actor_struct& d = actors[p2];
    // 10 * 2 = 20 is taken from a full health of 666, leaving 646.
    EXPECT_FLOAT_EQ(d.attribs[PR_AT_HEALTH], 666.0f - 20.0f);
    EXPECT_FLOAT_EQ(d.path.x, 4.5f);  // away from the attacker, who faces right
    EXPECT_FLOAT_EQ(d.path.z, 4.5f);
    EXPECT_EQ(d.ai_state, PR_ACT_HIT);
    EXPECT_EQ(d.lock_state, 15);
    EXPECT_FLOAT_EQ(d.attribs[PR_AT_HIT_FLASH], 20.0f);
    // The stun meter grows by the damage dealt, here 20. It is separate from stun_time, which
    // counts the ticks of an actual stun.
    EXPECT_FLOAT_EQ(d.stun, 20.0f);
    EXPECT_FALSE(actors[p1].hit_box.active);

    // The box is spent: the same swing does not touch twice.
    check_ingame_movement();
    EXPECT_FLOAT_EQ(d.attribs[PR_AT_HEALTH], 646.0f);
    EXPECT_FLOAT_EQ(d.path.x, 4.5f);
    EXPECT_FLOAT_EQ(d.attribs[PR_AT_HIT_FLASH], 19.0f);  // and the flash fades
}

TEST_F(FightHits, AButtonPressSwingsOnceAndTheHitTickLandsIt)
{
    actors[p1].vpad_b[1] = 1;  // held from here on
    for (int t = 0; t < 40; ++t) {
        // The model runs before the box test: it turns the held button into an attack and arms the
        // box, so the hit lands on the very tick of the press. In the other order the damage would
        // come one tick late and the checks at t == 0 would fail.
        PR_movement_model(p1);
        check_ingame_movement();
        if (t == 0) {
            EXPECT_FLOAT_EQ(actors[p2].attribs[PR_AT_HEALTH], 666.0f - 10.0f * demo_vars.smash_damage);
            EXPECT_FLOAT_EQ(actors[p2].path.x, 4.5f);
            EXPECT_FLOAT_EQ(actors[p2].path.z, 4.5f);
            EXPECT_EQ(actors[p2].ai_state, PR_ACT_HIT);
        }
    }
    // A neutral attack locks the fighter for 19 ticks, so 40 ticks leave room for a second swing
    // if holding the button could start one. Health is still 646, hence one swing per press.
    EXPECT_FLOAT_EQ(actors[p2].attribs[PR_AT_HEALTH], 646.0f);
    EXPECT_EQ(actors[p1].ai_state, PR_ACT_FREE);
}

TEST_F(FightHits, AHitFromTheRightPushesLeft)
{
    actors[p1].pos.x = 780.0f;
    // Facing changes before the swing because a box carries a facing of its own. The push follows
    // the way the attacker faces, so it turns from 4.5 to -4.5.
    actors[p1].facing = PR_FACE_LEFT;
    swing(20.0f, PR_HIT_BASIC);
    check_ingame_movement();
    EXPECT_FLOAT_EQ(actors[p2].path.x, -4.5f);
    EXPECT_FLOAT_EQ(actors[p2].attribs[PR_AT_HEALTH], 646.0f);
}

// The launch is decided on the health before the damage. At 101 a hit of 30 leaves 71, well under
// the limit, and still does not launch; at exactly 100 it does. A basic hit does not launch even
// at 50.
TEST_F(FightHits, AdvancedHitsLaunchAtOneHundredHealthOrLess)
{
    const struct {
        int advanced;
        float health;
        bool launched;
        int state;
        // Upward speed expected without a launch. Launched rows carry 0 here and the value is not
        // read, since their speed depends on a random direction.
        float pop_up;
    } cases[] = {
        {PR_HIT_ADVANCED, 100.0f, true, PR_ACT_LAUNCHED, 0},
        {PR_HIT_ADVANCED, 40.0f, true, PR_ACT_LAUNCHED, 0},
        {PR_HIT_ADVANCED, 101.0f, false, PR_ACT_HIT, 4.5f},
        {PR_HIT_GRENADE, 100.0f, true, PR_ACT_LAUNCHED, 0},
        {PR_HIT_GRENADE, 101.0f, false, PR_ACT_FREE, 0},  // no hit state, no pop-up
        {PR_HIT_BASIC, 50.0f, false, PR_ACT_HIT, 4.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.advanced) + " health " + std::to_string(c.health));
        // Each row needs fresh fighters: launch count, stun meter and speed left by the row before
        // would add to the values checked here.
        SetUp();
        FR_actor_struct& d = actors[p2];
        d.attribs[PR_AT_HEALTH] = c.health;
        swing(30.0f, c.advanced);
        check_ingame_movement();
        // A launch takes its damage too: from 40 health the advanced hit leaves 10.
        EXPECT_FLOAT_EQ(d.attribs[PR_AT_HEALTH], c.health - 30.0f);
        EXPECT_EQ(d.ai_state, c.state);
        EXPECT_FLOAT_EQ(d.attribs[PR_AT_LAUNCHES], c.launched ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(d.attribs[PR_AT_HIT_FLASH], 20.0f);
        if (c.launched) {
            EXPECT_GT(d.path.z, 0.0f);
            EXPECT_FLOAT_EQ(d.stun, 0.0f);  // a launch adds no stun
        } else {
            EXPECT_FLOAT_EQ(d.path.z, c.pop_up);
            EXPECT_FLOAT_EQ(d.path.x, 4.5f);
            EXPECT_FLOAT_EQ(d.stun, 30.0f);
        }
    }
}

TEST_F(FightHits, EachLaunchBeforeARespawnIsFasterAndSpinsLonger)
{
    const struct {
        float launches;
        float speed;
        int lock;
    } cases[] = {
        {0, 10.0f * (3.0f - 2.0f * 200.0f / 300.0f), 60},
        {1, 13.0f * (3.0f - 2.0f * 201.0f / 300.0f), 100},
        {4, 22.0f * (3.0f - 2.0f * 204.0f / 300.0f), 220},
    };
    for (const auto& c : cases)
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE("launches " + std::to_string(c.launches) + " seed " + std::to_string(seed));
            SetUp();
            // Comes after SetUp(), which seeds with 23; in the other order all twenty runs would
            // draw the same direction.
            FR_seed_rand(seed);
            FR_actor_struct& d = actors[p2];
            d.attribs[PR_AT_LAUNCHES] = c.launches;
            // Called directly, so neither a box nor the health limit takes part: p2 is launched at
            // full health.
            PR_launch_player(p1, p2);
            // The direction is random, so the length of the velocity is checked, not its parts.
            // For a speed of 16.67 the 70 degree bound that follows asks for at least 16.67 *
            // 0.342 = 5.70 upwards.
            EXPECT_NEAR(std::hypot(d.path.x, d.path.z), c.speed, 1e-3);
            // Within 70 degrees of straight up.
            EXPECT_GE(d.path.z, c.speed * std::cos(70.0f * 3.14159265f / 180.0f) - 1e-3f);
            EXPECT_EQ(d.ai_state, PR_ACT_LAUNCHED);
            EXPECT_EQ(d.lock_state, c.lock);
            // The count goes up after it has been used, which is what makes the next launch
            // faster.
            EXPECT_FLOAT_EQ(d.attribs[PR_AT_LAUNCHES], c.launches + 1.0f);
        }
}

TEST_F(FightHits, ARespawningFighterIsImmuneButSpendsTheBox)
{
    FR_actor_struct& d = actors[p2];
    d.ai_state = PR_ACT_RESPAWN;
    swing(20.0f, PR_HIT_ADVANCED);
    // 50 is under the launch limit, so without immunity this advanced hit would show three ways:
    // less health, a launch state and a speed.
    d.attribs[PR_AT_HEALTH] = 50.0f;
    check_ingame_movement();
    // Immunity does not save the box for later: it is used up on the respawning fighter.
    EXPECT_FALSE(actors[p1].hit_box.active);
    EXPECT_FLOAT_EQ(d.attribs[PR_AT_HEALTH], 50.0f);
    EXPECT_FLOAT_EQ(d.path.x, 0.0f);
    EXPECT_EQ(d.ai_state, PR_ACT_RESPAWN);
}

// Each hit takes 0.15 of the shield. Six take 0.9 and leave 0.1; the seventh would go to -0.05, so
// the shield breaks. Strength wears from hit to hit because the loop does not call SetUp(), and
// only the box tests run, so no per-tick decay mixes in.
TEST_F(FightHits, AFullShieldTakesSixHitsAndBreaksOnTheSeventh)
{
    const int shield = raise_shield(p2);
    FR_actor_struct& d = actors[p2];
    for (int hit = 1; hit <= 6; ++hit) {
        SCOPED_TRACE(hit);
        swing(20.0f, PR_HIT_ADVANCED);
        check_ingame_movement();
        EXPECT_FALSE(actors[p1].hit_box.active);
        EXPECT_NEAR(actors[shield].attribs[0], 1.0f - 0.15f * static_cast<float>(hit), 1e-5);
        EXPECT_FLOAT_EQ(actors[shield].attribs[1], 20.0f);
        EXPECT_FLOAT_EQ(d.stun_time, 0.0f);
        EXPECT_FLOAT_EQ(d.shield_time, 90.0f);
    }
    swing(20.0f, PR_HIT_ADVANCED);
    check_ingame_movement();
    // The break stuns at once for 180 ticks although the stun meter is still 0, so this is a
    // second way into a stun beside filling the meter.
    EXPECT_FLOAT_EQ(d.stun_time, 180.0f);
    EXPECT_FLOAT_EQ(d.attribs[PR_AT_HEALTH], 666.0f);  // no damage through a shield
    EXPECT_EQ(d.ai_state, PR_ACT_FREE);
    EXPECT_FLOAT_EQ(d.stun, 0.0f);
    // Seven pushes add up to 31.5 because the movement model does not run: nothing slows p2 or
    // carries it out of reach.
    EXPECT_FLOAT_EQ(d.path.x, 7 * 4.5f);  // the knock-back still lands
}

// The same seven hits against a shield the model raised itself from button 4. The model runs once
// to raise it and not again during the hits, so the per-tick decay cannot break the shield early.
TEST_F(FightHits, AShieldRaisedFromThePadBreaksOnTheSeventhHitAndStuns)
{
    FR_actor_struct& d = actors[p2];
    d.vpad_b[4] = 1;
    PR_movement_model(p2);
    ASSERT_NE(d.accessory, -1);
    EXPECT_EQ(d.ai_state, PR_ACT_BLOCK);
    for (int hit = 1; hit <= 6; ++hit) {
        swing(20.0f, PR_HIT_BASIC);
        check_ingame_movement();
    }
    EXPECT_NE(d.accessory, -1);
    EXPECT_FLOAT_EQ(d.stun_time, 0.0f);
    swing(20.0f, PR_HIT_BASIC);
    check_ingame_movement();
    // Breaking also unlinks the shield from the fighter.
    EXPECT_EQ(d.accessory, -1);
    EXPECT_FLOAT_EQ(d.stun_time, 180.0f);
    EXPECT_FLOAT_EQ(d.attribs[PR_AT_HEALTH], 666.0f);
    int stars = -1;
    for (int i = 0; i < FR_MAX_ACTORS; ++i)
        if (actors[i].type == 44 && actors[i].owner == p2) stars = i;
    // Stops the test if no star actor was found, since the slot is passed to BE_check_behavior()
    // below.
    ASSERT_GE(stars, 0);
    // Stunned, the fighter can neither block nor move; the stars fade as the stun ends.
    for (int t = 0; t < 179; ++t) PR_movement_model(p2);
    // 179 of the 180 ticks are gone. Button 4 has been down all along, yet no new shield came up.
    EXPECT_EQ(d.accessory, -1);
    // A negative result means the behaviour is not attached; zero or more means it is. The stars
    // begin to fade on the 180th tick, run next, not before.
    EXPECT_LT(BE_check_behavior(stars, BE_ID_FADE), 0);
    PR_movement_model(p2);
    EXPECT_GE(BE_check_behavior(stars, BE_ID_FADE), 0);
}

// The limit is crossed only above 160: eight hits of 20 reach it exactly and do nothing, the ninth
// makes 180 and stuns.
TEST_F(FightHits, TheStunMeterFillsOnlyWhileNotStunned)
{
    FR_actor_struct& d = actors[p2];
    for (int hit = 1; hit <= 8; ++hit) {
        swing(20.0f, PR_HIT_BASIC);
        check_ingame_movement();
    }
    EXPECT_FLOAT_EQ(d.stun, 160.0f);
    EXPECT_FLOAT_EQ(d.stun_time, 0.0f);  // not past 160 yet
    swing(20.0f, PR_HIT_BASIC);
    check_ingame_movement();
    EXPECT_FLOAT_EQ(d.stun, 180.0f);
    // Equal to the meter by coincidence: stun_time is 180 ticks, while the meter is the sum of
    // nine hits.
    EXPECT_FLOAT_EQ(d.stun_time, 180.0f);
    swing(20.0f, PR_HIT_BASIC);
    check_ingame_movement();
    EXPECT_FLOAT_EQ(d.stun, 180.0f);
    // The tenth hit adds nothing to the meter but still hurts: 10 * 20 = 200 in all.
    EXPECT_FLOAT_EQ(d.attribs[PR_AT_HEALTH], 666.0f - 200.0f);
}

TEST_F(FightHits, BlockUrgeGrowsWithTheDefendersLevel)
{
    for (int level = 0; level <= 2; ++level) {
        SCOPED_TRACE(level);
        SetUp();
        actors[p2].state = level;
        swing(20.0f, PR_HIT_BASIC);
        check_ingame_movement();
        // The field shield on a fighter is the urge to block, not the strength of a raised shield.
        // One hit adds 10 at level 0, 20 at level 1 and 30 at level 2.
        EXPECT_FLOAT_EQ(actors[p2].shield, 10.0f * static_cast<float>(level + 1));
    }
    // Enough urge always wants to block.
    actors[p2].shield = 200.0f;
    swing(20.0f, PR_HIT_BASIC);
    check_ingame_movement();
    EXPECT_FLOAT_EQ(actors[p2].shield_time, 90.0f);
}

TEST_F(FightHits, ABulletThatHitsFadesOut)
{
    const int bullet = FR_create_actor();
    ASSERT_GT(bullet, 0);
    actors[bullet].type = 1;
    // On the same spot as p2, so the touch does not depend on the reach of the small box.
    actors[bullet].pos = actors[p2].pos;
    actors[bullet].facing = PR_FACE_RIGHT;
    PR_set_hitbox(bullet, 20.0f, 900, 300, PR_HIT_BASIC);
    PR_set_hitbox_area(bullet, -8.0f, -2.0f, 17.0f, 3.0f);
    // The bullet carries the box but p1 owns it, which makes p2 the opponent to test. It is set
    // after PR_set_hitbox() so that this owner is the one that stands.
    actors[bullet].hit_box.owner = p1;
    check_ingame_movement();
    EXPECT_FLOAT_EQ(actors[p2].attribs[PR_AT_HEALTH], 646.0f);
    EXPECT_GE(BE_check_behavior(bullet, BE_ID_FADE), 0);
    // A fighter's own box does not fade the fighter.
    actors[p1].pos.x = 760.0f;
    swing(20.0f, PR_HIT_BASIC);
    check_ingame_movement();
    // Here the carrier is the owner itself, so the box is spent without removing the fighter.
    EXPECT_LT(BE_check_behavior(p1, BE_ID_FADE), 0);
}

TEST_F(FightHits, NoTestWithoutATargetOrAgainstTheBoxOwner)
{
    const struct {
        const char* name;
        // 1 and 2 mean the first and second fighter and -1 means none. Real slots are known only
        // after SetUp(), so slot_of translates the numbers inside the loop.
        int player_1, player_2;
        int box_at, box_owner;
    } cases[] = {
        {"the opponent is missing", 1, -1, 1, 1},
        {"the first fighter is missing", -1, 2, 2, 2},
        {"both players are the same fighter", 1, 1, 1, 1},
        {"a box owned by nobody on the first fighter", 1, 2, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int slot_of[3] = {-1, p1, p2};
        demo_vars.player_1 = c.player_1 < 0 ? -1 : slot_of[c.player_1];
        demo_vars.player_2 = c.player_2 < 0 ? -1 : slot_of[c.player_2];
        const int at = slot_of[c.box_at];
        // Both fighters stand on one spot, so any test would hit.
        actors[p2].pos.x = actors[p1].pos.x;
        PR_set_hitbox(at, 20.0f, 1, 18, PR_HIT_BASIC);
        PR_set_hitbox_area(at, -20.0f, -20.0f, 40.0f, 20.0f);
        // Overrides the owner for the last row, where the box sits on a fighter but belongs to
        // nobody.
        actors[at].hit_box.owner = c.box_owner < 0 ? -1 : slot_of[c.box_owner];
        check_ingame_movement();
        EXPECT_FLOAT_EQ(actors[p1].attribs[PR_AT_HEALTH], 666.0f);
        EXPECT_FLOAT_EQ(actors[p2].attribs[PR_AT_HEALTH], 666.0f);
        // A box that was never tested is not spent; only its lifespan moves, from 18 to 17.
        EXPECT_TRUE(actors[at].hit_box.active);
        EXPECT_EQ(actors[at].hit_box.lifespan, 17);  // it still ages
    }
}

TEST_F(FightHits, BoxesAgeOutAndOnlyTheFightTestsThem)
{
    actors[p1].pos.x = 100.0f;  // out of reach
    PR_set_hitbox(p1, 20.0f, 1, 3, PR_HIT_BASIC);
    // With a lifespan of 3 the box is alive after two ticks and gone after the third.
    for (int t = 0; t < 2; ++t) check_ingame_movement();
    EXPECT_TRUE(actors[p1].hit_box.active);
    check_ingame_movement();
    EXPECT_FALSE(actors[p1].hit_box.active);

    SetUp();
    PR_flags.demo_stage = 13;
    swing(20.0f, PR_HIT_BASIC);
    actors[p2].attribs[PR_AT_HIT_FLASH] = 5.0f;
    check_ingame_movement();
    EXPECT_FLOAT_EQ(actors[p2].attribs[PR_AT_HEALTH], 666.0f);
    // Off the fight's stage the tick does nothing to the box: no ageing, no touch, and the flash
    // of 5 does not fade.
    EXPECT_EQ(actors[p1].hit_box.lifespan, 18);
    EXPECT_FLOAT_EQ(actors[p2].attribs[PR_AT_HIT_FLASH], 5.0f);
}

// Left or right gives the forward attack even when it points backwards: the fighter keeps its
// facing and lunges that way. Facing left mirrors the area, so x = 0 with width 11 becomes x =
// -11; the down and up areas are centred, -12 with width 24, and need no mirroring.
TEST_F(FightHits, BasicAttacksByDirectionHeld)
{
    const struct {
        const char* name;
        int dir;  // -1 none
        int facing;
        int lock;
        // The first cel shown and the number of cels. The last one is column 16, and the end
        // marker follows it: for four cels that is index 3, then index 4.
        int first_cel, cels;
        float power;
        int lifespan;
        Rectangle area;
        float path_x, path_z;
    } cases[] = {
        {"forward", FR_DIR_RIGHT, PR_FACE_RIGHT, 40, 27, 4, 20, 18, {0, -11, 11, 8}, 8, 0.5f},
        {"back", FR_DIR_LEFT, PR_FACE_RIGHT, 40, 27, 4, 20, 18, {0, -11, 11, 8}, 8, 0.5f},
        {"forward facing left", FR_DIR_LEFT, PR_FACE_LEFT, 40, 27, 4, 20, 18, {-11, -11, 11, 8}, -8, 0.5f},
        {"down", FR_DIR_DOWN, PR_FACE_RIGHT, 35, 33, 5, 40, 25, {-12, -9, 24, 9}, 2, 0.5f},
        {"up", FR_DIR_UP, PR_FACE_LEFT, 30, 37, 5, 40, 25, {-12, -20, 24, 9}, 2, 5.5f},
        {"nothing", -1, PR_FACE_RIGHT, 19, 24, 3, 20, 18, {0, -11, 11, 8}, 3.18f, 0.5f},
        {"nothing facing left", -1, PR_FACE_LEFT, 19, 24, 3, 20, 18, {-11, -11, 11, 8}, -3.18f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FR_actor_struct& a = actors[p1];
        a.facing = c.facing;
        // Non-zero so the checks can tell setting from adding. A neutral attack ends at 3.18, not
        // 5.18, so it replaces the x speed, while down and up keep the 2. The fall of 10 becomes
        // 0.5, and up adds 5 to make 5.5.
        a.path = Vector3{2.0f, 0.0f, 10.0f};
        if (c.dir >= 0) a.vpad_d[c.dir] = 1;
        PR_launch_basic_attack(p1, true);
        EXPECT_EQ(a.ai_state, PR_ACT_ATTACK);
        EXPECT_EQ(a.lock_state, c.lock);
        EXPECT_FLOAT_EQ(a.attribs[PR_AT_HOVER], 15.0f);
        EXPECT_FLOAT_EQ(a.path.x, c.path_x);
        EXPECT_FLOAT_EQ(a.path.z, c.path_z);  // stopped in the air (x 0.05), then pushed
        EXPECT_EQ(a.anim[0][0], c.first_cel);
        EXPECT_EQ(a.anim[c.cels - 1][0], 16);
        EXPECT_EQ(a.anim[c.cels][0], FR_ANIM_END);
        const FR_hitbox_struct& h = a.hit_box;
        EXPECT_TRUE(h.active);
        EXPECT_EQ(h.advanced, PR_HIT_BASIC);
        EXPECT_FLOAT_EQ(h.power, c.power);
        EXPECT_EQ(h.lifespan, c.lifespan);
        EXPECT_EQ(h.owner, p1);
        EXPECT_EQ(h.facing, c.facing);
        EXPECT_FLOAT_EQ(h.area.x, c.area.x);
        EXPECT_FLOAT_EQ(h.area.y, c.area.y);
        EXPECT_FLOAT_EQ(h.area.width, c.area.width);
        EXPECT_FLOAT_EQ(h.area.height, c.area.height);
    }
}

// A dash or grenades in the air need an air special left and are refused at 0; a refusal leaves
// state, lock and speed alone. A dash from the ground and a dive go ahead at 0 and take the count
// to -1. The shot is free. Down dives only off the ground; on a platform it shoots.
TEST_F(FightHits, AdvancedAttacksByDirectionAndAirSpecialsLeft)
{
    const struct {
        const char* name;
        int dir;
        bool on_ground;
        float z;  // height: 0 on the floor, 150 in the air
        int actions;
        int state;
        int lock;
        int actions_after;
        bool box;
        float power;
        float path_x, path_z;
    } cases[] = {
        {"dash on the ground", FR_DIR_RIGHT, true, 0, 0, PR_ACT_DASH, 65, -1, true, 80, 19, 0},
        {"dash in the air", FR_DIR_LEFT, false, 150, 1, PR_ACT_DASH, 65, 0, true, 80, 19, 0},
        {"no dash without air specials", FR_DIR_RIGHT, false, 150, 0, PR_ACT_FREE, 0, 0, false, 0, 1, 3},
        {"grenades", FR_DIR_UP, true, 0, 2, PR_ACT_ATTACK, 50, 1, false, 0, 1, 3},
        {"no grenades without air specials", FR_DIR_UP, false, 150, 0, PR_ACT_FREE, 0, 0, false, 0, 1, 3},
        {"shot", -1, false, 150, 0, PR_ACT_ATTACK, 22, 0, false, 0, 1, 3},
        {"dive", FR_DIR_DOWN, false, 150, 1, PR_ACT_DIVE, 700, 0, true, 120, 10, -30},
        {"dive without air specials", FR_DIR_DOWN, false, 150, 0, PR_ACT_DIVE, 700, -1, true, 120, 10, -30},
        {"down on a platform shoots", FR_DIR_DOWN, true, 0, 2, PR_ACT_ATTACK, 22, 2, false, 0, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FR_actor_struct& a = actors[p1];
        a.pos.z = c.z;
        a.actions = c.actions;
        a.path = Vector3{1.0f, 0.0f, 3.0f};
        if (c.dir >= 0) a.vpad_d[c.dir] = 1;
        PR_launch_advanced_attack(p1, c.on_ground);
        EXPECT_EQ(a.ai_state, c.state);
        EXPECT_EQ(a.lock_state, c.lock);
        EXPECT_EQ(a.actions, c.actions_after);
        EXPECT_EQ(a.hit_box.active, c.box);
        if (c.box) {
            EXPECT_EQ(a.hit_box.advanced, PR_HIT_ADVANCED);
            EXPECT_FLOAT_EQ(a.hit_box.power, c.power);
            EXPECT_EQ(a.hit_box.lifespan, 70);
        }
        EXPECT_FLOAT_EQ(a.path.x, c.path_x);
        EXPECT_FLOAT_EQ(a.path.z, c.path_z);
    }
}

// An attack uses the freshness it finds and wears it afterwards. The dash goes 80 * 1 = 80, 80 *
// 0.7 = 56, 80 * 0.4 = 32; the next wear would give 0.1 but stops at the floor of 0.2, so the
// power stays at 16.
TEST_F(FightHits, FreshnessFallsWithUseAndComesBackWithTime)
{
    FR_actor_struct& a = actors[p1];
    a.vpad_d[FR_DIR_RIGHT] = 1;
    const float powers[] = {80, 56, 32, 16, 16};
    const float after[] = {0.7f, 0.4f, 0.2f, 0.2f, 0.2f};
    for (int use = 0; use < 5; ++use) {
        SCOPED_TRACE(use);
        PR_launch_advanced_attack(p1, true);
        EXPECT_NEAR(a.hit_box.power, powers[use], 1e-4);
        EXPECT_NEAR(a.attribs[PR_AT_FRESH_SIDE], after[use], 1e-5);
    }
    // The dive wears from 1 by 0.3 to a floor of 0.15, grenades by 0.6 to 0.1.
    a.vpad_d[FR_DIR_RIGHT] = 0;
    a.vpad_d[FR_DIR_DOWN] = 1;
    a.pos.z = 150.0f;
    for (int use = 0; use < 4; ++use) PR_launch_advanced_attack(p1, false);
    EXPECT_NEAR(a.attribs[PR_AT_FRESH_DOWN], 0.15f, 1e-5);
    a.vpad_d[FR_DIR_DOWN] = 0;
    a.vpad_d[FR_DIR_UP] = 1;
    for (int use = 0; use < 2; ++use) PR_launch_advanced_attack(p1, true);
    EXPECT_NEAR(a.attribs[PR_AT_FRESH_UP], 0.1f, 1e-5);

    // Regained at 0.002083 a tick, never above 1.
    SetUp();
    FR_actor_struct& b = actors[p1];
    FR_flags.running = true;
    b.attribs[PR_AT_FRESH_SIDE] = 0.2f;
    b.attribs[PR_AT_FRESH_NEUTRAL] = 0.999f;
    for (int t = 0; t < 100; ++t) PR_movement_model(p1);
    // 100 * 0.002083 = 0.2083, so 0.2 recovers to about 0.408. The other value passes 1 on its
    // first tick and is held there.
    EXPECT_NEAR(b.attribs[PR_AT_FRESH_SIDE], 0.2f + 100 * 0.002083f, 1e-4);
    EXPECT_FLOAT_EQ(b.attribs[PR_AT_FRESH_NEUTRAL], 1.0f);
}

TEST_F(FightHits, ADiveLandsWithAQuakeAndBouncesWhileItsBoxLives)
{
    const struct {
        bool box_alive;
        int state;
        float path_z;
    } cases[] = {{true, PR_ACT_BOUNCE, 12.0f}, {false, PR_ACT_FREE, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box_alive);
        SetUp();
        FR_actor_struct& a = actors[p1];
        // x = 400 lies over the left ledge, whose top is at 300. The dive falls 30 a tick, so one
        // tick takes it from 420 to 390.
        a.pos = Vector3{400.0f, PR_FIGHTER_DEPTH, 420.0f};
        a.vpad_d[FR_DIR_DOWN] = 1;
        PR_launch_advanced_attack(p1, false);
        // Ends the box early while the fighter is still diving, which is the only difference
        // between the two rows.
        if (!c.box_alive) FR_destroy_hitbox(&a.hit_box);
        PR_movement_model(p1);  // no gravity while diving: still above the ledge
        EXPECT_EQ(a.ai_state, PR_ACT_DIVE);
        EXPECT_FLOAT_EQ(a.pos.z, 390.0f);
        PR_movement_model(p1);  // down is held, but a dive lands on the ledge
        PR_movement_model(p1);
        EXPECT_EQ(a.ai_state, c.state);
        EXPECT_FALSE(a.hit_box.active);
        EXPECT_EQ(FR_flags.quake_duration, 15);
        EXPECT_EQ(FR_flags.quake_magnitude, 20);
        EXPECT_EQ(a.jump_state, 0);
        // A bounce already moves up on the tick it lands, so the fighter is at 312; without a live
        // box it rests on the ledge at 300.
        EXPECT_FLOAT_EQ(a.pos.z, 300.0f + c.path_z);
    }
}

TEST_F(FightHits, ClearingStunFadesTheOwnersStars)
{
    // One set of stars for each fighter, so that clearing p2 must pick by owner and not fade the
    // stars of p1.
    const int mine = FR_create_actor(), theirs = FR_create_actor();
    actors[mine].type = 44;
    actors[mine].owner = p2;
    actors[theirs].type = 44;
    actors[theirs].owner = p1;
    actors[p2].stun = 90.0f;
    PR_clear_stun(p2);
    EXPECT_FLOAT_EQ(actors[p2].stun, 0.0f);
    EXPECT_GE(BE_check_behavior(mine, BE_ID_FADE), 0);
    EXPECT_LT(BE_check_behavior(theirs, BE_ID_FADE), 0);
    PR_stun_player(p2);
    EXPECT_FLOAT_EQ(actors[p2].stun_time, 180.0f);
}

// Covers slots below zero and FR_MAX_ACTORS, which is one past the last slot. Each of the four
// calls logs one line and returns before touching p2.
TEST_F(FightHits, BadSlotsChangeNothing)
{
    LogCapture log;
    PR_evaluate_hit(-1, p2);
    PR_evaluate_hit(p1, FR_MAX_ACTORS);
    PR_launch_player(p1, -5);
    PR_set_hitbox(-1, 1.0f, 1, 1, 0);
    EXPECT_FLOAT_EQ(actors[p2].attribs[PR_AT_HEALTH], 666.0f);
    EXPECT_FLOAT_EQ(actors[p2].path.z, 0.0f);
    EXPECT_EQ(count_lines(log, "BE_validate_params"), 4);
}

}  // namespace
