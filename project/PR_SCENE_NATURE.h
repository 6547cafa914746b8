// The desert of cats (stage 15) and the forest (stage 8).
#pragma once
#include "PROJECT.h"

// One frame of the desert of cats.
void PR_render_meowdib();
// One frame of the forest.
void PR_render_forest();
