// Shared between the sprite producers: the painters of the pieces of art,
// each drawing into its sheet at the cells the program reads.
#pragma once

#include "gen_sprites_paint.h"

// Pixel art (gen_sprites_fighter.cpp, gen_sprites_small.cpp).
void paint_fighter(Sheet& t_32x);     // columns 16..39 of row 0
void paint_32x_extras(Sheet& t_32x);  // props, effects, birds, input labels
void paint_16x(Sheet& t_16x);

// Smooth white art (gen_sprites_soft.cpp); the whole sheet unless placed.
void paint_segment_disc(Sheet& s);
void paint_flat_disc(Sheet& s);
void paint_sucker_cup(Sheet& s);
void paint_smoke_puff(Sheet& s);
void paint_sparkle(Sheet& s);
void paint_light_bar(Sheet& s);
void paint_light_shaft(Sheet& s, int x0, int y0, int size);
void paint_flash_shards(Sheet& s, int x0, int y0, int size, unsigned seed);

// The 64-pixel sheet, icons, hand, leaves, knob (gen_sprites_large.cpp).
void paint_64x(Sheet& s);
void paint_48x(Sheet& s);
void paint_hand(Sheet& s);
void paint_leaves(Sheet& s);
void paint_knob(Sheet& s);
void paint_knob_plate(Sheet& s);

// The trees and the sea god (gen_sprites_nature.cpp).
void paint_trees(Sheet& s);
void paint_dagon(Sheet& s);
