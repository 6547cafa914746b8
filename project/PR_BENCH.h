// Frame-cost benchmark (--bench): fixed pictures rendered at 1280x720, the
// time per frame printed for each post pass and the boot screen.
#pragma once
#include "PROJECT.h"

// Runs every case and prints one line each; the window, shaders and render
// targets must exist. Returns the process exit status.
int PR_run_bench();
// --bench --stage N: the empty CRT frame, then stage N from its entry over its
// first 300 frames (logic and drawing apart); needs the loaded assets, so the
// boot runs first.
int PR_run_stage_bench(int stage);
