// The geometry channel (stage 7): the turning polygon with its trail, the
// chains and their glow; and the quiz show (stage 10).
#pragma once
#include "PROJECT.h"

// The geometry frame; writes row 0 of demo_vars.geometry while the polygon shows.
void PR_render_geometry();

// One strip of the quiz title: the letter column (0..7) and strip (0..26) it
// cuts from t_geo_title, the screen rectangle it is drawn into at its angle
// (degrees) and distance, and its alpha (0..1) with timer 64's count t64
// fading the title in.
struct PR_title_strip {
    Rectangle source;
    Rectangle dest;
    float alpha;
};
PR_title_strip PR_title_strip_at(int column, int strip, float angle, float dist, float t64);

// The quiz-show frame: the set-up demo_vars.geo_scene selects (0 title,
// 1 contestants, 2 host, 3 card).
void PR_render_geoparty();
// One head of the quiz show (0..2 contestants, 3 host); other slots draw nothing.
void PR_draw_person(int slot);
// The studio backdrop: a low-resolution plasma.
void PR_render_plasma();
