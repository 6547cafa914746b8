// Glyph drawing for the font sheets: TrueType outlines and painted shapes are
// drawn large (a "big" grid of K x K samples per sheet pixel), shaped there
// (slant, stretch, rounded or chamfered corners, weight), then reduced to the
// sheet's pixel grid as white ink.
#pragma once

#include <functional>
#include <vector>

#include "assetgen.h"

// Coverage 0..1, row-major. Reads outside the grid are 0.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> v;

    Mask() = default;
    Mask(int w_, int h_) : w(w_), h(h_), v(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0.0f) {}
    float at(int x, int y) const
    {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[static_cast<size_t>(y) * w + x];
    }
    float& ref(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
};

// A glyph drawn large. (ox, oy) is the pen origin on the baseline, in big
// pixels within the mask; advance is in big pixels.
struct BigGlyph {
    Mask m;
    float ox = 0, oy = 0;
    float advance = 0;
};

// Samples per sheet pixel along each axis.
constexpr int BIG = 8;

// --- TrueType -----------------------------------------------------------------
// Path of a font file shipped by Debian's font packages; nullptr when absent.
const char* font_path(const char* file_name);
// Every codepoint of `codepoints` drawn with em size `px` big pixels (stb's
// ascent-to-descent size). False when the file cannot be read.
bool ttf_glyphs(const char* path, float px, const std::vector<int>& codepoints, std::vector<BigGlyph>& out);
// Height of the capital 'H' in big pixels at em size px (for sizing by cap height).
float ttf_cap_height(const char* path, float px);

// --- shaping, all in big pixels ------------------------------------------------------
BigGlyph pad_glyph(const BigGlyph& g, int margin);
BigGlyph shear_glyph(const BigGlyph& g, float slant);    // leans right above the baseline
BigGlyph stretch_glyph(const BigGlyph& g, float sx);     // horizontal scale about the origin
BigGlyph squeeze_rows(const BigGlyph& g, float top, float sy);  // vertical scale about row `top`
// Morphology on the ink (coverage >= 0.5) with a disc (round) or a diamond (not round).
Mask mask_erode(const Mask& m, float r, bool round);
Mask mask_dilate(const Mask& m, float r, bool round);

// Ink columns [x0, x1) of a mask (coverage >= t); x0 == x1 when empty.
void ink_columns(const Mask& m, float t, int& x0, int& x1);
void ink_rows(const Mask& m, float t, int& y0, int& y1);

// --- painting shapes into a big mask (union, full coverage inside) -------------------
void paint_rect(Mask& m, float x0, float y0, float x1, float y1);
void paint_disc(Mask& m, float cx, float cy, float r);
void paint_capsule(Mask& m, float x0, float y0, float x1, float y1, float r);
// Ring between radii r0 and r1 from angle a0 to a1 (degrees, 0 = right, clockwise on screen).
void paint_arc(Mask& m, float cx, float cy, float r0, float r1, float a0, float a1);
// Convex polygon, points in either winding.
void paint_polygon(Mask& m, const std::vector<Vector2>& pts);
void erase_rect(Mask& m, float x0, float y0, float x1, float y1);

// --- reduction to the sheet's grid -----------------------------------------------------
// Averages the big mask into a cell of cw x ch sheet pixels, with the big
// pixel (sx, sy) landing on the cell's top-left corner.
Mask reduce_to_cell(const Mask& big, int sx, int sy, int cw, int ch);
// White ink: alpha = 255 where coverage >= t, else 0.
Image ink_threshold(const Mask& cell, float t);
// White ink with anti-aliasing: coverage pushed through a contrast curve
// around 0.5 (gain 1 keeps it as is; larger is crisper); faint dust dropped.
Image ink_smooth(const Mask& cell, float gain);

// Packs cell images with build_font_sheet and encodes it; frees the cells.
Blob sheet_png(std::vector<Image>& cells, int max_width);
