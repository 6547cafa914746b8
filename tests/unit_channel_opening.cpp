// The opening stages' scripts (introduction .. test pattern), driven without a
// window: a music driver that plays nothing, the soft timers stepped by hand.
#include <algorithm>
#include <cmath>
#include <utility>

#include "support.h"

namespace {

// What the music driver was asked to do to each slot's gain.
std::vector<std::pair<int, float>> volume_calls;

struct OpeningFixture : public ::testing::Test {
    FR_music_driver_struct saved_driver = FR_music_driver;

    void SetUp() override
    {
        FR_clear_variables();
        demo_vars = PR_demo_struct{};
        FR_seed_rand(1234);
        volume_calls.clear();
        FR_music_driver = silent_music_driver();
        FR_music_driver.set_volume = [](int slot, float v) { volume_calls.emplace_back(slot, v); };
        for (auto& row : tap_rebuff)
            for (auto& v : row) v.store(0.0f);
        PR_set_soft_timers();
        PR_start_new_game(1);
        PR_flags.demo_stage = 0;
    }
    void TearDown() override { FR_music_driver = saved_driver; }

    // One 60 Hz frame of the real order: 3 or 4 timer steps, then one logic tick.
    static void tick()
    {
        FR_update_timers_by(1.0f / 60.0f);
        PR_logic_tick();
    }
    // One timer step, then one logic tick: every completion is seen on its own step.
    static void step()
    {
        FR_internal_update_timers();
        PR_logic_tick();
    }
};

TEST_F(OpeningFixture, AFadeLastsOnlyTheTicksThatSetItAndKeepsItsColour)
{
    // At these counts the stage's script sets no fade of its own.
    const struct {
        int stage, clock, count;
    } quiet[] = {{2, 22, 500}, {3, 23, 3000}, {5, 25, 100}, {6, 26, 100}, {8, 28, 100}, {9, 29, 100}};
    for (const auto& q : quiet) {
        SCOPED_TRACE("stage " + std::to_string(q.stage));
        PR_jump_to_stage(q.stage);
        demo_vars.boot_stage = 1;  // the prologue's logo phase
        timer[q.clock].acc = q.count;
        PR_flags.force_fade = 0.7f;
        PR_flags.force_color = Color{200, 10, 10, 255};
        PR_check_channel_logic();
        EXPECT_EQ(PR_flags.force_fade, 0.0f);
        EXPECT_EQ(PR_flags.force_color.r, 200);
    }
    // The island's fade to black is set again on every tick it covers.
    PR_jump_to_stage(3);
    timer[23].acc = 6600;
    PR_check_channel_logic();
    EXPECT_NEAR(PR_flags.force_fade, 0.5f, 1e-4f);
    EXPECT_EQ(PR_flags.force_color.r, 0);
    EXPECT_EQ(PR_flags.force_color.a, 255);
    PR_check_channel_logic();
    EXPECT_NEAR(PR_flags.force_fade, 0.5f, 1e-4f);
}

TEST_F(OpeningFixture, IntroductionTypesALetterPerCompletionOfTimerTwelveAndPausesBetweenLines)
{
    PR_jump_to_stage(1);
    std::vector<int> letter_steps[3];
    int shown[3] = {0, 0, 0};
    bool rolled_when_line_1_ended = false;
    for (int s = 1; s <= 4000 && demo_vars.intro_stage < 3; ++s) {
        step();
        for (int k = 0; k < 3; ++k)
            while (shown[k] < demo_vars.intro_str[k]) {
                ++shown[k];
                letter_steps[k].push_back(s);
            }
        if (demo_vars.intro_stage == 2 && letter_steps[2].empty()) rolled_when_line_1_ended = PR_flags.h_hold == 1;
    }
    ASSERT_EQ(demo_vars.intro_stage, 3);
    ASSERT_EQ(letter_steps[0].size(), 22u);
    ASSERT_EQ(letter_steps[1].size(), 25u);
    ASSERT_EQ(letter_steps[2].size(), 23u);
    // Timer 12 completes after its 20-step prescaler and one count.
    for (int k = 0; k < 3; ++k)
        for (size_t i = 1; i < letter_steps[k].size(); ++i)
            EXPECT_EQ(letter_steps[k][i] - letter_steps[k][i - 1], 21) << "line " << k << " letter " << i;
    // Between lines the count climbs from -8 to 1: nine completions of the prescaler.
    EXPECT_EQ(letter_steps[1].front() - letter_steps[0].back(), 9 * 21);
    EXPECT_EQ(letter_steps[2].front() - letter_steps[1].back(), 9 * 21);
    EXPECT_TRUE(rolled_when_line_1_ended) << "the horizontal roll starts with the third line";
    // A letter gathers at 0.025 a tick: the first is whole, the last has begun.
    EXPECT_FLOAT_EQ(demo_vars.intro_alpha[0][0], 1.0f);
    EXPECT_GT(demo_vars.intro_alpha[2][22], 0.0f);
    EXPECT_LT(demo_vars.intro_alpha[2][22], 1.0f);
    EXPECT_EQ(demo_vars.intro_alpha[2][23], 0.0f);
}

TEST_F(OpeningFixture, IntroductionGathersTwelveLettersIntoTheTitleCardAndFadesTheRest)
{
    PR_jump_to_stage(1);
    for (int i = 0; i < 5000 && demo_vars.intro_stage < 8; ++i) tick();
    ASSERT_EQ(demo_vars.intro_stage, 8);
    std::vector<std::pair<float, int>> row;  // (x, slot) of the title letters
    int fading = 0;
    for (int i = 0; i < 70; ++i) {
        const int slot = demo_vars.intro_act[i];
        ASSERT_GT(slot, 0) << "letter " << i;
        const FR_actor_struct& a = actors[slot];
        if (a.type == 4) row.emplace_back(a.pos.x, slot);
        else if (a.behavior[0] == BE_ID_FADE && a.b_vars[0][0] == -0.01f) ++fading;
    }
    EXPECT_EQ(fading, 58);
    ASSERT_EQ(row.size(), 12u);
    std::sort(row.begin(), row.end());
    std::string card;
    for (size_t j = 0; j < row.size(); ++j) {
        const FR_actor_struct& a = actors[row[j].second];
        card += static_cast<char>(a.frame_x);
        EXPECT_NEAR(a.pos.x, 360.0f + 48.0f * j, 0.01f);
        EXPECT_NEAR(a.pos.y, 350.0f, 0.01f);
        EXPECT_FLOAT_EQ(a.seq_vars[1], 35.0f);
        // Eight letters in cyan, four in orange.
        if (j < 8) {
            EXPECT_LT(a.tint.r, 40);
            EXPECT_GT(a.tint.b, 240);
        } else {
            EXPECT_GT(a.tint.r, 200);
            EXPECT_LT(a.tint.b, 20);
        }
    }
    EXPECT_EQ(card, "DEVILISHTELE");
}

TEST_F(OpeningFixture, IntroductionRunsToItsEndWhenThePoolRefusesItsLetters)
{
    PR_jump_to_stage(1);
    while (FR_create_actor() >= 0) {
    }
    for (int i = 0; i < 5000 && PR_flags.demo_stage == 1; ++i) {
        tick();
        if (demo_vars.intro_stage >= 5 && demo_vars.intro_stage < 13) {
            for (int k = 0; k < 70; ++k) ASSERT_EQ(demo_vars.intro_act[k], -1) << "letter " << k;
        }
    }
    EXPECT_EQ(PR_flags.demo_stage, 2);
}

TEST_F(OpeningFixture, IslandRadioMastSendsARingAtEachCountOfZeroAndTwoModuloThirtyThatFollowsIt)
{
    PR_jump_to_stage(3);
    const int mast = PR_spawn_actor(2, 4, 520.0f, 480.0f, 0.0f);
    ASSERT_GT(mast, 0);
    demo_vars.island_radio = mast;
    std::vector<int> ring_ticks;
    for (int i = 1; i <= 62; ++i) {
        int before = 0;
        for (const FR_actor_struct& a : actors) before += a.active && a.following == mast ? 1 : 0;
        tick();
        int after = 0;
        for (const FR_actor_struct& a : actors) {
            if (!a.active || a.following != mast) continue;
            ++after;
            EXPECT_EQ(a.w, 2);
            EXPECT_FLOAT_EQ(a.f_offset.y, -144.0f);
        }
        if (after > before) ring_ticks.push_back(i);
    }
    EXPECT_EQ(ring_ticks, (std::vector<int>{2, 30, 32, 60, 62})) << "counts 2, 30, 32, 60 and 62 of the island's counter";
}

TEST_F(OpeningFixture, IslandVolumeBarGrowsFromTenToFortyBarsAndTheGainFollowsItThroughTheDriver)
{
    PR_jump_to_stage(3);
    volume_calls.clear();
    int last_bars = 0;
    float last_gain = -1.0f;
    while (PR_flags.demo_stage == 3 && timer[23].acc < 2000) {
        tick();
        const int t = timer[23].acc;
        float gain = -1.0f;
        for (const auto& c : volume_calls)
            if (c.first == 3) gain = c.second;
        volume_calls.clear();
        SCOPED_TRACE("t = " + std::to_string(t));
        if (t <= 1000) {
            EXPECT_EQ(PR_flags.show_options, -1);
            EXPECT_EQ(gain, -1.0f) << "the gain is left alone before the bar";
        } else if (t < 1700) {
            EXPECT_EQ(PR_flags.show_options, 10);
            const int bars = PR_flags.option_value;
            EXPECT_EQ(bars, static_cast<int>(FR_rescale_clip(static_cast<float>(t), 1000.0f, 1600.0f, 10.0f, 40.0f)));
            EXPECT_GE(bars, last_bars);
            if (last_bars == 0) {
                EXPECT_EQ(bars, 10);
                EXPECT_NEAR(gain, 0.1375f, 1e-6f);
            }
            if (t >= 1600) { EXPECT_EQ(bars, 40); }
            EXPECT_NEAR(gain, 0.1f + bars / 40.0f * 0.15f, 1e-6f);
            last_bars = bars;
            last_gain = gain;
        } else {
            EXPECT_EQ(gain, -1.0f) << "the gain stays where the bar left it";
            EXPECT_EQ(PR_flags.show_options, t > 1800 ? -1 : 10);
        }
    }
    EXPECT_EQ(last_bars, 40);
    EXPECT_NEAR(last_gain, 0.25f, 1e-6f);
}

TEST_F(OpeningFixture, LoadingScreenHandFollowsItsScriptThenClicksEvery130Steps)
{
    PR_jump_to_stage(4);
    std::vector<std::pair<int, int>> changes;  // (step, new load_stage)
    int last = demo_vars.load_stage;
    int s = 0;
    while (PR_flags.demo_stage == 4 && s < 4000) {
        step();
        ++s;
        if (PR_flags.demo_stage != 4) break;
        if (demo_vars.load_stage != last) {
            last = demo_vars.load_stage;
            changes.emplace_back(s, last);
            // Steps 5, 8, 10 and 13 on follow a click; a click restarts the mosaic pulse.
            if (last == 5 || last == 8 || last == 10 || last >= 13) {
                EXPECT_EQ(timer[1].acc, 0) << "step " << last;
                EXPECT_FALSE(timer[1].dn) << "step " << last;
            }
        }
        if (last >= 4 && last <= 11) { EXPECT_EQ(demo_vars.load_sel, 1) << "step " << last; }
        if (last >= 12) { EXPECT_EQ(demo_vars.load_sel, 0); }
    }
    // The waits: 400 (the table's span of timer 47), 60, 60, 180, the click
    // after 350, 130, at once, the click after 400, 130, the click after 500,
    // 130, at once, the click after 160, then a click every 130 until the
    // channel changes when timer 24 passes 3200.
    const std::vector<std::pair<int, int>> expected = {
        {400, 1},   {460, 2},   {520, 3},   {700, 4},   {1050, 5},  {1180, 6},  {1181, 7},
        {1581, 8},  {1711, 9},  {2211, 10}, {2341, 11}, {2342, 12}, {2502, 13}, {2632, 14},
        {2762, 15}, {2892, 16}, {3022, 17}, {3152, 18},
    };
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(s, 3201);
    EXPECT_EQ(PR_flags.demo_stage, 5);
    EXPECT_FLOAT_EQ(demo_vars.hand_dest.x, 90.0f);
    EXPECT_FLOAT_EQ(demo_vars.hand_dest.y, 80.0f);
}

TEST_F(OpeningFixture, GeometryStepsItsCornersOnceWhileThePolygonIsSmallThenWaits)
{
    PR_jump_to_stage(7);
    PR_demo_struct& d = demo_vars;
    auto updates = [](int n) {
        for (int i = 0; i < 3 * n; ++i) PR_check_channel_logic();
    };
    d.geometry[0][3] = 0.5f;
    updates(1);
    EXPECT_EQ(d.geometry_sides, 4);
    EXPECT_EQ(d.geometry_ons, 1);
    EXPECT_EQ(d.geometry_spin, 1);
    updates(20);
    EXPECT_EQ(d.geometry_sides, 4) << "waits while the radius stays below 1.1";
    EXPECT_EQ(d.geometry_spin, 1);
    // Grown, then small again: one more step each time, turning back at six.
    const int after[] = {5, 6, 5, 4, 3, 4};
    const int dir_after[] = {0, 1, 1, 1, 0, 0};
    for (int k = 0; k < 6; ++k) {
        d.geometry[0][3] = 5.0f;
        updates(1);
        EXPECT_EQ(d.geometry_ons, 0);
        d.geometry[0][3] = 0.5f;
        updates(3);
        EXPECT_EQ(d.geometry_sides, after[k]) << k;
        EXPECT_EQ(d.geometry_dir, dir_after[k]) << k;
    }
    // The trail: every third tick the rows move down one, row 0 stays.
    d.geometry[0][0] = 11.0f;
    d.geometry[0][5] = 99.0f;
    updates(2);
    EXPECT_EQ(d.geometry[1][0], 11.0f);
    EXPECT_EQ(d.geometry[2][0], 11.0f);
    EXPECT_EQ(d.geometry[0][0], 11.0f);
    EXPECT_EQ(d.geometry[1][5], 0.0f) << "the sixth column does not move";
}

bool only_cells_lit(const std::vector<std::pair<std::pair<int, int>, float>>& lit)
{
    float sum = 0.0f, want = 0.0f;
    for (const auto& column : demo_vars.scrolly_grid)
        for (float v : column) sum += v;
    for (const auto& c : lit) {
        EXPECT_NEAR(demo_vars.scrolly_grid[c.first.first][c.first.second], c.second, 1e-5f)
            << c.first.first << ", " << c.first.second;
        want += c.second;
    }
    return std::fabs(sum - want) < 1e-4f;
}

TEST_F(OpeningFixture, BloomAtTheGridsEdgesLightsOnlyTheCellsOnTheGrid)
{
    PR_jump_to_stage(5);
    // At x = 159 the block's centre and right column are off the grid.
    PR_scrolly_bloom(159, 40, 4.0f);
    EXPECT_TRUE(only_cells_lit({{{159, 40}, 1.2f}, {{159, 41}, 1.2f}, {{159, 42}, 1.2f}}));
    for (auto& column : demo_vars.scrolly_grid)
        for (float& v : column) v = 0.0f;
    // At y = -1 the top row is off the grid; the centre (11, 0) gains all of it.
    PR_scrolly_bloom(10, -1, 4.0f);
    EXPECT_TRUE(only_cells_lit({{{10, 0}, 1.2f},
                                {{11, 0}, 4.0f},
                                {{12, 0}, 1.2f},
                                {{10, 1}, 1.2f},
                                {{11, 1}, 1.2f},
                                {{12, 1}, 1.2f}}));
}

int live_embers()
{
    int n = 0;
    for (const PR_ember_struct& e : embers) n += e.scale > PR_EMBER_ALIVE ? 1 : 0;
    return n;
}

TEST_F(OpeningFixture, BloomThrowsSparksOnlyFromCellsALetterCovers)
{
    PR_jump_to_stage(5);
    for (int i = 0; i < 300; ++i) PR_scrolly_bloom(20, 30, 4.0f);
    EXPECT_EQ(live_embers(), 0);
    demo_vars.scrolly_expo[21][31] = true;
    for (int i = 0; i < 300; ++i) PR_scrolly_bloom(20, 30, 4.0f);
    EXPECT_GT(live_embers(), 0);
    EXPECT_LT(live_embers(), 40) << "about one bloom in 38 throws one";
    for (const PR_ember_struct& e : embers) {
        if (e.scale <= PR_EMBER_ALIVE) continue;
        EXPECT_GE(e.pos.x, 156.0f);
        EXPECT_LE(e.pos.x, 163.0f);
        EXPECT_GE(e.pos.y, 236.0f);
        EXPECT_LE(e.pos.y, 243.0f);
        EXPECT_EQ(e.main.r, 253);
        EXPECT_EQ(e.main.b, 0);
    }
}

TEST_F(OpeningFixture, ScrollerTraceDropsSamplesThatMapOffTheGrid)
{
    PR_jump_to_stage(5);
    // Quiet samples put the trace on row (int)((360 + sin 1deg * 140) / 8) = 45.
    tap_rebuff[0][0].store(1.0f);    // far below the grid
    tap_rebuff[0][1].store(-1.0f);   // far above it
    PR_check_channel_logic();
    for (int y = 0; y < 90; ++y) EXPECT_EQ(demo_vars.scrolly_grid[0][y], 0.0f) << "row " << y;
    // Cell (2, 46): the centre of the blooms at x = 1 (samples 2 and 3) and the
    // left neighbour of those at x = 2 (samples 4 and 5).
    EXPECT_NEAR(demo_vars.scrolly_grid[2][46], 2 * 4.0f + 2 * 1.2f, 1e-4f);
    float lit_rows_outside = 0.0f;
    for (int x = 0; x < 160; ++x)
        for (int y = 0; y < 90; ++y)
            if (y < 45 || y > 47) lit_rows_outside += demo_vars.scrolly_grid[x][y];
    EXPECT_EQ(lit_rows_outside, 0.0f);
    // Quiet again: the first column lights, the rest sink by 1.05 and gain again.
    tap_rebuff[0][0].store(0.0f);
    tap_rebuff[0][1].store(0.0f);
    PR_check_channel_logic();
    EXPECT_NEAR(demo_vars.scrolly_grid[0][46], 2 * 1.2f, 1e-4f);
    EXPECT_NEAR(demo_vars.scrolly_grid[2][46], 2 * 4.0f + 2 * 1.2f - 1.05f + 2 * 4.0f + 4 * 1.2f, 1e-3f);
    EXPECT_EQ(demo_vars.scrolly_x, 12.0f);
}

TEST_F(OpeningFixture, EachOpeningStageEndsAtItsCountAndEntersItsSuccessor)
{
    const struct {
        int stage, clock;
        int after, at_most;  // the clock's count when the stage ends
        int next;
    } cases[] = {
        {1, 21, 5601, 5604, 2},     // passes 5600, with its steps all taken
        {2, 22, 1101, 1104, 3},     // the logo phase passes 1100 on the restarted clock
        {3, 23, 6701, 6704, 4},     // passes 6700
        {4, 24, 3201, 3204, 5},     // passes 3200
        {5, 25, 6000, 6000, 6},     // done
        {6, 26, 5000, 5000, 15},    // done, written 14
        {7, 27, 11500, 11500, 8},   // done, seen on a third tick
        {8, 28, 4000, 4000, 9},     // done
        {9, 29, 500, 500, 10},      // done
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        PR_set_soft_timers();
        PR_jump_to_stage(c.stage);
        int ticks = 0;
        while (PR_flags.demo_stage == c.stage && ticks < 20000) {
            tick();
            ++ticks;
        }
        EXPECT_EQ(PR_flags.demo_stage, c.next);
        EXPECT_GE(timer[c.clock].acc, c.after);
        EXPECT_LE(timer[c.clock].acc, c.at_most);
        if (c.stage == 1) { EXPECT_EQ(demo_vars.intro_stage, 13); }
    }
}

}  // namespace
