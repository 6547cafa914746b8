// Scene pictures: the quiz studio. Everything here is drawn x6 with nearest
// filtering, so it is pixel art: hard pixels, a few shades per colour and
// dark outlines.
#include <algorithm>
#include <cmath>

#include "gen_pictures_draw.h"

using namespace pic;

namespace {

// --- pixel helpers ------------------------------------------------------------------

void rect(Canvas& c, int x0, int y0, int x1, int y1, const RGBA& col)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) c.set(x, y, col);
}

bool in_ellipse(float x, float y, float cx, float cy, float rx, float ry)
{
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1.0f;
}

// Fills an ellipse within the box [bx0, bx1) with three tones lit from the
// upper left.
void shaded_ellipse(Canvas& c, int bx0, int bx1, float cx, float cy, float rx, float ry, RGBA light, RGBA mid,
                    RGBA dark)
{
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
        for (int x = std::max(bx0, static_cast<int>(cx - rx - 1)); x < std::min(bx1, static_cast<int>(cx + rx + 2)); ++x) {
            if (!in_ellipse(x + 0.5f, y + 0.5f, cx, cy, rx, ry)) continue;
            const float u = (x + 0.5f - cx) / rx, v = (y + 0.5f - cy) / ry;
            const float l = -0.55f * u - 0.7f * v;
            c.set(x, y, l > 0.45f ? light : (u * 0.6f + v * 0.8f > 0.5f ? dark : mid));
        }
}

// Dark outline round every opaque region inside the box.
void outline(Canvas& c, int x0, int y0, int x1, int y1, const RGBA& col)
{
    std::vector<char> solid(static_cast<size_t>(c.w) * c.h, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) solid[static_cast<size_t>(y) * c.w + x] = c.at(x, y)[3] > 0.5f;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (solid[static_cast<size_t>(y) * c.w + x]) continue;
            bool edge = false;
            for (int k = 0; k < 4 && !edge; ++k) {
                const int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
                if (nx >= x0 && nx < x1 && ny >= y0 && ny < y1 && solid[static_cast<size_t>(ny) * c.w + nx]) edge = true;
            }
            if (edge) c.set(x, y, col);
        }
}

// A 3 x 5 pixel font for the studio's little signs.
void tiny_text(Canvas& c, int x, int y, const char* s, const RGBA& col)
{
    static const char* digits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                     "101101111001001", "111100111001111", "111100111101111", "111001001010010",
                                     "111101111101111", "111101111001111"};
    static const char* dollar = "011110010011110";
    for (; *s; ++s, x += 4) {
        const char* g = nullptr;
        if (*s >= '0' && *s <= '9') g = digits[*s - '0'];
        else if (*s == '$') g = dollar;
        if (!g) continue;
        for (int i = 0; i < 15; ++i)
            if (g[i] == '1') c.set(x + i % 3, y + i / 3, col);
    }
}

// --- people -----------------------------------------------------------------------------

struct Person {
    RGBA skin_l, skin, skin_d;
    RGBA hair_l, hair, hair_d;
    RGBA shirt, shirt_d;
    RGBA lips;
    int hair_style;  // 0 messy, 1 afro, 2 bob, 3 slick with moustache
};

const RGBA kInk = rgb(28, 14, 30);

Person person(int slot)
{
    switch (slot) {
    case 0:
        return {rgb(255, 222, 180), rgb(246, 190, 140), rgb(206, 142, 104), rgb(170, 110, 60), rgb(128, 74, 38),
                rgb(86, 46, 26), rgb(230, 70, 70), rgb(160, 40, 50), rgb(170, 80, 70), 0};
    case 1:
        return {rgb(186, 128, 92), rgb(148, 96, 66), rgb(104, 64, 48), rgb(70, 60, 70), rgb(40, 32, 40),
                rgb(22, 16, 24), rgb(90, 200, 120), rgb(40, 130, 80), rgb(96, 50, 44), 1};
    case 2:
        return {rgb(255, 232, 214), rgb(250, 204, 180), rgb(214, 156, 140), rgb(255, 236, 140), rgb(236, 196, 70),
                rgb(178, 130, 40), rgb(140, 110, 240), rgb(90, 60, 180), rgb(220, 40, 90), 2};
    default:
        return {rgb(246, 196, 150), rgb(222, 160, 116), rgb(176, 112, 84), rgb(236, 236, 246), rgb(184, 184, 200),
                rgb(120, 120, 140), rgb(40, 40, 60), rgb(20, 20, 34), rgb(150, 70, 60), 3};
    }
}

// The bare head (no eyes, no mouth) of `p` in the 64 x 64 cell at x0.
void draw_head(Canvas& c, int x0, const Person& p)
{
    const int x1 = x0 + 64;
    const float cx = x0 + 32.0f;
    // Shoulders and neck first, behind the head.
    for (int y = 54; y < 64; ++y)
        for (int x = x0 + 6; x < x1 - 6; ++x) {
            const float u = (x + 0.5f - cx) / 26;
            if (y < 58 + u * u * 4) continue;
            c.set(x, y, x > cx + 8 ? p.shirt_d : p.shirt);
        }
    rect(c, x0 + 27, 52, x0 + 36, 59, p.skin_d);
    // Collar.
    for (int i = 0; i < 5; ++i) {
        c.set(x0 + 26 - i, 58 + i, grey(1));
        c.set(x0 + 37 + i, 58 + i, grey(0.9f));
    }
    // Ears and head.
    shaded_ellipse(c, x0, x1, cx - 19, 38, 3.5f, 5, p.skin_l, p.skin, p.skin_d);
    shaded_ellipse(c, x0, x1, cx + 19, 38, 3.5f, 5, p.skin_l, p.skin, p.skin_d);
    shaded_ellipse(c, x0, x1, cx, 34, 18.5f, 22, p.skin_l, p.skin, p.skin_d);
    // Nose: a shaded ridge and nostril.
    for (int y = 38; y < 44; ++y) c.set(x0 + 33, y, p.skin_d);
    c.set(x0 + 32, 43, p.skin_d);
    c.set(x0 + 31, 43, p.skin_d);
    // Cheeks.
    c.set(x0 + 21, 44, p.lips.a > 0 ? mix(p.skin, p.lips, 0.35f) : p.skin);
    c.set(x0 + 42, 44, mix(p.skin, p.lips, 0.35f));
    // Hair.
    switch (p.hair_style) {
    case 0:  // messy tuft
        shaded_ellipse(c, x0, x1, cx, 17, 19, 10, p.hair_l, p.hair, p.hair_d);
        for (int k = 0; k < 6; ++k) {
            const int tx = x0 + 16 + k * 6;
            for (int i = 0; i < 5; ++i) c.set(tx + (k % 2 ? i / 2 : -i / 2), 7 + i, i < 2 ? p.hair_l : p.hair);
        }
        rect(c, x0 + 13, 18, x0 + 15, 30, p.hair_d);
        rect(c, x0 + 48, 18, x0 + 50, 30, p.hair_d);
        break;
    case 1:  // afro
        shaded_ellipse(c, x0, x1, cx, 18, 26, 16, p.hair_l, p.hair, p.hair_d);
        for (int k = 0; k < 40; ++k) {
            const float a = k * 0.16f + 3.3f;
            const int hx = static_cast<int>(cx + 26 * std::cos(a)), hy = static_cast<int>(18 + 16 * std::sin(a));
            if (hy < 28) c.set(hx, hy, p.hair_d);
        }
        rect(c, x0 + 8, 22, x0 + 13, 34, p.hair);
        rect(c, x0 + 50, 22, x0 + 55, 34, p.hair_d);
        break;
    case 2:  // bob with a fringe
        shaded_ellipse(c, x0, x1, cx, 22, 22, 16, p.hair_l, p.hair, p.hair_d);
        rect(c, x0 + 10, 22, x0 + 15, 50, p.hair);
        rect(c, x0 + 48, 22, x0 + 53, 50, p.hair_d);
        for (int x = x0 + 16; x < x0 + 48; ++x) c.set(x, 26 + ((x - x0) % 5 == 0), p.hair_d);
        break;
    default:  // slick grey hair, sideburns, moustache
        shaded_ellipse(c, x0, x1, cx + 1, 18, 19, 9, p.hair_l, p.hair, p.hair_d);
        for (int x = x0 + 17; x < x0 + 47; x += 3) c.set(x, 14, p.hair_l);
        rect(c, x0 + 13, 20, x0 + 15, 36, p.hair_d);
        rect(c, x0 + 48, 20, x0 + 50, 36, p.hair_d);
        for (int x = x0 + 25; x <= x0 + 39; ++x) {
            const int dip = std::abs(x - (x0 + 32)) > 4 ? 1 : 0;
            c.set(x, 44 + dip, p.hair);
            c.set(x, 43 + dip, std::abs(x - (x0 + 32)) < 6 ? p.hair_d : p.hair);
        }
        break;
    }
    outline(c, x0, 0, x1, 64, kInk);
}

// Eyes, in a strip 10 high that lands on face rows 33..42. 0 open, 1 shut,
// 2 a stare.
void draw_eyes(Canvas& c, int x0, int y0, int kind, int slot)
{
    const int ex[2] = {x0 + 21, x0 + 37};
    for (int e = 0; e < 2; ++e) {
        const int x = ex[e];
        if (slot == 0 && kind != 2) {
            // Contestant 0's accessory: dark shades with a glint.
            rect(c, x - 3, y0 + 2, x + 8, y0 + 6, kInk);
            rect(c, x - 2, y0 + 3, x + 7, y0 + 5, rgb(40, 40, 80));
            if (kind == 0) c.set(x - 1 + e, y0 + 3, grey(1));
            continue;
        }
        if (kind == 1) {  // shut
            for (int i = 0; i < 6; ++i) c.set(x + i, y0 + 5 + (i == 0 || i == 5), kInk);
            continue;
        }
        const int top = kind == 2 ? 1 : 2, bottom = kind == 2 ? 8 : 7;
        rect(c, x, y0 + top, x + 5, y0 + bottom, grey(1));
        for (int i = 0; i < 6; ++i) c.set(x + i, y0 + top - 1, kInk);  // lid line
        if (kind == 2) {
            rect(c, x + 2, y0 + 4, x + 3, y0 + 5, kInk);  // tiny pupils: a stare
        } else {
            rect(c, x + 2, y0 + 3, x + 4, y0 + 6, rgb(60, 90, 160));
            rect(c, x + 3, y0 + 4, x + 4, y0 + 6, kInk);
            c.set(x + 2, y0 + 3, grey(1));
        }
        // Brows.
        for (int i = -1; i < 7; ++i) c.set(x + i, y0 + (kind == 2 ? 0 : 0) - (i > 1 && i < 5 ? 0 : 0), kInk);
    }
}

// Mouths, in a strip 8 high on face rows 44..51: 0 closed, 1 small "o",
// 2 open and talking, 3 a teeth-baring grimace.
void draw_mouth(Canvas& c, int x0, int y0, int kind, const Person& p)
{
    const int cx = x0 + 32;
    switch (kind) {
    case 0:
        for (int x = cx - 5; x <= cx + 5; ++x) c.set(x, y0 + 4 - (std::abs(x - cx) == 5), p.lips);
        break;
    case 1:
        rect(c, cx - 2, y0 + 2, cx + 2, y0 + 6, p.lips);
        rect(c, cx - 1, y0 + 3, cx + 1, y0 + 5, rgb(70, 10, 20));
        break;
    case 2:
        rect(c, cx - 6, y0 + 1, cx + 6, y0 + 6, p.lips);
        rect(c, cx - 5, y0 + 2, cx + 5, y0 + 5, rgb(70, 10, 20));
        rect(c, cx - 4, y0 + 2, cx + 4, y0 + 2, grey(1));
        rect(c, cx - 3, y0 + 5, cx + 3, y0 + 5, rgb(230, 90, 110));
        break;
    default:
        rect(c, cx - 7, y0 + 1, cx + 7, y0 + 6, p.lips);
        rect(c, cx - 6, y0 + 2, cx + 6, y0 + 5, grey(1));
        for (int x = cx - 5; x <= cx + 5; x += 2) rect(c, x, y0 + 2, x, y0 + 5, grey(0.7f));
        rect(c, cx - 6, y0 + 3, cx + 6, y0 + 3, grey(0.6f));
        break;
    }
}

}  // namespace

// The quiz people: faces 0..5 at (64f, 0) (4 and 5 are contestant 0 without
// the shades, shocked and then in tears, features included); eye strips at
// rows 64/74/84 and mouth strips at rows 130/140/150/160, one column per person.
Blob gen_t_faces()
{
    Canvas c(384, 168);
    for (int f = 0; f < 6; ++f) draw_head(c, 64 * f, person(f < 4 ? f : 0));
    // Face 4: shades off, eyes wide, mouth agape.
    {
        Canvas tmp(64, 64);
        draw_eyes(tmp, 0, 33, 2, 1);
        draw_mouth(tmp, 0, 44, 1, person(0));
        c.over(tmp, 256, 0);
    }
    // Face 5: eyes shut, tears, a wobbly frown.
    {
        const Person p = person(0);
        Canvas tmp(64, 64);
        draw_eyes(tmp, 0, 33, 1, 1);
        for (int y = 41; y < 52; ++y) {
            tmp.set(22, y, rgb(120, 200, 255));
            tmp.set(42, y, rgb(120, 200, 255));
        }
        for (int x = 26; x <= 38; ++x) tmp.set(x, 48 - (x > 27 && x < 37) + ((x % 3) == 0), p.lips);
        c.over(tmp, 320, 0);
    }
    for (int slot = 0; slot < 4; ++slot) {
        for (int e = 0; e < 3; ++e) draw_eyes(c, 64 * slot, 64 + 10 * e, e, slot);
        for (int m = 0; m < 4; ++m) draw_mouth(c, 64 * slot, 130 + 10 * m, m, person(slot));
    }
    return c.png();
}

namespace {

// One contestant's desk centred on column cx, its score window ending at
// column `panel_right` on rows 61..75 (the score is drawn right-aligned there).
void desk(Canvas& c, int cx, int panel_right, const RGBA& accent)
{
    const int x0 = cx - 31, x1 = cx + 31;
    // Counter top.
    rect(c, x0 - 1, 55, x1 + 1, 56, rgb(255, 236, 160));
    rect(c, x0 - 1, 57, x1 + 1, 58, rgb(214, 160, 60));
    // Front panel with a vertical gradient, darker toward the floor.
    for (int y = 59; y < 116; ++y) {
        const float t = (y - 59) / 57.0f;
        const RGBA col = mix(rgb(48, 76, 214), rgb(18, 22, 104), t);
        for (int x = x0; x <= x1; ++x) c.set(x, y, (x == x0 || x == x1) ? rgb(12, 14, 60) : col);
    }
    // The score window: dark glass in a gold frame.
    const int px0 = panel_right - 40, px1 = panel_right + 2;
    rect(c, px0 - 1, 60, px1 + 1, 76, rgb(236, 190, 80));
    rect(c, px0, 61, px1, 75, rgb(8, 14, 24));
    for (int x = px0; x <= px1; ++x) c.set(x, 61, rgb(30, 40, 60));
    // Name plate stripe and a star.
    rect(c, x0 + 6, 84, x1 - 6, 90, accent);
    rect(c, x0 + 6, 91, x1 - 6, 91, mix(accent, grey(0), 0.4f));
    const int sx = cx, sy = 101;
    for (int i = -4; i <= 4; ++i) {
        c.set(sx + i, sy, rgb(255, 236, 140));
        c.set(sx, sy + i / 2, rgb(255, 236, 140));
    }
    for (int i = -2; i <= 2; ++i) {
        c.set(sx + i, sy + i, rgb(255, 220, 110));
        c.set(sx + i, sy - i, rgb(255, 220, 110));
    }
    // Base.
    rect(c, x0 - 1, 116, x1 + 1, 119, rgb(10, 10, 40));
}

}  // namespace

// The contestants' desks, 214 x 120 drawn x6 over the whole screen:
// transparent above row 55, score windows ending at columns 60, 124, 188.
Blob gen_t_geo_stage()
{
    Canvas c(214, 120);
    desk(c, 42, 60, rgb(230, 70, 70));
    desk(c, 106, 124, rgb(90, 200, 120));
    desk(c, 170, 188, rgb(140, 110, 240));
    return c.png();
}

// The host's podium at the right (under the host's head at columns 138..202)
// and the board of prices at the left; transparent above the furniture.
Blob gen_t_geo_podium()
{
    Canvas c(214, 120);
    // The board: 4 x 3 blue cells with their prices.
    const int bx0 = 10, by0 = 22, cw = 26, ch = 16;
    rect(c, bx0 - 2, by0 - 2, bx0 + 4 * (cw + 2), by0 + 3 * (ch + 2), rgb(12, 12, 40));
    static const char* prices[3] = {"$200", "$400", "$800"};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            const int x = bx0 + col * (cw + 2), y = by0 + row * (ch + 2);
            for (int yy = 0; yy < ch; ++yy) rect(c, x, y + yy, x + cw - 1, y + yy, mix(rgb(30, 60, 220), rgb(14, 24, 140), yy / static_cast<float>(ch)));
            if ((row + col) % 3 != 1) tiny_text(c, x + 6, y + 6, prices[row], rgb(255, 214, 90));
        }
    // Board legs.
    rect(c, bx0 + 8, by0 + 3 * (ch + 2) + 1, bx0 + 10, 112, rgb(40, 40, 70));
    rect(c, bx0 + 4 * (cw + 2) - 12, by0 + 3 * (ch + 2) + 1, bx0 + 4 * (cw + 2) - 10, 112, rgb(40, 40, 70));
    // The podium: a tapering lectern under the host.
    const int cx = 170;
    for (int y = 56; y < 116; ++y) {
        const int half = 30 - (y - 56) / 6;
        const float t = (y - 56) / 60.0f;
        for (int x = cx - half; x <= cx + half; ++x) {
            RGBA col = mix(rgb(120, 60, 180), rgb(50, 20, 90), t);
            if (x > cx + half - 5) col = mix(col, grey(0), 0.35f);
            if (x == cx - half || x == cx + half) col = rgb(20, 8, 40);
            c.set(x, y, col);
        }
    }
    rect(c, cx - 33, 54, cx + 33, 56, rgb(255, 236, 160));
    rect(c, cx - 33, 57, cx + 33, 58, rgb(214, 160, 60));
    // The emblem: a gold ring with a dollar sign.
    for (int y = 66; y < 92; ++y)
        for (int x = cx - 13; x <= cx + 13; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - 79.0f);
            if (d < 12.5f) c.set(x, y, d > 10 ? rgb(255, 214, 90) : rgb(36, 20, 80));
        }
    tiny_text(c, cx - 1, 77, "$", rgb(255, 236, 140));
    // Studio floor.
    for (int y = 112; y < 120; ++y)
        for (int x = 0; x < 214; ++x)
            if (c.at(x, y)[3] == 0) c.set(x, y, mix(rgb(30, 20, 60), rgb(10, 8, 24), (y - 112) / 8.0f));
    return c.png();
}
