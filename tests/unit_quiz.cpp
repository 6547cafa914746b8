// The quiz title's strips: where a strip of the title picture lands on the
// screen and how opaque it is, from its angle and distance and the title's
// fade-in (timer 64). A strip at angle 0 has no depth and sits where the
// picture, three times its size, puts it; depth fades it in front of and far
// behind the screen.
#include <cmath>
#include <string>

#include "support.h"

namespace {

class TitleStrips : public ::testing::Test {
protected:
    void SetUp() override
    {
        FR_flags.screen_w = 1280;
        FR_flags.screen_h = 720;
    }
};

// Letter column k starts at screen x (58 + 40k) * 3; its source column in the
// picture at these x.
constexpr float source_x[8] = {0, 37, 72, 109, 144, 181, 217, 252};

TEST_F(TitleStrips, StripAtAngleZeroLiesUnscaledInItsLetterColumn)
{
    // Distance 0: the strips close up, 2 picture rows (6 screen rows) apart,
    // so the 27 strips of a column tile the rows 282..443 without gaps.
    for (int k : {0, 3, 7})
        for (int i : {0, 13, 26}) {
            SCOPED_TRACE("column " + std::to_string(k) + " strip " + std::to_string(i));
            const PR_title_strip s = PR_title_strip_at(k, i, 0.0f, 0.0f, 400.0f);
            EXPECT_FLOAT_EQ(s.alpha, 1.0f);
            EXPECT_FLOAT_EQ(s.source.x, source_x[k]);
            EXPECT_FLOAT_EQ(s.source.y, 2.0f * i);
            EXPECT_FLOAT_EQ(s.source.width, 32.0f);
            EXPECT_FLOAT_EQ(s.source.height, 2.0f);
            EXPECT_NEAR(s.dest.x, (58.0f + 40.0f * k) * 3.0f, 1e-3f);
            EXPECT_NEAR(s.dest.y, 282.0f + 6.0f * i, 1e-3f);
            EXPECT_NEAR(s.dest.width, 96.0f, 1e-3f);
            EXPECT_NEAR(s.dest.height, 6.0f, 1e-3f);
        }

    // Far away at angle 0 the strip still has no depth, but the strips stand
    // 6 picture rows apart: the column is drawn as lines with gaps between.
    const PR_title_strip far = PR_title_strip_at(2, 10, 0.0f, 600.0f, 400.0f);
    EXPECT_FLOAT_EQ(far.alpha, 1.0f);
    EXPECT_NEAR(far.dest.y, 3.0f * (94.0f + 6.0f * 10), 1e-3f);
    EXPECT_NEAR(far.dest.height, 6.0f, 1e-3f);
}

TEST_F(TitleStrips, DepthAndFadeInSetTheAlpha)
{
    const struct {
        float angle, dist, t64, alpha;
        const char* what;
    } cases[] = {
        {-30.0f, 300.0f, 400.0f, 0.5f, "depth -150: half way out of the front fade"},
        {-90.0f, 300.0f, 400.0f, 0.0f, "depth -300: gone"},
        {-90.0f, 700.0f, 400.0f, 0.0f, "depth -700: still gone, not negative"},
        {90.0f, 450.0f, 400.0f, 0.5f, "depth 450: half way into the far fade"},
        {90.0f, 400.0f, 400.0f, 1.0f, "depth 400: the far fade starts"},
        {90.0f, 520.0f, 400.0f, 0.0f, "depth 520: past the vanishing point"},
        {0.0f, 0.0f, 85.0f, 0.5f, "half way through the fade-in"},
        {-30.0f, 300.0f, 85.0f, 0.25f, "the fade-in scales the depth's alpha"},
        {0.0f, 0.0f, 0.0f, 0.0f, "the title's first step"},
        {0.0f, 0.0f, 170.0f, 1.0f, "the fade-in is over"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(PR_title_strip_at(4, 5, c.angle, c.dist, c.t64).alpha, c.alpha, 1e-4f);
    }
}

TEST_F(TitleStrips, DepthPullsTheStripTowardTheCentre)
{
    // At depth 250 the strip is half its size and half as far from the
    // centre (640, 360) as without depth, at y = 250 / 8 + 94 + i * spacing.
    const float dist = 250.0f;
    const float spacing = 6.0f - 4.0f * (600.0f - dist) / 600.0f;
    const PR_title_strip s = PR_title_strip_at(0, 4, 90.0f, dist, 400.0f);
    const float y = 3.0f * (250.0f / 8.0f + 94.0f + 4.0f * spacing);
    EXPECT_NEAR(s.dest.x, 640.0f + (174.0f - 640.0f) * 0.5f, 1e-3f);
    EXPECT_NEAR(s.dest.y, 360.0f + (y - 360.0f) * 0.5f, 1e-3f);
    EXPECT_NEAR(s.dest.width, 48.0f, 1e-3f);
    EXPECT_NEAR(s.dest.height, 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s.alpha, 1.0f);
}

}  // namespace
