#include "PROJECT.h"

void TEST_SEED() {}
void PR_tweak_island(int, int) {}
void PR_render_island()
{
    PR_draw_scene_props();
}
void PR_draw_island_mass() {}
void PR_draw_horizon() {}
void PR_render_time_of_day() {}
void PR_blend_gradient(int, int, int, float) {}
Color gradient(Color, Color, float)
{
    return Color{0, 0, 0, 255};
}
void load_3D_assets() {}
Model CustomLoadModelFromMesh(Mesh)
{
    return Model{};
}
