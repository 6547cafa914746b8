// Shared set-up of the actor, behaviour and pad tests: an empty pool with the
// show running, so behaviours tick.
#pragma once
#include <cstring>

#include "support.h"

class ActorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(timer, 0, sizeof timer);
        FR_clear_variables();
        PR_flags = PR_flags_struct{};
        demo_vars = PR_demo_struct{};
        FR_flags.running = true;
        FR_flags.total_lockdown = false;
        FR_flags.puppet = 1;
    }
    void TearDown() override
    {
        FR_set_vpad_source(nullptr);
    }
    // Runs the behaviour engine n times.
    static void ticks(int n)
    {
        for (int i = 0; i < n; ++i) BE_behavior_handler();
    }
    // A fresh actor of type 1, active, at the given position.
    static int make_actor(float x = 0.0f, float y = 0.0f, float z = 0.0f)
    {
        const int slot = FR_create_actor();
        EXPECT_GT(slot, 0);
        if (slot < 0) return 0;
        FR_move_actor(slot, x, y, z);
        actors[slot].active = true;
        return slot;
    }
    // Actors of one type in the pool.
    static int count_type(int type)
    {
        int n = 0;
        for (int i = 0; i < FR_MAX_ACTORS; ++i) n += actors[i].type == type ? 1 : 0;
        return n;
    }
    // Takes free slots of the pool until only `left` are free.
    static void leave_free_slots(int left)
    {
        int free_slots = 0;
        for (int i = 1; i < FR_MAX_ACTORS; ++i) free_slots += actors[i].type == 0 ? 1 : 0;
        for (int i = 0; i < free_slots - left; ++i) ASSERT_GT(FR_create_actor(), 0);
    }
    static int count_lines(const LogCapture& log, const std::string& fragment)
    {
        int n = 0;
        for (const std::string& line : log.lines())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }
};
