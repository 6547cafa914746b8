// The whole show driven frame by frame without a window, at exactly 60
// frames per second of show time: the order of the stages, how long each one
// lasts, when the game's title is reached, and the timeline's cues firing
// once each, at their counts, in slot order.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "support.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct StageEntry {
    int stage;
    int frame;      // frames since the first stage was entered
    int clock;      // the running clock (timer 147) in soft-timer steps
};

struct FiredCue {
    int slot;
    int stage;
    int timer;
    int trigger;
    int count;  // the timer's count on the tick it fired
    int tick;
};

class ShowRun : public ::testing::Test {
protected:
    FR_music_driver_struct saved_driver = FR_music_driver;

    void SetUp() override
    {
        FR_clear_variables();
        FR_music_driver = silent_music_driver();
        FR_seed_rand(1);
        PR_seed_variables();
        PR_set_soft_timers();
        // The main loop's preparation for the show.
        PR_start_new_game(1);
        PR_push_timeline();
        PR_flags.demo_stage = 0;
        PR_flags.h_hold = -1;
        PR_flags.v_hold = -1;
        PR_flags.scene_flip = -1;
    }
    void TearDown() override { FR_music_driver = saved_driver; }

    // One frame: the soft timers, then as many logic ticks as 1/60 s calls for.
    static void frame()
    {
        FR_flags.global_speed = 1.0f;
        FR_update_timers_by(FRAME);
        PR_check_delta_updates_by(FRAME);
    }

    // Plays the show from the entry of stage 1 until stage `last` is entered
    // (or a frame limit), recording every entry and every timeline row that
    // fires. A row fires when its slot empties while its stage is current.
    void play_until(int last, std::vector<StageEntry>* entries, std::vector<FiredCue>* fired)
    {
        PR_next_stage();
        entries->push_back({PR_flags.demo_stage, 0, timer[147].acc});
        float before[PR_MAX_CUES][4];
        const auto remember = [&] {
            for (int i = 0; i < PR_MAX_CUES; ++i)
                for (int c = 0; c < 4; ++c) before[i][c] = demo_vars.cues[i][c];
        };
        remember();
        const int limit = 60 * 60 * 8;  // eight minutes
        for (int f = 1; f <= limit && PR_flags.demo_stage != last; ++f) {
            const int stage = PR_flags.demo_stage;
            const unsigned tick = FR_flags.time_stamp;
            frame();
            for (int i = 0; i < PR_MAX_CUES; ++i) {
                if (!(before[i][0] > 0.0f) || demo_vars.cues[i][0] > 0.0f) continue;
                const int t = static_cast<int>(before[i][2]);
                fired->push_back({i, static_cast<int>(before[i][1]), t, static_cast<int>(before[i][3]),
                                  t >= 0 && t < FR_MAX_TIMERS ? timer[t].acc : -1, static_cast<int>(tick)});
                // (A stage's script may end it in this frame: the cues check
                // the new stage on the same tick.)
                const int row_stage = static_cast<int>(before[i][1]);
                EXPECT_TRUE(row_stage == stage || row_stage == PR_flags.demo_stage)
                    << "slot " << i << " of stage " << row_stage << " fired in stage " << stage;
            }
            remember();
            if (PR_flags.demo_stage != entries->back().stage) entries->push_back({PR_flags.demo_stage, f, timer[147].acc});
        }
    }
};

TEST_F(ShowRun, StagesFollowTheShowsOrderAndLastTheirLengths)
{
    std::vector<StageEntry> entries;
    std::vector<FiredCue> fired;
    play_until(16, &entries, &fired);

    // Each stage's length in seconds, from its end rule: the stage clock's
    // count at 200 steps per second (plus the wipe of stage 11 and the
    // retirement of the tentacles in stage 12, which run on other clocks).
    const struct {
        int stage;
        double seconds, tolerance;
    } expected[] = {
        {1, 28.0, 0.2},   // timer 21 passes 5600 once the title card is done
        {2, 16.5, 0.2},   // 2200, then 1100 of the logo phase
        {3, 33.5, 0.2},   // 6700
        {4, 16.0, 0.2},   // 3200
        {5, 30.0, 0.2},   // timer 25 done (6000)
        {6, 25.0, 0.2},   // timer 26 done (5000)
        {15, 30.0, 0.2},  // 6000
        {7, 57.5, 0.2},   // timer 27 done (11500), noticed on every third tick
        {8, 20.0, 0.2},   // timer 28 done (4000)
        {9, 2.5, 0.2},    // timer 29 done (500)
        {10, 55.5, 0.2},  // timer 30 done (11100)
        {11, 7.4, 0.3},   // timer 52 (1200), then the wipe's 285 steps
        {12, 28.4, 1.5},  // timer 32 (4900), then the last tentacles fly out
        {13, 38.0, 0.2},  // timer 33 passes 7600
    };
    std::string played;
    for (const StageEntry& e : entries)
        played += " " + std::to_string(e.stage) + "@" + std::to_string(e.frame / 60.0).substr(0, 6) + "s";
    ASSERT_EQ(entries.size(), std::size(expected) + 1) << "the show did not reach the game's title:" << played;
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("stage " + std::to_string(expected[i].stage));
        EXPECT_EQ(entries[i].stage, expected[i].stage);
        const double seconds = (entries[i + 1].frame - entries[i].frame) / 60.0;
        EXPECT_NEAR(seconds, expected[i].seconds, expected[i].tolerance);
    }
    EXPECT_EQ(entries.back().stage, 16);

    // From the first stage to the game's title: 6:29 of show time; with the
    // boot's loading and its 0.9 s settle before it, about 6:35 after launch.
    const double show_seconds = entries.back().frame / 60.0;
    EXPECT_NEAR(show_seconds, 389.0, 2.0);
    // The running clock counts the same time in soft-timer steps.
    EXPECT_NEAR((entries.back().clock - entries.front().clock) / 200.0, show_seconds, 0.1);
}

TEST_F(ShowRun, EveryTimelineRowFiresOnceAtItsCountInSlotOrder)
{
    // The rows the timeline plants, before any stage adds its own.
    // (Slots freed on firing are taken again by cues the stages add, so a
    // row is known by its slot and its stage, timer and count.)
    std::map<int, std::array<int, 3>> planted;
    for (int i = 0; i < PR_MAX_CUES; ++i)
        if (demo_vars.cues[i][0] > 0.0f)
            planted[i] = {static_cast<int>(demo_vars.cues[i][1]), static_cast<int>(demo_vars.cues[i][2]),
                          static_cast<int>(demo_vars.cues[i][3])};
    ASSERT_EQ(static_cast<int>(planted.size()), PR_timeline_length());

    std::vector<StageEntry> entries;
    std::vector<FiredCue> fired;
    play_until(16, &entries, &fired);

    std::map<int, int> times_fired;
    for (const FiredCue& c : fired) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + ", stage " + std::to_string(c.stage) + ", trigger " +
                     std::to_string(c.trigger));
        const auto row = planted.find(c.slot);
        const std::array<int, 3> key = {c.stage, c.timer, c.trigger};
        if (row != planted.end() && row->second == key) ++times_fired[c.slot];
        // Due on the first tick its clock reached the count: a frame holds
        // at most four soft-timer steps.
        EXPECT_GE(c.count, c.trigger);
        EXPECT_LT(c.count, c.trigger + 4);
    }
    // Rows due on the same tick fire in slot order.
    for (size_t i = 1; i < fired.size(); ++i) {
        if (fired[i].tick == fired[i - 1].tick) {
            EXPECT_GT(fired[i].slot, fired[i - 1].slot);
        }
    }

    // What is left planted at the game's title: the game's own rows (stages
    // 16 and 14, not reached yet) and the three menu rows of stage 4, which
    // ends at 3200 before their counts 3500, 3800 and 4100.
    std::vector<int> stage_4_left;
    for (const auto& [i, key] : planted) {
        const float* row = demo_vars.cues[i];
        if (times_fired[i] == 0) {
            ASSERT_GT(row[0], 0.0f) << "slot " << i << " was freed without firing";
            const int stage = static_cast<int>(row[1]);
            EXPECT_TRUE(stage == 4 || stage == 14 || stage == 16) << "slot " << i << " of stage " << stage << " never fired";
            if (stage == 4) stage_4_left.push_back(static_cast<int>(row[3]));
            const std::array<int, 3> now = {stage, static_cast<int>(row[2]), static_cast<int>(row[3])};
            EXPECT_EQ(now, key);
        } else {
            EXPECT_EQ(times_fired[i], 1) << "slot " << i;
        }
    }
    std::sort(stage_4_left.begin(), stage_4_left.end());
    EXPECT_EQ(stage_4_left, (std::vector<int>{3500, 3800, 4100}));
}

}  // namespace
