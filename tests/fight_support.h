// Shared set-up of the tests that play the fight through the show's logic:
// a fresh show with a silent music driver, running, no keys or gamepads held,
// and the end of the show recorded instead of taken.
#pragma once
#include "support.h"

struct ExitRecord {
    int count = 0;
    int status = -1;
    int clock = -1;  // the running clock (timer 147) when the process would have ended
};
inline ExitRecord exit_record;

class FightShowTest : public ::testing::Test {
protected:
    FR_music_driver_struct saved_driver = FR_music_driver;
    void (*saved_exit)(int) = PR_exit_process;

    void SetUp() override
    {
        static const FR_vpad_source_struct no_input = {};
        FR_clear_variables();
        PR_flags = PR_flags_struct{};
        demo_vars = PR_demo_struct{};
        FR_music_driver = silent_music_driver();
        exit_record = ExitRecord{};
        PR_exit_process = [](int status) {
            exit_record.count += 1;
            exit_record.status = status;
            exit_record.clock = timer[147].acc;
        };
        FR_set_vpad_source(&no_input);
        FR_seed_rand(1);
        PR_seed_variables();
        PR_set_soft_timers();
        PR_start_new_game(1);
        FR_flags.running = true;
        FR_flags.total_lockdown = false;
        PR_flags.h_hold = -1;
        PR_flags.v_hold = -1;
        PR_flags.scene_flip = -1;
    }
    void TearDown() override
    {
        FR_music_driver = saved_driver;
        PR_exit_process = saved_exit;
        FR_set_vpad_source(nullptr);
    }

    // Enters the fight as the game's title does (it writes 13).
    static void enter_fight()
    {
        PR_flags.demo_stage = 13;
        PR_next_stage();
        EXPECT_EQ(PR_flags.demo_stage, 14);
    }
};
