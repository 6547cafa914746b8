// Colour maths, gradients, projections, ellipse plotting and angle helpers.
#include <cmath>

#include "support.h"

namespace {

// Checks alpha along with the three colours, so a helper that returns the right colour with the
// wrong opacity still fails its case.
bool same_rgba(Color a, Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The channels are bytes, and std::to_string promotes them to int, so a failure prints digits
// where streaming the channel itself would print a character.
std::string show(Color c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

TEST(Gradient, PositionsAndBands)
{
    // Both ends have alpha 0 while the expected colours have 255, so the cases also pin that a
    // gradient comes out opaque whatever its ends carry.
    const Color c1{0, 0, 0, 0}, c2{200, 100, 40, 0};
    struct Case {
        float banding, z;
        Color want;
    };
    // The banded rows fit adding 0.01 after scaling by the banding: 0.245 * 4 + 0.01 = 0.99 stays
    // in band 0, while 0.248 * 4 + 0.01 = 1.002 reaches band 1 and blends a quarter of c2, (50,
    // 25, 10). In the unbanded row at 1, blue is 0.99 * 40 = 39.6, cut to 39.
    const Case cases[] = {
        {0.0f, 0.0f, {0, 0, 0, 255}},
        {0.0f, 0.5f, {100, 50, 20, 255}},
        {1.0f, 0.5f, {100, 50, 20, 255}},    // banding 1 is a plain blend
        {0.0f, 1.0f, {198, 99, 39, 255}},    // 1 reads as 0.99: c2 itself is never reached
        {0.0f, 7.0f, {198, 99, 39, 255}},
        {0.0f, -3.0f, {0, 0, 0, 255}},
        {4.0f, 0.245f, {0, 0, 0, 255}},      // still band 0
        {4.0f, 0.248f, {50, 25, 10, 255}},   // the 0.01 pushes it into band 1
        {4.0f, 0.99f, {150, 75, 30, 255}},   // band 3 is the last
        {4.0f, 1.0f, {150, 75, 30, 255}},
    };
    for (const Case& c : cases) {
        const Color got = FR_grab_gradient(c1, c2, c.banding, c.z);
        EXPECT_TRUE(same_rgba(got, c.want)) << "banding " << c.banding << " z " << c.z << " got " << show(got);
    }
    // Falling gradients truncate toward zero like rising ones.
    EXPECT_TRUE(same_rgba(FR_grab_gradient(Color{255, 255, 255, 9}, Color{0, 0, 0, 9}, 0.0f, 0.5f),
                          Color{127, 127, 127, 255}));
}

TEST(Gradient, FoldAndBlend)
{
    const float fold[][2] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {0.75f, 0.5f}, {1.0f, 0.0f}};
    // The fold is a triangle: it doubles its input up to 0.5 and comes back down to 0 at 1, so a
    // gradient run through it ends where it began.
    for (const auto& f : fold) EXPECT_FLOAT_EQ(FR_fold_gradient(f[0]), f[1]) << f[0];

    struct Case {
        Color a, b;
        float s;
        Color want;
    };
    // Clamping applies to the resulting channels, not to the strength. At strength 2 the sum is
    // 100 + 2 * 100 = 300, held at 255; a strength clamped to 1 would give 200. At -1 it is 10 -
    // 190 = -180, held at 0 rather than 10.
    const Case cases[] = {
        {{0, 0, 0, 0}, {255, 255, 255, 0}, 0.25f, {63, 63, 63, 255}},
        {{100, 0, 200, 7}, {200, 100, 0, 7}, 0.5f, {150, 50, 100, 255}},
        {{100, 100, 100, 0}, {200, 200, 200, 0}, 2.0f, {255, 255, 255, 255}},  // clamped high
        {{10, 10, 10, 0}, {200, 200, 200, 0}, -1.0f, {0, 0, 0, 255}},          // clamped low
    };
    for (const Case& c : cases) {
        const Color got = FR_blend_colors(c.a, c.b, c.s);
        EXPECT_TRUE(same_rgba(got, c.want)) << "strength " << c.s << " got " << show(got);
    }
    // Unlike the blend and the gradient, this one must pass the given alpha through.
    EXPECT_TRUE(same_rgba(FR_makeacol(1, 2, 3, 4), Color{1, 2, 3, 4}));
}

TEST(ColorSpace, RgbToHsvScales)
{
    struct Case {
        double r, g, b, h, s, v;
    };
    // Hue is counted in 256 steps to the turn (360 / 256 = 1.40625 degrees each), saturation runs
    // to 255 and value is the largest channel. For (100, 50, 50) the saturation is 50 / 100 * 255
    // = 127.5. Grey has no hue of its own and must report 0.
    const Case cases[] = {
        {255, 0, 0, 0.0, 255.0, 255.0},
        {0, 255, 0, 120.0 / 1.40625, 255.0, 255.0},
        {0, 0, 255, 240.0 / 1.40625, 255.0, 255.0},
        {255, 0, 255, 300.0 / 1.40625, 255.0, 255.0},
        {128, 128, 128, 0.0, 0.0, 128.0},
        {255, 128, 0, (128.0 / 255.0) * 60.0 / 1.40625, 255.0, 255.0},
        {100, 50, 50, 0.0, 127.5, 100.0},
    };
    for (const Case& c : cases) {
        double h, s, v;
        FR_rgb_to_hsv(c.r, c.g, c.b, &h, &s, &v);
        EXPECT_NEAR(h, c.h, 1e-9) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(s, c.s, 1e-9) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(v, c.v, 1e-9) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(ColorSpace, HsvToRgbSectors)
{
    struct Case {
        double h, s, v, r, g, b;
    };
    // This direction takes hue and saturation as fractions of 1, not the scales FR_rgb_to_hsv
    // returns, and the result has whatever scale v has: v = 255 gives channels up to 255. At h =
    // 0.5 and s = 0.5 the weakest channel is v * (1 - s) = 0.5.
    const Case cases[] = {
        {0.0, 1.0, 1.0, 1.0, 0.0, 0.0},
        {1.0 / 6.0, 1.0, 1.0, 1.0, 1.0, 0.0},
        {1.0 / 3.0, 1.0, 1.0, 0.0, 1.0, 0.0},
        {0.5, 0.5, 1.0, 0.5, 1.0, 1.0},
        {2.0 / 3.0, 1.0, 255.0, 0.0, 0.0, 255.0},
        {5.0 / 6.0, 1.0, 1.0, 1.0, 0.0, 1.0},
        {0.25, 0.0, 42.0, 42.0, 42.0, 42.0},  // no saturation: grey at v
    };
    for (const Case& c : cases) {
        double r, g, b;
        FR_hsv_to_rgb(c.h, c.s, c.v, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-9) << "h " << c.h;
        EXPECT_NEAR(g, c.g, 1e-9) << "h " << c.h;
        EXPECT_NEAR(b, c.b, 1e-9) << "h " << c.h;
    }
}

TEST(ColorSpace, RoundTripsThroughEachSpace)
{
    const double colours[][3] = {{255, 0, 0},   {12, 200, 90},  {250, 100, 4}, {29, 71, 165},
                                 {200, 43, 0},  {128, 128, 128}, {255, 255, 0}, {1, 2, 3}};
    for (const auto& c : colours) {
        double h, s, v, r, g, b;
        FR_rgb_to_hsv(c[0], c[1], c[2], &h, &s, &v);
        // The two HSV functions use different scales, so hue is divided by 256 and saturation by
        // 255 first; v stays as it is and brings the channels back in 0..255.
        FR_hsv_to_rgb(h / 256.0, s / 255.0, v, &r, &g, &b);
        EXPECT_NEAR(r, c[0], 1e-6);
        EXPECT_NEAR(g, c[1], 1e-6);
        EXPECT_NEAR(b, c[2], 1e-6);

        double l;
        FR_rgb_to_hsl(c[0], c[1], c[2], &h, &s, &l);
        // The HSL pair needs no rescaling of its inputs, but returns channels in 0..1, hence the
        // factor of 255 below.
        FR_hsl_to_rgb(h, s, l, &r, &g, &b);
        EXPECT_NEAR(r * 255.0, c[0], 1e-6);
        EXPECT_NEAR(g * 255.0, c[1], 1e-6);
        EXPECT_NEAR(b * 255.0, c[2], 1e-6);
        // Lightness comes before saturation here, the reverse of FR_hsl_to_rgb; swapped arguments
        // would still compile, since all are doubles.
        FR_hls_to_rgb(h, l, s, &r, &g, &b);
        EXPECT_NEAR(r * 255.0, c[0], 1e-6);
        EXPECT_NEAR(b * 255.0, c[2], 1e-6);
    }
}

TEST(ColorSpace, HslHuesAndGreys)
{
    double h, s, l;
    FR_rgb_to_hsl(0, 255, 0, &h, &s, &l);
    // HSL hue has 255 steps to the turn, against 256 for HSV: green at 120 degrees is 255 / 3 =
    // 85.
    EXPECT_NEAR(h, 85.0, 1e-9);
    EXPECT_NEAR(s, 255.0, 1e-9);
    EXPECT_NEAR(l, 127.5, 1e-9);
    FR_rgb_to_hsl(255, 255, 0, &h, &s, &l);  // red and green share the maximum: green's rule wins
    EXPECT_NEAR(h, 42.5, 1e-9);
    // Red is the maximum and blue exceeds green, so the raw hue is -42.5 * 128 / 255, about -21.3,
    // and one turn of 255 brings it to about 233.7.
    FR_rgb_to_hsl(255, 0, 128, &h, &s, &l);  // negative hue wraps onto the 255-step circle
    EXPECT_NEAR(h, 255.0 - 42.5 * 128.0 / 255.0, 1e-9);
    // With all channels equal there is no spread to divide by. Only saturation and lightness are
    // checked; the hue is left open.
    FR_rgb_to_hsl(255, 255, 255, &h, &s, &l);
    EXPECT_EQ(s, 0.0);
    EXPECT_NEAR(l, 255.0, 1e-9);

    // The hls form treats a saturation of at most 0.001 (of 255) as grey.
    double r, g, b;
    // 0.2 / 255 is about 0.0008, below the grey threshold, so the channels must match exactly. The
    // same colour through FR_hsl_to_rgb below keeps its faint red.
    FR_hls_to_rgb(0.0, 128.0, 0.2, &r, &g, &b);
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    FR_hsl_to_rgb(0.0, 0.2, 128.0, &r, &g, &b);
    EXPECT_GT(r, g);

    // Lightness 128 is just over the midpoint 127.5, so a fully saturated red keeps a trace of the
    // other channels: 2 * 128 - 255 = 1. That is why green and blue may be 0 or 1.
    const Color c = makeahls(0, 128, 255, 77);
    EXPECT_EQ(c.r, 255);
    EXPECT_LE(c.g, 1);
    EXPECT_LE(c.b, 1);
    EXPECT_EQ(c.a, 77);
}

// Gives the projection tests a 1280 by 720 screen, whose centre is (640, 360), and puts the global
// flags back afterwards so that other tests do not inherit this size.
class Screen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy must be taken before the assignments below, or TearDown would restore the
        // test's own values.
        saved_ = FR_flags;
        FR_flags.screen_w = 1280;
        FR_flags.screen_h = 720;
        FR_flags.pixel_size = 2;
    }
    void TearDown() override { FR_flags = saved_; }
    FR_flags_struct saved_;
};

TEST_F(Screen, DepthProjectionPullsTowardTheCentre)
{
    struct Case {
        float x, y, z, want_x, want_y;
    };
    // The rows fit x + (640 - x) * z / 500, and likewise y with 360. At z = 250, x is 100 + 540 /
    // 2 = 370; at -500 it is 100 - 540 = -440. The centre itself stays put at any depth.
    const Case cases[] = {
        {100, 100, 0, 100, 100},
        {100, 100, 250, 370, 230},   // half the distance to (640, 360)
        {100, 100, 500, 640, 360},
        {100, 100, -500, -440, -160},  // pushed outward
        {640, 360, 123, 640, 360},
    };
    for (const Case& c : cases) {
        const Vector2 p = PR_projection(c.x, c.y, c.z);
        EXPECT_NEAR(p.x, c.want_x, 1e-3) << "z " << c.z;
        EXPECT_NEAR(p.y, c.want_y, 1e-3) << "z " << c.z;
    }
    // Grid coordinates are multiplied by the fixture's pixel_size of 2.
    const Vector2 g = FR_PIX_coords(3, 4);
    EXPECT_EQ(g.x, 6.0f);
    EXPECT_EQ(g.y, 8.0f);
    Rectangle r{};
    FR_push_rect(&r, 1, 2, 3, 4);
    EXPECT_EQ(r.width, 3.0f);
    EXPECT_EQ(r.height, 4.0f);
}

TEST_F(Screen, GroundPlaneProjection)
{
    // The two 90 fields hold the sine and cosine of the angle plus 90 degrees, here 120, which is
    // why the last cosine is negative.
    PR_generate_sinus(30.0f);
    EXPECT_NEAR(PR_flags._sine, 0.5, 1e-12);
    EXPECT_NEAR(PR_flags._cosine, std::sqrt(3.0) / 2.0, 1e-12);
    EXPECT_NEAR(PR_flags._sine90, std::sqrt(3.0) / 2.0, 1e-12);
    EXPECT_NEAR(PR_flags._cosine90, -0.5, 1e-12);

    // Angle 0 takes rotation out of the sum, leaving the offsets and the scaling: (50 - 10) / 2 =
    // 20 and (0 - 20) / 2 = -10. The projection reads these fields from PR_flags, so they must be
    // set before the call.
    PR_generate_sinus(0.0f);
    PR_flags.x_offset = 10.0f;
    PR_flags.y_offset = 20.0f;
    PR_flags.mode_7_scaling = 2.0f;
    PR_flags.mode_7_fov = 100.0f;
    PR_flags.mode_7_horizon = 5.0f;
    int x = 0, y = 0;
    // q = (20, -10); a = (20, 10); fin_y = 10: x = 200, y = 10 - 5.
    PR_world_to_screen_projection(50.0f, 0.0f, &x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 5);
}

TEST(Ellipse, PointCountsAndCapacity)
{
    float plots[64][2];
    struct Case {
        int capacity, steps, draw_steps, want;
    };
    // The angle advances by the whole number 360 / steps while it is below 360, so rounding down
    // can yield more points than steps, as 7 does; arrays need room for that. Above 360 steps the
    // division would give 0 and the angle would never advance.
    const Case cases[] = {
        {64, 36, 100, 36},  // a = 0, 10 .. 350
        {64, 36, 9, 9},     // an arc
        {64, 360, 100, 64}, // stopped by the array, not by the angle
        {64, 7, 100, 8},    // 360/7 = 51: 0, 51 .. 357 is eight points
        {5, 36, 100, 5},
        {64, 1, 100, 1},
        {64, 0, 100, 0},    // refused
        {64, 361, 100, 0},  // refused
        {64, -4, 100, 0},   // refused
        {0, 36, 100, 0},
    };
    for (const Case& c : cases) {
        // Refilling with a value no point of this ellipse can have (x stays within 90..110) lets
        // the loop below tell written entries from untouched ones in each case.
        for (auto& p : plots) p[0] = p[1] = -777.0f;
        // Declared inside the loop so that each case sees only its own log lines.
        LogCapture log_capture;
        const int n = PR_plot_ellipse(plots, c.capacity, 100, 100, 10.0f, 5.0f, 0.0f, c.steps, c.draw_steps, false);
        EXPECT_EQ(n, c.want) << "steps " << c.steps << " capacity " << c.capacity;
        for (int i = 0; i < 64; ++i) {
            if (i < n) {
                EXPECT_NE(plots[i][0], -777.0f) << i;
            } else {
                EXPECT_EQ(plots[i][0], -777.0f) << "written past point " << n << " at " << i;
            }
        }
        // A capacity of 0 with legal steps also returns 0, but must not log an error.
        const bool refused = c.steps < 1 || c.steps > 360;
        EXPECT_EQ(log_capture.text().find("Steps OOB in call to PR_plot_ellipse") != std::string::npos, refused);
    }
}

TEST(Ellipse, TurnedAndAnchored)
{
    float plots[4][2];
    // Turned 90 degrees: the first point (a along x) now lies above the centre.
    ASSERT_EQ(PR_plot_ellipse(plots, 4, 100, 100, 10.0f, 5.0f, 90.0f, 4, 4, false), 4);
    // Screen y grows downward, so 90 is above the centre at 100. The second point, on the short
    // axis, turns to the right by 5.
    EXPECT_NEAR(plots[0][0], 100.0f, 1e-4);
    EXPECT_NEAR(plots[0][1], 90.0f, 1e-4);
    EXPECT_NEAR(plots[1][0], 105.0f, 1e-4);
    EXPECT_NEAR(plots[1][1], 100.0f, 1e-4);
    // Anchored: the ellipse passes through (x, y) at its first point.
    ASSERT_EQ(PR_plot_ellipse(plots, 4, 100, 100, 10.0f, 5.0f, 0.0f, 4, 4, true), 4);
    EXPECT_NEAR(plots[0][0], 100.0f, 1e-4);
    EXPECT_NEAR(plots[0][1], 100.0f, 1e-4);
    // Anchoring shifts the centre to x = 90, so the opposite point lies at 90 - 10 = 80.
    EXPECT_NEAR(plots[2][0], 80.0f, 1e-4);  // the far side, 2a away
    EXPECT_NEAR(plots[1][1], 105.0f, 1e-4);
}

TEST(Angles, ShortestTurnsAndNearness)
{
    // Results lie in -180..179: an exact half turn is reported as -180, and whole turns drop out,
    // so 720 to 0 needs no turn.
    const int turns[][3] = {{0, 90, 90},    {90, 0, -90},  {350, 10, 20}, {10, 350, -20},
                            {0, 180, -180}, {0, 179, 179}, {45, 45, 0},   {720, 0, 0}};
    for (const auto& t : turns) EXPECT_EQ(PR_rotate_to_angle(t[0], t[1]), t[2]) << t[0] << " -> " << t[1];

    const float pi = 3.14159265f;
    EXPECT_NEAR(PR_rotate_to_radians(0.0f, pi / 2.0f), pi / 2.0f, 1e-5);
    EXPECT_NEAR(PR_rotate_to_radians(pi / 2.0f, 0.0f), -pi / 2.0f, 1e-5);
    // Going forward across zero is shorter: 0.2 + 6.283 - 6 is about 0.48, against -5.8 the other
    // way.
    EXPECT_NEAR(PR_rotate_to_radians(6.0f, 0.2f), 0.2f + 2.0f * pi - 6.0f, 1e-5);

    struct Near {
        int a, b, degrees;
        bool want;
    };
    // The limit is exclusive and the difference is taken around the circle: 355 and 5 are 10
    // apart, which is within 15 but not within 10.
    const Near near[] = {{355, 5, 15, true}, {355, 5, 10, false}, {0, 0, 1, true},
                         {90, 180, 45, false}, {90, 120, 31, true}, {10, 350, 21, true}};
    for (const Near& n : near)
        EXPECT_EQ(PR_angles_are_within_degrees(n.a, n.b, n.degrees), n.want) << n.a << " " << n.b << " " << n.degrees;

    EXPECT_NEAR(PR_degrees_to_radians(180.0f), pi, 1e-5);
    EXPECT_NEAR(PR_radians_to_degrees(pi), 180.0f, 1e-3);
}

TEST(Plasma, StaysInRange)
{
    // The three timers advance by different amounts, so each pass tries another combination of
    // phases, starting with all at zero. The grid steps of 37 and 41 sample the screen rather than
    // visiting every pixel.
    for (int t = 0; t < 5; ++t) {
        timer[60].acc = t * 977;
        timer[61].acc = t * 531;
        timer[62].acc = t * 71;
        for (int y = 0; y < 720; y += 37)
            for (int x = 0; x < 1280; x += 41) {
                const float v = PR_plasma_calc(static_cast<float>(x), static_cast<float>(y));
                // ASSERT ends the test at the first value out of range instead of reporting
                // thousands of points.
                ASSERT_GE(v, -1.0f);
                ASSERT_LE(v, 1.0f);
            }
    }
}

}  // namespace
