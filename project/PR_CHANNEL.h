// The stage scripts: once per logic tick PR_check_channel_logic runs the
// script of the current stage, which moves its scene's fields, fires one-off
// events at fixed counts of the stage's clock and ends the stage.
#pragma once

#include "PROJECT.h"

void PR_check_channel_logic();

// A line that can fly apart: the introduction's sweeping bar (entry 0) and the
// cuts through its twelve title letters (entries 1..12).
struct PR_line_struct {
    Color color;
    Vector2 _start, _end;  // end points in screen pixels
    float v_angle;         // direction of travel, degrees (0 up, 90 right)
    float v_speed;
    float blend;           // opacity; 0 or less is not drawn
    float radius;          // thickness in pixels
    int mode;              // 0 free; positive = live (1 the bar, 2 a cut)
};

constexpr int PR_MAX_LINES = 16;
extern PR_line_struct PR_line[PR_MAX_LINES];

// The scroller's glow: cell (x + 1, y + 1) of demo_vars.scrolly_grid gains
// excitation and its eight neighbours 0.3 of it, cells off the 160 x 90 grid
// skipped; a lit scroll-text cell at the centre may throw a yellow spark.
void PR_scrolly_bloom(int x, int y, float excitation);

// ---- The quiz show's people, scores and scene flips ----
