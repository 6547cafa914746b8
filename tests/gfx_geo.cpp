// The geometry channel composed for real: the background's hue, the title
// words arriving and flying apart with their ghost copies, the big polygon at
// the place, size and turn its state gives it, and the chains bursting from it.
// Frames are compared with a reference frame of the same state whenever the
// square field would make absolute colours fragile.
#include <cmath>
#include <cstring>
#include <string>

#include "gfx_support.h"
#include "support.h"

namespace {

class GeometryPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx_load_picture_passes();
        FR_seed_rand(17);
        t_pythagoras = gfx_entry_texture(STACK_T_PYTHAGORAS);
        t_upinthis = gfx_entry_texture(STACK_T_UPINTHIS);
        t_mofo = gfx_entry_texture(STACK_T_MOFO);
        ASSERT_GT(t_pythagoras.id, 0u);
        ASSERT_GT(t_upinthis.id, 0u);
        ASSERT_GT(t_mofo.id, 0u);

        gfx_quiet_picture();
        PR_flags.demo_stage = 7;
        PR_set_2d_camera();
        for (int i = 0; i < FR_MAX_ACTORS; ++i) actors[i].type = snapshot[i].type = 0;
        PR_init_embers();
        PR_init_captions();
        PR_init_chains();
        PR_demo_struct& d = demo_vars;
        d.geometry_stage = 0;
        d.geometry_sides = 3;
        d.geometry_spin = 0;
        d.geometry_hue = 33.0f;
        d.geometry_zoom = 1.0f;
        d.geometry_rotation = 0.0f;
        d.geometry_center = Vector2{640.0f, 360.0f};
        std::memset(d.geometry, 0, sizeof d.geometry);
        for (int n : {18, 19, 27, 42}) timer[n].acc = 0;
        snapshot_timer[43].acc = 0;
        snapshot_timer[44].acc = 0;
        timer[18].acc = 90;  // the fading light right of the centre
        timer[42].acc = 0;
    }
    void TearDown() override
    {
        for (Texture2D* t : {&t_pythagoras, &t_upinthis, &t_mofo}) {
            UnloadTexture(*t);
            *t = Texture2D{};
        }
        PR_init_chains();
        PR_flags.demo_stage = 0;
        PR_set_2d_camera();
    }
    static Image frame(const std::string& name) { return gfx_compose_frame("geometry_" + name); }

    // Largest channel difference of one pixel between two frames.
    static int diff(const Image& a, const Image& b, int x, int y)
    {
        const Color p = gfx_pixel(a, x, y), q = gfx_pixel(b, x, y);
        return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
    // Extent and mean difference of the pixels that differ by more than
    // 12 between two frames inside rows y0..y1.
    struct Spread {
        int count = 0, x_min = 100000, x_max = -1;
        long sum = 0;  // of the differences counted
        float mean() const { return count ? static_cast<float>(sum) / count : 0.0f; }
    };
    static Spread spread(const Image& a, const Image& b, int y0, int y1, int x0 = 0, int x1 = 1280)
    {
        Spread s;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const int v = diff(a, b, x, y);
                if (v <= 12) continue;
                s.count += 1;
                s.sum += v;
                s.x_min = std::min(s.x_min, x);
                s.x_max = std::max(s.x_max, x);
            }
        return s;
    }
    static bool white(Color c) { return c.r > 235 && c.g > 235 && c.b > 235; }

    // The radius the design gives the polygon: the last square's swell (row
    // 21, column 19, shifted by the size of row 20's last square) eased
    // from 35..52.5 onto 1..500.
    static float expected_radius()
    {
        const float a = timer[19].acc * DEG2RAD;
        const Vector2 swell{640.0f - 400.0f * std::sin(a), 360.0f - 400.0f * std::cos(a)};
        auto size_at = [&](Vector2 p) {
            return FR_rescale(std::hypot(p.x - swell.x, p.y - swell.y), 0.0f, 1200.0f, 52.5f, 35.0f);
        };
        const float row20 = size_at(Vector2{70.0f * 19, 35.0f * 20});
        const float last = size_at(Vector2{70.0f * 19 + row20, 35.0f * 21});
        return FR_log_scale(last, 35.0f, 52.5f, 1.0f, 500.0f);
    }
};

// Words: PYTHAGORAS in rows 36..160, UP IN THIS in 216..340, MOFO in 456..580
// (lettering in the lower half of each word, drawn twice its size at -140, 40
// and 280). Past t27 = 900 the words are gone, which gives the reference.
struct Band {
    int y0, y1;
    float dir;  // where the ghosts fly: -1 left, +1 right
};
constexpr Band word_band[3] = {{36, 160, -1.0f}, {216, 340, 1.0f}, {456, 580, -1.0f}};

TEST_F(GeometryPicture, TitleWordsArriveByPhaseAndFlyApartWithGhosts)
{
    demo_vars.geometry_stage = 3;
    timer[27].acc = 1000;
    Image none = frame("words_gone");

    // Phase 1 shows the first word, 2 the second too, 3 all three.
    Spread whole[3];
    for (int phase = 1; phase <= 3; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        demo_vars.geometry_stage = phase;
        timer[27].acc = 500;
        Image shot = frame("words_phase" + std::to_string(phase));
        for (int w = 0; w < 3; ++w) {
            const Spread s = spread(shot, none, word_band[w].y0, word_band[w].y1);
            if (w < phase) {
                EXPECT_GT(s.count, 3000) << "word " << w;
                // One copy, centred on the screen.
                EXPECT_NEAR((s.x_min + s.x_max) / 2.0f, 640.0f, 60.0f) << "word " << w;
            } else {
                EXPECT_EQ(s.count, 0) << "word " << w;
            }
            if (phase == 3) whole[w] = s;
        }
        UnloadImage(shot);
    }

    // Half-way through the fade the ghosts reach half a screen's width out:
    // to the left for the first and last word, to the right for the middle
    // one, the copies fainter than the word alone.
    timer[27].acc = 750;
    Image apart = frame("words_apart");
    for (int w = 0; w < 3; ++w) {
        SCOPED_TRACE("word " + std::to_string(w));
        const Band& b = word_band[w];
        const Spread s = spread(apart, none, b.y0, b.y1);
        if (b.dir < 0) {
            EXPECT_LE(s.x_min, std::max(0, whole[w].x_min - 600));
            EXPECT_LE(s.x_max, whole[w].x_max + 4);
            const Spread ghost = spread(apart, none, b.y0, b.y1, 0, whole[w].x_min - 20);
            EXPECT_GT(ghost.count, 500);
            EXPECT_LT(ghost.mean(), whole[w].mean() * 0.75f);
        } else {
            EXPECT_GE(s.x_max, std::min(1279, whole[w].x_max + 600));
            EXPECT_GE(s.x_min, whole[w].x_min - 4);
            const Spread ghost = spread(apart, none, b.y0, b.y1, whole[w].x_max + 20, 1280);
            EXPECT_GT(ghost.count, 500);
            EXPECT_LT(ghost.mean(), whole[w].mean() * 0.75f);
        }
    }
    UnloadImage(apart);
    UnloadImage(none);
}

TEST_F(GeometryPicture, BackgroundKeepsTheHueOfItsStateUnderTheSquares)
{
    // Phase 0 at the channel's start, then the polygon's phase with the hue
    // swept low and high; the squares only darken, so the hue holds anywhere
    // away from the polygon.
    const struct {
        int phase;
        float hue;
    } cases[] = {{0, 33.0f}, {4, 13.0f}, {4, 53.0f}};
    timer[19].acc = 90;  // polygon radius about 1: out of the way
    for (const auto& c : cases) {
        SCOPED_TRACE("phase " + std::to_string(c.phase) + " hue " + std::to_string(c.hue));
        demo_vars.geometry_stage = c.phase;
        demo_vars.geometry_hue = c.hue;
        Image shot = frame("hue_" + std::to_string(static_cast<int>(c.hue)));
        for (Vector2 p : {Vector2{30, 690}, Vector2{1250, 30}, Vector2{200, 400}, Vector2{1100, 600}}) {
            const Color px = gfx_pixel(shot, static_cast<int>(p.x), static_cast<int>(p.y));
            const Vector3 hsv = ColorToHSV(px);
            EXPECT_NEAR(hsv.x, c.hue, 3.0f) << p.x << ", " << p.y;
            EXPECT_NEAR(hsv.y, 0.5f, 0.04f) << p.x << ", " << p.y;
            EXPECT_LE(hsv.z, 0.71f);
            EXPECT_GE(hsv.z, 0.15f);
        }
        UnloadImage(shot);
    }
}

TEST_F(GeometryPicture, PolygonSitsWhereItsStateSaysAndFillsRowZero)
{
    demo_vars.geometry_stage = 4;
    timer[19].acc = 0;  // a radius of about 166
    snapshot_timer[43].acc = 100;
    snapshot_timer[44].acc = 100;  // turn 100 - 100 / 10 = 90: a corner straight down
    const float radius = expected_radius();
    ASSERT_GT(radius, 120.0f);
    ASSERT_LT(radius, 220.0f);

    const struct {
        const char* name;
        int spin;
        float zoom, rotation, angle;
    } cases[] = {
        {"plain", 0, 1.0f, 0.0f, 90.0f},
        {"spin", 1, 1.0f, 0.0f, -90.0f},
        {"zoomed", 0, 1.8f, 25.0f, 90.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        demo_vars.geometry_spin = c.spin;
        demo_vars.geometry_zoom = c.zoom;
        demo_vars.geometry_rotation = c.rotation;
        std::memset(demo_vars.geometry, 0, sizeof demo_vars.geometry);
        Image shot = frame(std::string("polygon_") + c.name);

        const float* row = demo_vars.geometry[0];
        EXPECT_FLOAT_EQ(row[0], 640.0f);
        EXPECT_FLOAT_EQ(row[1], 360.0f);
        EXPECT_FLOAT_EQ(row[2], 3.0f);
        EXPECT_NEAR(row[3], radius, 0.05f);
        EXPECT_FLOAT_EQ(row[4], c.angle);
        EXPECT_FLOAT_EQ(demo_vars.geometry[1][3], 0.0f) << "only row 0 is written";
        EXPECT_FLOAT_EQ(camera_2d.zoom, 1.0f) << "the camera is reset after the frame";

        const Camera2D view{Vector2{640.0f, 360.0f}, Vector2{640.0f, 360.0f}, c.rotation, c.zoom};
        auto on_screen = [&](float degrees, float r) {
            const Vector2 w{640.0f + r * std::cos(degrees * DEG2RAD), 360.0f + r * std::sin(degrees * DEG2RAD)};
            const Vector2 s = GetWorldToScreen2D(w, view);
            return gfx_pixel(shot, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
        };
        for (int k = 0; k < 3; ++k) {
            // Just inside each corner the outline is solid white ...
            EXPECT_TRUE(white(on_screen(c.angle + 120.0f * k, radius - 6.0f))) << "corner " << k;
            // ... where the mirrored polygon's corners are, it is not.
            EXPECT_FALSE(white(on_screen(c.angle + 180.0f + 120.0f * k, radius - 6.0f))) << "opposite " << k;
        }
        EXPECT_FALSE(white(on_screen(0.0f, 0.0f))) << "the outline is hollow";
        UnloadImage(shot);
    }

    // Before the polygon's phase row 0 is left alone.
    demo_vars.geometry_stage = 3;
    std::memset(demo_vars.geometry, 0, sizeof demo_vars.geometry);
    Image early = frame("polygon_not_yet");
    EXPECT_EQ(demo_vars.geometry[0][2], 0.0f);
    EXPECT_EQ(demo_vars.geometry[0][3], 0.0f);
    UnloadImage(early);
}

TEST_F(GeometryPicture, ChainsBurstOutwardFromTheCentreOfTheScreen)
{
    demo_vars.geometry_stage = 4;
    timer[19].acc = 0;
    snapshot_timer[43].acc = 100;
    snapshot_timer[44].acc = 100;
    for (int spin : {0, 1}) {
        SCOPED_TRACE("spin " + std::to_string(spin));
        demo_vars.geometry_spin = spin;
        PR_init_chains();
        Image plain = frame("chains_none");
        // The burst the channel's script makes of row 0, 30 ticks on.
        const float* row = demo_vars.geometry[0];
        PR_calc_rpoly(static_cast<int>(row[2]), row[3], row[4]);
        const Vector2* p = demo_vars.poly;
        PR_spawn_chain(static_cast<int>(row[2]), p[0], p[1], p[2], p[3], p[4], p[5]);
        for (int t = 0; t < 30; ++t) PR_update_chains();
        Image burst = frame("chains_burst");

        // Each edge's middle has moved about 60 pixels farther from the
        // centre: the chains lie there, nothing is left at the old edge's
        // inside or near the centre.
        const float r = row[3];
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("edge " + std::to_string(k));
            const Vector2 mid{(p[k].x + p[(k + 1) % 3].x) / 2.0f, (p[k].y + p[(k + 1) % 3].y) / 2.0f};
            const Vector2 out{(mid.x - 640.0f) / (r * 0.5f), (mid.y - 360.0f) / (r * 0.5f)};  // unit, outward
            int lit = 0;
            for (float s = 40.0f; s <= 80.0f; s += 1.0f) {
                const int x = static_cast<int>(mid.x + out.x * s), y = static_cast<int>(mid.y + out.y * s);
                lit = std::max(lit, diff(burst, plain, x, y));
            }
            EXPECT_GT(lit, 40);
            const int x = static_cast<int>(mid.x - out.x * 30.0f), y = static_cast<int>(mid.y - out.y * 30.0f);
            EXPECT_LE(diff(burst, plain, x, y), 4);
        }
        EXPECT_EQ(spread(burst, plain, 330, 390, 610, 670).count, 0);
        UnloadImage(burst);
        UnloadImage(plain);
    }
}

}  // namespace
