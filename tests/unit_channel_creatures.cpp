// The quiz show (its people, score displays, view flips and cues) and the
// scripts of the creature stages: the pop-up tentacle's wipe, the tunnel of
// tentacles, the summoning and the desert of cats. Driven without a window:
// the stage clocks are set or stepped by hand and the logic tick runs as the
// show runs it.
#include <algorithm>
#include <cmath>
#include <set>

#include "support.h"

namespace {

// The saved driver is a member initializer, so it takes the driver in place before SetUp swaps in
// the silent one, and TearDown puts that same value back. The tentacles are freed there too, since
// a test may end in a stage that still holds some.
struct ChannelFixture : public ::testing::Test {
    FR_music_driver_struct saved_driver = FR_music_driver;

    void SetUp() override
    {
        FR_clear_variables();
        FR_music_driver = silent_music_driver();
        PR_set_soft_timers();
        PR_start_new_game(1);
        PR_flags.demo_stage = 0;
        // The generator is seeded last, so the draws a test makes start from the same point
        // however many the set-up itself used.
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
        // Only the last step is taken by hand, so a test need not run through the whole span. The
        // update names no slot, so other running clocks may move on a step as well.
        FR_set_timer(slot, timer[slot].span - 1);
        FR_internal_update_timers();
        // A fatal assertion in a helper leaves only the helper: on failure the calling test still
        // runs on from here.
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
    // The positive rows sit on both sides of each threshold, and the negative rows check that the
    // size of the change picks the step and its sign the direction. For example, 20 left moves the
    // score by 1, but 21 left moves it by 2, to 5002 with 19 still to count.
    const struct {
        int left, step;
    } cases[] = {
        {1, 1},       {20, 1},     {21, 2},     {50, 2},      {51, 4},     {100, 4},     {101, 8},
        {250, 8},     {251, 16},   {500, 16},   {501, 32},    {999, 32},   {1000, 64},   {1999, 64},
        {2000, 128},  {3999, 128}, {4000, 256}, {6999, 256},  {7000, 512}, {90000, 512}, {-1, -1},
        {-21, -2},    {-999, -32}, {-4510, -256}, {-12000, -512},
    };
    for (const auto& c : cases) {
        // Starting at 5000 keeps even the largest step of 512 well inside the display's range, so
        // clamping cannot disturb the step being measured. The neighbours have no change left and
        // must stay at 7.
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
    // The change must count out to zero even where the score is held at a limit; otherwise 99990
    // plus 100000 would never finish. By the steps tested above, a change of 777 takes 89 ticks: 9
    // of 32, 15 of 16, 19 of 8, 12 of 4, 15 of 2 and 19 of 1, landing exactly on 7287.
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
        // The bound of 100000 ticks turns a change that never reaches zero into a failed
        // expectation instead of an endless loop.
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
    // Every contestant has a change pending, so a bad slot that reached one of them would show: a
    // change of 50 would move a score to 102.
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
    // The blink count was frozen at 10 during the stare. Once the eyes are back to 0, a single
    // tick shuts them and takes the count to 9, which shows that none of the 3000 ticks before had
    // used it up.
    people[1].eyes = 0;
    PR_check_people();
    EXPECT_EQ(people[1].eyes, 1) << "the blink goes on";
    EXPECT_EQ(people[1].blink, 9);
    int blinks = 0;
    for (int t = 0; t < 3000; ++t) {
        PR_check_people();
        // The count passes 24 once in a blink, so this counts blinks and not ticks. The
        // interrupted blink resumes below 24 and is not included.
        if (people[1].blink == 24) ++blinks;  // the first tick of a blink
    }
    EXPECT_GT(blinks, 3);
}

TEST(QuizPeople, ABlinkShutsTheEyesForTwentyFourTicks)
{
    for (int i = 0; i < PR_PEOPLE; ++i) PR_init_people(i);
    // Setting the count by hand avoids waiting for a blink to begin. The next 24 ticks take it
    // from 25 to 1 with the eyes shut, and the tick that brings it to 0 opens them.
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
    // The timer drops before the mouth is looked at, so the first tick sees 359. The mouth may
    // change only on multiples of 5, from 355 down to 5, which makes 71 chances; the tick that
    // reaches 0 is checked separately because it closes the mouth.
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
    // The shake moves s_pos between 3 left and 2 right of pos, and up to 5 down, without altering
    // pos itself, so switching quake off brings s_pos back exactly. The 400 ticks are also long
    // enough for the blush and the duck to reach their ceilings of 0.75 and 240 and be seen to
    // stop there.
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
        // An initializer_list only refers to its values. They live as long as this array because
        // the rows are written directly in its braces; rows built elsewhere and copied in could be
        // left dangling.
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
        // The free slot is asked for before the push, because that is the slot the push will fill;
        // afterwards the call would give another one and the check for -1 would prove nothing.
        const int slot = PR_get_free_cue();
        PR_push_cue(c.row);
        // The cues run alone here, not in a whole logic tick. In a full tick the score display
        // would already be counting -4510 towards zero and the blush growing past 0.005, and the
        // exact values expected after the loop would not hold.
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
    // Operations 1 to 3 address a contestant's score directly, as operation minus one, while
    // operations 4 to 11 name the person in the next field. So operation 3 with 250 lands in
    // geo_diff[2], and operation 4 with 1 and 2 sets the eyes of person 1 to 2.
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
    // The third and fourth fields are the clock and the count at which the cue fires, here timer
    // 30 at 100 and at 200. Both cues aim at contestant 1, so the second finds the first one's
    // change unfinished.
    PR_push_cue({4000, 10, 30, 100, 2, -12000});
    PR_push_cue({4000, 10, 30, 200, 2, 50});
    tick_at(30, 100);
    // These 99 ticks take the change from 12000 to 104 left: 10 steps of 512, 12 of 256, 15 of
    // 128, 14 of 64, 16 of 32, 15 of 16 and 17 of 8. The gap between the two cues must stay short
    // enough for something to be left at 199.
    for (int t = 101; t < 200; ++t) tick_at(30, t);
    EXPECT_LT(demo_vars.geo_scores[1], 12000);
    EXPECT_NE(demo_vars.geo_diff[1], 0) << "still counting";
    tick_at(30, 200);  // the cue fires after the tick's counting step
    EXPECT_EQ(demo_vars.geo_diff[1], 50);
    // The remainder of the old change is dropped, not added to the new one, so the score must end
    // 50 above what it shows now and not 50 above zero.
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
    // A different seed is set before entering again; equal bars then prove that the stage seeds
    // the generator itself rather than depending on the state it was left in.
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
        // The flag is put back to -1 before each step, so the 0 seen later can only come from that
        // step's own flip.
        PR_flags.scene_flip = -1;
        tick_at(30, s.count);
        EXPECT_EQ(PR_flags.scene_flip, -1) << "not before the count is passed";
        // The host's talking time is cleared so that what remains after the tick is this step's
        // doing. Steps with a host_talk of 0 must leave it at 0.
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
    // A count far beyond the last step must not advance the script past its nine steps.
    tick_at(30, 11000);
    EXPECT_EQ(demo_vars.geo_stage, 9);
}

TEST_F(ChannelFixture, TheViewSwitchesAtTheFlipsMiddleAndAFlipToTheSameViewChangesNothing)
{
    PR_jump_to_stage(10);
    // Timer 30 starts just past the first step. The 90 steps to the switch and the 180 after it
    // bring it to 1671 at most, short of the next step at 2000, so no scripted flip interferes.
    tick_at(30, 1401);
    ASSERT_EQ(demo_vars.geo_next, 2);
    // Both plasma clocks are set far from zero, so a restart shows as a small count and its
    // absence as 500 or more.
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
    // Timer 51 stays at 171 because nothing steps it, so the strips move on every tick. At 3 a
    // tick a height of 800 is used up in 267 ticks, so reading exactly 0 after 300 more shows that
    // it stops there and does not go negative.
    for (int i = 0; i < 300; ++i) PR_logic_tick();
    EXPECT_EQ(demo_vars.geo_slices[5][1], 0.0f);
    EXPECT_EQ(PR_flags.demo_stage, 10);
    finish(30);
    PR_logic_tick();
    EXPECT_EQ(PR_flags.demo_stage, 11);
}

// ---------------------------------------------------------------------------
// Stage 11: the pop-up tentacle and its wipe

TEST_F(ChannelFixture, TheWipeStartsOnceWhenTimer52EndsAndHandsOverAtCount285)
{
    PR_jump_to_stage(11);
    tick_at(52, 1199);
    EXPECT_FALSE(timer[56].en) << "the wipe waits for timer 52";
    finish(52);
    PR_logic_tick();
    EXPECT_EQ(demo_vars.bubble_scroll, -720.0f * 1.4f);
    EXPECT_TRUE(timer[56].en);
    EXPECT_EQ(timer[56].acc, 0);
    // A second tick of the same frame: the timer has not stepped yet, and the
    // wipe (with its sound) does not start again.
    PR_logic_tick();
    // A second start would have set the scroll back to -1008. Instead it has risen by one step to
    // -992, although timer 52 is still done and timer 56 still stands at 0.
    EXPECT_EQ(demo_vars.bubble_scroll, -720.0f * 1.4f + 16.0f);
    float last = demo_vars.bubble_scroll;
    while (timer[56].acc < 284) {
        FR_internal_update_timers();
        PR_logic_tick();
        ASSERT_EQ(demo_vars.bubble_scroll, last + 16.0f);
        last = demo_vars.bubble_scroll;
        ASSERT_EQ(PR_flags.demo_stage, 11);
    }
    FR_internal_update_timers();
    PR_logic_tick();
    EXPECT_EQ(PR_flags.demo_stage, 12);
    EXPECT_EQ(demo_vars.lurve_stage, 0);
    PR_logic_tick();
    // Two rises of 16 since the last reading: one on the tick that handed over to stage 12 and one
    // in the tunnel. The scroll is carried across the change, 3552 to 3568 to 3584, and must not
    // be reset on entry.
    EXPECT_EQ(demo_vars.bubble_scroll, last + 32.0f) << "the wipe rises on in the tunnel";
}

// ---------------------------------------------------------------------------
// Stage 12: the tunnel of tentacles

TEST_F(ChannelFixture, TunnelTentaclesFlyOutAgainUntilTheClockEndsThenRetireForGood)
{
    PR_jump_to_stage(12);
    ASSERT_EQ(PR_count_tentacles(), 192);
    EXPECT_EQ(demo_vars.lurve_kill, 0);
    ARM_tentacle* t = tentacles[0];  // ring 0 starts at the centre
    ASSERT_EQ(t->i_data[0], 0);
    for (int i = 0; i < 240; ++i) PR_logic_tick();
    EXPECT_EQ(t->i_data[0], 240);
    // The zoom is worked out from the count before it is raised, so the tick that leaves the count
    // at 240 used 239. The next tick uses 240, giving the full 2.0, then starts the count over and
    // raises it to 1.
    EXPECT_FLOAT_EQ(t->zoom, FR_rescale(239.0f, 0.0f, 240.0f, 0.25f, 2.0f));
    PR_logic_tick();
    EXPECT_EQ(t->i_data[0], 1) << "out again from the centre";
    EXPECT_FLOAT_EQ(t->zoom, 2.0f);
    EXPECT_EQ(PR_count_tentacles(), 192);

    finish(32);
    std::set<int> freed;
    int ticks = 0;
    while (PR_flags.demo_stage == 12 && ticks < 1000) {
        const int before = PR_count_tentacles();
        ASSERT_GT(before, 0) << "the stage ends on the tick the last one retires";
        PR_logic_tick();
        ++ticks;
        // The tick may have moved on to stage 13, where lurve_kill is 0 again and the slots may
        // hold that stage's own tentacles, so the checks below apply only while the tunnel lasts.
        if (PR_flags.demo_stage != 12) break;
        EXPECT_EQ(demo_vars.lurve_kill, 1);
        for (int slot = 0; slot < PR_MAX_TENTACLES; ++slot) {
            if (tentacles[slot] == nullptr) {
                freed.insert(slot);
            } else {
                ASSERT_EQ(freed.count(slot), 0u) << "slot " << slot << " came back";
            }
        }
    }
    EXPECT_EQ(PR_flags.demo_stage, 13);
    // Once the clock has ended, a tentacle retires where it would otherwise set out again. One
    // that has only just started needs its whole flight of 240 ticks first, which sets the limit.
    EXPECT_LE(ticks, 241);
    EXPECT_EQ(demo_vars.lurve_kill, 0);
}

TEST_F(ChannelFixture, AnEmptyTunnelWaitsForItsClock)
{
    PR_jump_to_stage(12);
    PR_free_all_tentacles();
    // Having no tentacles left is not enough to end the stage: the clock must have ended too.
    // Without that condition a tunnel emptied early would be cut short.
    for (int i = 0; i < 50; ++i) tick_at(32, 4000 + i);
    EXPECT_EQ(PR_flags.demo_stage, 12);
    finish(32);
    PR_logic_tick();
    EXPECT_EQ(PR_flags.demo_stage, 13);
}

// ---------------------------------------------------------------------------
// Stage 13: the summoning

TEST_F(ChannelFixture, TheSummoningWalksItsScriptAndEntersTheGameTitle)
{
    PR_jump_to_stage(13);
    PR_free_all_tentacles();
    // A god of our own, so the script's behaviours can be seen on it.
    const int god = spawn_actor(500.0f, 500.0f, 0.0f, 0.0f);
    ASSERT_GE(god, 0);
    actors[god].type = 14;
    demo_vars.dagon = god;
    // The script moves at most one stage per tick, so some counts appear twice: at 501 the first
    // tick goes from 0 to 1 and the second from 1 to 2, starting pop-up 5. Most steps wait until
    // their count is passed, but 4500 and 6600 act on the count itself.
    const struct {
        int t57;
        int stage;  // dagon_stage after the tick
        int popup;  // the pop-up's message after the tick, -1: none started
    } steps[] = {
        {500, 0, -1},   {501, 1, -1},   {501, 2, 5},    {750, 2, -1},   {751, 3, -1},   {1601, 4, -1},
        {1601, 5, 6},   {2400, 5, -1},  {2401, 6, -1},  {2401, 7, -1},  {3000, 7, -1},  {3001, 8, -1},
        {3001, 9, 7},   {3801, 10, -1}, {3801, 11, 8},  {4499, 11, -1}, {4500, 12, -1}, {6599, 12, -1},
        {6600, 13, -1},
    };
    for (const auto& s : steps) {
        // The message is cleared before each tick, so a pop-up from an earlier row cannot be taken
        // for one started now.
        pop_up.message = -1;
        tick_at(57, s.t57);
        ASSERT_EQ(demo_vars.dagon_stage, s.stage) << "t57 " << s.t57;
        EXPECT_EQ(pop_up.message, s.popup) << "t57 " << s.t57;
    }
    EXPECT_GE(BE_check_behavior(god, BE_ID_SINK), 0) << "the god rises";
    EXPECT_GE(BE_check_behavior(god, BE_ID_MODIFY_SHADER), 0);
    EXPECT_GE(BE_check_behavior(god, BE_ID_HUE_SHIFT), 0);
    // "A FEW WEEKS LATER..." until timer 33 passes 7600.
    FR_set_timer(57, 7000);
    tick_at(33, 7600);
    EXPECT_EQ(PR_flags.demo_stage, 13);
    tick_at(33, 7601);
    EXPECT_EQ(PR_flags.demo_stage, 16);
}

TEST_F(ChannelFixture, AfterALongStallTheSummoningSkipsTheIslandsMove)
{
    PR_jump_to_stage(13);
    demo_vars.dagon = -1;  // no god: nothing reads the slot
    demo_vars.dagon_stage = 11;
    const float offset = demo_vars.island_offset;
    const float tilt = demo_vars.island_tilt;
    LogCapture log;
    // The script is still at 11 though the count is 700 past the 4500 that would lead to 12. It
    // goes straight to 13, and the later tick at 5300 shows that the island is not moved
    // afterwards either. With dagon at -1, any use of it as an actor slot would show up in the
    // log.
    tick_at(57, 5200);
    EXPECT_EQ(demo_vars.dagon_stage, 13);
    tick_at(57, 5300);
    EXPECT_EQ(demo_vars.island_offset, offset);
    EXPECT_EQ(demo_vars.island_tilt, tilt);
    EXPECT_EQ(log.text().find("OOB"), std::string::npos) << log.text();
}

TEST_F(ChannelFixture, BubblesRiseOnlyFromLiveAnchorsInView)
{
    PR_jump_to_stage(13);
    PR_free_all_tentacles();
    demo_vars.dagon_spawner = 0;
    const int anchor = spawn_actor(480.0f, 470.0f, 0.0f, 0.0f);
    ASSERT_GE(anchor, 0);
    actors[anchor].type = 69;
    // The view test reads the screen position in the snapshot, which is filled in by hand here.
    snapshot[anchor].scr_p = Vector2{640.0f, 360.0f};
    const int gone = spawn_actor(100.0f, 100.0f, 0.0f, 0.0f);
    const int away = spawn_actor(300.0f, 300.0f, 0.0f, 0.0f);
    ASSERT_GE(gone, 0);
    ASSERT_GE(away, 0);
    snapshot[gone].scr_p = Vector2{640.0f, 360.0f};
    // The actor is destroyed after its snapshot was placed mid-screen, so only its being gone can
    // rule it out, not its position.
    FR_destroy_actor(gone);
    actors[away].type = 69;
    snapshot[away].scr_p = Vector2{-400.0f, 360.0f};
    // One usable anchor and four that must give nothing: destroyed, out of view, and a slot below
    // and one above the valid range. Each tentacle keeps its anchor's actor slot in i_data[0].
    const int anchors[] = {anchor, gone, away, -1, FR_MAX_ACTORS};
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(PR_new_tentacle(i * 10, 0.0f, 0.0f, 0.0f), i * 10);
        tentacles[i * 10]->i_data[0] = anchors[i];
    }
    demo_vars.dagon_stage = 7;
    LogCapture log;
    for (int t = 0; t < 6000; ++t) {
        tick_at(57, 2500);
        demo_vars.dagon_stage = 7;
    }
    int bubbles = 0;
    for (const FR_actor_struct& a : actors) {
        if (a.type != 2) continue;
        ++bubbles;
        // The anchors stand at x 480, 100 and 300, so a tolerance of 50 is wide enough for scatter
        // and still tells the good one from the others.
        EXPECT_NEAR(a.pos.x, 480.0f, 50.0f) << "from the live anchor in view";
    }
    EXPECT_GT(bubbles, 0);
    EXPECT_EQ(log.text().find("OOB"), std::string::npos) << log.text();
    EXPECT_FALSE(PR_in_3D_view(away));
    EXPECT_TRUE(PR_in_3D_view(anchor));
}

TEST(InView, TheScreenWidenedSidewaysOnly)
{
    // The limits are exclusive: x lies between -300 and 1580, which is the 1280-pixel width with
    // 300 added on each side, and y between 0 and 720 with nothing added.
    const struct {
        float x, y;
        bool in;
    } cases[] = {
        {-299.0f, 10.0f, true},  {-300.0f, 10.0f, false}, {1579.0f, 10.0f, true}, {1580.0f, 10.0f, false},
        {640.0f, 0.0f, false},   {640.0f, 0.5f, true},    {640.0f, 719.5f, true}, {640.0f, 720.0f, false},
    };
    FR_clear_variables();
    for (const auto& c : cases) {
        snapshot[5].scr_p = Vector2{c.x, c.y};
        EXPECT_EQ(PR_in_3D_view(5), c.in) << c.x << ", " << c.y;
    }
    LogCapture log;
    EXPECT_FALSE(PR_in_3D_view(-1));
    EXPECT_FALSE(PR_in_3D_view(FR_MAX_ACTORS));
    EXPECT_EQ(log.lines().size(), 4u) << log.text();
}

// ---------------------------------------------------------------------------
// Stage 15: the desert of cats

TEST_F(ChannelFixture, TheDesertSetsUpItsArchOfCatsAndTheirPlacesInTheCrowd)
{
    PR_jump_to_stage(15);
    const PR_demo_struct& d = demo_vars;
    EXPECT_EQ(d.meow_decomp, 12);
    EXPECT_EQ(d.meow_sink, 400.0f);
    EXPECT_FLOAT_EQ(d.meow_arc[0][0], 679.0f) << "the arch passes through its base";
    EXPECT_FLOAT_EQ(d.meow_arc[0][1], 0.0f);
    EXPECT_EQ(count_type(31), 24) << "two rings of twelve desert folk";
    EXPECT_GE(count_type(34), 1) << "around the thumper";
    int per_point[12] = {};
    for (const FR_actor_struct& a : actors) {
        if (a.type != 32) continue;
        // A cat's id is the arch point it rides on and indexes per_point below, so the range is
        // asserted first. Twelve points with 100 cats each make 1200.
        ASSERT_GE(a.id, 0);
        ASSERT_LT(a.id, 12);
        ++per_point[a.id];
        EXPECT_LE(std::hypot(a.seq_vars[0], a.seq_vars[1]), 17.0f);
        EXPECT_GE(a.target.z, -100.0f);
        EXPECT_LT(a.target.z, 500.0f);
        EXPECT_GT(a.target.x, 640.0f - 176.0f);
        EXPECT_LT(a.target.x, 640.0f + 176.0f);
    }
    for (int l = 0; l < 12; ++l) EXPECT_EQ(per_point[l], 100) << "arch point " << l;
}

TEST_F(ChannelFixture, CatsLetGoOfTheArchFromTheHighestPointDown)
{
    PR_jump_to_stage(15);
    demo_vars.meow_stage = 4;
    int first_free_tick[12];
    std::fill(first_free_tick, first_free_tick + 12, -1);
    for (int t = 2400; t <= 2950; ++t) {
        // The cats move before the script lowers meow_decomp in the same tick.
        const int decomp = demo_vars.meow_decomp;
        tick_at(36, t);
        for (const FR_actor_struct& a : actors) {
            if (a.type != 32) continue;
            if (a.id < decomp) {
                ASSERT_EQ(a.state, 0) << "a cat below meow_decomp keeps riding";
            } else {
                ASSERT_NE(a.state, 0);
            }
            if (a.state != 0 && first_free_tick[a.id] < 0) first_free_tick[a.id] = t;
        }
    }
    EXPECT_EQ(demo_vars.meow_decomp, 0);
    for (int l = 0; l < 12; ++l) ASSERT_GE(first_free_tick[l], 2500) << "point " << l;
    for (int l = 0; l + 1 < 12; ++l) EXPECT_GE(first_free_tick[l], first_free_tick[l + 1]) << "point " << l;
    // The comparison between neighbours allows equal ticks, so on its own it would pass if all
    // points let go together. This strict one demands that the release really spreads over time.
    EXPECT_GT(first_free_tick[0], first_free_tick[11]);
}

TEST_F(ChannelFixture, FallenCatsLandWalkToTheirPlaceAndPace)
{
    PR_jump_to_stage(15);
    // The stage's own cats are removed so that one cat, placed by hand, can be followed through
    // falling (state 1), walking (2) and pacing (3).
    FR_destroy_actor_type(32);
    const int cat = spawn_actor(0.0f, 0.0f, 0.0f, 0.0f);
    FR_actor_struct& a = actors[cat];
    a.type = 32;
    a.state = 1;
    a.pos = Vector3{700.0f, 50.0f, 200.0f};
    a.path = Vector3{0.25f, 0.0f, -1.0f};
    a.target = Vector3{600.0f, 0.0f, 300.0f};
    int t = 0;
    while (a.state == 1 && t < 1000) {
        PR_logic_tick();
        ++t;
    }
    ASSERT_EQ(a.state, 2);
    EXPECT_EQ(a.pos.y, 0.0f);
    EXPECT_EQ(a.facing, 2) << "it faces the way it walks";
    // The tick count carries over from the fall, so 2000 limits both phases together and a cat
    // that never arrives fails the assertion below instead of hanging the test.
    while (a.state == 2 && t < 2000) {
        PR_logic_tick();
        ++t;
    }
    ASSERT_EQ(a.state, 3);
    EXPECT_NEAR(a.pos.x, 600.0f, 10.0f);
    EXPECT_NEAR(a.pos.z, 300.0f, 10.0f);
}

TEST_F(ChannelFixture, TheDesertWalksItsScriptAndEntersTheGeometry)
{
    PR_jump_to_stage(15);
    const struct {
        int t;
        int stage;  // meow_stage after the tick
    } steps[] = {
        {450, 0},  {600, 0},  {601, 1},  {1500, 1}, {1501, 2}, {1502, 3}, {2200, 3},
        {2201, 4}, {3000, 4}, {3001, 5}, {3800, 5}, {3801, 6}, {4600, 6}, {4601, 7}, {5999, 7},
    };
    // As in the summoning, one tick advances the script by at most one stage. That is why 1501 and
    // 1502 differ: the first starts a light quake of 10, the second the strong one of 40 together
    // with the spawner and the tossing.
    for (const auto& s : steps) {
        tick_at(36, s.t);
        ASSERT_EQ(demo_vars.meow_stage, s.stage) << "t " << s.t;
        if (s.t == 450) {
            EXPECT_FLOAT_EQ(demo_vars.meow_sequencer, 0.5f);
        }
        if (s.t == 1501) {
            EXPECT_EQ(FR_flags.quake_magnitude, 10);
        }
        if (s.t == 1502) {
            EXPECT_EQ(demo_vars.meow_spawner, 1);
            EXPECT_EQ(FR_flags.quake_magnitude, 40);
            for (int i = 0; i < FR_MAX_ACTORS; ++i)
                if (actors[i].type == 31 || actors[i].type == 34) {
                    // A result of zero or more means the actor carries the behaviour. The loop
                    // goes by slot and not by reference because the lookup takes an actor's slot.
                    EXPECT_GE(BE_check_behavior(i, BE_ID_TOSSER), 0) << "actor " << i;
                }
        }
        if (s.t == 3001) {
            EXPECT_EQ(demo_vars.meow_spawner, 0);
        }
        if (s.t == 4601) {
            EXPECT_EQ(count_type(32), 0);
        }
    }
    // The script's last stage lasts through 5999, and the count of 6000 itself leaves the desert.
    // The 7 here is the demo stage entered next, not the meow_stage of 7 in the table.
    tick_at(36, 6000);
    EXPECT_EQ(PR_flags.demo_stage, 7);
}

}  // namespace
