// The fight's spawners: what a refused slot does to each of them, the
// grenades' spread, the hit flashes, the shield's life, the stun stars, the
// death shower and the two fighters' colours.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actor_support.h"

namespace {

// The exact tints expected on effects of player 1 (orange) and of the other fighter (cyan).
constexpr Color orange = {255, 161, 0, 255};
constexpr Color cyan = {22, 230, 255, 255};

bool same_colour(Color a, Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Fixture with two live fighters at fixed places, the first at (300, 575, 40) facing right and the
// second at (900, 575, 120) facing left. The positions expected in the tests are these numbers
// plus a spawner's offset, so moving a fighter here changes expectations throughout.
class FightSpawn : public ActorTest {
protected:
    // Copied at construction, before SetUp installs the behaviour hook, so TearDown puts back what
    // was there before.
    FR_hooks_struct saved_hooks = FR_hooks;
    int p1 = -1, p2 = -1;

    void SetUp() override
    {
        ActorTest::SetUp();
        FR_flags.screen_w = 1280;
        FR_flags.screen_h = 720;
        FR_seed_rand(4242);
        FR_hooks.behaviors = PR_check_ingame_behaviors;  // orbits and grenade tosses run
        p1 = PR_spawn_investigator(0);
        p2 = PR_spawn_investigator(1);
        ASSERT_GT(p1, 0);
        ASSERT_GT(p2, 0);
        // The effects' colours depend on which slot is named player 1 here, so this must be set
        // before any effect is spawned.
        demo_vars.player_1 = p1;
        demo_vars.player_2 = p2;
        FR_move_actor_v(p1, 300.0f, 575.0f, 40.0f);
        FR_move_actor_v(p2, 900.0f, 575.0f, 120.0f);
        actors[p1].facing = PR_FACE_RIGHT;
        actors[p2].facing = PR_FACE_LEFT;
    }
    void TearDown() override
    {
        FR_hooks = saved_hooks;
        ActorTest::TearDown();
    }
    static std::vector<int> pool_types()
    {
        std::vector<int> t(FR_MAX_ACTORS);
        for (int i = 0; i < FR_MAX_ACTORS; ++i) t[i] = actors[i].type;
        return t;
    }
    // Effect actors of one type, lowest slot first (the order they were made
    // in an emptied pool); the fighters are left out.
    std::vector<int> slots_of(int type) const
    {
        std::vector<int> s;
        // The fighters are left out by slot, not by type, because an afterimage has the same type
        // as a fighter, 42.
        for (int i = 1; i < FR_MAX_ACTORS; ++i)
            if (actors[i].type == type && i != p1 && i != p2) s.push_back(i);
        return s;
    }
    // Frees every slot but the fighters'.
    void clear_effects()
    {
        // Freeing the effects packs the next ones into the lowest free slots, and that is what
        // lets the tests read slot order as the order of making.
        for (int i = 1; i < FR_MAX_ACTORS; ++i)
            if (i != p1 && i != p2 && actors[i].type != 0) FR_destroy_actor(i);
    }
    // The hue in degrees, which lets a randomly tinted effect be checked against a band of
    // colours.
    static float hue_of(Color c)
    {
        return ColorToHSV(c).x;
    }
};

// ---------------------------------------------------------------------------
// Refusals

struct Spawner {
    const char* what;
    // Takes a slot number. For most entries it is a fighter, but the grenade explosion takes
    // whichever actor is to explode, and here it is simply given the fighter.
    std::function<int(int who)> spawn;
    int type;
    // Counts actors of the entry's type only, which covers the dash smoke and its glow together,
    // as both are 89.
    int actors_made;         // with room for all of them
    const char* own_line;    // the spawner's own line after the pool's
};

// Also the opening of most spawners' own lines, so a search for it as part of a line finds those
// too.
const char* const pool_line = "[ ERROR ] : Couldn't reserve an actor slot when spawning";

// Shared by the full-pool test and the roomy one. Several entries use the same actor type (44 or
// 89), so a test that counts actors has to empty the pool between entries. The dash smoke's line
// names the smoke because that is its first actor; the glow's separate line shows up when one slot
// is free.
std::vector<Spawner> fight_spawners()
{
    return {
        {"afterimage", [](int w) { return PR_spawn_afterimage(w, 30); }, 42, 1,
         "[ ERROR ] : Couldn't reserve an actor slot when spawning afterimage"},
        {"shield", [](int w) { return PR_spawn_shield(w); }, 43, 1,
         "[ ERROR ] : Couldn't reserve an actor slot when spawning shield"},
        {"stun stars", [](int w) { return PR_spawn_stun_stars(w); }, 44, 3,
         "[ ERROR ] : Couldn't reserve an actor slot when spawning stun stars"},
        {"bullet", [](int w) { return PR_spawn_bullet(w); }, 45, 1,
         "[ ERROR ] : Couldn't reserve an actor slot when spawning pistol bullet"},
        {"dash smoke", [](int w) { return PR_spawn_spark_trail(w, 0, 15, 80, 50); }, 89, 2,
         "[ ERROR ] : Couldn't reserve an actor slot when spawning rocket charge smoke"},
        {"dive sparks", [](int w) { return PR_spawn_spark_trail(w, 1, 15, 80, 50); }, 44, 4,
         "[ ERROR ] : Couldn't reserve an actor slot when spawning kick slam"},
        {"smash trail", [](int w) { return PR_spawn_spark_trail(w, 2, 10, 20, 40); }, 89, 1,
         "[ ERROR ] : Couldn't reserve an actor slot when smash trail"},
        {"slam shower", [](int w) { return PR_spawn_kick_slam_shower(w, 0); }, 44, 64,
         "[ ERROR ] : Couldn't reserve an actor slot when spawning slam shower"},
        {"death shower", [](int w) { return PR_spawn_death_shower(w, 2); }, 46, 10,
         "[ ERROR ] : Couldn't reserve an actor slot when spawning death shower"},
        {"grenades", [](int w) { return PR_spawn_grenades(w, 0.9f, 30.0f); }, 47, 3,
         "[ ERROR ] : Couldn't reserve an actor slot when spawning grenade toss"},
        {"grenade explosion", [](int w) { return PR_spawn_grenade_explosion(w); }, 89, 64,
         "[ ERROR ] : Couldn't reserve an actor slot when spawning grenade explosion"},
        {"running trail", [](int w) { return PR_spawn_running_trail(w); }, 48, 1,
         "[ ERROR ] : Couldn't reserve an actor slot when running trail"},
        {"hit flash", [](int w) { return PR_spawn_hit_flash(w, 2); }, 46, 1,
         "[ ERROR ] : Couldn't reserve an actor slot when spawning hit flash"},
    };
}

TEST_F(FightSpawn, AFullPoolMakesEveryFightSpawnerLogItsLineAndReturnNone)
{
    // Filled once for the whole loop: a refused spawner takes no slot, so the pool is still full
    // for the next entry.
    leave_free_slots(0);
    for (const Spawner& s : fight_spawners()) {
        SCOPED_TRACE(s.what);
        const std::vector<int> before = pool_types();
        LogCapture log;
        EXPECT_EQ(s.spawn(p2), -1);
        EXPECT_EQ(pool_types(), before);
        // The whole log is compared, so the pool must speak first, then the spawner, with no retry
        // adding a third line.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{pool_line, s.own_line})) << log.text();
    }
    // The shield spawner ran on p2 in the loop, so this would show a link stored before the slot
    // was secured.
    EXPECT_EQ(actors[p2].accessory, -1) << "a refused shield is not the fighter's";
}

TEST_F(FightSpawn, WithRoomForAllEachSpawnerMakesItsActorsAndReturnsTheLast)
{
    for (const Spawner& s : fight_spawners()) {
        SCOPED_TRACE(s.what);
        // Needed for the counts, since types repeat between entries, and for the slot order that
        // the check on the returned slot relies on.
        clear_effects();
        LogCapture log;
        const int last = s.spawn(p1);
        const std::vector<int> made = slots_of(s.type);
        ASSERT_EQ(static_cast<int>(made.size()), s.actors_made);
        // In an emptied pool slots are handed out from the lowest up, so the last actor made holds
        // the highest slot of its type.
        EXPECT_EQ(last, made.back());
        EXPECT_EQ(actors[last].type, s.type);
        EXPECT_TRUE(actors[last].active);
        EXPECT_EQ(log.lines(), std::vector<std::string>{}) << log.text();
    }
}

TEST_F(FightSpawn, ASpawnerOfSeveralWithRoomForSomeKeepsThemAndStops)
{
    // Each room is smaller than the spawner's full number. The slam shower, for instance, wants 64
    // and gets 17. In the dash case the smoke takes the only slot and the glow is refused, so the
    // line names the glow.
    const struct {
        const char* what;
        std::function<int()> spawn;
        int type;
        int room;
        const char* named;
    } cases[] = {
        {"stun stars", [&] { return PR_spawn_stun_stars(p1); }, 44, 2, "when spawning stun stars"},
        {"dive sparks", [&] { return PR_spawn_spark_trail(p1, 1, 15, 80, 50); }, 44, 3, "when spawning kick slam"},
        {"dash glow", [&] { return PR_spawn_spark_trail(p1, 0, 15, 80, 50); }, 89, 1,
         "when spawning rocket charge glow"},
        {"slam shower", [&] { return PR_spawn_kick_slam_shower(p1, 1); }, 44, 17, "when spawning slam shower"},
        {"death shower", [&] { return PR_spawn_death_shower(p1, 0); }, 46, 4, "when spawning death shower"},
        {"grenades", [&] { return PR_spawn_grenades(p1, 1.0f, 30.0f); }, 47, 2, "when spawning grenade toss"},
        {"grenade explosion", [&] { return PR_spawn_grenade_explosion(p1); }, 89, 40,
         "when spawning grenade explosion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_effects();
        // Comes after the clearing, so the filler of the previous case is gone and the free slots
        // can be counted exactly.
        leave_free_slots(c.room);
        LogCapture log;
        EXPECT_EQ(c.spawn(), -1);
        // The actors made before the refusal fill all the room there was; the spawner neither
        // undoes them nor stops early.
        EXPECT_EQ(count_type(c.type), c.room);
        // One refusal: the pool's line and the spawner's, nothing tried after it.
        EXPECT_EQ(count_lines(log, pool_line), 2) << log.text();
        EXPECT_EQ(count_lines(log, c.named), 1) << log.text();
        EXPECT_EQ(log.lines().size(), 2u) << log.text();
    }
    // The explosion kept its whole fireball and the first of its smoke.
    int fire = 0, smoke = 0;
    // Reads what the last case left in the pool. Its 40 slots went to the 32 fireball puffs,
    // marked by mode 2, and then to 8 of the smoke.
    for (int s : slots_of(89)) (actors[s].mode == 2 ? fire : smoke) += 1;
    EXPECT_EQ(fire, 32);
    EXPECT_EQ(smoke, 8);
}

// ---------------------------------------------------------------------------
// Grenades

TEST_F(FightSpawn, TheSpamFactorSpreadsOneTwoOrThreeGrenades)
{
    // The rows stand on both sides of each change: 0.5 still throws one grenade, 0.6 to 0.75 two,
    // and 0.8 upwards three. A single or middle grenade goes straight up, and the others lean
    // evenly to the two sides.
    const struct {
        float spam;
        std::vector<float> angles;
        std::vector<float> speeds;
    } cases[] = {
        {0.1f, {0.0f}, {20.0f}},
        {0.5f, {0.0f}, {20.0f}},
        {0.6f, {355.0f, 5.0f}, {20.0f, 18.0f}},
        {0.75f, {355.0f, 5.0f}, {20.0f, 18.0f}},
        {0.8f, {350.0f, 0.0f, 10.0f}, {20.0f, 18.0f, 16.0f}},
        {1.0f, {350.0f, 0.0f, 10.0f}, {20.0f, 18.0f, 16.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("spam factor " + std::to_string(c.spam));
        clear_effects();
        const int last = PR_spawn_grenades(p2, c.spam, 44.0f);
        const std::vector<int> g = slots_of(47);
        ASSERT_EQ(g.size(), c.angles.size());
        EXPECT_EQ(last, g.back());
        // Slots are in throwing order, so the first grenade has the leftmost angle and the highest
        // speed, and each later one is slower by 2.
        for (size_t i = 0; i < g.size(); ++i) {
            SCOPED_TRACE("grenade " + std::to_string(i));
            const FR_actor_struct& a = actors[g[i]];
            // Angles are measured from straight up, with sine giving x and cosine the height. 355
            // degrees at speed 20 gives about x -1.74 and z 19.92, a slight lean to the left.
            const float rad = c.angles[i] * DEG2RAD;
            EXPECT_NEAR(a.path.x, std::sin(rad) * c.speeds[i], 1e-4f);
            EXPECT_NEAR(a.path.z, std::cos(rad) * c.speeds[i], 1e-4f);
            EXPECT_EQ(a.path.y, 0.0f);
            EXPECT_EQ(a.pos.x, 900.0f);
            // The grenade starts from p2 at (900, 575, 120), 1 further in y and 35 higher.
            EXPECT_EQ(a.pos.y, 576.0f);
            EXPECT_EQ(a.pos.z, 155.0f);
            EXPECT_EQ(a.frame_x, 12);
            EXPECT_EQ(a.behavior[0], PR_BE_GRENADE_TOSS);
            // The grenade and its hit box each carry an owner, and both must name the thrower:
            // hits are credited through the box.
            EXPECT_EQ(a.owner, p2);
            EXPECT_EQ(a.hit_box.owner, p2) << "the thrower owns the grenade's hits";
            EXPECT_EQ(a.self_destruct, 240);
            EXPECT_TRUE(same_colour(a.tint, cyan));
        }
    }
}

TEST_F(FightSpawn, AGrenadeIsTossedByItsBehaviourAndEndsItself)
{
    const int g = PR_spawn_grenades(p1, 0.6f, 44.0f);  // the second, thrown at 5 degrees
    ASSERT_GT(g, 0);
    // Position and speed are copied, because the actor in the slot changes with the tick.
    const Vector3 start = actors[g].pos;
    const Vector3 v = actors[g].path;
    ticks(1);
    // The fall of 0.7 is taken from the speed before the move, so the first step already uses the
    // reduced speed: 17.93 becomes 17.23, and the grenade rises by 17.23.
    EXPECT_NEAR(actors[g].path.z, v.z - 0.7f, 1e-4f) << "it falls";
    EXPECT_NEAR(actors[g].pos.x, start.x + v.x, 1e-4f);
    EXPECT_NEAR(actors[g].pos.z, start.z + v.z - 0.7f, 1e-4f);
    EXPECT_GT(actors[g].pos.x, start.x) << "five degrees to the right";
    // With the tick above this makes 240, the grenade's self_destruct value, so both grenades of
    // the pair are gone.
    ticks(239);
    EXPECT_EQ(count_type(47), 0);
}

TEST_F(FightSpawn, AGrenadeExplosionShakesTheScreenAndThrowsFireThenSmoke)
{
    // The explosion is given the grenade's slot, so both its place and its player's colours have
    // to come from the grenade.
    const int g = PR_spawn_grenades(p2, 0.1f, 44.0f);
    ASSERT_GT(g, 0);
    const Vector3 at = actors[g].pos;
    const int last = PR_spawn_grenade_explosion(g);
    EXPECT_EQ(FR_flags.quake_duration, 15);
    EXPECT_EQ(FR_flags.quake_magnitude, 20);
    // The grenade is of type 47 and so is not in this list; 32 fire puffs and 32 smoke puffs make
    // the 64.
    const std::vector<int> puffs = slots_of(89);
    ASSERT_EQ(puffs.size(), 64u);
    EXPECT_EQ(last, puffs.back());
    for (size_t i = 0; i < puffs.size(); ++i) {
        SCOPED_TRACE("puff " + std::to_string(i));
        const FR_actor_struct& a = actors[puffs[i]];
        EXPECT_EQ(a.pos.x, at.x);
        EXPECT_EQ(a.pos.y, at.y + 2.0f);
        EXPECT_EQ(a.pos.z, at.z + 10.0f);
        EXPECT_EQ(a.shader[0], 2);
        // Works because the fireball is made first and slots go up in order: the first 32 entries
        // are fire, the rest smoke.
        if (i < 32) {
            EXPECT_EQ(a.mode, 2);
            EXPECT_GE(a.scale, 0.75f);
            EXPECT_LT(a.scale, 0.95f);
            EXPECT_LE(std::fabs(a.path.x), 4.0f);
            EXPECT_EQ(a.s_vars[2], 16.0f);
            // The fire's tint is random within a band, so its hue is checked; the smoke below has
            // one fixed grey.
            const float h = hue_of(a.tint);
            EXPECT_GE(h, 164.0f) << "a grenade of player 2 burns in its colours";
            EXPECT_LT(h, 201.0f);
        } else {
            EXPECT_NE(a.mode, 2);
            EXPECT_GE(a.scale, 1.0f);
            EXPECT_LT(a.scale, 1.2f);
            EXPECT_LE(std::fabs(a.path.x), 3.0f);
            EXPECT_EQ(a.s_vars[2], 20.0f);
            EXPECT_TRUE(same_colour(a.tint, Color{111, 111, 111, 255}));
        }
    }
    // Every puff shrinks away and ends itself.
    ticks(200);
    EXPECT_EQ(count_type(89), 0);
}

// ---------------------------------------------------------------------------
// Hit flashes, bullets, trails

TEST_F(FightSpawn, AHitFlashFliesOffTheStruckSideAndOtherDirectionsMakeNothing)
{
    // Directions 2 and 3 are the sideways ones. The others return -1 without a log line, so here
    // -1 means there was nothing to make and not a refusal.
    const struct {
        int direction;
        float side;  // -1 left of the defender, +1 right, 0 nothing
    } cases[] = {{2, -1.0f}, {3, 1.0f}, {0, 0.0f}, {1, 0.0f}, {4, 0.0f}, {-1, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction));
        // The cel and the angle are random, so each direction is tried many times to reach more of
        // their range.
        for (int n = 0; n < 25; ++n) {
            clear_effects();
            LogCapture log;
            const int f = PR_spawn_hit_flash(p2, c.direction);
            if (c.side == 0.0f) {
                EXPECT_EQ(f, -1);
                EXPECT_EQ(count_type(46), 0);
                EXPECT_EQ(log.lines().size(), 0u) << log.text();
                continue;
            }
            ASSERT_GT(f, 0);
            const FR_actor_struct& a = actors[f];
            EXPECT_EQ(a.type, 46);
            EXPECT_GE(a.frame_x, 12);
            EXPECT_LE(a.frame_x, 14);
            // Multiplying by side turns one expectation into both: 876 for a flash to the left and
            // 924 for one to the right.
            EXPECT_EQ(a.pos.x, 900.0f + 24.0f * c.side);
            EXPECT_EQ(a.pos.y, 576.0f);
            EXPECT_EQ(a.facing, c.direction);
            // Within twenty degrees of level, on the struck side.
            EXPECT_GT(a.path.x * c.side, 15.9f);
            EXPECT_LE(std::fabs(a.path.z), 17.0f * std::sin(20.0f * DEG2RAD) + 1e-4f);
            // The drawn angle is 90 degrees behind the heading: with s_angle 0 the heading is 90,
            // which gives x 17 and z 0.
            const float heading = (a.s_angle + 90.0f) * DEG2RAD;
            EXPECT_NEAR(a.path.x, 17.0f * std::sin(heading), 1e-3f) << "drawn along its flight";
            EXPECT_NEAR(a.path.z, 17.0f * std::cos(heading), 1e-3f);
            // Saved as a value because a is a reference to the live actor and its position moves
            // with the ticks.
            const float x0 = a.pos.x;
            ticks(3);
            EXPECT_GT((actors[f].pos.x - x0) * c.side, 3 * 15.9f);
        }
    }
    // A flash fades out within fourteen ticks.
    clear_effects();
    PR_spawn_hit_flash(p1, 3);
    ticks(14);
    EXPECT_EQ(count_type(46), 0);
}

TEST_F(FightSpawn, ABulletLeavesTheMuzzleTheFighterFaces)
{
    const struct {
        int facing;
        float dir;
    } cases[] = {{PR_FACE_RIGHT, 1.0f}, {PR_FACE_LEFT, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("facing " + std::to_string(c.facing));
        clear_effects();
        actors[p1].facing = c.facing;
        const int b = PR_spawn_bullet(p1);
        ASSERT_GT(b, 0);
        const FR_actor_struct& a = actors[b];
        // The muzzle is 36 in front of the fighter and 36 above: x 336 facing right or 264 facing
        // left, and z 40 + 36 = 76.
        EXPECT_EQ(a.pos.x, 300.0f + 36.0f * c.dir);
        EXPECT_EQ(a.pos.y, 574.0f);
        EXPECT_EQ(a.pos.z, 76.0f);
        EXPECT_EQ(a.frame_x, 14);
        EXPECT_EQ(a.facing, c.facing) << "drawn pointing the way it flies";
        EXPECT_EQ(a.owner, p1);
        EXPECT_EQ(a.self_destruct, 300);
        ticks(2);
        // 52 in two ticks is 26 a tick. The height doesn't change, so a bullet flies level.
        EXPECT_EQ(actors[b].pos.x, 300.0f + 36.0f * c.dir + 52.0f * c.dir);
        EXPECT_EQ(actors[b].pos.z, 76.0f);
    }
    // The second case's bullet has run 2 ticks already; 298 more reach its self_destruct of 300.
    // The first case's bullet was cleared in the loop.
    ticks(298);
    EXPECT_EQ(count_type(45), 0);
}

TEST_F(FightSpawn, AnAfterimageStartsAsStrongAsTheDodgeAndFadesAway)
{
    // The starting blend is the strength divided by 30, so 30 is solid and 12 gives 0.4.
    const struct {
        int strength;
        float blend;
    } cases[] = {{30, 1.0f}, {15, 0.5f}, {12, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("strength " + std::to_string(c.strength));
        clear_effects();
        const int s = PR_spawn_afterimage(p2, c.strength);
        ASSERT_GT(s, 0);
        EXPECT_EQ(actors[s].pos.x, 900.0f);
        EXPECT_EQ(actors[s].pos.z, 120.0f);
        EXPECT_EQ(actors[s].facing, PR_FACE_LEFT);
        EXPECT_EQ(actors[s].frame_x, PR_CEL_DODGE);
        EXPECT_EQ(actors[s].model, 0) << "not a fighter";
        // The blend is driven by a behaviour, so the starting value is read after one tick and not
        // straight after the spawn.
        ticks(1);
        EXPECT_FLOAT_EQ(actors[s].blend, c.blend);
        ticks(4);
        EXPECT_LT(actors[s].blend, c.blend);
        EXPECT_LT(actors[s].h_scale, 1.0f);
        ticks(15);
        // Counts type 42, which the fighters have too, so 2 and not 0 means that the afterimage
        // has gone.
        EXPECT_EQ(count_type(42), 2) << "gone with its fade; only the fighters are left";
    }
}

TEST_F(FightSpawn, TheDashSmokeAndItsGlowShareTheirPlaceAndTheStrengthSetsTheSmoke)
{
    // The spawner returns the last actor made, which is the glow; the smoke has to be looked up by
    // slot.
    const int glow = PR_spawn_spark_trail(p1, 0, 15, 80, 47);
    ASSERT_GT(glow, 0);
    const std::vector<int> both = slots_of(89);
    ASSERT_EQ(both.size(), 2u);
    const int smoke = both[0];
    EXPECT_EQ(glow, both[1]);
    const FR_actor_struct& s = actors[smoke];
    const FR_actor_struct& g = actors[glow];
    // The place is random within 15 of the fighter in x and height, but it is drawn once for the
    // pair. Were each to draw its own, the glow would drift off its smoke.
    EXPECT_EQ(s.pos.x, g.pos.x);
    EXPECT_EQ(s.pos.z, g.pos.z);
    EXPECT_EQ(s.pos.y, 574.0f);
    EXPECT_EQ(g.pos.y, 573.0f);
    EXPECT_LE(std::fabs(s.pos.x - 300.0f), 15.0f);
    EXPECT_LE(std::fabs(s.pos.z - 40.0f), 15.0f);
    EXPECT_EQ(g.mode, 2);
    EXPECT_EQ(s.frame_x, 21);
    ticks(1);
    // The two numbers before the strength are the ends of its range: 47 between 15 and 80 gives 32
    // / 65, about 0.49.
    EXPECT_NEAR(actors[smoke].blend, (47.0f - 15.0f) / 65.0f, 1e-5f);
    EXPECT_NEAR(actors[smoke].scale + 0.2f, actors[glow].scale, 1e-5f) << "both shrink alike";
    // The smoke's fade ends it; the glow's fade is slower.
    ticks(60);
    // Type 0 marks a freed slot, so the smoke is gone after these 61 ticks while the glow still
    // holds its own.
    EXPECT_EQ(actors[smoke].type, 0);
    EXPECT_EQ(actors[glow].type, 89);

    // No trail of any other kind.
    clear_effects();
    // Kinds 0, 1 and 2 exist; any other makes nothing and returns -1, so both types a trail can
    // use are counted.
    EXPECT_EQ(PR_spawn_spark_trail(p1, 3, 15, 80, 47), -1);
    EXPECT_EQ(slots_of(89).size() + slots_of(44).size(), 0u);
}

TEST_F(FightSpawn, DiveSparksSlamShowersAndSmashTrailsLeaveTheFighterAndEndThemselves)
{
    const struct {
        const char* what;
        std::function<int()> spawn;
        int type, count;
        Vector3 from;      // about the fighter at (300, 575, 40)
        // Zero asks for the exact spot, as with the shower, which bursts from a single point.
        float spread_x, spread_z;
        float scale_lo, scale_hi;
        int gone_after;    // ticks
    } cases[] = {
        {"dive sparks", [&] { return PR_spawn_spark_trail(p1, 1, 15, 80, 60); }, 44, 4, {0, -1, 10}, 15, 15, 0.3f, 0.5f,
         72},
        {"slam shower", [&] { return PR_spawn_kick_slam_shower(p1, 0); }, 44, 64, {0, -1, 10}, 0, 0, 0.4f, 0.7f, 101},
        {"smash trail", [&] { return PR_spawn_spark_trail(p1, 2, 10, 20, 15); }, 89, 1, {0, -1, 24}, 0, 0, 0.5f, 0.5f,
         501},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_effects();
        // The returned slot isn't needed, as the actors are found by type in the emptied pool.
        c.spawn();
        const std::vector<int> made = slots_of(c.type);
        ASSERT_EQ(static_cast<int>(made.size()), c.count);
        std::vector<Vector3> start;
        for (int s : made) {
            const FR_actor_struct& a = actors[s];
            EXPECT_LE(std::fabs(a.pos.x - 300.0f - c.from.x), c.spread_x);
            EXPECT_EQ(a.pos.y, 575.0f + c.from.y);
            EXPECT_LE(std::fabs(a.pos.z - 40.0f - c.from.z), c.spread_z);
            EXPECT_GE(a.scale, c.scale_lo);
            EXPECT_LE(a.scale, c.scale_hi);
            EXPECT_EQ(a.shader[0], 2);
            // Start positions are copied so that the move can be measured once the actors have
            // ticked.
            start.push_back(a.pos);
        }
        ticks(1);
        bool moved = false;
        // One moved actor is enough to set the flag, so the sparks must all hold still for it to
        // stay false.
        for (size_t i = 0; i < made.size(); ++i)
            moved = moved || actors[made[i]].pos.x != start[i].x || actors[made[i]].pos.z != start[i].z;
        // Sparks and shower are both type 44, so the count of 64 tells them apart. The dive sparks
        // are the one case expected not to move.
        EXPECT_EQ(moved, c.type == 89 || c.count == 64) << "the shower bursts out and the trail drifts; sparks hang";
        // One tick has passed already, so this brings the total to gone_after.
        ticks(c.gone_after - 1);
        EXPECT_EQ(count_type(c.type), 0);
    }
    // The smash trail drifts back and up like a rocket's.
    clear_effects();
    const int t = PR_spawn_spark_trail(p1, 2, 10, 20, 15);
    ticks(10);
    // Ten ticks at 3 × 0.4 to 3 × 0.6 carry the smoke from x 300 to between 282 and 288, behind a
    // fighter who faces right. It also rises from z 64, which is 40 + 24, to between 73 and 79.
    EXPECT_LE(actors[t].pos.x, 300.0f - 10 * 3 * 0.4f);
    EXPECT_GT(actors[t].pos.x, 300.0f - 10 * 3 * 0.6f);
    EXPECT_GE(actors[t].pos.z, 64.0f + 10 * 3 * 0.3f);
    EXPECT_LT(actors[t].pos.z, 64.0f + 10 * 3 * 0.5f);
}

TEST_F(FightSpawn, ARunningTrailIsLeftWhereTheFighterRanAndFades)
{
    const int t = PR_spawn_running_trail(p2);
    ASSERT_GT(t, 0);
    EXPECT_EQ(actors[t].pos.x, 900.0f);
    EXPECT_EQ(actors[t].pos.y, 574.0f);
    EXPECT_EQ(actors[t].pos.z, 120.0f);
    EXPECT_EQ(actors[t].frame_x, 13);
    EXPECT_EQ(actors[t].facing, PR_FACE_LEFT);
    // The fighter is moved away so that a trail tied to him would be seen to follow.
    FR_move_actor_v(p2, 800.0f, 575.0f, 120.0f);
    ticks(5);
    EXPECT_EQ(actors[t].pos.x, 900.0f) << "it stays behind";
    ticks(16);
    EXPECT_EQ(count_type(48), 0);
}

// ---------------------------------------------------------------------------
// Shields

TEST_F(FightSpawn, AShieldGrowsOverItsFighterWithTheFightersReserve)
{
    // Set before the spawn, because the shield takes over the fighter's reserve as it is made.
    actors[p2].attribs[PR_AT_SHIELD_RESERVE] = 0.7f;
    const int s = PR_spawn_shield(p2);
    ASSERT_GT(s, 0);
    // The fighter's accessory names the shield and the shield's owner names the fighter.
    // PR_kill_shield is given the fighter alone, so it depends on this link.
    EXPECT_EQ(actors[p2].accessory, s);
    // A reference to the live slot: the checks after the ticks read new values through it.
    const FR_actor_struct& a = actors[s];
    EXPECT_EQ(a.owner, p2);
    EXPECT_FLOAT_EQ(a.attribs[0], 0.7f);
    EXPECT_EQ(a.attribs[1], 0.0f);
    EXPECT_EQ(a.pos.x, 900.0f);
    EXPECT_EQ(a.pos.y, 576.0f);
    EXPECT_EQ(a.pos.z, 120.0f);
    // It starts invisible and at a twentieth of full size, then swells, turns and fades in through
    // behaviours over the next twenty ticks.
    EXPECT_EQ(a.blend, 0.0f);
    EXPECT_FLOAT_EQ(a.scale, 0.05f);
    EXPECT_TRUE(same_colour(a.tint, cyan));
    ticks(20);
    EXPECT_NEAR(a.scale, 1.0f, 0.01f);
    EXPECT_NEAR(a.s_angle, 180.0f, 1.5f);
    EXPECT_GT(a.blend, 0.99f);
    // -1 means that no behaviour slot still runs this behaviour, so nothing goes on changing the
    // full-grown shield.
    EXPECT_EQ(BE_check_behavior(s, BE_ID_ACCEL_VARIABLE), -1) << "grown and settled";
    EXPECT_EQ(a.type, 43);
}

TEST_F(FightSpawn, KillingAShieldThatIsNotThereOnlyLogs)
{
    FR_actor_struct& f = actors[p1];
    // Values that a real kill sets to zero. Finding them unchanged shows that the call gave up
    // before touching the fighter.
    f.shield = 12.0f;
    f.shield_time = 45.0f;
    const std::vector<int> before = pool_types();
    LogCapture log;
    PR_kill_shield(p1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Foo to the bar. Baborting"});
    EXPECT_EQ(f.shield, 12.0f);
    EXPECT_EQ(f.shield_time, 45.0f);
    EXPECT_EQ(f.accessory, -1);
    EXPECT_EQ(pool_types(), before);
}

TEST_F(FightSpawn, KillingAShieldDropsItFromTheFighterAndItBurstsAndEndsItself)
{
    actors[p1].attribs[PR_AT_SHIELD_RESERVE] = 0.8f;
    const int s = PR_spawn_shield(p1);
    ASSERT_GT(s, 0);
    // The kill has to come while the growth is running, or the test couldn't show that the growth
    // is cancelled.
    ticks(5);  // still growing
    ASSERT_NE(BE_check_behavior(s, BE_ID_ACCEL_VARIABLE), -1);
    actors[s].attribs[0] = 0.5f;  // worn down by blocking
    FR_actor_struct& f = actors[p1];
    f.shield = 30.0f;
    f.shield_time = 90.0f;
    // Worked out before the kill, as the burst begins from the shield's current scale times its
    // remaining strength, here 0.5.
    const float size = actors[s].scale * 0.5f;
    LogCapture log;
    PR_kill_shield(p1);
    EXPECT_EQ(log.lines().size(), 0u) << log.text();
    // The link is cut at once although the shield lives on for its burst, so the fighter no longer
    // has a shield from this moment.
    EXPECT_EQ(f.accessory, -1);
    EXPECT_EQ(f.shield, 0.0f);
    EXPECT_EQ(f.shield_time, 0.0f);
    const FR_actor_struct& a = actors[s];
    EXPECT_TRUE(same_colour(a.tint, WHITE));
    EXPECT_EQ(a.self_destruct, 100);
    // Only the burst is left: a swell and a fade.
    int bursts = 0;
    // The growth used the same behaviour, so a count of exactly two also proves that the old ones
    // were removed and can't fight the swell and the fade.
    for (int b = 0; b < FR_BEHAVIOR_SLOTS; ++b) bursts += a.behavior[b] == BE_ID_ACCEL_VARIABLE ? 1 : 0;
    EXPECT_EQ(bursts, 2);
    ticks(1);
    EXPECT_FLOAT_EQ(a.scale, size) << "it swells from its size times its strength";
    EXPECT_FLOAT_EQ(a.blend, 1.0f);
    ticks(10);
    EXPECT_GT(a.scale, size + 1.0f);
    EXPECT_LT(a.blend, 1.0f);
    // 1 + 10 + 88 is 99 ticks, so the shield must still be there; the next tick is the hundredth,
    // its self_destruct value.
    ticks(88);
    EXPECT_EQ(a.type, 43);
    ticks(1);
    EXPECT_EQ(a.type, 0) << "gone after a hundred ticks";
    // A second kill finds nothing.
    PR_kill_shield(p1);
    // The log was empty after the first kill, so this single line belongs to the second, which
    // found accessory already at -1.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Foo to the bar. Baborting"});
}

// ---------------------------------------------------------------------------
// Stun stars and the death shower

TEST_F(FightSpawn, StunStarsCircleTheirFighterAThirdOfATurnApart)
{
    const int last = PR_spawn_stun_stars(p2);
    const std::vector<int> stars = slots_of(44);
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(last, stars.back());
    for (int s : stars) {
        EXPECT_EQ(actors[s].owner, p2);
        EXPECT_EQ(actors[s].pos.y, 576.0f);
        EXPECT_FLOAT_EQ(actors[s].scale, 0.15f);
        EXPECT_TRUE(same_colour(actors[s].tint, Color{253, 249, 0, 255}));
    }
    // The stars take their places on the orbit when the behaviour first runs, so the circle is
    // checked after a tick.
    ticks(1);
    // The sideways reach is 40 times the sine of the star's angle: 0, about 34.64 and about -34.64
    // for 0, 120 and 240 degrees.
    const float x_reach[3] = {0.0f, 40.0f * std::sin(120.0f * DEG2RAD), 40.0f * std::sin(240.0f * DEG2RAD)};
    for (int i = 0; i < 3; ++i) {
        const FR_actor_struct& a = actors[stars[i]];
        EXPECT_NEAR(a.pos.x, 900.0f + x_reach[i], 1e-3f) << "star " << i;
        // The y offset is a fifth of the sideways one, about 6.93 either way at these angles,
        // while the height stays 64 above the fighter: 120 + 64 = 184.
        EXPECT_NEAR(a.pos.y, 575.0f + x_reach[i] / 5.0f, 1e-3f) << "star " << i;
        EXPECT_EQ(a.pos.z, 184.0f) << "star " << i;
    }
    // They follow the fighter and keep going round it.
    FR_move_actor_v(p2, 500.0f, 575.0f, 300.0f);
    // The furthest reach to each side over the sixty ticks, gathered over all three stars.
    float left = 0.0f, right = 0.0f;
    for (int n = 0; n < 60; ++n) {
        ticks(1);
        for (int s : stars) {
            const float dx = actors[s].pos.x - 500.0f;
            // The limits are measured from the fighter's new place, so a star still circling the
            // old one at x 900 would fail on the first tick.
            ASSERT_LE(std::fabs(dx), 40.0f + 1e-3f);
            ASSERT_LE(std::fabs(actors[s].pos.y - 575.0f), 8.0f + 1e-3f);
            ASSERT_EQ(actors[s].pos.z, 364.0f);
            left = std::min(left, dx);
            right = std::max(right, dx);
        }
    }
    // The bounds inside the loop would also pass for stars that hang still; reaching almost 40 on
    // both sides shows that they really sweep the orbit.
    EXPECT_LT(left, -39.0f);
    EXPECT_GT(right, 39.0f);
}

TEST_F(FightSpawn, TheDeathShowerShootsItsShaftsInFromTheSideTheFighterLeftBy)
{
    // A place beyond the left edge, as for a fighter knocked out of the picture. The ranges below
    // are relative to it.
    const Vector3 at = {-1200.0f, 575.0f, 300.0f};
    const struct {
        int direction;
        float x_lo, x_hi, z_lo, z_hi;  // where the shafts start, about the fighter
        // Each heading lies along one axis: x is sideways and y stands for height, the actor's z.
        // The s_angle next to it turns the shaft to match, 0 for up and 90 for right.
        Vector2 heading;               // per tick, in x and height
        float s_angle;
    } cases[] = {
        {0, -100.0f, 100.0f, -50.0f, 50.0f, {0.0f, -1.0f}, 180.0f},
        {1, -100.0f, 100.0f, -250.0f, -150.0f, {0.0f, 1.0f}, 0.0f},
        {2, 330.0f, 430.0f, -770.0f, -630.0f, {1.0f, 0.0f}, 90.0f},
        {3, -430.0f, -330.0f, -770.0f, -630.0f, {-1.0f, 0.0f}, 270.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction));
        clear_effects();
        FR_move_actor_v(p1, at.x, at.y, at.z);
        const int last = PR_spawn_death_shower(p1, c.direction);
        const std::vector<int> shafts = slots_of(46);
        ASSERT_EQ(shafts.size(), 10u);
        EXPECT_EQ(last, shafts.back());
        std::vector<Vector3> start;
        for (int s : shafts) {
            const FR_actor_struct& a = actors[s];
            EXPECT_GE(a.pos.x - at.x, c.x_lo);
            EXPECT_LT(a.pos.x - at.x, c.x_hi);
            EXPECT_GE(a.pos.z - at.z, c.z_lo);
            EXPECT_LT(a.pos.z - at.z, c.z_hi);
            EXPECT_EQ(a.pos.y, 576.0f);
            EXPECT_EQ(a.frame_x, 11);
            EXPECT_EQ(a.s_angle, c.s_angle);
            EXPECT_EQ(a.mode, 2);
            EXPECT_GE(a.scale, 6.0f);
            EXPECT_LT(a.scale, 9.0f);
            // Speeds are random, so every shaft is measured against its own start.
            start.push_back(a.pos);
        }
        ticks(4);
        for (size_t i = 0; i < shafts.size(); ++i) {
            const Vector3 p = actors[shafts[i]].pos;
            // The move projected on the heading. Swapping the heading's two parts in the next line
            // picks out the other axis, so for {0, -1} along is the drop in height and across is
            // the sideways drift with its sign turned.
            const float along = (p.x - start[i].x) * c.heading.x + (p.z - start[i].z) * c.heading.y;
            const float across = (p.x - start[i].x) * c.heading.y + (p.z - start[i].z) * c.heading.x;
            // A shaft covers from 15 up to 25 a tick, which makes 60 to 100 over four ticks.
            EXPECT_GE(along, 4 * 15.0f) << "shaft " << i;
            EXPECT_LT(along, 4 * 25.0f) << "shaft " << i;
            // An exact zero, so a shaft may not stray from its axis even by a rounding error.
            EXPECT_EQ(across, 0.0f) << "shaft " << i;
        }
    }
    clear_effects();
    // Directions 0 to 3 exist; 4 makes nothing and returns -1.
    EXPECT_EQ(PR_spawn_death_shower(p1, 4), -1);
    EXPECT_EQ(count_type(46), 0);
    // The shafts fade out in a hundred ticks.
    PR_spawn_death_shower(p1, 1);
    ticks(102);
    EXPECT_EQ(count_type(46), 0);
}

// ---------------------------------------------------------------------------
// The fighters' colours

TEST_F(FightSpawn, PlayerOnesEffectsAreOrangeAndTheOthersCyanWhicheverSlotsTheyHold)
{
    // These effects carry one fixed colour and can be compared exactly; the group after them draws
    // a random hue and is held to a band.
    const struct {
        const char* what;
        std::function<int(int who)> spawn;
    } tinted[] = {
        {"afterimage", [](int w) { return PR_spawn_afterimage(w, 30); }},
        {"shield", [](int w) { return PR_spawn_shield(w); }},
        {"grenade", [](int w) { return PR_spawn_grenades(w, 0.1f, 10.0f); }},
    };
    const struct {
        const char* what;
        std::function<int(int who)> spawn;
        int type;
        // Player 1's band opens near hue 10 and the other's near 165. With a width of 45 the
        // checks allow 9 to 56 and 164 to 211, so the bands can't overlap.
        float reach;  // the hue band's width
    } hued[] = {
        {"dive sparks", [](int w) { return PR_spawn_spark_trail(w, 1, 15, 80, 50); }, 44, 45.0f},
        {"slam shower", [](int w) { return PR_spawn_kick_slam_shower(w, 0); }, 44, 45.0f},
        {"grenade explosion", [](int w) { return PR_spawn_grenade_explosion(PR_spawn_grenades(w, 0.1f, 10.0f)); },
         89, 35.0f},
    };
    // Then the roles swap: player 1 is whoever demo_vars names, not the first slot.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first fighter is player 1" : "second fighter is player 1");
        // The fighters keep their slots and only the names in demo_vars change places, so a
        // spawner that judged by slot number would give the old colours and fail.
        if (round == 1) {
            demo_vars.player_1 = p2;
            demo_vars.player_2 = p1;
        }
        const int one = demo_vars.player_1;
        const int other = demo_vars.player_2;
        for (const auto& t : tinted) {
            SCOPED_TRACE(t.what);
            clear_effects();
            // The clearing above frees a shield's slot without telling its fighter, so the links
            // are reset here before a new shield is spawned.
            actors[one].accessory = actors[other].accessory = -1;
            EXPECT_TRUE(same_colour(actors[t.spawn(one)].tint, orange));
            EXPECT_TRUE(same_colour(actors[t.spawn(other)].tint, cyan));
        }
        for (const auto& h : hued) {
            SCOPED_TRACE(h.what);
            // The first actor each makes (an explosion's fireball comes before its smoke).
            const auto first_hue = [&](int who) {
                // Empties the pool first, so the lowest slot of the type belongs to the first
                // actor of this very spawn. If nothing was made it returns -1, which lies below
                // both bands and fails the check.
                clear_effects();
                h.spawn(who);
                const std::vector<int> made = slots_of(h.type);
                return made.empty() ? -1.0f : hue_of(actors[made[0]].tint);
            };
            // The hue is random, so ten draws for each fighter test the band better than one.
            for (int n = 0; n < 10; ++n) {
                const float hue_one = first_hue(one);
                const float hue_other = first_hue(other);
                EXPECT_GE(hue_one, 9.0f);
                EXPECT_LE(hue_one, 11.0f + h.reach);
                EXPECT_GE(hue_other, 164.0f);
                EXPECT_LE(hue_other, 166.0f + h.reach);
            }
        }
        // The dash smoke and the glow over it.
        clear_effects();
        // The call returns the last actor it made, which for this kind is the glow, so the tints
        // compared here are read from the glow's slot.
        const Color smoke_one = actors[PR_spawn_spark_trail(one, 0, 15, 80, 50)].tint;
        const Color smoke_other = actors[PR_spawn_spark_trail(other, 0, 15, 80, 50)].tint;
        EXPECT_TRUE(same_colour(smoke_one, Color{230, 41, 55, 255}));
        EXPECT_TRUE(same_colour(smoke_other, Color{0, 121, 241, 255}));
    }
}

}  // namespace
