#include <cmath>
#include <cstring>

#include "PROJECT.h"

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

void PR_render_introduction()
{
    PR_draw_scene_props();
}
void PR_intro_letter(bool, int, int, float, float, Color) {}

// ---------------------------------------------------------------------------
// The scroller (stage 5)

void PR_render_scrolly()
{
    PR_draw_scene_props();
}
void PR_render_scrolly_stargate(int, float, float, float) {}
void PR_scrolly_letter(int, float, float, Color) {}

// ---------------------------------------------------------------------------
// The spiral tunnel (stage 6)

void PR_render_spiral()
{
    PR_draw_scene_props();
}
