// The frame's own state: the loading bar, the shader clock and scroll, the
// pointing hand. No window: uniform locations are -1 and nothing reaches GL.
#include "support.h"

namespace {

TEST(LoadingBar, GoalFollowsProgressAndNeverDividesByZero)
{
    struct Case {
        int left, total;
        float want;
    };
    constexpr int all = STACK_ENTRIES;  // a load of the whole archive
    const Case cases[] = {
        {all, all, 0.0f},    // nothing finished: no bar
        {0, all, 984.0f},    // all finished: 0.8 W - 40
        {all / 2, all, 984.0f * (all - all / 2) / all},
        {all - 1, all, 984.0f / all},  // the first entry already shows (no integer freeze)
        {0, 0, 0.0f},        // nothing queued
        {5, 0, 0.0f},
        {all + 74, all, 0.0f},  // more left than queued reads as none finished
        {-3, all, 984.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PR_boot_bar_goal(c.left, c.total, 1280), c.want, 1e-3) << c.left << "/" << c.total;
}

TEST(LoadingBar, ClosesThirtyPercentOfTheGapAndNeverShrinks)
{
    queue.bar_len = 0.0f;
    queue.bar_gain = 4.0f;
    PR_advance_boot_bar(984.0f);
    EXPECT_NEAR(queue.bar_len, 295.2f, 1e-3);
    EXPECT_NEAR(queue.bar_gain, 295.2f, 1e-3);
    PR_advance_boot_bar(984.0f);
    EXPECT_NEAR(queue.bar_len, 295.2f + 0.3f * (984.0f - 295.2f), 1e-2);
    float last = queue.bar_len;
    for (int i = 0; i < 200; ++i) {
        PR_advance_boot_bar(984.0f);
        ASSERT_GE(queue.bar_len, last);
        ASSERT_LE(queue.bar_len, 984.0f);
        last = queue.bar_len;
    }
    EXPECT_NEAR(queue.bar_len, 984.0f, 1e-2);
    PR_advance_boot_bar(100.0f);  // a lower goal leaves the bar alone
    EXPECT_NEAR(queue.bar_len, last, 1e-6);
    queue.bar_len = 0.0f;
    queue.bar_gain = 4.0f;
}

TEST(ShaderTick, ClockAndScrollAdvance)
{
    scroll_vars[0] = 0.0f;
    scroll_ticks = 0;
    seconds = 0.0f;
    FR_flags.delta = 0.02f;
    for (int i = 0; i < 9; ++i) PR_update_shaders();
    EXPECT_EQ(scroll_vars[0], 0.0f);
    PR_update_shaders();
    EXPECT_EQ(scroll_vars[0], 1.0f / 512.0f);
    EXPECT_NEAR(seconds, 0.2f, 1e-5);
    for (int i = 10; i < 5120; ++i) PR_update_shaders();
    EXPECT_EQ(scroll_vars[0], 1.0f);  // a whole texture width, exactly
    scroll_vars[0] = 0.0f;
    scroll_ticks = 0;
    seconds = 0.0f;
    FR_flags.delta = 0.0f;
}

TEST(Hand, GlidesFromTheLastGoalOrStandsAtOnce)
{
    demo_vars.hand_last = Vector2{0.0f, 0.0f};
    demo_vars.hand_dest = Vector2{90.0f, 380.0f};
    FR_adjust_timer(46, 90, 0, FR_TIMER_ONESHOT);
    FR_set_timer(46, 50);
    PR_move_hand(90.0f, 280.0f);
    EXPECT_EQ(demo_vars.hand_last.y, 380.0f);
    EXPECT_EQ(demo_vars.hand_dest.y, 280.0f);
    EXPECT_EQ(timer[46].acc, 0);
    PR_move_hand(444.0f, 85.0f);  // before the glide ends: restarts from the previous goal
    EXPECT_EQ(demo_vars.hand_last.x, 90.0f);
    EXPECT_EQ(demo_vars.hand_last.y, 280.0f);

    FR_set_timer(46, 30);
    PR_place_hand(10.0f, 20.0f);
    EXPECT_EQ(demo_vars.hand_last.x, 10.0f);
    EXPECT_EQ(demo_vars.hand_dest.y, 20.0f);
    EXPECT_EQ(timer[46].acc, 30);  // untouched
}

}  // namespace
