// The framework linked alone with a fake project: the hooks the actor pool and
// the behaviour engine call back into, and the same machinery with no hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "FRAMEWORK.h"
#include "log_capture.h"

namespace {

// What the fake project saw.
struct Seen {
    int sort_preps = 0;
    std::vector<int> drawn;
    std::vector<int> destroyed;
    std::vector<int> type_when_destroyed;
    std::vector<std::pair<int, int>> behaviours;  // (who, slot) for the watched actor
    int watched = -1;                             // actor whose behaviour calls are recorded
    int skip_from_slot = -1;                      // on this slot the hook asks to skip
    int skip = 0;
};
Seen seen;

// Puts every live snapshot actor on screen at (0, 1000 - pos.y): the drawing
// order the framework keys on is then the reverse of the actors' y.
void fake_sort_prep()
{
    ++seen.sort_preps;
    for (FR_actor_struct& s : snapshot)
        if (s.type != 0) s.scr_p = Vector2{0.0f, 1000.0f - s.pos.y};
}

void fake_draw_actor(int slot)
{
    seen.drawn.push_back(slot);
}

int fake_spawn_on_destruct(int who)
{
    seen.destroyed.push_back(who);
    seen.type_when_destroyed.push_back(actors[who].type);
    return who;
}

int fake_behaviors(int who, int slot)
{
    if (who != seen.watched) return 0;
    seen.behaviours.emplace_back(who, slot);
    return slot == seen.skip_from_slot ? seen.skip : 0;
}

constexpr FR_hooks_struct fake_hooks = {fake_sort_prep, fake_draw_actor, fake_spawn_on_destruct, fake_behaviors};

class FakeProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(timer, 0, sizeof timer);
        FR_hooks = fake_hooks;
        FR_clear_variables();  // not running: destroying every actor calls no hook
        seen = Seen{};
    }
    void TearDown() override { FR_hooks = FR_hooks_struct{}; }

    static void run_show()
    {
        FR_flags.running = true;
        FR_flags.total_lockdown = false;
    }
    static int make_actor(float x, float y, int type = 1)
    {
        const int slot = FR_create_actor();
        EXPECT_GT(slot, 0);
        FR_move_actor(slot, x, y, 0.0f);
        actors[slot].type = type;
        actors[slot].active = true;
        actors[slot].mode = 1;
        return slot;
    }
};

TEST_F(FakeProject, DestroyingAnActorCallsSpawnOnDestructOnlyWhileTheShowRuns)
{
    struct Case {
        bool running, lockdown, called;
    };
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << ", lockdown " << c.lockdown);
        const int slot = make_actor(10.0f, 20.0f, 7);
        seen = Seen{};
        FR_flags.running = c.running;
        FR_flags.total_lockdown = c.lockdown;
        FR_destroy_actor(slot);
        EXPECT_EQ(actors[slot].type, 0);
        if (c.called) {
            ASSERT_EQ(seen.destroyed, std::vector<int>{slot});
            EXPECT_EQ(seen.type_when_destroyed[0], 7) << "the hook sees the actor before it is reset";
        } else {
            EXPECT_TRUE(seen.destroyed.empty());
        }
        FR_flags.running = false;
    }
}

TEST_F(FakeProject, ASelfDestructingActorGoesThroughTheHook)
{
    const int slot = make_actor(0.0f, 0.0f);
    actors[slot].self_destruct = 2;
    run_show();
    BE_behavior_handler();
    EXPECT_TRUE(seen.destroyed.empty());
    BE_behavior_handler();
    EXPECT_EQ(seen.destroyed, std::vector<int>{slot});
    EXPECT_EQ(actors[slot].type, 0);
}

TEST_F(FakeProject, SortingProjectsThroughTheHookAndMergingDrawsTheSelectedActors)
{
    // Higher on the page (smaller y) is drawn later, because the fake hook
    // turns y around before the framework keys the order.
    const int world_low = make_actor(0.0f, 100.0f);
    const int world_high = make_actor(0.0f, 50.0f);
    const int gui = make_actor(0.0f, 75.0f);
    actors[gui].capture_by_GUI = 1;
    const int special = make_actor(0.0f, 60.0f, 666);
    const int hidden = make_actor(0.0f, 80.0f);
    actors[hidden].mode = 0;
    const int inactive = make_actor(0.0f, 90.0f);
    actors[inactive].active = false;

    FR_take_snapshot();
    FR_sort_actors();
    EXPECT_EQ(seen.sort_preps, 1);

    struct Case {
        int mode;
        std::vector<int> want;
    };
    const Case cases[] = {
        {0, {world_low, world_high}},
        {1, {gui}},
        {2, {special}},
        {3, {world_low, gui, special, world_high}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        seen.drawn.clear();
        FR_merge_actors(c.mode);
        EXPECT_EQ(seen.drawn, c.want);
    }
}

TEST_F(FakeProject, TheBehaviourEngineHandsEverySlotToTheProjectAndHonoursItsSkip)
{
    const int slot = make_actor(0.0f, 0.0f);
    FR_set_rise(slot, 1.0f, 10);  // a framework behaviour runs beside the project's
    actors[slot].behavior[4] = 120;
    seen.watched = slot;
    run_show();

    BE_behavior_handler();
    const std::vector<std::pair<int, int>> every_slot = {{slot, 0}, {slot, 1}, {slot, 2},
                                                         {slot, 3}, {slot, 4}, {slot, 5}};
    EXPECT_EQ(seen.behaviours, every_slot);
    EXPECT_EQ(actors[slot].pos.z, 1.0f);

    // The hook's answer on slot 1 is the last slot to skip: slots 2 and 3 are
    // passed over this tick.
    seen.behaviours.clear();
    seen.skip_from_slot = 1;
    seen.skip = 3;
    BE_behavior_handler();
    const std::vector<std::pair<int, int>> skipped = {{slot, 0}, {slot, 1}, {slot, 4}, {slot, 5}};
    EXPECT_EQ(seen.behaviours, skipped);

    // Frozen: neither the engine nor the hook runs.
    seen.behaviours.clear();
    FR_flags.total_lockdown = true;
    BE_behavior_handler();
    EXPECT_TRUE(seen.behaviours.empty());
}

TEST_F(FakeProject, WithNoHooksTheFrameworkStillRuns)
{
    FR_hooks = FR_hooks_struct{};
    LogCapture capture;
    const int riser = make_actor(0.0f, 30.0f);
    FR_set_rise(riser, 2.0f, 10);
    actors[riser].behavior[3] = 120;  // the show's id: nobody handles it
    const int doomed = make_actor(0.0f, 40.0f);
    actors[doomed].self_destruct = 1;
    const int other = make_actor(0.0f, 50.0f);
    run_show();

    BE_behavior_handler();
    EXPECT_EQ(actors[riser].pos.z, 2.0f);
    EXPECT_EQ(actors[doomed].type, 0);

    FR_take_snapshot();
    snapshot[riser].scr_p = Vector2{0.0f, 500.0f};
    snapshot[other].scr_p = Vector2{0.0f, 5.0f};
    FR_sort_actors();
    EXPECT_EQ(sorted[FR_MAX_ACTORS - 2], other) << "the order is keyed on the screen points as they stand";
    EXPECT_EQ(sorted[FR_MAX_ACTORS - 1], riser);
    FR_merge_actors(3);
    FR_destroy_actor(riser);
    EXPECT_EQ(actors[riser].type, 0);
    EXPECT_TRUE(capture.lines().empty()) << capture.text();
}

}  // namespace
