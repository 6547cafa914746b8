// The fight channel: the countdown, the rockets and their flash, the
// knock-out and the return to the title in the game alone, and the end of the
// show: the process ends when the fight's clock runs out, or about ten
// seconds after the running time reaches 7:48 (within a minute's seconds 48
// to 59) when the show has run long. Driven with a fake clock at 60 frames
// per second; the exit is recorded instead of taken.
#include <algorithm>

#include "fight_support.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int STEPS_PER_SECOND = 200;

class FightChannel : public FightShowTest {
protected:
    static void ticks(int n)
    {
        for (int i = 0; i < n; ++i) PR_logic_tick();
    }

    // Enters the fight as the show does (the title writes 13) with the
    // running clock at the given time, then plays until the process would
    // end or `limit_seconds` of show time have passed.
    static void play_fight_from(int run_seconds, int limit_seconds)
    {
        timer[147].acc = run_seconds * STEPS_PER_SECOND;
        enter_fight();
        for (int f = 0; f < limit_seconds * 60 && exit_record.count == 0; ++f) {
            FR_flags.global_speed = 1.0f;
            FR_update_timers_by(FRAME);
            PR_check_delta_updates_by(FRAME);
        }
    }
};

// Seconds of running time as soft-timer steps, within a frame's worth.
void expect_clock_near(int clock, double seconds)
{
    EXPECT_NEAR(clock / static_cast<double>(STEPS_PER_SECOND), seconds, 0.05);
}

TEST_F(FightChannel, TheFightEndsTheShowWhenItsClockRunsOut)
{
    // Entered at 5:00 the stage's full 18070 steps (90.35 s) play out.
    play_fight_from(5 * 60, 120);
    ASSERT_EQ(exit_record.count, 1);
    EXPECT_EQ(exit_record.status, 0);
    EXPECT_FALSE(PR_flags.EARLY_EXIT);
    expect_clock_near(exit_record.clock, 5 * 60 + 90.35);
}

TEST_F(FightChannel, AShowThatRanLongIsCutAtSevenFortyEight)
{
    // A normal boot reaches the fight at about 7:00: the cut falls at 7:48
    // and the show ends 2070 steps (10.35 s) later, close to 8:00.
    play_fight_from(7 * 60, 120);
    ASSERT_EQ(exit_record.count, 1);
    EXPECT_TRUE(PR_flags.EARLY_EXIT);
    expect_clock_near(exit_record.clock, 7 * 60 + 48 + 10.35);
}

TEST_F(FightChannel, TheCutWaitsForTheSecondsFieldOfALaterMinute)
{
    // Reached at 8:10, the seconds field passes 47 first at 8:48.
    play_fight_from(8 * 60 + 10, 120);
    ASSERT_EQ(exit_record.count, 1);
    EXPECT_TRUE(PR_flags.EARLY_EXIT);
    expect_clock_near(exit_record.clock, 8 * 60 + 48 + 10.35);
}

TEST_F(FightChannel, TheGameAloneNeverEndsTheProcess)
{
    PR_flags.GAME_ONLY = true;
    demo_vars.zorb_lives = 3;
    play_fight_from(7 * 60, 100);
    EXPECT_EQ(exit_record.count, 0);
}

TEST_F(FightChannel, TheCountdownHoldsTheFightersAndZoomsIn)
{
    enter_fight();
    const int p1 = demo_vars.player_1;
    const int p2 = demo_vars.player_2;
    ASSERT_GE(p1, 0);
    ASSERT_GE(p2, 0);
    // Two computer fighters with five lives each in the show.
    for (int p : {p1, p2}) {
        EXPECT_EQ(actors[p].lives, 5);
        EXPECT_EQ(actors[p].model, 1);
    }
    EXPECT_EQ(demo_vars.zorb_input[0], PR_ZORB_INPUT_BOT);
    EXPECT_EQ(demo_vars.zorb_input[1], PR_ZORB_INPUT_BOT);
    const Vector3 start = actors[p1].pos;
    ticks(1);
    EXPECT_EQ(demo_vars.smash_countdown, 399);
    EXPECT_FLOAT_EQ(PR_flags.force_fade, 1.0f);
    EXPECT_NEAR(camera_2d.zoom, FR_rescale(399.0f, 400.0f, 150.0f, 0.5f, 0.9f), 1e-5);
    ticks(398);
    EXPECT_EQ(demo_vars.smash_countdown, 1);
    EXPECT_EQ(actors[p1].frame_x, PR_CEL_IDLE);
    EXPECT_FLOAT_EQ(actors[p1].pos.x, start.x);
    EXPECT_FLOAT_EQ(actors[p1].pos.z, start.z);
    EXPECT_LE(PR_flags.force_fade, 0.0f);
    ticks(1);
    EXPECT_EQ(demo_vars.smash_countdown, 0);
    EXPECT_NEAR(camera_2d.zoom, 1.14f, 0.01f);
}

TEST_F(FightChannel, AKnockOutEndsTheMatchAndTheGameAloneReturnsToItsTitle)
{
    PR_flags.GAME_ONLY = true;
    demo_vars.zorb_lives = 3;
    enter_fight();
    actors[demo_vars.player_2].model = 0;
    ticks(1);
    EXPECT_EQ(demo_vars.smash_over, 1);
    EXPECT_EQ(demo_vars.smash_winner, 0);
    ticks(299);
    EXPECT_EQ(demo_vars.smash_over, 300);
    EXPECT_FLOAT_EQ(PR_flags.force_fade, 1.0f);
    EXPECT_EQ(PR_flags.demo_stage, 14);
    ticks(1);
    EXPECT_EQ(PR_flags.demo_stage, 16);
}

TEST_F(FightChannel, ADoubleKnockOutIsPlayerOnesWin)
{
    PR_flags.GAME_ONLY = true;
    enter_fight();
    actors[demo_vars.player_1].model = 0;
    actors[demo_vars.player_2].model = 0;
    ticks(1);
    EXPECT_EQ(demo_vars.smash_over, 1);
    EXPECT_EQ(demo_vars.smash_winner, 0);
}

TEST_F(FightChannel, RocketsFlashAsTheyPassAndLeaveThePool)
{
    enter_fight();
    FR_seed_rand(5);
    const int rocket = PR_spawn_rocket();
    ASSERT_GE(rocket, 0);
    FR_move_actor_v(rocket, -1700.0f, 0.0f, 400.0f);
    float peak = 0.0f;
    int lived = 0;
    while (actors[rocket].type == 88 && lived < 5000) {
        ticks(1);
        if (actors[rocket].type == 88 && actors[rocket].pos.x < 0.0f) peak = std::max(peak, demo_vars.smash_glory);
        lived += 1;
    }
    // It flies right through the flash, peaking at 0.5 near x = -800, and is
    // gone once it has left the arena.
    EXPECT_NEAR(peak, 0.5f, 0.03f);
    EXPECT_LT(lived, 5000);
    EXPECT_NE(actors[rocket].type, 88);
}

}  // namespace
