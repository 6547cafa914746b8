// Spawners: the actor types' sheets, what a refused slot does to a spawner
// and to the pool, the demon glyphs, the tentacle rolls, and the actors and
// tentacles the stage set-ups make with them.
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "actor_support.h"

namespace {

// Fixture for the pool-level tests. The fixed seed makes the random draws repeat from run to run,
// and the tentacle table is emptied before and after the body, so a count of tentacles starts at
// zero and nothing is left for the next test.
class Spawn : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        FR_flags.screen_w = 1280;
        FR_flags.screen_h = 720;
        FR_seed_rand(77);
        PR_free_all_tentacles();
    }
    void TearDown() override
    {
        PR_free_all_tentacles();
        ActorTest::TearDown();
    }
    // Records the type held by each slot, slot 0 included. Comparing two of these shows whether a
    // call took, freed or retyped a slot, but not whether another field of an actor changed.
    static std::vector<int> pool_types()
    {
        std::vector<int> t(FR_MAX_ACTORS);
        for (int i = 0; i < FR_MAX_ACTORS; ++i) t[i] = actors[i].type;
        return t;
    }
};

// Distinct stand-in texture ids, so the sheet each type draws from shows.
struct FakeSheets {
    // Whole textures are kept, not just ids, so the destructor can put back exactly what was
    // there.
    Texture2D saved[8];
    Texture2D* sheets[8] = {&t_16x, &t_32x, &t_64x, &t_geo_vbar, &t_trees, &t_dagon, &t_star, &t_smoke};
    // Saves each sheet before changing its id. Ids run from 100 in the order of the array: t_16x
    // becomes 100 and t_star, the seventh, 106, so both star types below must report 106. The
    // restoring is left to the destructor, which also runs when an ASSERT leaves the test early.
    FakeSheets()
    {
        for (int i = 0; i < 8; ++i) {
            saved[i] = *sheets[i];
            sheets[i]->id = 100 + i;
        }
    }
    ~FakeSheets()
    {
        for (int i = 0; i < 8; ++i) *sheets[i] = saved[i];
    }
};

TEST_F(Spawn, EachTypeGetsItsSheetAndCellAndAPlacedActiveActor)
{
    // Must exist before the first spawn, because the test recognises a sheet by the id found in
    // the new actor's texture.
    FakeSheets fake;
    const struct {
        int type;
        const Texture2D* sheet;
        int w, h;
    } cases[] = {
        {1, &t_32x, 32, 32},   {3, &t_64x, 8, 8},      {7, &t_16x, 16, 16},   {8, &t_geo_vbar, 16, 128},
        {10, &t_trees, 128, 128}, {14, &t_dagon, 128, 256}, {44, &t_star, 64, 64}, {50, &t_16x, 1, 1},
        {69, &t_16x, 16, 16},  {88, &t_star, 64, 64},  {89, &t_smoke, 32, 32}, {666, &t_64x, 64, 64},
    };
    // The pool is not emptied between rows, so the twelve actors stay alive together and a wrong
    // value can't come from a reused slot.
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const int s = PR_spawn_actor(c.type, 6, 1.0f, 2.0f, 3.0f);
        ASSERT_GT(s, 0);
        const FR_actor_struct& a = actors[s];
        EXPECT_EQ(a.tex.id, c.sheet->id);
        EXPECT_EQ(a.w, c.w);
        EXPECT_EQ(a.h, c.h);
        EXPECT_EQ(a.type, c.type);
        EXPECT_EQ(a.frame_x, 6);
        EXPECT_EQ(a.frame_y, 0);
        EXPECT_EQ(a.id, 1);
        EXPECT_EQ(a.team, 3);
        EXPECT_TRUE(a.active);
        EXPECT_EQ(a.pos.x, 1.0f);
        EXPECT_EQ(a.pos.y, 2.0f);
        EXPECT_EQ(a.pos.z, 3.0f);
    }
}

TEST_F(Spawn, ARefusedSpawnLogsItsReasonAndLeavesThePoolAsItWas)
{
    // The rows reach three different refusals. 0 and -3 fail the range check, 9 and 667 pass it
    // but match no known type, and 2 is a good type that finds no slot. In the row for 667 a
    // single slot is free, and it must still be free afterwards.
    const struct {
        int type;
        int left;  // free slots before the call
        const char* line;
    } cases[] = {
        {0, 5, "[ ERROR ] : Type OOB in call to PR_spawn_actor. Type = 0"},
        {-3, 5, "[ ERROR ] : Type OOB in call to PR_spawn_actor. Type = -3"},
        {9, 5, "Unrecognized actor type during spawn. Type = 9"},
        {667, 1, "Unrecognized actor type during spawn. Type = 667"},
        {2, 0, "[ ERROR ] : Couldn't reserve an actor slot when spawning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // Empties the pool of the previous row's filler, so the number of free slots is set afresh
        // each time.
        FR_clear_variables();
        leave_free_slots(c.left);
        // Taken after the filler is in place; the spawn under test is then the sole thing that
        // could alter the picture.
        const std::vector<int> before = pool_types();
        LogCapture log;
        EXPECT_EQ(PR_spawn_actor(c.type, 0, 0.0f, 0.0f, 0.0f), -1);
        EXPECT_EQ(pool_types(), before);
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << log.text();
        EXPECT_EQ(lines[0], c.line);
    }
}

TEST_F(Spawn, ASpawnerOfSeveralActorsStopsAtTheFirstRefusalAndKeepsWhatItMade)
{
    // The party beam needs a living actor to start from. Its type, 2, is neither one of the types
    // destroyed at the top of the loop nor the filler's type 1, so it survives all four cases.
    const int source = PR_spawn_actor(2, 0, 300.0f, 400.0f, 5.0f);
    ASSERT_GT(source, 0);
    const struct {
        const char* what;
        std::function<int()> spawn;
        int type;
        int made;  // actors of the type left behind with one slot free
        const char* named;  // the spawner's own line, if it has one
    } cases[] = {
        {"party beam", [&] { return PR_spawn_party_beam(source); }, 8, 1, nullptr},
        {"thumper", [] { return PR_spawn_thumper(620.0f, 0.0f, 220.0f); }, 34, 1, "thumper"},
        {"demon glyph", [] { return PR_spawn_demon_glyph(10.0f, 20.0f, 30.0f, 2.0f); }, 666, 1, "demon glyph"},
        {"tentacle roll", [] { return PR_spawn_tentacle_roll(0, 32, 25.0f); }, 69, 1, nullptr},
    };
    // A case first removes actors of its own type and all tentacles, then fills the pool to one
    // free slot. The spawner's first actor takes that slot and its second is refused, which is why
    // one actor is left although the call returns -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FR_destroy_actor_type(c.type);
        PR_free_all_tentacles();
        leave_free_slots(1);
        LogCapture log;
        EXPECT_EQ(c.spawn(), -1);
        EXPECT_EQ(count_type(c.type), c.made);
        // The search matches part of a line, and a named spawner's own line contains the pool's
        // text with the name added. The pool's text is therefore found twice for the thumper and
        // the demon glyph, and once for the two without a line of their own.
        const std::string text = log.text();
        // One generic line from the pool, then the spawner's own, and nothing after the refusal.
        EXPECT_EQ(count_lines(log, "[ ERROR ] : Couldn't reserve an actor slot when spawning"),
                  c.named ? 2 : 1) << text;
        if (c.named) {
            EXPECT_EQ(count_lines(log, std::string("when spawning ") + c.named), 1) << text;
        }
        // Free the filler for the next case.
        for (int i = 1; i < FR_MAX_ACTORS; ++i)
            if (actors[i].type == 1) FR_destroy_actor(i);
    }
    // The roll made its one anchor's tentacle and no other.
    EXPECT_EQ(PR_count_tentacles(), 1);
    // The roll was asked to start at tentacle 0, so the one it managed to make sits in slot 0.
    ASSERT_NE(tentacles[0], nullptr);
}

TEST_F(Spawn, TwoDemonGlyphsInARowNeverShowTheSameCell)
{
    std::set<int> cells;
    // No cell is -1, so the first draw can't be mistaken for a repeat.
    int last = -1;
    for (int n = 0; n < 400; ++n) {
        // With the pool emptied the glyph lands in slot 1 and its halo in slot 2, and the checks
        // below read those slots directly.
        for (int i = 1; i < FR_MAX_ACTORS; ++i) FR_destroy_actor(i);
        const int halo = PR_spawn_demon_glyph(100.0f, 200.0f, 1000.0f, 2.0f);
        ASSERT_EQ(halo, 2);
        const FR_actor_struct& glyph = actors[1];
        ASSERT_EQ(glyph.type, 666);
        ASSERT_NE(glyph.frame_x, last) << "draw " << n;
        ASSERT_GE(glyph.frame_x, 0);
        ASSERT_LT(glyph.frame_x, 7);
        // The last cell is remembered in demo_vars, not in the actor. It has to be, since the
        // previous glyph is already destroyed when the next one is drawn.
        EXPECT_EQ(demo_vars.last_glyph, glyph.frame_x);
        last = glyph.frame_x;
        cells.insert(glyph.frame_x);
        ASSERT_GE(actors[halo].frame_x, 0);
        ASSERT_LT(actors[halo].frame_x, 4);
    }
    // Avoiding the previous cell must not shut a cell out for good: over 400 draws all seven, 0 to
    // 6, have to appear.
    EXPECT_EQ(cells.size(), 7u) << "every cell still comes up";

    // The last pair: the glyph over its halo, one step behind and below.
    const FR_actor_struct& glyph = actors[1];
    // The glyph was asked for at (100, 200, 1000), so the halo's y of 199 and z of 999 are each
    // one less than the glyph's.
    const FR_actor_struct& halo = actors[2];
    EXPECT_EQ(glyph.frame_y, 1);
    EXPECT_EQ(halo.frame_y, 1);
    EXPECT_FLOAT_EQ(glyph.scale, 0.5f);
    EXPECT_FLOAT_EQ(halo.scale, 0.4f);
    EXPECT_EQ(halo.pos.x, 100.0f);
    EXPECT_EQ(halo.pos.y, 199.0f);
    EXPECT_EQ(halo.pos.z, 999.0f);
    EXPECT_EQ(glyph.shader[0], 2);
    // Both fade out and end themselves.
    ticks(101);
    EXPECT_EQ(count_type(666), 0);
}

TEST_F(Spawn, ATentacleRollRingsTheCentreWithAnchorsThatNameTheirTentacles)
{
    // Asks for eight anchors on a radius of 40, numbered from tentacle 32, so the ids are 32 to
    // 39.
    const int last = PR_spawn_tentacle_roll(32, 8, 40.0f);
    ASSERT_GT(last, 0);
    EXPECT_EQ(count_type(69), 8);
    std::set<int> ids;
    for (int s = 1; s < FR_MAX_ACTORS; ++s) {
        const FR_actor_struct& a = actors[s];
        if (a.type != 69) continue;
        const int i = a.id - 32;
        ASSERT_GE(i, 0);
        ASSERT_LT(i, 8);
        ids.insert(a.id);
        // Eight anchors stand 45 degrees apart, counted from straight up the y axis. Anchor 0 is
        // at (500, 460) and anchor 2, at 90 degrees, at (540, 500).
        const float rad = 45.0f * i * DEG2RAD;
        EXPECT_NEAR(a.pos.x, 500.0f + 40.0f * std::sin(rad), 1e-3f) << "anchor " << i;
        EXPECT_NEAR(a.pos.y, 500.0f - 40.0f * std::cos(rad), 1e-3f) << "anchor " << i;
        EXPECT_EQ(a.pos.z, 0.0f);
        EXPECT_EQ(a.scale, 1.0f);
        // The link runs both ways: the anchor's id is the index of its tentacle, and the
        // tentacle's i_data[0] holds the anchor's slot. Breaking either side leaves the pair
        // unable to find each other.
        const ARM_tentacle* t = tentacles[a.id];
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->i_data[0], s) << "the tentacle names its anchor";
        // The tentacle's own position is measured from the ring's centre, without the 500 that the
        // anchor's position carries.
        EXPECT_NEAR(t->pos.x, 40.0f * std::sin(rad), 1e-3f);
        EXPECT_NEAR(t->pos.y, -40.0f * std::cos(rad), 1e-3f);
        EXPECT_GE(t->length, 280.0f);
        EXPECT_LT(t->length, 730.0f);
        // The stretch limit follows the random length: a tentacle 300 long may stretch to 1350.
        EXPECT_FLOAT_EQ(t->max_stretch, 4.5f * t->length);
        EXPECT_EQ(t->segments, 50);
        EXPECT_GE(t->curl, -2.0f);
        EXPECT_LT(t->curl, 2.0f);
        // The length and curl are also kept in f_data, and at spawn the copies equal the live
        // values.
        EXPECT_EQ(t->f_data[1], t->length);
        EXPECT_EQ(t->f_data[2], t->curl);
        EXPECT_EQ(t->custom_arm_draw, &draw_arm);
        EXPECT_EQ(t->custom_sucker_draw, &draw_sucker);
    }
    // Eight anchors with eight different ids means that no two share a tentacle.
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_EQ(actors[last].id, 39);
    EXPECT_EQ(PR_count_tentacles(), 8) << "no tentacle outside slots 32..39";
}

TEST_F(Spawn, ARocketPuffsSmokeEveryThirdTickWhileItShows)
{
    const FR_hooks_struct saved = FR_hooks;
    // The smoke comes from the rocket's behaviour, so the game's behaviour hook has to be
    // installed before ticking.
    FR_hooks.behaviors = PR_check_ingame_behaviors;
    const int r = PR_spawn_rocket();
    ASSERT_GT(r, 0);
    EXPECT_EQ(actors[r].type, 88);
    EXPECT_GE(actors[r].pos.x, -2200.0f);
    EXPECT_LT(actors[r].pos.x, -400.0f);
    EXPECT_EQ(actors[r].pos.z, 400.0f);
    EXPECT_EQ(actors[r].capture_by_GUI, 1);
    // Nine ticks at one puff every third tick make three puffs, and none of them has died yet.
    ticks(9);
    EXPECT_EQ(count_type(89), 3);
    for (int s = 1; s < FR_MAX_ACTORS; ++s)
        if (actors[s].type == 89) {
            EXPECT_EQ(actors[s].capture_by_GUI, 1);
            EXPECT_EQ(actors[s].tint.r, 111);
        }
    actors[r].blend = 0.05f;  // faded out: no more smoke
    // The count stays at three: no puff was added, and the old ones outlive these eighteen ticks
    // in all.
    ticks(9);
    EXPECT_EQ(count_type(89), 3);
    FR_hooks = saved;
}

TEST_F(Spawn, SweatRisesBesideItsPersonAndAPersonOutsideTheFourIsLogged)
{
    for (int i = 0; i < PR_PEOPLE; ++i) PR_init_people(i);
    people[2].pos = Vector2{828.0f, -24.0f};
    for (int n = 0; n < 20; ++n) {
        const int drop = PR_spawn_sweat(2);
        ASSERT_GT(drop, 0);
        const FR_actor_struct& d = actors[drop];
        EXPECT_EQ(d.type, 15);
        EXPECT_EQ(d.frame_x, 9);
        // The drop starts up to 100 to the right of the person's x plus 128; for x = 828 that is
        // from 956 up to, but not including, 1056.
        EXPECT_GE(d.pos.x, 128.0f + 828.0f);
        EXPECT_LT(d.pos.x, 128.0f + 828.0f + 100.0f);
        EXPECT_GE(d.pos.y, 160.0f);
        EXPECT_LT(d.pos.y, 260.0f);
    }
    // The twenty drops were made with no tick between them, so after ten ticks they must all stand
    // at the same z.
    ticks(10);
    for (int s = 1; s < FR_MAX_ACTORS; ++s) {
        if (actors[s].type != 15) continue;
        EXPECT_FLOAT_EQ(actors[s].pos.z, -10.0f) << "a drop runs one step a tick";
    }

    LogCapture log;
    const int before = count_type(15);
    // People are numbered from 0 to 3, so 4 is the first number out of range.
    EXPECT_EQ(PR_spawn_sweat(4), -1);
    EXPECT_EQ(count_lines(log, "[ ERROR } : person OOB in call to PR_spawn_sweat. Slot = 4"), 1) << log.text();
    EXPECT_EQ(count_type(15), before);
}

// ---------------------------------------------------------------------------
// The stage set-ups that spawn

class StageSpawns : public ::testing::Test {
protected:
    // Copied while the fixture is being built, before SetUp puts in the silent driver, so TearDown
    // can restore the real one.
    FR_music_driver_struct saved_driver = FR_music_driver;
    // Static because the driver's update callback captures nothing and so has no fixture object to
    // write to. It outlives a single test, hence the clear in SetUp.
    static inline std::vector<int> fed;  // slots the set-up fed outside the music step

    void SetUp() override
    {
        FR_clear_variables();
        fed.clear();
        // The driver is replaced before the game starts, so a feed made during the start would
        // also land in the list.
        FR_music_driver = silent_music_driver();
        FR_music_driver.update = [](int slot, float) { fed.push_back(slot); };
        PR_set_soft_timers();
        PR_start_new_game(1);
        // Comes after the new game, so the tentacles counted later were made by the stage alone.
        PR_free_all_tentacles();
    }
    void TearDown() override
    {
        FR_music_driver = saved_driver;
        PR_free_all_tentacles();
    }
    // Counts active actors only; one that was made but left inactive makes a count fall short.
    static int count_type(int type)
    {
        int n = 0;
        for (int i = 0; i < FR_MAX_ACTORS; ++i) n += actors[i].type == type && actors[i].active ? 1 : 0;
        return n;
    }
};

TEST_F(StageSpawns, TheSummoningRaisesTheGodSixRingsOfTentaclesAndTheKrakensArms)
{
    PR_jump_to_stage(13);
    // The set-up leaves the god's slot in demo_vars, which is how the test finds him.
    const int g = demo_vars.dagon;
    ASSERT_GT(g, 0);
    EXPECT_EQ(actors[g].type, 14);
    EXPECT_EQ(actors[g].sunken, 200.0f);
    EXPECT_TRUE(actors[g].scalable);
    EXPECT_EQ(actors[g].s_vars[2], 50.0f);

    EXPECT_EQ(count_type(69), 6 * 32);
    const float radius[6] = {25, 40, 52, 64, 78, 90};
    std::set<int> ids;
    for (int s = 1; s < FR_MAX_ACTORS; ++s) {
        if (actors[s].type != 69) continue;
        const int id = actors[s].id;
        ids.insert(id);
        ASSERT_NE(tentacles[id], nullptr) << "anchor " << s;
        EXPECT_EQ(tentacles[id]->i_data[0], s);
        const float r = std::hypot(actors[s].pos.x - 500.0f, actors[s].pos.y - 500.0f);
        // The rings hold 32 tentacles each in id order, so the id divided by 32 gives the ring:
        // tentacle 70 is in ring 2, at radius 52.
        EXPECT_NEAR(r, radius[id / 32], 1e-3f) << "tentacle " << id;
    }
    // 192 different ids with 0 the lowest and 191 the highest leave no gap.
    EXPECT_EQ(ids.size(), 192u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 191);
    // The arms sit at 196 to 199, at heights 128, 138, 148 and 158. As the total is 192 + 4, slots
    // 192 to 195 must be empty.
    for (int k = 0; k < 4; ++k) {
        const ARM_tentacle* arm = tentacles[196 + k];
        ASSERT_NE(arm, nullptr) << "kraken arm " << k;
        EXPECT_EQ(arm->pos.y, 128.0f + 10.0f * k);
        EXPECT_EQ(arm->arm_angle, 270.0f);
        EXPECT_EQ(arm->segments, 60);
        EXPECT_FALSE(arm->suckered);
    }
    EXPECT_EQ(PR_count_tentacles(), 196);
    EXPECT_EQ(tentacles[0]->i_data[7], 42);
    // The tunnel's music is fed twice while the set-up runs.
    EXPECT_EQ(fed, (std::vector<int>{12, 12}));
    // The sign of a squid's speed is free, so its size is checked: it must never be near zero,
    // which would leave a squid standing still.
    for (int i = 0; i < 24; ++i) {
        const float speed = std::fabs(demo_vars.dagon_squid[i][2]);
        EXPECT_GE(speed, 0.05f) << "squid " << i;
        EXPECT_LT(speed, 0.65f) << "squid " << i;
        EXPECT_LT(demo_vars.dagon_squid[i][1], 200.0f);
    }
}

TEST_F(StageSpawns, TheForestPlantsSixteenRowsOfSixteenTreesEachDeeperThanTheLast)
{
    PR_jump_to_stage(8);
    EXPECT_EQ(count_type(10), 256);
    std::set<std::pair<int, int>> cells;
    for (int s = 1; s < FR_MAX_ACTORS; ++s) {
        const FR_actor_struct& t = actors[s];
        if (t.type != 10) continue;
        // A tree keeps its row and column in waves[0], and its place is worked out from them. Row
        // 1, column 2 stands at x 380, y 360, and as tree 18 at z 425 - 27 = 398.
        const int i = t.waves[0][0], j = t.waves[0][1];
        cells.insert({i, j});
        EXPECT_EQ(t.pos.x, j * 20.0f + 340.0f);
        EXPECT_EQ(t.pos.y, i * 20.0f + 340.0f);
        EXPECT_FLOAT_EQ(t.pos.z, 425.0f - 1.5f * (i * 16 + j));
        EXPECT_GE(t.frame_x, 0);
        EXPECT_LT(t.frame_x, 3);
    }
    // 256 trees in 256 different cells fill the 16 by 16 grid with none doubled.
    EXPECT_EQ(cells.size(), 256u);
}

TEST_F(StageSpawns, TheIslandSetsTenActorsOrbiting)
{
    PR_jump_to_stage(3);
    // The set is sorted and drops duplicates, so a size of ten proves that the angles differ, and
    // its ends are the lowest and highest: 270 and 270 + 31.5 = 301.5.
    std::set<float> angles;
    for (int s = 1; s < FR_MAX_ACTORS; ++s)
        if (actors[s].type == 5) {
            EXPECT_EQ(actors[s].frame_x, 5);
            angles.insert(actors[s].v_angle);
        }
    ASSERT_EQ(angles.size(), 10u);
    EXPECT_FLOAT_EQ(*angles.begin(), 270.0f);
    EXPECT_FLOAT_EQ(*angles.rbegin(), 270.0f + 9 * 3.5f);
}

}  // namespace
