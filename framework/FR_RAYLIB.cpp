/*
 * Draws texture regions and aligned text through raylib, turning integer pixel arguments into the
 * float rectangles DrawTexturePro takes. The plain blits meet in FR_blit_c, and the mirrored ones
 * pass a negative source size to the local blit helper, which keeps the destination size positive.
 * DrawTextureTiled covers an area with repeated pieces, and the text functions measure a string
 * first and then shift its left edge. No state is kept here; the screen width is read from
 * FR_flags.
 */
#include <cmath>

#include "FRAMEWORK.h"

// A negative source width or height asks DrawTexturePro to mirror, so the destination takes the
// absolute size. A source of -16 by 8 at scale 2 is drawn 32 by 16, with its top left corner still
// at (d_x, d_y).
static void blit(Texture2D tex, Rectangle source, float d_x, float d_y, float scale, Color col)
{
    const Rectangle dest{d_x, d_y, std::abs(source.width) * scale, std::abs(source.height) * scale};
    DrawTexturePro(tex, source, dest, Vector2{0.0f, 0.0f}, 0.0f, col);
}

void FR_blit(Texture2D tex, int s_x, int s_y, int d_x, int d_y, int w, int h, int scale)
{
    FR_blit_c(tex, s_x, s_y, d_x, d_y, w, h, scale, WHITE);
}

// Fade replaces the alpha of opaque WHITE, so a fade of 0.5 gives about half opacity and leaves
// the texture's colours alone.
void FR_blit_f(Texture2D tex, int s_x, int s_y, int d_x, int d_y, int w, int h, int scale, float fade)
{
    FR_blit_c(tex, s_x, s_y, d_x, d_y, w, h, scale, Fade(WHITE, fade));
}

void FR_blit_c(Texture2D tex, int s_x, int s_y, int d_x, int d_y, int w, int h, int scale, Color col)
{
    const Rectangle source{static_cast<float>(s_x), static_cast<float>(s_y), static_cast<float>(w),
                           static_cast<float>(h)};
    const Rectangle dest{static_cast<float>(d_x), static_cast<float>(d_y), static_cast<float>(w * scale),
                         static_cast<float>(h * scale)};
    DrawTexturePro(tex, source, dest, Vector2{0.0f, 0.0f}, 0.0f, col);
}

void FR_h_blit(Texture2D tex, int s_x, int s_y, int d_x, int d_y, int w, int h, float scale, Color col)
{
    // Only the sign of the width changes. s_x stays the left edge of the region, so callers pass
    // the same coordinates as for an unmirrored blit.
    blit(tex, Rectangle{static_cast<float>(s_x), static_cast<float>(s_y), -static_cast<float>(w), static_cast<float>(h)},
         static_cast<float>(d_x), static_cast<float>(d_y), scale, col);
}

void FR_v_blit(Texture2D tex, int s_x, int s_y, int d_x, int d_y, int w, int h, float scale, Color col)
{
    blit(tex, Rectangle{static_cast<float>(s_x), static_cast<float>(s_y), static_cast<float>(w), -static_cast<float>(h)},
         static_cast<float>(d_x), static_cast<float>(d_y), scale, col);
}

void FR_hv_blit(Texture2D tex, int s_x, int s_y, int d_x, int d_y, int w, int h, float scale, Color col)
{
    blit(tex, Rectangle{static_cast<float>(s_x), static_cast<float>(s_y), -static_cast<float>(w), -static_cast<float>(h)},
         static_cast<float>(d_x), static_cast<float>(d_y), scale, col);
}

void FR_rotate_blit(Texture2D tex, float d_x, float d_y, float scale, float angle, Color col)
{
    const float w = tex.width * scale;
    const float h = tex.height * scale;
    // The origin is measured in destination pixels, so it is half the scaled size. A 32 by 16
    // texture at scale 2 becomes 64 by 32 with origin (32, 16), which puts its centre on (d_x,
    // d_y) and makes it the pivot.
    DrawTexturePro(tex, Rectangle{0.0f, 0.0f, static_cast<float>(tex.width), static_cast<float>(tex.height)},
                   Rectangle{d_x, d_y, w, h}, Vector2{w / 2.0f, h / 2.0f}, angle, col);
}

void DrawTextureTiled(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin, float rotation,
                      float scale, Color tint)
{
    if (texture.id == 0 || scale <= 0.0f) return;
    if (source.width == 0.0f || source.height == 0.0f) return;
    // Tiles are cut down to whole pixels so that neighbours meet on pixel edges: a source 10 wide
    // at scale 1.25 gives tiles 12 wide, not 12.5. A mirrored (negative) source comes out negative
    // here and is turned away below.
    const int tileWidth = static_cast<int>(source.width * scale);
    const int tileHeight = static_cast<int>(source.height * scale);
    // A source smaller than one destination pixel: nothing sensible to tile.
    if (tileWidth <= 0 || tileHeight <= 0) return;
    const float tw = static_cast<float>(tileWidth);
    const float th = static_cast<float>(tileHeight);

    // Origin and rotation go unchanged to every piece, and each piece applies them to its own
    // destination rectangle.
    auto piece = [&](Rectangle src, Rectangle dst) { DrawTexturePro(texture, src, dst, origin, rotation, tint); };

    if (dest.width < tw && dest.height < th) {
        // Smaller than one tile both ways: one cut piece.
        piece(Rectangle{source.x, source.y, dest.width / tw * source.width, dest.height / th * source.height}, dest);
    } else if (dest.width <= tw) {
        // One column.
        float dy = 0.0f;
        // The strict comparison leaves the last tile to the code after the loop, even when it fits
        // exactly. With th 32 and a height of 80, full tiles go at 0 and 32, and the remaining 16
        // pixels use 16/32 of the source height. With a height of 64 the last piece is a whole
        // tile.
        for (; dy + th < dest.height; dy += th)
            piece(Rectangle{source.x, source.y, dest.width / tw * source.width, source.height},
                  Rectangle{dest.x, dest.y + dy, dest.width, th});
        if (dy < dest.height)
            piece(Rectangle{source.x, source.y, dest.width / tw * source.width, (dest.height - dy) / th * source.height},
                  Rectangle{dest.x, dest.y + dy, dest.width, dest.height - dy});
    } else if (dest.height <= th) {
        // One row.
        float dx = 0.0f;
        for (; dx + tw < dest.width; dx += tw)
            piece(Rectangle{source.x, source.y, source.width, dest.height / th * source.height},
                  Rectangle{dest.x + dx, dest.y, tw, dest.height});
        if (dx < dest.width)
            piece(Rectangle{source.x, source.y, (dest.width - dx) / tw * source.width, dest.height / th * source.height},
                  Rectangle{dest.x + dx, dest.y, dest.width - dx, dest.height});
    } else {
        // Rows and columns: full tiles, a cut tile at the bottom of each column,
        // then a cut last column with its own cut bottom tile.
        float dx = 0.0f;
        // With tw 32 and a width of 100, full columns start at 0, 32 and 64. The loop ends with dx
        // at 96, which the last column below uses as its left edge, being 4 pixels wide and
        // showing 4/32 of the source.
        for (; dx + tw < dest.width; dx += tw) {
            float dy = 0.0f;
            for (; dy + th < dest.height; dy += th)
                piece(source, Rectangle{dest.x + dx, dest.y + dy, tw, th});
            if (dy < dest.height)
                piece(Rectangle{source.x, source.y, source.width, (dest.height - dy) / th * source.height},
                      Rectangle{dest.x + dx, dest.y + dy, tw, dest.height - dy});
        }
        if (dx < dest.width) {
            float dy = 0.0f;
            for (; dy + th < dest.height; dy += th)
                piece(Rectangle{source.x, source.y, (dest.width - dx) / tw * source.width, source.height},
                      Rectangle{dest.x + dx, dest.y + dy, dest.width - dx, th});
            if (dy < dest.height)
                piece(Rectangle{source.x, source.y, (dest.width - dx) / tw * source.width,
                                (dest.height - dy) / th * source.height},
                      Rectangle{dest.x + dx, dest.y + dy, dest.width - dx, dest.height - dy});
        }
    }
}

// Half the text width is cut to a whole pixel: on a screen 320 wide, a text of 101 starts at 160 -
// 50 = 110. A text wider than the screen gets a negative left edge.
int FR_justify_x(float text_width)
{
    return FR_flags.screen_w / 2 - static_cast<int>(text_width * 0.5f);
}

void FR_justify_text(const char* text, float y, Font font, Color color, float scale, int spacing)
{
    const float size = font.baseSize * scale;
    // Measured with the same size and spacing as it is drawn with; if the two differed, the text
    // would sit off centre.
    const float w = MeasureTextEx(font, text, size, static_cast<float>(spacing)).x;
    DrawTextEx(font, text, Vector2{static_cast<float>(FR_justify_x(w)), y}, size, static_cast<float>(spacing), color);
}

void FR_justify_text_xy(const char* text, float x, float y, Font font, Color color, int scale, int spacing)
{
    const float size = static_cast<float>(scale * font.baseSize);
    const float w = MeasureTextEx(font, text, size, static_cast<float>(spacing)).x;
    DrawTextEx(font, text, Vector2{x - static_cast<int>(w * 0.5f), y}, size, static_cast<float>(spacing), color);
}

void FR_justify_text_r_xy(const char* text, float x, float y, Font font, Color color, int scale, int spacing)
{
    const float size = static_cast<float>(scale * font.baseSize);
    const float w = MeasureTextEx(font, text, size, static_cast<float>(spacing)).x;
    // The width is cut to whole pixels before it is subtracted, so a whole x gives a whole left
    // edge. With x 300 and a width of 57.6 the text starts at 243.
    DrawTextEx(font, text, Vector2{x - static_cast<int>(w), y}, size, static_cast<float>(spacing), color);
}
