// Embers, chains of ejecta and the bird flock: pools, spawning, life and expiry.
#include <cmath>

#include "support.h"

namespace {

// Fixture for the three global particle pools: embers, chains and birds. The pools outlive a test,
// so each one starts from emptied pools, a 1280 by 720 screen and the same random seed, then
// drives the pools tick by tick and counts what is still live.
class Particles : public ::testing::Test {
protected:
    void SetUp() override
    {
        FR_flags.screen_w = 1280;
        FR_flags.screen_h = 720;
        // A fixed seed makes the random decay rates and flock positions repeat from run to run.
        FR_seed_rand(7);
        PR_init_embers();
        PR_init_chains();
        for (int i = 0; i < PR_MAX_BIRBS; ++i) PR_init_birb(i);
    }
    static int live_embers()
    {
        int n = 0;
        // An ember has no active flag: it is live while its scale is strictly above the threshold,
        // and the comparison adds 0 or 1.
        for (const PR_ember_struct& e : embers) n += e.scale > PR_EMBER_ALIVE;
        return n;
    }
    static int active_chains()
    {
        int n = 0;
        for (const PR_chain_struct& c : chain) n += c.active;
        return n;
    }
    static int active_birbs()
    {
        int n = 0;
        for (const PR_birb_struct& b : birbs) n += b.active;
        return n;
    }
    static int count_lines(const LogCapture& log, const std::string& fragment)
    {
        int n = 0;
        // Counts matching lines, not matches, so a fragment found twice in one line counts once.
        for (const std::string& line : log.lines()) n += line.find(fragment) != std::string::npos;
        return n;
    }
};

// --- embers ---------------------------------------------------------------------------

TEST_F(Particles, EmberPoolHandsOutDeadEmbersThenReusesTheFirst)
{
    EXPECT_EQ(live_embers(), 0);
    EXPECT_EQ(PR_get_free_ember(), 0);
    embers[0].scale = 1.0f;
    embers[1].scale = 0.02f;  // just alive
    EXPECT_EQ(PR_get_free_ember(), 2);
    for (PR_ember_struct& e : embers) e.scale = 1.0f;
    embers[200].scale = PR_EMBER_ALIVE;  // at the threshold: dead
    EXPECT_EQ(PR_get_free_ember(), 200);
    embers[200].scale = 1.0f;
    EXPECT_EQ(PR_get_free_ember(), 0);  // pool full: ember 0 again
}

TEST_F(Particles, EmberDriftsAgainstItsPathAndShrinksToDeath)
{
    PR_ember_struct& e = embers[3];
    e.pos = Vector2{100.0f, 200.0f};
    e.path = Vector2{0.5f, 1.0f};
    e.speed = 2.0f;
    e.scale = 0.5f;
    e.lifespan = 1.0f;
    embers[4].pos = Vector2{10.0f, 10.0f};
    embers[4].path = Vector2{1.0f, 1.0f};  // dead: stays put

    PR_check_embers();
    // The step is path times speed, subtracted: 100 - 0.5 * 2 = 99 and 200 - 1 * 2 = 198. Scale
    // loses 0.03 a tick.
    EXPECT_FLOAT_EQ(e.pos.x, 99.0f);
    EXPECT_FLOAT_EQ(e.pos.y, 198.0f);
    EXPECT_FLOAT_EQ(e.scale, 0.47f);
    EXPECT_FLOAT_EQ(embers[4].pos.x, 10.0f);

    // Starts at 1 because one tick has already run: 0.5 - 16 * 0.03 = 0.02, which is still above
    // the threshold. The next tick takes it below.
    for (int t = 1; t < 16; ++t) PR_check_embers();  // 16 ticks: 0.02 left
    EXPECT_EQ(live_embers(), 1);
    PR_check_embers();
    EXPECT_EQ(live_embers(), 0);
    const Vector2 at = e.pos;
    PR_check_embers();
    EXPECT_EQ(e.pos.x, at.x);  // dead embers no longer move
}

// --- chains ---------------------------------------------------------------------------

TEST_F(Particles, ChainEdgesBurstOutwardFromTheCentre)
{
    PR_calc_rpoly(4, 100.0f, 0.0f);
    // Angle 0 points down; corners go round clockwise on screen.
    EXPECT_NEAR(demo_vars.poly[0].x, 640.0f, 1e-3);
    EXPECT_NEAR(demo_vars.poly[0].y, 460.0f, 1e-3);
    EXPECT_NEAR(demo_vars.poly[1].x, 740.0f, 1e-3);
    EXPECT_NEAR(demo_vars.poly[1].y, 360.0f, 1e-3);

    const Vector2* p = demo_vars.poly;
    // All six corner arguments are passed whatever the side count; with 4 sides the last two are
    // not used as corners.
    PR_spawn_chain(4, p[0], p[1], p[2], p[3], p[4], p[5]);
    EXPECT_EQ(active_chains(), 4);
    const PR_chain_struct& side = chain[1];  // corner 1 to corner 2
    EXPECT_NEAR(side.ejecta[0].pos.x, p[1].x, 1e-3);
    // Ejecta 0 to 256 are spread evenly along the side, so 128 is the midpoint: between x = 740
    // and x = 640 that is 690.
    EXPECT_NEAR(side.ejecta[128].pos.x, (p[1].x + p[2].x) / 2.0f, 1e-3);
    EXPECT_NEAR(side.ejecta[256].pos.y, p[2].y, 1e-3);
    const PR_chain_struct& last = chain[3];  // the closing side ends at corner 0
    EXPECT_NEAR(last.ejecta[256].pos.x, p[0].x, 1e-3);
    EXPECT_NEAR(last.ejecta[256].pos.y, p[0].y, 1e-3);
    // Corner 1 is right of the centre: it flies right at 2 pixels a tick.
    EXPECT_NEAR(side.ejecta[0].angle, 90.0f, 1e-3);
    EXPECT_NEAR(side.ejecta[0].path.x, 2.0f, 1e-4);
    EXPECT_NEAR(side.ejecta[0].path.y, 0.0f, 1e-4);
    for (const PR_ejecta_struct& e : side.ejecta) {
        EXPECT_GE(e.decay_rate, 0.01f);
        EXPECT_LT(e.decay_rate, 0.015f);
    }
}

TEST_F(Particles, FullChainPoolDropsTheRestOfThePolygonWithOneLine)
{
    LogCapture log;
    // Leaves two free chains for six sides: two sides get one each, the other four are dropped,
    // and the shortage is logged once rather than per side.
    for (int i = 0; i < PR_MAX_CHAINS - 2; ++i) chain[i].active = true;
    const Vector2 p[6] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 5}, {-5, 0}};
    PR_spawn_chain(6, p[0], p[1], p[2], p[3], p[4], p[5]);
    EXPECT_EQ(active_chains(), PR_MAX_CHAINS);
    EXPECT_EQ(count_lines(log, "no free chains"), 1);
    // A full chain pool answers -1, unlike the ember pool, which hands out slot 0 again, so
    // callers must check the result.
    EXPECT_EQ(PR_get_free_chain(), -1);
}

TEST_F(Particles, ChainGoesInactiveWhenItsLastEjectaIsSpent)
{
    const Vector2 a{100, 100};
    PR_spawn_chain(1, a, a, a, a, a, a);  // one side, from corner 0 back to itself
    ASSERT_TRUE(chain[0].active);
    // Replaces the random rates so that all ejecta run out together: 80 ticks * 0.0125 = 1, so
    // after 79 ticks a little strength is left.
    for (PR_ejecta_struct& e : chain[0].ejecta) e.decay_rate = 0.0125f;
    for (int t = 0; t < 79; ++t) PR_update_chains();
    EXPECT_TRUE(chain[0].active);
    PR_update_chains();
    EXPECT_FALSE(chain[0].active);
    for (const PR_ejecta_struct& e : chain[0].ejecta) {
        EXPECT_EQ(e.strength, 0.0f);
        EXPECT_EQ(e.decay_rate, 0.0f);
    }
}

TEST_F(Particles, BadSlotsAndSideCountsAreRefusedAndLogged)
{
    LogCapture log;
    const Vector2 before = demo_vars.poly[0];
    PR_calc_rpoly(7, 100.0f, 0.0f);
    PR_calc_rpoly(0, 100.0f, 0.0f);
    EXPECT_EQ(demo_vars.poly[0].x, before.x);
    const Vector2 z{0, 0};
    PR_spawn_chain(7, z, z, z, z, z, z);
    EXPECT_EQ(active_chains(), 0);
    // Each call has one index out of range, and the logged slot is whichever index was wrong: the
    // chain, 128, or the ejecta, 257.
    PR_set_ejecta(PR_MAX_CHAINS, 0, 1.0f, 1.0f);
    PR_set_ejecta(0, PR_CHAIN_EJECTA, 1.0f, 1.0f);
    PR_set_ejecta(-1, 0, 1.0f, 1.0f);
    PR_init_birb(PR_MAX_BIRBS);
    EXPECT_EQ(count_lines(log, "[ ERROR ] : Slot OOB in call to PR_calc_rpoly. Slot = 7"), 1);
    EXPECT_EQ(count_lines(log, "[ ERROR ] : Slot OOB in call to PR_calc_rpoly. Slot = 0"), 1);
    EXPECT_EQ(count_lines(log, "[ ERROR ] : Slot OOB in call to PR_spawn_chain. Slot = 7"), 1);
    EXPECT_EQ(count_lines(log, "[ ERROR ] : Slot OOB in call to PR_set_ejecta. Slot = 128"), 1);
    EXPECT_EQ(count_lines(log, "[ ERROR ] : Slot OOB in call to PR_set_ejecta. Slot = 257"), 1);
    EXPECT_EQ(count_lines(log, "[ ERROR ] : Slot OOB in call to PR_set_ejecta. Slot = -1"), 1);
    EXPECT_EQ(count_lines(log, "[ ERROR ] : Slot OOB in call to PR_init_birb. Slot = 32"), 1);
}

// --- birds ----------------------------------------------------------------------------

TEST_F(Particles, FlockOfAtMost31EntersFromTheLeftGrowing)
{
    PR_spawn_flock(31);
    EXPECT_EQ(active_birbs(), 31);
    EXPECT_FALSE(birbs[31].active);
    for (int i = 0; i < 31; ++i) {
        SCOPED_TRACE(i);
        // The divisor is the flock size, not size - 1, so bird 0 has scale 0.5 and bird 30 about
        // 5.82, short of 6.
        EXPECT_FLOAT_EQ(birbs[i].scale, 0.5f + 5.5f * i / 31.0f);
        // Birds start at least 50 pixels off the left edge, and some also start below the bottom
        // of the screen.
        EXPECT_LE(birbs[i].pos.x, -50.0f);
        EXPECT_GT(birbs[i].pos.x, -250.0f);
        EXPECT_GE(birbs[i].pos.y, 720.0f - 350.0f);
        EXPECT_LT(birbs[i].pos.y, 720.0f + 150.0f);
    }

    // Empties the pool first, so that zero active birds proves the oversized flock was refused
    // whole, not cut to fit.
    for (int i = 0; i < PR_MAX_BIRBS; ++i) PR_init_birb(i);
    LogCapture log;
    PR_spawn_flock(32);
    EXPECT_EQ(active_birbs(), 0);
    EXPECT_EQ(count_lines(log, "OHFUCK YO TOOOO MANY BIRBS. Flock size = 32"), 1);
}

TEST_F(Particles, BirdFlapsEveryNineTicksAndLeavesPastTheRightEdge)
{
    PR_spawn_flock(1);
    PR_birb_struct& b = birbs[0];
    ASSERT_FLOAT_EQ(b.scale, 0.5f);
    // Overwrites the spawned values so the ticks below can be worked by hand.
    b.frame = 4;
    b.timer = 0;
    b.angle = 0.0f;
    b.pos = Vector2{0.0f, 300.0f};
    PR_check_birbs();
    EXPECT_FLOAT_EQ(b.pos.x, 0.625f);
    EXPECT_FLOAT_EQ(b.pos.y, 300.0f - 0.175f - 0.1f);  // path, then the bob at angle 0 (up)
    EXPECT_FLOAT_EQ(b.angle, 4.0f);
    // Seven more ticks make eight in all, one short of a frame change.
    for (int t = 1; t < 8; ++t) PR_check_birbs();
    EXPECT_EQ(b.frame, 4);
    PR_check_birbs();  // the ninth tick
    EXPECT_EQ(b.frame, 5);
    EXPECT_EQ(b.timer, 0);
    // Nine further ticks take frame 5 round to 0, so the cycle has six frames, 0 to 5.
    for (int t = 0; t < 9; ++t) PR_check_birbs();
    EXPECT_EQ(b.frame, 0);

    // Half a pixel short of the limit, 150 past the right edge: a 0.625 step gives 1430.125, just
    // over 1430.
    b.pos.x = 1280.0f + 150.0f - 0.5f;
    PR_check_birbs();
    EXPECT_FALSE(b.active);
    // A bird that leaves is reset as well as deactivated: its scale goes from 0.5 back to 1.
    EXPECT_EQ(b.pos.x, 0.0f);
    EXPECT_EQ(b.scale, 1.0f);
}

}  // namespace
