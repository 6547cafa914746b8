// The computer opponent: its level, its injected pad, the attacks it picks
// from where the enemy stands, its climbs, dodges, blocks and respawns.
#include <set>
#include <string>
#include <vector>

#include "actor_support.h"

namespace {

class FightAi : public ActorTest {
protected:
    int me = 0;
    int foe = 0;

    void SetUp() override
    {
        ActorTest::SetUp();
        FR_seed_rand(1234);
        me = PR_spawn_investigator(0);
        foe = PR_spawn_investigator(1);
        ASSERT_GT(me, 0);
        ASSERT_GT(foe, 0);
        demo_vars.player_1 = me;
        demo_vars.player_2 = foe;
        place(me, 400.0f, 0.0f);
        place(foe, 600.0f, 0.0f);
    }

    static void place(int who, float x, float z)
    {
        actors[who].pos = Vector3{x, PR_FIGHTER_DEPTH, z};
    }

    // The fighter as it stands between two ticks of a quiet fight.
    void reset_me()
    {
        FR_actor_struct& a = actors[me];
        a.lock_state = 0;
        a.ai_state = PR_ACT_FREE;
        a.move_state = PR_AI_IDLE;
        a.shield_time = 0.0f;
        a.accessory = -1;
        a.target = Vector3{0.0f, PR_AI_GOAL_NONE, 0.0f};
        for (int& t : a.ai_tendency) t = 0;
        PR_clear_injections(me);
    }

    bool any_press(int who) const
    {
        const FR_actor_struct& a = actors[who];
        for (int d : a.inject_d)
            if (d) return true;
        for (int b : a.inject_b)
            if (b) return true;
        return false;
    }

    bool attacked() const
    {
        return actors[me].inject_b[0] != 0 || actors[me].inject_b[1] != 0;
    }

    // The injected pad as text: directions U D L R, then button numbers.
    std::string pad() const
    {
        const FR_actor_struct& a = actors[me];
        std::string s;
        const char* dirs = "UDLR";
        for (int k = 0; k < 4; ++k)
            if (a.inject_d[k]) s += dirs[k];
        for (int k = 0; k < 8; ++k)
            if (a.inject_b[k]) s += std::to_string(k);
        return s;
    }
};

TEST_F(FightAi, LevelFollowsOwnHealth)
{
    const struct {
        float health;
        int level;
    } cases[] = {{666.0f, 0}, {481.0f, 0}, {480.0f, 1}, {201.0f, 1}, {200.0f, 2}, {0.0f, 2}, {-150.0f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        actors[me].attribs[PR_AT_HEALTH] = c.health;
        actors[me].state = 99;
        PR_artificial_stupidity(me);
        EXPECT_EQ(actors[me].state, c.level);
    }
}

TEST_F(FightAi, EveryTickStartsFromAReleasedPad)
{
    FR_actor_struct& a = actors[me];
    // A respawning fighter still waiting does nothing but release the pad.
    a.ai_state = PR_ACT_RESPAWN;
    a.lock_state = 280;
    for (int& d : a.inject_d) d = 1;
    for (int& b : a.inject_b) b = 1;
    a.vpad_double = FR_DIR_LEFT;
    PR_artificial_stupidity(me);
    EXPECT_FALSE(any_press(me));
    EXPECT_EQ(a.vpad_double, -1);

    // In play, presses it never makes itself do not survive a tick.
    a.ai_state = PR_ACT_FREE;
    for (int t = 0; t < 600; ++t) {
        FR_flags.time_stamp = t;
        place(me, 100.0f + FR_quick_rand_f(1200.0f), FR_quick_rand_f(400.0f));
        place(foe, 100.0f + FR_quick_rand_f(1200.0f), FR_quick_rand_f(400.0f));
        a.lock_state = FR_quick_rand(3) - 1;
        for (int k = 5; k < 8; ++k) a.inject_b[k] = 1;
        a.vpad_double = FR_DIR_RIGHT;
        PR_artificial_stupidity(me);
        for (int k = 5; k < 8; ++k) ASSERT_EQ(a.inject_b[k], 0) << "tick " << t;
        ASSERT_NE(a.vpad_double, FR_DIR_RIGHT) << "tick " << t;
    }
}

TEST_F(FightAi, CloseToAStunnedEnemyItAlwaysAttacks)
{
    // Enemy offsets (x, height) within 100 of the fighter, each leaving it
    // some attack to pick.
    const struct {
        float dx, dz;
    } cases[] = {{0.0f, 0.0f}, {30.0f, 0.0f}, {-60.0f, 20.0f}, {99.0f, -50.0f}, {-40.0f, 80.0f}, {70.0f, 55.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dz));
        for (int seed = 1; seed <= 300; ++seed) {
            FR_seed_rand(seed);
            FR_flags.time_stamp = seed;
            reset_me();
            place(me, 600.0f, 100.0f);
            place(foe, 600.0f + c.dx, 100.0f + c.dz);
            actors[foe].stun_time = 120.0f;
            PR_artificial_stupidity(me);
            ASSERT_TRUE(attacked()) << "seed " << seed << " pad " << pad();
            ASSERT_EQ(actors[me].facing, c.dx < 0.0f ? PR_FACE_LEFT : PR_FACE_RIGHT);
        }
    }

    // The same enemy, not stunned, is attacked only now and then; busy, the
    // fighter does not attack at all.
    int attacks = 0;
    for (int seed = 1; seed <= 300; ++seed) {
        FR_seed_rand(seed);
        FR_flags.time_stamp = seed;
        reset_me();
        place(me, 600.0f, 100.0f);
        place(foe, 630.0f, 100.0f);
        actors[foe].stun_time = 0.0f;
        PR_artificial_stupidity(me);
        attacks += attacked() ? 1 : 0;

        reset_me();
        actors[me].lock_state = 1;
        actors[foe].stun_time = 120.0f;
        PR_artificial_stupidity(me);
        ASSERT_FALSE(attacked()) << "seed " << seed;
    }
    EXPECT_GT(attacks, 130);
    EXPECT_LT(attacks, 230);
}

TEST_F(FightAi, FarOnTheSameHeightItShootsNowAndThenAndKeepsABurstGoing)
{
    place(me, 200.0f, 0.0f);
    place(foe, 1100.0f, 0.0f);
    const int ticks = 2000;

    int shots = 0;
    std::set<int> burst_sizes;
    for (int t = 0; t < ticks; ++t) {
        FR_flags.time_stamp = t;
        reset_me();
        PR_artificial_stupidity(me);
        const FR_actor_struct& a = actors[me];
        if (a.inject_b[0] == 0) {
            ASSERT_EQ(a.ai_tendency[PR_AI_BURST], 0);
            continue;
        }
        ++shots;
        ASSERT_EQ(pad(), "0") << "tick " << t;  // a plain shot, nothing else
        ASSERT_EQ(a.facing, PR_FACE_RIGHT);
        ASSERT_EQ(a.ai_tendency[PR_AI_BURST], 1);
        ASSERT_EQ(a.ai_tendency[PR_AI_BURST_TICKS], 180);
        burst_sizes.insert(a.ai_tendency[PR_AI_BURST_SHOTS]);
    }
    EXPECT_GT(shots, ticks * 6 / 100);
    EXPECT_LT(shots, ticks * 14 / 100);
    EXPECT_EQ(burst_sizes, (std::set<int>{1, 2}));

    // A burst under way: a further shot on about 60% of ticks, each one
    // counted off the burst, and every tick counted off its time.
    place(me, 1100.0f, 0.0f);
    place(foe, 200.0f, 0.0f);
    shots = 0;
    for (int t = 0; t < ticks; ++t) {
        FR_flags.time_stamp = t;
        reset_me();
        FR_actor_struct& a = actors[me];
        a.ai_tendency[PR_AI_BURST] = 1;
        a.ai_tendency[PR_AI_BURST_SHOTS] = 5;
        a.ai_tendency[PR_AI_BURST_TICKS] = 100;
        PR_artificial_stupidity(me);
        ASSERT_EQ(a.ai_tendency[PR_AI_BURST_TICKS], 99);
        ASSERT_EQ(a.ai_tendency[PR_AI_BURST], 1);
        if (a.inject_b[0] == 0) {
            ASSERT_EQ(a.ai_tendency[PR_AI_BURST_SHOTS], 5);
            continue;
        }
        ++shots;
        ASSERT_EQ(pad(), "0");
        ASSERT_EQ(a.facing, PR_FACE_LEFT);
        ASSERT_EQ(a.ai_tendency[PR_AI_BURST_SHOTS], 4);
    }
    EXPECT_GT(shots, ticks * 50 / 100);
    EXPECT_LT(shots, ticks * 70 / 100);
}

TEST_F(FightAi, ABurstEndsWithItsLastShotOrItsLastTick)
{
    place(me, 200.0f, 0.0f);
    place(foe, 1100.0f, 0.0f);
    FR_actor_struct& a = actors[me];
    int last_shot_ended = 0;
    int time_ended = 0;
    for (int seed = 1; seed <= 200; ++seed) {
        FR_seed_rand(seed);
        reset_me();
        a.ai_tendency[PR_AI_BURST] = 1;
        a.ai_tendency[PR_AI_BURST_SHOTS] = 1;
        a.ai_tendency[PR_AI_BURST_TICKS] = 50;
        PR_check_attack_posture(me);
        if (a.inject_b[0]) {
            EXPECT_EQ(a.ai_tendency[PR_AI_BURST], 0);
            ++last_shot_ended;
        } else {
            EXPECT_EQ(a.ai_tendency[PR_AI_BURST], 1);
        }

        reset_me();
        a.ai_tendency[PR_AI_BURST] = 1;
        a.ai_tendency[PR_AI_BURST_SHOTS] = 2;
        a.ai_tendency[PR_AI_BURST_TICKS] = 1;
        PR_check_attack_posture(me);
        EXPECT_EQ(a.ai_tendency[PR_AI_BURST], 0);
        time_ended += a.ai_tendency[PR_AI_BURST] == 0 ? 1 : 0;
    }
    EXPECT_GT(last_shot_ended, 0);
    EXPECT_EQ(time_ended, 200);
}

TEST_F(FightAi, WhereTheEnemyStandsDecidesTheAttack)
{
    // Enemy offset from the fighter (x, height; the fighter at x 700,
    // height 100), the presses it may answer with, and how often it acts.
    const struct {
        float dx, dz;
        std::set<std::string> pads;
        int min_pct, max_pct;
    } cases[] = {
        {-150.0f, -100.0f, {"D0"}, 50, 70},            // below, in dive range
        {40.0f, 80.0f, {"U1"}, 50, 70},                // just above: up attack
        {200.0f, 200.0f, {"U0"}, 20, 36},              // high above: grenades
        {900.0f, 0.0f, {"0"}, 5, 15},                  // far: the shot only
        {-500.0f, 0.0f, {"L0", "0"}, 5, 15},           // mid range: dash or shot
        {120.0f, 0.0f, {"R0", "R1"}, 50, 70},          // dash or side attack
        {-50.0f, 10.0f, {"1", "D1", "L1"}, 50, 70},    // close: the basic attacks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dz));
        int acts = 0;
        std::set<std::string> seen;
        const int trials = 600;
        for (int seed = 1; seed <= trials; ++seed) {
            FR_seed_rand(seed);
            reset_me();
            place(me, 700.0f, 100.0f);
            place(foe, 700.0f + c.dx, 100.0f + c.dz);
            PR_check_attack_posture(me);
            const std::string p = pad();
            if (p.empty()) continue;
            ++acts;
            seen.insert(p);
            ASSERT_TRUE(c.pads.count(p)) << "pressed " << p;
            ASSERT_EQ(actors[me].facing, c.dx < 0.0f ? PR_FACE_LEFT : PR_FACE_RIGHT);
        }
        EXPECT_EQ(seen, c.pads);
        EXPECT_GE(acts * 100, c.min_pct * trials);
        EXPECT_LE(acts * 100, c.max_pct * trials);
    }

    // Busy fighters do not attack.
    reset_me();
    actors[me].lock_state = 1;
    place(foe, 720.0f, 100.0f);
    actors[foe].stun_time = 100.0f;
    PR_check_attack_posture(me);
    EXPECT_EQ(pad(), "");
}

TEST_F(FightAi, RespawningItWaitsThenStepsOutNowAndThen)
{
    FR_actor_struct& a = actors[me];
    for (int lock = 300; lock > 240; --lock) {
        reset_me();
        a.ai_state = PR_ACT_RESPAWN;
        a.lock_state = lock;
        PR_artificial_stupidity(me);
        ASSERT_EQ(a.ai_state, PR_ACT_RESPAWN);
        ASSERT_EQ(a.lock_state, lock);
        ASSERT_FALSE(any_press(me));
    }
    const int trials = 6000;
    int left = 0;
    for (int t = 0; t < trials; ++t) {
        FR_flags.time_stamp = t;
        reset_me();
        a.ai_state = PR_ACT_RESPAWN;
        a.lock_state = 240 - t % 200;
        PR_artificial_stupidity(me);
        if (a.ai_state == PR_ACT_RESPAWN) continue;
        ++left;
        ASSERT_EQ(a.ai_state, PR_ACT_FREE);
        ASSERT_EQ(a.lock_state, 0);
        ASSERT_FALSE(any_press(me));
    }
    EXPECT_GT(left, trials * 1 / 100);
    EXPECT_LT(left, trials * 35 / 1000);
}

TEST_F(FightAi, AClimbJumpsPausesTenTicksAndJumpsAgain)
{
    // The enemy stands 500 above; the fighter below it on the floor. A
    // stand-in for the movement model lifts the fighter 20 a tick while jump
    // is held.
    FR_actor_struct& a = actors[me];
    place(me, 500.0f, 0.0f);
    place(foe, 520.0f, 500.0f);
    a.lock_state = 5;                 // busy: no attacks in the way
    actors[foe].stun_time = 1000.0f;  // and the goal stays on the enemy
    a.jump_state = 0;
    a.move_state = PR_AI_TRAVEL;
    std::vector<int> presses;
    std::vector<float> heights;
    for (int t = 0; t < 40; ++t) {
        FR_flags.time_stamp = 0;  // the goal follows the enemy every tick
        PR_artificial_stupidity(me);
        presses.push_back(a.inject_b[3]);
        heights.push_back(a.pos.z);
        if (a.inject_b[3]) {
            a.pos.z += 20.0f;
            a.jump_state = 2;
        }
    }
    // First jump: held from the floor until 250 up (13 presses of 20).
    for (int t = 0; t < 13; ++t) EXPECT_EQ(presses[t], 1) << "tick " << t << " at " << heights[t];
    EXPECT_FLOAT_EQ(heights[13], 260.0f);
    // The tick that reaches it and ten paused ticks: released.
    for (int t = 13; t < 24; ++t) EXPECT_EQ(presses[t], 0) << "tick " << t;
    // Then a fresh press: the second jump, from the height of the pause.
    EXPECT_EQ(presses[24], 1);
    EXPECT_EQ(a.move_state, PR_AI_TRAVEL);
    EXPECT_FLOAT_EQ(a.attribs[PR_AT_AI_CLIMB], 260.0f);
    // It holds the second jump until the goal is no more than 40 above.
    for (int t = 24; t < 40; ++t) EXPECT_EQ(presses[t], heights[t] < 460.0f ? 1 : 0) << "tick " << t;
}

TEST_F(FightAi, ADodgeNeedsRoomOnItsSide)
{
    FR_actor_struct& a = actors[me];
    // Position, facing, level; which dodges may follow.
    const struct {
        float x;
        int facing, level;
        bool right_ok, left_ok;
    } cases[] = {
        {1250.0f, PR_FACE_RIGHT, 0, false, true},
        {1250.0f, PR_FACE_LEFT, 2, false, true},
        {1200.0f, PR_FACE_RIGHT, 0, true, true},
        {300.0f, PR_FACE_LEFT, 0, true, false},
        {300.0f, PR_FACE_RIGHT, 2, true, false},
        {360.0f, PR_FACE_LEFT, 0, true, true},
        {800.0f, PR_FACE_RIGHT, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " facing " + std::to_string(c.facing));
        int right = 0, left = 0, none = 0;
        for (int seed = 1; seed <= 400; ++seed) {
            FR_seed_rand(seed);
            reset_me();
            a.move_state = PR_AI_TRAVEL;
            a.pos.x = c.x;
            a.facing = c.facing;
            a.state = c.level;
            FR_cancel_dodge(me);
            right += a.move_state == PR_AI_DODGE_RIGHT ? 1 : 0;
            left += a.move_state == PR_AI_DODGE_LEFT ? 1 : 0;
            none += a.move_state == PR_AI_TRAVEL ? 1 : 0;
        }
        EXPECT_EQ(right + left + none, 400);
        EXPECT_EQ(right > 0, c.right_ok);
        EXPECT_EQ(left > 0, c.left_ok);
        EXPECT_GT(none, 150);  // odd draws never dodge
    }

    // Forward dodges are the common ones at level 0, the rare ones at level 2.
    for (int level : {0, 2}) {
        int forward = 0, dodges = 0;
        for (int seed = 1; seed <= 2000; ++seed) {
            FR_seed_rand(seed);
            reset_me();
            a.move_state = PR_AI_TRAVEL;
            a.pos.x = 800.0f;
            a.facing = PR_FACE_LEFT;
            a.state = level;
            FR_cancel_dodge(me);
            if (a.move_state == PR_AI_TRAVEL) continue;
            ++dodges;
            forward += a.move_state == PR_AI_DODGE_LEFT ? 1 : 0;
        }
        SCOPED_TRACE(level);
        ASSERT_GT(dodges, 800);
        if (level == 0) {
            EXPECT_GT(forward * 100, dodges * 65);
        } else {
            EXPECT_LT(forward * 100, dodges * 35);
        }
    }
}

TEST_F(FightAi, ADodgeRequestPressesItsSideUntilTheDodgeRuns)
{
    FR_actor_struct& a = actors[me];
    for (int side : {PR_AI_DODGE_RIGHT, PR_AI_DODGE_LEFT}) {
        reset_me();
        a.lock_state = 3;
        a.move_state = side;
        a.target = Vector3{a.pos.x, PR_AI_GOAL_SPOT, a.pos.z + 200.0f};
        FR_flags.time_stamp = 1;
        PR_artificial_stupidity(me);
        EXPECT_EQ(a.inject_d[side == PR_AI_DODGE_RIGHT ? FR_DIR_RIGHT : FR_DIR_LEFT], 1);
        EXPECT_EQ(a.inject_b[2], 1);
        EXPECT_EQ(a.move_state, side);
        a.ai_state = PR_ACT_DODGE;
        PR_artificial_stupidity(me);
        EXPECT_EQ(a.move_state, PR_AI_TRAVEL);
    }
}

TEST_F(FightAi, ABlockRequestHoldsTheBlockAndKeepsFromAttacking)
{
    FR_actor_struct& a = actors[me];
    place(foe, 430.0f, 0.0f);
    std::set<int> lengths;
    for (int seed = 1; seed <= 100; ++seed) {
        FR_seed_rand(seed);
        reset_me();
        a.move_state = PR_AI_BLOCK;
        PR_artificial_stupidity(me);
        EXPECT_EQ(a.move_state, PR_AI_TRAVEL);
        EXPECT_GE(a.shield_time, 60.0f);
        EXPECT_LT(a.shield_time, 100.0f);
        lengths.insert(static_cast<int>(a.shield_time));
        EXPECT_EQ(a.inject_b[4], 1);
        EXPECT_FALSE(attacked());
        // Next tick, still wanting to block and with no shield yet: block.
        PR_artificial_stupidity(me);
        EXPECT_EQ(a.inject_b[4], 1);
        EXPECT_FALSE(attacked());
    }
    EXPECT_GT(lengths.size(), 10u);
}

TEST_F(FightAi, ChasesTheEnemyAndTravelsToRandomSpots)
{
    FR_actor_struct& a = actors[me];
    place(me, 300.0f, 0.0f);
    place(foe, 900.0f, 0.0f);
    a.lock_state = 5;
    // The goal follows the enemy on every sixth tick.
    FR_flags.time_stamp = 5;
    PR_artificial_stupidity(me);
    EXPECT_NE(a.target.x, 900.0f);
    FR_flags.time_stamp = 6;
    PR_artificial_stupidity(me);
    EXPECT_FLOAT_EQ(a.target.x, 900.0f);
    EXPECT_FLOAT_EQ(a.target.y, PR_AI_GOAL_CHASE);
    EXPECT_EQ(a.move_state, PR_AI_TRAVEL);
    EXPECT_EQ(pad(), "R");

    // A random spot is kept until reached, then the chase resumes.
    a.target = Vector3{100.0f, PR_AI_GOAL_SPOT, 1.0f};
    FR_flags.time_stamp = 12;
    PR_artificial_stupidity(me);
    EXPECT_FLOAT_EQ(a.target.x, 100.0f);
    EXPECT_EQ(pad(), "L");
    a.pos.x = 180.0f;
    PR_artificial_stupidity(me);
    EXPECT_FLOAT_EQ(a.target.y, PR_AI_GOAL_CHASE);
    EXPECT_FLOAT_EQ(a.target.x, 100.0f);
    EXPECT_EQ(pad(), "L");
    // Close enough: the goal is reached and cleared.
    a.pos.x = 140.0f;
    FR_flags.time_stamp = 13;
    PR_artificial_stupidity(me);
    EXPECT_FLOAT_EQ(a.target.y, PR_AI_GOAL_NONE);
}

TEST_F(FightAi, RandomSpotsLieInsideThePlatforms)
{
    int on[3] = {};
    for (int i = 0; i < 3000; ++i) {
        PR_random_location(me);
        const Vector3 t = actors[me].target;
        ASSERT_FLOAT_EQ(t.y, PR_AI_GOAL_SPOT);
        // The floor lies under both ledges: height tells them apart, then x.
        const int k = t.z == platforms[0].y + 1.0f ? 0 : (t.x < platforms[2].x ? 1 : 2);
        ASSERT_FLOAT_EQ(t.z, platforms[k].y + 1.0f);
        ASSERT_GE(t.x, platforms[k].x + 0.15f * platforms[k].width);
        ASSERT_LT(t.x, platforms[k].x + 0.85f * platforms[k].width);
        ++on[k];
    }
    EXPECT_NEAR(on[0], 1200, 120);
    EXPECT_NEAR(on[1], 900, 120);
    EXPECT_NEAR(on[2], 900, 120);
}

TEST_F(FightAi, ABoxCountsAsNearbyWithinTheRadiusInBothDirections)
{
    const int box = make_actor();
    FR_actor_struct& b = actors[box];
    place(me, 500.0f, 100.0f);
    const struct {
        float dx, dz;
        bool active;
        bool nearby;
    } cases[] = {
        {150.0f, 150.0f, true, true},   {-199.0f, -199.0f, true, true}, {200.0f, 0.0f, true, false},
        {0.0f, -200.0f, true, false},   {0.0f, 0.0f, false, false},     {250.0f, 10.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dz));
        b.pos = Vector3{500.0f + c.dx, PR_FIGHTER_DEPTH, 100.0f + c.dz};
        b.hit_box.active = c.active;
        EXPECT_EQ(PR_hitbox_nearby(me, 200), c.nearby);
    }
    // The fighter's own box is not a threat to it.
    b.hit_box.active = false;
    actors[me].hit_box.active = true;
    EXPECT_FALSE(PR_hitbox_nearby(me, 200));
}

TEST_F(FightAi, BadSlotsChangeNothing)
{
    LogCapture log;
    PR_random_location(-1);
    FR_cancel_dodge(5000);
    PR_check_attack_posture(-3);
    PR_artificial_stupidity(-1);
    PR_clear_injections(9999);
    EXPECT_FALSE(PR_hitbox_nearby(-1, 200));
    EXPECT_EQ(count_lines(log, "[TRAP]"), 6);
    EXPECT_EQ(count_lines(log, "Blank action"), 0);
}

}  // namespace
