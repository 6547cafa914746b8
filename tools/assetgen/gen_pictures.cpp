// Scene pictures: the small white art of the scenes and the menu frames.
// Logos and words are in gen_pictures_words.cpp, landscapes and the arena in
// gen_pictures_land.cpp, the quiz studio in gen_pictures_quiz.cpp; the drawing
// kit in gen_pictures_draw.cpp.
#include <algorithm>
#include <cmath>

#include "gen_pictures_draw.h"

using namespace pic;

namespace {

constexpr float kPi = 3.14159265f;

// Lowers the field to the distance of a segment, only where it can matter.
void stamp_segment(Field& f, float ax, float ay, float bx, float by, float r)
{
    const int x0 = std::max(0, static_cast<int>(std::min(ax, bx) - r - 3));
    const int x1 = std::min(f.w - 1, static_cast<int>(std::max(ax, bx) + r + 3));
    const int y0 = std::max(0, static_cast<int>(std::min(ay, by) - r - 3));
    const int y1 = std::min(f.h - 1, static_cast<int>(std::max(ay, by) + r + 3));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            f.at(x, y) = std::min(f.at(x, y), sd_segment(x + 0.5f, y + 0.5f, ax, ay, bx, by, r));
}

void stamp_ring(Field& f, float cx, float cy, float radius, float half_width)
{
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            f.at(x, y) = std::min(f.at(x, y), std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius) - half_width);
}

// A light menu frame for the load screen: a bevelled rim round a dark glass
// panel, white art tinted at draw time (drawn x3).
Blob load_frame(int w, int h, bool slot_icon)
{
    Canvas c(w, h);
    const float cx = w * 0.5f, cy = h * 0.5f;
    const Field outer = make_field(w, h, [&](float x, float y) { return sd_box(x, y, cx, cy, cx - 0.5f, cy - 0.5f, 5); });
    const Field inner = outer.grown(-2.5f);
    // Glass.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float k = cover(inner.at(x, y));
            if (k <= 0) continue;
            const float t = (y + 0.5f) / h;
            RGBA glass = grey(0.0f, 0.5f);
            if (t < 0.45f) glass = mix(glass, grey(1, 0.55f), 0.18f * (1 - t / 0.45f));
            c.blend(x, y, glass, k);
        }
    // Rim with a bevel: lit from the top left.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = outer.at(x, y);
            const float k = cover(d) * (1 - cover(inner.at(x, y)));
            if (k <= 0) continue;
            float nx, ny;
            normal(outer, x, y, nx, ny);
            const float lit = -0.6f * nx - 0.8f * ny;
            c.blend(x, y, grey(clamp01(0.86f + 0.14f * lit)), k);
        }
    if (slot_icon) {
        // A little memory card at the left of the slot.
        const float ix = 22, iy = cy;
        const Field card = make_field(w, h, [&](float x, float y) {
            const float body = sd_box(x, y, ix, iy, 10, 13, 2);
            const float notch = sd_box(x, y, ix + 8, iy - 12, 3, 3, 0);
            const float label = sd_box(x, y, ix, iy + 3, 6, 5, 1);
            return std::max(std::max(body, -notch), -label);
        });
        paint(c, card, grey(0.9f));
    }
    return c.png();
}

}  // namespace

Blob gen_t_load_wide() { return load_frame(127, 32, false); }
Blob gen_t_load_narrow() { return load_frame(264, 59, true); }

// The text boxes' background: a seamless 64 x 32 light pattern (drawn x3,
// tinted at 0.4 and scrolled diagonally).
Blob gen_t_box_tex()
{
    Canvas c(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // Diamonds on a 16-texel lattice, with soft bevels, and diagonal
            // pinstripes between them; everything repeats every 16 texels.
            const float u = std::fmod(x + 0.5f, 16.0f) - 8, v = std::fmod(y + 0.5f, 16.0f) - 8;
            const float diamond = std::fabs(u) + std::fabs(v);
            float val = 0.62f;
            if (diamond < 6) val = 0.9f - 0.05f * (u + v) / 6;
            else if (diamond < 7) val = 1.0f;
            const float stripe = std::fmod(x + y + 0.5f, 8.0f);
            if (diamond >= 7 && stripe < 1) val = 0.72f;
            c.set(x, y, grey(val));
        }
    return c.png();
}

// A white paint stroke, 768 x 128: ragged edges, bristle streaks, a round
// start and a dry, split tail. Laid end to end in rows, tinted per row.
Blob gen_t_brush()
{
    const int W = 768, H = 128;
    Canvas c(W, H);
    for (int y = 0; y < H; ++y) {
        // Each bristle row ends somewhere in the tail and streaks along its length.
        const float tail = 690 + 70 * hash01(y / 2, 0, 211) + 8 * hash01(y, 1, 212);
        const float streak = 0.72f + 0.28f * hash01(y / 2, 2, 213) + 0.06f * noise(y / 3.0f, 0.5f, 0, 0, 214);
        const float tone = 0.06f * (hash01(y / 3, 3, 222) - 0.5f);
        for (int x = 0; x < W; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float top = 10 + 7 * fbm(fx / 50, 0.3f, 0, 0, 3, 215) + 3 * noise(fx / 5, 1.7f, 0, 0, 216);
            const float bottom = 119 + 5 * fbm(fx / 50, 5.3f, 0, 0, 3, 217) + 2 * noise(fx / 7, 3.1f, 0, 0, 218);
            // The round start: the stroke begins as a blunt curve.
            const float start = 18 * (1 - std::sqrt(clamp01(1 - std::pow((fy - 64) / 58, 2.0f))));
            float a = smooth(top - 1, top + 1, fy) * (1 - smooth(bottom - 1, bottom + 1, fy));
            a *= smooth(start, start + 3, fx);
            // Dry tail: bristles thin out and stop at their own length.
            a *= 1 - smooth(tail - 40, tail, fx) * (0.3f + 0.7f * hash01(x / 3, y, 219));
            a *= 1 - smooth(tail - 2, tail, fx);
            // Streaks and pressure.
            a *= streak * (0.92f + 0.08f * fbm(fx / 30, fy / 4, 0, 0, 2, 220));
            if (a <= 0) continue;
            // A wet lip of paint along the top edge, the body a shade darker.
            const float lip = 1 - smooth(top + 1, top + 7, fy);
            const float v = clamp01(0.8f + 0.2f * lip + tone + 0.08f * fbm(fx / 60, fy / 3, 0, 0, 2, 221) -
                                    0.1f * smooth(60, 124, fy));
            c.blend(x, y, grey(v), clamp01(a));
        }
    }
    return c.png();
}

// The pop-up speech bubble, 256 x 64 (drawn at up to x2): a white panel with
// a round icon frame at the left (the icon lands near (10, 8)), room for black
// text from x 80, and a tail.
Blob gen_t_bubble()
{
    Canvas c(256, 64);
    const Field panel = make_field(c.w, c.h, [](float x, float y) {
        const float body = sd_box(x, y, 128, 29, 124, 25, 14);
        const float tail = sd_polygon(x, y, {{196, 46}, {226, 46}, {232, 62}});
        return std::min(body, tail - 0.5f);
    });
    glow(c, panel.shifted(2, 3), rgb(0, 10, 40, 0.45f), 2.5f);
    paint(c, panel, rgb(24, 30, 70), 2.0f);
    paint(c, panel, [](int, int y) { return mix(rgb(255, 255, 255), rgb(222, 232, 248), clamp01((y - 6) / 50.0f)); });
    // Gloss along the top.
    const Field gloss = make_field(c.w, c.h, [](float x, float y) { return sd_box(x, y, 134, 11, 104, 4, 4); });
    paint(c, gloss, grey(1, 0.7f));
    // The icon's frame: a ring behind where the 48 x 48 icon is drawn.
    const Field well = make_field(c.w, c.h, [](float x, float y) { return sd_circle(x, y, 34, 32, 27); });
    paint(c, well, rgb(24, 30, 70), 1.5f);
    paint(c, well, [](int, int y) { return mix(rgb(170, 214, 255), rgb(84, 140, 230), clamp01((y - 6) / 52.0f)); });
    return c.png();
}

// A light shaft, white fading downward and widening; drawn black as a
// curtain of shadows.
Blob gen_t_ray()
{
    Canvas c(96, 512);
    for (int y = 0; y < 512; ++y) {
        const float t = (y + 0.5f) / 512;
        const float sigma = 9 + 26 * t;
        const float fade = std::pow(1 - t, 1.6f);
        for (int x = 0; x < 96; ++x) {
            const float dx = x + 0.5f - 48;
            const float streak = 0.85f + 0.15f * noise(dx / 5, t * 3, 0, 0, 480);
            const float a = std::exp(-(dx * dx) / (sigma * sigma)) * fade * streak;
            if (a > 1.0f / 512) c.blend(x, y, grey(1), a);
        }
    }
    return c.png();
}

// A soap bubble, 128 x 128: iridescent rim, nearly clear middle, highlights.
Blob gen_t_soap()
{
    Canvas c(128, 128);
    const float R = 60, cx = 64, cy = 64;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float r = std::hypot(dx, dy);
            const float k = cover(r - R);
            if (k <= 0) continue;
            const float q = clamp01(r / R);
            const float fres = std::pow(q, 5.0f);
            // Thin-film colours: a hue that swirls with angle and radius.
            const float ang = std::atan2(dy, dx);
            const float phase = 3 * ang + 9 * q + 2.5f * noise(dx / 18, dy / 18, 0, 0, 570);
            const RGBA film = {0.75f + 0.25f * std::sin(phase), 0.75f + 0.25f * std::sin(phase + 2.1f),
                               0.8f + 0.2f * std::sin(phase + 4.2f), 1};
            RGBA col = mix(rgb(220, 240, 255), film, clamp01(0.3f + fres));
            float a = 0.16f + 0.78f * fres;
            // The thin dark line of the film's edge.
            a = std::max(a, 0.95f * smooth(R - 2.5f, R - 0.8f, r));
            col = mix(col, rgb(120, 160, 230), smooth(R - 2.5f, R - 0.8f, r) * 0.5f);
            c.blend(x, y, col, a * k);
        }
    // Highlights: a window reflection top left, a smaller glint bottom right.
    const Field spot = make_field(c.w, c.h, [&](float x, float y) {
        const float u = (x - (cx - 22)) / 13, v = (y - (cy - 25)) / 8;
        return (std::sqrt(u * u + v * v) - 1) * 8;
    });
    glow(c, spot, grey(1, 0.5f), 3);
    paint(c, spot, grey(1, 0.95f));
    const Field arc = make_field(c.w, c.h, [&](float x, float y) {
        const float r = std::hypot(x - cx, y - cy);
        const float ang = std::atan2(y - cy, x - cx);
        const float band = std::fabs(r - (R - 7)) - 1.6f;
        const float span = std::fabs(ang - 0.75f) - 0.45f;
        return std::max(band, span * R);
    });
    paint(c, arc, grey(1, 0.75f));
    return c.png();
}

// The summoning circle: white rings, a heptagram, and a band of runes, on a
// square that fills the 96-unit plane.
Blob gen_t_summon()
{
    const int S = 512;
    const float cx = S * 0.5f, cy = S * 0.5f;
    Field f(S, S);
    stamp_ring(f, cx, cy, 249, 2.2f);
    stamp_ring(f, cx, cy, 238, 1.3f);
    stamp_ring(f, cx, cy, 198, 1.8f);
    stamp_ring(f, cx, cy, 189, 1.2f);
    stamp_ring(f, cx, cy, 92, 1.8f);
    stamp_ring(f, cx, cy, 38, 1.6f);
    // Heptagram {7/3} inscribed in the inner ring, circles at its points.
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        const float a0 = -kPi / 2 + 2 * kPi * i / n, a1 = -kPi / 2 + 2 * kPi * ((i + 3) % n) / n;
        stamp_segment(f, cx + 189 * std::cos(a0), cy + 189 * std::sin(a0), cx + 189 * std::cos(a1),
                      cy + 189 * std::sin(a1), 2.0f);
        stamp_ring(f, cx + 189 * std::cos(a0), cy + 189 * std::sin(a0), 13, 1.3f);
    }
    // Runes round the band: each a few strokes on a 3 x 4 grid, set upright
    // to the circle.
    const int runes = 28;
    GenRand r(600);
    for (int i = 0; i < runes; ++i) {
        const float a = 2 * kPi * i / runes;
        const float ox = cx + 218 * std::cos(a), oy = cy + 218 * std::sin(a);
        const float tx = -std::sin(a), ty = std::cos(a);  // along the band
        const float nx = std::cos(a), ny = std::sin(a);   // outward
        auto pt = [&](int gx, int gy, float& px, float& py) {
            const float u = (gx - 1) * 5.0f, v = (gy - 1.5f) * 5.0f;
            px = ox + tx * u - nx * v;
            py = oy + ty * u - ny * v;
        };
        const int strokes = 3 + r.below(3);
        int gx = r.below(3), gy = 0;
        for (int s = 0; s < strokes; ++s) {
            const int hx = r.below(3), hy = r.below(4);
            float ax, ay, bx, by;
            pt(gx, gy, ax, ay);
            pt(hx, hy, bx, by);
            stamp_segment(f, ax, ay, bx, by, 1.5f);
            gx = hx;
            gy = hy;
        }
    }
    // Ticks round the middle ring.
    for (int i = 0; i < 56; ++i) {
        const float a = 2 * kPi * i / 56;
        const float in = (i % 4 == 0) ? 70.0f : 80.0f;
        stamp_segment(f, cx + in * std::cos(a), cy + in * std::sin(a), cx + 88 * std::cos(a), cy + 88 * std::sin(a), 1.2f);
    }
    // The eye in the middle.
    const Field eye = make_field(S, S, [&](float x, float y) {
        const float lid = std::max(sd_circle(x, y, cx, cy + 16, 26), sd_circle(x, y, cx, cy - 16, 26));
        const float ring = std::fabs(lid) - 1.5f;
        const float pupil = sd_box(x, y, cx, cy, 2.5f, 8, 2.5f);
        return std::min(ring, pupil);
    });
    f = unite(f, eye);
    Canvas c(S, S);
    glow(c, f, grey(1, 0.45f), 5);
    paint(c, f, grey(1));
    return c.png();
}
