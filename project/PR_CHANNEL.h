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
// Stage 10 is a quiz show: three contestants behind podiums and a host, whose
// faces talk, blink, shake, sweat, blush and duck; score displays that count
// a change in quickly at first and slowly near its end; and flips between
// camera views. The people move every tick whatever the stage; the cues of
// type 4000 (PR_CUES) change their flags and frames and the scores.

constexpr int PR_PEOPLE = 4;  // 0..2 the contestants, 3 the host
constexpr int PR_HOST = 3;
constexpr int PR_CONTESTANTS = 3;

struct PR_people_struct {
    Vector2 pos;        // resting position
    Vector2 s_pos;      // drawn position: pos plus shake
    bool quake;         // shaking
    bool sweat;         // sweating (spawns drops)
    bool tint;          // turning red: tint_str grows
    bool duck;          // ducking out of view: duck_pos grows
    bool accessories;   // wears its accessory
    float duck_pos;     // 0..240
    float tint_str;     // 0..0.75
    int mouth_timer;    // ticks of talking left
    int mouth;          // mouth frame, 0 = closed
    int face;           // face frame
    int eyes;           // 0 open, 1 blinking, 2 and above a fixed expression
    int blink;          // ticks left of a blink
    int arm;            // arm frame
};

extern PR_people_struct people[PR_PEOPLE];

// A person back to the start: at (0, 0), wearing its accessory, every flag and
// counter cleared, face = slot (s_pos is left). A slot outside 0..3 is ignored.
void PR_init_people(int slot);
// One tick of all four people: blush, duck, shake, sweat, talk, blink.
void PR_check_people();
// One counting step of contestant `slot`'s score display (0..2; others are
// ignored): moves by a step that grows with the change left, clamps the
// display to -9999..99999.
void PR_check_score(int slot);
// Starts a flip to camera view `new_scene`: the view changes when the flip
// (timer 63) passes its middle.
void PR_flip_scene(int new_scene);
