// The large, smooth white art: tentacle discs and cups, smoke, the sparkle,
// light bars and shafts, hit-flash shards. All greyscale with alpha, tinted
// when drawn, supersampled for soft edges.
#include <cmath>

#include "gen_sprites.h"

namespace {

constexpr int SS = 6;  // samples per axis for the smooth art

Color white_a(float a)
{
    return grey(255, static_cast<int>(std::lround(clamp01(a) * 255.0f)));
}

}  // namespace

void paint_segment_disc(Sheet& s)
{
    // A disc that fills the square, lit softly from the upper left so that a
    // chain of overlapping discs reads as a rounded limb.
    const float r = s.w * 0.5f;
    sheet_shade(s, 0, 0, s.w, s.h, SS, [&](float x, float y) {
        const float u = (x - r) / r, v = (y - r) / r;
        const float d2 = u * u + v * v;
        if (d2 > 1.0f) return Color{0, 0, 0, 0};
        const float nz = std::sqrt(1.0f - d2);
        const float lit = clamp01(-0.35f * u - 0.45f * v + 0.82f * nz);
        return grey(static_cast<int>(196 + 59 * lit));
    });
}

void paint_flat_disc(Sheet& s)
{
    const float r = s.w * 0.5f;
    fill_disc(s, r, r, r, grey(255), SS);
}

void paint_sucker_cup(Sheet& s)
{
    // A suction cup seen from above: a bright rim, a shaded bowl and a dark
    // pit, filling the square.
    const float r = s.w * 0.5f;
    sheet_shade(s, 0, 0, s.w, s.h, SS, [&](float x, float y) {
        const float u = (x - r) / r, v = (y - r) / r;
        const float d = std::sqrt(u * u + v * v);
        if (d > 1.0f) return Color{0, 0, 0, 0};
        float level;
        if (d > 0.72f) {
            // rim: a rounded lip, brightest on its crest, lit from the upper left
            const float crest = 1.0f - std::fabs((d - 0.86f) / 0.14f);
            level = 200 + 55 * clamp01(crest) - 18 * (u + v) * 0.5f;
        } else if (d > 0.24f) {
            // bowl: shaded toward the lower right, as light falls in from the upper left
            const float t = (d - 0.24f) / 0.48f;
            level = 120 + 70 * t + 30 * (u + v) * 0.5f;
        } else {
            level = 70 + 40 * (d / 0.24f);  // the pit
        }
        return grey(static_cast<int>(level));
    });
}

void paint_smoke_puff(Sheet& s)
{
    // A soft white puff: a round falloff broken up by billows.
    const float r = s.w * 0.5f;
    sheet_shade(s, 0, 0, s.w, s.h, 4, [&](float x, float y) {
        const float u = (x - r) / r, v = (y - r) / r;
        const float d = std::sqrt(u * u + v * v);
        const float billow = fbm(x * 0.16f, y * 0.16f, 56u, 4);
        const float edge = 0.62f + 0.38f * billow;
        float a = 1.0f - smooth01(edge * 0.35f, edge, d);
        a *= 0.55f + 0.45f * billow;
        const int level = static_cast<int>(205 + 50 * clamp01(1.2f - d - 0.3f * v));
        return grey(level, static_cast<int>(255 * clamp01(a)));
    });
}

void paint_sparkle(Sheet& s)
{
    // A four-pointed sparkle with shorter diagonal rays and a round glow.
    const float c = s.w * 0.5f;
    sheet_shade(s, 0, 0, s.w, s.h, SS, [&](float x, float y) {
        const float u = (x - c) / c, v = (y - c) / c;
        const float d = std::sqrt(u * u + v * v);
        auto ray = [&](float along, float across, float len, float width) {
            const float a = std::fabs(along), b = std::fabs(across);
            if (a > len) return 0.0f;
            const float w = width * (1.0f - a / len);
            return w <= 0 ? 0.0f : clamp01(1.0f - b / w) * (1.0f - a / len);
        };
        const float diag_u = (u + v) * 0.70710678f, diag_v = (u - v) * 0.70710678f;
        float a = 0.0f;
        a = std::max(a, ray(u, v, 1.0f, 0.10f));
        a = std::max(a, ray(v, u, 1.0f, 0.10f));
        a = std::max(a, 0.7f * ray(diag_u, diag_v, 0.55f, 0.08f));
        a = std::max(a, 0.7f * ray(diag_v, diag_u, 0.55f, 0.08f));
        const float glow = std::exp(-d * d / 0.045f) * 0.9f + std::exp(-d * d / 0.3f) * 0.35f;
        a = clamp01(a + glow);
        if (d >= 1.0f) a = 0.0f;
        return white_a(a);
    });
}

void paint_light_bar(Sheet& s)
{
    // A vertical bar of light: a bright core in a soft glow, fading out
    // toward both ends (more slowly toward the top).
    const float cx = s.w * 0.5f;
    sheet_shade(s, 0, 0, s.w, s.h, 4, [&](float x, float y) {
        const float dx = (x - cx) / cx;
        const float across = std::exp(-dx * dx / 0.18f) * 0.75f + std::exp(-dx * dx / 0.03f) * 0.25f;
        const float along = smooth01(0.0f, 0.25f * s.h, y) * (1.0f - smooth01(s.h - 10.0f, static_cast<float>(s.h), y));
        return white_a(across * along * (std::fabs(dx) < 1.0f ? 1.0f : 0.0f));
    });
}

void paint_light_shaft(Sheet& s, int x0, int y0, int size)
{
    // A vertical shaft standing on the cell bottom: a narrow white core in a
    // wide soft glow, full at the base, thinning out toward the top.
    const float cx = x0 + size * 0.5f;
    sheet_shade(s, x0, y0, size, size, 4, [&](float x, float y) {
        const float dx = (x - cx) / (size * 0.5f);
        const float h = (y0 + size - y) / size;  // 0 at the bottom, 1 at the top
        const float across = 0.8f * std::exp(-dx * dx / 0.035f) + 0.2f * std::exp(-dx * dx / 0.2f);
        const float along = (1.0f - smooth01(0.35f, 1.0f, h)) * smooth01(0.0f, 0.04f, h);
        return white_a(across * along);
    });
}

void paint_flash_shards(Sheet& s, int x0, int y0, int size, unsigned seed)
{
    // Splinters of a hit flash bursting to the right: long thin spikes fanning
    // out from a point near the cell's left, the longest straight ahead.
    GenRand rnd(seed);
    const float ox = x0 + size * 0.2f, oy = y0 + size * 0.5f;
    const int n = 5 + rnd.below(3);
    for (int i = 0; i < n; ++i) {
        const float spread = (i - (n - 1) * 0.5f) / ((n - 1) * 0.5f);  // -1..1
        const float ang = spread * 0.75f + static_cast<float>(rnd.range(-0.12, 0.12));
        const float len = size * (0.74f - 0.34f * std::fabs(spread)) * static_cast<float>(rnd.range(0.85, 1.0));
        const float start = size * static_cast<float>(rnd.range(0.02, 0.12));
        const float w = size * (0.055f - 0.02f * std::fabs(spread));
        const float ca = std::cos(ang), sa = std::sin(ang);
        const float bx = ox + ca * start, by = oy + sa * start;
        const float tx = ox + ca * (start + len), ty = oy + sa * (start + len);
        const float px = -sa * w, py = ca * w;
        const float mx = bx + ca * len * 0.3f, my = by + sa * len * 0.3f;
        fill_poly(s, {{bx, by}, {mx + px, my + py}, {tx, ty}, {mx - px, my - py}}, grey(i % 2 ? 235 : 255), SS);
    }
    fill_disc(s, ox, oy, size * 0.07f, grey(255), SS);
}
