#include "PROJECT.h"

void PR_render_pop_up_tentacle() { PR_draw_scene_props(); }

void PR_render_tunnel_of_lurve() { PR_draw_scene_props(); }

void PR_render_summoning() { PR_draw_scene_props(); }

void PR_draw_event_horizon() {}

void PR_render_bubble_wipe(int stage) { (void)stage; }
