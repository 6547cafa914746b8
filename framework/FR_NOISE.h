// Three-dimensional gradient noise (improved Perlin noise) over a permutation
// table that is shuffled by the run's random generator.
#pragma once
#include "FRAMEWORK.h"

struct noise_struct {
    int p[512];  // a permutation of 0..255, repeated: p[256 + i] = p[i]
};

extern noise_struct noise;

// Shuffles the permutation with FR_quick_rand and mirrors it.
void FR_generate_noise_table();
// Gradient noise in about -1..1; 0 at every integer lattice point.
double FR_noise(double x, double y, double z);
