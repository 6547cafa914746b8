/*
 * Grows a repeatable island of actors from seven seeds and draws it each frame. TEST_SEED places
 * the objects, shifts some by hand and records their homes. PR_render_island then layers the
 * frame: 3D sea and land, sky and haze, a time-of-day colour over both, the actors, and the titles
 * on top. The steps share demo_vars.tint_track, which the time of day fills and the actor pass
 * reads, so their order matters. Ground positions are x and y for actors but x and z for the 3D
 * camera and models.
 */
#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "PROJECT.h"
#include "raymath.h"
#include "rlgl.h"

// Zeroed until load_3D_assets runs; a meshCount of 0 marks a model that was not made, which
// PR_draw_island_mass tests before drawing.
Model models[PR_MAX_MODELS];
Material default_material;

// ---------------------------------------------------------------------------
// The island's objects

namespace {

// The island's centre on the ground, shared by the spawned objects and the 3D layers, so that
// moving it moves both together.
constexpr float ISLAND_X = 500.0f, ISLAND_Y = 500.0f;
constexpr float SHORE_RADIUS = 32.25f;

// One group of objects, grown from one seed.
struct island_group {
    int first, last;  // object numbers
    int type, frame;  // actor type and cell; type 7 are pedestrians
    bool shore;       // on the shore ring instead of the island's disc
};

// The row number picks the seed in island_seeds. The object numbers run on without gaps from 1,
// because the tweaks table and the radio mast's test for 51 refer to them; resizing a group would
// shift every later number.
constexpr island_group groups[7] = {
    {1, 2, 2, 7, true},                          // seed 0
    {3, 18, 1, 2, false},                        // seed 1
    {19, 50, 1, 1, false},                       // seed 2
    {51, 51, 2, 4, false},                       // seed 3: the radio mast
    {52, 53, 2, 3, false},                       // seed 4
    {54, 55, 2, 5, false},                       // seed 5
    {PR_ISLAND_PEOPLE_FIRST, PR_ISLAND_OBJECTS - 1, 7, 1, false},  // seed 6
};

// Object number, then the shift it gets by hand.
struct island_tweak {
    int index;
    float dx, dy;
};

// Holds at most one entry per object, since the search in PR_tweak_island stops at the first
// match. The shifts suit the positions that particular seeds give; the object numbers stay the
// same when the seeds change, so the shifts still apply then.
constexpr island_tweak tweaks[] = {
    {3, -3.4f, -2.1f},   {4, 10.3f, -6.99f},  {5, 11.69f, 2.3f},   {7, -6.99f, 8.39f},  {8, 20.4f, -8.1f},
    {9, 1.6f, -6.7f},    {15, -2.2f, -0.5f},  {16, -6.79f, 0.0f},  {17, 3.0f, -4.1f},   {18, -2.99f, -1.4f},
    {21, -1.5f, 3.1f},   {23, -5.09f, 0.0f},  {25, -3.6f, 1.9f},   {30, 12.89f, 1.6f},  {32, -0.5f, 0.0f},
    {34, -0.5f, 0.0f},   {35, -2.9f, 0.0f},   {36, 7.699f, -3.4f}, {37, -1.7f, -0.7f},  {38, 0.7f, 0.0f},
    {39, 1.1f, 4.1f},    {41, 3.5f, -5.2f},   {42, -3.5f, -0.5f},  {43, 3.699f, 5.39f}, {44, 1.7f, -1.9f},
    {45, 1.3f, 1.3f},    {46, -4.1f, 0.0f},   {48, -7.59f, 2.5f},  {51, 1.2f, 3.0f},    {54, -3.7f, -4.39f},
    {55, -0.6f, -13.7f}, {58, 8.49f, 9.49f},  {59, 9.29f, 1.8f},   {61, 10.3f, 19.4f},  {62, 4.5f, -16.3f},
    {63, 7.99f, -5.0f},  {65, -2.5f, 0.0f},   {68, 6.99f, 3.1f},   {69, 1.1f, 3.29f},   {70, -8.4f, -1.4f},
    {72, -2.6f, 0.0f},   {74, 0.1f, 1.1f},    {75, -8.8f, 1.6f},   {77, 23.59f, 0.0f},  {78, -12.4f, 0.1f},
    {79, 8.1f, -14.39f}, {84, 15.0f, -3.3f},  {86, 7.79f, 0.0f},   {87, 10.3f, -6.39f}, {88, 10.6f, -2.8f},
    {89, -3.5f, 0.0f},   {90, 7.39f, 1.8f},   {91, 0.6f, -2.2f},   {94, -6.69f, -4.59f}, {95, -7.69f, -17.3f},
    {96, 0.79f, -7.79f}, {98, -11.89f, -1.1f}, {101, 0.7f, 2.0f},  {104, -2.7f, 0.1f},  {107, 2.1f, -0.1f},
    {111, -21.39f, 6.4f}, {113, -17.5f, 2.5f}, {114, 9.6f, -6.39f}, {115, 0.39f, -2.6f}, {116, 8.2f, -3.3f},
};

// The object's home: its integer position after the correction.
void store_home(int who)
{
    // The casts drop the fraction, so an object at 503.7 gets home 503 while its position stays
    // 503.7.
    FR_actor_struct& a = actors[who];
    a.waves[0][0] = static_cast<int>(a.pos.x);
    a.waves[0][1] = static_cast<int>(a.pos.y);
}

// Draws the angle first and then, except on the shore, the distance. The number and order of these
// draws decide where every later object of the group lands, so an added or swapped draw changes
// the island grown from the same seed.
int spawn_object(const island_group& g)
{
    const float a = static_cast<float>(FR_quick_rand(360)) * DEG2RAD;
    if (g.shore)
        return PR_spawn_actor(g.type, g.frame, ISLAND_X + SHORE_RADIUS * std::cos(a),
                              ISLAND_Y + SHORE_RADIUS * std::sin(a), 0.0f);
    const float r = 10.0f + static_cast<float>(FR_quick_rand(35));
    // Pedestrians take sine for x and cosine for y, the reverse of the other objects: at angle 0 a
    // pedestrian stands at (500, 500 + r), a plant or building at (500 + r, 500).
    if (g.type == 7) return PR_spawn_pedestrian(ISLAND_X + r * std::sin(a), ISLAND_Y + r * std::cos(a), 0.0f);
    return PR_spawn_actor(g.type, g.frame, ISLAND_X + r * std::cos(a), ISLAND_Y + r * std::sin(a), 0.0f);
}

}  // namespace

void TEST_SEED()
{
    PR_demo_struct& d = demo_vars;
    FR_flags.total_lockdown = true;
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        const FR_actor_struct& a = actors[i];
        if (i == FR_flags.puppet || !a.active) continue;
        // Clears by actor type, not by a list of what was grown earlier, so any other active actor
        // of type 1, 2 or 7 goes too. The puppet is spared whatever its type.
        if (a.type == 1 || a.type == 2 || a.type == 7) FR_destroy_actor(i);
    }

    d.island_e_werk = PR_spawn_actor(2, 2, ISLAND_X, ISLAND_Y, 0.0f);
    if (d.island_e_werk >= 0) store_home(d.island_e_werk);
    // Stays -1 if the mast cannot be spawned, so no slot number from an earlier island survives.
    d.island_radio = -1;

    for (int s = 0; s < 7; ++s) {
        const island_group& g = groups[s];
        // Reseeding for each group keeps the groups independent: a new value for seed 2 moves
        // objects 19 to 50 and leaves the draws of the others alone. Going through int64_t gives a
        // negative seed a defined wrap, -1 becoming the largest uint64_t.
        FR_seed_rand(static_cast<uint64_t>(static_cast<int64_t>(d.island_seeds[s])));
        for (int index = g.first; index <= g.last; ++index) {
            const int who = spawn_object(g);
            if (who < 0) continue;
            if (index == 51) d.island_radio = who;
            // Takes both numbers because they differ: who is the actor slot that was free, index
            // the object's place in the tables. The home is stored after this shift, or it would
            // record the unshifted spot.
            PR_tweak_island(who, index);
            if (g.type != 7) actors[who].scale = 1.0f;
            store_home(who);
        }
    }
    FR_flags.total_lockdown = false;
}

// Objects without an entry stay where they are. The shift is added to the current position, so a
// second call for the same object would move it twice: object 3 goes by (-3.4, -2.1) each time.
void PR_tweak_island(int who, int index)
{
    if (!FR_check_object(who, "PR_tweak_island")) return;
    for (const island_tweak& t : tweaks) {
        if (t.index != index) continue;
        actors[who].pos.x += t.dx;
        actors[who].pos.y += t.dy;
        return;
    }
}

// ---------------------------------------------------------------------------
// The island frame

namespace {

constexpr Color LOGO_ORANGE = {255, 161, 0, 255};
constexpr Color ECHO_BLUE = {0, 121, 241, 255};
constexpr Color ECHO_GREEN = {0, 228, 48, 255};

// Uses the first of the gradient's two colours. Each channel is clamped before it is narrowed,
// since 256 would otherwise wrap round to 0.
Color gradient_colour(const PR_gradient_struct& g)
{
    auto channel = [](int v) { return static_cast<unsigned char>(Clamp(static_cast<float>(v), 0.0f, 255.0f)); };
    return Color{channel(g.r_1), channel(g.g_1), channel(g.b_1), channel(g.a_1)};
}

// A full-screen rectangle over the scene, and the same colour for the actors.
void overlay(Color c)
{
    // The rectangle colours what is already on the screen. Actors are drawn later and would miss
    // it, so the colour is also kept on a 0..1 scale for the shader in PR_render_island.
    DrawRectangle(0, 0, FR_flags.screen_w, FR_flags.screen_h, c);
    demo_vars.tint_track = Vector4{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// The party logo and its two coloured echoes.
void draw_party_logo()
{
    const float t5 = static_cast<float>(timer[5].acc);
    const float off = FR_log_scale(t5, 0.0f, 100.0f, 0.0f, 20.0f);
    const float echo = FR_norm_f(t5, 100.0f, 0.0f) * 0.4f;
    const float x = FR_flags.screen_w / 2.0f - t_vexpo.width / 2.0f;
    const float y = demo_vars.island_logo_pos;
    // The echoes part along opposite diagonals and are drawn first, so the opaque logo covers them
    // wherever they overlap.
    DrawTextureEx(t_vexpo, Vector2{x - off, y + off}, 0.0f, 1.0f, Fade(ECHO_BLUE, echo));
    DrawTextureEx(t_vexpo, Vector2{x + off, y - off}, 0.0f, 1.0f, Fade(ECHO_GREEN, echo));
    DrawTextureEx(t_vexpo, Vector2{x, y}, 0.0f, 1.0f, LOGO_ORANGE);
}

// SUPER hops up, ISLAND hops down, each letter on the positive half of its sine.
void draw_title_letters()
{
    // Each string holds one letter at its place among spaces, so all of them can be drawn from the
    // same origin and still hop separately.
    static const char* const super[5] = {"S    ", " U   ", "  P  ", "   E ", "    R"};
    static const char* const island[6] = {"I     ", " S    ", "  L   ", "   A  ", "    N ", "     D"};
    const float t37 = static_cast<float>(timer[37].acc);
    const float size = font_4.baseSize * 3.0f;
    for (int k = 0; k < 5; ++k) {
        // Each letter runs 20 degrees ahead of the one before it. With timer 37 at 90 the S is at
        // its full 12 pixels and the R, at 170 degrees, is at about 2; on the negative half fmax
        // holds a letter at rest.
        const float hop = std::fmax(0.0f, 12.0f * std::sin((t37 + 20.0f * k) * DEG2RAD));
        DrawTextEx(font_4, super[k], Vector2{70.0f, 48.0f - hop}, size, 3.0f, LOGO_ORANGE);
    }
    const float x = FR_flags.screen_w - 350.0f;
    for (int k = 0; k < 6; ++k) {
        const float hop = std::fmax(0.0f, 12.0f * std::sin((t37 + 15.0f * k) * DEG2RAD));
        DrawTextEx(font_4, island[k], Vector2{x, 255.0f + hop}, size, 3.0f, LOGO_ORANGE);
    }
}

// "- PRESS START -" blinks; near the stage's end its letters fly apart as it fades.
void draw_press_start()
{
    static const char* const text = "- PRESS START -";
    const float t23 = static_cast<float>(timer[23].acc);
    float alpha, spacing = 8.0f;
    if (t23 > 6399.0f) {
        // At count 6650, halfway, alpha is 0.5 and the spacing 104.
        alpha = FR_rescale(t23, 6400.0f, 6900.0f, 1.0f, 0.0f);
        spacing = FR_rescale(t23, 6400.0f, 6900.0f, 8.0f, 200.0f);
    } else {
        alpha = FR_rescale(static_cast<float>(timer[41].acc), 0.0f, 100.0f, 0.1f, 1.0f);
    }
    const float size = font_3.baseSize * 4.0f;
    // Measured with the current spacing, so the line stays centred while its letters move apart.
    const float w = MeasureTextEx(font_3, text, size, spacing).x;
    const float W = static_cast<float>(FR_flags.screen_w), H = static_cast<float>(FR_flags.screen_h);
    DrawTextEx(font_3, text, Vector2{W / 2.0f + 4.0f - w / 2.0f, H - 46.0f}, size, spacing, Fade(BLACK, alpha));
    DrawTextEx(font_3, text, Vector2{W / 2.0f - w / 2.0f, H - 50.0f}, size, spacing, Fade(WHITE, alpha));
}

// Shared by both branches of PR_render_island, so the tinted and the plain pass draw the same
// things in the same order.
void draw_island_actors()
{
    FR_sort_actors();
    FR_merge_actors(0);
    PR_draw_birbs();
}

}  // namespace

void PR_render_island()
{
    PR_demo_struct& d = demo_vars;
    // Cleared every frame because a settled cycle 0 sets no overlay; the tint of an earlier frame
    // would otherwise stay on the actors.
    d.tint_track = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    // Comes first because the sky is opaque and paints over the part of the 3D picture above the
    // horizon. The island's camera is also placed in this call, so in other rendering modes this
    // frame does not move it.
    if (PR_flags.rendering_mode == 1) PR_draw_island_mass();
    PR_draw_horizon();
    PR_draw_clouds();
    PR_render_time_of_day();

    // The shader gets the colour with alpha 1 and the strength apart from it. A settled cycle 1
    // overlays alpha 100, which makes the strength 100 / 255, about 0.39.
    if (d.tint_track.w > 0.0f && IsShaderValid(blend)) {
        const float tint[4] = {d.tint_track.x, d.tint_track.y, d.tint_track.z, 1.0f};
        SetShaderValue(blend, blend_tLoc, tint, SHADER_UNIFORM_VEC4);
        SetShaderValue(blend, blend_sLoc, &d.tint_track.w, SHADER_UNIFORM_FLOAT);
        BeginShaderMode(blend);
        d.tint_hack = true;
        draw_island_actors();
        EndShaderMode();
    } else {
        d.tint_hack = false;
        draw_island_actors();
    }

    draw_party_logo();
    draw_title_letters();
    draw_press_start();
}

// Puts the camera and its target on one ray from the focus, so the distance between them on the
// ground is island_zoom + island_tilt whatever the offset. With offset 50, zoom 10 and tilt 20 the
// camera stands 60 out and looks at a point 30 out. Heights are left as they are; the forest uses
// this as well.
void PR_place_orbit_camera(Vector2 focus)
{
    const PR_demo_struct& d = demo_vars;
    const float a = 2.0f * PI - PR_flags.radians;
    camera.position.x = focus.x + std::sin(a) * (d.island_offset + d.island_zoom);
    camera.position.z = focus.y + std::cos(a) * (d.island_offset + d.island_zoom);
    camera.target.x = focus.x + std::sin(a) * (d.island_offset - d.island_tilt);
    camera.target.z = focus.y + std::cos(a) * (d.island_offset - d.island_tilt);
}

namespace {

// The grass plate, the lowest layer of the land.
constexpr float GRASS_Y = 0.17f;
Color grass_tint() { return ColorFromHSV(88.0f, 0.21f, 0.69f); }

// Lays the grass plate's opaque pixels in the depth buffer, nearest, so that
// the sea and the surf drawn before it are not shaded where it covers them.
// False when the shader for it is missing.
bool mark_grass_depth()
{
    // raylib falls back to its default shader when one fails to compile. That shader discards no
    // pixels, so it would mark the whole square plate, transparent parts included, and cut the sea
    // away around the island.
    if (!IsShaderValid(opaque_only) || opaque_only.id == rlGetShaderIdDefault()) return false;
    Material& layer = models[2].materials[0];
    const Shader kept = layer.shader;
    layer.shader = opaque_only;
    layer.maps[MATERIAL_MAP_DIFFUSE].texture = t_grass;
    // Every depth now maps to 0, the nearest value, so whatever is drawn later behind these pixels
    // fails the depth test. With the colour mask off, the pass leaves depth and no picture.
    glDepthRange(0.0, 0.0);
    rlColorMask(false, false, false, false);
    DrawModel(models[2], Vector3{ISLAND_X, GRASS_Y, ISLAND_Y}, 1.0f, grass_tint());
    // Anything still batched has to go out while the mask and depth range hold, not after they are
    // put back.
    rlDrawRenderBatchActive();
    rlColorMask(true, true, true, true);
    glDepthRange(0.0, 1.0);
    // The shader is put back but the texture is not: the material still holds t_grass, and the
    // surf pass sets its own texture before drawing.
    layer.shader = kept;
    return true;
}

}  // namespace

void PR_draw_island_mass()
{
    static const float island_wave[6] = {28.0f, 28.0f, 2.0f, 2.0f, 4.0f, 4.0f};
    PR_set_wave_values(island_wave);

    // The view centres on the puppet when its slot number is valid, otherwise on the middle of the
    // island.
    Vector2 focus{ISLAND_X, ISLAND_Y};
    if (FR_flags.puppet >= 0 && FR_flags.puppet < FR_MAX_ACTORS)
        focus = Vector2{actors[FR_flags.puppet].pos.x, actors[FR_flags.puppet].pos.y};
    PR_place_orbit_camera(focus);

    // Without models (the fighting game alone) only the camera moves.
    if (models[0].meshCount == 0 || models[2].meshCount == 0) return;

    BeginMode3D(camera);
    const bool grass_marked = mark_grass_depth();
    Material& sea = models[0].materials[0];
    sea.shader = scroll;
    sea.maps[MATERIAL_MAP_DIFFUSE].texture = t_water;
    // Scaling the 8 x 8 plane by 64 gives a sea 512 units wide, from 244 to 756 on each axis, well
    // beyond the 96-unit island plate that spans 452 to 548.
    DrawModel(models[0], Vector3{ISLAND_X, 0.0f, ISLAND_Y}, 64.0f, WHITE);

    // The surf: three rings of the island's outline breathe and fade in turn.
    Material& layer = models[2].materials[0];
    layer.shader = wave;
    layer.maps[MATERIAL_MAP_DIFFUSE].texture = t_vexpo_logo;
    // One ring: its height, the timer that drives both its size and its fade, and its colour. The
    // heights differ so that overlapping rings keep a fixed depth order.
    struct surf_ring {
        float y;
        int timer;
        Color colour;
    };
    static const surf_ring surf[3] = {{0.10f, 2, WHITE}, {0.12f, 3, ECHO_BLUE}, {0.14f, 4, WHITE}};
    for (const surf_ring& r : surf) {
        const float acc = static_cast<float>(timer[r.timer].acc);
        const float alpha = FR_rescale(acc, 0.0f, 180.0f, 1.0f, 0.0f);
        if (alpha * 255.0f < 1.0f) continue;  // faded out: it would draw nothing
        const float theta = PR_degrees_to_radians(acc) + 180.0f;
        // Keeps the scale between 1.00 and 1.04, so a ring does not shrink below the island's own
        // outline.
        const float scale = 1.02f + 0.02f * std::sin(theta);
        DrawModel(models[2], Vector3{ISLAND_X, r.y, ISLAND_Y}, scale, Fade(r.colour, alpha));
    }

    // The land: grass plate, the island's silhouette, the shoreline. It lies
    // over the sea and the surf, so it is drawn against a clear depth.
    if (grass_marked) {
        // The marked pixels hold the nearest depth and would reject the land itself, so the depth
        // is cleared once the sea and surf are out. Without the mark the land relies on its
        // greater height to cover them.
        rlDrawRenderBatchActive();
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // All layers of the island share this one material, so the wave shader must be replaced here
    // or the land would move with the surf. The heights 0.17, 0.25 and 0.30 then stack the three
    // layers.
    layer.shader = default_material.shader;
    layer.maps[MATERIAL_MAP_DIFFUSE].texture = t_grass;
    DrawModel(models[2], Vector3{ISLAND_X, GRASS_Y, ISLAND_Y}, 1.0f, grass_tint());
    layer.maps[MATERIAL_MAP_DIFFUSE].texture = t_vexpo_logo;
    DrawModel(models[2], Vector3{ISLAND_X, 0.25f, ISLAND_Y}, 1.0f, ColorFromHSV(77.0f, 0.79f, 0.5f));
    layer.maps[MATERIAL_MAP_DIFFUSE].texture = t_shoreline;
    DrawModel(models[2], Vector3{ISLAND_X, 0.30f, ISLAND_Y}, 1.0f, WHITE);
    EndMode3D();
}

void PR_draw_horizon()
{
    const int h = static_cast<int>(demo_vars.island_horizon);
    const int w = FR_flags.screen_w;
    DrawRectangleGradientV(0, 0, w, h, Color{74, 172, 255, 255}, Color{223, 223, 242, 255});
    const Color haze_top{255, 255, 255, 80}, haze_bottom{255, 255, 255, 1};
    DrawRectangleGradientV(0, h, w, 180, haze_top, haze_bottom);
    // A second, shorter haze over the first makes the 30 rows under the horizon denser: two layers
    // of alpha 80 cover about 53 percent at the top, one covers 31.
    DrawRectangleGradientV(0, h, w, 30, haze_top, haze_bottom);
}

// Slots 0, 7 and 10 are results and the other slots are sources that stay unchanged here. A
// negative cycle_swap means the change is over and the end colours are copied; otherwise its value
// is the blend strength, 0 giving the old time of day and 1 the new. Slot 7 is the overlay's
// colour during a blend.
void PR_render_time_of_day()
{
    PR_gradient_struct* g = PR_gradient;
    const int cycle = PR_flags.cycle;
    if (cycle < 0 || cycle > 2) return;
    const float s = PR_flags.cycle_swap[cycle];
    const bool settled = s < 0.0f;
    switch (cycle) {
    case 0:
        // No overlay here, so tint_track keeps its zero alpha and the actors are drawn without the
        // shader.
        if (settled) {
            g[0] = g[1];
            g[10] = g[8];
            return;
        }
        PR_blend_gradient(3, 1, 0, s);
        PR_blend_gradient(6, 4, 7, s);
        PR_blend_gradient(9, 8, 10, s);
        overlay(gradient_colour(g[7]));
        return;
    case 1: {
        g[10] = g[8];
        int alpha = 100;
        if (settled) {
            g[0] = g[2];
        } else {
            PR_blend_gradient(1, 2, 0, s);
            // The overlay grows with the change: at 0.5 its alpha is 50, and at 1 it meets the
            // settled value of 100 without a jump.
            alpha = static_cast<int>(s * 100.0f);
        }
        overlay(Color{200, 43, 0, static_cast<unsigned char>(std::clamp(alpha, 0, 255))});
        return;
    }
    case 2:
        if (settled) {
            g[0] = g[3];
            g[10] = g[9];
            overlay(Color{0, 7, 63, 155});
            return;
        }
        PR_blend_gradient(2, 3, 0, s);
        PR_blend_gradient(5, 6, 7, s);
        PR_blend_gradient(8, 9, 10, s);
        overlay(gradient_colour(g[7]));
        return;
    default: return;
    }
}

// With a slot out of range it logs and leaves dest as it was. The result is built in full before
// it is stored, so dest may also be one of the sources. Strength is not clamped, and fractions are
// cut: 10 and 15 at 0.5 give 12.
void PR_blend_gradient(int slot_1, int slot_2, int dest, float strength)
{
    for (int slot : {slot_1, slot_2, dest}) {
        if (slot < 0 || slot >= PR_GRADIENTS) {
            log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", "PR_blend_gradient", slot);
            return;
        }
    }
    const PR_gradient_struct& a = PR_gradient[slot_1];
    const PR_gradient_struct& b = PR_gradient[slot_2];
    auto mix = [strength](int x, int y) { return static_cast<int>(x + (y - x) * strength); };
    PR_gradient[dest] = PR_gradient_struct{mix(a.r_1, b.r_1), mix(a.g_1, b.g_1), mix(a.b_1, b.b_1),
                                           mix(a.a_1, b.a_1), mix(a.r_2, b.r_2), mix(a.g_2, b.g_2),
                                           mix(a.b_2, b.b_2), mix(a.a_2, b.a_2)};
}

Color gradient(Color c1, Color c2, float zero_to_one)
{
    float t = zero_to_one;
    // The second colour is therefore never fully reached across a wide range: from 0 to 255 the
    // highest result is 252.
    if (t >= 1.0f) t = 0.99f;
    if (t < 0.0f) t = 0.0f;
    auto mix = [t](unsigned char x, unsigned char y) {
        return static_cast<unsigned char>(x + (static_cast<float>(y) - x) * t);
    };
    return Color{mix(c1.r, c2.r), mix(c1.g, c2.g), mix(c1.b, c2.b), 255};
}

// ---------------------------------------------------------------------------
// 3D assets

void load_3D_assets()
{
    if (!PR_flags.GAME_ONLY) {
        models[0] = CustomLoadModelFromMesh(GenMeshPlane(8.0f, 8.0f, 1, 1));
        models[0].materials[0].maps[MATERIAL_MAP_DIFFUSE].texture = t_water;
        models[2] = LoadModelFromMesh(GenMeshPlane(96.0f, 96.0f, 1, 1));
        models[2].materials[0].maps[MATERIAL_MAP_DIFFUSE].texture = t_vexpo_logo;
    }
    default_material = LoadMaterialDefault();
}

// Copies the Mesh structure but not the arrays it points to, so the model takes the mesh over and
// the caller must not unload it separately. The arrays come from RL_CALLOC to match the way
// raylib's UnloadModel frees them.
Model CustomLoadModelFromMesh(Mesh mesh)
{
    Model model{};
    model.transform = MatrixIdentity();
    model.meshCount = 1;
    model.meshes = static_cast<Mesh*>(RL_CALLOC(model.meshCount, sizeof(Mesh)));
    model.meshes[0] = mesh;
    model.materialCount = 2;
    model.materials = static_cast<Material*>(RL_CALLOC(model.materialCount, sizeof(Material)));
    model.materials[0] = LoadMaterialDefault();
    model.materials[1] = LoadMaterialDefault();
    // Maps each mesh to a material by index; the single mesh uses material 0, so changes to
    // material 1 do not show.
    model.meshMaterial = static_cast<int*>(RL_CALLOC(model.meshCount, sizeof(int)));
    model.meshMaterial[0] = 0;
    return model;
}
