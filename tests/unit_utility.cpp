// Random generator, angles, rescaling curves and small helpers.
#include <cmath>

#include "support.h"

namespace {

// The state is passed by pointer and moves on with each call, so the outputs have to be compared
// in order.
TEST(Random, SplitMix64MatchesReferenceOutputs)
{
    uint64_t state = 1234567;
    const uint64_t expected[] = {6457827717110365317ull, 3203168211198807973ull, 9817491932198370423ull,
                                 4593380528125082431ull, 16408922859458223821ull};
    for (uint64_t e : expected) EXPECT_EQ(FR_splitmix64(&state), e);
}

TEST(Random, Xoshiro256PlusMatchesReferenceOutputs)
{
    // Overwrites the global generator state directly, bypassing the seeding. The first output is
    // the sum of the first and last state words, 1 + 4 = 5.
    fastR = FR_rand_struct{1, 2, 3, 4};
    const uint64_t expected[] = {5ull, 211106232532999ull, 211106635186183ull, 9223759065350669058ull,
                                 9250833439874351877ull, 13862484359527728515ull};
    for (uint64_t e : expected) EXPECT_EQ(FR_rand_next(), e);
}

TEST(Random, SeedingIsRepeatable)
{
    FR_seed_rand(99);
    // The two declarators are evaluated left to right, so a is the first draw after seeding and b
    // the second.
    const int a = FR_quick_rand(1000), b = FR_quick_rand(1000);
    FR_seed_rand(99);
    EXPECT_EQ(FR_quick_rand(1000), a);
    EXPECT_EQ(FR_quick_rand(1000), b);
}

TEST(Random, QuickRandRanges)
{
    FR_seed_rand(7);
    for (int i = 0; i < 1000; ++i) {
        // Ranges of 1 and 0 both give 0, so a caller may pass an empty range without a division by
        // zero.
        EXPECT_EQ(FR_quick_rand(1), 0);
        EXPECT_EQ(FR_quick_rand(0), 0);
        const int r = FR_quick_rand(6);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 6);
        const float f = FR_quick_rand_f(2.5f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 2.5f);
    }
    // The largest draws round up to the range itself; they must stay inside.
    fastR = FR_rand_struct{~0ull, 0, 0, 0};
    EXPECT_EQ(FR_quick_rand(10), 9);
    // The draw above changed the state, so it is set again to get the same extreme output.
    fastR = FR_rand_struct{~0ull, 0, 0, 0};
    EXPECT_LT(FR_quick_rand_f(10.0f), 10.0f);
}

TEST(Geometry, AnglesFollowTheScreenConvention)
{
    // Angles start at straight up and grow clockwise, with y growing downwards, so (0, -10) is 0
    // degrees and (10, 0) is 90.
    struct { float x, y, angle; } cases[] = {{0, -10, 0}, {10, 0, 90}, {0, 10, 180}, {-10, 0, 270}, {10, -10, 45}};
    for (auto c : cases) EXPECT_NEAR(FR_2d_angle_360_f(0, 0, c.x, c.y), c.angle, 1e-4) << c.x << "," << c.y;
    Vector2 v = FR_advance(90, 2);
    EXPECT_NEAR(v.x, 2.0f, 1e-6);
    EXPECT_NEAR(v.y, 0.0f, 1e-6);
    v = FR_advance(0, 2);
    EXPECT_NEAR(v.x, 0.0f, 1e-6);
    EXPECT_NEAR(v.y, -2.0f, 1e-6);
    EXPECT_NEAR(FR_sine_wave(30, 4), 2.0f, 1e-6);
    EXPECT_FLOAT_EQ(FR_degrees_to_radians(180), 3.1415927f);
    EXPECT_DOUBLE_EQ(FR_2d_dist_f(0, 0, 3, 4), 5.0);
    // The distance is about 2.83, and the integer version cuts it to 2.
    EXPECT_EQ(FR_2d_dist(0, 0, 2, 2), 2);
}

TEST(Rescale, LinearCurvesAndClamps)
{
    // The first row runs past its source range: 1 + 300 / 240 * (0.2 - 1) = 0. The clipped version
    // stops at the target's end, 0.2. With the source running from 10 down to 0, 20 lies before
    // the start and -1 past the end.
    struct { float got, want; } cases[] = {
        {FR_rescale(300, 0, 240, 1.0f, 0.2f), 0.0f},  // extrapolates
        {FR_rescale(120, 0, 240, 1.0f, 0.2f), 0.6f},
        {FR_rescale_clip(300, 0, 240, 1.0f, 0.2f), 0.2f},
        {FR_rescale_clip(-5, 0, 240, 1.0f, 0.2f), 1.0f},
        {FR_rescale_clip(5, 10, 0, 0.0f, 1.0f), 0.5f},     // reversed source range
        {FR_rescale_clip(20, 10, 0, 0.0f, 1.0f), 0.0f},
        {FR_rescale_clip(-1, 10, 0, 0.0f, 1.0f), 1.0f},
        {FR_norm_f(5, 0, 20), 0.25f},
    };
    for (auto c : cases) EXPECT_NEAR(c.got, c.want, 1e-6);
}

TEST(Rescale, EaseCurves)
{
    EXPECT_NEAR(FR_log_scale(50, 0, 100, 0, 10), 10 * std::tanh(1.5), 1e-5);
    // The curve itself would end at 10 * tanh(3), about 9.95, so the end of the range has to
    // return the target exactly.
    EXPECT_EQ(FR_log_scale(100, 0, 100, 0, 10), 10.0f);
    EXPECT_EQ(FR_log_scale(-1, 0, 100, 0, 10), 0.0f);
    EXPECT_EQ(FR_log_scale(5, 3, 3, 0, 10), 0.0f);  // zero-width range
    // The expected value is 10 * tanh(3 * 0.0001), although 0.005 is only 0.00005 of the range.
    EXPECT_NEAR(FR_log_scale(0.005f, 0, 100, 0, 10), 0.00299999991f, 1e-7);

    EXPECT_NEAR(FR_alog_scale(0.0001f, 0, 1, 0, 10), 0.0f, 1e-3);
    EXPECT_NEAR(FR_alog_scale(0.99f, 0, 1, 0, 10), 10.0f, 1e-3);
    // The curve is 1 - 0.5 * log10(100 * (1 - t)). It gives about 0.15 at the middle, 1 at t =
    // 0.99 and 1.5 at t = 0.999. At t = 1 the logarithm has no finite value, so that end is
    // handled apart.
    EXPECT_NEAR(FR_alog_scale(0.5f, 0, 1, 0, 10), 10 * (1 - 0.5 * std::log10(50.0)), 1e-4);
    EXPECT_GT(FR_alog_scale(0.999f, 0, 1, 0, 10), 10.0f);  // runs past d1 before the clamp
    EXPECT_EQ(FR_alog_scale(1.0f, 0, 1, 0, 10), 10.0f);

    // With strength s and u = t - 1 the curve is 1 + (s + 1) * u^3 + s * u^2. Here that is 1 -
    // 0.375 + 0.5 = 1.125.
    EXPECT_NEAR(FR_easing_pop_in(0.5f, 0, 1, 0, 1, 2), 1.125f, 1e-6);  // 12.5% overshoot
    EXPECT_EQ(FR_easing_pop_in(1.0f, 0, 1, 0, 1, 2), 1.0f);
    EXPECT_EQ(FR_easing_pop_in(0.0f, 0, 1, 3, 7, 2), 3.0f);
    EXPECT_EQ(FR_easing_pop_in(5.0f, 0, 1, 0, 1, 2), 1.0f);   // clamped to the range
    EXPECT_EQ(FR_easing_pop_in(0.5f, 2, 2, 0, 1, 2), 0.0f);
    EXPECT_NEAR(FR_easing_pop_in(0.5f, 0, 1, 0, 1, 0), 0.875f, 1e-6);  // plain cubic ease-out
}

TEST(Helpers, BitsRangesAndBoxes)
{
    EXPECT_TRUE(FR_check_box_intersect(0, 0, 10, 10, 10, 10, 5, 5));  // touching edges count
    EXPECT_FALSE(FR_check_box_intersect(0, 0, 10, 10, 11, 0, 5, 5));
    // The first argument becomes bit 7 and the last bit 0, so these two set 0x80 and 0x01.
    EXPECT_EQ(FR_bit_to_char(true, false, false, false, false, false, false, true), 0x81);
    EXPECT_TRUE(FR_char_to_bit(0x81, 7));
    EXPECT_FALSE(FR_char_to_bit(0x81, 6));
    EXPECT_EQ(FR_toggle_bit(5, 1), 7);
    EXPECT_TRUE(FR_lim(350, 300, 20));  // wrapped range
    EXPECT_TRUE(FR_lim(10, 300, 20));
    EXPECT_FALSE(FR_lim(100, 300, 20));
    int v = 50;
    FR_clip_int(&v, 0, 10);
    EXPECT_EQ(v, 10);
    EXPECT_TRUE(FR_check_float(1.05f, 1.0f, 0.1f));
}

TEST(Helpers, CheckObjectLogsOutOfRangeSlots)
{
    LogCapture capture;
    // Slots 0 and 2047 are the two ends of the valid range and log nothing, so just the two
    // refusals below appear in the log.
    EXPECT_TRUE(FR_check_object(0, "t"));
    EXPECT_TRUE(FR_check_object(2047, "t"));
    EXPECT_FALSE(FR_check_object(-1, "spawn"));
    EXPECT_FALSE(FR_check_object(2048, "spawn"));
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[TRAP] : spawn tried to access an object < 0!");
    EXPECT_EQ(lines[1], "[TRAP] : spawn tried to access an object > MAX!");
}

TEST(Helpers, JustifiedTextIsCentredOnTheScreen)
{
    FR_clear_variables();
    // A width of 100 starting at 590 puts the centre at 640. A width of 101 would start at 589.5
    // and lands on the same whole pixel.
    EXPECT_EQ(FR_justify_x(101.0f), 590);
    EXPECT_EQ(FR_justify_x(100.0f), 590);
}

}  // namespace
