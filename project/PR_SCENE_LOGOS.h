// Logos: the makers' logo channel over its rippling boxes, the colour
// spectrum (a multi-stop colour ramp with a lookup table), and the fighting
// game's logo, painted at run time by stamping a soft brush along straight
// strokes, so that it can be drawn partly and write itself.
#pragma once

#include "PROJECT.h"

constexpr int PR_SPECTRUM_STOPS = 51;

// A colour ramp: stops at positions 0..50, ascending, the first at 0 and the
// last at 50; zto and help are filled by FR_spectrum_precalc.
struct PR_spectrum_struct {
    Color band[PR_SPECTRUM_STOPS];
    int pos[PR_SPECTRUM_STOPS];
    int nodes;       // stops in use, at least 2
    float zto[102];  // stop positions on the 0..1 scale
    int help[102];   // for k = 0..100: the stop that begins the segment holding k/100
};
extern PR_spectrum_struct spectrum;

void FR_spectrum_precalc(PR_spectrum_struct* spectrum);
// The ramp's colour at zero_to_one (clamped to 0..1), snapped down to one of
// `banding` steps when banding > 1.
Color FR_spectrum_gradient(PR_spectrum_struct* spectrum, float banding, float zero_to_one);

// The game's logo: a 240 x 43 picture built from brush levels 0..3.
constexpr int PR_LOGO_W = 240;
constexpr int PR_LOGO_H = 44;  // the brush grid; the picture is one row shorter
constexpr int PR_LOGO_STROKES = 41;
extern int raw_logo[PR_LOGO_W][PR_LOGO_H];
extern Texture2D t_zorb_logo;

// Stamps the brush along the first fraction zto of one stroke.
void gen_logo_line(int s_x, int s_y, int e_x, int e_y, float zto);
// Rebuilds the logo at completion `sequencer` (0..1): makes t_zorb_logo
// (init, unloading an older one first) or refreshes it in place.
void gen_logo(float sequencer, bool init);

// One frame of the makers' logo channel.
void PR_render_glim_logo();
