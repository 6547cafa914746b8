#include "PROJECT.h"

void PR_render_meowdib()
{
    PR_draw_scene_props();
}
void PR_render_forest()
{
    PR_draw_scene_props();
}
