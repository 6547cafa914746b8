// Drawing kit for the scene pictures: a float RGBA canvas with "over"
// compositing, signed-distance shapes (anti-aliased by their distance),
// text set from TrueType/OpenType fonts through raylib's CPU-side glyph
// rasteriser, tileable noise and a few filters.
//
// Conventions: the canvas stores premultiplied colour in 0..1; a Field holds
// a signed distance in canvas pixels for every pixel centre (negative inside),
// so coverage = clamp(0.5 - d). Everything lives in namespace pic so that the
// generator's other drawing files can use their own names freely.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assetgen.h"

namespace pic {

struct RGBA {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied) colour
};

inline RGBA rgb(int r, int g, int b, float a = 1.0f)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}
inline RGBA grey(float v, float a = 1.0f) { return {v, v, v, a}; }
RGBA mix(const RGBA& a, const RGBA& b, float t);
// Piecewise-linear ramp through stops at positions 0..1 (ascending).
RGBA ramp(const std::vector<std::pair<float, RGBA>>& stops, float t);

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float smooth(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float cover(float d) { return clamp01(0.5f - d); }

// --- canvas -------------------------------------------------------------------
struct Canvas {
    int w = 0, h = 0;
    std::vector<float> px;  // premultiplied r, g, b, a per pixel

    Canvas() = default;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0.0f) {}
    float* at(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    const float* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }

    void fill(const RGBA& c);
    // Composites colour c over the pixel with extra coverage k (0..1).
    void blend(int x, int y, const RGBA& c, float k = 1.0f);
    // Adds light (premultiplied add, alpha grows too): for glows.
    void add(int x, int y, const RGBA& c, float k = 1.0f);
    // Hard pixel (pixel art): replaces the pixel.
    void set(int x, int y, const RGBA& c);
    RGBA get(int x, int y) const;  // straight colour
    void over(const Canvas& top, int ox = 0, int oy = 0);
    // Multiplies alpha (and the premultiplied colour) by m(x, y).
    void mask_alpha(const std::function<float(int, int)>& m);
    Blob png() const;
    Image image() const;
};

// --- signed distance fields ---------------------------------------------------------
struct Field {
    int w = 0, h = 0;
    std::vector<float> d;

    Field() = default;
    Field(int width, int height, float v = 1e6f) : w(width), h(height), d(static_cast<size_t>(width) * height, v) {}
    float& at(int x, int y) { return d[static_cast<size_t>(y) * w + x]; }
    float at(int x, int y) const { return d[static_cast<size_t>(y) * w + x]; }
    // Clamped lookup with bilinear interpolation (pixel centres at +0.5).
    float sample(float x, float y) const;
    Field shifted(float dx, float dy) const;
    Field grown(float r) const;  // d - r
};

// Builds a field from an analytic distance function of the pixel centre.
Field make_field(int w, int h, const std::function<float(float, float)>& sd);
Field unite(const Field& a, const Field& b);
Field subtract(const Field& a, const Field& b);  // a minus b
Field intersect(const Field& a, const Field& b);

// A coverage mask (0..1) at `scale` times the target resolution, whose
// top-left lands on target pixel (ox, oy); turned into a target field by an
// exact Euclidean distance transform.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> v;
    Mask() = default;
    Mask(int width, int height) : w(width), h(height), v(static_cast<size_t>(width) * height, 0.0f) {}
    float& at(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
    float at(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
};
Field field_from_mask(const Mask& m, int scale, float ox, float oy, int w, int h);

// Analytic distances.
float sd_circle(float x, float y, float cx, float cy, float r);
float sd_box(float x, float y, float cx, float cy, float hw, float hh, float radius = 0);
float sd_segment(float x, float y, float ax, float ay, float bx, float by, float r);
float sd_polygon(float x, float y, const std::vector<std::pair<float, float>>& pts);

// Painting with fields.
void paint(Canvas& c, const Field& f, const RGBA& col, float grow = 0);
void paint(Canvas& c, const Field& f, const std::function<RGBA(int, int)>& col, float grow = 0);
// A soft glow outside (and under) the shape: falls off as exp(-d / radius).
void glow(Canvas& c, const Field& f, const RGBA& col, float radius, float strength = 1, bool additive = false);
// Field gradient (unit normal pointing outward), for bevels and rims.
void normal(const Field& f, int x, int y, float& nx, float& ny);

// --- text -------------------------------------------------------------------------
// Font files, by family; each is looked up among the installed Debian font
// packages.
// DejaVu comes from fonts-dejavu-core, League Spartan and Bebas Neue from
// fonts-league-spartan and fonts-bebas-neue (scripts/setup.sh installs them).
enum class Face { sans_bold, serif_bold, mono_bold, spartan_black, spartan_bold, bebas_bold };
std::string face_path(Face f);

struct TextStyle {
    Face face = Face::sans_bold;
    float tracking = 0;  // extra advance between letters, in em/100 units (percent of the font size)
    float slant = 0;     // horizontal shear (x += slant * (baseline - y))
    float squash = 1;    // horizontal scale
};

// Sets `text` so that its ink box is height `ink_h` pixels (target units),
// positioned by its ink box: `ax` of the way across and `ay` down at (x, y).
// Returns the field of the lettering in a w x h target.
Field text_field(const std::string& text, const TextStyle& style, float ink_h, float x, float y, float ax, float ay,
                 int w, int h);
// Width of the ink box of `text` set at ink height `ink_h`.
float text_width(const std::string& text, const TextStyle& style, float ink_h);
// The same, fitted into a box (keeps proportions; centred in the box).
Field text_fit(const std::string& text, const TextStyle& style, float bx, float by, float bw, float bh, int w, int h);

// --- noise -------------------------------------------------------------------------
// Gradient noise on an integer lattice, periodic with period (px, py) cells
// (0 = not periodic), in -1..1 roughly.
float noise(float x, float y, int px, int py, uint32_t seed);
// Fractal sum; periods double with the octaves so a periodic base stays periodic.
float fbm(float x, float y, int px, int py, int octaves, uint32_t seed, float gain = 0.5f);
// Integer hash to 0..1.
float hash01(int x, int y, uint32_t seed);

// Separable box blur of the alpha-weighted canvas, wrapping in x (and in y) if asked.
void blur(Canvas& c, int radius, bool wrap_x = false, bool wrap_y = false);

}  // namespace pic

namespace pic {

// Layered word art over a lettering field: glow, drop shadow, two outlines and
// a face with a vertical gradient, a bevel and a gloss.
struct WordStyle {
    RGBA fill_top = grey(1), fill_bottom = grey(1);
    float y_top = 0, y_bottom = 1;  // rows the face gradient spans
    float grow = 0;                 // fattens the lettering (rounds it too)
    float outline = 0;
    RGBA outline_col = grey(0);
    float outline2 = 0;  // a second ring outside the first
    RGBA outline2_col = grey(1);
    float shadow_dx = 0, shadow_dy = 0, shadow_soft = 0;
    RGBA shadow_col = grey(0, 0);
    float bevel = 0, bevel_strength = 0.35f;
    float gloss = 0;       // strength of the lighter upper half
    float gloss_line = 0.5f;  // where the gloss ends, 0..1 of the face gradient span
    float glow_radius = 0;
    RGBA glow_col = grey(1, 0);
};
void word_art(Canvas& c, const Field& letters, const WordStyle& s);

}  // namespace pic
