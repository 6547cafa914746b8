// The island's generator and its time-of-day colour model, without a window:
// the objects grown from the seeds, their hand-placed corrections and homes,
// and the gradient blends.
#include <cmath>
#include <vector>

#include "support.h"

namespace {

// One seed for each group of objects. The tests restart the generator from entries 0, 1, 3 and 6
// to recompute positions, and setting up stage 3 must end with these same values.
constexpr int seeds[7] = {137, 350, 563, 776, 989, 1202, 1415};

struct IslandFixture : public ::testing::Test {
    // Copied when the fixture is built, which is before SetUp swaps in the silent driver, so
    // TearDown can put the earlier one back.
    FR_music_driver_struct saved_driver = FR_music_driver;

    void SetUp() override
    {
        FR_clear_variables();
        demo_vars = PR_demo_struct{};
        FR_music_driver = silent_music_driver();
        PR_set_soft_timers();
        PR_start_new_game(1);
        PR_seed_variables();
        // Written last, so these seeds hold whatever the calls above left in the table.
        for (int i = 0; i < 7; ++i) demo_vars.island_seeds[i] = seeds[i];
    }
    void TearDown() override { FR_music_driver = saved_driver; }

    struct object {
        int type, frame;
        Vector3 pos;
        int home_x, home_y;
        float scale;
    };
    // Every active actor except the puppet, in slot order.
    static std::vector<object> island()
    {
        std::vector<object> out;
        for (int i = 0; i < FR_MAX_ACTORS; ++i) {
            const FR_actor_struct& a = actors[i];
            if (!a.active || i == FR_flags.puppet) continue;
            out.push_back(object{a.type, a.frame_x, a.pos, a.waves[0][0], a.waves[0][1], a.scale});
        }
        return out;
    }
    static int count(const std::vector<object>& objects, int type, int frame = -1)
    {
        int n = 0;
        // A frame below 0 counts the type in all its frames.
        for (const object& o : objects) n += o.type == type && (frame < 0 || o.frame == frame);
        return n;
    }
    static bool has_object_at(const std::vector<object>& objects, int type, float x, float y)
    {
        for (const object& o : objects)
            if (o.type == type && std::fabs(o.pos.x - x) < 1e-3f && std::fabs(o.pos.y - y) < 1e-3f) return true;
        return false;
    }
};

TEST_F(IslandFixture, TheSeedsGrowTheSameIslandEveryTimeAndANewGenerationReplacesTheOld)
{
    // An orbiter of the stage stays; the island's own kinds are replaced.
    const int orbiter = PR_spawn_actor(1, 5, 500.0f, 500.0f, 0.0f);
    ASSERT_GE(orbiter, 0);
    actors[orbiter].type = 5;

    TEST_SEED();
    const std::vector<object> first = island();
    EXPECT_FALSE(FR_flags.total_lockdown);
    FR_seed_rand(99);  // what the generator held before must not matter
    TEST_SEED();
    const std::vector<object> second = island();

    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE("object " + std::to_string(i));
        EXPECT_EQ(first[i].type, second[i].type);
        EXPECT_EQ(first[i].frame, second[i].frame);
        EXPECT_FLOAT_EQ(first[i].pos.x, second[i].pos.x);
        EXPECT_FLOAT_EQ(first[i].pos.y, second[i].pos.y);
    }
    // The building, 2 shore objects, 16 + 32 plants, the mast, 2 + 2 more
    // buildings, 64 walkers and the orbiter.
    EXPECT_EQ(second.size(), 1u + 119u + 1u);
    EXPECT_EQ(count(second, 5), 1);
    // The eight are the building, two shore objects, the mast and four more buildings: 1 + 2 + 1 +
    // 4. With 48 plants, 64 walkers and the orbiter that makes the 121 above.
    EXPECT_EQ(count(second, 2), 8);
    EXPECT_EQ(count(second, 2, 7), 2);
    EXPECT_EQ(count(second, 1, 2), 16);
    EXPECT_EQ(count(second, 1, 1), 32);
    EXPECT_EQ(count(second, 7), 64);
    // The puppet shares type 1 with the plants, so clearing the old island by type alone would
    // remove it.
    EXPECT_TRUE(actors[FR_flags.puppet].active);
    EXPECT_EQ(actors[FR_flags.puppet].type, 1);

    const FR_actor_struct& e_werk = actors[demo_vars.island_e_werk];
    EXPECT_EQ(e_werk.type, 2);
    EXPECT_EQ(e_werk.frame_x, 2);
    EXPECT_FLOAT_EQ(e_werk.pos.x, 500.0f);
    EXPECT_FLOAT_EQ(e_werk.pos.y, 500.0f);
    const FR_actor_struct& mast = actors[demo_vars.island_radio];
    EXPECT_EQ(mast.type, 2);
    EXPECT_EQ(mast.frame_x, 4);

    // Other seeds, another island.
    demo_vars.island_seeds[1] = 351;
    TEST_SEED();
    const std::vector<object> other = island();
    int moved = 0;
    for (size_t i = 0; i < other.size() && i < second.size(); ++i)
        moved += other[i].pos.x != second[i].pos.x || other[i].pos.y != second[i].pos.y;
    EXPECT_GT(moved, 0);
}

TEST_F(IslandFixture, EachGroupRestartsTheGeneratorFromItsOwnSeed)
{
    TEST_SEED();
    const std::vector<object> objects = island();

    // Seed 0: the two shore objects on the ring of radius 32.25.
    FR_seed_rand(seeds[0]);
    for (int k = 0; k < 2; ++k) {
        // The shore objects draw an angle and no radius, so the second one's angle is the second
        // number after the seed. An extra draw within a group would shift the numbers of the
        // objects after it.
        const float a = FR_quick_rand(360) * DEG2RAD;
        EXPECT_TRUE(has_object_at(objects, 2, 500.0f + 32.25f * std::cos(a), 500.0f + 32.25f * std::sin(a)))
            << "shore object " << k + 1;
    }
    // Seed 1: object 3 gets its correction (-3.4, -2.1).
    FR_seed_rand(seeds[1]);
    {
        // Angle first, then radius, in two statements: swapping the draws gives other numbers and
        // the object is not found.
        const float a = FR_quick_rand(360) * DEG2RAD;
        const float r = 10.0f + FR_quick_rand(35);
        EXPECT_TRUE(has_object_at(objects, 1, 500.0f + r * std::cos(a) - 3.4f, 500.0f + r * std::sin(a) - 2.1f));
    }
    // Seed 3: the mast, corrected by (1.2, 3).
    FR_seed_rand(seeds[3]);
    {
        const float a = FR_quick_rand(360) * DEG2RAD;
        const float r = 10.0f + FR_quick_rand(35);
        const FR_actor_struct& mast = actors[demo_vars.island_radio];
        EXPECT_NEAR(mast.pos.x, 500.0f + r * std::cos(a) + 1.2f, 1e-3f);
        EXPECT_NEAR(mast.pos.y, 500.0f + r * std::sin(a) + 3.0f, 1e-3f);
    }
    // Seed 6: the first walker (object 56, no correction) with sine and
    // cosine swapped.
    FR_seed_rand(seeds[6]);
    {
        const float a = FR_quick_rand(360) * DEG2RAD;
        const float r = 10.0f + FR_quick_rand(35);
        EXPECT_TRUE(has_object_at(objects, 7, 500.0f + r * std::sin(a), 500.0f + r * std::cos(a)));
    }

    // Every object knows its home (its whole-number position) and, walkers
    // aside, stands at scale 1.
    for (const object& o : objects) {
        if (o.type == 5) continue;
        // The cast cuts toward zero and does not round: x = 513.7 has home 513.
        EXPECT_EQ(o.home_x, static_cast<int>(o.pos.x));
        EXPECT_EQ(o.home_y, static_cast<int>(o.pos.y));
        if (o.type != 7) {
            EXPECT_FLOAT_EQ(o.scale, 1.0f);
        }
        // Inside the generated disc plus the largest correction.
        EXPECT_LT(std::hypot(o.pos.x - 500.0f, o.pos.y - 500.0f), 45.0f + 25.0f);
    }
}

TEST_F(IslandFixture, HandPlacedCorrectionsMoveOnlyTheirObjects)
{
    // Objects are numbered in the order they grow: shore 1 and 2, plants 3 to 50, mast 51, more
    // buildings 52 to 55, walkers 56 to 119. 0 and 200 fall outside and, like 1 and 117, must move
    // nothing.
    const struct {
        int index;
        float dx, dy;
    } cases[] = {{1, 0.0f, 0.0f},      {3, -3.4f, -2.1f},  {51, 1.2f, 3.0f},     {77, 23.59f, 0.0f},
                 {95, -7.69f, -17.3f}, {111, -21.39f, 6.4f}, {116, 8.2f, -3.3f}, {117, 0.0f, 0.0f},
                 {0, 0.0f, 0.0f},      {200, 0.0f, 0.0f}};
    const int who = PR_spawn_actor(2, 3, 100.0f, 200.0f, 7.0f);
    ASSERT_GE(who, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE("object " + std::to_string(c.index));
        // A correction is added to the current position, so the actor goes back to the start
        // before each case. Height 7 is there to show that z is not touched.
        actors[who].pos = Vector3{100.0f, 200.0f, 7.0f};
        PR_tweak_island(who, c.index);
        EXPECT_FLOAT_EQ(actors[who].pos.x, 100.0f + c.dx);
        EXPECT_FLOAT_EQ(actors[who].pos.y, 200.0f + c.dy);
        EXPECT_FLOAT_EQ(actors[who].pos.z, 7.0f);
    }
}

TEST_F(IslandFixture, TheStageSetUpGrowsTheIslandAndItsSky)
{
    PR_jump_to_stage(3);
    EXPECT_FALSE(FR_flags.total_lockdown);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(demo_vars.island_seeds[i], seeds[i]);
    ASSERT_GE(demo_vars.island_radio, 0);
    EXPECT_EQ(actors[demo_vars.island_radio].frame_x, 4);
    ASSERT_GE(demo_vars.island_e_werk, 0);
    EXPECT_EQ(actors[demo_vars.island_e_werk].frame_x, 2);
    for (int i = 0; i < PR_ISLAND_STARS; ++i) {
        EXPECT_GE(stars[i].z, 0.1f);
        EXPECT_LT(stars[i].y, 350.0f);
    }
}

TEST_F(IslandFixture, GradientBlendsTruncateEachOfTheEightChannels)
{
    // Sunset sky (250, 100, 4)/(242, 201, 44) half way to the night sky
    // (0, 13, 33)/(29, 71, 165).
    PR_blend_gradient(2, 3, 0, 0.5f);
    // The blend call takes source, target, slot to write and position. (100 + 13) / 2 = 56.5 and
    // (4 + 33) / 2 = 18.5 are cut to 56 and 18, where rounding up would give 57 and 19.
    const PR_gradient_struct& g = PR_gradient[0];
    EXPECT_EQ(g.r_1, 125);
    EXPECT_EQ(g.g_1, 56);
    EXPECT_EQ(g.b_1, 18);
    EXPECT_EQ(g.a_1, 255);
    EXPECT_EQ(g.r_2, 135);
    EXPECT_EQ(g.g_2, 136);
    EXPECT_EQ(g.b_2, 104);
    EXPECT_EQ(g.a_2, 255);
    // The night overlay dawning away: a quarter of the way to none.
    PR_blend_gradient(6, 4, 7, 0.25f);
    EXPECT_EQ(PR_gradient[7].b_1, 47);
    // Alpha is blended like the colours here, unlike in gradient(), which gives 255.
    EXPECT_EQ(PR_gradient[7].a_1, 116);
    // A slot off the table changes nothing.
    const PR_gradient_struct before = PR_gradient[7];
    PR_blend_gradient(6, 4, 11, 0.5f);
    PR_blend_gradient(-1, 4, 7, 0.5f);
    EXPECT_EQ(PR_gradient[7].a_1, before.a_1);
}

TEST_F(IslandFixture, GradientClampsItsPositionAndIsAlwaysOpaque)
{
    const Color a{10, 200, 0, 3}, b{210, 50, 100, 9};
    // The results fit a position held within 0 to 0.99, so 1 and 7 stop just short of b: 10 + 200
    // * 0.99 = 208, 200 - 150 * 0.99 = 51.5 cut to 51, and 100 * 0.99 = 99.
    const struct {
        float t;
        Color want;
    } cases[] = {
        {0.0f, {10, 200, 0, 255}},  {-2.0f, {10, 200, 0, 255}}, {0.5f, {110, 125, 50, 255}},
        {1.0f, {208, 51, 99, 255}}, {7.0f, {208, 51, 99, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.t));
        const Color got = gradient(a, b, c.t);
        EXPECT_EQ(got.r, c.want.r);
        EXPECT_EQ(got.g, c.want.g);
        EXPECT_EQ(got.b, c.want.b);
        EXPECT_EQ(got.a, 255);
    }
}

}  // namespace
