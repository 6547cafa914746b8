// Pieces shared by the font producers (gen_fonts*.cpp).
#pragma once

#include "gen_fonts_raster.h"

// First and last character of every sheet: the space to '~'.
constexpr int FIRST_CHAR = 32;
constexpr int LAST_CHAR = 126;
constexpr int CHAR_COUNT = LAST_CHAR - FIRST_CHAR + 1;

// Hand-drawn glyphs, one string per character, rows separated by '|'.
extern const char* const GLYPHS_5X5[CHAR_COUNT];
extern const char* const GLYPHS_5X7[CHAR_COUNT];

// A w x h cell holding a hand-drawn glyph with its top-left at (dx, dy).
Image pixel_glyph(const char* rows, int w, int h, int dx = 0, int dy = 0);

// The sigil script: one distinct sigil for every character from '!' to '~'
// (the space stays blank), in cells of the given widths (index 0 = space)
// and height, with ink between rows top and bottom.
std::vector<Image> sigil_cells(const std::vector<int>& widths, int h, int top, int bottom);
