// Sprite sheets and small white art.
#include "gen_sprites.h"

namespace {

// Every art size is decided by the caller: the painter is handed a blank sheet of w by h texels
// and must find all its cells inside it.
Blob painted(int w, int h, void (*paint)(Sheet&))
{
    Sheet s = sheet_new(w, h);
    paint(s);
    return sheet_png(s);
}

}  // namespace

Blob gen_t_16x()
{
    return painted(128, 48, paint_16x);
}

Blob gen_t_32x()
{
    // Two painters share this sheet, so it can't go through painted(), which takes one; both must
    // run before the sheet is encoded.
    Sheet s = sheet_new(2048, 64);
    paint_fighter(s);
    paint_32x_extras(s);
    return sheet_png(s);
}

Blob gen_t_48x()
{
    return painted(336, 48, paint_48x);
}

Blob gen_t_64x()
{
    // 15 columns by 2 rows of 64-texel cells; paint_64x reaches column 14 and row 1.
    return painted(960, 128, paint_64x);
}

Blob gen_t_border()
{
    return painted(64, 64, paint_flat_disc);
}

Blob gen_t_hand()
{
    return painted(16, 17, paint_hand);
}

Blob gen_t_knob()
{
    return painted(32, 32, paint_knob);
}

Blob gen_t_knob_plate()
{
    return painted(64, 64, paint_knob_plate);
}

Blob gen_t_leaves()
{
    return painted(80, 16, paint_leaves);
}

Blob gen_t_segment()
{
    return painted(64, 64, paint_segment_disc);
}

Blob gen_t_smoke()
{
    return painted(32, 32, paint_smoke_puff);
}

Blob gen_t_star()
{
    return painted(64, 64, paint_sparkle);
}

Blob gen_t_sucker()
{
    return painted(64, 64, paint_sucker_cup);
}

Blob gen_t_trees()
{
    return painted(384, 128, paint_trees);
}

Blob gen_t_dagon()
{
    return painted(128, 256, paint_dagon);
}

Blob gen_t_vbar()
{
    return painted(16, 128, paint_light_bar);
}
