// Sprite sheets and small white art.
#include "assetgen.h"

Blob gen_t_16x() { return placeholder_png(128, 48, 14); }
Blob gen_t_32x() { return placeholder_png(2048, 64, 15); }
Blob gen_t_48x() { return placeholder_png(336, 48, 16); }
Blob gen_t_64x() { return placeholder_png(960, 128, 17); }
Blob gen_t_border() { return placeholder_png(64, 64, 19); }
Blob gen_t_hand() { return placeholder_png(24, 24, 31); }
Blob gen_t_knob() { return placeholder_png(32, 32, 32); }
Blob gen_t_knob_plate() { return placeholder_png(64, 64, 33); }
Blob gen_t_leaves() { return placeholder_png(80, 16, 34); }
Blob gen_t_segment() { return placeholder_png(64, 64, 53); }
Blob gen_t_smoke() { return placeholder_png(32, 32, 56); }
Blob gen_t_star() { return placeholder_png(64, 64, 58); }
Blob gen_t_sucker() { return placeholder_png(64, 64, 59); }
Blob gen_t_trees() { return placeholder_png(384, 128, 62); }
Blob gen_t_dagon() { return placeholder_png(128, 256, 24); }
Blob gen_t_vbar() { return placeholder_png(16, 128, 65); }
