// Drawing kit of the sprite producers: an RGBA sheet in memory, pixel art
// from rows of characters, and supersampled soft shapes for the large white
// art. Colours are straight (not premultiplied) alpha, as the PNGs store them.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "assetgen.h"

struct Sheet {
    int w = 0, h = 0;
    std::vector<Color> px;
};

Sheet sheet_new(int w, int h);  // fully transparent
Blob sheet_png(const Sheet& s);
// Writes one texel; positions outside the sheet are ignored.
void sheet_put(Sheet& s, int x, int y, Color c);
Color sheet_get(const Sheet& s, int x, int y);  // BLANK outside
// Paints c over the texel with ordinary alpha compositing.
void sheet_over(Sheet& s, int x, int y, Color c);

// A palette maps art characters to colours; '.' and ' ' stay transparent.
struct Palette {
    Color c[128] = {};
};
Palette make_palette(std::initializer_list<std::pair<char, Color>> keys);
Color grey(int level, int alpha = 255);
// The palette of the white art: '#' 255, '=' 220, '+' 175, '-' 130, ':' 90,
// ',' 55 grey levels, all opaque.
const Palette& white_palette();

// Paints rows of art with their top-left corner at (x, y); a short row is
// transparent past its end. A character without a colour aborts the
// generator (the art is code). `mirror` flips the art left to right.
void sheet_art(Sheet& s, int x, int y, const std::vector<const char*>& rows, const Palette& pal,
               bool mirror = false);
int art_width(const std::vector<const char*>& rows);  // the longest row

// A shader for soft shapes: given a sample point in texel units (x right, y
// down, texel centres at +0.5), returns the straight colour and coverage of
// that sample (alpha 0 for outside).
using SampleFn = std::function<Color(float x, float y)>;
// Fills the rectangle (x, y, w, h) with `ss`x`ss` samples a texel, averaged
// with alpha weighting, painted over what is there.
void sheet_shade(Sheet& s, int x, int y, int w, int h, int ss, const SampleFn& fn);

// Small maths for the shaders.
float smooth01(float e0, float e1, float v);  // smoothstep
float clamp01(float v);
// Deterministic value noise in 0..1 on an integer lattice, smoothly
// interpolated; `seed` picks the field.
float value_noise(float x, float y, unsigned seed);
float fbm(float x, float y, unsigned seed, int octaves);

// Shapes, painted over the sheet. `ss` is the supersampling per axis: 1 gives
// hard pixel edges, 4 or more soft anti-aliased ones. Coordinates are in
// texels; a texel's centre is at +0.5.
void fill_rect(Sheet& s, int x0, int y0, int x1, int y1, Color c);  // inclusive corners
void fill_disc(Sheet& s, float cx, float cy, float r, Color c, int ss);
void fill_ellipse(Sheet& s, float cx, float cy, float rx, float ry, Color c, int ss);
void fill_ring(Sheet& s, float cx, float cy, float r_in, float r_out, Color c, int ss);
// A thick line with round ends.
void fill_capsule(Sheet& s, float ax, float ay, float bx, float by, float r, Color c, int ss);
// A line whose radius runs from ra at a to rb at b.
void fill_taper(Sheet& s, float ax, float ay, float bx, float by, float ra, float rb, Color c, int ss);
// A convex or concave polygon (even-odd rule).
void fill_poly(Sheet& s, const std::vector<Vector2>& pts, Color c, int ss);
