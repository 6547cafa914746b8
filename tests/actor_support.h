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
    static int count_lines(const LogCapture& log, const std::string& fragment)
    {
        int n = 0;
        for (const std::string& line : log.lines())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }
};
