// Soft timers: modes, prescaler, flags, bad slots and the 200-per-second clock.
#include <cstring>

#include "support.h"

namespace {

// Fixture that zeroes the global timer table before a test, so a slot set up by one test cannot go
// on counting in the next. Tests configure a slot with adjust, start it with reset, advance it and
// then read the table's fields directly.
class Timers : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(timer, 0, sizeof timer);
        FR_clear_variables();
    }
    // Advances the timers by exact update steps with no frame time involved, so the expected
    // counts need no tolerance. A count of zero runs nothing.
    static void steps(int n)
    {
        for (int i = 0; i < n; ++i) FR_internal_update_timers();
    }
};

// One timer set up, stepped, and checked after each listed step count.
struct Expect {
    // Must not fall within a case, because the test runs only the difference from the previous
    // entry.
    int after_steps;  // total steps since set-up
    int acc;
    bool tick, dn, tt;
};
struct Case {
    const char* name;
    // A delay of d gives one count every d + 1 steps. Type 0 is one-shot, 1 repeat, 2 endless
    // ping-pong and 3 a single swing up and back.
    int span, delay, type;
    int start_count;  // FR_set_timer after the reset (INT_MIN = none)
    std::vector<Expect> expect;
};

// The step numbers follow from span and delay. A repeat with span 360 shows 361 values, so it
// wraps at step 361. A start of -8 with delay 20 counts every 21 steps: it reaches 0 at 8 * 21 =
// 168 and its span of 1 at 189. A finishing timer still has tt set on the step where dn appears
// and loses it on the next.
const Case cases[] = {
    {"repeat shows 0..span and ticks on the wrap", 360, 0, 1, INT_MIN,
     {{1, 1, false, false, true}, {360, 360, false, false, true}, {361, 0, true, false, true}, {362, 1, false, false, true}}},
    {"one-shot stops at span and is done", 10, 0, 0, INT_MIN,
     {{9, 9, false, false, true}, {10, 10, false, true, true}, {11, 10, false, true, false}}},
    {"single ping-pong with prescaler: 7 steps a count, 70 a swing", 5, 6, 3, INT_MIN,
     {{6, 0, false, false, true}, {7, 1, false, false, true}, {35, 5, true, false, true},
      {36, 5, false, false, true}, {42, 4, false, false, true}, {70, 0, false, true, true}, {71, 0, false, true, false}}},
    {"ping-pong turns at both ends and keeps going", 3, 0, 2, INT_MIN,
     {{3, 3, true, false, true}, {4, 2, false, false, true}, {6, 0, true, false, true}, {7, 1, false, false, true},
      {9, 3, true, false, true}}},
    {"one-shot set below zero runs the extra counts first", 1, 20, 0, -8,
     {{167, -1, false, false, true}, {168, 0, false, false, true}, {189, 1, false, true, true}}},
    {"one-shot set above its span finishes at the next count", 100, 0, 0, 500,
     {{1, 501, false, true, true}}},
    {"repeat set above its span wraps at the next count", 180, 0, 1, 240,
     {{1, 0, true, false, true}, {2, 1, false, false, true}}},
};

TEST_F(Timers, ModesFollowTheirCountSequences)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share slot 7, so prescaler progress and flags from the previous case have to
        // go first.
        std::memset(timer, 0, sizeof timer);
        FR_adjust_timer(7, c.span, c.delay, c.type);
        FR_reset_timer(7);
        // Comes after the reset, which puts the count back to zero and would wipe out a start
        // value set earlier.
        if (c.start_count != INT_MIN) FR_set_timer(7, c.start_count);
        int done = 0;
        for (const Expect& e : c.expect) {
            steps(e.after_steps - done);
            done = e.after_steps;
            SCOPED_TRACE(e.after_steps);
            EXPECT_EQ(timer[7].acc, e.acc);
            EXPECT_EQ(timer[7].tick, e.tick);
            EXPECT_EQ(timer[7].dn, e.dn);
            EXPECT_EQ(timer[7].tt, e.tt);
        }
    }
}

TEST_F(Timers, AdjustLeavesAFinishedTimerFinishedResetRestartsIt)
{
    FR_adjust_timer(3, 2, 0, 0);
    FR_reset_timer(3);
    steps(2);
    ASSERT_TRUE(timer[3].dn);
    // The larger span does not revive the timer: the count stays at 2 although 50 is now far away.
    // Only the reset below clears dn and lets it count again.
    FR_adjust_timer(3, 50, 0, 0);
    steps(5);
    EXPECT_TRUE(timer[3].dn);
    EXPECT_EQ(timer[3].acc, 2);
    EXPECT_EQ(timer[3].span, 50);
    FR_reset_timer(3);
    steps(5);
    EXPECT_FALSE(timer[3].dn);
    EXPECT_EQ(timer[3].acc, 5);
}

TEST_F(Timers, AdjustKeepsSpanAndDelayOnMinusOneAndModeOnUnknownType)
{
    FR_adjust_timer(4, 90, 3, 2);
    // -1 means keep the current value for span and delay, and 9 is no known type, so the ping-pong
    // mode survives too.
    FR_adjust_timer(4, -1, -1, 9);
    EXPECT_EQ(timer[4].span, 90);
    EXPECT_EQ(timer[4].delay, 3);
    EXPECT_TRUE(timer[4].pingpong);
    FR_adjust_timer(4, 20, 0, 1);
    EXPECT_TRUE(timer[4].repeat);
    EXPECT_FALSE(timer[4].pingpong);
}

TEST_F(Timers, ReleasedAndDisabledTimersAreInert)
{
    FR_adjust_timer(5, 100, 0, 1);
    FR_reset_timer(5);
    steps(3);
    // Release drops the count from 3 to 0 and marks the slot with a span of -1, so further steps
    // leave it alone.
    FR_release_timer(5);
    steps(3);
    EXPECT_EQ(timer[5].acc, 0);
    EXPECT_EQ(timer[5].span, -1);
    EXPECT_FALSE(timer[5].tt);

    FR_adjust_timer(6, 100, 0, 1);
    FR_reset_timer(6);
    // Cleared after the reset and before any step, so a count still at 0 shows that the steps
    // skipped the slot.
    timer[6].en = false;
    steps(3);
    EXPECT_EQ(timer[6].acc, 0);
    EXPECT_FALSE(timer[6].tt);
}

TEST_F(Timers, ReverseJumpsToTheOtherEnd)
{
    FR_adjust_timer(8, 240, 0, 3);
    FR_reset_timer(8);
    steps(10);
    // The timer is at 10 and rising. Reversing does not turn it round in place: it jumps to 240,
    // sets tick and counts down from there. The second reverse, made while falling, jumps to 0 and
    // counts up.
    FR_reverse_timer(8);
    EXPECT_EQ(timer[8].acc, 240);
    EXPECT_TRUE(timer[8].tick);
    steps(1);
    EXPECT_EQ(timer[8].acc, 239);
    FR_reverse_timer(8);
    EXPECT_EQ(timer[8].acc, 0);
    steps(1);
    EXPECT_EQ(timer[8].acc, 1);
}

TEST_F(Timers, BadSlotsAreLoggedAndChangeNothing)
{
    LogCapture capture;
    // Slot 0 is the lowest valid slot. Using it logs nothing, which the total of 15 lines below
    // depends on.
    FR_adjust_timer(0, 10, 0, 1);
    FR_reset_timer(0);
    timer_struct before[FR_MAX_TIMERS];
    std::memcpy(before, timer, sizeof timer);
    // One slot below the table, the first one past its last slot 147, and one far outside. Three
    // slots times five calls give the 15 lines.
    for (int slot : {-1, 148, 1000}) {
        FR_set_timer(slot, 5);
        FR_reset_timer(slot);
        FR_adjust_timer(slot, 5, 0, 0);
        FR_release_timer(slot);
        FR_reverse_timer(slot);
    }
    EXPECT_EQ(std::memcmp(before, timer, sizeof timer), 0);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 15u);
    // The set call reports itself with the reset wording, and release with the adjust wording, so
    // the five calls produce two pairs and one reverse line.
    EXPECT_EQ(lines[0], "[ ERROR ] : Slot OOB in call to reset timer. Slot = -1");
    EXPECT_EQ(lines[1], "[ ERROR ] : Slot OOB in call to reset timer. Slot = -1");
    EXPECT_EQ(lines[2], "[ ERROR ] : Slot OOB in call to adjust timer. Slot = -1");
    EXPECT_EQ(lines[3], "[ ERROR ] : Slot OOB in call to adjust timer. Slot = -1");
    EXPECT_EQ(lines[4], "[ ERROR ] : Slot OOB in call to reverse timer. Slot = -1");
    EXPECT_EQ(lines[5], "[ ERROR ] : Slot OOB in call to reset timer. Slot = 148");
}

TEST_F(Timers, ClockRunsTwoHundredStepsASecondWithLeftoverCarried)
{
    // The span is far above the 300 or so steps run here, so the one-shot cannot finish and its
    // count equals the steps taken.
    FR_adjust_timer(147, 1 << 30, 0, 0);
    FR_reset_timer(147);
    // 60 frames of 1/60 s: 3.333 steps each, 200 in all (give or take rounding).
    for (int f = 0; f < 60; ++f) {
        FR_update_timers_by(1.0f / 60.0f);
        EXPECT_TRUE(FR_flags.last_updates == 3 || FR_flags.last_updates == 4) << FR_flags.last_updates;
    }
    EXPECT_NEAR(timer[147].acc, 200, 1);

    // Half a second at once: 100 steps.
    const int before = timer[147].acc;
    FR_update_timers_by(0.5f);
    EXPECT_NEAR(timer[147].acc - before, 100, 1);
}

TEST_F(Timers, FrameAfterAZeroLengthFrameRunsOneFramesWorth)
{
    FR_update_timers_by(1.0f / 60.0f);
    FR_update_timers_by(0.0f);
    EXPECT_EQ(FR_flags.last_updates, static_cast<int>(FR_flags.timing_leftover));
    EXPECT_EQ(FR_flags.delta_factor, 0.0f);
    // Read before the next update, which uses the leftover up and stores a new one.
    const float leftover = FR_flags.timing_leftover;
    FR_update_timers_by(2.0f);  // a long stall still counts as one frame
    // With a leftover of 0.33 this is 3.33 + 0.33 = 3.67, so 3 steps, where two full seconds would
    // give 400.
    EXPECT_EQ(FR_flags.last_updates, static_cast<int>(200.0f / 60.0f + leftover));
    EXPECT_EQ(FR_flags.delta_factor, 1.0f);
}

TEST_F(Timers, ShowTableConfiguresItsSlots)
{
    PR_set_soft_timers();
    EXPECT_TRUE(timer[1].dn);       // idle until the channel logic resets it
    EXPECT_EQ(timer[3].acc, 120);
    EXPECT_EQ(timer[4].acc, 240);
    EXPECT_FALSE(timer[56].en);
    EXPECT_FALSE(timer[63].en);
    EXPECT_TRUE(timer[60].en);      // adjusted without reset still runs
    EXPECT_EQ(timer[147].span, INT_MAX);
    EXPECT_FALSE(timer[20].en);     // never configured
    steps(1);
    EXPECT_EQ(timer[4].acc, 0);     // wraps at the first step
    EXPECT_EQ(timer[60].acc, 0);    // prescaler of 20 holds it
    EXPECT_EQ(timer[147].acc, 1);
}

}  // namespace
