// Bitmap-font sheets and letter images.
#include "assetgen.h"

Blob gen_3x_square() { return placeholder_png(16, 16, 0); }
Blob gen_5x_square() { return placeholder_png(16, 16, 1); }
Blob gen_5x_tv() { return placeholder_font(5, 5); }
Blob gen_7x_buck() { return placeholder_font(7, 7); }
Blob gen_16x_45_angle() { return placeholder_font(16, 16); }
Blob gen_16x_bobble() { return placeholder_font(16, 16); }
Blob gen_c_font() { return placeholder_font(16, 20); }
Blob gen_c_font2() { return placeholder_font(10, 16); }
Blob gen_f_5x7_lcd() { return placeholder_font(5, 7); }
Blob gen_f_scrolly() { return placeholder_font(16, 16); }
Blob gen_f_tv_01() { return placeholder_font(20, 24); }
Blob gen_f_tv_02() { return placeholder_font(20, 24); }
Blob gen_i_scrolly_font() { return placeholder_png(256, 128, 12); }
