// Frame-cost benchmark (--bench): fixed pictures rendered at 1280x720, the
// time per frame printed for each post pass and the boot screen.
#pragma once
#include "PROJECT.h"

// Runs every case and prints one line each; the window, shaders and render
// targets must exist. Returns the process exit status.
int PR_run_bench();
