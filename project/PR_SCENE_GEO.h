// The geometry channel (stage 7): the turning polygon with its trail, the
// chains and their glow.
#pragma once
#include "PROJECT.h"

// The geometry frame; writes row 0 of demo_vars.geometry while the polygon shows.
void PR_render_geometry();
