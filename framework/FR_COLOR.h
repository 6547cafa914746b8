// Colour construction, banded gradients, blending and colour-space conversions.
#pragma once
#include "FRAMEWORK.h"

Color FR_makeacol(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
// The colour at zero_to_one along c1 -> c2 (1 or more reads as 0.99, below 0 as
// 0); with banding above 1 the position snaps to that many flat bands. Alpha 255.
Color FR_grab_gradient(Color c1, Color c2, float banding, float zero_to_one);
// A 0 -> 1 -> 0 tent over 0..1.
float FR_fold_gradient(float zero_to_one);
// color_b * strength + color_a * (1 - strength) per channel, clamped; alpha 255.
Color FR_blend_colors(Color color_a, Color color_b, float strength);

// r, g, b in 0..255 -> h on a 256-step circle, s and v in 0..255.
void FR_rgb_to_hsv(double r, double g, double b, double* h, double* s, double* v);
// h in 0..1 (one turn), s in 0..1, v in any unit -> r, g, b in the unit of v.
void FR_hsv_to_rgb(double h, double s, double v, double* r, double* g, double* b);
// r, g, b in 0..255 -> h on a 255-step circle, s and l in 0..255.
void FR_rgb_to_hsl(double r, double g, double b, double* h, double* s, double* l);
// h, l, s in 0..255 -> r, g, b in 0..1.
void FR_hls_to_rgb(double h, double l, double s, double* r, double* g, double* b);
// h, s, l in 0..255 -> r, g, b in 0..1.
void FR_hsl_to_rgb(double h, double s, double l, double* r, double* g, double* b);
// A colour from hue, lightness and saturation in 0..255, with alpha a.
Color makeahls(int h, int l, int s, int a);
