// Scene pictures: logos and word art.
#include <algorithm>

#include "gen_pictures_draw.h"

using namespace pic;

namespace {

// The three title words of the geometry channel: drawn at scale 2 and centred,
// lettering in the lower half of a 640 x 160 picture.
Blob geometry_word(const char* word)
{
    Canvas c(640, 160);
    TextStyle st;
    st.face = Face::bebas_bold;
    st.tracking = 4;
    st.slant = 0.12f;
    const Field f = text_field(word, st, 62, 320, 150, 0.5f, 1.0f, c.w, c.h);
    WordStyle ws;
    ws.fill_top = rgb(255, 255, 255);
    ws.fill_bottom = rgb(255, 208, 84);
    ws.y_top = 88;
    ws.y_bottom = 150;
    ws.outline = 4;
    ws.outline_col = rgb(12, 10, 16);
    ws.shadow_dx = 6;
    ws.shadow_dy = 5;
    ws.shadow_col = rgb(0, 0, 0, 0.55f);
    ws.bevel = 3;
    ws.bevel_strength = 0.3f;
    ws.gloss = 0.2f;
    word_art(c, f, ws);
    return c.png();
}

// Cartoon word of the pop-up title card: rounded fat letters, a dark outline,
// a white sticker rim and a soft shadow.
Blob cartoon_word(const char* word, int w, int h, float ink_h, RGBA top, RGBA bottom, float tracking)
{
    Canvas c(w, h);
    TextStyle st;
    st.face = Face::spartan_black;
    st.tracking = tracking;
    // Keep the whole sticker (letters, rims and shadow) inside the picture.
    const float room = w - 2 * 14.0f;
    ink_h = std::min(ink_h, ink_h * room / text_width(word, st, ink_h));
    const Field f = text_field(word, st, ink_h, w * 0.5f, h * 0.5f, 0.5f, 0.5f, w, h);
    WordStyle ws;
    ws.grow = 2;
    ws.fill_top = top;
    ws.fill_bottom = bottom;
    ws.y_top = h * 0.5f - ink_h * 0.5f;
    ws.y_bottom = h * 0.5f + ink_h * 0.5f;
    ws.outline = 3.5f;
    ws.outline_col = rgb(24, 16, 56);
    ws.outline2 = 3;
    ws.outline2_col = rgb(255, 255, 255);
    ws.shadow_dx = 3;
    ws.shadow_dy = 4;
    ws.shadow_soft = 3;
    ws.shadow_col = rgb(0, 20, 60, 0.45f);
    ws.bevel = 4;
    ws.bevel_strength = 0.45f;
    ws.gloss = 0.28f;
    ws.gloss_line = 0.45f;
    word_art(c, f, ws);
    return c.png();
}

}  // namespace

Blob gen_t_pythagoras() { return geometry_word("PYTHAGORAS"); }
Blob gen_t_upinthis() { return geometry_word("UP IN THIS"); }
Blob gen_t_mofo() { return geometry_word("MOFO"); }

Blob gen_t_pop() { return cartoon_word("POP", 256, 128, 78, rgb(255, 128, 196), rgb(226, 34, 128), 2); }
Blob gen_t_up() { return cartoon_word("UP", 110, 80, 54, rgb(255, 246, 120), rgb(255, 164, 0), 2); }
Blob gen_t_tentacle()
{
    return cartoon_word("TENTACLE", 320, 112, 50, rgb(196, 255, 140), rgb(40, 176, 96), 1);
}

// The desert programme's title: white, drawn three times as wide and tinted
// pink, unrolled from its centre (between columns 127 and 128).
Blob gen_t_meow()
{
    Canvas c(256, 64);
    TextStyle st;
    st.face = Face::spartan_bold;
    st.tracking = 22;
    const Field f = text_field("MEOW", st, 40, 128, 32, 0.5f, 0.5f, c.w, c.h);
    glow(c, f, grey(1, 0.22f), 2.5f);
    WordStyle ws;
    ws.fill_top = grey(1);
    ws.fill_bottom = grey(0.82f);
    ws.y_top = 12;
    ws.y_bottom = 52;
    ws.bevel = 2;
    ws.bevel_strength = 0.25f;
    word_art(c, f, ws);
    // Only columns 1..254 are ever read.
    c.mask_alpha([](int x, int) { return (x >= 1 && x <= 254) ? 1.0f : 0.0f; });
    return c.png();
}

// The party logo over the island: white, tinted orange with blue and green
// echoes, so the detail is in greys and alpha.
Blob gen_t_vexpo()
{
    Canvas c(560, 210);
    TextStyle st;
    st.face = Face::spartan_black;
    st.tracking = 3;
    st.slant = 0.18f;
    const float ink_h = std::min(118.0f, 118.0f * 512 / text_width("VEXPO", st, 118));
    const Field word = text_field("VEXPO", st, ink_h, 280, 136 - ink_h, 0.5f, 0.0f, c.w, c.h);
    TextStyle sub;
    sub.face = Face::spartan_bold;
    sub.tracking = 60;
    const Field tag = text_field("DEMOPARTY", sub, 20, 284, 170, 0.5f, 0.5f, c.w, c.h);
    // A swoosh bar under the word, split by the tagline.
    const Field bar = make_field(c.w, c.h, [](float x, float y) {
        const float d1 = sd_box(x, y, 70, 170, 52, 5, 5);
        const float d2 = sd_box(x, y, 492, 170, 52, 5, 5);
        return std::min(d1, d2);
    });
    glow(c, word.grown(5), grey(1, 0.35f), 6);
    WordStyle ws;
    ws.fill_top = grey(1);
    ws.fill_bottom = grey(0.78f);
    ws.y_top = 18;
    ws.y_bottom = 136;
    ws.outline = 3;
    ws.outline_col = grey(0.25f);
    ws.outline2 = 3;
    ws.outline2_col = grey(1);
    ws.bevel = 5;
    ws.bevel_strength = 0.4f;
    ws.gloss = 0.25f;
    word_art(c, word, ws);
    // Speed lines cut through the lower half of the letters.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float d = word.at(x, y);
            if (d > -1.5f) continue;
            const bool line = (y >= 104 && y < 108) || (y >= 116 && y < 119) || (y >= 126 && y < 128);
            if (line) c.blend(x, y, grey(0.3f), clamp01(-d - 1.5f));
        }
    paint(c, bar, [](int, int y) { return grey(y < 170 ? 1.0f : 0.8f); });
    paint(c, tag, grey(1));
    return c.png();
}

// The channel watermark of the tentacle channels ("VX1" in a rounded frame),
// drawn white at alpha 0.3.
Blob gen_t_vx1_logo()
{
    Canvas c(144, 60);
    TextStyle st;
    st.face = Face::spartan_black;
    st.tracking = 4;
    st.slant = 0.15f;
    const Field word = text_field("VX1", st, 32, 72, 30, 0.5f, 0.5f, c.w, c.h);
    const Field frame = make_field(c.w, c.h, [](float x, float y) {
        const float outer = sd_box(x, y, 72, 30, 68, 27, 12);
        return std::max(outer, -(outer + 4));
    });
    paint(c, frame, grey(1));
    WordStyle ws;
    ws.fill_top = grey(1);
    ws.fill_bottom = grey(0.85f);
    ws.y_top = 14;
    ws.y_bottom = 46;
    word_art(c, word, ws);
    return c.png();
}

// The scroll-text channel's logo; only its alpha shape shows (drawn black as
// a shadow), so it is a stencil with the old-school split bars.
Blob gen_t_scroll_logo()
{
    Canvas c(384, 72);
    TextStyle st;
    st.face = Face::spartan_black;
    st.tracking = 2;
    st.slant = 0.2f;
    const Field word = text_field("SCROLLIES", st, 52, 192, 36, 0.5f, 0.5f, c.w, c.h);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float k = cover(word.at(x, y));
            if (k <= 0) continue;
            // Split bars thicken toward the bottom, like a chrome logo of the time.
            const int band = y - 10;
            const bool cut = band > 20 && ((band - 20) % 9) >= 9 - (band - 20) / 9;
            c.blend(x, y, grey(1), cut ? 0.0f : k);
        }
    return c.png();
}

// The forest channel's logo, bottom right (its right 40 columns fall off the
// screen): a red play button with a white yew in it, and the name.
Blob gen_t_logo_01()
{
    Canvas c(400, 110);
    const float bx = 60, by = 52;
    const Field button = make_field(c.w, c.h, [&](float x, float y) { return sd_box(x, y, bx, by, 46, 33, 14); });
    // A little yew: three stacked triangles on a trunk, like a play sign turned tree.
    const Field tree = make_field(c.w, c.h, [&](float x, float y) {
        float d = sd_box(x, y, bx, by + 22, 3.5f, 7, 1);
        const float tiers[3][3] = {{-26, 12, 10}, {-12, 17, 11}, {2, 22, 12}};
        for (const auto& t : tiers) {
            const float top = by + t[0], half = t[1], height = t[2] + 6;
            d = std::min(d, sd_polygon(x, y, {{bx, top}, {bx + half, top + height}, {bx - half, top + height}}) - 1.0f);
        }
        return d;
    });
    glow(c, button, rgb(0, 0, 0, 0.5f), 4);
    paint(c, button, [&](int, int y) { return mix(rgb(255, 48, 48), rgb(196, 0, 8), clamp01((y - 19) / 66.0f)); });
    paint(c, tree, grey(1));
    TextStyle st;
    st.face = Face::sans_bold;
    st.tracking = -4;
    // The name runs from the button to 48 columns short of the right edge.
    const float name_h = std::min(44.0f, 44.0f * (c.w - 48 - 116) / text_width("YewToob", st, 44));
    const Field name = text_field("YewToob", st, name_h, 116, 52, 0.0f, 0.5f, c.w, c.h);
    WordStyle ws;
    ws.fill_top = grey(1);
    ws.fill_bottom = grey(0.86f);
    ws.y_top = 30;
    ws.y_bottom = 74;
    ws.shadow_dx = 2;
    ws.shadow_dy = 3;
    ws.shadow_soft = 3;
    ws.shadow_col = rgb(0, 0, 0, 0.55f);
    word_art(c, name, ws);
    return c.png();
}

// The quiz show's title, cut into 8 letter columns 32 wide at fixed x and 27
// strips 2 high.
Blob gen_t_geo_title()
{
    static const int col_x[8] = {0, 37, 72, 109, 144, 181, 217, 252};
    static const char* letters = "GEOPARTY";
    Canvas c(284, 54);
    TextStyle st;
    st.face = Face::spartan_black;
    Field all(c.w, c.h);
    for (int k = 0; k < 8; ++k) {
        const std::string ch(1, letters[k]);
        TextStyle one = st;
        const float wide = text_width(ch, st, 44);
        if (wide > 27) one.squash = 27 / wide;
        const Field f = text_field(ch, one, 44, col_x[k] + 16.0f, 5, 0.5f, 0.0f, c.w, c.h);
        all = unite(all, f);
    }
    WordStyle ws;
    ws.fill_top = rgb(255, 250, 190);
    ws.fill_bottom = rgb(236, 150, 18);
    ws.y_top = 5;
    ws.y_bottom = 49;
    ws.outline = 2.5f;
    ws.outline_col = rgb(36, 10, 70);
    ws.bevel = 2.5f;
    ws.bevel_strength = 0.5f;
    ws.gloss = 0.25f;
    word_art(c, all, ws);
    return c.png();
}

// The quiz show's answer cards: two opaque 256 x 256 cards (drawn x3).
Blob gen_t_answers()
{
    Canvas c(256, 512);
    const char* cards[2][3] = {{"THIS GROUP", "CONTROLS THE", "HORIZONTAL"}, {"THEY GREW UP", "EATING LEAD", "PAINT CHIPS"}};
    const char* prices[2] = {"$800", "$1200"};
    for (int k = 0; k < 2; ++k) {
        const int y0 = 256 * k;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Deep studio blue with a soft vignette.
                const float dx = (x - 128) / 128.0f, dy = (y - 128) / 128.0f;
                const float v = 1 - 0.35f * (dx * dx + dy * dy);
                c.set(x, y0 + y, mix(rgb(4, 8, 90), rgb(16, 40, 200), clamp01(v)));
            }
        // Bevelled inner frame.
        const Field frame = make_field(c.w, c.h, [&](float x, float y) {
            const float outer = sd_box(x, y, 128, y0 + 128.0f, 118, 112, 6);
            return std::max(outer, -(outer + 3));
        });
        paint(c, frame, rgb(120, 150, 255, 0.7f));
        TextStyle st;
        st.face = Face::serif_bold;
        const float rows[3] = {88, 122, 156};
        // One letter height for the three lines: the widest line sets it.
        float ink_h = 24;
        for (int line = 0; line < 3; ++line) ink_h = std::min(ink_h, 24 * 212 / text_width(cards[k][line], st, 24));
        for (int line = 0; line < 3; ++line) {
            const Field f = text_field(cards[k][line], st, ink_h, 128, y0 + rows[line], 0.5f, 0.5f, c.w, c.h);
            WordStyle ws;
            ws.fill_top = grey(1);
            ws.fill_bottom = grey(0.9f);
            ws.y_top = y0 + rows[line] - 12;
            ws.y_bottom = y0 + rows[line] + 12;
            ws.shadow_dx = 2;
            ws.shadow_dy = 2;
            ws.shadow_col = rgb(0, 0, 0, 0.9f);
            word_art(c, f, ws);
        }
        TextStyle pst;
        pst.face = Face::spartan_black;
        const Field price = text_field(prices[k], pst, 18, 128, y0 + 200.0f, 0.5f, 0.5f, c.w, c.h);
        WordStyle ps;
        ps.fill_top = rgb(255, 236, 140);
        ps.fill_bottom = rgb(226, 150, 20);
        ps.y_top = y0 + 191.0f;
        ps.y_bottom = y0 + 209.0f;
        ps.shadow_dx = 2;
        ps.shadow_dy = 2;
        ps.shadow_col = rgb(0, 0, 0, 0.9f);
        word_art(c, price, ps);
        // The card's category strip.
        TextStyle cst;
        cst.face = Face::sans_bold;
        cst.tracking = 20;
        const Field cat = text_field("DEMO GROUPS", cst, 9, 128, y0 + 40.0f, 0.5f, 0.5f, c.w, c.h);
        paint(c, cat, rgb(150, 180, 255));
    }
    return c.png();
}

// Ten nested white shapes 69 x 91, 100 columns apart, outermost first: layered
// over each other and tinted through a blue palette they make the rippling
// boxes behind the makers' logo. Each carries a soft bevel.
Blob gen_t_glim_band()
{
    Canvas c(969, 91);
    for (int k = 0; k < 10; ++k) {
        const float cx = 100.0f * k + 34.5f, cy = 45.5f;
        const float hw = 34.5f - 3.0f * k - 0.5f, hh = 45.5f - 4.0f * k - 0.5f;
        const float r = std::max(2.0f, 11.0f - k);
        const Field f = make_field(c.w, c.h, [&](float x, float y) {
            if (x < 100.0f * k || x >= 100.0f * k + 69) return 1e6f;
            return sd_box(x, y, cx, cy, hw, hh, r);
        });
        for (int y = 0; y < c.h; ++y)
            for (int x = 100 * k; x < 100 * k + 69; ++x) {
                const float d = f.at(x, y);
                const float cov = cover(d);
                if (cov <= 0) continue;
                float nx, ny;
                normal(f, x, y, nx, ny);
                const float e = 1 - clamp01(-d / 2.5f);
                const float lit = (-0.6f * nx - 0.8f * ny) * e;
                c.blend(x, y, grey(clamp01(0.86f + 0.14f * lit - 0.06f * e)), cov);
            }
    }
    return c.png();
}

// The makers' logo: four letter windows 69 x 91 from row 20, at x 0, 72.5,
// 146.5 and 220, over which the letters of the name stand in chrome. Drawn at
// scale 2 over the rippling boxes, white.
namespace {

RGBA chrome(float t)
{
    return ramp({{0.0f, rgb(255, 255, 255)},
                 {0.46f, rgb(126, 168, 236)},
                 {0.5f, rgb(20, 30, 84)},
                 {0.56f, rgb(70, 64, 140)},
                 {1.0f, rgb(250, 214, 255)}},
                t);
}

void glim_logo(Canvas& c, float scale)
{
    static const float win_x[4] = {0.0f, 72.5f, 146.5f, 220.0f};
    static const char* name = "GLIM";
    TextStyle st;
    st.face = Face::spartan_black;
    Field letters(c.w, c.h);
    Field frames(c.w, c.h);
    for (int k = 0; k < 4; ++k) {
        const float cx = (win_x[k] + 34.5f) * scale, cy = (20 + 45.5f) * scale;
        const std::string ch(1, name[k]);
        TextStyle one = st;
        const float ink_h = 62 * scale;
        const float wide = text_width(ch, st, ink_h);
        if (wide > 54 * scale) one.squash = 54 * scale / wide;
        letters = unite(letters, text_field(ch, one, ink_h, cx, cy, 0.5f, 0.5f, c.w, c.h));
        frames = unite(frames, make_field(c.w, c.h, [&](float x, float y) {
                           const float outer = sd_box(x, y, cx, cy, 34.5f * scale, 45.5f * scale, 4 * scale);
                           return std::max(outer, -(outer + 1.6f * scale));
                       }));
    }
    // Rules above and below, and the small tagline.
    const Field rules = make_field(c.w, c.h, [&](float x, float y) {
        const float top = sd_box(x, y, 144.5f * scale, 10 * scale, 140 * scale, 1.5f * scale, 1.5f * scale);
        const float left = sd_box(x, y, 36 * scale, 120 * scale, 32 * scale, 1.5f * scale, 1.5f * scale);
        const float right = sd_box(x, y, 253 * scale, 120 * scale, 32 * scale, 1.5f * scale, 1.5f * scale);
        return std::min(top, std::min(left, right));
    });
    TextStyle tag;
    tag.face = Face::spartan_bold;
    tag.tracking = 45;
    const Field tagline = text_field("PRODUCTIONS", tag, 8 * scale, 144.5f * scale, 120 * scale, 0.5f, 0.5f, c.w, c.h);
    paint(c, frames, rgb(170, 200, 255, 0.85f));
    glow(c, unite(rules, tagline), rgb(90, 140, 255, 0.5f), 2 * scale);
    paint(c, rules, [&](int, int y) { return mix(rgb(255, 255, 255), rgb(110, 150, 230), (y % 4) / 4.0f); });
    paint(c, tagline, rgb(220, 232, 255));
    WordStyle ws;
    ws.y_top = (20 + 45.5f - 31) * scale;
    ws.y_bottom = (20 + 45.5f + 31) * scale;
    ws.outline = 2.5f * scale;
    ws.outline_col = rgb(20, 28, 48);
    ws.outline2 = 1.0f * scale;
    ws.outline2_col = rgb(200, 220, 255);
    ws.shadow_dx = 2 * scale;
    ws.shadow_dy = 3 * scale;
    ws.shadow_soft = 3 * scale;
    ws.shadow_col = rgb(0, 0, 0, 0.6f);
    ws.bevel = 2 * scale;
    ws.bevel_strength = 0.3f;
    // The chrome face: a gradient with a horizon across the middle.
    const Field face = letters;
    word_art(c, face, ws);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float k = cover(face.at(x, y));
            if (k <= 0) continue;
            const float t = clamp01((y + 0.5f - ws.y_top) / (ws.y_bottom - ws.y_top));
            RGBA col = chrome(t);
            float nx, ny;
            normal(face, x, y, nx, ny);
            const float e = 1 - clamp01(-face.at(x, y) / (2 * scale));
            const float lit = (-0.55f * nx - 0.83f * ny) * e * 0.45f;
            col = lit > 0 ? mix(col, grey(1), lit) : mix(col, grey(0), -lit);
            c.blend(x, y, col, k);
        }
}

}  // namespace

Blob gen_t_glim_retro()
{
    Canvas c(289, 128);
    glim_logo(c, 1.0f);
    return c.png();
}

// Packed but never loaded: a small copy of the makers' logo.
Blob gen_t_glim()
{
    Canvas full(289, 128);
    glim_logo(full, 1.0f);
    Image img = full.image();
    ImageResize(&img, 145, 64);
    Blob out = png_bytes(img);
    UnloadImage(img);
    return out;
}
