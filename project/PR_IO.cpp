#include "PROJECT.h"

FILE* stacker_handle = nullptr;

Texture2D t_geo_answers, t_brush, t_bubble, t_clouds, t_dagon, t_desert, t_geo_faces, t_geo_podium, t_geo_stage, t_geo_title, t_grass, t_leaves, t_load_narrow, t_load_wide, t_logo_01, t_meow, t_mofo;
Texture2D t_glim_band, t_glim, t_pop, t_pythagoras, t_ray, t_vexpo, t_vexpo_logo, t_vx1_logo, t_scroll_logo, t_shoreline, t_soap, t_summon, t_tentacle, t_trees, t_up, t_upinthis, t_geo_vbar;
Texture2D t_16x, t_32x, t_48x, t_64x, t_hand, t_platform_l, t_platform_s, t_smash_clouds, t_smoke, t_star, t_box_tex, t_zorb_01, t_segment, t_border, t_sucker;
Texture2D t_ocean_floor, t_water;
Image i_intro_font, i_scrolly_font, i_water;
Font font_1, font_3, font_4, font_5, font_6, font_7, font_8, font_9, font_10, font_11;
