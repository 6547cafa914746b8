// The show's per-tick hooks and the projection of the snapshot.
#include <cmath>

#include "actor_support.h"

namespace {

using Hooks = ActorTest;

struct DayCase {
    int minutes;
    int cycle_before;
    int cycle;
    // Progress of the three one-hour changes, -1 while one is not running. Slot 0 runs over
    // minutes 360 to 419, slot 1 over 1320 to 1379 and slot 2 over 0 to 59, each as (minutes -
    // start) / 60: minute 375 gives 15 / 60 = 0.25.
    float swap[3];
};

TEST_F(Hooks, DayCycleFollowsTimer58)
{
    // At minute 360 exactly the cycle set before stays, whether 2 or 1; by 375 it reads 0. Minute
    // 1440 counts as the end of the day, with cycle 1, and not as minute 0, which gives 2.
    const std::vector<DayCase> cases = {
        {0, 1, 2, {-1, -1, 0.0f}},        {30, 0, 2, {-1, -1, 0.5f}},       {59, 0, 2, {-1, -1, 59 / 60.0f}},
        {60, 0, 2, {-1, -1, -1}},         {359, 0, 2, {-1, -1, -1}},        {360, 2, 2, {0.0f, -1, -1}},
        {360, 1, 1, {0.0f, -1, -1}},      {375, 2, 0, {0.25f, -1, -1}},     {419, 2, 0, {59 / 60.0f, -1, -1}},
        {420, 2, 0, {-1, -1, -1}},        {1320, 0, 0, {-1, 0.0f, -1}},     {1350, 0, 1, {-1, 0.5f, -1}},
        {1380, 0, 1, {-1, -1, -1}},       {1440, 0, 1, {-1, -1, -1}},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.minutes);
        timer[58].acc = c.minutes;
        PR_flags.cycle = c.cycle_before;
        PR_track_daylight();
        EXPECT_EQ(PR_flags.cycle, c.cycle);
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(PR_flags.cycle_swap[k], c.swap[k]) << k;
    }
}

TEST_F(Hooks, RunningClockFromTimer147)
{
    // The timer counts 200 steps a second, so a step is 5 ms and the leftover 123 steps are 615
    // ms. A minute is 12000 steps and an hour 720000.
    timer[147].acc = 2 * 720000 + 3 * 12000 + 45 * 200 + 123;
    check_ingame_general();
    EXPECT_EQ(FR_flags.run_hours, 2);
    EXPECT_EQ(FR_flags.run_mins, 3);
    EXPECT_EQ(FR_flags.run_secs, 45);
    EXPECT_EQ(FR_flags.run_ms, 615);
}

TEST_F(Hooks, QuakeCountsDownToZero)
{
    FR_flags.quake_duration = 2;
    // Four ticks for a duration of 2: the count goes 1, 0 and then stays at 0 instead of turning
    // negative.
    for (int i = 0; i < 4; ++i) check_ingame_general();
    EXPECT_EQ(FR_flags.quake_duration, 0);
}

TEST_F(Hooks, CameraOrbitTurnsAndWraps)
{
    ANGLE = Vector2{1.0f, 0.0f};
    PR_flags.camera_orbit = 0.0f;
    check_ingame_general();
    EXPECT_EQ(ANGLE.x, 1.0f);

    PR_flags.camera_orbit = 100.0f;  // 0.1 rad per tick with the default speed
    check_ingame_general();
    EXPECT_NEAR(ANGLE.x, 1.1f, 1e-5);
    EXPECT_EQ(PR_flags.radians, ANGLE.x);
    EXPECT_NEAR(PR_flags.degrees, 1.1f * RAD2DEG, 1e-3);

    // 6.25 + 0.1 = 6.35 passes a full turn of 6.2831855, so one turn comes off and about 0.067 is
    // left. In the other direction 0.05 - 0.1 is below zero and gains a turn, giving about 6.233.
    ANGLE.x = 6.25f;
    check_ingame_general();
    EXPECT_NEAR(ANGLE.x, 6.35f - 6.2831855f, 1e-5);
    PR_flags.camera_orbit = -100.0f;
    ANGLE.x = 0.05f;
    check_ingame_general();
    EXPECT_NEAR(ANGLE.x, 6.2831855f - 0.05f, 1e-5);

    ANGLE.x = 3.0f;
    // The orbit speed is still -100, yet the angle must come out as exactly 3: this call refreshes
    // radians and degrees and does not turn the camera.
    cam_update();
    EXPECT_EQ(PR_flags.radians, 3.0f);
    EXPECT_NEAR(PR_flags.degrees, 171.887f, 1e-2);
}

TEST_F(Hooks, TheLogicTickRunsTheActorHooks)
{
    const int s = make_actor();
    FR_set_rise(s, 1.0f, 10);
    timer[58].acc = 1350;
    FR_flags.quake_duration = 5;
    PR_logic_tick();
    EXPECT_EQ(actors[s].pos.z, 1.0f);
    EXPECT_EQ(FR_flags.quake_duration, 4);
    EXPECT_EQ(PR_flags.cycle, 1);
}

// ---------------------------------------------------------------------------
// Projection before sorting

class Projection : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        PR_set_2d_camera();
        PR_init_null_camera();
        init_cam();
    }
};

TEST_F(Projection, FlatViewGoesThroughTheSceneCamera)
{
    camera_2d.target = Vector2{740.0f, 360.0f};  // scrolled 100 pixels right
    camera_2d.zoom = 2.0f;
    const int s = make_actor(740.0f, 400.0f, 20.0f);
    actors[s].scale = 1.5f;
    FR_take_snapshot();
    ingame_sort_prep();
    // Screen position is (position - target) * zoom + screen centre, with height z taken off y
    // first: y = (400 - 20 - 360) * 2 + 360 = 400. The scale is multiplied by the zoom too, 1.5 *
    // 2 = 3.
    EXPECT_FLOAT_EQ(snapshot[s].scr_p.x, 640.0f);
    EXPECT_FLOAT_EQ(snapshot[s].scr_p.y, 360.0f + 2.0f * 20.0f);
    EXPECT_FLOAT_EQ(snapshot[s].scale, 3.0f);
    EXPECT_FLOAT_EQ(actors[s].scale, 1.5f);  // only the snapshot is written
}

TEST_F(Projection, FollowersSitAtTheLeadersLastScreenPosition)
{
    const int lead = make_actor(100.0f, 200.0f, 0.0f);
    const int f = make_actor();
    actors[f].following = lead;
    actors[f].f_offset = Vector3{10.0f, -20.0f, 0.0f};
    FR_take_snapshot();
    snapshot[lead].scr_p = Vector2{5.0f, 6.0f};  // where the last frame put it
    ingame_sort_prep();
    EXPECT_EQ(snapshot[f].scr_p.x, 15.0f);
    EXPECT_EQ(snapshot[f].scr_p.y, -14.0f);
    EXPECT_EQ(snapshot[f].pos.x, 100.0f);

    FR_move_actor(lead, 300.0f, 400.0f, 0.0f);
    FR_take_snapshot();
    ingame_sort_prep();
    // The first pass left the leader at (100, 200) on screen and a new snapshot keeps that value,
    // so the follower lands at 100 + 10 and 200 - 20. Its world position already has the leader's
    // new 300; only the picture is a frame behind.
    EXPECT_EQ(snapshot[f].scr_p.x, 110.0f);  // last frame's leader position
    EXPECT_EQ(snapshot[f].scr_p.y, 180.0f);
    EXPECT_EQ(snapshot[f].pos.x, 300.0f);
    EXPECT_EQ(snapshot[lead].scr_p.x, 300.0f);
}

TEST_F(Projection, BadReferencesAreLoggedOnceAndSkipped)
{
    LogCapture log;
    const int f = make_actor(50.0f, 60.0f, 0.0f);
    actors[f].following = 5000;
    const int o = make_actor(70.0f, 80.0f, 0.0f);
    actors[o].oriented = -7;
    actors[o].s_angle = 33.0f;
    for (int i = 0; i < 3; ++i) {
        FR_take_snapshot();
        ingame_sort_prep();
    }
    EXPECT_EQ(snapshot[o].s_angle, 33.0f);
    EXPECT_EQ(count_lines(log, "Bad following in actor " + std::to_string(f) + ": 5000"), 1);
    EXPECT_EQ(count_lines(log, "Bad oriented in actor " + std::to_string(o) + ": -7"), 1);
    EXPECT_EQ(log.lines().size(), 2u);

    // A reset actor may go wrong again and is reported again.
    FR_destroy_actor(f);
    const int again = make_actor();
    // The slot has to be the same one, to show that the once-only mark is cleared along with the
    // actor that held it.
    ASSERT_EQ(again, f);
    actors[again].following = -2;
    FR_take_snapshot();
    ingame_sort_prep();
    EXPECT_EQ(count_lines(log, "Bad following in actor " + std::to_string(f) + ": -2"), 1);
}

TEST_F(Projection, OrientedActorsTurnTowardTheirTarget)
{
    const int t = make_actor(600.0f, 300.0f, 0.0f);
    const int s = make_actor(600.0f, 500.0f, 0.0f);
    actors[s].oriented = t;
    FR_take_snapshot();
    ingame_sort_prep();
    EXPECT_NEAR(snapshot[s].s_angle, 180.0f, 1e-3);  // from the target down to us
}

TEST_F(Projection, ThreeDimensionalViewUsesTheCamera)
{
    FR_flags.actor_cam_3D = true;
    const int s = make_actor(camera.target.x, camera.target.z, camera.target.y);  // depth y, height z
    actors[s].w = 64;
    actors[s].h = 32;
    FR_take_snapshot();
    ingame_sort_prep();
    // The camera looks at this very point, so it projects to the middle: of 1280 x 720 for scr_p
    // and of 64 x 32 for scr_s.
    EXPECT_NEAR(snapshot[s].scr_p.x, 640.0f, 0.5f);
    EXPECT_NEAR(snapshot[s].scr_p.y, 360.0f, 0.5f);
    EXPECT_NEAR(snapshot[s].scr_s.x, 32.0f, 0.5f);  // the same point on a w x h screen
    EXPECT_NEAR(snapshot[s].scr_s.y, 16.0f, 0.5f);

    // Type 666 stays flat, and on the fight stage ignores the scene camera.
    const int ui = make_actor(100.0f, 200.0f, 0.0f);
    actors[ui].type = 666;
    camera_2d.target = Vector2{1000.0f, 360.0f};
    FR_take_snapshot();
    ingame_sort_prep();
    EXPECT_FLOAT_EQ(snapshot[ui].scr_p.x, 100.0f - 360.0f);
    PR_flags.demo_stage = 14;
    ingame_sort_prep();
    EXPECT_FLOAT_EQ(snapshot[ui].scr_p.x, 100.0f);
}

TEST_F(Projection, PseudoThreeDimensionalView)
{
    const int s = make_actor(740.0f, 100.0f, 0.0f);
    // The actor stands 100 right of the screen centre 640, which is the 100 in the sum below; the
    // 90 there is y = 100 less the offset 10, and scale_mod halves the scale 5 to 2.5.
    actors[s].projection = 1;
    actors[s].h = 20;
    actors[s].y_offset = 10;
    actors[s].scale_mod = 0.5f;
    demo_vars.meow_sequencer = 1.0f;
    FR_take_snapshot();
    ingame_sort_prep();
    // scale 5; x = 740 + 10 * 100; scale 2.5; y = 720 - 20 * 2.5 - 90 * 5
    EXPECT_FLOAT_EQ(snapshot[s].scr_p.x, 1740.0f);
    EXPECT_FLOAT_EQ(snapshot[s].scale, 2.5f);
    EXPECT_FLOAT_EQ(snapshot[s].scr_p.y, 220.0f);

    // 0.75 is half way from 1 to 0.5, so y covers half of the 500 pixels between 220 and 720. At
    // 0.3 the actor is parked at (4000, 1000), outside the 1280 x 720 screen.
    demo_vars.meow_sequencer = 0.75f;  // half way down to the bottom edge, plus 100
    FR_take_snapshot();
    ingame_sort_prep();
    EXPECT_FLOAT_EQ(snapshot[s].scr_p.y, 220.0f + 250.0f + 100.0f);
    demo_vars.meow_sequencer = 0.3f;
    FR_take_snapshot();
    ingame_sort_prep();
    EXPECT_EQ(snapshot[s].scr_p.x, 4000.0f);
    EXPECT_EQ(snapshot[s].scr_p.y, 1000.0f);
}

}  // namespace
