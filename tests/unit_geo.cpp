// The geometry channel's polygon helpers at the edges of their arrays: the
// corner table holds six corners and a chain spawn takes at most six edges;
// anything outside 1..6 is refused with one log line and leaves the corner
// table and the chain pool as they were.
#include <cmath>
#include <string>

#include "log_capture.h"
#include "support.h"

namespace {

class PolygonLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        FR_flags.screen_w = 1280;
        FR_flags.screen_h = 720;
        FR_seed_rand(3);
        PR_init_chains();
        for (Vector2& p : demo_vars.poly) p = marker;
        demo_vars.zorb_c_sel = 5;  // the field right after the corner table
    }
    static int active_chains()
    {
        int n = 0;
        for (const PR_chain_struct& c : chain) n += c.active;
        return n;
    }
    static int lines_with(const LogCapture& log, const std::string& fragment)
    {
        int n = 0;
        for (const std::string& line : log.lines()) n += line.find(fragment) != std::string::npos;
        return n;
    }
    static bool is_marker(Vector2 p) { return p.x == marker.x && p.y == marker.y; }

    static constexpr Vector2 marker{-7.0f, -9.0f};
};

TEST_F(PolygonLimits, CornerCountsOneToSixAreTakenWhole)
{
    for (int sides : {1, 3, 6}) {
        SCOPED_TRACE("sides " + std::to_string(sides));
        SetUp();
        LogCapture log;
        PR_calc_rpoly(sides, 100.0f, 30.0f);
        for (int i = 0; i < PR_MAX_POLY_SIDES; ++i) {
            if (i >= sides) {
                EXPECT_TRUE(is_marker(demo_vars.poly[i])) << "corner " << i << " beyond the polygon";
                continue;
            }
            // Every corner on the circle of radius 100 about the screen centre.
            const Vector2 p = demo_vars.poly[i];
            EXPECT_NEAR(std::hypot(p.x - 640.0f, p.y - 360.0f), 100.0f, 1e-3f) << "corner " << i;
        }
        const Vector2* p = demo_vars.poly;
        PR_spawn_chain(sides, p[0], p[1], p[2], p[3], p[4], p[5]);
        EXPECT_EQ(active_chains(), sides);
        // The last edge closes the polygon on corner 0.
        const PR_ejecta_struct& end = chain[sides - 1].ejecta[PR_CHAIN_EJECTA - 1];
        EXPECT_NEAR(end.pos.x, p[0].x, 1e-3f);
        EXPECT_NEAR(end.pos.y, p[0].y, 1e-3f);
        EXPECT_EQ(demo_vars.zorb_c_sel, 5);
        EXPECT_TRUE(log.lines().empty()) << log.text();
    }
}

TEST_F(PolygonLimits, CornerCountsOutsideTheTablesAreRefusedWithOneLineEach)
{
    for (int sides : {7, 8, 64, 0, -1}) {
        SCOPED_TRACE("sides " + std::to_string(sides));
        SetUp();
        LogCapture log;
        PR_calc_rpoly(sides, 100.0f, 30.0f);
        for (const Vector2& p : demo_vars.poly) EXPECT_TRUE(is_marker(p));
        EXPECT_EQ(demo_vars.zorb_c_sel, 5) << "nothing written past the corner table";
        const Vector2 z{640.0f, 360.0f};
        PR_spawn_chain(sides, z, z, z, z, z, z);
        EXPECT_EQ(active_chains(), 0);
        const std::string n = ". Slot = " + std::to_string(sides);
        EXPECT_EQ(lines_with(log, "Slot OOB in call to PR_calc_rpoly" + n), 1) << log.text();
        EXPECT_EQ(lines_with(log, "Slot OOB in call to PR_spawn_chain" + n), 1) << log.text();
        EXPECT_EQ(log.lines().size(), 2u) << log.text();
    }
}

// The channel's script bursts the polygon of row 0 every tenth tick: a
// hexagon takes six chains a burst, with no complaint; while no polygon has
// been drawn (row 0 empty) nothing bursts and nothing is logged.
TEST_F(PolygonLimits, TheChannelBurstsRowZerosPolygonEveryTenthTick)
{
    FR_clear_variables();
    demo_vars = PR_demo_struct{};
    PR_set_soft_timers();
    PR_start_new_game(1);
    PR_jump_to_stage(7);
    LogCapture log;
    for (int t = 0; t < 20; ++t) PR_check_channel_logic();
    EXPECT_EQ(active_chains(), 0);

    float* row = demo_vars.geometry[0];
    row[0] = 640.0f;
    row[1] = 360.0f;
    row[2] = 6.0f;
    row[3] = 200.0f;
    row[4] = 15.0f;
    for (int t = 0; t < 10; ++t) PR_check_channel_logic();
    EXPECT_EQ(active_chains(), 6);
    for (int t = 0; t < 10; ++t) PR_check_channel_logic();
    EXPECT_EQ(active_chains(), 12);
    EXPECT_EQ(lines_with(log, "Slot OOB"), 0) << log.text();
    EXPECT_EQ(lines_with(log, "no free chains"), 0) << log.text();
}

}  // namespace
