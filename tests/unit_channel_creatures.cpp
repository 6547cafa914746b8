// The quiz show: its people, score displays, view flips and cues. Driven
// without a window: the stage clocks are set or stepped by hand and the logic
// tick runs as the show runs it.
#include <algorithm>
#include <cmath>
#include <set>

#include "support.h"

namespace {

struct ChannelFixture : public ::testing::Test {
    FR_music_driver_struct saved_driver = FR_music_driver;

    void SetUp() override
    {
        FR_clear_variables();
        FR_music_driver = FR_music_driver_struct{
            [](int) {}, [](int) {}, [](int) {}, [](int, float) {}, [](int) {}, [](int, float) {},
            [](int) { return false; }, [](int) { return 0.0f; }, [](int) { return 1.0f; },
        };
        PR_set_soft_timers();
        PR_start_new_game(1);
        PR_flags.demo_stage = 0;
        FR_seed_rand(1);
    }
    void TearDown() override
    {
        PR_free_all_tentacles();
        FR_music_driver = saved_driver;
    }

    // Sets a clock's count and runs one logic tick with no timer step.
    static void tick_at(int slot, int count)
    {
        FR_set_timer(slot, count);
        PR_logic_tick();
    }
    // A clock one step from its end, then the step that ends it.
    static void finish(int slot)
    {
        FR_set_timer(slot, timer[slot].span - 1);
        FR_internal_update_timers();
        ASSERT_TRUE(timer[slot].dn) << "timer " << slot;
    }
    static int count_type(int type)
    {
        int n = 0;
        for (const FR_actor_struct& a : actors) n += a.type == type ? 1 : 0;
        return n;
    }
};

// ---------------------------------------------------------------------------
// Score displays

TEST(QuizScore, StepsGrowWithTheChangeLeftAndMoveBothWays)
{
    const struct {
        int left, step;
    } cases[] = {
        {1, 1},       {20, 1},     {21, 2},     {50, 2},      {51, 4},     {100, 4},     {101, 8},
        {250, 8},     {251, 16},   {500, 16},   {501, 32},    {999, 32},   {1000, 64},   {1999, 64},
        {2000, 128},  {3999, 128}, {4000, 256}, {6999, 256},  {7000, 512}, {90000, 512}, {-1, -1},
        {-21, -2},    {-999, -32}, {-4510, -256}, {-12000, -512},
    };
    for (const auto& c : cases) {
        demo_vars.geo_scores[1] = 5000;
        demo_vars.geo_diff[1] = c.left;
        demo_vars.geo_scores[0] = demo_vars.geo_scores[2] = 7;
        demo_vars.geo_diff[0] = demo_vars.geo_diff[2] = 0;
        PR_check_score(1);
        EXPECT_EQ(demo_vars.geo_scores[1], 5000 + c.step) << "change " << c.left;
        EXPECT_EQ(demo_vars.geo_diff[1], c.left - c.step) << "change " << c.left;
        EXPECT_EQ(demo_vars.geo_scores[0], 7);
        EXPECT_EQ(demo_vars.geo_scores[2], 7);
    }
}

TEST(QuizScore, ChangesCountToZeroAndTheDisplayStaysWithinItsRange)
{
    const struct {
        int score, change, end;
    } cases[] = {
        {4510, -4510, 0},        // the show's first contestant
        {12000, -12000, 0},      // and its second
        {6510, 777, 7287},
        {99990, 100000, 99999},  // clamped at the top
        {-9990, -50000, -9999},  // and at the bottom
        {0, -123456, -9999},
    };
    for (const auto& c : cases) {
        demo_vars.geo_scores[2] = c.score;
        demo_vars.geo_diff[2] = c.change;
        int ticks = 0;
        while (demo_vars.geo_diff[2] != 0 && ticks < 100000) {
            PR_check_score(2);
            ++ticks;
            ASSERT_GE(demo_vars.geo_scores[2], -9999);
            ASSERT_LE(demo_vars.geo_scores[2], 99999);
        }
        EXPECT_EQ(demo_vars.geo_diff[2], 0) << "change " << c.change;
        EXPECT_EQ(demo_vars.geo_scores[2], c.end) << "change " << c.change;
    }
}

TEST(QuizScore, ASlotOutsideTheContestantsIsIgnored)
{
    for (int i = 0; i < 3; ++i) {
        demo_vars.geo_scores[i] = 100;
        demo_vars.geo_diff[i] = 50;
    }
    PR_check_score(-1);
    PR_check_score(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(demo_vars.geo_scores[i], 100);
        EXPECT_EQ(demo_vars.geo_diff[i], 50);
    }
}

// ---------------------------------------------------------------------------
// People

TEST(QuizPeople, AFixedExpressionStopsBlinkingAndOpenEyesBlinkAgain)
{
    FR_seed_rand(7);
    for (int i = 0; i < PR_PEOPLE; ++i) PR_init_people(i);
    people[1].eyes = 2;  // a cue's stare in the middle of a blink
    people[1].blink = 10;
    for (int t = 0; t < 3000; ++t) {
        PR_check_people();
        ASSERT_EQ(people[1].eyes, 2);
    }
    people[1].eyes = 0;
    PR_check_people();
    EXPECT_EQ(people[1].eyes, 1) << "the blink goes on";
    EXPECT_EQ(people[1].blink, 9);
    int blinks = 0;
    for (int t = 0; t < 3000; ++t) {
        PR_check_people();
        if (people[1].blink == 24) ++blinks;  // the first tick of a blink
    }
    EXPECT_GT(blinks, 3);
}

TEST(QuizPeople, ABlinkShutsTheEyesForTwentyFourTicks)
{
    for (int i = 0; i < PR_PEOPLE; ++i) PR_init_people(i);
    people[0].blink = 25;
    for (int t = 1; t <= 24; ++t) {
        PR_check_people();
        ASSERT_EQ(people[0].eyes, 1) << "tick " << t;
    }
    PR_check_people();
    EXPECT_EQ(people[0].eyes, 0);
    EXPECT_EQ(people[0].blink, 0);
}

TEST(QuizPeople, TheHostsMouthMovesEveryFifthTickAndClosesAtTheEnd)
{
    FR_seed_rand(3);
    for (int i = 0; i < PR_PEOPLE; ++i) PR_init_people(i);
    people[3].mouth = 2;
    people[3].mouth_timer = 360;
    std::set<int> frames;
    for (int left = 359; left >= 1; --left) {
        const int before = people[3].mouth;
        PR_check_people();
        ASSERT_EQ(people[3].mouth_timer, left);
        ASSERT_GE(people[3].mouth, 0);
        ASSERT_LE(people[3].mouth, 3);
        if (left % 5 != 0) {
            ASSERT_EQ(people[3].mouth, before) << "timer " << left;
        }
        frames.insert(people[3].mouth);
    }
    EXPECT_EQ(frames.size(), 4u) << "all four mouth frames over 71 changes";
    PR_check_people();
    EXPECT_EQ(people[3].mouth_timer, 0);
    EXPECT_EQ(people[3].mouth, 0);
    people[3].mouth = 3;  // a cue's frame stays while nobody talks
    PR_check_people();
    EXPECT_EQ(people[3].mouth, 3);
}

TEST(QuizPeople, ShakingBlushingAndDuckingHaveTheirLimits)
{
    for (int i = 0; i < PR_PEOPLE; ++i) PR_init_people(i);
    people[2].pos = Vector2{828.0f, -24.0f};
    people[2].quake = true;
    people[2].tint = true;
    people[2].duck = true;
    for (int t = 0; t < 400; ++t) {
        PR_check_people();
        ASSERT_GE(people[2].s_pos.x, 825.0f);
        ASSERT_LE(people[2].s_pos.x, 830.0f);
        ASSERT_GE(people[2].s_pos.y, -24.0f);
        ASSERT_LE(people[2].s_pos.y, -19.0f);
    }
    EXPECT_FLOAT_EQ(people[2].tint_str, 0.75f);
    EXPECT_FLOAT_EQ(people[2].duck_pos, 240.0f);
    people[2].quake = false;
    PR_check_people();
    EXPECT_EQ(people[2].s_pos.x, 828.0f);
    EXPECT_EQ(people[2].s_pos.y, -24.0f);
}

// ---------------------------------------------------------------------------
// Quiz cues

TEST_F(ChannelFixture, QuizCuesSetTheirFieldAndABadRowIsLoggedAndFreed)
{
    PR_jump_to_stage(10);
    const struct {
        std::initializer_list<int> row;
        const char* logged;  // nullptr: a good row
    } cases[] = {
        {{4000, 10, 30, 0, 1, -4510}, nullptr},
        {{4000, 10, 30, 0, 3, 250}, nullptr},
        {{4000, 10, 30, 0, 4, 1, 2}, nullptr},
        {{4000, 10, 30, 0, 5, 2}, nullptr},
        {{4000, 10, 30, 0, 6, 2}, nullptr},
        {{4000, 10, 30, 0, 7, 0}, nullptr},
        {{4000, 10, 30, 0, 8, 3}, nullptr},
        {{4000, 10, 30, 0, 9, 1, 3}, nullptr},
        {{4000, 10, 30, 0, 10, 0, 5}, nullptr},
        {{4000, 10, 30, 0, 11, 0, 0}, nullptr},
        {{4000, 10, 30, 0, 4, 4, 2}, "[ ERROR ] : Person OOB in call to PR_check_cues. Person = 4"},
        {{4000, 10, 30, 0, 9, -1, 2}, "[ ERROR ] : Person OOB in call to PR_check_cues. Person = -1"},
        {{4000, 10, 30, 0, 0, 1}, "[ ERROR ] : Operation OOB in call to PR_check_cues. Operation = 0"},
        {{4000, 10, 30, 0, 12, 1, 1}, "[ ERROR ] : Operation OOB in call to PR_check_cues. Operation = 12"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const int slot = PR_get_free_cue();
        PR_push_cue(c.row);
        PR_check_cues();
        EXPECT_EQ(demo_vars.cues[slot][0], -1.0f) << "the slot is freed";
        const auto lines = log.lines();
        if (c.logged) {
            ASSERT_EQ(lines.size(), 1u) << log.text();
            EXPECT_EQ(lines[0], c.logged);
        } else {
            EXPECT_TRUE(lines.empty()) << log.text();
        }
    }
    EXPECT_EQ(demo_vars.geo_diff[0], -4510);
    EXPECT_EQ(demo_vars.geo_diff[2], 250);
    EXPECT_EQ(people[1].eyes, 2);
    EXPECT_TRUE(people[2].quake);
    EXPECT_TRUE(people[2].sweat);
    EXPECT_TRUE(people[0].tint);
    EXPECT_FLOAT_EQ(people[0].tint_str, 0.005f);
    EXPECT_TRUE(people[3].duck);
    EXPECT_EQ(people[1].mouth, 3);
    EXPECT_EQ(people[0].face, 5);
    EXPECT_FALSE(people[0].accessories);
    // The bad rows changed nobody.
    EXPECT_EQ(people[3].eyes, 0);
    EXPECT_EQ(people[1].face, 1);
}

TEST_F(ChannelFixture, AQuizCueReplacesAScoreChangeStillCounting)
{
    PR_jump_to_stage(10);
    PR_push_cue({4000, 10, 30, 100, 2, -12000});
    PR_push_cue({4000, 10, 30, 200, 2, 50});
    tick_at(30, 100);
    for (int t = 101; t < 200; ++t) tick_at(30, t);
    EXPECT_LT(demo_vars.geo_scores[1], 12000);
    EXPECT_NE(demo_vars.geo_diff[1], 0) << "still counting";
    tick_at(30, 200);  // the cue fires after the tick's counting step
    EXPECT_EQ(demo_vars.geo_diff[1], 50);
    const int shown = demo_vars.geo_scores[1];
    for (int t = 201; t < 400; ++t) tick_at(30, t);
    EXPECT_EQ(demo_vars.geo_diff[1], 0);
    EXPECT_EQ(demo_vars.geo_scores[1], shown + 50);
}

// ---------------------------------------------------------------------------
// Stage 10: the quiz show

TEST_F(ChannelFixture, TheQuizStartsWithItsScoresPeopleAndDecor)
{
    PR_jump_to_stage(10);
    const PR_demo_struct& d = demo_vars;
    EXPECT_EQ(d.geo_scores[0], 4510);
    EXPECT_EQ(d.geo_scores[1], 12000);
    EXPECT_EQ(d.geo_scores[2], 6510);
    EXPECT_EQ(d.geo_next, -1);
    EXPECT_EQ(d.geo_qa, -1);
    const float xs[PR_PEOPLE] = {60, 450, 828, 828};
    for (int i = 0; i < PR_PEOPLE; ++i) {
        EXPECT_EQ(people[i].pos.x, xs[i]);
        EXPECT_EQ(people[i].pos.y, -24.0f);
        EXPECT_EQ(people[i].face, i);
        EXPECT_TRUE(people[i].accessories);
    }
    EXPECT_EQ(people[PR_HOST].mouth_timer, 600);
    EXPECT_EQ(d.geo_slices[215][0], 215.0f);
    EXPECT_EQ(d.geo_slices[215][1], 800.0f);
    // The decor bars come from the reseeded generator: the same on every entry.
    float first[20][5];
    std::copy(&d.geo_bars[0][0], &d.geo_bars[0][0] + 100, &first[0][0]);
    for (int i = 0; i < 20; ++i) {
        EXPECT_LT(first[i][0], 1280.0f);
        EXPECT_LT(first[i][1], 720.0f);
        EXPECT_TRUE(first[i][2] == 0.0f || first[i][2] == 1.0f);
    }
    FR_seed_rand(999);
    PR_jump_to_stage(10);
    EXPECT_TRUE(std::equal(&first[0][0], &first[0][0] + 100, &d.geo_bars[0][0]));
}

TEST_F(ChannelFixture, TheQuizScriptFlipsOnceAStepsCountHasPassed)
{
    PR_jump_to_stage(10);
    const struct {
        int count, view, question, host_talk;
    } steps[] = {
        {1400, 2, -1, 360}, {2000, 1, 1, 0}, {2800, 3, 1, 0}, {3800, 1, 1, 0}, {4500, 3, 2, 0},
        {5400, 2, 2, 400},  {6200, 1, 2, 0}, {7200, 3, 3, 0}, {8200, 1, 3, 0},
    };
    int done = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step at " + std::to_string(s.count));
        PR_flags.scene_flip = -1;
        tick_at(30, s.count);
        EXPECT_EQ(PR_flags.scene_flip, -1) << "not before the count is passed";
        people[PR_HOST].mouth_timer = 0;
        tick_at(30, s.count + 1);
        EXPECT_EQ(PR_flags.scene_flip, 0);
        EXPECT_EQ(demo_vars.geo_next, s.view);
        EXPECT_EQ(demo_vars.geo_qa, s.question);
        // The people's tick follows the script's in the same logic tick.
        EXPECT_EQ(people[PR_HOST].mouth_timer, s.host_talk ? s.host_talk - 1 : 0);
        EXPECT_TRUE(timer[63].en);
        EXPECT_EQ(timer[63].acc, 0);
        tick_at(30, s.count + 2);
        EXPECT_EQ(demo_vars.geo_stage, ++done) << "each step fires once";
        demo_vars.geo_scene = s.view;  // as the flip's middle would
        demo_vars.geo_next = -1;
    }
    EXPECT_EQ(demo_vars.geo_stage, 9);
    tick_at(30, 11000);
    EXPECT_EQ(demo_vars.geo_stage, 9);
}

TEST_F(ChannelFixture, TheViewSwitchesAtTheFlipsMiddleAndAFlipToTheSameViewChangesNothing)
{
    PR_jump_to_stage(10);
    tick_at(30, 1401);
    ASSERT_EQ(demo_vars.geo_next, 2);
    FR_set_timer(60, 500);
    FR_set_timer(61, 500);
    int switched_at = -1;
    for (int step = 1; step <= 180 && switched_at < 0; ++step) {
        FR_internal_update_timers();
        PR_logic_tick();
        if (demo_vars.geo_scene == 2) switched_at = timer[63].acc;
    }
    EXPECT_EQ(switched_at, 90);
    EXPECT_EQ(demo_vars.geo_next, -1);
    EXPECT_LT(timer[60].acc, 10) << "the plasma restarts with the new view";
    EXPECT_LT(timer[61].acc, 10);

    // A flip that starts again before the last has finished restarts the transition.
    PR_flip_scene(2);
    EXPECT_EQ(timer[63].acc, 0);
    FR_set_timer(60, 500);
    for (int step = 0; step < 180; ++step) {
        FR_internal_update_timers();
        PR_logic_tick();
    }
    EXPECT_TRUE(timer[63].dn);
    EXPECT_EQ(demo_vars.geo_scene, 2);
    EXPECT_GE(timer[60].acc, 500) << "no switch, no restart";
    EXPECT_EQ(PR_flags.scene_flip, 0) << "the transition is drawn all the same";
}

TEST_F(ChannelFixture, TheQuizDecorMovesAndTheStageEndsWithItsClock)
{
    PR_jump_to_stage(10);
    tick_at(51, 170);
    EXPECT_EQ(demo_vars.geo_slices[5][0], 5.0f) << "the strips wait for timer 51 to pass 170";
    tick_at(51, 171);
    EXPECT_EQ(demo_vars.geo_slices[5][0], 7.0f);
    EXPECT_EQ(demo_vars.geo_slices[5][1], 797.0f);
    for (int i = 0; i < 300; ++i) PR_logic_tick();
    EXPECT_EQ(demo_vars.geo_slices[5][1], 0.0f);
    EXPECT_EQ(PR_flags.demo_stage, 10);
    finish(30);
    PR_logic_tick();
    EXPECT_EQ(PR_flags.demo_stage, 11);
}

}  // namespace
