// The fighters' movement model: running and dashing, the jump machine with
// its double jump, standing on and dropping through the ledges, landing in
// each platform's catch zone, leaving the arena, the sheet column shown, stun
// and the laggy camera.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "actor_support.h"

namespace {

// The pad of one tick, as the letters held: L R U D for the directions,
// 0..7 for the buttons (3 jumps, 2 dodges, 4 blocks).
struct hold {
    // An empty string holds nothing, so a step such as {"", 90} lets go of the pad for ninety
    // ticks.
    const char* keys;
    int ticks;
};

// What one fighter did on each tick of a script.
struct trace_tick {
    // Both are taken after the model has run, so path is the velocity left at the end of that tick
    // and pos already includes its move.
    Vector3 pos, path;
    // abs_f_x is the sheet column shown, or FR_UNSET where no fixed column is set.
    int jump_state, ai_state, abs_f_x;
};

// Plays scripted key presses to a fighter and checks where it goes. play() repeats one fixed order
// for each tick: inject the keys, map them onto the pad with FR_map_vpads(), run
// PR_movement_model(), record the outcome. Going through the mapping matters, since latches and
// double taps come from how presses follow one another. Most tests use p1 alone with player_2 at
// -1, and since actors, flags and timers are global, SetUp() runs again for each table row.
class FightModel : public ActorTest {
protected:
    int p1 = -1;

    void SetUp() override
    {
        ActorTest::SetUp();
        // Static because its address is handed over and must stay valid after SetUp() returns.
        // With an empty source, real gamepads cannot disturb the scripts.
        static const FR_vpad_source_struct nothing_plugged{};
        FR_set_vpad_source(&nothing_plugged);
        FR_seed_rand(11);
        // Makes button 3 the jump. When it is off, up jumps instead and button 3 does not.
        PR_flags.alt_jump = true;
        PR_flags.demo_stage = 14;
        demo_vars.smash_damage = 2.0f;
        demo_vars.player_2 = -1;
        p1 = fighter(700.0f, 0.0f);
        demo_vars.player_1 = p1;
    }

    // A fighter on the computer's gamepad, which carries only injected
    // presses, so the pad mapping (latches, double taps) runs as in a match.
    static int fighter(float x, float z)
    {
        const int s = PR_spawn_investigator(0);
        EXPECT_GT(s, 0);
        // Reported by the EXPECT above; slot 0 keeps the callers from indexing actors[-1].
        if (s < 0) return 0;
        FR_actor_struct& a = actors[s];
        a.pos = Vector3{x, PR_FIGHTER_DEPTH, z};
        a.facing = PR_FACE_RIGHT;
        a.controller = 5;
        a.lives = 3;
        return s;
    }

    static void inject(int who, const char* keys)
    {
        FR_actor_struct& a = actors[who];
        // Both arrays are cleared first, so a key absent from the string counts as let go on this
        // tick.
        for (int& d : a.inject_d) d = 0;
        for (int& b : a.inject_b) b = 0;
        for (const char* k = keys; *k; ++k) {
            switch (*k) {
            case 'U': a.inject_d[FR_DIR_UP] = 1; break;
            case 'D': a.inject_d[FR_DIR_DOWN] = 1; break;
            case 'L': a.inject_d[FR_DIR_LEFT] = 1; break;
            case 'R': a.inject_d[FR_DIR_RIGHT] = 1; break;
            // Any other character is taken as a digit, '3' - '0' = 3, and used as an index
            // unchecked, so scripts must keep to the letters and digits listed for hold.
            default: a.inject_b[*k - '0'] = 1; break;
            }
        }
    }

    static std::vector<trace_tick> play(int who, const std::vector<hold>& script)
    {
        std::vector<trace_tick> out;
        for (const hold& h : script)
            for (int t = 0; t < h.ticks; ++t) {
                inject(who, h.keys);
                FR_map_vpads();
                PR_movement_model(who);
                const FR_actor_struct& a = actors[who];
                // Copies the values, because the actor itself is overwritten on the next tick.
                out.push_back({a.pos, a.path, a.jump_state, a.ai_state, a.abs_f_x});
            }
        return out;
    }

    static std::string describe(const std::vector<hold>& script)
    {
        std::string s;
        for (const hold& h : script) s += std::string("[") + h.keys + "]x" + std::to_string(h.ticks) + " ";
        return s;
    }
};

TEST_F(FightModel, PlatformsStartAsFloorAndTwoLedges)
{
    // x, top height, width, thickness. The order matters to later tests: 0 is the floor, 1 the
    // left ledge from 220 to 604, 2 the right ledge from 1060 to 1444.
    const Rectangle expect[3] = {{0, 0, 1536, 32}, {220, 300, 384, 32}, {1060, 300, 384, 32}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(platforms[k].x, expect[k].x) << k;
        EXPECT_FLOAT_EQ(platforms[k].y, expect[k].y) << k;
        EXPECT_FLOAT_EQ(platforms[k].width, expect[k].width) << k;
        EXPECT_FLOAT_EQ(platforms[k].height, expect[k].height) << k;
    }
}

TEST_F(FightModel, RunningReachesSixAndADoubleTapDashesAtTwelve)
{
    const struct {
        std::vector<hold> script;
        // Taken over the whole run, since a dash or run may have slowed again by the last tick.
        float top_speed;   // largest |path.x| seen
        // Letting go slows 6 to 5.25, 4.5, 3.75 and 3.0; the fifth tick would give 2.25, under
        // 2.94, so the fighter stops dead. That is why the release step lasts five ticks.
        float end_path_x;
        int end_facing;
    } cases[] = {
        {{{"R", 20}}, 6.0f, 6.0f, PR_FACE_RIGHT},
        {{{"L", 20}}, 6.0f, -6.0f, PR_FACE_LEFT},
        // Released, the run slows by 0.75 a tick and stops under 2.94.
        {{{"R", 20}, {"", 5}}, 6.0f, 0.0f, PR_FACE_RIGHT},
        // Tap, let go, press again: the second press runs at double speed.
        {{{"R", 5}, {"", 2}, {"R", 20}}, 12.0f, 12.0f, PR_FACE_RIGHT},
        {{{"L", 5}, {"", 2}, {"L", 20}}, 12.0f, -12.0f, PR_FACE_LEFT},
        // A tap too short is no double tap.
        {{{"R", 1}, {"", 2}, {"R", 20}}, 6.0f, 6.0f, PR_FACE_RIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.script));
        SetUp();
        const auto trace = play(p1, c.script);
        float top = 0.0f;
        for (const trace_tick& t : trace) {
            top = std::fmax(top, std::fabs(t.path.x));
            // Running must not lift the fighter off the floor or sink it.
            EXPECT_FLOAT_EQ(t.pos.z, 0.0f);
        }
        EXPECT_FLOAT_EQ(top, c.top_speed);
        EXPECT_FLOAT_EQ(trace.back().path.x, c.end_path_x);
        EXPECT_EQ(actors[p1].facing, c.end_facing);
    }
    // Twenty ticks of running: 4.4 on the first, then 6 a tick.
    SetUp();
    play(p1, {{"R", 20}});
    // 700 + 4.4 + 19 * 6 = 818.4.
    EXPECT_NEAR(actors[p1].pos.x, 700.0f + 4.4f + 19 * 6.0f, 1e-3);
}

// Heights tell the thrust ticks apart: one thrust more or less moves the
// peak by about 13 units.
TEST_F(FightModel, JumpThrustsElevenTicksAndADoubleJumpElevenMore)
{
    const struct {
        std::vector<hold> script;
        // Counts the thrust ticks: the first jump runs from 2 to 12, the second from 14 to 24, and
        // 0 is on the ground. Five ticks into a new jump it reads 6.
        int end_jump_state;
        // One full jump is at 147 after eleven thrusts and coasts another 119.7, which makes
        // 266.7. The double jump shows 395.5 in one row and 469 in the next only because the first
        // script stops while the fighter is still rising; the third press adds nothing.
        float peak;
    } cases[] = {
        {{{"3", 40}}, 12, 266.7f},
        // Let go after one tick: the rest of the first jump is lost, the second is not.
        {{{"3", 1}, {"", 1}, {"3", 30}}, 24, 293.3f},
        {{{"3", 15}, {"", 1}, {"3", 15}}, 24, 395.5f},
        // No third jump before landing.
        {{{"3", 15}, {"", 1}, {"3", 15}, {"", 1}, {"3", 15}}, 24, 469.0f},
        // Landing gives the jumps back.
        {{{"3", 15}, {"", 90}, {"3", 5}}, 6, 266.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.script));
        SetUp();
        const auto trace = play(p1, c.script);
        float peak = 0.0f;
        for (const trace_tick& t : trace) peak = std::fmax(peak, t.pos.z);
        EXPECT_EQ(trace.back().jump_state, c.end_jump_state);
        EXPECT_NEAR(peak, c.peak, 0.01f);
    }
}

TEST_F(FightModel, TheJumpThrustsUntilTheEleventhTickThenFalls)
{
    const auto trace = play(p1, {{"3", 14}});
    // 14 from the ground, then 13.3 a tick (thrust to 14, less gravity).
    for (int t = 0; t < 11; ++t) EXPECT_NEAR(trace[t].pos.z, 14.0f + 13.3f * static_cast<float>(t), 1e-3) << t;
    // Index 11 is the twelfth tick. Thrust has ended and gravity takes 0.7 a tick: 13.3, then
    // 12.6, then 11.9.
    EXPECT_NEAR(trace[11].path.z, 12.6f, 1e-4);
    EXPECT_NEAR(trace[12].path.z, 11.9f, 1e-4);
    // Index 10 is the eleventh tick, the last that thrusts, and leaves the state at 12.
    EXPECT_EQ(trace[10].jump_state, 12);
}

TEST_F(FightModel, WithoutAltJumpUpJumps)
{
    PR_flags.alt_jump = false;
    // The five ticks of button 3 come when the fighter has dropped to about 220. Were they a
    // second jump, it would rise to about 287 and break the peak check.
    const auto trace = play(p1, {{"U", 40}, {"3", 5}});
    float peak = 0.0f;
    for (const trace_tick& t : trace) peak = std::fmax(peak, t.pos.z);
    EXPECT_NEAR(peak, 266.7f, 0.01f);  // the jump button is only a button
}

TEST_F(FightModel, JumpLandsBackOnTheFloorAndShowsRisingThenFalling)
{
    const auto trace = play(p1, {{"3", 12}, {"", 70}});
    EXPECT_EQ(trace[0].abs_f_x, PR_CEL_RISING);
    // Upward speed falls by 0.7 a tick from 12.6 at index 11, so it is still 6.3 at index 20 and
    // has turned to -7.7 by index 40.
    EXPECT_EQ(trace[20].abs_f_x, PR_CEL_RISING);
    EXPECT_EQ(trace[40].abs_f_x, PR_CEL_FALLING);
    EXPECT_FLOAT_EQ(trace.back().pos.z, 0.0f);
    EXPECT_EQ(trace.back().jump_state, 0);
    EXPECT_EQ(trace.back().abs_f_x, PR_CEL_IDLE);
    // Landing refills the air specials to two.
    EXPECT_EQ(actors[p1].actions, 2);
}

TEST_F(FightModel, FallingFightersLandInEachCatchZone)
{
    const struct {
        // Start position and starting vertical speed. Sixty ticks are enough for each of these
        // falls to come to rest.
        float x, z, fall;
        float land_z;
    } cases[] = {
        {700, 100, 0, 0},      // the floor
        {400, 360, 0, 300},    // left ledge
        {1200, 360, 0, 300},   // right ledge
        {220, 360, 0, 300},    // ledge edges are part of the ledge
        {604, 360, 0, 300},
        {219, 360, 0, 0},      // just off the ledge: down to the floor
        {605, 360, 0, 0},
        {1536, 100, 0, 0},     // the floor's right edge
        {400, 345, -15, 300},  // falling at the limit
        {400, 347, -15, 300},
        {700, 40, -15, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " z " + std::to_string(c.z));
        SetUp();
        actors[p1].pos = Vector3{c.x, PR_FIGHTER_DEPTH, c.z};
        actors[p1].path.z = c.fall;
        play(p1, {{"", 60}});
        EXPECT_FLOAT_EQ(actors[p1].pos.z, c.land_z);
        // A landed fighter keeps no downward speed, which would otherwise carry into the next step
        // off an edge.
        EXPECT_FLOAT_EQ(actors[p1].path.z, 0.0f);
        EXPECT_TRUE(PR_is_on_platform(p1));
    }
}

TEST_F(FightModel, AFastFallNeverPassesThroughALedge)
{
    // Starts just above the catch zone, which reaches 332, and moves up in half units, so each
    // phase of the 15 a tick fall gets its turn. Halves are exact in floating point, so the loop
    // does reach 380. From there four ticks enter the zone, within the six played.
    for (float z = 333.0f; z <= 380.0f; z += 0.5f) {
        SetUp();
        actors[p1].pos = Vector3{400.0f, PR_FIGHTER_DEPTH, z};
        // PR_FALL_LIMIT_Z is a positive size, hence the sign.
        actors[p1].path.z = -PR_FALL_LIMIT_Z;
        play(p1, {{"", 6}});
        EXPECT_FLOAT_EQ(actors[p1].pos.z, 300.0f) << "from " << z;
    }
}

// The scan looks one unit at a time down the coming fall, so the fighter
// lands on the tick whose fall reaches the ledge's catch zone.
TEST_F(FightModel, AFallLandsOnTheTickItReachesTheCatchZone)
{
    // Falling 15 a tick, 346 comes to 331 and lands at once, while 347 comes to 332 and needs a
    // second tick. The same edge shows one tick later: 361 - 30 = 331 lands on the second, 362 -
    // 30 = 332 on the third.
    const struct {
        float z;
        int ticks;
    } cases[] = {{345, 1}, {346, 1}, {347, 2}, {361, 2}, {362, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        SetUp();
        actors[p1].pos = Vector3{400.0f, PR_FIGHTER_DEPTH, c.z};
        actors[p1].path.z = -PR_FALL_LIMIT_Z;
        const auto trace = play(p1, {{"", c.ticks}});
        EXPECT_FLOAT_EQ(trace.back().pos.z, 300.0f);
        // With one tick there is no earlier entry to look at. Otherwise the entry before the last
        // must still be above the ledge, or the landing came too soon.
        if (c.ticks > 1) {
            EXPECT_GT(trace[c.ticks - 2].pos.z, 300.0f);
        }
    }
}

TEST_F(FightModel, DownDropsThroughLedgesButNotTheFloor)
{
    const struct {
        const char* name;
        float x, z;
        // Down behaves differently by situation: a standing fighter needs the double tap to drop,
        // and holding does nothing, but a falling one that holds down goes straight through the
        // ledge.
        std::vector<hold> script;
        float end_z;
    } cases[] = {
        {"double tap down on a ledge", 400, 300, {{"D", 5}, {"", 2}, {"D", 3}, {"", 60}}, 0},
        {"holding down on a ledge", 400, 300, {{"D", 60}}, 300},
        {"a single tap on a ledge", 400, 300, {{"D", 5}, {"", 60}}, 300},
        {"double tap down on the floor", 700, 0, {{"D", 5}, {"", 2}, {"D", 3}, {"", 60}}, 0},
        {"falling onto a ledge holding down", 400, 420, {{"D", 60}}, 0},
        {"falling onto a ledge", 400, 420, {{"", 60}}, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        actors[p1].pos = Vector3{c.x, PR_FIGHTER_DEPTH, c.z};
        play(p1, c.script);
        EXPECT_FLOAT_EQ(actors[p1].pos.z, c.end_z);
    }
}

TEST_F(FightModel, ADoubleTapDownDropsForTenTicks)
{
    actors[p1].pos = Vector3{400.0f, PR_FIGHTER_DEPTH, 300.0f};
    const auto trace = play(p1, {{"D", 5}, {"", 2}, {"D", 1}});
    // The drop begins on the tick of the second press.
    EXPECT_LT(trace.back().pos.z, 300.0f);
    // The count starts at 10 and that tick has already used one. It runs down by itself, so the
    // nine ticks that follow need no key held.
    EXPECT_FLOAT_EQ(actors[p1].attribs[PR_AT_DROP], 9.0f);
    play(p1, {{"", 9}});
    EXPECT_FLOAT_EQ(actors[p1].attribs[PR_AT_DROP], 0.0f);
}

TEST_F(FightModel, LeavingTheArenaOnAnySideRespawns)
{
    const struct {
        float x, z;
        // The check comes after the tick's fall of 0.7: 1200.5 ends at 1199.8 and is inside, 1202
        // ends at 1201.3 and is out. At the sides, exactly -1100 and 2600 still count as inside.
        bool out;
    } cases[] = {
        {700, -601, true},  {700, 1202, true},    {-1101, 100, true}, {2601, 100, true},
        {700, -598, false}, {700, 1200.5f, false}, {-1100, 100, false}, {2600, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " z " + std::to_string(c.z));
        SetUp();
        FR_actor_struct& a = actors[p1];
        a.pos = Vector3{c.x, PR_FIGHTER_DEPTH, c.z};
        // Health, launches and stun are given used values so the checks below can tell that a
        // respawn resets them.
        a.attribs[PR_AT_HEALTH] = 50.0f;
        a.attribs[PR_AT_LAUNCHES] = 3.0f;
        a.stun = 70.0f;
        a.path.x = 0.0f;
        play(p1, {{"", 1}});
        if (c.out) {
            EXPECT_EQ(a.ai_state, PR_ACT_RESPAWN);
            EXPECT_EQ(a.lock_state, 300);
            EXPECT_EQ(a.lives, 2);
            // The new x is random, from 100 up to but not including 1000, so only its range is
            // checked.
            EXPECT_GE(a.pos.x, 100.0f);
            EXPECT_LT(a.pos.x, 1000.0f);
            EXPECT_FLOAT_EQ(a.pos.y, 575.0f);
            EXPECT_FLOAT_EQ(a.pos.z, 600.0f);
            EXPECT_FLOAT_EQ(a.path.z, 0.0f);
            EXPECT_FLOAT_EQ(a.attribs[PR_AT_HEALTH], 666.0f);
            EXPECT_FLOAT_EQ(a.attribs[PR_AT_LAUNCHES], 0.0f);
            EXPECT_FLOAT_EQ(a.stun, 0.0f);
        } else {
            EXPECT_NE(a.ai_state, PR_ACT_RESPAWN);
            EXPECT_EQ(a.lives, 3);
        }
    }
}

TEST_F(FightModel, AFighterFallingOutBehindItsShieldStillRespawns)
{
    FR_actor_struct& a = actors[p1];
    // The floor ends at 1536, so nothing catches the fighter, and it has only ten units to fall
    // before the lower limit of -600.
    a.pos = Vector3{1600.0f, PR_FIGHTER_DEPTH, -590.0f};  // past the floor's end
    play(p1, {{"4", 30}});
    EXPECT_EQ(a.lives, 2);
    // A respawn hovers at 600, and holding button 4 alone does not end the hover, so it must still
    // be up there.
    EXPECT_GT(a.pos.z, 500.0f);
}

// Two fighters mashing random pads at each other for a long while: whatever
// they do, each stays inside the arena (leaving it respawns them on the same
// tick), and the jump machine only takes its own values.
TEST_F(FightModel, RandomPlayStaysInTheArena)
{
    const int p2 = fighter(800.0f, 0.0f);
    demo_vars.player_2 = p2;
    actors[p2].facing = PR_FACE_LEFT;
    // A generator of its own with a fixed seed, so the pads are the same on each run however many
    // random numbers the game draws.
    std::mt19937 rng(5);
    const int fighters[2] = {p1, p2};
    int held_for[2] = {0, 0};
    int respawns = 0, hits = 0;
    for (int tick = 0; tick < 20000; ++tick) {
        for (int f = 0; f < 2; ++f) {
            FR_actor_struct& a = actors[fighters[f]];
            // Topped up each tick, so that no fighter runs out of lives during the run.
            a.lives = 3;
            // Keeps a pad for several ticks before drawing a new one. Fresh keys on each tick
            // would rarely hold a jump or run long enough to reach an edge.
            if (--held_for[f] > 0) continue;
            held_for[f] = static_cast<int>(rng() % 20);
            for (int d = 0; d < 4; ++d) a.vpad_d[d] = rng() % 3 == 0;
            for (int b = 0; b < 8; ++b) a.vpad_b[b] = rng() % 6 == 0;
            // FR_map_vpads() does not run in this test, so the latches of released directions and
            // buttons are cleared by hand. Left set, they would keep a later press from counting
            // as new.
            for (int d = 0; d < 4; ++d)
                if (!a.vpad_d[d]) a.vpad_d_r[d] = 0;
            for (int b = 0; b < 8; ++b)
                if (!a.vpad_b[b]) a.vpad_b_r[b] = 0;
            // One draw in eight names a direction as double-tapped; -1 means none.
            a.vpad_double = rng() % 8 == 0 ? static_cast<int>(rng() % 4) : -1;
        }
        for (const int who : fighters) {
            PR_movement_model(who);
            // A respawn starts its lock at 300 and counts down, so asking for exactly 300 counts
            // it on its first tick and not during the whole hover.
            respawns += actors[who].ai_state == PR_ACT_RESPAWN && actors[who].lock_state == 300 ? 1 : 0;
        }
        // Taken after both models have run, so a health refill by a respawn is not in the way and
        // any drop comes from the box tests.
        const float health[2] = {actors[p1].attribs[PR_AT_HEALTH], actors[p2].attribs[PR_AT_HEALTH]};
        check_ingame_movement();
        for (int f = 0; f < 2; ++f) hits += actors[fighters[f]].attribs[PR_AT_HEALTH] < health[f] ? 1 : 0;
        for (const int who : fighters) {
            const FR_actor_struct& a = actors[who];
            ASSERT_TRUE(std::isfinite(a.pos.x) && std::isfinite(a.pos.z)) << "tick " << tick;
            ASSERT_GE(a.pos.z, -600.0f) << "tick " << tick;
            ASSERT_LE(a.pos.z, 1200.0f) << "tick " << tick;
            ASSERT_GE(a.pos.x, -1100.0f) << "tick " << tick;
            ASSERT_LE(a.pos.x, 2600.0f) << "tick " << tick;
            const int js = a.jump_state;
            // 1 and 13 are left out: the first tick of each jump already ends at 2 or 14.
            ASSERT_TRUE(js == 0 || (js >= 2 && js <= 12) || (js >= 14 && js <= 24)) << "tick " << tick << " " << js;
        }
    }
    // Without these two the limits above would also hold for fighters that stood still.
    EXPECT_GT(respawns, 0);  // the pads did take the fighters off the edges
    EXPECT_GT(hits, 0);      // and into each other
}

TEST_F(FightModel, TheLastLifeEndsTheFighterOnlyInTheGameAlone)
{
    const struct {
        bool game_only;
        // In the game alone the last life can go, and the model is switched off with it. In the
        // show the count stops at 1 and the fighter comes back as usual.
        int lives, lives_after, model_after;
    } cases[] = {
        {true, 1, 0, 0},
        {true, 2, 1, 1},
        {false, 1, 1, 1},
        {false, 3, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.game_only) + " lives " + std::to_string(c.lives));
        SetUp();
        PR_flags.GAME_ONLY = c.game_only;
        FR_actor_struct& a = actors[p1];
        a.lives = c.lives;
        a.pos.z = -700.0f;
        play(p1, {{"", 1}});
        EXPECT_EQ(a.lives, c.lives_after);
        EXPECT_EQ(a.model, c.model_after);
        if (c.model_after == 0) {
            // Out of the match: left where it fell, and the model no longer runs.
            const Vector3 at = a.pos;
            // Running right would move a live fighter, so an unchanged position shows that the
            // model returns early.
            play(p1, {{"R", 5}});
            EXPECT_FLOAT_EQ(a.pos.x, at.x);
            EXPECT_FLOAT_EQ(a.pos.z, at.z);
        } else {
            EXPECT_FLOAT_EQ(a.pos.z, 600.0f);
        }
    }
}

TEST_F(FightModel, RespawningHoversUntilTheTimeRunsOutOrTheFighterActs)
{
    FR_actor_struct& a = actors[p1];
    // Called directly, so the hover starts without a fall out of the arena and costs no life here.
    PR_respawn(p1);
    const auto still = play(p1, {{"", 20}});
    EXPECT_FLOAT_EQ(a.pos.z, 600.0f);
    EXPECT_EQ(still.back().abs_f_x, PR_CEL_RISING);
    // Button 4 alone does not end it; anything else does.
    play(p1, {{"4", 3}});
    EXPECT_EQ(a.ai_state, PR_ACT_RESPAWN);
    play(p1, {{"R", 1}});
    EXPECT_EQ(a.ai_state, PR_ACT_FREE);
    play(p1, {{"", 2}});
    // Once the hover has ended gravity works again, so two idle ticks are enough to see a fall.
    EXPECT_LT(a.pos.z, 600.0f);

    SetUp();
    PR_respawn(p1);
    // The hover lasts 300 ticks: still on after 299, over with the one that follows.
    play(p1, {{"", 299}});
    EXPECT_EQ(actors[p1].ai_state, PR_ACT_RESPAWN);
    play(p1, {{"", 1}});
    EXPECT_EQ(actors[p1].ai_state, PR_ACT_FREE);
}

TEST_F(FightModel, ARespawningFighterGivesOffARingEveryHalfSecondInItsColour)
{
    const int p2 = fighter(900.0f, 0.0f);
    demo_vars.player_2 = p2;
    const struct {
        int who;
        Color tint;
    } cases[] = {{p1, {230, 41, 55, 255}}, {p2, {0, 121, 241, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        // Clears the rings of the case before, which would otherwise be counted again.
        FR_destroy_actor_type(50);
        PR_respawn(c.who);
        play(c.who, {{"", 29}});
        int rings = 0;
        for (int i = 0; i < FR_MAX_ACTORS; ++i) rings += actors[i].type == 50 ? 1 : 0;
        // After 29 ticks the count stands at 271; the first ring is due at 270. The 31 ticks that
        // follow pass 270 and end on 240, which makes two.
        EXPECT_EQ(rings, 0);
        play(c.who, {{"", 31}});  // counts 270 and 240
        for (int i = 0; i < FR_MAX_ACTORS; ++i) {
            if (actors[i].type != 50) continue;
            ++rings;
            EXPECT_EQ(actors[i].tint.r, c.tint.r);
            EXPECT_EQ(actors[i].tint.b, c.tint.b);
            // The ring appears 32 above the fighter's own height of 600.
            EXPECT_FLOAT_EQ(actors[i].pos.z, 600.0f + 32.0f);
            EXPECT_FLOAT_EQ(actors[i].pos.x, actors[c.who].pos.x);
        }
        EXPECT_EQ(rings, 2);
    }
}

TEST_F(FightModel, TheCelFollowsWhatTheFighterDoes)
{
    const struct {
        const char* name;
        std::vector<hold> script;
        // Column expected on the last tick. FR_UNSET marks the moves played as an animation, where
        // a fixed column would hide the cels.
        int cel;
    } cases[] = {
        {"standing still", {{"", 3}}, PR_CEL_IDLE},
        {"running", {{"R", 3}}, FR_UNSET},
        {"rising", {{"3", 3}}, PR_CEL_RISING},
        {"dodging", {{"2", 1}}, PR_CEL_DODGE},
        {"blocking", {{"4", 2}}, PR_CEL_BLOCK},
        {"attacking", {{"1", 1}}, FR_UNSET},
        {"dashing after the attack's first tick", {{"R0", 2}}, PR_CEL_DASH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto trace = play(p1, c.script);
        EXPECT_EQ(trace.back().abs_f_x, c.cel);
    }
}

TEST_F(FightModel, RunningStartsTheLoopingRunCycle)
{
    play(p1, {{"R", 1}});
    const FR_actor_struct& a = actors[p1];
    EXPECT_GE(BE_check_behavior(p1, BE_ID_ANIMATE), 0);
    // The cycle fills rows 0 to 3, and the loop marker in row 4 sends it back to the start.
    const int columns[4] = {17, 18, 19, 20};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.anim[i][0], columns[i]);
        EXPECT_EQ(a.anim[i][2], 4);
    }
    EXPECT_EQ(a.anim[4][0], FR_ANIM_LOOP);
}

TEST_F(FightModel, ADodgeWithoutDirectionGoesBackwards)
{
    const struct {
        const char* keys;
        int facing;
        // A direction held decides the way; with none, the dodge goes against the facing. With
        // left and right held together while facing left the result is 20, to the right.
        float path_x;
    } cases[] = {
        {"2", PR_FACE_RIGHT, -20}, {"2", PR_FACE_LEFT, 20}, {"2R", PR_FACE_RIGHT, 20},
        {"2L", PR_FACE_RIGHT, -20}, {"2LR", PR_FACE_LEFT, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " facing " + std::to_string(c.facing));
        SetUp();
        actors[p1].facing = c.facing;
        play(p1, {{c.keys, 1}});
        EXPECT_EQ(actors[p1].ai_state, PR_ACT_DODGE);
        EXPECT_EQ(actors[p1].lock_state, 30);
        EXPECT_FLOAT_EQ(actors[p1].path.x, c.path_x);
        // The dodge moves on its first tick, so position and speed change by the same 20.
        EXPECT_FLOAT_EQ(actors[p1].pos.x, 700.0f + c.path_x);
    }
    // Held on, the button dodges once; the dodge ends after 30 ticks.
    SetUp();
    play(p1, {{"2", 30}});
    EXPECT_EQ(actors[p1].ai_state, PR_ACT_DODGE);
    // The lock reads 30 after the first tick, so it takes 31 to run out. The button is never let
    // go, and the five ticks after that show that holding it starts no second dodge.
    play(p1, {{"2", 1}});
    EXPECT_EQ(actors[p1].ai_state, PR_ACT_FREE);
    play(p1, {{"2", 5}});
    EXPECT_EQ(actors[p1].ai_state, PR_ACT_FREE);
}

TEST_F(FightModel, StunTakesAwayMovingJumpingAndAttacking)
{
    FR_actor_struct& a = actors[p1];
    a.stun_time = 30.0f;
    a.stun = 150.0f;
    // Running both ways, jumping, both attacks, dodging and blocking. The same fighter goes
    // through them all, so the stun keeps counting down between keys.
    for (const char* keys : {"R", "L", "3", "1", "0", "2", "4"}) {
        SCOPED_TRACE(keys);
        play(p1, {{keys, 2}});
        EXPECT_FLOAT_EQ(a.pos.x, 700.0f);
        EXPECT_FLOAT_EQ(a.pos.z, 0.0f);
        EXPECT_EQ(a.ai_state, PR_ACT_FREE);
        EXPECT_FALSE(a.hit_box.active);
        EXPECT_EQ(a.abs_f_x, PR_CEL_STUNNED);
    }
    // Seven keys for two ticks each use 14 of the 30.
    EXPECT_FLOAT_EQ(a.stun_time, 16.0f);
    EXPECT_FLOAT_EQ(a.stun, 150.0f);  // the meter does not drain while stunned
    play(p1, {{"", 16}});
    EXPECT_FLOAT_EQ(a.stun_time, 0.0f);
    EXPECT_FLOAT_EQ(a.stun, 0.0f);    // cleared as the stun ends
    play(p1, {{"R", 2}});
    EXPECT_GT(a.pos.x, 700.0f);
}

TEST_F(FightModel, TheStunMeterDrainsWhileNotStunned)
{
    actors[p1].stun = 1.0f;
    play(p1, {{"", 2}});
    // The drain is 0.3 a tick: 1.0 becomes 0.4 after two. Two more would give -0.2, so the meter
    // is held at 0.
    EXPECT_NEAR(actors[p1].stun, 0.4f, 1e-5);
    play(p1, {{"", 2}});
    EXPECT_FLOAT_EQ(actors[p1].stun, 0.0f);
}

TEST_F(FightModel, ALowShieldReserveRaisesNoShield)
{
    const struct {
        // The reserve must be above 0.3, not equal to it: 0.31 raises a shield and 0.3 does not.
        float reserve;
        int state;
    } cases[] = {{1.0f, PR_ACT_BLOCK}, {0.31f, PR_ACT_BLOCK}, {0.3f, PR_ACT_FREE}, {0.1f, PR_ACT_FREE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reserve);
        SetUp();
        actors[p1].attribs[PR_AT_SHIELD_RESERVE] = c.reserve;
        play(p1, {{"4", 1}});
        EXPECT_EQ(actors[p1].ai_state, c.state);
    }
}

TEST_F(FightModel, AHeldShieldWearsDownAndTheReserveRefillsWhenLowered)
{
    FR_actor_struct& a = actors[p1];
    const int shield = FR_create_actor();
    ASSERT_GT(shield, 0);
    actors[shield].type = 43;
    actors[shield].owner = p1;
    actors[shield].attribs[0] = 1.0f;
    // Counts down with the ticks and stops at 0, which ten ticks from 5 let the test see.
    actors[shield].attribs[1] = 5.0f;
    a.accessory = shield;
    play(p1, {{"4", 10}});
    EXPECT_EQ(a.ai_state, PR_ACT_BLOCK);
    EXPECT_NEAR(actors[shield].attribs[0], 1.0f - 10 * PR_SHIELD_DECAY, 1e-5);
    EXPECT_FLOAT_EQ(actors[shield].attribs[1], 0.0f);
    // The reserve follows the strength of the raised shield, so lowering and raising it again does
    // not give back a full one.
    EXPECT_NEAR(a.attribs[PR_AT_SHIELD_RESERVE], 1.0f - 10 * PR_SHIELD_DECAY, 1e-5);
    // Blocking holds the fighter's ground: neither run nor attack.
    play(p1, {{"4R1", 3}});
    EXPECT_FLOAT_EQ(a.pos.x, 700.0f);
    EXPECT_FALSE(a.hit_box.active);

    a.accessory = -1;  // lowered
    // Read after the three extra blocking ticks, so that they do not count against the refill of
    // 0.002 a tick.
    const float reserve = a.attribs[PR_AT_SHIELD_RESERVE];
    play(p1, {{"", 10}});
    EXPECT_EQ(a.ai_state, PR_ACT_FREE);
    EXPECT_NEAR(a.attribs[PR_AT_SHIELD_RESERVE], reserve + 10 * 0.002f, 1e-5);
}

TEST_F(FightModel, NothingRunsWithoutTheShowOrTheModel)
{
    const struct {
        const char* name;
        bool running, lockdown;
        int model;
    } cases[] = {{"stopped", false, false, 1}, {"locked down", true, true, 1}, {"model off", true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FR_flags.running = c.running;
        FR_flags.total_lockdown = c.lockdown;
        actors[p1].model = c.model;
        // In the air on purpose: a model that ran would show by the fall as well as by the run.
        actors[p1].pos.z = 100.0f;
        play(p1, {{"R", 3}});
        EXPECT_FLOAT_EQ(actors[p1].pos.x, 700.0f);
        EXPECT_FLOAT_EQ(actors[p1].pos.z, 100.0f);
    }
    LogCapture log;
    PR_movement_model(-1);
    PR_movement_model(FR_MAX_ACTORS);
    PR_respawn(-3);
    // One line for each call with a bad slot; the last of them goes to PR_respawn().
    EXPECT_EQ(count_lines(log, "BE_validate_params"), 3);
}

TEST_F(FightModel, PlatformQueries)
{
    const struct {
        float x, z;
        // Standing allows a little play around the top: 1.9 above or 1 below still counts, 2 above
        // does not.
        int on_which;
        bool over;
        // Looks for a landing from the top up to 32 above it: 332 finds the ledge, 333 does not.
        // It takes nothing below the top, so 299 gives -1 although the fighter still counts as
        // standing there.
        int check;  // PR_platform_check with no offset
    } cases[] = {
        {700, 0, 0, true, 0},      {700, 1.9f, 0, true, 0}, {700, 2, -1, true, 0},   {700, -1, 0, false, -1},
        {400, 300, 1, true, 1},    {400, 332, -1, true, 1}, {400, 333, -1, true, -1}, {1200, 299, 2, true, -1},
        {1600, 0, -1, false, -1},  {0, 0, 0, true, 0},      {1444, 300, 2, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " z " + std::to_string(c.z));
        actors[p1].pos = Vector3{c.x, PR_FIGHTER_DEPTH, c.z};
        EXPECT_EQ(PR_is_on_which_platform(p1), c.on_which);
        EXPECT_EQ(PR_is_on_platform(p1), c.on_which >= 0);
        EXPECT_EQ(PR_is_over_platform(p1), c.over);
        EXPECT_EQ(PR_platform_check(p1, 0.0f, 0.0f), c.check);
    }
    actors[p1].pos = Vector3{400.0f, PR_FIGHTER_DEPTH, 340.0f};
    // The offset moves the point tested: 340 - 8 = 332 is just inside the zone. With 205 added, x
    // is 605, one past the ledge's end at 604.
    EXPECT_EQ(PR_platform_check(p1, 0.0f, -8.0f), 1);
    EXPECT_EQ(PR_platform_check(p1, 205.0f, -8.0f), -1);
}

// Adds a second fighter and a plain camera, then runs PR_track_laggy_cam() on screen positions
// written by hand. The camera aims at the mid-point and the gap between the two.
class LaggyCam : public FightModel {
protected:
    int p2 = -1;
    void SetUp() override
    {
        FightModel::SetUp();
        p2 = fighter(900.0f, 0.0f);
        demo_vars.player_2 = p2;
        demo_vars.smash_sanity = 100.0f;  // a steady camera
        camera_2d = Camera2D{};
        // A zeroed Camera2D has a zoom of 0, so 1 has to be set for the changes to be measured
        // against.
        camera_2d.zoom = 1.0f;
    }
    void place(Vector2 a, Vector2 b)
    {
        // The camera reads the fighters' screen positions from snapshot, so the test needs neither
        // drawing nor a projection.
        snapshot[p1].scr_p = a;
        snapshot[p2].scr_p = b;
    }
};

TEST_F(LaggyCam, ZoomAimsAtSixHundredAcrossAndThreeHundredUp)
{
    const struct {
        const char* name;
        Vector2 a, b;
        // Across and up add separately. With gaps of 80 and 0 it is 0.00433 + 0.005 = 0.00933;
        // with 1200 and 600 it is -0.01 - 0.01 = -0.02. Zooming out has four times the rate of
        // zooming in. A gap of 550 is 8 percent short and is ignored.
        float zoom_change;
    } cases[] = {
        {"at the targets", {340, 200}, {940, 500}, 0.0f},
        {"close together", {600, 410}, {680, 410}, 0.005f * (1 - 80.0f / 600) + 0.005f * 1.0f},
        {"far apart", {40, 100}, {1240, 700}, -0.02f * (1 - 600.0f / 1200) - 0.02f * (1 - 300.0f / 600)},
        {"slightly near: below the threshold", {375, 200}, {925, 500}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        place(c.a, c.b);
        PR_track_laggy_cam();
        EXPECT_NEAR(camera_2d.zoom, 1.0f + c.zoom_change, 1e-5);
    }
}

TEST_F(LaggyCam, PanningWaitsPastEightyFiveAndSettlesWithinFive)
{
    const float mid = 640.0f, low = 0.58f * 720.0f;
    const struct {
        const char* name;
        // Two limits keep the camera from twitching: a settled axis waits for an error above 85, a
        // moving one goes on until it is within 5. That is why an error of 50 moves the camera in
        // one row and not in another.
        bool in_zone;
        float error;
        // A moving axis covers 5/170 of the error in a tick, so 100 gives 2.94 and -60 gives
        // -1.76.
        float moved;
        bool in_zone_after;
    } cases[] = {
        {"settled, small error", true, 50, 0, true},
        {"settled, large error", true, 100, 100 * 5.0f / 170, false},
        {"moving, small error", false, 50, 50 * 5.0f / 170, false},
        {"moving, within five", false, -4, 0, true},
        {"moving, left", false, -60, -60 * 5.0f / 170, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        demo_vars.in_zone_LR = demo_vars.in_zone_UD = c.in_zone;
        demo_vars.in_zone_x = demo_vars.in_zone_y = true;
        // Both fighters shift by the same error around the aim point of 640 and 417.6. Their gap
        // stays at 600 by 300, so the zoom must not change.
        place({mid + c.error - 300, low + c.error - 150}, {mid + c.error + 300, low + c.error + 150});
        PR_track_laggy_cam();
        EXPECT_NEAR(camera_2d.target.x, c.moved, 1e-4);
        EXPECT_NEAR(camera_2d.target.y, c.moved, 1e-4);
        EXPECT_EQ(demo_vars.in_zone_LR, c.in_zone_after);
        EXPECT_EQ(demo_vars.in_zone_UD, c.in_zone_after);
        EXPECT_FLOAT_EQ(camera_2d.zoom, 1.0f);
    }
}

TEST_F(LaggyCam, UneaseTiltsTheCameraByTheTimers)
{
    place({340, 200}, {940, 500});
    demo_vars.smash_sanity = 50.0f;
    timer[10].acc = 90;
    timer[11].acc = 30;
    PR_track_laggy_cam();
    // A sanity of 50 out of 100 gives the factor 0.5 in both the tilt and the zoom. The fighters
    // stand at the target gaps, so the 0.00375 of extra zoom comes from the unease alone.
    EXPECT_NEAR(camera_2d.rotation, 0.5f * 2.0f, 1e-5);
    EXPECT_NEAR(camera_2d.zoom, 1.0f + 0.5f * 0.015f * 0.5f, 1e-5);
    demo_vars.smash_sanity = 99.5f;
    PR_track_laggy_cam();
    // At 99.5 the camera counts as steady, and the tilt is set back to 0 instead of keeping its
    // last value.
    EXPECT_FLOAT_EQ(camera_2d.rotation, 0.0f);
}

TEST_F(LaggyCam, AMissingFighterCountsAsTheCorner)
{
    demo_vars.player_2 = -1;
    demo_vars.in_zone_LR = true;
    // The stored position of p2 must be ignored. With it the mid-point would be 850, an error of
    // 210, and the camera would move; with the corner it is 1200 / 2 = 600, only 40 away.
    place({1200, 300}, {500, 300});
    PR_track_laggy_cam();  // mid-point 600 against 640: settled, nothing moves
    EXPECT_FLOAT_EQ(camera_2d.target.x, 0.0f);
}

}  // namespace
