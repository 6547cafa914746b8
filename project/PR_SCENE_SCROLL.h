// Letter effects and the scroll-text channels.
#pragma once

#include <vector>

#include "PROJECT.h"

// One letter of the scroll font drawn as particles, scattered by sequencer
// (0 whole, 1 fully scattered into a spiral).
void PR_asploded_letter(int letter, float x, float y, float sequencer, float a_factor, float d_factor,
                        float part_min, float part_max, float part_spacing, float alpha, Color color);

// The scroll font (i_scrolly_font) is an ASCII table of 16 glyphs per row,
// each glyph 15 pixels wide and 13 high.
constexpr int PR_GLYPH_W = 15;
constexpr int PR_GLYPH_H = 13;

// The alpha bytes of glyph `letter` (0..255), PR_GLYPH_H rows of PR_GLYPH_W,
// read from i_scrolly_font the first time the letter is asked for; pixels
// beyond the image's edge read as 0. nullptr for a letter outside 0..255 and
// while the image is missing or in a format that cannot be read pixel by
// pixel (that is logged once per image).
const unsigned char* PR_scroll_glyph(int letter);
// Drops the glyphs read so far; the next PR_scroll_glyph reads i_scrolly_font
// again. For when the image is replaced in place.
void PR_forget_scroll_glyphs();

// ---------------------------------------------------------------------------
// The introduction (stage 1)

// The introduction frame: its letters gathering over white fog, later the
// sweeping bar and the cuts through the title letters.
void PR_render_introduction();
// One letter of the 5x5 introduction font (i_intro_font) as 6x6 blocks, faded
// by the blend of actor `who`: into i_screencap with mode set, else on screen.
// A letter without a glyph, or an unreadable font (logged once), draws nothing.
void PR_intro_letter(bool mode, int who, int letter, float x, float y, Color color);
// The picture PR_intro_letter draws into with mode set.
extern Image i_screencap;

// ---------------------------------------------------------------------------
// The scroller (stage 5)

// The scroll text (398 characters; the first 125 are drawn).
extern const char* const scrolly[1];

// The whole scroll-text frame: brush strokes rippled by the wave and rings
// through the wave shader, the letters lit by the glow grid, the music's trace.
void PR_render_scrolly();
// A sideways wave as the wave shader makes it with no upward part: texture row
// v is shifted by cos(v · freq / (texel · 750) + clock · speed) · amp · texel.
struct PR_ripple {
    float freq, amp, speed;  // the shader's freqX, ampX, speedX
    float texel;             // 1 / its "size".x
    float clock;             // its "secondes"
};
// Where a stroke's texture lands: upright over `rect`, or turned half round
// within it.
struct PR_stroke {
    Rectangle rect;
    bool turned;
};
// The screen is split into square cells of PR_BRUSH_CELL pixels (twice the
// software rasterizer's blocks of four); a stroke can be drawn on some of them
// only.
constexpr int PR_BRUSH_CELL = 8;
// Which cells of the screen a stroke is drawn on: `cols` x `rows` cells from
// cell (cx, cy), a byte each, row by row.
struct PR_cell_mask {
    int cx = 0, cy = 0, cols = 0, rows = 0;
    std::vector<unsigned char> shown;
};
// `tex` drawn over s as DrawTexturePro would draw it through the wave shader
// with ripple r, through the current shader instead: in strips across its
// rows, each shifted by the wave at its edges, thin enough that the shift
// strays from the wave by at most a quarter of a pixel, and broken at the cell
// rows. Only on the cells `cells` shows (every cell when it is null), and
// never off the screen.
void PR_draw_rippled(Texture2D tex, PR_stroke s, Color tint, const PR_ripple& r, const PR_cell_mask* cells = nullptr);

// The brush rows' strokes as the scroller lays them (row by row, each row's
// strokes bottom then top, those that reach the screen), with the cells where
// each still shows. A cell is left out where the stroke can only draw clear
// texels, and where at least PR_BRUSH_COVER_DEPTH strokes drawn after it lay
// paint of at least PR_BRUSH_COVER_ALPHA over the whole cell, so that at most
// (105/255)^3, about a fifteenth, of what the stroke paints there would show
// through them. Worked out from the texture's alpha, read back once, for the
// screen's size and the ripple's reach, and kept while they stay.
struct PR_brush_stroke {
    int row;  // brush row 0..23 (its colour)
    PR_stroke at;
    PR_cell_mask cells;
};
constexpr int PR_BRUSH_COVER_ALPHA = 150;
constexpr int PR_BRUSH_COVER_DEPTH = 3;
const std::vector<PR_brush_stroke>& PR_brush_strokes(Texture2D brush, const PR_ripple& r);
// Drops the strokes worked out so far, for when another texture of the same
// size may have been given the brush texture's id.
void PR_forget_brush_strokes();
// Works the scroller's strokes out for t_brush ahead of its first frame.
void PR_prepare_scrolly();
// One ring of 32 triangle pairs.
void PR_render_scrolly_stargate(int direction, float scaling, float start_alpha, float offset);
// One scroll-text letter made of squares on the glow grid; marks scrolly_expo.
void PR_scrolly_letter(int letter, float x, float y, Color color);
// A letter's square is sent as one quad where the library would send two
// (the same pixels; off to compare the two).
extern bool PR_letter_squares_as_quads;

// ---------------------------------------------------------------------------
// The spiral tunnel (stage 6)

// Twenty rainbow rings bent by the music's waveform, wandering and twisted
// into a tube.
void PR_render_spiral();
