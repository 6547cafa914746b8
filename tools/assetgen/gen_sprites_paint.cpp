// Drawing kit of the sprite producers.
#include "gen_sprites_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Draws into a Sheet, a row-major pixel array, by two routes. Character art goes through
// sheet_put, which replaces the texel, while rectangles and smooth shapes end in sheet_over, which
// blends with what is there, so later calls land on top. A smooth shape hands an inside test and a
// bounding box to bounded, which wraps them as a sampler for sheet_shade to average per texel.
// Both writers clip, so art and shapes may hang over the edge. The noise functions depend on their
// arguments alone, so equal seeds repeat the same picture.
Sheet sheet_new(int w, int h)
{
    Sheet s;
    s.w = w;
    s.h = h;
    s.px.assign(static_cast<size_t>(w) * h, Color{0, 0, 0, 0});
    return s;
}

Blob sheet_png(const Sheet& s)
{
    // The Image borrows the sheet's pixels instead of owning a copy, so it must not be unloaded or
    // outlive s. The cast is needed because the data pointer of Image is not const.
    Image img = {const_cast<Color*>(s.px.data()), s.w, s.h, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    return png_bytes(img);
}

void sheet_put(Sheet& s, int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return;
    s.px[static_cast<size_t>(y) * s.w + x] = c;
}

Color sheet_get(const Sheet& s, int x, int y)
{
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return Color{0, 0, 0, 0};
    return s.px[static_cast<size_t>(y) * s.w + x];
}

void sheet_over(Sheet& s, int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= s.w || y >= s.h || c.a == 0) return;
    Color& d = s.px[static_cast<size_t>(y) * s.w + x];
    const float sa = c.a / 255.0f, da = d.a / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    if (oa <= 0.0f) return;
    auto mix = [&](unsigned char sc, unsigned char dc) {
        // Dividing by the resulting alpha keeps the stored colour straight. White at alpha 128
        // over black at alpha 128 gives oa of about 0.752, so the channel becomes 170 and the
        // alpha 192.
        const float v = (sc * sa + dc * da * (1.0f - sa)) / oa;
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 255.0f)));
    };
    d = Color{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b),
              static_cast<unsigned char>(std::lround(std::clamp(oa * 255.0f, 0.0f, 255.0f)))};
}

Palette make_palette(std::initializer_list<std::pair<char, Color>> keys)
{
    Palette p;
    // The mask keeps the index inside the 128 entries. When a character is listed twice, the later
    // colour wins.
    for (const auto& k : keys) p.c[static_cast<unsigned char>(k.first) & 127] = k.second;
    return p;
}

Color grey(int level, int alpha)
{
    const auto v = static_cast<unsigned char>(std::clamp(level, 0, 255));
    return Color{v, v, v, static_cast<unsigned char>(std::clamp(alpha, 0, 255))};
}

const Palette& white_palette()
{
    static const Palette p = make_palette({{'#', grey(255)},
                                           {'=', grey(220)},
                                           {'+', grey(175)},
                                           {'-', grey(130)},
                                           {':', grey(90)},
                                           {',', grey(55)}});
    return p;
}

int art_width(const std::vector<const char*>& rows)
{
    size_t w = 0;
    for (const char* r : rows) w = std::max(w, std::strlen(r));
    return static_cast<int>(w);
}

void sheet_art(Sheet& s, int x, int y, const std::vector<const char*>& rows, const Palette& pal, bool mirror)
{
    // Mirroring uses the longest row for every row, so short rows stay aligned with the rest. With
    // w = 8, column 3 lands on column 4.
    const int w = art_width(rows);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < static_cast<int>(std::strlen(rows[r])); ++c) {
            const char ch = rows[r][c];
            if (ch == '.' || ch == ' ') continue;
            const Color col = pal.c[static_cast<unsigned char>(ch) & 127];
            // Alpha 0 marks an entry that was never set, so a palette cannot give a character a
            // fully transparent colour.
            if (col.a == 0) {
                fprintf(stderr, "assetgen: art character '%c' has no colour\n", ch);
                std::abort();
            }
            sheet_put(s, x + (mirror ? w - 1 - c : c), y + static_cast<int>(r), col);
        }
}

void sheet_shade(Sheet& s, int x, int y, int w, int h, int ss, const SampleFn& fn)
{
    const float inv = 1.0f / static_cast<float>(ss);
    for (int ty = y; ty < y + h; ++ty)
        for (int tx = x; tx < x + w; ++tx) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    // Samples sit at the centres of a regular sub-grid: ss = 2 gives offsets 0.25
                    // and 0.75, ss = 1 only the texel centre.
                    const Color c = fn(tx + (i + 0.5f) * inv, ty + (j + 0.5f) * inv);
                    const float ca = c.a / 255.0f;
                    // Weighting by alpha keeps the black of transparent samples out of the edge
                    // colour. If one of four samples is opaque white, the texel is still 255
                    // white, with alpha 64.
                    r += c.r * ca;
                    g += c.g * ca;
                    b += c.b * ca;
                    a += ca;
                }
            // Also guards the division by a in ch.
            if (a <= 0.0f) continue;
            const float n = static_cast<float>(ss * ss);
            auto ch = [&](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v / a, 0.0f, 255.0f))); };
            sheet_over(s, tx, ty,
                       Color{ch(r), ch(g), ch(b),
                             static_cast<unsigned char>(std::lround(std::clamp(a / n * 255.0f, 0.0f, 255.0f)))});
        }
}

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float smooth01(float e0, float e1, float v)
{
    // The edges must differ. With e0 above e1 the ramp falls instead of rising.
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

static float lattice(int x, int y, unsigned seed)
{
    // Unsigned arithmetic wraps by definition, so negative coordinates hash consistently too.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result spans 0 to 1 with both ends included.
    return static_cast<float>(h & 0xffffff) / 16777215.0f;
}

float value_noise(float x, float y, unsigned seed)
{
    // floor, not a plain cast, keeps the fraction in range below zero: -0.25 gives cell -1 and
    // fraction 0.75.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = lattice(x0, y0, seed), b = lattice(x0 + 1, y0, seed);
    const float c = lattice(x0, y0 + 1, seed), d = lattice(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float fbm(float x, float y, unsigned seed, int octaves)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed; otherwise all would read the same lattice point at the
        // origin, where doubling changes nothing.
        sum += amp * value_noise(x, y, seed + 97u * o);
        norm += amp;
        amp *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
    }
    // Dividing by the summed weights, 0.875 for three octaves, keeps the result in 0..1. At least
    // one octave is needed.
    return sum / norm;
}

void fill_rect(Sheet& s, int x0, int y0, int x1, int y1, Color c)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) sheet_over(s, x, y, c);
}

static void bounded(Sheet& s, float x0, float y0, float x1, float y1, int ss, const std::function<bool(float, float)>& in,
                    Color c)
{
    // Rounding outwards makes the box cover every texel the shape touches. Spare texels on the rim
    // sample as transparent and are skipped, so the box may be too large but never too small.
    const int bx0 = static_cast<int>(std::floor(x0)), by0 = static_cast<int>(std::floor(y0));
    const int bx1 = static_cast<int>(std::ceil(x1)), by1 = static_cast<int>(std::ceil(y1));
    sheet_shade(s, bx0, by0, bx1 - bx0 + 1, by1 - by0 + 1, ss,
                [&](float x, float y) { return in(x, y) ? c : Color{0, 0, 0, 0}; });
}

void fill_disc(Sheet& s, float cx, float cy, float r, Color c, int ss)
{
    fill_ellipse(s, cx, cy, r, r, c, ss);
}

void fill_ellipse(Sheet& s, float cx, float cy, float rx, float ry, Color c, int ss)
{
    bounded(s, cx - rx, cy - ry, cx + rx, cy + ry, ss,
            [&](float x, float y) {
                const float u = (x - cx) / rx, v = (y - cy) / ry;
                return u * u + v * v <= 1.0f;
            },
            c);
}

void fill_ring(Sheet& s, float cx, float cy, float r_in, float r_out, Color c, int ss)
{
    bounded(s, cx - r_out, cy - r_out, cx + r_out, cy + r_out, ss,
            [&](float x, float y) {
                const float d = std::hypot(x - cx, y - cy);
                return d <= r_out && d >= r_in;
            },
            c);
}

// Position along a-b of the point nearest to p, clamped to the ends; a segment of no length gives
// 0. For a = (0, 0), b = (10, 0) and p = (4, 3) it is 40 / 100 = 0.4.
static float seg_t(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float l2 = dx * dx + dy * dy;
    return l2 <= 0 ? 0.0f : clamp01(((px - ax) * dx + (py - ay) * dy) / l2);
}

void fill_capsule(Sheet& s, float ax, float ay, float bx, float by, float r, Color c, int ss)
{
    fill_taper(s, ax, ay, bx, by, r, r, c, ss);
}

void fill_taper(Sheet& s, float ax, float ay, float bx, float by, float ra, float rb, Color c, int ss)
{
    // The larger radius pads both ends, so the box holds whichever end is thicker.
    const float m = std::max(ra, rb);
    bounded(s, std::min(ax, bx) - m, std::min(ay, by) - m, std::max(ax, bx) + m, std::max(ay, by) + m, ss,
            [&](float x, float y) {
                const float t = seg_t(x, y, ax, ay, bx, by);
                const float qx = ax + (bx - ax) * t, qy = ay + (by - ay) * t;
                // The clamped t yields the round caps. At t = 0.4 with radii 2 and 4 the limit is
                // 2.8, so a sample 3 away is outside.
                return std::hypot(x - qx, y - qy) <= ra + (rb - ra) * t;
            },
            c);
}

void fill_poly(Sheet& s, const std::vector<Vector2>& pts, Color c, int ss)
{
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vector2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    bounded(s, x0, y0, x1, y1, ss,
            [&](float x, float y) {
                bool in = false;
                // j trails i and starts at the last point, which closes the outline without
                // repeating the first one.
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const Vector2 a = pts[i], b = pts[j];
                    // Each edge crossed to the right of the sample flips the result. The strict
                    // comparison on both ends counts a shared vertex consistently and rejects
                    // horizontal edges before the division by b.y - a.y.
                    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
                }
                return in;
            },
            c);
}
