#include "PROJECT.h"

void PR_render_geometry()
{
    PR_draw_scene_props();
}
