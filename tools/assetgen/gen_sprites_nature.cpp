// The big painted sprites: the forest's three trees and the sea god. Both are
// tinted when drawn, so they are painted in light tones (the trees in greens
// and browns, the god in greys) with strong shading for their form.
#include <algorithm>
#include <cmath>

#include "gen_sprites.h"

namespace {

Color rgb(int r, int g, int b, int a = 255)
{
    return Color{static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b),
                 static_cast<unsigned char>(a)};
}

// A round clump of leaves: centre and radius in sheet texels. The radius must be above zero, since
// paint_foliage divides by it.
struct Blob3 {
    float x, y, r;
};

// Foliage: the union of round clumps, shaded as spheres lit from the upper
// left, broken up by noise and quantised into four greens: crisp pixel art.
void paint_foliage(Sheet& s, const std::vector<Blob3>& clumps, unsigned seed)
{
    const Color tones[4] = {rgb(28, 74, 40), rgb(52, 120, 48), rgb(96, 168, 64), rgb(160, 212, 96)};
    // The box starts inside out so that the first clump sets all four sides; with no clumps the
    // loops below run zero times.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Blob3& b : clumps) {
        x0 = std::min(x0, b.x - b.r);
        y0 = std::min(y0, b.y - b.r);
        x1 = std::max(x1, b.x + b.r);
        y1 = std::max(y1, b.y + b.r);
    }
    for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y)
        for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            float best = -1, nx = 0, ny = 0, nz = 0;
            for (const Blob3& b : clumps) {
                const float dx = (px - b.x) / b.r, dy = (py - b.y) / b.r;
                const float d2 = dx * dx + dy * dy;
                const float n = fbm(px * 0.35f, py * 0.35f, seed, 2);
                // Noise eats into the outline to make it ragged: at n = 0.5 the limit is 0.825,
                // about 0.91 of the radius.
                if (d2 > 1.0f - 0.35f * n) continue;
                // the clump nearer the top wins where clumps overlap
                const float h = std::sqrt(std::max(0.0f, 1.0f - d2)) * b.r - b.y * 0.02f;
                // h is the height of the clump's dome here, less 0.02 per texel of its y, so of
                // two equal domes 50 texels apart the upper one leads by 1. The winner's normal is
                // kept for the lighting.
                if (h > best) {
                    best = h;
                    nx = dx;
                    ny = dy;
                    nz = std::sqrt(std::max(0.0f, 1.0f - d2));
                }
            }
            // Negative means no clump claimed the texel, or its dome was too low there: a clump at
            // y = 100 paints only where it is at least 2 texels high.
            if (best < 0) continue;
            float lit = -0.55f * nx - 0.6f * ny + 0.58f * nz;
            lit += (fbm(px * 0.5f, py * 0.5f, seed + 7u, 3) - 0.5f) * 0.7f;
            // Cuts the light into four bands. A surface facing the viewer has lit = 0.58 before
            // noise, which gives 2.4 and so tone 2; the clamp keeps strong noise inside the table.
            const int tone = std::clamp(static_cast<int>(std::floor((lit + 0.35f) * 2.6f)), 0, 3);
            sheet_put(s, x, y, tones[tone]);
        }
}

// Paints a tapering limb with round ends from (bx, by) with radius r0 to (tx, ty) with radius r1.
// The ends must differ, because the projection divides by the squared length.
void paint_trunk(Sheet& s, float bx, float by, float tx, float ty, float r0, float r1)
{
    const Color dark = rgb(64, 42, 28), mid = rgb(104, 70, 42), light = rgb(146, 104, 64);
    const float m = std::max(r0, r1);
    for (int y = static_cast<int>(std::min(by, ty) - m); y <= static_cast<int>(std::max(by, ty) + m); ++y)
        for (int x = static_cast<int>(std::min(bx, tx) - m); x <= static_cast<int>(std::max(bx, tx) + m); ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float dx = tx - bx, dy = ty - by, l2 = dx * dx + dy * dy;
            // Finds the nearest point on the axis; clamping t to the ends is what rounds them off.
            const float t = clamp01(((px - bx) * dx + (py - by) * dy) / l2);
            const float qx = bx + dx * t, qy = by + dy * t;
            const float r = r0 + (r1 - r0) * t;
            // Positive lies to the left of an axis running upwards, so limbs given base first are
            // dark on the left and light on the right. Swapping the ends swaps the shading.
            const float side = ((px - qx) * dy - (py - qy) * dx) / std::sqrt(l2);  // signed distance across
            if (std::hypot(px - qx, py - qy) > r) continue;
            const float u = side / r;  // -1..1 across the trunk
            const Color c = u > 0.35f ? dark : (u < -0.3f ? light : mid);
            // A fixed pattern darkens one texel in eleven along any row, as bark grain.
            sheet_put(s, x, y, ((x * 7 + y * 3) % 11 == 0) ? dark : c);
        }
}

void paint_broadleaf(Sheet& s, int x0)
{
    const float c = x0 + 64.0f;
    paint_trunk(s, c, 127, c + 1, 70, 5.5f, 3.5f);
    paint_trunk(s, c, 92, c - 16, 66, 2.5f, 1.5f);
    paint_trunk(s, c + 1, 86, c + 18, 62, 2.5f, 1.5f);
    // Leaves follow the trunk and both boughs, so they hide the upper ends of the wood.
    paint_foliage(s,
                  {{c - 26, 62, 17}, {c + 26, 60, 18}, {c - 10, 40, 21}, {c + 12, 38, 21}, {c, 22, 17},
                   {c - 30, 44, 13}, {c + 32, 42, 13}, {c, 58, 20}, {c - 16, 70, 12}, {c + 18, 72, 12}},
                  621u);
}

void paint_conifer(Sheet& s, int x0)
{
    const float c = x0 + 64.0f;
    paint_trunk(s, c, 127, c, 96, 4.5f, 3.5f);
    // tiers from the bottom up, each a fan of clumps, smaller toward the top
    std::vector<Blob3> clumps;
    for (int tier = 0; tier < 7; ++tier) {
        // Tier 0 sits at y = 106 with w = 46, tier 6 at y = 22 with w = 10, which gives the cone.
        const float y = 106 - tier * 14.0f, w = 46 - tier * 6.0f;
        for (int k = -4; k <= 4; ++k) {
            const float a = std::fabs(static_cast<float>(k));
            const float r = 10.5f - tier * 0.9f - a * 0.8f;
            // Drops clumps too small to read. In practice that is the outermost pair of the top
            // tier, whose radius would be 1.9.
            if (r > 2.5f) clumps.push_back({c + k * w / 4.6f, y + a * 2.2f, r});  // branch tips droop
        }
    }
    clumps.push_back({c, 10, 5});
    paint_foliage(s, clumps, 622u);
}

void paint_poplar(Sheet& s, int x0)
{
    const float c = x0 + 64.0f;
    paint_trunk(s, c, 127, c, 100, 4.0f, 3.0f);
    std::vector<Blob3> clumps;
    for (int i = 0; i < 9; ++i) {
        const float y = 100 - i * 10.5f;
        // Half a sine wave makes the spindle shape: about 8.6 at both ends and 19 at i = 4.
        const float w = 15.0f * std::sin((i + 1) / 10.0f * 3.14159f) + 4;
        clumps.push_back({c - w * 0.45f, y, w * 0.75f});
        // The right clump sits 4 texels higher than the left, so the pairs don't line up in rows.
        clumps.push_back({c + w * 0.45f, y - 4, w * 0.75f});
    }
    paint_foliage(s, clumps, 623u);
}

}  // namespace

void paint_trees(Sheet& s)
{
    // One 128-texel cell per tree. The tree painters centre themselves at x0 + 64 and have y fixed
    // for a 128-texel height.
    paint_broadleaf(s, 0);
    paint_conifer(s, 128);
    paint_poplar(s, 256);
}

// --- the sea god ---------------------------------------------------------------------

namespace {

// Paints a layer of the god: every texel where `inside` holds gets a grey
// level from the shading function, anti-aliased at the edges.
void god_layer(Sheet& s, int x0, int y0, int x1, int y1, const std::function<float(float, float)>& coverage,
               const std::function<int(float, float)>& level)
{
    // Takes corners, while sheet_shade wants a width and height. level is called only where
    // coverage is above zero, so shading functions may rely on being inside their shape.
    sheet_shade(s, x0, y0, x1 - x0, y1 - y0, 3, [&](float x, float y) {
        const float c = coverage(x, y);
        if (c <= 0) return Color{0, 0, 0, 0};
        return grey(level(x, y), static_cast<int>(255 * clamp01(c)));
    });
}

float ellipse_in(float x, float y, float cx, float cy, float rx, float ry)
{
    // A plain 1 or 0, with the outline itself counted as inside.
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1.0f ? 1.0f : 0.0f;
}

// Scaly skin: a base level with a light from above and a fine pattern.
int skin(float x, float y, float base, float light_y)
{
    const float scale_pat = std::fabs(std::sin(x * 0.9f + std::sin(y * 0.55f) * 1.5f) * std::sin(y * 0.9f));
    const float n = fbm(x * 0.12f, y * 0.12f, 24u, 3);
    // The light adds 40 at light_y and above and fades to nothing 140 texels lower; the scale
    // pattern takes off up to 22. With base 160 and light_y 120, y = 190 gives 180 before noise
    // and scales.
    const float v = base + 40 * (1.0f - clamp01((y - light_y) / 140.0f)) + 30 * (n - 0.5f) - 22 * scale_pat;
    return static_cast<int>(std::clamp(v, 40.0f, 250.0f));
}

}  // namespace

// Painted from back to front: wings, arms, torso, beard, head, eyes. Later layers hide the joins
// of earlier ones, such as the beard's roots under the head, so the order matters. Coordinates are
// fixed for a sheet of 128 by 256.
void paint_dagon(Sheet& s)
{
    const float cx = 64.0f;
    // wings: two ribbed bat wings fanning out behind the shoulders
    for (int side = -1; side <= 1; side += 2) {
        auto wing = [&](float x, float y) {
            // Multiplying by side folds both halves onto one, so a single formula draws mirrored
            // wings.
            const float wx = (x - cx) * side;  // outward
            if (wx < 14 || y < 36 || y > 150) return 0.0f;
            const float top = 150 - (wx - 14) * 2.1f;               // leading edge rising outward
            const float scallop = 8 * std::fabs(std::sin((wx - 14) * 0.16f));
            const float bottom = 140 - (wx - 14) * 0.35f - scallop;  // scalloped trailing edge
            // At wx = 34 the wing runs from y = 108 down to about 132. Close to the body top lies
            // below bottom, so nothing is painted there.
            return (y >= std::max(top, 36.0f) && y <= bottom && wx <= 63) ? 1.0f : 0.0f;
        };
        god_layer(s, 0, 30, 128, 156, wing, [&](float x, float y) {
            const float wx = (x - cx) * side;
            // Ribs fan out from a point near the shoulder, where the sine crosses zero about every
            // 26 degrees. The sixth power in the next line narrows them to thin bright lines.
            const float ribs = std::fabs(std::sin(std::atan2(y - 150, wx - 10) * 7.0f));
            return static_cast<int>(95 + 60 * std::pow(1 - ribs, 6.0f) + 20 * fbm(x * 0.1f, y * 0.1f, 30u, 2));
        });
    }
    // arms raised beside the head, elbows out, clawed hands open
    auto capsule_in = [](float x, float y, float ax, float ay, float bx, float by, float ra, float rb) {
        const float dx = bx - ax, dy = by - ay;
        const float t = clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
        return std::hypot(x - (ax + dx * t), y - (ay + dy * t)) <= ra + (rb - ra) * t ? 1.0f : 0.0f;
    };
    for (int side = -1; side <= 1; side += 2) {
        // Shoulder, elbow and hand. The elbow is the farthest out, 58 against 40 and 50.
        const float sx = cx + side * 40.0f, sy = 134, ex = cx + side * 58.0f, ey = 112, hx = cx + side * 50.0f, hy = 68;
        god_layer(s, 0, 40, 128, 160,
                  [&](float x, float y) {
                      // Taking the larger coverage merges the upper arm and forearm, and then the
                      // claws, into one shape, so no seam is shaded between them.
                      float c = std::max(capsule_in(x, y, sx, sy, ex, ey, 10, 8), capsule_in(x, y, ex, ey, hx, hy, 7.5f, 5.5f));
                      for (int k = -1; k <= 1; ++k)  // claws
                          c = std::max(c, capsule_in(x, y, hx, hy, hx + k * 6.0f - side * 2.0f, hy - 15 + std::abs(k) * 3.0f, 2.6f, 0.6f));
                      return c;
                  },
                  [&](float x, float y) { return skin(x, y, 150 - 30 * ((x - cx) * side > 52), 60); });
    }
    // torso and shoulders
    god_layer(s, 0, 110, 128, 256,
              [&](float x, float y) {
                  if (ellipse_in(x, y, cx, 142, 50, 26) > 0) return 1.0f;
                  // The flanks narrow towards the bottom: 40 at y = 150, about 28.5 at the last
                  // row.
                  const float half = 40 - (y - 150) * 0.11f;
                  return (y >= 142 && std::fabs(x - cx) <= half) ? 1.0f : 0.0f;
              },
              [&](float x, float y) {
                  int v = skin(x, y, 160, 120);
                  // Ridges fall every 14 texels from y = 167. They stop 26 from the centre and the
                  // darker flanks begin past 30, so a texel gets one of the two reductions, not
                  // both.
                  if (y > 160 && std::fabs(std::fmod(y - 160, 14.0f) - 7) < 1.2f && std::fabs(x - cx) < 26) v -= 45;  // belly ridges
                  if (std::fabs(x - cx) > 30) v -= 25;
                  return v;
              });
    // face tentacles: a writhing beard
    for (int i = 0; i < 7; ++i) {
        const float bx = cx - 21 + i * 7.0f;
        // Lengths vary with the sine so that the tips don't line up; the middle tentacle gets 14
        // more.
        const float len = 52 + 14 * std::sin(i * 1.7f) + (i == 3 ? 14 : 0);
        const float phase = i * 0.9f;
        god_layer(s, 20, 86, 108, 186,
                  [&](float x, float y) {
                      const float t = (y - 92) / len;
                      if (t < 0 || t > 1) return 0.0f;
                      // The sway and the outward drift both scale with t, so the root stays put at
                      // bx and the tip moves most.
                      const float px = bx + 6 * std::sin(t * 5.0f + phase) * t + (bx - cx) * 0.3f * t;
                      const float r = 4.2f - 3.0f * t;
                      return std::fabs(x - px) <= r ? 1.0f : 0.0f;
                  },
                  [&](float x, float y) {
                      const float t = (y - 92) / len;
                      // Must match the centre line and radius in the coverage function above, or
                      // the shading slides off the tentacle.
                      const float px = bx + 6 * std::sin(t * 5.0f + phase) * t + (bx - cx) * 0.3f * t;
                      const float u = (x - px) / (4.2f - 3.0f * t);
                      return static_cast<int>(200 - 70 * u - 60 * t + 8 * std::sin(y * 1.3f));
                  });
    }
    // the head: a tall dome, lit from above
    god_layer(s, 20, 10, 108, 108,
              [&](float x, float y) { return ellipse_in(x, y, cx, 60, 31, 46); },
              [&](float x, float y) {
                  const float u = (x - cx) / 31, v = (y - 60) / 46;
                  // The depth of a dome over the ellipse; max keeps the root real at samples where
                  // rounding takes the value below zero.
                  const float nz = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
                  const float lit = clamp01(-0.3f * u - 0.55f * v + 0.75f * nz);
                  const float n = fbm(x * 0.15f, y * 0.15f, 25u, 3);
                  // Furrows are confined to the brow, above y = 70.
                  const float furrow = std::fabs(std::sin(x * 0.35f + std::sin(y * 0.08f) * 2)) < 0.12f && y < 70 ? 35 : 0;
                  return static_cast<int>(std::clamp(90 + 150 * lit + 30 * (n - 0.5f) - furrow, 40.0f, 245.0f));
              });
    // brow ridge and glowing eyes
    for (int side = -1; side <= 1; side += 2) {
        const float ex = cx + side * 13.0f, ey = 74.0f;
        // Socket, eye, pupil and brow are stacked in this order, each over the last.
        fill_ellipse(s, ex, ey, 9.5f, 6.0f, grey(45), 4);
        fill_ellipse(s, ex, ey, 6.5f, 3.4f, grey(255), 4);
        fill_ellipse(s, ex + side * 0.5f, ey, 1.4f, 3.0f, grey(120), 4);
        // The side terms tilt the ridges so that their inner ends sit 5 texels lower than the
        // outer ones, giving a scowl on both sides.
        fill_capsule(s, ex - 9, ey - 8 + side * 2.5f, ex + 9, ey - 8 - side * 2.5f, 2.2f, grey(70), 4);
    }
}
