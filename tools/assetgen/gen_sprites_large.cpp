// The 64-pixel sheet (island buildings, the bubble, the squid head, light
// shafts and hit flashes, demonic glyphs), the pop-up icons, the pointing
// hand, the leaves and the knob.
#include <cmath>

#include "gen_sprites.h"

namespace {

// The casts narrow without clamping, so channels must already be within 0..255; 256 would wrap to
// 0.
Color rgb(int r, int g, int b, int a = 255)
{
    return Color{static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b),
                 static_cast<unsigned char>(a)};
}

constexpr float PI_F = 3.14159265f;

// --- island buildings -------------------------------------------------------------

void paint_party_house(Sheet& s, int x0)
{
    // A club: a purple block with neon-lit windows, a door, and a mirror ball
    // on the roof.
    const Color wall = rgb(96, 44, 150), wall_dark = rgb(62, 26, 104), trim = rgb(255, 109, 194);
    // The corners given to fill_rect are both painted, so this wall is 40 columns wide, and row 63
    // is the last row of the cell.
    fill_rect(s, x0 + 12, 40, x0 + 51, 63, wall);
    fill_rect(s, x0 + 12, 40, x0 + 14, 63, wall_dark);
    fill_rect(s, x0 + 10, 38, x0 + 53, 40, trim);
    const Color lit[3] = {rgb(22, 230, 255), rgb(253, 249, 0), rgb(255, 109, 194)};
    // Windows are 4 texels wide with gaps of 3. Adding row to the index shifts the colours by one
    // on the lower floor, so no window has its own colour directly above it.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i) fill_rect(s, x0 + 17 + i * 7, 44 + row * 7, x0 + 20 + i * 7, 47 + row * 7, lit[(i + row) % 3]);
    fill_rect(s, x0 + 29, 56, x0 + 34, 63, rgb(20, 10, 30));
    fill_rect(s, x0 + 28, 55, x0 + 35, 55, trim);
    fill_rect(s, x0 + 31, 30, x0 + 32, 37, rgb(150, 150, 170));
    // the mirror ball
    const float cx = x0 + 32.0f, cy = 24.0f, r = 8.5f;
    // Radius 8.5 around (32, 24) covers rows 16 to 32, which is the range the loop below scans; a
    // bigger ball needs wider loop bounds too.
    fill_disc(s, cx, cy, r, rgb(170, 176, 196), 1);
    for (int y = 16; y < 33; ++y)
        for (int x = x0 + 23; x < x0 + 42; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy > r * r) continue;
            // Halving x and y before the parity test gives tiles of 2 by 2 texels. Subtracting x0
            // keeps the pattern the same whichever column the house is put in.
            if (((x - x0) / 2 + y / 2) % 2 == 0) sheet_put(s, x, y, rgb(226, 230, 244));
            // Runs after the tile test so that the glint wins. It lights three texels, at offsets
            // (-2.5, -2.5), (-3.5, -2.5) and (-2.5, -3.5) from the centre.
            if (dx < -2 && dy < -2 && dx * dx + dy * dy < 20) sheet_put(s, x, y, rgb(255, 255, 255));
        }
}

void paint_white_house(Sheet& s, int x0)
{
    const Color wall = rgb(236, 230, 218), shade = rgb(196, 188, 176), roof = rgb(40, 96, 190);
    fill_rect(s, x0 + 18, 42, x0 + 45, 63, wall);
    // Repaints the six rightmost columns of the wall as its shaded side.
    fill_rect(s, x0 + 40, 42, x0 + 45, 63, shade);
    // The eaves at 43 reach below the wall's top row, 42, so no gap opens between roof and wall.
    fill_poly(s, {{x0 + 15.0f, 43.0f}, {x0 + 32.0f, 30.0f}, {x0 + 49.0f, 43.0f}}, roof, 1);
    for (int i = 0; i < 3; ++i) fill_rect(s, x0 + 21 + i * 8, 47, x0 + 24 + i * 8, 51, rgb(40, 72, 140));
    fill_rect(s, x0 + 30, 55, x0 + 34, 63, rgb(120, 72, 40));
}

void paint_lighthouse(Sheet& s, int x0)
{
    for (int y = 22; y < 64; ++y) {
        // Integer division widens the tower by one texel on both sides every 7 rows: half is 4 at
        // row 22 and 9 at row 63.
        const int half = 4 + (y - 22) / 7;
        // Uses the same division as half, so each step in width falls on a change of stripe. The
        // top band is red.
        const Color c = ((y - 22) / 7) % 2 ? rgb(236, 236, 236) : rgb(220, 40, 50);
        fill_rect(s, x0 + 32 - half, y, x0 + 31 + half, y, c);
        sheet_put(s, x0 + 31 + half, y, rgb(120, 20, 30));
    }
    // The lamp on the next line is inset by one texel all round, which leaves this dark rectangle
    // showing as its frame.
    fill_rect(s, x0 + 27, 14, x0 + 36, 21, rgb(60, 60, 70));
    fill_rect(s, x0 + 28, 15, x0 + 35, 20, rgb(255, 236, 120));
    fill_poly(s, {{x0 + 25.0f, 14.0f}, {x0 + 32.0f, 7.0f}, {x0 + 39.0f, 14.0f}}, rgb(200, 30, 40), 1);
    // Painted last: the gallery covers the bottom row of the lamp frame and the top row of the
    // tower.
    fill_rect(s, x0 + 24, 21, x0 + 39, 22, rgb(60, 60, 70));
}

void paint_radio_mast(Sheet& s, int x0)
{
    // A lattice mast whose tip is 48 texels above the cell bottom (row 16),
    // with a red beacon, guy wires and a hut at its foot.
    const Color steel = rgb(200, 205, 215), dark = rgb(110, 114, 126);
    const float top = 16.0f, bottom = 58.0f;
    // Half the distance between the legs: 0.8 at the tip and 5.0 at row 58. Legs, braces and rungs
    // all take their width from here, so they stay joined if the taper changes.
    auto half = [&](float y) { return 0.8f + 4.2f * (y - top) / (bottom - top); };
    for (int y = 16; y <= 58; ++y) {
        const float h = half(static_cast<float>(y));
        // The legs mirror about the boundary between columns 31 and 32, hence the two different
        // offsets. At the tip they round to 31 and 32 and stand side by side.
        sheet_put(s, static_cast<int>(std::lround(x0 + 32 - h)), y, steel);
        sheet_put(s, static_cast<int>(std::lround(x0 + 31 + h)), y, steel);
    }
    // Starting at a multiple of 5 and stepping by 5 makes y / 5 go up by one per bay, which is
    // what lets the parity below swap sides.
    for (int y = 20; y < 58; y += 5) {
        // zig-zag braces from one leg to the other, and a rung
        const float h0 = half(static_cast<float>(y)), h1 = half(static_cast<float>(y + 5));
        const bool right = (y / 5) % 2;
        // A brace ends on the opposite leg at y + 5, where the next one begins: row 20 runs left
        // to right, row 25 right to left.
        const float ax = right ? x0 + 31 + h0 : x0 + 32 - h0, bx = right ? x0 + 32 - h1 : x0 + 31 + h1;
        for (int k = 0; k <= 6; ++k) {
            const float t = k / 6.0f;
            sheet_put(s, static_cast<int>(std::lround(ax + (bx - ax) * t)), static_cast<int>(std::lround(y + 5 * t)), dark);
        }
        // The rung follows the brace and so covers the brace's first texel where they meet at the
        // leg.
        fill_rect(s, static_cast<int>(std::lround(x0 + 32 - h0)), y, static_cast<int>(std::lround(x0 + 31 + h0)), y, dark);
    }
    // guy wires
    for (int k = 0; k < 40; ++k) {
        // 40 steps cover 36 rows, less than a row per step, so the wires have no vertical gaps.
        // The last step, t = 0.975, lands on row 61.
        const float t = k / 40.0f;
        sheet_put(s, static_cast<int>(x0 + 32 - 18 * t), static_cast<int>(26 + 36 * t), rgb(150, 150, 160, 170));
        sheet_put(s, static_cast<int>(x0 + 31 + 18 * t), static_cast<int>(26 + 36 * t), rgb(150, 150, 160, 170));
    }
    fill_rect(s, x0 + 31, 13, x0 + 32, 15, rgb(255, 40, 40));
    // Must come after the lattice and the wires: the last brace runs down to row 60, and the hut
    // hides its end along with the feet of the mast.
    fill_rect(s, x0 + 25, 57, x0 + 38, 63, rgb(176, 168, 150));
    fill_rect(s, x0 + 25, 57, x0 + 38, 57, rgb(120, 110, 96));
    fill_rect(s, x0 + 30, 60, x0 + 32, 63, rgb(70, 60, 50));
}

void paint_station(Sheet& s, int x0)
{
    // A monorail stop: a platform under a canopy on two posts.
    fill_rect(s, x0 + 14, 56, x0 + 49, 59, rgb(190, 186, 176));
    fill_rect(s, x0 + 14, 60, x0 + 49, 63, rgb(120, 116, 110));
    fill_rect(s, x0 + 17, 42, x0 + 18, 55, rgb(90, 90, 100));
    fill_rect(s, x0 + 45, 42, x0 + 46, 55, rgb(90, 90, 100));
    // The canopy goes on after the posts, and the darker strip on the next line covers its lower
    // edge.
    fill_poly(s, {{x0 + 12.0f, 42.0f}, {x0 + 16.0f, 36.0f}, {x0 + 48.0f, 36.0f}, {x0 + 52.0f, 42.0f}}, rgb(230, 41, 55), 1);
    fill_rect(s, x0 + 12, 42, x0 + 52, 43, rgb(150, 24, 36));
    // The blue panel below is inset by one texel, leaving this rectangle as a white border around
    // the sign.
    fill_rect(s, x0 + 27, 46, x0 + 36, 50, rgb(250, 250, 240));
    fill_rect(s, x0 + 28, 47, x0 + 35, 49, rgb(40, 96, 190));
}

void paint_bubble(Sheet& s, int x0)
{
    // A rising bubble: a thin bright rim, a faint body and a glint.
    const float cx = x0 + 32.0f, cy = 46.0f, r = 15.0f;
    // The shaded box is 64 by 36 texels from row 28, so it ends with the cell at row 63 and holds
    // the whole circle, rows 31 to 61.
    sheet_shade(s, x0, 28, 64, 36, 4, [&](float x, float y) {
        const float d = std::hypot(x - cx, y - cy) / r;
        // Samples beyond the circle return a fully transparent colour, as the box is larger than
        // the bubble.
        if (d > 1.0f) return Color{0, 0, 0, 0};
        const float rim = smooth01(0.72f, 0.98f, d) * (1.0f - smooth01(0.98f, 1.0f, d));
        // The body keeps a base opacity of 0.16, an alpha of 40, where rim is 0, and reaches 255
        // where rim is 1.
        const float a = 0.16f + 0.84f * rim;
        return grey(235, static_cast<int>(255 * a));
    });
    fill_ellipse(s, cx - 6, cy - 6, 3.5f, 2.2f, grey(255), 4);
    fill_disc(s, cx + 6, cy + 7, 1.3f, grey(255, 200), 4);
}

void paint_squid_head(Sheet& s, int x0)
{
    // The head faces left, where the arms attach (rows 32..42 of the left
    // edge); the mantle runs to the right and ends in two fins.
    const Color body = grey(255);
    fill_ellipse(s, x0 + 9.0f, 37.5f, 10.0f, 9.5f, body, 4);           // head
    // Squares off the rounded head so that the left edge of the cell is solid from row 30 to 45, a
    // little more than the rows the arms need.
    fill_rect(s, x0, 30, x0 + 4, 45, body);                             // where the arms join
    fill_ellipse(s, x0 + 32.0f, 37.0f, 24.0f, 11.5f, body, 4);          // mantle
    fill_poly(s, {{x0 + 40.0f, 30.0f}, {x0 + 63.0f, 37.0f}, {x0 + 40.0f, 44.0f}}, body, 4);
    // The fins use a slightly darker grey than the mantle and follow it, so they stay distinct
    // where they overlap it.
    fill_poly(s, {{x0 + 44.0f, 33.0f}, {x0 + 58.0f, 20.0f}, {x0 + 62.0f, 37.0f}}, grey(235), 4);  // fins
    fill_poly(s, {{x0 + 44.0f, 41.0f}, {x0 + 58.0f, 54.0f}, {x0 + 62.0f, 37.0f}}, grey(235), 4);
    // shading along the underside and the eye
    sheet_shade(s, x0, 24, 64, 28, 2, [&](float x, float y) {
        // Reads back what has been painted so far, so the body and fins must already be on the
        // sheet. The sample position is fractional and is cut down to its texel.
        const Color c = sheet_get(s, static_cast<int>(x), static_cast<int>(y));
        // Skips texels with alpha under 200, which keeps the shade off the soft outline and the
        // empty background, and everything above the underside.
        if (c.a < 200 || y < 40.5f) return Color{0, 0, 0, 0};
        return grey(200, 90);
    });
    fill_disc(s, x0 + 10.0f, 34.5f, 3.6f, grey(70), 4);
    // The glint is set up and to the left of the pupil and has to follow it.
    fill_disc(s, x0 + 9.0f, 33.5f, 1.2f, grey(255), 4);
}

// --- demonic glyphs (row 1; cols 0-3 are round and double as halos) ---------------------

void stroke(Sheet& s, float ax, float ay, float bx, float by, float w)
{
    fill_capsule(s, ax, ay, bx, by, w, grey(255), 4);
}

void paint_glyph(Sheet& s, int index)
{
    // The glyph's index is also its column, and all glyphs sit in the second row of cells, whose
    // centre is at y = 96.
    const float cx = index * 64 + 32.0f, cy = 64 + 32.0f;
    // Polar to sheet coordinates, with degrees clockwise from straight up because y grows
    // downwards: at(0, 25) is 25 texels above the centre, at(90, 25) is 25 to its right.
    auto at = [&](float deg, float r) { return Vector2{cx + r * std::sin(deg * PI_F / 180), cy - r * std::cos(deg * PI_F / 180)}; };
    switch (index) {
    case 0: {  // ring and five-pointed star
        fill_ring(s, cx, cy, 26, 29.5f, grey(255), 4);
        for (int i = 0; i < 5; ++i) {
            // Joining each corner to the second one after it, such as 0 to 144 degrees, makes a
            // star; joining neighbours would give a pentagon. Radius 25 keeps the tips just inside
            // the ring, which starts at 26.
            const Vector2 a = at(i * 72.0f, 25), b = at((i + 2) * 72.0f, 25);
            stroke(s, a.x, a.y, b.x, b.y, 1.4f);
        }
        break;
    }
    case 1: {  // double ring with runic ticks and a triangle
        fill_ring(s, cx, cy, 27, 30, grey(255), 4);
        fill_ring(s, cx, cy, 19, 21, grey(255), 4);
        for (int i = 0; i < 12; ++i) {
            // Ticks run from 21.5 to 26.5, filling the band between the inner ring, which ends at
            // 21, and the outer one, which starts at 27.
            const Vector2 a = at(i * 30.0f + 15, 21.5f), b = at(i * 30.0f + 15, 26.5f);
            stroke(s, a.x, a.y, b.x, b.y, 1.0f);
        }
        for (int i = 0; i < 3; ++i) {
            // Starting at 180 degrees turns one corner straight down; radius 18 stays within the
            // inner ring.
            const Vector2 a = at(i * 120.0f + 180, 18), b = at((i + 1) * 120.0f + 180, 18);
            stroke(s, a.x, a.y, b.x, b.y, 1.3f);
        }
        break;
    }
    case 2: {  // ring with an open eye
        fill_ring(s, cx, cy, 26, 29.5f, grey(255), 4);
        for (int i = 0; i <= 24; ++i) {
            const float t = (i - 12) / 12.0f;
            // A parabola for the lids: y is 0 at the corners, t = -1 and 1, and 9 in the middle.
            // Mirrored above and below cy, the two rows of discs meet at the corners. The discs
            // overlap enough to read as a line.
            const float x = cx + t * 20, y = 9 * (1 - t * t);
            fill_disc(s, x, cy - y, 1.5f, grey(255), 4);
            fill_disc(s, x, cy + y, 1.5f, grey(255), 4);
        }
        fill_disc(s, cx, cy, 6, grey(255), 4);
        // The grey pupil has to follow the white iris it sits on.
        fill_disc(s, cx, cy, 2.5f, grey(60), 4);
        break;
    }
    // Shares the body of case 3, so an index outside 0..6 would still paint a ring, in the column
    // its index names.
    default:
    case 3: {  // ring with a hooked cross
        fill_ring(s, cx, cy, 26, 29.5f, grey(255), 4);
        stroke(s, cx, cy - 22, cx, cy + 22, 1.8f);
        stroke(s, cx - 14, cy - 6, cx + 14, cy - 6, 1.6f);
        stroke(s, cx - 10, cy + 8, cx + 10, cy + 8, 1.6f);
        fill_ring(s, cx, cy + 17, 4, 6, grey(255), 4);
        stroke(s, cx - 14, cy - 6, cx - 14, cy - 12, 1.4f);
        stroke(s, cx + 14, cy - 6, cx + 14, cy, 1.4f);
        break;
    }
    case 4: {  // a horned head with slit eyes
        fill_ellipse(s, cx, cy + 6, 15, 18, grey(255), 4);
        // The two horns, like the eyes, are one polygon with the signs of the x offsets swapped;
        // change both sides together to keep the head symmetrical.
        fill_poly(s, {{cx - 12, cy - 4}, {cx - 26, cy - 26}, {cx - 8, cy - 10}}, grey(255), 4);
        fill_poly(s, {{cx + 12, cy - 4}, {cx + 26, cy - 26}, {cx + 8, cy - 10}}, grey(255), 4);
        // Eyes and mouth are dark shapes laid over the white head, so they can't be moved ahead of
        // it.
        fill_poly(s, {{cx - 11, cy}, {cx - 3, cy + 4}, {cx - 10, cy + 5}}, grey(40), 4);
        fill_poly(s, {{cx + 11, cy}, {cx + 3, cy + 4}, {cx + 10, cy + 5}}, grey(40), 4);
        fill_poly(s, {{cx - 8, cy + 13}, {cx + 8, cy + 13}, {cx, cy + 19}}, grey(40), 4);
        break;
    }
    case 5: {  // an eye in a triangle, with rays
        for (int i = 0; i < 3; ++i) {
            const Vector2 a = at(i * 120.0f, 24), b = at((i + 1) * 120.0f, 24);
            stroke(s, a.x, a.y, b.x, b.y, 2.0f);
        }
        for (int i = 0; i < 12; ++i) {
            // The 15-degree offset keeps the rays clear of the corners at 0, 120 and 240 degrees,
            // and at radius 22 all of them start outside the triangle's sides.
            const Vector2 a = at(i * 30.0f + 15, 22), b = at(i * 30.0f + 15, 30);
            stroke(s, a.x, a.y, b.x, b.y, 0.9f);
        }
        fill_ellipse(s, cx, cy + 3, 9, 5, grey(255), 4);
        fill_disc(s, cx, cy + 3, 3, grey(50), 4);
        break;
    }
    case 6: {  // a trident in flames
        stroke(s, cx, cy - 14, cx, cy + 28, 2.0f);
        stroke(s, cx - 13, cy - 8, cx + 13, cy - 8, 2.0f);
        stroke(s, cx - 13, cy - 8, cx - 13, cy - 24, 2.0f);
        stroke(s, cx + 13, cy - 8, cx + 13, cy - 24, 2.0f);
        stroke(s, cx, cy - 8, cx, cy - 28, 2.0f);
        // The spearheads use the same 13-texel spacing as the prongs, so one sits on each; moving
        // a prong means changing both.
        for (int i = -1; i <= 1; ++i) fill_poly(s, {{cx + i * 13 - 4.0f, cy - 23}, {cx + i * 13.0f, cy - 30}, {cx + i * 13 + 4.0f, cy - 23}}, grey(255), 4);
        for (int i = 0; i < 5; ++i) {
            const float x = cx - 16 + i * 8;
            // Flames are 8 texels wide at the base and 8 apart, so they touch. Even ones lean left
            // and rise to cy + 12; odd ones lean right and rise 6 higher, to cy + 6.
            fill_poly(s, {{x - 4, cy + 28}, {x + (i % 2 ? 2.0f : -2.0f), cy + 12 - (i % 2) * 6.0f}, {x + 4, cy + 28}}, grey(200), 4);
        }
        break;
    }
    }
}

}  // namespace

// Gives every piece its fixed cell: art in row 0 at columns 2 to 7 and 10 to 14, glyphs in row 1
// at columns 0 to 6. The remaining cells are not touched, and the sheet must be at least 960 by
// 128.
void paint_64x(Sheet& s)
{
    paint_party_house(s, 64 * 2);
    paint_white_house(s, 64 * 3);
    paint_radio_mast(s, 64 * 4);
    paint_lighthouse(s, 64 * 5);
    paint_bubble(s, 64 * 6);
    paint_station(s, 64 * 7);
    paint_squid_head(s, 64 * 10);
    paint_light_shaft(s, 64 * 11, 0, 64);
    // The seed changes with the cell, 1200 to 1202, so the three flashes are not given identical
    // input.
    for (int i = 0; i < 3; ++i) paint_flash_shards(s, 64 * (12 + i), 0, 64, 1200u + i);
    for (int i = 0; i < 7; ++i) paint_glyph(s, i);
}

// --- pop-up icons (48x48, in colour) -------------------------------------------------

namespace {

// Stamps 41 overlapping discs along a path that turns as it goes, with the radius running from r0
// to r1. Angles are in degrees, 0 to the right and 90 downwards, so start_deg -75 sets off upwards
// and slightly right. A sucker colour with alpha 0 turns the suckers off.
void tentacle_curve(Sheet& s, float x0, float y0, float len, float curl, float r0, float r1, Color c, Color sucker,
                    float start_deg)
{
    float x = x0, y = y0, dir = start_deg;
    const int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const float r = r0 + (r1 - r0) * t;
        fill_disc(s, x, y, r, c, 4);
        if (sucker.a && i % 6 == 3) fill_disc(s, x + std::cos((dir + 90) * PI_F / 180) * r * 0.5f,
                                                 y + std::sin((dir + 90) * PI_F / 180) * r * 0.5f, r * 0.45f, sucker, 4);
        x += std::cos(dir * PI_F / 180) * len / steps;
        y += std::sin(dir * PI_F / 180) * len / steps;
        // The turn per step grows with t, so the curve is nearly straight at the root and tightest
        // at the tip. By the last disc it adds up to 39 times curl: 4.5 turns the arm through
        // about 175 degrees.
        dir += curl * t * 2;
    }
}

void paint_icon(Sheet& s, int index)
{
    // Left edge of the icon's cell, kept as a float for the smooth shapes; it is a whole number,
    // so the casts for fill_rect lose nothing.
    const float x0 = index * 48.0f;
    const Color purple = rgb(150, 60, 200), pink = rgb(255, 150, 220), dark = rgb(30, 20, 40);
    switch (index) {
    case 0:  // a curling tentacle
        tentacle_curve(s, x0 + 14, 46, 46, 4.5f, 7, 2, purple, pink, -75);
        break;
    case 1: {  // an octopus
        // The arms go first so that the head, which reaches down to y = 30, covers their roots at
        // 26. Alternate arms curl opposite ways.
        for (int i = 0; i < 4; ++i)
            tentacle_curve(s, x0 + 14 + i * 7, 26, 20, (i % 2 ? 8.0f : -8.0f), 4, 1.5f, purple, Color{0, 0, 0, 0}, 90);
        fill_ellipse(s, x0 + 24, 18, 13, 12, purple, 4);
        fill_disc(s, x0 + 19, 19, 3, rgb(255, 255, 255), 4);
        fill_disc(s, x0 + 29, 19, 3, rgb(255, 255, 255), 4);
        fill_disc(s, x0 + 20, 20, 1.4f, dark, 4);
        fill_disc(s, x0 + 30, 20, 1.4f, dark, 4);
        fill_ellipse(s, x0 + 20, 12, 3, 2, rgb(200, 140, 240), 4);
        break;
    }
    case 2: {  // suckers under a magnifying glass
        tentacle_curve(s, x0 + 4, 38, 40, -2.0f, 8, 4, purple, Color{0, 0, 0, 0}, -10);
        // Suckers are placed by hand along the arm, at (12, 36), (22, 33) and (32, 30), because
        // the call above passes a transparent sucker colour.
        for (int i = 0; i < 3; ++i) {
            fill_disc(s, x0 + 12 + i * 10, 36 - i * 3, 3.2f, pink, 4);
            fill_disc(s, x0 + 12 + i * 10, 36 - i * 3, 1.4f, rgb(180, 80, 150), 4);
        }
        fill_ring(s, x0 + 30, 18, 9, 12, rgb(60, 60, 70), 4);
        // The glass has the ring's inner radius, 9, so it fills the opening exactly; resize the
        // two together.
        fill_disc(s, x0 + 30, 18, 9, rgb(200, 230, 255, 90), 4);
        fill_capsule(s, x0 + 38, 26, x0 + 44, 33, 2.5f, rgb(120, 72, 40), 4);
        break;
    }
    case 3: {  // a resting face: eyes shut, a small smile, z
        fill_disc(s, x0 + 22, 26, 17, rgb(253, 210, 60), 4);
        for (int i = 0; i <= 10; ++i) {
            const float t = (i - 5) / 5.0f;
            // The offset is largest at t = 0 and y grows downwards, so these arcs sag in the
            // middle: closed lids for the eyes and, with the same formula, a smile for the mouth.
            fill_disc(s, x0 + 15 + t * 4, 24 + (1 - t * t) * 2.5f, 1.1f, dark, 4);
            fill_disc(s, x0 + 29 + t * 4, 24 + (1 - t * t) * 2.5f, 1.1f, dark, 4);
            fill_disc(s, x0 + 22 + t * 5, 33 + (1 - t * t) * 2.0f, 1.0f, dark, 4);
        }
        const Color z = rgb(90, 140, 255);
        fill_capsule(s, x0 + 36, 5, x0 + 43, 5, 1.2f, z, 4);
        fill_capsule(s, x0 + 43, 5, x0 + 36, 12, 1.2f, z, 4);
        fill_capsule(s, x0 + 36, 12, x0 + 43, 12, 1.2f, z, 4);
        break;
    }
    case 4: {  // a small chibi god: squid head, big eyes, little wings
        const Color green = rgb(110, 180, 90), deep = rgb(60, 120, 60);
        // Back to front: wings, then body, then the face tentacles, then the head, which covers
        // the tops of the tentacles down to y = 30.
        fill_poly(s, {{x0 + 10, 26}, {x0 + 2, 14}, {x0 + 8, 30}}, deep, 4);
        fill_poly(s, {{x0 + 38, 26}, {x0 + 46, 14}, {x0 + 40, 30}}, deep, 4);
        fill_ellipse(s, x0 + 24, 38, 10, 9, green, 4);
        for (int i = 0; i < 4; ++i)
            fill_capsule(s, x0 + 17 + i * 4.5f, 28, x0 + 16 + i * 5.0f, 37 + (i % 2) * 3.0f, 1.8f, deep, 4);
        fill_ellipse(s, x0 + 24, 18, 13, 12, green, 4);
        fill_disc(s, x0 + 19, 19, 3.6f, rgb(255, 255, 255), 4);
        fill_disc(s, x0 + 29, 19, 3.6f, rgb(255, 255, 255), 4);
        fill_disc(s, x0 + 19.5f, 19.5f, 2, rgb(200, 30, 40), 4);
        fill_disc(s, x0 + 29.5f, 19.5f, 2, rgb(200, 30, 40), 4);
        break;
    }
    case 5: {  // the crew eaten: a boat in the grip of a tentacle
        const Color sea = rgb(40, 110, 200);
        fill_poly(s, {{x0 + 6, 28}, {x0 + 42, 28}, {x0 + 36, 38}, {x0 + 12, 38}}, rgb(150, 90, 50), 4);
        fill_rect(s, static_cast<int>(x0) + 23, 8, static_cast<int>(x0) + 24, 28, rgb(110, 70, 40));
        fill_poly(s, {{x0 + 25, 9}, {x0 + 37, 25}, {x0 + 25, 25}}, rgb(240, 240, 230), 4);
        // Follows the boat so that the arm passes in front of it, and comes before the sea, which
        // then hides the arm's foot at y = 46.
        tentacle_curve(s, x0 + 42, 46, 40, -3.5f, 4.5f, 1.5f, purple, pink, -95);
        // Wave crests 14 wide at a spacing of 12 overlap, so the waterline has no breaks above the
        // solid strip.
        for (int i = 0; i < 4; ++i) fill_ellipse(s, x0 + 6 + i * 12, 41, 7, 3, sea, 4);
        fill_rect(s, static_cast<int>(x0) + 1, 42, static_cast<int>(x0) + 46, 46, sea);
        break;
    }
    case 6: {  // filming: a movie camera with two reels
        const Color body = rgb(60, 62, 74), metal = rgb(170, 176, 190);
        fill_disc(s, x0 + 15, 12, 8, body, 4);
        fill_disc(s, x0 + 31, 12, 8, body, 4);
        fill_disc(s, x0 + 15, 12, 3, metal, 4);
        fill_disc(s, x0 + 31, 12, 3, metal, 4);
        fill_rect(s, static_cast<int>(x0) + 7, 20, static_cast<int>(x0) + 36, 38, body);
        fill_rect(s, static_cast<int>(x0) + 9, 22, static_cast<int>(x0) + 16, 26, rgb(230, 41, 55));
        fill_poly(s, {{x0 + 36, 26}, {x0 + 46, 20}, {x0 + 46, 38}, {x0 + 36, 32}}, metal, 4);
        break;
    }
    }
}

}  // namespace

void paint_48x(Sheet& s)
{
    for (int i = 0; i < 7; ++i) paint_icon(s, i);
}

// --- the pointing hand, leaves, the knob ----------------------------------------------

namespace {

// clang-format off
// A white glove pointing up and to the left; the fingertip is the top-left
// texel region, where the program aims it.
const std::vector<const char*> HAND = {
    "kk",
    "kwk",
    "kwwk",
    ".kwwk",
    "..kwwk",
    "...kwwk",
    "....kwwkkk",
    ".....kwwkwkkk",
    "......kwkwkwwk",
    ".....kkwkwkwwwk",
    "....kwkwwwwwwwk",
    "....kwwwwwwwwwk",
    "....kwwwwwwwwgk",
    ".....kwwwwwwgk",
    "......kwwwwggk",
    ".......kwwggk",
    "........kkkk",
};
// clang-format on

void paint_leaf(Sheet& s, int i)
{
    const float x0 = i * 16.0f;
    const Color leaf = grey(255), vein = grey(170);
    switch (i) {
    case 0:  // oval with a midrib
        fill_ellipse(s, x0 + 8, 8, 4.2f, 7.2f, leaf, 3);
        // The midrib is a hard one-texel column, unlike the veins of the other leaves that have
        // one, which are capsules.
        for (int y = 3; y < 15; ++y) sheet_put(s, static_cast<int>(x0) + 8, y, vein);
        break;
    case 1:  // three-lobed
        fill_disc(s, x0 + 8, 6, 4, leaf, 3);
        fill_disc(s, x0 + 4.5f, 9, 3.5f, leaf, 3);
        fill_disc(s, x0 + 11.5f, 9, 3.5f, leaf, 3);
        fill_capsule(s, x0 + 8, 8, x0 + 8, 15, 0.8f, vein, 3);
        break;
    case 2:  // round
        fill_disc(s, x0 + 8, 8, 6, leaf, 3);
        fill_capsule(s, x0 + 5, 11, x0 + 11, 5, 0.6f, vein, 3);
        break;
    case 3:  // long and thin, slanted
        fill_poly(s, {{x0 + 2, 14}, {x0 + 9, 4}, {x0 + 14, 1}, {x0 + 11, 7}}, leaf, 3);
        fill_capsule(s, x0 + 3, 13, x0 + 12, 3, 0.5f, vein, 3);
        break;
    // Takes index 4 from paint_leaves, and any other index outside 0..3.
    default:  // heart
        fill_disc(s, x0 + 5.5f, 6, 3.6f, leaf, 3);
        fill_disc(s, x0 + 10.5f, 6, 3.6f, leaf, 3);
        // The triangle starts at 7.5, just below the centres of the two lobes and nearly as wide
        // as the pair, so the outline runs on without a notch.
        fill_poly(s, {{x0 + 2.2f, 7.5f}, {x0 + 13.8f, 7.5f}, {x0 + 8, 14.5f}}, leaf, 3);
        break;
    }
}

}  // namespace

void paint_hand(Sheet& s)
{
    // Placed at (0, 0) so that the fingertip stays in the corner. The palette covers k, w and g; a
    // new letter in HAND needs a colour here.
    sheet_art(s, 0, 0, HAND,
              make_palette({{'k', rgb(20, 20, 28)}, {'w', rgb(255, 255, 255)}, {'g', rgb(196, 200, 214)}}));
}

void paint_leaves(Sheet& s)
{
    for (int i = 0; i < 5; ++i) paint_leaf(s, i);
}

void paint_knob(Sheet& s)
{
    // The half width serves as centre on both axes, so the sheet must be square. On the 32-texel
    // sheet c is 16 and the radii are 15 and 12.48.
    const float c = s.w * 0.5f;
    fill_disc(s, c, c, c - 1, rgb(60, 62, 70), 4);
    fill_disc(s, c, c, c * 0.78f, rgb(170, 174, 186), 4);
    // The pointer is painted straight up, matching the middle tick of paint_knob_plate.
    fill_capsule(s, c, c, c, c * 0.35f, c * 0.08f, rgb(230, 41, 55), 4);
}

void paint_knob_plate(Sheet& s)
{
    const float c = s.w * 0.5f;
    fill_disc(s, c, c, c - 1, rgb(40, 40, 46), 4);
    for (int i = 0; i < 11; ++i) {
        // Eleven ticks 27 degrees apart, clockwise from straight up: i = 0 is -135, i = 5 is 0 and
        // i = 10 is 135, leaving the bottom quarter open.
        const float a = (-135 + i * 27) * PI_F / 180;
        fill_capsule(s, c + std::sin(a) * c * 0.72f, c - std::cos(a) * c * 0.72f, c + std::sin(a) * c * 0.88f,
                     c - std::cos(a) * c * 0.88f, 1.0f, rgb(230, 230, 230), 4);
    }
}
