// Entering stages: the order the show plays them in, the clock each entry
// resets, what every change resets and keeps, and the entry's log line.
#include <cmath>

#include "support.h"

namespace {

struct StageFixture : public ::testing::Test {
    FR_music_driver_struct saved_driver = FR_music_driver;

    void SetUp() override
    {
        FR_clear_variables();
        // Music reaches a driver that plays nothing.
        FR_music_driver = silent_music_driver();
        PR_set_soft_timers();
        PR_start_new_game(1);
        PR_flags.demo_stage = 0;
    }
    void TearDown() override { FR_music_driver = saved_driver; }
};

TEST_F(StageFixture, TheShowPlaysItsStagesInOrderWithTheScriptsJumps)
{
    // What the stage scripts write before advancing, where the show does not
    // simply go to the next number.
    const struct {
        int written;  // -1: a plain advance
        int entered;
        int reset_timer;  // the clock the common step resets
    } steps[] = {
        {-1, 1, 21}, {-1, 2, 22}, {-1, 3, 23}, {-1, 4, 24}, {-1, 5, 25}, {-1, 6, 26},
        {14, 15, 35},  // the desert resets its own timer 36 in its set-up
        {6, 7, 27}, {-1, 8, 28}, {-1, 9, 29}, {-1, 10, 30}, {-1, 11, 31}, {-1, 12, 32}, {-1, 13, 33},
        {15, 16, 36},  // the game's title resets its own timer 69
        {13, 14, 34},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE("entering " + std::to_string(s.entered));
        if (s.written >= 0) PR_flags.demo_stage = s.written;
        timer[s.reset_timer].acc = 1234;
        PR_next_stage();
        EXPECT_EQ(PR_flags.demo_stage, s.entered);
        EXPECT_LT(timer[s.reset_timer].acc, 1234) << "the entry resets timer " << s.reset_timer;
        int active = 0;
        for (int i = 0; i < FR_MAX_ACTORS; ++i) active += actors[i].active ? 1 : 0;
        // Besides the puppet: the island's ten orbiters and its 120 seeded
        // objects (the central building and objects 1..119), the forest's 256
        // trees, the summoning's god and its 6 x 32 tentacle anchors, the
        // desert's thumper (frame and core), 24 folk and 1200 cats, the
        // title's menu cursor and the fight's two fighters.
        const int spawned = s.entered == 3    ? 10 + 120
                            : s.entered == 16 ? 1
                            : s.entered == 14 ? 2
                            : s.entered == 8  ? 256
                            : s.entered == 13 ? 1 + 6 * 32
                            : s.entered == 15 ? 2 + 24 + 1200
                                              : 0;
        EXPECT_EQ(active, 1 + spawned);
        EXPECT_EQ(PR_flags.show_options, -1);
        EXPECT_EQ(PR_flags.option_value, 42);
        EXPECT_EQ(PR_flags.show_config, -1);
        EXPECT_EQ(PR_flags.use_crt, 1);
    }
}

// The summoning keeps the tunnel's music on; jumped to straight from the
// boot, it starts that music itself, and what played before fades out.
TEST_F(StageFixture, TheSummoningJumpedToPlaysTheTunnelsMusic)
{
    for (music_struct& m : muzak) m.state = FR_MUSIC_STOPPED;
    FR_start_music(1);
    PR_jump_to_stage(13);
    EXPECT_EQ(muzak[12].state, FR_MUSIC_PLAYING);
    EXPECT_EQ(muzak[1].state, FR_MUSIC_FADING_OUT);
    // Come to from the tunnel, the tunnel's music plays on as it was.
    for (music_struct& m : muzak) m.state = FR_MUSIC_STOPPED;
    PR_flags.demo_stage = 11;
    PR_next_stage();
    EXPECT_EQ(muzak[12].state, FR_MUSIC_PLAYING);
    PR_next_stage();
    EXPECT_EQ(PR_flags.demo_stage, 13);
    EXPECT_EQ(muzak[12].state, FR_MUSIC_PLAYING);
}

TEST_F(StageFixture, SetUpsWriteTheMenuSelectionAndStageOneAddsItsSounds)
{
    PR_jump_to_stage(1);
    int sounds = 0;
    for (int i = 0; i < PR_MAX_CUES; ++i)
        sounds += static_cast<int>(demo_vars.cues[i][0]) == PR_CUE_SOUND && demo_vars.cues[i][1] == 1.0f ? 1 : 0;
    EXPECT_EQ(sounds, 4);
    const struct {
        int stage, selection;
    } cases[] = {{4, 0}, {5, 0}, {7, 8}};
    for (const auto& c : cases) {
        PR_flags.config_selection = 3;
        PR_jump_to_stage(c.stage);
        EXPECT_EQ(PR_flags.config_selection, c.selection) << "stage " << c.stage;
    }
    EXPECT_EQ(demo_vars.menu_options[0], 1) << "stage 4 selects the second video input";
}

TEST_F(StageFixture, TheSummoningKeepsTheTunnelsMusicAndEveryOtherChangeFadesIt)
{
    for (int stage : {13, 14}) {
        muzak[12].loaded = true;
        muzak[12].state = FR_MUSIC_PLAYING;
        PR_jump_to_stage(stage);
        if (stage == 13) EXPECT_EQ(muzak[12].state, FR_MUSIC_PLAYING);
        else EXPECT_NE(muzak[12].state, FR_MUSIC_PLAYING);
    }
}

TEST_F(StageFixture, TheFightLaysOutTheGreetingsBoardAndStartsItsCountdown)
{
    PR_jump_to_stage(14);
    const float W = static_cast<float>(FR_flags.screen_w), H = static_cast<float>(FR_flags.screen_h);
    EXPECT_FLOAT_EQ(board_points[0][0].x, W * 0.5f - 1280.0f);
    EXPECT_FLOAT_EQ(board_points[0][0].y, H * 0.25f);
    EXPECT_FLOAT_EQ(board_points[127][13].x, W * 0.5f - 1280.0f + 20.0f * 127);
    EXPECT_FLOAT_EQ(board_points[127][13].y, H * (0.25f + 0.04f * 13));
    EXPECT_EQ(demo_vars.smash_countdown, 400);
    EXPECT_FLOAT_EQ(demo_vars.smash_damage, 2.0f);
    EXPECT_FLOAT_EQ(PR_flags.force_fade, 1.0f) << "the fight fades in from black";
}

TEST_F(StageFixture, EachEntryIsLoggedWithTheRunningClockAndAStageBeyondSixteenSetsNothingUp)
{
    LogCapture log;
    timer[147].acc = 37246;  // 3 min 6.23 s of 200 steps a second
    PR_jump_to_stage(7);
    PR_flags.demo_stage = 16;
    PR_next_stage();
    EXPECT_EQ(PR_flags.demo_stage, 17);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u) << log.text();
    EXPECT_EQ(lines[0].rfind("[PROJECT] Stage 7 begins at frame ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(", clock 3:06.23"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("[PROJECT] Stage 17 begins", 0), 0u) << lines[1];
}

TEST_F(StageFixture, TheGameTitleSetsUpItsMenuBoxesFadedOutWithTheHandOnTheFirst)
{
    PR_jump_to_stage(16);
    for (int slot = 4; slot <= 8; ++slot) {
        EXPECT_FLOAT_EQ(textbox[slot].pos.x, 1002.0f);
        EXPECT_FLOAT_EQ(textbox[slot].pos.y, 221.0f + 108.0f * (slot - 4)) << "box " << slot;
        EXPECT_FLOAT_EQ(textbox[slot].border_roundness, 0.1f);
    }
    for (int slot = 0; slot <= 19; ++slot) EXPECT_FLOAT_EQ(textbox[slot].blend, 0.0f) << "box " << slot;
    EXPECT_EQ(textbox[18].type, 7);
    // The hand heads for a quarter inside box 0's left edge, a quarter below its centre line.
    EXPECT_FLOAT_EQ(demo_vars.hand_dest.x, 166.0f - 210.0f * 0.25f);
    EXPECT_FLOAT_EQ(demo_vars.hand_dest.y, 291.0f + 220.0f * 0.25f);
    EXPECT_FALSE(timer[68].en);

    // The logo's tentacles replace whatever the show left, and the stars know
    // where they lie from the logo's centre.
    EXPECT_EQ(PR_count_tentacles(), 37);
    ASSERT_NE(tentacles[36], nullptr);
    EXPECT_EQ(tentacles[37], nullptr);
    const Vector2 centre{FR_flags.screen_w * 0.5f, FR_flags.screen_h / 3.0f};
    for (int i : {0, 200, 511}) {
        const float a = star_polar[i].x * DEG2RAD, d = star_polar[i].y;
        EXPECT_NEAR(centre.x + std::sin(a) * d, stars[i].x, 0.05f) << "star " << i;
        EXPECT_NEAR(centre.y - std::cos(a) * d, stars[i].y, 0.05f) << "star " << i;
    }
}

TEST(StageOption, TakesAStageNumberOutOfTheCommandLine)
{
    const struct {
        std::vector<std::string> args;
        int status, stage;
        std::vector<std::string> rest;
    } cases[] = {
        {{"telemurk", "--stage", "7", "--windowed"}, FR_OPTIONS_OK, 7, {"telemurk", "--windowed"}},
        {{"telemurk", "zorb", "--stage", "16"}, FR_OPTIONS_OK, 16, {"telemurk", "zorb"}},
        {{"telemurk", "--windowed"}, FR_OPTIONS_OK, 0, {"telemurk", "--windowed"}},
        {{"telemurk", "--stage", "0"}, FR_OPTIONS_BAD, 0, {}},
        {{"telemurk", "--stage", "17"}, FR_OPTIONS_BAD, 0, {}},
        {{"telemurk", "--stage", "07x"}, FR_OPTIONS_BAD, 0, {}},
        {{"telemurk", "--stage", "-3"}, FR_OPTIONS_BAD, 0, {}},
        {{"telemurk", "--stage"}, FR_OPTIONS_BAD, 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = c.args;
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        std::vector<char*> rest;
        int stage = -1;
        std::string error;
        const int status = PR_take_stage_option(static_cast<int>(argv.size()), argv.data(), &rest, &stage, &error);
        EXPECT_EQ(status, c.status) << c.args.back();
        if (status != FR_OPTIONS_OK) {
            EXPECT_NE(error.find("--stage"), std::string::npos);
            continue;
        }
        EXPECT_EQ(stage, c.stage);
        std::vector<std::string> got(rest.begin(), rest.end());
        EXPECT_EQ(got, c.rest);
    }
}

}  // namespace
