// Scene pictures: logos, words, landscapes, quiz cards and the rest.
#include "assetgen.h"


Blob gen_t_box_tex() { return placeholder_png(64, 32, 20); }
Blob gen_t_brush() { return placeholder_png(768, 128, 21); }
Blob gen_t_bubble() { return placeholder_png(256, 64, 22); }
Blob gen_t_faces() { return placeholder_png(384, 168, 26); }
Blob gen_t_geo_podium() { return placeholder_png(214, 120, 27); }
Blob gen_t_geo_stage() { return placeholder_png(214, 120, 28); }

Blob gen_t_load_narrow() { return placeholder_png(264, 59, 35); }
Blob gen_t_load_wide() { return placeholder_png(127, 32, 36); }





Blob gen_t_ray() { return placeholder_png(96, 512, 48); }



Blob gen_t_soap() { return placeholder_png(128, 128, 57); }
Blob gen_t_summon() { return placeholder_png(256, 256, 60); }



