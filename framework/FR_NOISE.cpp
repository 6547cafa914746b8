/*
 * Computes smooth noise by hashing the eight corners of the unit cube around a point through a
 * shuffled table and blending their gradients. Call FR_generate_noise_table first: with the table
 * still zeroed, all corners share one gradient.
 */
#include <cmath>
#include <utility>

#include "FRAMEWORK.h"

noise_struct noise;

void FR_generate_noise_table()
{
    for (int i = 0; i < 256; ++i) noise.p[i] = i;
    // Swaps keep the table a permutation, provided FR_quick_rand(256) stays within 0..255.
    for (int i = 0; i < 256; ++i) std::swap(noise.p[i], noise.p[FR_quick_rand(256)]);
    for (int i = 0; i < 256; ++i) noise.p[256 + i] = noise.p[i];
}

namespace {

double fade(double t)
{
    // Maps 0, 0.5 and 1 to themselves with zero slope at both ends, so neighbouring cubes join
    // without a crease.
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double lerp(double t, double a, double b)
{
    return a + t * (b - a);
}

// One of the twelve cube-edge gradients, dotted with (x, y, z).
double grad(int hash, double x, double y, double z)
{
    const int h = hash & 15;
    const double u = h < 8 ? x : y;
    const double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

}  // namespace

double FR_noise(double x, double y, double z)
{
    const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    // The mask makes the noise repeat every 256 units, and -1 becomes 255.
    const int X = static_cast<int>(fx) & 255;
    const int Y = static_cast<int>(fy) & 255;
    const int Z = static_cast<int>(fz) & 255;
    x -= fx;
    y -= fy;
    z -= fz;
    const double u = fade(x), v = fade(y), w = fade(z);
    const int* p = noise.p;
    // Sums reach at most 255 + 255 = 510, and the + 1 lookups 511, which is why the table is
    // mirrored to 512 entries.
    const int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
    const int B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
    return lerp(w,
                lerp(v, lerp(u, grad(p[AA], x, y, z), grad(p[BA], x - 1, y, z)),
                     lerp(u, grad(p[AB], x, y - 1, z), grad(p[BB], x - 1, y - 1, z))),
                lerp(v, lerp(u, grad(p[AA + 1], x, y, z - 1), grad(p[BA + 1], x - 1, y, z - 1)),
                     lerp(u, grad(p[AB + 1], x, y - 1, z - 1), grad(p[BB + 1], x - 1, y - 1, z - 1))));
}
