// Letter effects and the scroll-text channels.
#pragma once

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
