// Scene pictures: landscapes, sky, sea and the fight arena.
#include <algorithm>
#include <cmath>

#include "gen_pictures_draw.h"

using namespace pic;

namespace {

constexpr float kTau = 6.2831853f;

// Wrapped horizontal distance on a strip `period` wide.
float wrap_dx(float dx, float period)
{
    dx = std::fmod(dx, period);
    if (dx > period * 0.5f) dx -= period;
    if (dx < -period * 0.5f) dx += period;
    return dx;
}

// --- dunes ---------------------------------------------------------------------------

struct Dune {
    float x, top, left_slope, right_slope;
};

// One 256 x 64 strip of dunes at rows y0..y0+63: sharp crests with a sunlit
// windward face and a shadowed slip face, rippled, transparent sky above.
// Seamless across its width.
void dune_strip(Canvas& c, int y0, const std::vector<Dune>& dunes, uint32_t seed)
{
    const int W = c.w;
    auto ridge = [&](float x, int* which) {
        float best = 1e9f;
        int idx = 0;
        for (size_t i = 0; i < dunes.size(); ++i) {
            // A long curved windward back and a steep, nearly straight slip
            // face; the nearest of the dune's wrapped copies counts.
            float y = 1e9f;
            for (int copy = -1; copy <= 1; ++copy) {
                const float dx = x - dunes[i].x + copy * static_cast<float>(W);
                y = std::min(y, dunes[i].top + (dx < 0 ? std::pow(-dx, 1.45f) * dunes[i].left_slope
                                                       : std::pow(dx, 1.1f) * dunes[i].right_slope));
            }
            if (y < best) {
                best = y;
                idx = static_cast<int>(i);
            }
        }
        // A little periodic wobble so the crests are not ruler straight.
        best += 2.5f * fbm(x / 32.0f, 0.5f, W / 32, 0, 3, seed);
        if (which) *which = idx;
        return best;
    };
    const RGBA crest = rgb(255, 226, 164), lit = rgb(244, 170, 92), base = rgb(214, 128, 66);
    const RGBA shade = rgb(146, 70, 52), deep = rgb(104, 46, 48);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < W; ++x) {
            int who = 0;
            const float r = ridge(x + 0.5f, &who);
            const float r1 = ridge(x + 1.5f, nullptr), r0 = ridge(x - 0.5f, nullptr);
            const float slope = (r1 - r0) * 0.5f;
            const float d = (r - (y + 0.5f)) / std::sqrt(1 + slope * slope);  // > 0 above the sand
            const float k = cover(d);
            if (k <= 0) continue;
            const Dune& du = dunes[who];
            const float dx = wrap_dx(x + 0.5f - du.x, static_cast<float>(W));
            const float below = y + 0.5f - r;  // depth under the surface
            // The slip face: right of the crest line, which leans as it descends.
            const float edge = dx - below * 0.7f;
            const float sh = smooth(-1.0f - below * 0.15f, 1.0f + below * 0.15f, edge) * (1 - 0.75f * smooth(4, 26, below));
            const float depth = clamp01(below / 30.0f);
            RGBA sun = mix(crest, lit, smooth(0, 6, below));
            sun = mix(sun, base, depth);
            RGBA dark = mix(shade, deep, depth * 0.8f);
            RGBA col = mix(sun, dark, sh);
            // Wind ripples, finer and fainter in the shadow.
            const float rip = std::sin((x * 0.55f + y * 1.3f + 6 * fbm(x / 16.0f, y / 16.0f, W / 16, 0, 2, seed + 7)) *
                                       kTau / 6.0f);
            const float amt = 0.05f * (1 - 0.6f * sh) * smooth(2, 8, below);
            col = rip > 0 ? mix(col, grey(1), amt * rip) : mix(col, rgb(60, 20, 20), -amt * rip);
            // Grain.
            col = mix(col, grey(hash01(x, y + y0, seed) > 0.5f ? 1.0f : 0.0f), 0.025f);
            c.blend(x, y0 + y, col, k);
        }
}

// --- clouds ----------------------------------------------------------------------------

struct Puff {
    float x, y, r;
};

// Heaps of round puffs on flat bases, wrapped across the width, with noisy
// edges and light from above. `bank_below` fills everything under `bank_y`
// (a cloud sea). `tint_top`/`tint_bottom` are the lit and shaded colours.
void cloud_field(Canvas& c, const std::vector<Puff>& puffs, float base_fade, float bank_y, RGBA lit_col,
                 RGBA shade_col, uint32_t seed, float edge_noise)
{
    const int W = c.w, H = c.h;
    std::vector<float> dens(static_cast<size_t>(W) * H, 0.0f), top_of(static_cast<size_t>(W) * H, 0.0f);
    for (const Puff& p : puffs) {
        const int y0 = std::max(0, static_cast<int>(p.y - p.r - 2)), y1 = std::min(H - 1, static_cast<int>(p.y + p.r + 2));
        for (int y = y0; y <= y1; ++y)
            for (int dxi = static_cast<int>(-p.r - 2); dxi <= static_cast<int>(p.r + 2); ++dxi) {
                const int x = ((static_cast<int>(p.x) + dxi) % W + W) % W;
                const float dx = wrap_dx(x + 0.5f - p.x, static_cast<float>(W)), dy = y + 0.5f - p.y;
                const float q = 1 - (dx * dx + dy * dy) / (p.r * p.r);
                if (q <= 0) continue;
                float& dv = dens[static_cast<size_t>(y) * W + x];
                if (q > dv) {
                    dv = q;
                    // How high inside this puff: 0 at its top, 1 at its bottom.
                    top_of[static_cast<size_t>(y) * W + x] = clamp01((dy + p.r) / (2 * p.r));
                }
            }
    }
    const int cell = 16;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float d = dens[static_cast<size_t>(y) * W + x];
            if (bank_y >= 0 && y > bank_y) d = std::max(d, clamp01((y - bank_y) / 24.0f));
            const float n = fbm(x / static_cast<float>(cell), y / static_cast<float>(cell), W / cell, 0, 4, seed);
            // Noise only erodes and billows the cloud itself, never the clear sky.
            const float dn = d > 0 ? d + edge_noise * n * smooth(0.0f, 0.2f, d) : 0.0f;
            float a = smooth(0.08f, 0.3f, dn);
            if (base_fade > 0) a *= 1 - smooth(H - base_fade, static_cast<float>(H), y + 0.5f);
            if (a <= 0) continue;
            // Shade: darker low in each puff and where more cloud lies above.
            const float above = dens[static_cast<size_t>(std::max(0, y - 10)) * W + x];
            float s = 0.55f * top_of[static_cast<size_t>(y) * W + x] + 0.35f * clamp01(above * 1.4f) - 0.25f * n;
            if (bank_y >= 0 && y > bank_y) s = std::max(s, clamp01((y - bank_y) / 60.0f) * 0.9f);
            // Bright rims at the thin edges.
            const float rim = 1 - smooth(0.1f, 0.35f, dn);
            RGBA col = mix(lit_col, shade_col, clamp01(s));
            col = mix(col, lit_col, 0.6f * rim);
            c.blend(x, y, col, a);
        }
}

// Clusters of puffs forming cumulus heaps along a base line.
void heap(std::vector<Puff>& out, GenRand& r, float cx, float base, float width, float height)
{
    const int n = 4 + static_cast<int>(width / 10);
    for (int i = 0; i < n; ++i) {
        const float t = (i + 0.5f) / n * 2 - 1;  // -1..1 across the heap
        const float hump = 1 - t * t;
        const float rad = (0.35f + 0.65f * hump) * height * r.range(0.55, 0.8);
        out.push_back({cx + t * width * 0.5f + static_cast<float>(r.range(-3, 3)), base - rad * 0.55f, rad});
    }
    // A second, higher row of billows on the middle.
    for (int i = 0; i < n / 2; ++i) {
        const float t = (i + 0.5f) / (n / 2) * 1.2f - 0.6f;
        const float rad = height * r.range(0.35, 0.55) * (1 - t * t);
        out.push_back({cx + t * width * 0.5f, base - height * 0.45f - rad * 0.4f, rad});
    }
}

// --- island ----------------------------------------------------------------------------

// Signed distance (texels) to the island's coast on the shared 512 x 512 plane.
float island_sd(float x, float y)
{
    const float dx = x - 256, dy = y - 256;
    const float ang = std::atan2(dy, dx);
    const float dist = std::sqrt(dx * dx + dy * dy);
    float r = 236;
    r += 7 * std::cos(2 * ang + 0.6f) + 5 * std::cos(3 * ang + 2.1f) + 3.5f * std::cos(5 * ang + 4.0f) +
         2.5f * std::cos(7 * ang + 1.0f);
    const float u = (ang + 3.14159265f) / kTau;  // 0..1 around the coast
    r += 4 * fbm(u * 24, 0.5f, 24, 0, 3, 4242);
    // Two small bays.
    r -= 12 * std::exp(-std::pow(wrap_dx(u - 0.31f, 1.0f) / 0.025f, 2));
    r -= 9 * std::exp(-std::pow(wrap_dx(u - 0.77f, 1.0f) / 0.02f, 2));
    r = std::min(r, 249.0f);
    return dist - r;
}

Field island_field()
{
    return make_field(512, 512, island_sd);
}

}  // namespace

// The desert: two seamless dune strips 256 wide (rows 0..63 and 64..127).
Blob gen_t_desert()
{
    Canvas c(256, 128);
    dune_strip(c, 0, {{20, 12, 0.03f, 0.62f}, {108, 22, 0.025f, 0.5f}, {150, 30, 0.05f, 0.7f}, {196, 9, 0.028f, 0.66f}},
               25);
    dune_strip(c, 64,
               {{50, 16, 0.03f, 0.6f}, {92, 27, 0.05f, 0.72f}, {140, 8, 0.022f, 0.58f}, {178, 24, 0.04f, 0.5f},
                {236, 14, 0.03f, 0.64f}},
               52);
    return c.png();
}

// Sky clouds of the island: white heaps along the bottom (the horizon),
// drawn at scale 3 and repeated every 256 texels.
Blob gen_t_clouds()
{
    Canvas c(256, 128);
    GenRand r(23);
    std::vector<Puff> puffs;
    heap(puffs, r, 30, 118, 70, 34);
    heap(puffs, r, 112, 122, 56, 26);
    heap(puffs, r, 186, 116, 84, 44);
    heap(puffs, r, 246, 121, 40, 20);
    heap(puffs, r, 70, 70, 36, 14);
    heap(puffs, r, 160, 52, 28, 10);
    heap(puffs, r, 224, 78, 30, 12);
    cloud_field(c, puffs, 6, -1, rgb(255, 255, 255), rgb(176, 190, 222), 230, 0.35f);
    return c.png();
}

// The fight's cloud band: a white cloud sea in the lower part of 1024 x 256,
// transparent above, repeated horizontally and tinted at draw time.
Blob gen_t_smash_clouds2()
{
    Canvas c(1024, 256);
    GenRand r(55);
    std::vector<Puff> puffs;
    for (int i = 0; i < 14; ++i) {
        const float x = i * 1024.0f / 14 + static_cast<float>(r.range(-20, 20));
        heap(puffs, r, x, static_cast<float>(r.range(190, 215)), static_cast<float>(r.range(80, 130)),
             static_cast<float>(r.range(40, 80)));
    }
    cloud_field(c, puffs, 0, 200, grey(1), grey(0.55f), 550, 0.3f);
    return c.png();
}

// The island, three registered layers on one 96-unit plane: the silhouette
// (white, drawn olive over the grass and as surf rings under it), the grass
// plate masked to it, and the sand at its edge.
Blob gen_t_vexpo_logo()
{
    const Field f = island_field();
    Canvas c(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const float d = f.at(x, y);
            const float k = cover(d);
            if (k <= 0) continue;
            // Solid near the coast (the surf rings show that band); inside,
            // meadow patches let the grass plate through.
            const float m = fbm(x / 48.0f, y / 48.0f, 0, 0, 4, 5050);
            const float inner = smooth(-10, -30, d);
            const float alpha = lerp(1.0f, clamp01(0.62f + 0.7f * m), inner);
            const float v = lerp(1.0f, clamp01(0.85f + 0.3f * fbm(x / 20.0f, y / 20.0f, 0, 0, 3, 5051)), inner);
            c.blend(x, y, grey(v, alpha), k);
        }
    return c.png();
}

Blob gen_t_grass()
{
    const Field f = island_field();
    Canvas c(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const float k = cover(f.at(x, y));
            if (k <= 0) continue;
            // Blades: fine streaky noise over soft clumps.
            const float clump = fbm(x / 24.0f, y / 24.0f, 0, 0, 3, 3030);
            const float blade = hash01(x, y / 2, 3031) * 0.6f + hash01(x / 2, y, 3032) * 0.4f;
            const float v = clamp01(0.8f + 0.14f * clump + 0.12f * (blade - 0.5f));
            c.blend(x, y, grey(v), k);
        }
    return c.png();
}

Blob gen_t_shoreline()
{
    const Field f = island_field();
    Canvas c(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const float d = f.at(x, y);
            const float k = cover(d);
            if (k <= 0 || d < -30) continue;
            // Sand reaches a ragged 12..22 texels in from the water.
            const float reach = 16 + 6 * fbm(x / 18.0f, y / 18.0f, 0, 0, 3, 5454);
            const float a = 1 - smooth(reach - 5, reach, -d);
            if (a <= 0) continue;
            const float wet = smooth(-6, -1, d);
            RGBA col = mix(rgb(240, 222, 170), rgb(196, 166, 118), wet);
            col = mix(col, grey(hash01(x, y, 5455) > 0.5f ? 1.0f : 0.3f), 0.04f);
            // Foam on the waterline.
            const float foam = smooth(-3.0f, -1.0f, d) * (0.65f + 0.35f * fbm(x / 6.0f, y / 6.0f, 0, 0, 2, 5456));
            col = mix(col, grey(1), clamp01(foam));
            c.blend(x, y, col, a * k);
        }
    return c.png();
}

// The sea: an 8 x 8 tile, tiled 64 x 64 into the water texture.
Blob gen_i_water()
{
    Canvas c(8, 8);
    const RGBA deep = rgb(14, 84, 170), mid = rgb(26, 110, 200), light = rgb(70, 152, 230), crest = rgb(170, 214, 250);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const float v = 0.5f + 0.3f * std::sin(kTau * (x + 2 * y) / 8) + 0.2f * std::sin(kTau * (3 * x - y) / 8);
            const RGBA col = v > 0.9f ? crest : v > 0.62f ? light : v > 0.3f ? mid : deep;
            c.set(x, y, col);
        }
    return c.png();
}

// --- the fight arena --------------------------------------------------------------

namespace {

// A floating platform, light and cool, its walking surface on texel row 5.
void platform(Canvas& c, float x0, float x1, float surface, float body, float keel, float taper)
{
    const float cx = (x0 + x1) * 0.5f;
    const float half = (x1 - x0) * 0.5f;
    // Deck: a rounded slab from the surface down `body` rows.
    const Field deck = make_field(c.w, c.h, [&](float x, float y) {
        return sd_box(x, y, cx, surface + body * 0.5f - 1, half - 1, body * 0.5f + 1, 3);
    });
    // Keel: a tapering underside.
    const Field hull = make_field(c.w, c.h, [&](float x, float y) {
        return sd_polygon(x, y, {{x0 + 4, surface + body - 2}, {x1 - 4, surface + body - 2},
                                 {x1 - 4 - taper, surface + body + keel}, {x0 + 4 + taper, surface + body + keel}}) -
               1.5f;
    });
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float kh = cover(hull.at(x, y));
            if (kh > 0) {
                const float t = clamp01((y - surface - body) / std::max(1.0f, keel));
                RGBA col = mix(rgb(84, 88, 156), rgb(36, 38, 96), t);
                // Vertical ribs.
                if (static_cast<int>(x - x0) % 24 < 2) col = mix(col, rgb(24, 26, 70), 0.4f);
                c.blend(x, y, col, kh * std::pow(1 - t, 1.3f));
            }
            const float kd = cover(deck.at(x, y));
            if (kd <= 0) continue;
            const float t = clamp01((y - surface) / body);
            RGBA col = ramp({{0.0f, rgb(255, 255, 255)}, {0.14f, rgb(206, 228, 255)}, {0.3f, rgb(150, 160, 222)},
                             {1.0f, rgb(92, 96, 166)}},
                            t);
            // Panel seams and bolts.
            const int px = static_cast<int>(x - x0);
            if (px % 32 == 0 && t > 0.3f) col = mix(col, rgb(70, 76, 140), 0.6f);
            if (px % 32 == 16 && static_cast<int>(y - surface) == static_cast<int>(body * 0.65f))
                col = mix(col, grey(1), 0.7f);
            c.blend(x, y, col, kd);
        }
    // A glowing strip under the lip.
    const Field strip = make_field(c.w, c.h, [&](float x, float y) {
        return sd_segment(x, y, x0 + 6, surface + body * 0.45f, x1 - 6, surface + body * 0.45f, 0.6f);
    });
    glow(c, strip, rgb(120, 230, 255, 0.6f), 2.0f, 1.0f, true);
    paint(c, strip, rgb(200, 250, 255));
    // Nothing above the deck: fighters stand on row `surface`.
    c.mask_alpha([&](int, int y) { return y < surface - 1 ? 0.0f : 1.0f; });
}

}  // namespace

Blob gen_t_platform_l()
{
    Canvas c(512, 64);
    platform(c, 0, 512, 4, 20, 38, 18);
    return c.png();
}

Blob gen_t_platform_s()
{
    Canvas c(128, 48);
    platform(c, 0, 128, 4, 14, 26, 34);
    return c.png();
}

// The stage picture of the fighting game's menu: a small view of the arena
// (night sky, cloud bands, the dot board and the three platforms).
Blob gen_t_zorb_01()
{
    const int W = 685, H = 259;
    Canvas c(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) c.set(x, y, mix(rgb(24, 27, 78), rgb(46, 46, 128), y / static_cast<float>(H)));
    // Stars.
    GenRand r(40);
    for (int i = 0; i < 90; ++i) {
        const float x = static_cast<float>(r.range(0, W)), y = static_cast<float>(r.range(0, 150));
        const float s = static_cast<float>(r.range(0.4, 1.3));
        const float a = 1 - y / 160;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                c.add(static_cast<int>(x) + dx, static_cast<int>(y) + dy, grey(1), a * std::exp(-d * d / (s * s)));
            }
    }
    // The dot board with a few letters lit.
    static const char* glyphs[6][5] = {{".XXX.", "X....", "X.XXX", "X...X", ".XXX."},
                                       {"XXXX.", "X...X", "XXXX.", "X..X.", "X...X"},
                                       {"XXXXX", "X....", "XXXX.", "X....", "XXXXX"},
                                       {"XXXXX", "X....", "XXXX.", "X....", "XXXXX"},
                                       {"XXXXX", "..X..", "..X..", "..X..", "..X.."},
                                       {"XXXXX", "...X.", "..X..", ".X...", "XXXXX"}};
    auto lit_at = [&](int lr, int lc) {
        if (lr < 0 || lr >= 5 || lc < 0 || lc >= 36 || lc % 6 == 5) return false;
        return glyphs[lc / 6][lr][lc % 6] == 'X';
    };
    for (int row = 0; row < 14; ++row)
        for (int col = 0; col < 96; ++col) {
            const float x = 12 + col * 7.0f, y = 40 + row * 7.0f + 6 * std::sin(col * 0.2f);
            bool on = false;
            const int lr = row - 4, lc = col - 30;
            on = lit_at(lr, lc);
            const RGBA dot = on ? rgb(77, 167, 200, 0.95f) : grey(1, 0.12f);
            const float rad = on ? 2.2f : 1.6f;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const float d = std::hypot(dx + 0.5f - (x - std::floor(x)), dy + 0.5f - (y - std::floor(y)));
                    c.blend(static_cast<int>(x) + dx, static_cast<int>(y) + dy, dot, cover(d - rad));
                }
        }
    // Cloud bands, far to near.
    const RGBA cloud = rgb(78, 86, 201);
    for (int layer = 0; layer < 3; ++layer) {
        Canvas band(W, H);
        GenRand lr(400 + layer);
        std::vector<Puff> puffs;
        const float base = 150 + layer * 34.0f;
        for (int i = 0; i < 8; ++i)
            heap(puffs, lr, i * W / 8.0f + static_cast<float>(lr.range(0, 40)), base + static_cast<float>(lr.range(0, 10)),
                 static_cast<float>(lr.range(60, 110)), static_cast<float>(lr.range(20, 40)));
        const float v = 0.75f + 0.12f * layer;
        cloud_field(band, puffs, 0, base + 6, mix(cloud, grey(1), 0.2f * v), mix(cloud, rgb(20, 20, 60), 0.45f),
                    4000 + layer, 0.3f);
        c.over(band);
    }
    // Platforms: the floor and the two ledges (the arena scaled by 0.446).
    Canvas deck(W, H);
    platform(deck, -4, W + 4, 238, 14, 0, 0);
    platform(deck, 98, 269, 104, 8, 14, 16);
    platform(deck, 473, 644, 104, 8, 14, 16);
    c.over(deck);
    // Two fighters, orange and cyan, facing each other on the floor.
    const RGBA fighters[2] = {rgb(255, 161, 0), rgb(22, 230, 255)};
    const float fx[2] = {250, 430};
    for (int k = 0; k < 2; ++k) {
        const Field body = make_field(W, H, [&](float x, float y) {
            const float torso = sd_box(x, y, fx[k], 226, 5, 8, 3);
            const float head = sd_circle(x, y, fx[k] + (k ? -1.0f : 1.0f), 213, 5);
            const float legs = std::min(sd_segment(x, y, fx[k] - 3, 232, fx[k] - 5, 238, 2),
                                        sd_segment(x, y, fx[k] + 3, 232, fx[k] + 5, 238, 2));
            return std::min(torso, std::min(head, legs));
        });
        glow(c, body, fighters[k], 3, 0.6f, true);
        paint(c, body, mix(fighters[k], grey(1), 0.3f));
    }
    return c.png();
}
