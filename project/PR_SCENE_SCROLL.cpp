#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <GL/gl.h>

#include "PROJECT.h"
#include "rlgl.h"

namespace {

// Glyph masks of the scroll font, filled one letter at a time. They belong
// to the image they were read from: a different image (another pixel buffer,
// size or format) starts them over.
struct GlyphCache {
    const void* data = nullptr;
    int width = 0, height = 0, format = 0;
    bool checked = false;  // the image above has been looked at
    bool readable = false;
    bool read[256] = {};
    unsigned char alpha[256][PR_GLYPH_H][PR_GLYPH_W] = {};
};

GlyphCache glyphs;

bool same_image(const Image& img)
{
    return glyphs.checked && glyphs.data == img.data && glyphs.width == img.width && glyphs.height == img.height &&
           glyphs.format == img.format;
}

// Looks at i_scrolly_font once per image; false (logged once) when it cannot
// be read pixel by pixel.
bool font_readable()
{
    const Image& img = i_scrolly_font;
    if (same_image(img)) return glyphs.readable;
    PR_forget_scroll_glyphs();
    glyphs.data = img.data;
    glyphs.width = img.width;
    glyphs.height = img.height;
    glyphs.format = img.format;
    glyphs.checked = true;
    glyphs.readable = img.data != nullptr && img.width > 0 && img.height > 0 &&
                      img.format >= PIXELFORMAT_UNCOMPRESSED_GRAYSCALE &&
                      img.format < PIXELFORMAT_COMPRESSED_DXT1_RGB;
    if (!glyphs.readable)
        log("[ WARNING ] : The scroll font i_scrolly_font cannot be read (%d x %d, format %d); its letters are not drawn",
            img.width, img.height, img.format);
    return glyphs.readable;
}

}  // namespace

void PR_forget_scroll_glyphs()
{
    glyphs.data = nullptr;
    glyphs.width = glyphs.height = glyphs.format = 0;
    glyphs.checked = glyphs.readable = false;
    std::memset(glyphs.read, 0, sizeof glyphs.read);
}

const unsigned char* PR_scroll_glyph(int letter)
{
    if (letter < 0 || letter > 255) return nullptr;
    if (!font_readable()) return nullptr;
    unsigned char(&mask)[PR_GLYPH_H][PR_GLYPH_W] = glyphs.alpha[letter];
    if (!glyphs.read[letter]) {
        const Image& img = i_scrolly_font;
        const int x0 = PR_GLYPH_W * (letter % 16) + 1;
        const int y0 = PR_GLYPH_H * (letter / 16) + 1;
        for (int i = 0; i < PR_GLYPH_H; ++i) {
            for (int c = 0; c < PR_GLYPH_W; ++c) {
                const int x = x0 + c, y = y0 + i;
                mask[i][c] = (x < img.width && y < img.height) ? GetImageColor(img, x, y).a : 0;
            }
        }
        glyphs.read[letter] = true;
    }
    return &mask[0][0];
}

void PR_asploded_letter(int letter, float x, float y, float sequencer, float a_factor, float d_factor,
                        float part_min, float part_max, float part_spacing, float alpha, Color color)
{
    // Past full scatter or fully faded there is nothing to see.
    const float fade = (1.0f - sequencer) * alpha;
    if (fade <= 0.0f || t_segment.id == 0) return;
    const unsigned char* glyph = PR_scroll_glyph(letter);
    if (!glyph) return;

    const float scale = part_min + (part_max - part_min) * sequencer;
    const float sp = part_spacing;
    const Vector2 half{t_segment.width * scale * 0.5f, t_segment.height * scale * 0.5f};
    for (int i = 0; i < PR_GLYPH_H; ++i) {
        for (int j = 0; j < PR_GLYPH_W; ++j) {
            const unsigned char a = glyph[i * PR_GLYPH_W + j];
            if (a == 0) continue;
            // Home position: the glyph centred on (x, y).
            const Vector2 p{x - 7.0f * sp + j * sp + 0.5f * sp, y - 6.0f * sp + i * sp};
            const float dist = std::hypot(p.x - x, p.y - y);
            const float ang = FR_2d_angle_360_f(x, y, p.x, p.y);
            // Outward and turned further the farther out: a spiral.
            const Vector2 off = FR_advance(ang + dist * a_factor * sequencer, dist * d_factor * sequencer);
            DrawTextureEx(t_segment, Vector2{p.x + off.x - half.x, p.y + off.y - half.y}, 0.0f, scale,
                          Fade(color, (a / 255.0f) * fade));
        }
    }
}


// ---------------------------------------------------------------------------
// The introduction (stage 1)

Image i_screencap;

namespace {

// Glyph masks of the introduction font (characters 32..126), read whole the
// first time a letter is asked for; like the scroll font's they belong to the
// image they were read from.
constexpr int INTRO_GLYPHS = 95;
constexpr int INTRO_GLYPH = 5;

struct IntroFontCache {
    const void* data = nullptr;
    int width = 0, height = 0, format = 0;
    bool checked = false;
    bool readable = false;
    bool read = false;
    unsigned char alpha[INTRO_GLYPHS][INTRO_GLYPH][INTRO_GLYPH] = {};
};

IntroFontCache intro_glyphs;

// The alpha mask of introduction letter `letter`, or nullptr when it has no
// glyph or i_intro_font cannot be read (logged once per image).
const unsigned char* intro_glyph(int letter)
{
    if (letter < 32 || letter >= 32 + INTRO_GLYPHS) return nullptr;
    IntroFontCache& g = intro_glyphs;
    const Image& img = i_intro_font;
    const bool same = g.checked && g.data == img.data && g.width == img.width && g.height == img.height &&
                      g.format == img.format;
    if (!same) {
        g.data = img.data;
        g.width = img.width;
        g.height = img.height;
        g.format = img.format;
        g.checked = true;
        g.read = false;
        g.readable = img.data != nullptr && img.width > 0 && img.height > 0 &&
                     img.format >= PIXELFORMAT_UNCOMPRESSED_GRAYSCALE && img.format < PIXELFORMAT_COMPRESSED_DXT1_RGB;
        if (!g.readable)
            log("[ WARNING ] : The introduction font i_intro_font cannot be read (%d x %d, format %d); its letters "
                "are not drawn",
                img.width, img.height, img.format);
    }
    if (!g.readable) return nullptr;
    if (!g.read) {
        for (int c = 0; c < INTRO_GLYPHS; ++c)
            for (int row = 0; row < INTRO_GLYPH; ++row)
                for (int col = 0; col < INTRO_GLYPH; ++col) {
                    const int x = 6 * c + 1 + col, y = 1 + row;
                    g.alpha[c][row][col] = (x < img.width && y < img.height) ? GetImageColor(img, x, y).a : 0;
                }
        g.read = true;
    }
    return &g.alpha[letter - 32][0][0];
}

// Where lines 0..2 of the introduction sit, and their first letter's x.
constexpr Vector2 intro_line_home[3] = {{120.0f, 220.0f}, {60.0f, 280.0f}, {96.0f, 340.0f}};

// The first intro_str[k] letters of line k gathering from their spirals.
void draw_intro_line(int k)
{
    const PR_demo_struct& d = demo_vars;
    const char* text = PR_demo_struct::intro_strings[k];
    const int length = static_cast<int>(std::strlen(text));
    int shown = d.intro_str[k] < length ? d.intro_str[k] : length;
    if (shown > 32) shown = 32;
    for (int i = 0; i < shown; ++i) {
        const float progress = d.intro_alpha[k][i];
        PR_asploded_letter(static_cast<unsigned char>(text[i]), intro_line_home[k].x + 48.0f * i, intro_line_home[k].y,
                           1.0f - progress, 1.5f, 5.0f, 0.03f, 0.1f, 3.0f, progress, WHITE);
    }
}

// The last line typed in the television font, centred; while it is being
// typed (step 3) the newest letter fades in with timer 12.
void draw_intro_typed_line()
{
    const PR_demo_struct& d = demo_vars;
    const char* text = PR_demo_struct::intro_strings[3];
    const int length = static_cast<int>(std::strlen(text));
    const int shown = d.intro_str[3] < length ? d.intro_str[3] : length;
    if (shown <= 0 || font_3.texture.id == 0) return;
    const float size = font_3.baseSize * 6.0f;
    const float w = MeasureTextEx(font_3, text, size, 6.0f).x;
    const float x0 = FR_flags.screen_w / 2 - w / 2.0f - 40.0f;
    for (int i = 0; i < shown; ++i) {
        float a = 1.0f;
        if (d.intro_stage == 3 && i == shown - 1) a = timer[12].int_delay * 0.03333f;
        DrawTextCodepoint(font_3, static_cast<unsigned char>(text[i]), Vector2{x0 + 40.0f * i, 400.0f}, size,
                          Fade(WHITE, a));
    }
}

bool line_shows(const PR_line_struct& l)
{
    return l.mode > 0 && l.blend > 0.0f;
}

void draw_plain_line(const PR_line_struct& l)
{
    DrawLineEx(l._start, l._end, l.radius, Fade(l.color, l.blend));
}

// The sweeping bar with its glow: four additive copies through the bloom
// shader, a coarse pixel apart, under the bar itself.
void draw_glowing_bar(const PR_line_struct& l)
{
    const float p = 2.0f * FR_flags.pixel_size;
    const Vector2 offsets[4] = {{p, p}, {-p, -p}, {-p, p}, {p, -p}};
    BeginShaderMode(bloom);
    BeginBlendMode(BLEND_ADDITIVE);
    for (const Vector2& o : offsets)
        DrawLineEx(Vector2{l._start.x + o.x, l._start.y + o.y}, Vector2{l._end.x + o.x, l._end.y + o.y}, l.radius,
                   Fade(l.color, l.blend * 0.5f));
    EndBlendMode();
    EndShaderMode();
    draw_plain_line(l);
}

}  // namespace

void PR_render_introduction()
{
    const PR_demo_struct& d = demo_vars;
    BeginShaderMode(fog);
    DrawRectangle(0, 0, FR_flags.screen_w, FR_flags.screen_h, WHITE);
    EndShaderMode();

    switch (d.intro_stage) {
    case 0: draw_intro_line(0); break;
    case 1:
        draw_intro_line(1);
        draw_intro_line(0);
        break;
    case 2:
    case 3:
    case 4:
        if (d.intro_stage != 2) draw_intro_typed_line();
        for (int k = 2; k >= 0; --k) draw_intro_line(k);
        break;
    case 12:
    case 13:
        if (d.intro_stage == 12 && line_shows(PR_line[0])) draw_glowing_bar(PR_line[0]);
        for (int i = 1; i <= 12; ++i)
            if (line_shows(PR_line[i])) draw_plain_line(PR_line[i]);
        break;
    default: break;  // 5..11: the letters are actors now
    }

    FR_sort_actors();
    FR_merge_actors(0);
}

void PR_intro_letter(bool mode, int who, int letter, float x, float y, Color color)
{
    if (who < 0 || who >= FR_MAX_ACTORS) return;
    const unsigned char* glyph = intro_glyph(letter);
    if (!glyph) return;
    const float blend = actors[who].blend;
    for (int row = 0; row < INTRO_GLYPH; ++row)
        for (int col = 0; col < INTRO_GLYPH; ++col) {
            const unsigned char a = glyph[row * INTRO_GLYPH + col];
            if (a == 0) continue;
            const Color c = Fade(color, (a / 255.0f) * blend);
            const int px = static_cast<int>(x + 6.0f * col), py = static_cast<int>(y + 6.0f * row);
            if (mode) ImageDrawRectangle(&i_screencap, px, py, 6, 6, c);
            else DrawRectangle(px, py, 6, 6, c);
        }
}

// ---------------------------------------------------------------------------
// The scroller (stage 5)

const char* const scrolly[1] = {
    "SCROLLIES ARE LOVE . SCROLLIES ARE LIFE . EVERY TIME YOU MAKE A SCROLLY THE OLDSKOOL GODS SHINE IN THE "
    "HEAVENS . BLESSED ARE THE BIG FAT PIXELS AND ALL WHO PUSH THEM . THE WORDS MOVE ACROSS THE SCREEN AS WAS "
    "DECREED BY UNIVERSAL LAW . IF YOU CAN READ THIS THE DEMO RAN LONG AND I FUCKED UP SOMEHOW "
    "..................................................................................................."
    ".",
};

namespace {

constexpr Color scrolly_sky{0, 98, 246, 255};
constexpr Color scrolly_sky_light{170, 207, 241, 255};

// The wave the strokes ripple with: the wave shader's sideways shift of a
// texture row, which depends on the row alone (the strokes' wave has no
// upward part). Worked out at the edges of strips across a stroke and carried
// along each strip by its texture coordinates, the stroke is drawn through the
// plain shader instead of working out the wave at every pixel. Between two
// edges the shift goes straight where the wave curves: the strips are made
// thin enough that this stays within a quarter of a pixel on the screen.
// Thinner strips cost more than they save: the rasterizer then covers few of
// its tiles whole.
constexpr float RIPPLE_ERROR_PX = 0.25f;
constexpr int RIPPLE_MAX_STRIPS = 64;

float ripple_shift(const PR_ripple& r, float v)
{
    return std::cos(v * r.freq / (r.texel * 750.0f) + r.clock * r.speed) * r.amp * r.texel;
}

// Strips a texture drawn `span` pixels wide needs. A straight line between
// two points of a sine of amplitude A whose phase moves by p between them
// strays from it by at most A·p²/8; the shift's amplitude is amp · texel of
// the width, and the phase runs over freq / (texel · 750) across the
// texture's height.
int ripple_strips(const PR_ripple& r, float span)
{
    const float amp_px = std::fabs(r.amp * r.texel) * span;
    const float phase = std::fabs(r.freq / (r.texel * 750.0f));
    const float strips = phase * std::sqrt(amp_px / (8.0f * RIPPLE_ERROR_PX));
    if (!(strips < RIPPLE_MAX_STRIPS)) return RIPPLE_MAX_STRIPS;
    return std::max(1, static_cast<int>(std::ceil(strips)));
}

// The texture coordinates a stroke gives screen point x (across) or y (down).
float stroke_u(const PR_stroke& s, float x)
{
    const float u = (x - s.rect.x) / s.rect.width;
    return s.turned ? 1.0f - u : u;
}

float stroke_v(const PR_stroke& s, float y)
{
    const float v = (y - s.rect.y) / s.rect.height;
    return s.turned ? 1.0f - v : v;
}

// The piece of a stroke over screen x0..x1, y0..y1, in `pieces` strips down.
void rippled_piece(const PR_stroke& s, const PR_ripple& r, float x0, float x1, float y0, float y1, int pieces)
{
    const float u0 = stroke_u(s, x0), u1 = stroke_u(s, x1);
    float top = y0, v_top = stroke_v(s, y0), shift_top = ripple_shift(r, v_top);
    for (int k = 1; k <= pieces; ++k) {
        const float bottom = k == pieces ? y1 : y0 + (y1 - y0) * static_cast<float>(k) / static_cast<float>(pieces);
        const float v_bottom = stroke_v(s, bottom), shift_bottom = ripple_shift(r, v_bottom);
        rlTexCoord2f(u0 + shift_top, v_top);
        rlVertex2f(x0, top);
        rlTexCoord2f(u0 + shift_bottom, v_bottom);
        rlVertex2f(x0, bottom);
        rlTexCoord2f(u1 + shift_bottom, v_bottom);
        rlVertex2f(x1, bottom);
        rlTexCoord2f(u1 + shift_top, v_top);
        rlVertex2f(x1, top);
        top = bottom;
        v_top = v_bottom;
        shift_top = shift_bottom;
    }
}

// ---- Which cells of the brush strokes show ----

// The brush's alpha, row by row, as tables of the least and the most alpha
// over every run of 2^k texels across (a run may go on past the right edge
// into the left one, as the texture repeats), so that a cell's texels are
// looked up with two reads a texel row.
struct BrushAlpha {
    int width = 0, height = 0, levels = 0;
    std::vector<unsigned char> least, most;  // [level][row][column 0 .. 2 width)
    size_t at(int level, int row, int col) const
    {
        return (static_cast<size_t>(level) * height + row) * (2 * static_cast<size_t>(width)) + col;
    }
};

BrushAlpha brush_alpha(Texture2D brush)
{
    BrushAlpha b;
    Image img = LoadImageFromTexture(brush);
    if (!IsImageValid(img)) return b;
    ImageFormat(&img, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    b.width = img.width;
    b.height = img.height;
    while ((1 << (b.levels + 1)) <= b.width) ++b.levels;
    ++b.levels;
    const size_t size = static_cast<size_t>(b.levels) * b.height * 2 * b.width;
    b.least.assign(size, 0);
    b.most.assign(size, 0);
    const unsigned char* px = static_cast<const unsigned char*>(img.data);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < 2 * b.width; ++x) {
            const unsigned char a = px[(static_cast<size_t>(y) * b.width + x % b.width) * 4 + 3];
            b.least[b.at(0, y, x)] = b.most[b.at(0, y, x)] = a;
        }
    for (int k = 1; k < b.levels; ++k) {
        const int half = 1 << (k - 1);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x + half < 2 * b.width; ++x) {
                b.least[b.at(k, y, x)] = std::min(b.least[b.at(k - 1, y, x)], b.least[b.at(k - 1, y, x + half)]);
                b.most[b.at(k, y, x)] = std::max(b.most[b.at(k - 1, y, x)], b.most[b.at(k - 1, y, x + half)]);
            }
    }
    UnloadImage(img);
    return b;
}

// The least and the most alpha a stroke can draw on a screen cell, wherever
// the ripple (at most `reach` of the texture's width either way) moves its
// texels. A cell the stroke covers only in part has a least of 0.
struct CellAlpha {
    unsigned char least, most;
};

CellAlpha cell_alpha(const BrushAlpha& b, const PR_stroke& s, float reach, int cx, int cy)
{
    const float c = static_cast<float>(PR_BRUSH_CELL);
    const float x0 = std::max(cx * c, s.rect.x), x1 = std::min((cx + 1) * c, s.rect.x + s.rect.width);
    const float y0 = std::max(cy * c, s.rect.y), y1 = std::min((cy + 1) * c, s.rect.y + s.rect.height);
    if (x1 <= x0 || y1 <= y0) return CellAlpha{0, 0};
    const bool whole = x1 - x0 == c && y1 - y0 == c;
    // The texels under the cell's edges, one more either way for the strips'
    // straight lines and for rounding.
    float u0 = stroke_u(s, x0), u1 = stroke_u(s, x1), v0 = stroke_v(s, y0), v1 = stroke_v(s, y1);
    if (u0 > u1) std::swap(u0, u1);
    if (v0 > v1) std::swap(v0, v1);
    int col0 = static_cast<int>(std::floor((u0 - reach) * b.width)) - 1;
    const int span = std::min(b.width, static_cast<int>(std::floor((u1 + reach) * b.width)) + 1 - col0 + 1);
    col0 = (col0 % b.width + b.width) % b.width;
    const int row0 = std::max(0, static_cast<int>(std::floor(v0 * b.height)) - 1);
    const int row1 = std::min(b.height - 1, static_cast<int>(std::floor(v1 * b.height)) + 1);
    int k = 0;
    while ((2 << k) <= span) ++k;
    const int col1 = col0 + span - (1 << k);  // the second run ends where the span does
    unsigned char least = 255, most = 0;
    for (int row = row0; row <= row1; ++row) {
        least = std::min({least, b.least[b.at(k, row, col0)], b.least[b.at(k, row, col1)]});
        most = std::max({most, b.most[b.at(k, row, col0)], b.most[b.at(k, row, col1)]});
    }
    return CellAlpha{whole ? least : static_cast<unsigned char>(0), most};
}

constexpr int BRUSH_ROWS = 24;
constexpr int brush_start_x[BRUSH_ROWS] = {-100, 0,   -250, -175, -47, -145, -100, 0,    -250, -175, -47, -145,
                                           -32,  -96, -200, -128, 0,   -83,  -44,  -218, -165, -22,  -90, -128};

// Brush row i's stroke scale and how far it drops from its base.
float brush_scale(int i)
{
    return i * 0.15f + 0.5f;
}

float brush_drop(int i)
{
    return (i * 0.02f + 0.5f) * (i * 21.7f);
}

// Every stroke of the brush rows that reaches the screen, in drawing order:
// row by row, each stroke's bottom copy (top-left corner at (x, H - 305 +
// drop)) then its top copy (turned half round about (x, 305 - drop)).
std::vector<PR_brush_stroke> lay_brush_strokes(Texture2D brush, float W, float H)
{
    std::vector<PR_brush_stroke> out;
    const auto on_screen = [W, H](Rectangle r) {
        return r.x < W && r.x + r.width > 0.0f && r.y < H && r.y + r.height > 0.0f;
    };
    for (int i = 0; i < BRUSH_ROWS; ++i) {
        const float s = brush_scale(i), drop = brush_drop(i);
        const float w = brush.width * s, h = brush.height * s;
        const int strokes = i < 12 ? 4 : 3;
        for (int k = 0; k < strokes; ++k) {
            const float x = brush_start_x[i] + brush.width * s * k;
            const Rectangle bottom{x, H - 305.0f + drop, w, h};
            const Rectangle top{x - w / 2.0f, 305.0f - drop - h / 2.0f, w, h};
            if (on_screen(bottom)) out.push_back(PR_brush_stroke{i, PR_stroke{bottom, false}, {}});
            if (on_screen(top)) out.push_back(PR_brush_stroke{i, PR_stroke{top, true}, {}});
        }
    }
    return out;
}

// Marks the cells of every stroke that show, walking the strokes from the last
// drawn back to the first and counting, cell by cell, the strokes that already
// lie over it with paint everywhere.
void mark_shown_cells(std::vector<PR_brush_stroke>& strokes, Texture2D brush, float reach, int screen_w,
                      int screen_h)
{
    const BrushAlpha alpha = brush_alpha(brush);
    const int grid_w = (screen_w + PR_BRUSH_CELL - 1) / PR_BRUSH_CELL;
    const int grid_h = (screen_h + PR_BRUSH_CELL - 1) / PR_BRUSH_CELL;
    std::vector<int> over(static_cast<size_t>(grid_w) * grid_h, 0);
    const float c = static_cast<float>(PR_BRUSH_CELL);
    for (auto it = strokes.rbegin(); it != strokes.rend(); ++it) {
        PR_cell_mask& m = it->cells;
        const Rectangle& r = it->at.rect;
        m.cx = std::max(0, static_cast<int>(std::floor(r.x / c)));
        m.cy = std::max(0, static_cast<int>(std::floor(r.y / c)));
        const int cx1 = std::min(grid_w - 1, static_cast<int>(std::ceil((r.x + r.width) / c)) - 1);
        const int cy1 = std::min(grid_h - 1, static_cast<int>(std::ceil((r.y + r.height) / c)) - 1);
        m.cols = std::max(0, cx1 - m.cx + 1);
        m.rows = std::max(0, cy1 - m.cy + 1);
        m.shown.assign(static_cast<size_t>(m.cols) * m.rows, 0);
        for (int row = 0; row < m.rows; ++row)
            for (int col = 0; col < m.cols; ++col) {
                const int cx = m.cx + col, cy = m.cy + row;
                int& depth = over[static_cast<size_t>(cy) * grid_w + cx];
                if (alpha.width == 0) {  // nothing known of the texture: draw it all
                    m.shown[static_cast<size_t>(row) * m.cols + col] = 1;
                    continue;
                }
                const CellAlpha a = cell_alpha(alpha, it->at, reach, cx, cy);
                m.shown[static_cast<size_t>(row) * m.cols + col] = a.most > 0 && depth < PR_BRUSH_COVER_DEPTH;
                if (a.least >= PR_BRUSH_COVER_ALPHA) ++depth;
            }
    }
}

struct BrushPlan {
    unsigned texture = 0;
    int tex_w = 0, tex_h = 0, screen_w = 0, screen_h = 0;
    float reach = 0.0f;
    std::vector<PR_brush_stroke> strokes;
};

BrushPlan plan;

}  // namespace

void PR_forget_brush_strokes()
{
    plan = {};
}

const std::vector<PR_brush_stroke>& PR_brush_strokes(Texture2D brush, const PR_ripple& r)
{
    const float reach = std::fabs(r.amp * r.texel);
    if (brush.id == 0) {
        plan = {};
        return plan.strokes;
    }
    if (plan.texture != brush.id || plan.tex_w != brush.width || plan.tex_h != brush.height ||
        plan.screen_w != FR_flags.screen_w || plan.screen_h != FR_flags.screen_h ||
        plan.reach != reach) {
        plan.texture = brush.id;
        plan.tex_w = brush.width;
        plan.tex_h = brush.height;
        plan.screen_w = FR_flags.screen_w;
        plan.screen_h = FR_flags.screen_h;
        plan.reach = reach;
        plan.strokes = lay_brush_strokes(brush, static_cast<float>(FR_flags.screen_w), static_cast<float>(FR_flags.screen_h));
        mark_shown_cells(plan.strokes, brush, reach, FR_flags.screen_w, FR_flags.screen_h);
    }
    return plan.strokes;
}

void PR_draw_rippled(Texture2D tex, PR_stroke s, Color c, const PR_ripple& r, const PR_cell_mask* cells)
{
    if (tex.id == 0 || s.rect.width <= 0.0f || s.rect.height <= 0.0f) return;
    const float W = static_cast<float>(FR_flags.screen_w);
    const float H = static_cast<float>(FR_flags.screen_h);
    const float cell = static_cast<float>(PR_BRUSH_CELL);
    const float left = std::max(0.0f, s.rect.x), right = std::min(W, s.rect.x + s.rect.width);
    const float top = std::max(0.0f, s.rect.y), bottom = std::min(H, s.rect.y + s.rect.height);
    if (right <= left || bottom <= top) return;
    const float strip = s.rect.height / static_cast<float>(ripple_strips(r, s.rect.width));

    rlSetTexture(tex.id);
    rlBegin(RL_QUADS);
    rlColor4ub(c.r, c.g, c.b, c.a);
    rlNormal3f(0.0f, 0.0f, 1.0f);
    const int cy0 = static_cast<int>(std::floor(top / cell)), cy1 = static_cast<int>(std::ceil(bottom / cell)) - 1;
    const int cx0 = static_cast<int>(std::floor(left / cell)), cx1 = static_cast<int>(std::ceil(right / cell)) - 1;
    const auto shown = [&](int cx, int cy) {
        if (!cells) return true;
        const int col = cx - cells->cx, row = cy - cells->cy;
        return col >= 0 && col < cells->cols && row >= 0 && row < cells->rows &&
               cells->shown[static_cast<size_t>(row) * cells->cols + col] != 0;
    };
    // The runs of shown cells along cell row cy, as [first, last] pairs; kept
    // from stroke to stroke.
    static std::vector<int> runs, band_runs;
    const auto runs_of = [&](int cy, std::vector<int>& out) {
        out.clear();
        for (int cx = cx0; cx <= cx1;) {
            if (!shown(cx, cy)) {
                ++cx;
                continue;
            }
            int end = cx;
            while (end + 1 <= cx1 && shown(end + 1, cy)) ++end;
            out.push_back(cx);
            out.push_back(end);
            cx = end + 1;
        }
    };
    // Cell rows with the same runs go as one band, as long as it stays within
    // a strip's height.
    const auto draw_band = [&](float y0, float y1) {
        const int pieces = std::max(1, static_cast<int>(std::ceil((y1 - y0) / strip - 1e-3f)));
        for (size_t k = 0; k < band_runs.size(); k += 2)
            rippled_piece(s, r, std::max(left, band_runs[k] * cell), std::min(right, (band_runs[k + 1] + 1) * cell), y0,
                          y1, pieces);
    };
    float band_top = top;
    runs_of(cy0, band_runs);
    for (int cy = cy0 + 1; cy <= cy1; ++cy) {
        const float y = cy * cell;
        runs_of(cy, runs);
        if (runs != band_runs || std::min(bottom, y + cell) - band_top > strip) {
            draw_band(band_top, y);
            band_top = y;
            band_runs.swap(runs);
        }
    }
    draw_band(band_top, bottom);
    rlEnd();
    rlSetTexture(0);
}

namespace {

// The scroller's wave: freqX, freqY, ampX, ampY, speedX, speedY.
constexpr float scrolly_wave[6] = {4.0f, 0.0f, 4.0f, 0.0f, 2.0f, 0.0f};

PR_ripple scrolly_ripple()
{
    return PR_ripple{scrolly_wave[0], scrolly_wave[2], scrolly_wave[4], 1.0f / screenSize.x, seconds};
}

}  // namespace

void PR_prepare_scrolly()
{
    PR_brush_strokes(t_brush, scrolly_ripple());
}

void PR_render_scrolly()
{
    PR_demo_struct& d = demo_vars;
    const float H = static_cast<float>(FR_flags.screen_h);
    PR_set_wave_values(scrolly_wave);
    const PR_ripple ripple = scrolly_ripple();

    std::memset(d.scrolly_expo, 0, sizeof d.scrolly_expo);
    ClearBackground(scrolly_sky);

    // Brush strokes fanning out from the middle toward both edges, with the
    // three triangle rings between the rows. The wave would only move the
    // rings' lookups in the shapes texture, a single white texel, so they are
    // drawn through the plain shader: the same pixels at a fraction of the
    // cost.
    const struct {
        int before_row, direction;
        float scaling, start_alpha, offset;
    } gates[3] = {{4, 0, 0.45f, 0.25f, 0.0f}, {8, 1, 0.7f, 0.5f, 75.0f}, {12, 0, 1.0f, 0.75f, 170.0f}};
    const std::vector<PR_brush_stroke>& strokes = PR_brush_strokes(t_brush, ripple);
    size_t next = 0;
    for (int i = 0; i < BRUSH_ROWS; ++i) {
        for (const auto& g : gates) {
            if (g.before_row != i) continue;
            PR_render_scrolly_stargate(g.direction, g.scaling, g.start_alpha, g.offset + d.scrolly_gate_wobble);
        }
        const Color c = FR_grab_gradient(scrolly_sky, scrolly_sky_light, 0.0f, i * 0.054f);
        for (; next < strokes.size() && strokes[next].row == i; ++next)
            PR_draw_rippled(t_brush, strokes[next].at, c, ripple, &strokes[next].cells);
    }
    // The strokes are most of the frame's fill: handed to a software
    // rasterizer now, its threads fill them while the letters, the trace and
    // the actors are sent, instead of waiting for the whole frame.
    rlDrawRenderBatchActive();
    glFlush();

    // The scroll text: letters 256 pixels apart.
    for (int j = 0; j < 125; ++j)
        PR_scrolly_letter(static_cast<unsigned char>(scrolly[0][j]), j * 256.0f - d.scrolly_x, 300.0f, WHITE);

    // The music's trace.
    const float lift = H * 0.5f + std::sin(d.scrolly_e_angle * DEG2RAD) * d.scrolly_e_amp;
    const Color trace = Fade(WHITE, 0.15f);
    Vector2 from{4.0f, lift + tap_rebuff[0][1] * 220.0f * 3.0f};
    for (int j = 1; j <= 318; ++j) {
        const Vector2 to{4.0f * (j + 1), lift + tap_rebuff[0][j + 1] * 220.0f * 3.0f};
        DrawLineEx(from, to, 6.0f, trace);
        from = to;
    }

    FR_sort_actors();
}

void PR_render_scrolly_stargate(int direction, float scaling, float start_alpha, float offset)
{
    const float wedge = 38.0f * scaling;
    const float R = 500.0f * scaling;
    const float alpha = start_alpha * 0.5f;
    const Color solid = Fade(WHITE, alpha);
    const Color inner_edge = Fade(WHITE, 0.6f * alpha);
    const float cx = static_cast<float>(FR_flags.screen_w / 2);
    const float cy = static_cast<float>(FR_flags.screen_h / 2);
    float a = direction ? -demo_vars.scrolly_gate_angle : demo_vars.scrolly_gate_angle;
    for (int i = 0; i < 32; ++i, a += 11.25f) {
        const float w = std::sin((offset + 11.25f * i) * DEG2RAD) * 8.0f * scaling;
        // Outer tooth.
        const float r1 = (R + w) * 1.05f;
        const Vector2 p1{cx + std::sin(a * DEG2RAD) * r1, cy - std::cos(a * DEG2RAD) * r1};
        DrawPoly(p1, 3, wedge, -a, solid);
        DrawPolyLinesEx(p1, 3, wedge + 12.0f, -a, 10.0f, solid);
        // Inner tooth, half a step on and pointing the other way.
        const float b = a + 5.625f;
        const float r2 = (R - w) * 0.95f;
        const Vector2 p2{cx + std::sin(b * DEG2RAD) * r2, cy - std::cos(b * DEG2RAD) * r2};
        const float turn = -a - 180.0f - 5.625f;
        DrawPoly(p2, 3, wedge - 4.0f, turn, solid);
        DrawPolyLinesEx(p2, 3, wedge + 8.0f, turn, 10.0f, inner_edge);
    }
}

namespace {

// One square of a letter: what DrawRing(centre, 0, radius, turn, 360 + turn,
// 4) draws. Where the turn's span comes out at 360 degrees the library draws
// a square of four segments from the middle, as two quads; the same square
// is one quad (every pixel inside it is filled once either way, and its
// edges are the same). Where rounding makes the span a hair more, the
// library asks for more segments and draws a round disc: that is left to it.
void letter_square(Vector2 centre, float radius, float turn, Color c)
{
    const float start = turn, end = 360.0f + turn;
    if (!PR_letter_squares_as_quads || static_cast<int>(std::ceil((end - start) / 90.0f)) > 4 || radius <= 0.0f) {
        DrawRing(centre, 0.0f, radius, start, end, 4, c);
        return;
    }
    const float step = (end - start) / 4.0f;
    const Texture2D shapes = GetShapesTexture();
    const Rectangle r = GetShapesTextureRectangle();
    const float u0 = r.x / static_cast<float>(shapes.width), u1 = (r.x + r.width) / static_cast<float>(shapes.width);
    const float v0 = r.y / static_cast<float>(shapes.height), v1 = (r.y + r.height) / static_cast<float>(shapes.height);
    const auto corner = [&](float angle) {
        return Vector2{centre.x + std::cos(DEG2RAD * angle) * radius, centre.y + std::sin(DEG2RAD * angle) * radius};
    };
    // The corners worked out as the library's two quads work them out, in
    // the order they run, turning back.
    const float second = start + step * 2.0f;
    const Vector2 p3 = corner(second + step), p2 = corner(second), p1 = corner(start + step), p0 = corner(start);
    rlSetTexture(shapes.id);
    rlBegin(RL_QUADS);
    rlColor4ub(c.r, c.g, c.b, c.a);
    rlTexCoord2f(u0, v0);
    rlVertex2f(p3.x, p3.y);
    rlTexCoord2f(u1, v0);
    rlVertex2f(p2.x, p2.y);
    rlTexCoord2f(u1, v1);
    rlVertex2f(p1.x, p1.y);
    rlTexCoord2f(u0, v1);
    rlVertex2f(p0.x, p0.y);
    rlEnd();
    rlSetTexture(0);
}

}  // namespace

bool PR_letter_squares_as_quads = true;

void PR_scrolly_letter(int letter, float x, float y, Color color)
{
    PR_demo_struct& d = demo_vars;
    const int s_x = static_cast<int>(x * 0.125f);
    const int s_y = static_cast<int>(y * 0.125f);
    // Every square of the letter lies in columns s_x .. s_x + 29.
    if (s_x + 2 * PR_GLYPH_W - 1 < 0 || s_x > 159) return;
    const unsigned char* glyph = PR_scroll_glyph(letter);
    if (!glyph) return;

    // The letter wave lowers each of its 30 cell columns once.
    float lower[2 * PR_GLYPH_W];
    for (int k = 0; k < 2 * PR_GLYPH_W; ++k)
        lower[k] = std::sin(((s_x + k) * d.scrolly_t_freq + d.scrolly_t_angle) * DEG2RAD) * d.scrolly_t_amp;

    static constexpr int offsets[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    float r = static_cast<float>(timer[66].acc);
    for (int row = 0; row < PR_GLYPH_H; ++row) {
        for (int col = 0; col < PR_GLYPH_W; ++col) {
            const unsigned char a = glyph[row * PR_GLYPH_W + col];
            r += 6.0f;
            if (r > 90.0f) r -= 90.0f;
            if (a == 0) continue;
            for (const auto& o : offsets) {
                const int k = 2 * col + o[0];
                const int cell_x = s_x + k;
                const int cell_y = static_cast<int>(s_y + 2 * row + o[1] + lower[k]);
                if (cell_x < 0 || cell_x > 159 || cell_y < 0 || cell_y > 89) break;
                const float energy = d.scrolly_grid[cell_x][cell_y];
                const float brightness = energy == 0.0f ? 0.1f : energy * 0.01f;
                letter_square(Vector2{8.0f * cell_x - 3.0f, 8.0f * cell_y - 3.0f}, r / 6.0f, r,
                              Fade(color, (a / 255.0f) * brightness));
                d.scrolly_expo[cell_x][cell_y] = true;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The spiral tunnel (stage 6)

namespace {

// Unit steps of FR_advance for whole degrees 0..360: (sin a, -cos a).
struct DegreeSteps {
    Vector2 step[361];
    DegreeSteps()
    {
        for (int j = 0; j <= 360; ++j) step[j] = FR_advance(static_cast<float>(j), 1.0f);
    }
};

}  // namespace

void PR_render_spiral()
{
    static const DegreeSteps unit;
    const PR_demo_struct& d = demo_vars;
    ClearBackground(Color{68, 40, 87, 255});
    const Vector2 c{FR_flags.screen_w * 0.5f, FR_flags.screen_h * 0.5f};
    const float t6 = static_cast<float>(timer[6].acc);

    // What every ring shares: the rainbow turning with timer 6, the sideways
    // part of the twist, and the waveform.
    Color rainbow[360];
    float twist[360];
    float wave[361];
    for (int j = 0; j < 360; ++j) {
        rainbow[j] = ColorFromHSV(t6 + j, 1.0f, 1.0f);
        twist[j] = FR_advance(t6 + j, 1.0f).x;
    }
    for (int j = 0; j <= 360; ++j) wave[j] = tap_rebuff[0][j];

    for (int i = 0; i < 20; ++i) {
        const float fi = static_cast<float>(i);
        auto F = [fi](float a, float b) { return FR_rescale(fi, 0.0f, 19.0f, a, b); };
        const float theta = (d.tunnel_w_freq * i + d.tunnel_w_angle) * DEG2RAD;
        const float wander = F(0.0f, d.tunnel_w_amp);
        const Vector2 o{c.x + std::sin(theta) * wander, c.y + std::cos(theta) * wander};
        const float alpha = 0.3f * F(0.15f, 1.5f);
        const float bend = d.tunnel_s_amp * F(0.0f, d.tunnel_d_amp) * F(1.0f, 1.2f);
        const float R = d.tunnel_d_base + i * d.tunnel_d_amp;
        float reach = wave[0] * bend + R;
        for (int j = 0; j < 360; ++j) {
            const float z = (twist[j] * 10.0f * i + 5.0f * i) * d.tunnel_p_factor;
            const float next = wave[j + 1] * bend + R;
            const Vector2 start{o.x + unit.step[j].x * reach, o.y + unit.step[j].y * reach};
            const Vector2 end = PR_projection(o.x + unit.step[j + 1].x * next, o.y + unit.step[j + 1].y * next, z);
            DrawLineEx(start, end, d.tunnel_s_thick, Fade(rainbow[j], alpha));
            reach = next;
        }
    }

    FR_sort_actors();
}
