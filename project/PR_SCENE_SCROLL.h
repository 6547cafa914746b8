// Letter effects and the scroll-text channels.
#pragma once

#include "PROJECT.h"

// One letter of the scroll font drawn as particles, scattered by sequencer
// (0 whole, 1 fully scattered into a spiral).
void PR_asploded_letter(int letter, float x, float y, float sequencer, float a_factor, float d_factor,
                        float part_min, float part_max, float part_spacing, float alpha, Color color);
