// The 60 Hz logic tick accumulator, the channel display and the picture rolls.
#include <cstring>

#include "support.h"

namespace {

// The timers, flags and holds are global, so each test starts by putting them into a known idle
// state.
class Tick : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(timer, 0, sizeof timer);
        FR_clear_variables();
        PR_flags = PR_flags_struct{};
        // A factor of 0 is what a zero-length frame leaves behind, and it limits the next frame to
        // one tick. Starting at 1 makes the first frame count in full.
        PR_flags.delta_factor = 1.0f;
        // For these three -1 means nothing is shown or rolling, so the zeros from the line that
        // clears the flags will not do.
        PR_flags.show_channel = -1;
        PR_flags.h_hold = -1;
        PR_flags.v_hold = -1;
        PR_set_soft_timers();
    }
    // Counts ticks by how far the time stamp moves. The difference is unsigned, so it stays right
    // if the stamp wraps.
    static unsigned ticks_for(float seconds)
    {
        const unsigned before = FR_flags.time_stamp;
        PR_check_delta_updates_by(seconds);
        return FR_flags.time_stamp - before;
    }
    // One frame of the real order: timers, then the logic.
    static void frame(float seconds)
    {
        FR_update_timers_by(seconds);
        PR_check_delta_updates_by(seconds);
    }
};

TEST_F(Tick, ZeroLengthFrameRunsNothingThenExactlyOneTick)
{
    EXPECT_EQ(ticks_for(0.0f), 0u);
    EXPECT_EQ(PR_flags.delta_factor, 0.0f);
    EXPECT_EQ(ticks_for(3.0f), 1u);  // however long loading took
    EXPECT_EQ(ticks_for(3.0f), 180u);  // then the measured time counts again
}

TEST_F(Tick, HalfASecondRunsThirtyTicksAtOnce)
{
    EXPECT_EQ(ticks_for(0.5f), 30u);
}

TEST_F(Tick, TwentyMillisecondFramesAverageOnePointTwoTicks)
{
    std::vector<unsigned> per_frame;
    // 20 ms is 1.2 ticks. The fractions add up, so most frames run one tick and about every fifth
    // runs two. Fifty frames make 60, give or take one for float rounding.
    for (int i = 0; i < 50; ++i) per_frame.push_back(ticks_for(0.020f));
    unsigned total = 0;
    for (unsigned n : per_frame) {
        EXPECT_TRUE(n == 1 || n == 2) << n;
        total += n;
    }
    EXPECT_NEAR(total, 60u, 1u);
    EXPECT_EQ(per_frame[0], 1u);
    EXPECT_LT(PR_flags.timing_leftover, 1.0f);
}

TEST_F(Tick, ChannelDisplayClearsOnTheTwoHundredTwentyFirstTick)
{
    PR_vertical_roll(1, 5);
    EXPECT_EQ(PR_flags.show_channel, 5);
    for (int i = 0; i < 220; ++i) PR_logic_tick();
    EXPECT_EQ(PR_flags.show_channel, 5);
    PR_logic_tick();
    EXPECT_EQ(PR_flags.show_channel, -1);
}

TEST_F(Tick, RollWithoutChannelLeavesTheDisplayAlone)
{
    PR_vertical_roll(0, -1);
    EXPECT_EQ(PR_flags.show_channel, -1);
    EXPECT_EQ(timer[13].span, 30);
    EXPECT_FALSE(timer[13].dn);
}

TEST_F(Tick, BadRollSpeedIsLoggedAndIgnored)
{
    LogCapture capture;
    PR_vertical_roll(2, 7);
    EXPECT_EQ(PR_flags.show_channel, -1);
    EXPECT_EQ(PR_flags.v_hold_mod, 0.0f);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "Speed OOB in call to vertical roll. Speed = 2");
}

TEST_F(Tick, SlowRollOutlastsFastRoll)
{
    auto roll_frames = [this](int speed) {
        PR_vertical_roll(speed, -1);
        int frames = 0;
        // This frame is not counted. It lets the logic act on the new roll before v_hold is read.
        frame(1.0f / 60.0f);
        // The limit of 10000 frames ends the test if a roll never finishes.
        while (PR_flags.v_hold != -1 && frames < 10000) {
            EXPECT_GE(PR_flags.v_hold, 0);
            EXPECT_LT(PR_flags.v_hold, 1440);
            frame(1.0f / 60.0f);
            ++frames;
        }
        return frames;
    };
    const int fast = roll_frames(0);
    const int slow = roll_frames(1);
    EXPECT_GT(fast, 5);
    EXPECT_GT(slow, fast * 2);
    EXPECT_LT(slow, 10000);
    EXPECT_EQ(PR_flags.v_hold_mod, 0.0f);
}

TEST_F(Tick, HorizontalRollFollowsTimer14UntilItsSwingEnds)
{
    PR_flags.h_hold = 1;
    FR_reset_timer(14);
    bool saw_top = false;
    // 600 frames are ten seconds, a limit in case the swing never ends.
    for (int i = 0; i < 600 && PR_flags.h_hold != -1; ++i) {
        frame(1.0f / 60.0f);
        if (PR_flags.h_hold_mod >= 236.0f) saw_top = true;  // ticks sample the swing
    }
    EXPECT_TRUE(saw_top);
    EXPECT_EQ(PR_flags.h_hold, -1);
    EXPECT_TRUE(timer[14].dn);
}

}  // namespace
