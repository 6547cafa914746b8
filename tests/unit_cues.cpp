// The show's timeline: every cue fires once, on the first tick its timer's
// count reaches the trigger, in slot order; bad rows are refused and logged.
#include <map>
#include <vector>

#include "support.h"

namespace {

struct CueFixture : public ::testing::Test {
    FR_music_driver_struct saved_driver = FR_music_driver;
    static inline std::vector<int> played_music;

    void SetUp() override
    {
        FR_clear_variables();
        // Music cues reach a recording driver, not raylib.
        played_music.clear();
        FR_music_driver = FR_music_driver_struct{
            [](int slot) { played_music.push_back(slot); },
            [](int) {},
            [](int) {},
            [](int, float) {},
            [](int) {},
            [](int, float) {},
            [](int) { return false; },
            [](int) { return 0.0f; },
            [](int) { return 1.0f; },
        };
        PR_start_new_game(1);
    }
    void TearDown() override { FR_music_driver = saved_driver; }

    static int taken_slots()
    {
        int n = 0;
        for (int i = 0; i < PR_MAX_CUES; ++i) n += demo_vars.cues[i][0] != -1.0f ? 1 : 0;
        return n;
    }
};

TEST_F(CueFixture, TheTimelineFiresRowByRowAtItsCountsAndOperatesTheMenu)
{
    PR_push_timeline();
    ASSERT_EQ(taken_slots(), PR_timeline_length());
    EXPECT_EQ(PR_timeline_length(), 102) << "26 slots are left for the cues stages add at run time";

    // The menu as the main loop leaves it.
    static const int start_menu[9] = {0, 0, 2, 0, 2, 0, 2, 1, 0};
    for (int i = 0; i < 9; ++i) demo_vars.menu_options[i] = start_menu[i];
    PR_flags.config_selection = 2;

    struct Stage {
        int stage, clock, end;  // the stage clock's timer, and the count at which the stage is over
        int selection = -1;     // what the stage's set-up selects in the menu, -1 = nothing
    };
    const Stage show[] = {
        {2, 22, 2100}, {3, 23, 6700}, {4, 24, 3200, 0}, {5, 25, 6000, 0}, {6, 26, 5000}, {15, 36, 6000},
        {7, 27, 11500, 8}, {8, 28, 4000}, {10, 30, 11100}, {11, 31, 1200}, {12, 32, 4900}, {13, 33, 7600},
        {16, 69, 200}, {14, 34, 18070},
    };
    for (const Stage& s : show) {
        SCOPED_TRACE("stage " + std::to_string(s.stage));
        PR_flags.demo_stage = s.stage;
        if (s.selection >= 0) PR_flags.config_selection = s.selection;
        if (s.stage == 4) demo_vars.menu_options[0] = 1;
        // What is due in this stage, and when.
        std::map<int, int> due;  // slot -> trigger count
        for (int i = 0; i < PR_MAX_CUES; ++i)
            if (demo_vars.cues[i][0] > 0.0f && static_cast<int>(demo_vars.cues[i][1]) == s.stage)
                due[i] = static_cast<int>(demo_vars.cues[i][3]);
        for (int count = 0; count <= s.end; ++count) {
            timer[s.clock].acc = count;
            PR_check_cues();
            for (auto it = due.begin(); it != due.end();) {
                const bool fired = demo_vars.cues[it->first][0] == -1.0f;
                if (fired) {
                    EXPECT_EQ(count, it->second) << "slot " << it->first << " fired off its count";
                    it = due.erase(it);
                } else {
                    EXPECT_LT(count, it->second) << "slot " << it->first << " is due and did not fire";
                    ++it;
                }
            }
        }
        if (s.stage == 2) {
            EXPECT_EQ(PR_flags.config_selection, 0) << "moved up to the input row";
            EXPECT_EQ(demo_vars.menu_options[0], 1) << "raised from the first video input to the second";
            EXPECT_EQ(PR_flags.show_config, -1) << "closed again";
        }
        if (s.stage == 4) EXPECT_EQ(due.size(), 3u) << "the stage ends at 3200, before its three menu cues";
        else EXPECT_TRUE(due.empty());
        if (s.stage == 5) {
            EXPECT_EQ(PR_flags.config_selection, 8) << "down eight rows to the captions";
            EXPECT_EQ(demo_vars.menu_options[8], 2) << "captions raised twice: demonic";
        }
        if (s.stage == 7) {
            EXPECT_EQ(PR_flags.config_selection, 5) << "up three rows to the language";
            EXPECT_EQ(demo_vars.menu_options[5], 2) << "language raised twice: Latin";
        }
    }
    EXPECT_EQ(taken_slots(), 3) << "only stage 4's menu cues are left";
    EXPECT_TRUE(played_music.empty()) << "the timeline itself starts no music";
}

TEST_F(CueFixture, APassedCountFiresEveryCueOfTheStageOnOneTickAndFreedSlotsAreReused)
{
    PR_push_timeline();
    PR_flags.demo_stage = 14;
    timer[34].acc = 16000;  // the fight's early exit jumps its clock forward
    PR_check_cues();
    for (int i = 0; i < PR_MAX_CUES; ++i) EXPECT_NE(static_cast<int>(demo_vars.cues[i][1]), 14) << "slot " << i;

    // A freed slot reads -1 then zeros, and is the first candidate for the next push.
    const int first_free = PR_get_free_cue();
    ASSERT_GE(first_free, 0);
    for (int c = 1; c < PR_CUE_COLUMNS; ++c) EXPECT_EQ(demo_vars.cues[first_free][c], 0.0f);
    EXPECT_EQ(PR_set_music_cue(2, 22, 50, 2), first_free);
    PR_flags.demo_stage = 2;
    timer[22].acc = 50;
    PR_check_cues();
    EXPECT_EQ(played_music, std::vector<int>{2});
}

TEST_F(CueFixture, CaptionCuesPutUpTheirLinesWithTheirScalesAndClearThem)
{
    // "ORLY?" at scale 2, then "I'LL PROVE YOUR TV IS POSSESSED" at scale 1.
    PR_push_cue({PR_CUE_CAPTION, 15, 36, 4600, 11, 2, 2, 1});
    PR_push_cue({PR_CUE_CLEAR_CAPTION, 15, 36, 5000});
    PR_flags.demo_stage = 15;
    timer[36].acc = 4600;
    PR_check_cues();
    EXPECT_TRUE(PR_caption.enabled);
    EXPECT_EQ(PR_caption.max_lines, 2);
    EXPECT_EQ(PR_caption.lines[0].index, 11);
    EXPECT_EQ(PR_caption.lines[0].scale, 2);
    EXPECT_EQ(PR_caption.lines[1].index, 12);
    EXPECT_EQ(PR_caption.lines[1].scale, 1);
    timer[36].acc = 5000;
    PR_check_cues();
    EXPECT_EQ(PR_caption.max_lines, 0);
    for (const PR_caption_line_struct& l : PR_caption.lines) EXPECT_FALSE(l.enabled);
}

TEST_F(CueFixture, BadRowsAreRefusedAndLogged)
{
    LogCapture log;
    PR_push_cue({1000, 1, 21, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // 17 values
    PR_push_cue({});
    EXPECT_EQ(taken_slots(), 0);

    // A row naming no soft timer is dropped with a line, not used as an index.
    PR_push_cue({1000, 3, 500, 0, 30});
    PR_flags.demo_stage = 3;
    PR_check_cues();
    EXPECT_EQ(taken_slots(), 0);

    // Zero and negative types never fire; another positive type fires without an action.
    PR_push_cue({0, 3, 23, 0});
    PR_push_cue({7, 3, 23, 0});
    PR_check_cues();
    EXPECT_EQ(demo_vars.cues[0][0], 0.0f) << "type 0 stays";
    EXPECT_EQ(demo_vars.cues[1][0], -1.0f) << "type 7 fired";

    for (int i = 0; i < PR_MAX_CUES; ++i) PR_clear_cue(i);
    for (int i = 0; i < PR_MAX_CUES; ++i) ASSERT_EQ(PR_set_cue(3, 23, 100, 30), i);
    EXPECT_EQ(PR_set_cue(3, 23, 100, 30), -1) << "a full table refuses silently";
    PR_push_cue({1000, 3, 23, 100, 30});
    PR_clear_cue(-1);
    PR_clear_cue(PR_MAX_CUES);

    const std::vector<std::string> want = {
        "[ ERROR ] : Cue length too long. Baborting.",
        "[ ERROR ] : Timer OOB in call to PR_check_cues. Timer = 500",
        "[ ERROR ] : No free cue slots. Baborting.",
    };
    EXPECT_EQ(log.lines(), want);
}

}  // namespace
