// Gradient noise and its shuffled permutation table.
#include <algorithm>
#include <cmath>

#include "support.h"

namespace {

TEST(Noise, TableIsAShuffledMirroredPermutation)
{
    FR_seed_rand(1234);
    FR_generate_noise_table();
    const noise_struct first = noise;
    int sorted[256];
    std::copy(first.p, first.p + 256, sorted);
    std::sort(sorted, sorted + 256);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(sorted[i], i);
        EXPECT_EQ(first.p[256 + i], first.p[i]);
    }
    EXPECT_FALSE(std::is_sorted(first.p, first.p + 256));

    FR_seed_rand(1234);
    FR_generate_noise_table();
    EXPECT_TRUE(std::equal(first.p, first.p + 512, noise.p)) << "the same seed gives the same table";
    FR_seed_rand(99);
    FR_generate_noise_table();
    EXPECT_FALSE(std::equal(first.p, first.p + 512, noise.p)) << "another seed, another table";
}

TEST(Noise, ZeroOnTheLatticeAndBoundedBetween)
{
    FR_seed_rand(7);
    FR_generate_noise_table();
    for (int i = -300; i <= 300; i += 7) {
        EXPECT_EQ(FR_noise(i, 13 - i, 2 * i), 0.0);
        EXPECT_EQ(FR_noise(i, 0, 0), 0.0);
    }
    double lowest = 0, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const double v = FR_noise(i * 0.173, i * 0.0917 + 3.14, i * 0.011);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, -1.05);
    EXPECT_LE(highest, 1.05);
    EXPECT_LT(lowest, -0.5) << "the noise uses its range";
    EXPECT_GT(highest, 0.5);
    // Smooth: a tiny step moves the value a tiny amount.
    EXPECT_NEAR(FR_noise(10.3, 4.7, 0.2), FR_noise(10.3001, 4.7, 0.2), 1e-3);
}

TEST(Noise, GradientsAndHashingFollowTheImprovedNoise)
{
    // With the identity table the corners and gradients can be worked by hand:
    // at (0.5, 0, 0) both x corners give +0.5 and the fade curve is 0.5.
    for (int i = 0; i < 512; ++i) noise.p[i] = i & 255;
    EXPECT_DOUBLE_EQ(FR_noise(0.5, 0.0, 0.0), 0.5);
    // At (0.5, 0.5, 0) the corners hash to 0, 1, 1, 2 and give 1, 1, -1 and 0:
    // mixed across x, then y, that is 0.25.
    EXPECT_DOUBLE_EQ(FR_noise(0.5, 0.5, 0.0), 0.25);
    // The cell is found with floor, so negative coordinates fall in cell -1 (255).
    EXPECT_DOUBLE_EQ(FR_noise(-0.5, 0.0, 0.0), FR_noise(255.5, 0.0, 0.0));
}

}  // namespace
