// The show's reset: what every stage starts from.
#include "support.h"

namespace {

// Counts over the whole pool, slot 0 included, so an actor left behind in any slot shows up in the
// total.
int active_actors()
{
    int n = 0;
    for (int i = 0; i < FR_MAX_ACTORS; ++i) n += actors[i].active ? 1 : 0;
    return n;
}

// Resets three times, with mode 1 once and mode 0 twice, after five fresh spawns each time. The
// variables are cleared only before the loop, so rounds two and three start from whatever the
// previous reset left behind.
TEST(ShowReset, EveryResetLeavesThePuppetAloneInThePool)
{
    FR_clear_variables();
    for (int mode : {1, 0, 0}) {
        for (int i = 0; i < 5; ++i) {
            const int slot = spawn_actor(10.0f * i, 0.0f, 0.0f, 0.0f);
            ASSERT_GE(slot, 0);
            // Set by hand so that the spawned slot counts in active_actors() whatever spawn_actor
            // leaves in the flag.
            actors[slot].active = true;
        }
        PR_start_new_game(mode);
        EXPECT_EQ(active_actors(), 1) << "mode " << mode;
        EXPECT_EQ(FR_flags.puppet, 1) << "slot 0 is never handed out, so the puppet takes slot 1";
        const FR_actor_struct& p = actors[FR_flags.puppet];
        EXPECT_TRUE(p.active);
        EXPECT_EQ(p.controller, 1);
        EXPECT_EQ(p.type, 1);
        EXPECT_EQ(p.team, 1);
        EXPECT_EQ(p.w, 32);
        EXPECT_EQ(p.h, 32);
        EXPECT_EQ(p.frame_x, 1);
        EXPECT_TRUE(p.shadow);
        EXPECT_FALSE(FR_flags.total_lockdown);
        EXPECT_FLOAT_EQ(FR_flags.global_speed, 1.0f);
    }
}

// Both hold counters come back as -1, but v_hold_mod has to survive, which is what separates the
// two rolls.
TEST(ShowReset, HorizontalRollEndsAndAVerticalRollGoesOn)
{
    FR_clear_variables();
    PR_flags.h_hold = 12;
    PR_flags.v_hold = 700;
    PR_flags.v_hold_mod = 40.0f;
    // Both timing values go in non-zero, so the zeros expected below can only come from the reset.
    PR_flags.delta_factor = 2.5f;
    PR_flags.timing_leftover = 0.7f;
    PR_start_new_game(0);
    EXPECT_EQ(PR_flags.h_hold, -1);
    EXPECT_EQ(PR_flags.v_hold, -1);
    EXPECT_FLOAT_EQ(PR_flags.v_hold_mod, 40.0f) << "the next tick recomputes v_hold from it";
    EXPECT_FLOAT_EQ(PR_flags.delta_factor, 0.0f);
    EXPECT_FLOAT_EQ(PR_flags.timing_leftover, 0.0f);
    // With delta_factor zeroed, the first frame after the reset runs one tick however long it took.
    const unsigned int before = FR_flags.time_stamp;
    PR_check_delta_updates_by(3.0f);
    // The stamps are unsigned, so the difference stays right even if the counter wraps between the
    // two reads.
    EXPECT_EQ(FR_flags.time_stamp - before, 1u);
}

// Each field first gets a value that differs from its start value; otherwise a check could pass on
// a field the reset never touched.
TEST(ShowReset, SharedFieldsReturnToTheirStartValues)
{
    FR_clear_variables();
    PR_demo_struct& d = demo_vars;
    d.last_glyph = d.island_radio = d.island_e_werk = d.dagon = d.player_1 = d.player_2 = 7;
    d.island_horizon = d.island_offset = d.island_tilt = d.island_zoom = 1.0f;
    d.geo_seed = 1;
    d.boot_stage = d.dagon_stage = d.tunnel_stage = 3;
    d.in_zone_x = d.in_zone_UD = true;
    d.smash_insanity = d.smash_sanity = 0.5f;
    d.tint_hack = true;
    PR_flags.scene_flip = 2;
    PR_flags.alt_jump = false;
    PR_flags.rendering_mode = 0;
    PR_flags.cycle = 2;
    PR_flags.cycle_swap[1] = 0.5f;
    d.meow_sequencer = 3.0f;  // not part of the reset: kept

    PR_start_new_game(0);

    for (int v : {d.last_glyph, d.island_radio, d.island_e_werk, d.dagon, d.player_1, d.player_2}) EXPECT_EQ(v, -1);
    EXPECT_FLOAT_EQ(d.island_horizon, 340.0f);
    EXPECT_FLOAT_EQ(d.island_offset, 65.0f);
    EXPECT_FLOAT_EQ(d.island_tilt, 134.0f);
    EXPECT_FLOAT_EQ(d.island_zoom, 8.0f);
    EXPECT_EQ(d.geo_seed, 356);
    // The three stages went in as 3 each, so without a reset the sum would be 9.
    EXPECT_EQ(d.boot_stage + d.dagon_stage + d.tunnel_stage, 0);
    EXPECT_FALSE(d.in_zone_x || d.in_zone_UD || d.tint_hack);
    EXPECT_FLOAT_EQ(d.smash_insanity + d.smash_sanity, 0.0f);
    EXPECT_EQ(PR_flags.scene_flip, -1);
    EXPECT_TRUE(PR_flags.alt_jump);
    EXPECT_EQ(PR_flags.rendering_mode, 1);
    EXPECT_EQ(PR_flags.cycle, 0);
    EXPECT_FLOAT_EQ(PR_flags.cycle_swap[1], 0.0f);
    // The counterpart to the checks above: a reset that wiped the whole struct would pass those
    // and fail here.
    EXPECT_FLOAT_EQ(d.meow_sequencer, 3.0f);
}

}  // namespace
