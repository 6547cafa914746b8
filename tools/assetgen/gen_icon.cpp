// The program's icon for desktop menus: a little television with two rabbit-ear
// antennae, its screen glowing green with scan lines and the title on it.
// Drawn on a 256-unit square scaled to the size asked for, so every size is
// drawn, not resampled; below 64 pixels the title would be a smudge and is
// left off.
#include <algorithm>
#include <cmath>

#include "gen_pictures_draw.h"

using namespace pic;

Blob gen_icon(int size)
{
    Canvas c(size, size);
    const float k = size / 256.0f;
    // A distance in the 256-unit design, measured in pixels of this size.
    auto field = [&](const std::function<float(float, float)>& sd) {
        return make_field(size, size, [&](float x, float y) { return k * sd(x / k, y / k); });
    };

    // Antennae from the top of the cabinet, tipped with balls.
    const Field ears = field([](float x, float y) {
        float d = sd_segment(x, y, 124, 72, 74, 14, 4.5f);
        d = std::min(d, sd_segment(x, y, 132, 72, 190, 20, 4.5f));
        d = std::min(d, sd_circle(x, y, 74, 14, 9));
        d = std::min(d, sd_circle(x, y, 190, 20, 9));
        return std::min(d, sd_box(x, y, 128, 74, 22, 9, 8));
    });
    paint(c, ears, [&](int, int y) { return mix(rgb(214, 214, 226), rgb(120, 116, 140), clamp01(y / (80 * k))); });

    // The cabinet, with two short legs under it.
    const Field cabinet = field([](float x, float y) { return sd_box(x, y, 128, 150, 118, 84, 26); });
    const Field legs = field([](float x, float y) {
        return std::min(sd_box(x, y, 60, 238, 10, 10, 4), sd_box(x, y, 196, 238, 10, 10, 4));
    });
    paint(c, legs, rgb(40, 24, 44));
    glow(c, cabinet, rgb(0, 0, 0, 0.45f), 4 * k);
    paint(c, cabinet, [&](int, int y) {
        return mix(rgb(170, 52, 96), rgb(84, 18, 58), clamp01((y / k - 66) / 168));
    });
    const Field rim = field([](float x, float y) { return sd_box(x, y, 128, 150, 118, 84, 26) + 7; });
    paint(c, subtract(cabinet, rim), rgb(255, 140, 180, 0.35f));

    // The screen: a bezel, then the glass with a glow that fades to its corners
    // and dark scan lines across it.
    const float sx = 106, sy = 150, shw = 84, shh = 64;
    const Field bezel = field([&](float x, float y) { return sd_box(x, y, sx, sy, shw + 8, shh + 8, 22); });
    paint(c, bezel, rgb(22, 12, 26));
    const Field glass = field([&](float x, float y) { return sd_box(x, y, sx, sy, shw, shh, 18); });
    const float line = std::max(2.0f, 6 * k);  // scan-line pitch in pixels
    paint(c, glass, [&](int x, int y) {
        const float dx = (x + 0.5f) / k - sx, dy = (y + 0.5f) / k - sy;
        const float r = std::sqrt((dx / shw) * (dx / shw) + (dy / shh) * (dy / shh));
        RGBA col = mix(rgb(150, 255, 190), rgb(10, 70, 48), clamp01(r * 0.85f));
        if (std::fmod(static_cast<float>(y), line) < line * 0.4f) col = mix(col, rgb(0, 0, 0), 0.35f);
        return col;
    });

    // Two knobs and a speaker grille right of the screen.
    const Field knobs = field([](float x, float y) {
        return std::min(sd_circle(x, y, 218, 112, 13), sd_circle(x, y, 218, 150, 13));
    });
    paint(c, knobs, [&](int, int y) { return mix(rgb(250, 230, 180), rgb(190, 150, 80), clamp01((y / k - 98) / 66)); });
    const Field grille = field([](float x, float y) {
        float d = 1e6f;
        for (int i = 0; i < 3; ++i) d = std::min(d, sd_box(x, y, 218, 182 + 12.0f * i, 14, 3, 3));
        return d;
    });
    paint(c, grille, rgb(40, 10, 30));

    if (size >= 64) {
        TextStyle st;
        st.face = Face::spartan_black;
        const Field title = text_fit("TELEMURK", st, k * (sx - shw + 10), k * (sy - 22), k * (2 * shw - 20),
                                     k * 44, size, size);
        WordStyle ws;
        ws.fill_top = rgb(255, 255, 255);
        ws.fill_bottom = rgb(210, 255, 225);
        ws.y_top = k * (sy - 22);
        ws.y_bottom = k * (sy + 22);
        ws.outline = std::max(1.0f, 2.5f * k);
        ws.outline_col = rgb(8, 40, 26);
        ws.glow_radius = 6 * k;
        ws.glow_col = rgb(200, 255, 220, 0.8f);
        word_art(c, title, ws);
    }
    return c.png();
}
