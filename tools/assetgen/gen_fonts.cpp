// Bitmap-font sheets and letter images.
//
// Sheets follow raylib's LoadFontFromImage layout (magenta key border, first
// character the space, 95 glyphs, baseSize = cell height); the glyph cell width
// is the advance. Small fonts are hand-drawn pixels (gen_fonts_pixel.cpp);
// larger ones are DejaVu outlines drawn 8x large, shaped there (stretch, weight,
// rounded or 45-degree corners, slant) and reduced to the sheet's pixels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gen_fonts_parts.h"

namespace {

// How a TrueType face becomes one of our sheets. Sizes are in sheet pixels.
struct TtfLook {
    const char* file;
    int cell_h;              // cell height, the font's baseSize
    float cap;               // height of the capitals
    int baseline;            // sheet row the capitals stand on (their foot is row baseline - 1)
    float stretch = 1.0f;    // horizontal scale
    float weight = 0.0f;     // strokes grown (+) or thinned (-) on each side; growing
                             // rounds the outer corners, or cuts them at 45 degrees
    bool round = true;       // ...as the pen is a disc, or a diamond
    float close = 0.0f;      // radius to which the inner corners are filled
    float slant = 0.0f;      // shear, pixels right per pixel up
    int mono = 0;            // monospaced cell width; 0 = proportional
    int max_ink = 0;         // widest ink; wider glyphs are narrowed (0 = no limit)
    int left = 0, right = 1; // blank columns beside the ink (proportional)
    int space = 0;           // width of the space (0 = the face's own)
    float gain = 0.0f;       // 0 = hard ink (threshold 0.5), else smoothed with this contrast
    bool capitals = false;   // lower case drawn as capitals
    const char* fine = "";   // characters whose small counters need half the weight, no filling
    bool fit_below = false;  // tails under a full-height cell (Q, J, comma) squeezed up into it
};

int shown_char(const TtfLook& look, int c)
{
    return (look.capitals && c >= 'a' && c <= 'z') ? c - 32 : c;
}

// Draws characters 32..126 in the given look; widths (advances) reported.
bool ttf_cells(const TtfLook& look, std::vector<Image>& cells)
{
    const char* path = font_path(look.file);
    if (!path) return false;
    const float probe = 400.0f;
    const float cap_ratio = ttf_cap_height(path, probe) / probe;
    if (cap_ratio <= 0) return false;
    const float px = look.cap * BIG / cap_ratio;

    std::vector<int> cps;
    for (int c = FIRST_CHAR; c <= LAST_CHAR; ++c) cps.push_back(shown_char(look, c));
    std::vector<BigGlyph> big;
    if (!ttf_glyphs(path, px, cps, big)) return false;

    const int margin = static_cast<int>(std::ceil((std::fabs(look.weight) + look.close + 2) * BIG));
    for (size_t i = 0; i < big.size(); ++i) {
        BigGlyph g = pad_glyph(big[i], margin);
        if (look.stretch != 1.0f) g = stretch_glyph(g, look.stretch);
        const bool fine = std::strchr(look.fine, FIRST_CHAR + static_cast<int>(i)) != nullptr;
        const float weight = fine ? look.weight * 0.5f : look.weight;
        if (weight > 0) g.m = mask_dilate(g.m, weight * BIG, look.round);
        if (weight < 0) g.m = mask_erode(g.m, -weight * BIG, look.round);
        if (look.close > 0 && !fine)
            g.m = mask_erode(mask_dilate(g.m, look.close * BIG, true), look.close * BIG, true);
        if (look.slant != 0) g = shear_glyph(g, look.slant);

        int x0, x1;
        ink_columns(g.m, 0.05f, x0, x1);
        if (look.max_ink > 0 && x1 - x0 > look.max_ink * BIG) {
            g = stretch_glyph(g, static_cast<float>(look.max_ink * BIG) / (x1 - x0));
            ink_columns(g.m, 0.05f, x0, x1);
        }
        int sy = static_cast<int>(std::lround(g.oy)) - look.baseline * BIG;
        // Ink that lies wholly under the baseline (the underscore) is raised
        // into the cell where the cell is too short for it.
        int y0, y1;
        ink_rows(g.m, 0.05f, y0, y1);
        if (y1 > y0 && y0 - sy >= look.baseline * BIG && y1 - sy > look.cell_h * BIG) {
            sy = y1 - look.cell_h * BIG;
        } else if (look.fit_below && y1 > y0 && y1 - sy > look.cell_h * BIG + BIG / 2) {  // not mere overshoot
            const float top = static_cast<float>(std::max(y0, sy));
            g = squeeze_rows(g, top, (look.cell_h * BIG - (top - sy)) / (y1 - top));
        }
        if (x1 <= x0) {  // the space
            const int w = look.mono ? look.mono
                                    : (look.space ? look.space : std::max(1, static_cast<int>(std::lround(g.advance / BIG))));
            cells.push_back(GenImageColor(w, look.cell_h, BLANK));
            continue;
        }
        const int ink_px = (x1 - x0 + BIG - 1) / BIG;
        int w, sx;
        if (look.mono) {
            w = look.mono;
            sx = x0 - (look.mono * BIG - (x1 - x0)) / 2;
        } else {
            w = look.left + ink_px + look.right;
            sx = x0 - look.left * BIG - (ink_px * BIG - (x1 - x0)) / 2;
        }
        const Mask cell = reduce_to_cell(g.m, sx, sy, w, look.cell_h);
        cells.push_back(look.gain > 0 ? ink_smooth(cell, look.gain) : ink_threshold(cell, 0.5f));
    }
    return true;
}

Blob ttf_sheet(const TtfLook& look)
{
    std::vector<Image> cells;
    if (!ttf_cells(look, cells)) {
        for (Image& c : cells) UnloadImage(c);
        return {};
    }
    return sheet_png(cells, 1024);
}

// A sheet of hand-drawn glyphs in cw x ch cells, each glyph placed at (dx, dy).
Blob pixel_sheet(const char* const* glyphs, int cw, int ch, int dx, int dy, int max_width)
{
    std::vector<Image> cells;
    for (int i = 0; i < CHAR_COUNT; ++i) cells.push_back(pixel_glyph(glyphs[i], cw, ch, dx, dy));
    return sheet_png(cells, max_width);
}

// --- the looks ---------------------------------------------------------------------

// ZORBLAX's slanted capitals: heavy, corners cut at 45 degrees, monospaced so
// that words spelt one letter per string (the title) line up.
const TtfLook LOOK_ANGLE = {
    .file = "DejaVuSans-Bold.ttf", .cell_h = 16, .cap = 11, .baseline = 14, .stretch = 0.92f, .weight = 0.55f,
    .round = false, .slant = 0.24f, .mono = 14, .max_ink = 13, .capitals = true};

// The fight HUD's round, bubbly capitals and digits.
const TtfLook LOOK_BOBBLE = {
    .file = "DejaVuSans.ttf", .cell_h = 16, .cap = 10.5f, .baseline = 14, .stretch = 1.05f, .weight = 1.0f,
    .round = true, .close = 0.7f, .left = 0, .right = 1, .gain = 2.5f, .capitals = true, .fine = "#$%&@"};

// The quiz show's and the wood channel's wide broadcast capitals.
const TtfLook LOOK_BROADCAST = {
    .file = "DejaVuSans-Bold.ttf", .cell_h = 20, .cap = 14, .baseline = 17, .stretch = 1.22f, .weight = 0.1f,
    .left = 1, .right = 1, .space = 9, .gain = 2.0f, .capitals = true};

// Pop-up text: plain, readable mixed case, drawn black on the bubble.
const TtfLook LOOK_POPUP = {
    .file = "DejaVuSans.ttf", .cell_h = 22, .cap = 14, .baseline = 17, .weight = 0.2f, .left = 0, .right = 0,
    .space = 5, .gain = 1.7f};

// Caption letters: bold, readable, compact enough for 47 letters a line.
const TtfLook LOOK_CAPTION = {
    .file = "DejaVuSans-Bold.ttf", .cell_h = 24, .cap = 18, .baseline = 20, .stretch = 0.96f, .left = 0,
    .right = 1, .space = 8, .gain = 2.0f};

// The scroller's fat capitals, 14 x 13 with one blank column after.
const TtfLook LOOK_SCROLLY = {
    .file = "DejaVuSans-Bold.ttf", .cell_h = 13, .cap = 13, .baseline = 13, .stretch = 0.95f, .weight = 0.2f,
    .mono = 14, .max_ink = 14, .capitals = true, .fit_below = true};

// --- ZORBLAX's icons in the slanted font ------------------------------------------------------

Vector2 P(float x, float y)
{
    return Vector2{x * BIG, y * BIG};
}

std::vector<Vector2> ellipse(float cx, float cy, float rx, float ry, float deg)
{
    std::vector<Vector2> pts;
    const float a = deg * static_cast<float>(M_PI) / 180.0f;
    for (int i = 0; i < 24; ++i) {
        const float t = i * 2.0f * static_cast<float>(M_PI) / 24;
        const float x = std::cos(t) * rx, y = std::sin(t) * ry;
        pts.push_back(P(cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a)));
    }
    return pts;
}

// Replaces the cell of character c with a painted icon.
void icon_cell(std::vector<Image>& cells, int c, int w, int h, float slant, void (*paint)(Mask&))
{
    BigGlyph g;
    g.m = Mask(w * BIG, h * BIG);
    g.oy = 14.0f * BIG;
    paint(g.m);
    if (slant != 0) {
        g = pad_glyph(g, 2 * BIG);
        g = shear_glyph(g, slant);
        int x0, x1;
        ink_columns(g.m, 0.05f, x0, x1);
        const Mask cell = reduce_to_cell(g.m, x0 - (w * BIG - (x1 - x0)) / 2, 2 * BIG, w, h);
        UnloadImage(cells[c - FIRST_CHAR]);
        cells[c - FIRST_CHAR] = ink_threshold(cell, 0.5f);
        return;
    }
    UnloadImage(cells[c - FIRST_CHAR]);
    cells[c - FIRST_CHAR] = ink_threshold(reduce_to_cell(g.m, 0, 0, w, h), 0.5f);
}

void paint_life_pip(Mask& m)
{
    // A slanted cell of a life bar, its corners cut.
    paint_polygon(m, {P(5, 4), P(6, 3), P(9, 3), P(10, 4), P(10, 13), P(9, 14), P(6, 14), P(5, 13)});
}

void paint_damage_pip(Mask& m)
{
    // A lightning bolt.
    paint_polygon(m, {P(7.0f, 1.5f), P(11.5f, 1.5f), P(8.4f, 7.0f), P(4.0f, 9.0f)});
    paint_polygon(m, {P(4.0f, 7.0f), P(11.0f, 7.0f), P(11.0f, 9.2f), P(4.0f, 9.2f)});
    paint_polygon(m, {P(7.6f, 7.0f), P(11.0f, 7.0f), P(3.5f, 15.0f)});
}

void paint_music(Mask& m)
{
    // Two beamed quavers.
    paint_polygon(m, ellipse(4.2f, 12.4f, 2.7f, 1.9f, -22));
    paint_polygon(m, ellipse(10.2f, 10.9f, 2.7f, 1.9f, -22));
    paint_rect(m, 5.6f * BIG, 3.6f * BIG, 7.2f * BIG, 12.2f * BIG);
    paint_rect(m, 11.6f * BIG, 2.1f * BIG, 13.2f * BIG, 10.7f * BIG);
    paint_polygon(m, {P(5.6f, 3.6f), P(13.2f, 1.4f), P(13.2f, 4.2f), P(5.6f, 6.4f)});
}

void paint_speaker(Mask& m)
{
    paint_rect(m, 1.0f * BIG, 6.0f * BIG, 4.0f * BIG, 11.0f * BIG);
    paint_polygon(m, {P(3.5f, 6.0f), P(7.5f, 2.5f), P(7.5f, 14.5f), P(3.5f, 11.0f)});
    paint_arc(m, 7.2f * BIG, 8.5f * BIG, 2.3f * BIG, 3.6f * BIG, -50, 50);
    paint_arc(m, 7.2f * BIG, 8.5f * BIG, 5.0f * BIG, 6.3f * BIG, -55, 55);
}

// --- the scroller's letter image --------------------------------------------------------

constexpr int SCROLLY_CELL_W = 15, SCROLLY_CELL_H = 13;

// Glyph images (14 x 13 ink) for the scroll text, or empty on failure.
std::vector<Image> scrolly_glyphs()
{
    std::vector<Image> cells;
    if (!ttf_cells(LOOK_SCROLLY, cells)) {
        for (Image& c : cells) UnloadImage(c);
        cells.clear();
    }
    return cells;
}

}  // namespace

Image pixel_glyph(const char* rows, int w, int h, int dx, int dy)
{
    Image im = GenImageColor(w, h, BLANK);
    Color* px = static_cast<Color*>(im.data);
    int x = 0, y = 0;
    for (const char* p = rows; *p; ++p) {
        if (*p == '|') {
            ++y;
            x = 0;
            continue;
        }
        const int tx = x + dx, ty = y + dy;
        if (*p == '#' && tx >= 0 && ty >= 0 && tx < w && ty < h) px[ty * w + tx] = WHITE;
        ++x;
    }
    return im;
}

// "3x_square.png", never loaded: a sheet of 3 x 3 squares.
Blob gen_3x_square()
{
    std::vector<Image> cells;
    for (int c = FIRST_CHAR; c <= LAST_CHAR; ++c) {
        Image g = GenImageColor(3, 3, BLANK);
        if (c != ' ') ImageDrawRectangle(&g, 0, 0, 3, 3, WHITE);
        cells.push_back(g);
    }
    return sheet_png(cells, 128);
}

// "5x_square.png", never loaded: the television letters on a square 5 x 5 grid.
Blob gen_5x_square()
{
    return pixel_sheet(GLYPHS_5X5, 5, 5, 0, 0, 128);
}

// "5x_tv.png": `font_3` and the introduction's `i_intro_font`. One row: glyph c
// at x = 6 (c - 32) + 1, 5 x 5, magenta rows 0 and 6; only ink has alpha.
Blob gen_5x_tv()
{
    return pixel_sheet(GLYPHS_5X5, 5, 5, 0, 0, 1 + CHAR_COUNT * 6);
}

// "7x_buck.png", never drawn: the LCD matrix in 7 x 7 cells.
Blob gen_7x_buck()
{
    return pixel_sheet(GLYPHS_5X7, 7, 7, 1, 0, 256);
}

// "16x_45_angle.png": `font_4`, slanted capitals with ZORBLAX's pips and icons.
Blob gen_16x_45_angle()
{
    std::vector<Image> cells;
    if (!ttf_cells(LOOK_ANGLE, cells)) return {};
    icon_cell(cells, '|', LOOK_ANGLE.mono, LOOK_ANGLE.cell_h, LOOK_ANGLE.slant, paint_life_pip);
    icon_cell(cells, '~', LOOK_ANGLE.mono, LOOK_ANGLE.cell_h, 0, paint_damage_pip);
    icon_cell(cells, '{', LOOK_ANGLE.mono, LOOK_ANGLE.cell_h, 0, paint_music);
    icon_cell(cells, '}', LOOK_ANGLE.mono, LOOK_ANGLE.cell_h, 0, paint_speaker);
    return sheet_png(cells, 512);
}

// "16x_bobble.png": `font_1`, round capitals and digits.
Blob gen_16x_bobble()
{
    return ttf_sheet(LOOK_BOBBLE);
}

// "c_font.png": `font_5`, wide broadcast capitals.
Blob gen_c_font()
{
    return ttf_sheet(LOOK_BROADCAST);
}

// "c_font2.png": `font_6`, the pop-ups' mixed-case text.
Blob gen_c_font2()
{
    return ttf_sheet(LOOK_POPUP);
}

// "f_5x7_lcd.png": `font_8`, the 5 x 7 LCD matrix.
Blob gen_f_5x7_lcd()
{
    return pixel_sheet(GLYPHS_5X7, 5, 7, 0, 0, 256);
}

// "f_scrolly.png", never drawn: the scroller's letters as a sheet.
Blob gen_f_scrolly()
{
    std::vector<Image> cells = scrolly_glyphs();
    if (cells.empty()) return {};
    return sheet_png(cells, 256);
}

// "f_tv_01.png": `font_9`, the captions' readable letters.
Blob gen_f_tv_01()
{
    return ttf_sheet(LOOK_CAPTION);
}

// "f_tv_02.png": `font_10`, the sigil script the captions show before they
// translate; each sigil as wide as its letter in `font_9`.
Blob gen_f_tv_02()
{
    std::vector<Image> letters;
    if (!ttf_cells(LOOK_CAPTION, letters)) return {};
    std::vector<int> widths;
    for (Image& g : letters) {
        widths.push_back(g.width);
        UnloadImage(g);
    }
    std::vector<Image> cells = sigil_cells(widths, LOOK_CAPTION.cell_h, 2, LOOK_CAPTION.cell_h - 2);
    return sheet_png(cells, 1024);
}

// "i_scrolly_font.png": `i_scrolly_font`, an ASCII table of 16 glyphs a row; glyph c at
// x = 15 (c % 16) + 1, y = 13 (c / 16) + 1, 15 x 13, the last column blank.
// Only alpha is read.
Blob gen_i_scrolly_font()
{
    std::vector<Image> glyphs = scrolly_glyphs();
    if (glyphs.empty()) return {};
    Image sheet = GenImageColor(256, 128, BLANK);
    for (int c = FIRST_CHAR; c <= LAST_CHAR; ++c) {
        Image& g = glyphs[c - FIRST_CHAR];
        const int x = SCROLLY_CELL_W * (c % 16) + 1, y = SCROLLY_CELL_H * (c / 16) + 1;
        const Color* gp = static_cast<const Color*>(g.data);
        for (int j = 0; j < SCROLLY_CELL_H && j < g.height; ++j)
            for (int i = 0; i < SCROLLY_CELL_W - 1 && i < g.width; ++i)
                if (gp[j * g.width + i].a) ImageDrawPixel(&sheet, x + i, y + j, gp[j * g.width + i]);
    }
    for (Image& g : glyphs) UnloadImage(g);
    Blob out = png_bytes(sheet);
    UnloadImage(sheet);
    return out;
}
