// The colour spectrum and the game's brush-painted logo, without a window:
// the ramp's lookup and banding, a full table of stops, and the logo's
// strokes growing from their start points.
#include <cstdlib>

#include "support.h"

namespace {

PR_spectrum_struct game_spectrum()
{
    PR_spectrum_struct s{};
    s.nodes = 4;
    const Color stops[4] = {{255, 145, 2, 255}, {255, 72, 0, 255}, {248, 80, 106, 255}, {255, 255, 255, 255}};
    const int positions[4] = {0, 14, 25, 50};
    for (int i = 0; i < 4; ++i) {
        s.band[i] = stops[i];
        s.pos[i] = positions[i];
    }
    FR_spectrum_precalc(&s);
    return s;
}

void expect_color(Color c, Color want)
{
    EXPECT_EQ(c.r, want.r);
    EXPECT_EQ(c.g, want.g);
    EXPECT_EQ(c.b, want.b);
    EXPECT_EQ(c.a, want.a);
}

TEST(Spectrum, PrecalculationPlacesTheStopsAndTheirSegments)
{
    const PR_spectrum_struct s = game_spectrum();
    const float zto[4] = {0.0f, 0.29f, 0.51f, 1.0f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(s.zto[i], zto[i], 1e-6) << i;
    for (int k = 0; k <= 100; ++k) EXPECT_EQ(s.help[k], k <= 28 ? 0 : k <= 50 ? 1 : 2) << k;
}

TEST(Spectrum, ColoursAtTheStopsBetweenThemAndOutsideTheRamp)
{
    PR_spectrum_struct s = game_spectrum();
    expect_color(FR_spectrum_gradient(&s, 0.0f, 0.0f), Color{255, 145, 2, 255});
    expect_color(FR_spectrum_gradient(&s, 0.0f, 0.29f), Color{255, 72, 0, 255});
    expect_color(FR_spectrum_gradient(&s, 0.0f, 1.0f), Color{255, 255, 255, 255});
    expect_color(FR_spectrum_gradient(&s, 0.0f, -0.5f), Color{255, 145, 2, 255});
    expect_color(FR_spectrum_gradient(&s, 0.0f, 7.0f), Color{255, 255, 255, 255});
    // Half way between the third stop and white.
    const Color mid = FR_spectrum_gradient(&s, 0.0f, 0.755f);
    EXPECT_NEAR(mid.g, (80 + 255) / 2, 1);
    EXPECT_NEAR(mid.b, (106 + 255) / 2, 1);
}

TEST(Spectrum, BandingSnapsDownToItsSteps)
{
    PR_spectrum_struct s = game_spectrum();
    // Five bands: steps of 0.25, so 0.3 reads as 0.25; one band or none
    // leaves the position alone.
    expect_color(FR_spectrum_gradient(&s, 5.0f, 0.3f), FR_spectrum_gradient(&s, 0.0f, 0.25f));
    expect_color(FR_spectrum_gradient(&s, 1.0f, 0.3f), FR_spectrum_gradient(&s, 0.0f, 0.3f));
    expect_color(FR_spectrum_gradient(&s, 0.0f, 0.3f), FR_spectrum_gradient(&s, -3.0f, 0.3f));
}

TEST(Spectrum, AFullTableOfStopsStaysInsideItsLookup)
{
    // 51 stops, one per position: the last one begins no segment, and nothing
    // past the lookup's 101 entries is written.
    PR_spectrum_struct s{};
    s.nodes = PR_SPECTRUM_STOPS;
    for (int i = 0; i < PR_SPECTRUM_STOPS; ++i) {
        s.pos[i] = i;
        s.band[i] = Color{static_cast<unsigned char>(5 * i), 0, 0, 255};
    }
    s.help[101] = -7;
    FR_spectrum_precalc(&s);
    EXPECT_EQ(s.help[100], 49);
    EXPECT_EQ(s.help[101], -7);
    EXPECT_FLOAT_EQ(s.zto[PR_SPECTRUM_STOPS - 1], 1.0f);
    expect_color(FR_spectrum_gradient(&s, 0.0f, 1.0f), Color{250, 0, 0, 255});
}

class Logo : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    static void clear()
    {
        for (auto& column : raw_logo)
            for (int& cell : column) cell = 0;
    }
    static int painted()
    {
        int n = 0;
        for (auto& column : raw_logo)
            for (int cell : column) n += cell > 0 ? 1 : 0;
        return n;
    }
};

TEST_F(Logo, AStrokeGrowsFromItsStartToItsEnd)
{
    // Nothing of it at zero but the brush at the start point.
    gen_logo_line(11, 11, 35, 11, 0.0f);
    EXPECT_EQ(painted(), 49);
    EXPECT_EQ(raw_logo[11][11], 3);
    EXPECT_EQ(raw_logo[8][8], 1);  // the brush's soft corner
    clear();
    // Half of it reaches x = 23; all of it reaches the end.
    gen_logo_line(11, 11, 35, 11, 0.5f);
    EXPECT_EQ(raw_logo[23][11], 3);
    EXPECT_EQ(raw_logo[28][11], 0);
    gen_logo_line(11, 11, 35, 11, 1.0f);
    EXPECT_EQ(raw_logo[35][11], 3);
    EXPECT_EQ(raw_logo[39][11], 0);
}

TEST_F(Logo, CrossingStrokesKeepTheHigherLevel)
{
    gen_logo_line(20, 10, 20, 30, 1.0f);
    const int edge = raw_logo[17][10];  // the soft top corner of the vertical stroke
    gen_logo_line(10, 20, 30, 20, 1.0f);
    EXPECT_EQ(raw_logo[20][20], 3);
    EXPECT_EQ(raw_logo[17][10], edge);
    for (int y = 11; y < 30; ++y) EXPECT_EQ(raw_logo[17][y], 3) << y;  // never darker where they cross
}

TEST_F(Logo, TheLogoWritesItselfFromDotsToTheWholeTitle)
{
    gen_logo(0.0f, true);
    const int dots = painted();
    EXPECT_GT(dots, 0);
    gen_logo(1.0f, true);
    const int whole = painted();
    EXPECT_GT(whole, 4 * dots);
    // The two rules run the whole width, top and bottom.
    for (int x = 3; x <= 235; ++x) {
        EXPECT_EQ(raw_logo[x][3], 3) << x;
        EXPECT_EQ(raw_logo[x][39], 3) << x;
    }
    // Between the rules the letters stay within their rows (brush included).
    for (int x = 0; x < PR_LOGO_W; ++x)
        for (int y = 7; y < 8; ++y) EXPECT_EQ(raw_logo[x][y], 0) << x;
    // Half written lies between the two.
    gen_logo(0.5f, true);
    EXPECT_GT(painted(), dots);
    EXPECT_LT(painted(), whole);
}

}  // namespace
