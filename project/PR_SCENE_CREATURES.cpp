#include <algorithm>
#include <cmath>

#include "PROJECT.h"
#include "rlgl.h"

namespace {

constexpr Color SEA_BLUE{0, 82, 172, 255};
constexpr Color DEEP_BLUE{25, 25, 96, 255};

float W() { return static_cast<float>(FR_flags.screen_w); }
float H() { return static_cast<float>(FR_flags.screen_h); }

// ---------------------------------------------------------------------------
// The bubble walls

struct bubble_wall {
    int size_range;     // extra scale drawn from 0..range, hundredths
    float base_scale;
    float x_spacing;    // of the bubble's own width
    float y_spacing;    // pixels between rows
    float scroll;       // of bubble_scroll
};

constexpr int BUBBLE_WALLS = 6;
constexpr bubble_wall walls[BUBBLE_WALLS] = {
    {75, 0.5f, 1.85f, 105.0f, 0.7f},  {100, 0.5f, 1.05f, 65.0f, 1.0f}, {150, 0.75f, 1.25f, 100.0f, 1.5f},
    {100, 1.0f, 1.5f, 165.0f, 2.0f},  {100, 1.0f, 1.5f, 165.0f, 2.5f}, {100, 1.0f, 1.5f, 155.0f, 2.75f},
};
constexpr float WALL_MARGIN = 25.0f;  // rows and columns start this far outside the screen

void draw_bubble_walls()
{
    for (int w = 0; w < BUBBLE_WALLS; ++w) PR_render_bubble_wipe(w);
}

// The channel's mark in the bottom-right corner.
void draw_channel_mark()
{
    DrawTextureEx(t_vx1_logo, Vector2{W() - 1.25f * t_vx1_logo.width, H() - 1.25f * t_vx1_logo.height}, 0.0f, 1.0f,
                  Fade(WHITE, 0.3f));
}

// ---------------------------------------------------------------------------
// The pop-up tentacle title

float pop(float from, float to, float most)
{
    return FR_easing_pop_in(static_cast<float>(timer[52].acc), from, to, 0.0f, most, 2.0f);
}

// The bubbles are soft blobs many pixels across: the shader runs on a picture
// BUBBLE_SHRINK times smaller each way, which is stretched over the screen
// with bilinear filtering. Its resolution uniform shrinks by the same factor,
// so each small texel shows what the full picture has at the middle of the
// block it covers.
constexpr int BUBBLE_SHRINK = 8;
RenderTexture2D bubble_target{};

void draw_bubbles_backdrop()
{
    const int w = std::max(1, FR_flags.screen_w / BUBBLE_SHRINK), h = std::max(1, FR_flags.screen_h / BUBBLE_SHRINK);
    if (bubble_target.id == 0 || bubble_target.texture.width != w || bubble_target.texture.height != h) {
        if (bubble_target.id != 0) UnloadRenderTexture(bubble_target);
        bubble_target = LoadRenderTexture(w, h);
        SetTextureFilter(bubble_target.texture, TEXTURE_FILTER_BILINEAR);
        SetTextureWrap(bubble_target.texture, TEXTURE_WRAP_CLAMP);
    }
    const Vector2 small{screenSize.x / BUBBLE_SHRINK, screenSize.y / BUBBLE_SHRINK};
    EndTextureMode();
    BeginTextureMode(bubble_target);
    SetShaderValue(bubbles, bubbles_rLoc, &small, SHADER_UNIFORM_VEC2);
    BeginShaderMode(bubbles);
    DrawRectangle(0, 0, w, h, WHITE);
    EndShaderMode();
    EndTextureMode();
    SetShaderValue(bubbles, bubbles_rLoc, &screenSize, SHADER_UNIFORM_VEC2);
    BeginTextureMode(target);

    const Rectangle source{0.0f, 0.0f, static_cast<float>(w), -static_cast<float>(h)};
    DrawTexturePro(bubble_target.texture, source, Rectangle{0.0f, 0.0f, W(), H()}, Vector2{0.0f, 0.0f}, 0.0f, WHITE);
}

// ---------------------------------------------------------------------------
// The tunnel of lurve

constexpr int TUNNEL_LAYERS = 12;
constexpr int TUNNEL_LAYER_STEPS = 20;  // i_data[0] steps per depth layer
constexpr float FOG_ALPHA = 0.22f;

// Screen area, in whole pixels, x0/y0 inclusive and x1/y1 exclusive.
struct area {
    float x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

area clip_to_screen(area a)
{
    return area{std::max(a.x0, 0.0f), std::max(a.y0, 0.0f), std::min(a.x1, W()), std::min(a.y1, H())};
}

area join(area a, area b)
{
    if (a.empty()) return b;
    if (b.empty()) return a;
    return area{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Everything a computed tentacle can ink: each node's disc with the outline
// round it, and the suckers, which sit up to half their size plus their
// offset from the centre line and are drawn with their size as radius.
area tentacle_area(const ARM_tentacle* t)
{
    const int segments = std::clamp(t->segments, 1, ARM_MAX_SEGMENTS);
    const float border = t->bordered ? std::fabs(t->border_diameter) : 0.0f;
    const float sucker = std::max(std::fabs(t->sucker_diameter_s), std::fabs(t->sucker_diameter_e)) * std::fabs(t->zoom);
    const float sucker_reach = t->suckered ? sucker * (1.5f + std::fabs(t->sucker_offset) / 100.0f) : 0.0f;
    area a{1e30f, 1e30f, -1e30f, -1e30f};
    for (int i = 0; i < segments; ++i) {
        const Vector3& n = t->a_coords[i];
        const float r = std::max(std::fabs(n.z) + border, sucker_reach);
        a.x0 = std::min(a.x0, n.x - r);
        a.y0 = std::min(a.y0, n.y - r);
        a.x1 = std::max(a.x1, n.x + r);
        a.y1 = std::max(a.y1, n.y + r);
    }
    // A pixel of slack for the plain circles' whole-pixel centres.
    return area{std::floor(a.x0) - 1.0f, std::floor(a.y0) - 1.0f, std::ceil(a.x1) + 1.0f, std::ceil(a.y1) + 1.0f};
}

// ---------------------------------------------------------------------------
// The summoning

constexpr float CIRCLE_X = 500.0f, CIRCLE_Z = 500.0f;
constexpr int SQUID_FIRST_ARM = 196;
constexpr int SQUID_ARMS = 4;
constexpr int SHOAL = 24;
constexpr float RAY_SPREAD = 1.75f;  // the fan spans screen_w / this either side of the middle
constexpr int RAYS = 96;

}  // namespace

void PR_render_bubble_wipe(int stage)
{
    if (stage < 0 || stage >= BUBBLE_WALLS) return;
    const bubble_wall& wall = walls[stage];
    // The wall's own generator: the same bubbles every frame, and the show's
    // sequence goes on as if the wall had not been drawn.
    const float rise = demo_vars.bubble_scroll * wall.scroll;
    const float soap_w = static_cast<float>(t_soap.width), soap_h = static_cast<float>(t_soap.height);

    // A wall wholly below or wholly above the screen is not drawn.
    float last_row = -WALL_MARGIN;
    for (float y = -WALL_MARGIN; y < 2.0f * H(); y += wall.y_spacing) last_row = y;
    const float biggest = (wall.size_range - 1) / 100.0f + wall.base_scale;
    if (-WALL_MARGIN - rise >= H() || last_row - rise + soap_h * biggest <= 0.0f) return;

    const FR_rand_struct show_sequence = fastR;
    FR_seed_rand(static_cast<uint64_t>(stage));
    for (float y = -WALL_MARGIN; y < 2.0f * H(); y += wall.y_spacing) {
        const float top = y - rise;
        if (top >= H()) break;  // this row and those after it are below the screen
        for (float x = -WALL_MARGIN; x < W() + WALL_MARGIN;) {
            // Every bubble takes its draw, shown or not, so the rows that
            // are drawn keep their sizes.
            const float scale = FR_quick_rand(wall.size_range) / 100.0f + wall.base_scale;
            if (top + soap_h * scale > 0.0f) DrawTextureEx(t_soap, Vector2{x, top}, 0.0f, scale, WHITE);
            x += soap_w * scale * wall.x_spacing;
        }
    }
    fastR = show_sequence;
}

void PR_render_pop_up_tentacle()
{
    ClearBackground(SEA_BLUE);
    draw_bubbles_backdrop();

    const float t53 = static_cast<float>(timer[53].acc);
    const float t54 = static_cast<float>(timer[54].acc);

    const float p = pop(540.0f, 630.0f, 1.0f);
    const Vector2 ring{525.0f, 310.0f + 15.0f * PR_sin_deg(t54 + 82.0f)};
    DrawRing(ring, 20.0f * p, 120.0f * p, 0.0f, 360.0f, 32, BLACK);
    DrawRing(ring, 98.0f * p, 108.0f * p, 0.0f, 360.0f, 32, WHITE);

    FR_rotate_blit(t_pop, 302.0f, 350.0f + 15.0f * PR_sin_deg(t54), pop(520.0f, 610.0f, 1.5f), 5.0f * PR_sin_deg(t53), WHITE);
    FR_rotate_blit(t_up, 525.0f, 310.0f + 15.0f * PR_sin_deg(t54 + 82.0f), pop(570.0f, 660.0f, 1.5f),
                   5.0f * PR_sin_deg(t53 + 64.0f), WHITE);
    FR_rotate_blit(t_tentacle, 878.0f, 350.0f + 15.0f * PR_sin_deg(t54 + 144.0f), pop(620.0f, 710.0f, 1.5f),
                   5.0f * PR_sin_deg(t53 + 162.0f), WHITE);

    draw_channel_mark();
    if (timer[56].en) draw_bubble_walls();
}

void PR_render_tunnel_of_lurve()
{
    ClearBackground(SEA_BLUE);
    // The fog settles over what lies deeper; the front layer stays clear.
    // Each layer is drawn already fogged as much as the fills after it would
    // fog it, in one pass, rather than blending a fill over the picture after
    // every layer. Where nothing is drawn the picture is the fog's own colour,
    // which the fills would leave as it is. Without the shader the fills
    // are laid as such, each over the area the layers so far have inked.
    // Tentacles wholly off the screen are computed and waved but not drawn.
    const bool fog_in_pass = depth_fog.id != 0 && depth_fog.id != rlGetShaderIdDefault();
    if (fog_in_pass) {
        const Vector4 fog_color = ColorNormalize(SEA_BLUE);
        BeginShaderMode(depth_fog);
        SetShaderValue(depth_fog, depth_fog_cLoc, &fog_color, SHADER_UNIFORM_VEC4);
    }
    // A fill blends the fog in at its alpha as the blender takes it.
    const float fill_share = static_cast<float>(Fade(SEA_BLUE, FOG_ALPHA).a) / 255.0f;
    area inked{0.0f, 0.0f, 0.0f, 0.0f};
    for (int layer = 0; layer < TUNNEL_LAYERS; ++layer) {
        if (fog_in_pass) {
            const int fills_after = TUNNEL_LAYERS - 1 - layer;
            const float amount = 1.0f - std::pow(1.0f - fill_share, static_cast<float>(fills_after));
            rlDrawRenderBatchActive();  // the layer before keeps its own amount
            SetShaderValue(depth_fog, depth_fog_aLoc, &amount, SHADER_UNIFORM_FLOAT);
        }
        for (int i = 0; i < PR_MAX_TENTACLES; ++i) {
            ARM_tentacle* t = tentacles[i];
            if (t == nullptr || t->i_data[0] / TUNNEL_LAYER_STEPS != layer) continue;
            t->arm_color = ColorFromHSV(1.40625f * i + demo_vars.lurve_wheel, 1.0f, 1.0f);
            ARM_calc_tentacle(t);
            if (t->locked) ARM_lock_compensation(t, 2.0f);
            const area shown = clip_to_screen(tentacle_area(t));
            if (!shown.empty()) {
                ARM_calc_suckers(t);
                ARM_draw_tentacle(t);
                inked = join(inked, shown);
            }
            ARM_wave_tentacle(t);
        }
        if (!fog_in_pass && layer < TUNNEL_LAYERS - 1 && !inked.empty())
            DrawRectangleRec(Rectangle{inked.x0, inked.y0, inked.x1 - inked.x0, inked.y1 - inked.y0},
                             Fade(SEA_BLUE, FOG_ALPHA));
    }
    if (fog_in_pass) EndShaderMode();
    if (pop_up.stage != 0) PR_render_popup();
    if (timer[56].en) draw_bubble_walls();
    draw_channel_mark();
    FR_sort_actors();
}

void PR_draw_event_horizon()
{
    const PR_demo_struct& d = demo_vars;
    float a = d.dagon_horizon;
    for (int i = 0; i < RAYS; ++i) {
        const Vector2 at{W() / 2.0f + (W() / RAY_SPREAD) * PR_sin_deg(a), 40.0f * PR_cos_deg(8.0f * a) - 50.0f};
        DrawTextureEx(t_ray, at, 0.0f, 0.75f + 0.5f * PR_cos_deg(3.5f * a), Fade(BLACK, 0.51f + 0.24f * PR_cos_deg(2.85f * a)));
        a += 10.0f + 5.0f * PR_cos_deg(a);
    }

    // One squid, drawn once into its own target and placed many times.
    EndTextureMode();
    BeginTextureMode(target_misc);
    BeginBlendMode(BLEND_ALPHA_PREMULTIPLY);
    ClearBackground(BLANK);
    FR_blit_c(t_64x, 640, 0, 320, 32, 64, 64, 3, WHITE);
    for (int i = SQUID_FIRST_ARM; i < SQUID_FIRST_ARM + SQUID_ARMS; ++i) {
        ARM_tentacle* t = tentacles[i];
        if (t == nullptr) continue;
        ARM_calc_tentacle(t);
        ARM_draw_tentacle(t);
        ARM_wave_tentacle(t);
    }
    EndBlendMode();
    EndTextureMode();
    BeginTextureMode(target);

    const Texture2D squid = target_misc.texture;
    for (int i = 0; i < SHOAL; ++i) {
        const Color c = FR_grab_gradient(SEA_BLUE, DEEP_BLUE, 0.0f, i / static_cast<float>(SHOAL));
        const float scale = 0.25f + i / 64.0f;
        const float x = d.dagon_squid[i][0] - 256.0f * scale;
        const float y = d.dagon_squid[i][1];
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        const bool odd = FR_is_odd(i);
        if (d.dagon_squid[i][2] > 0.0f) {
            if (odd)
                DrawTextureEx(squid, Vector2{x, y}, 0.0f, scale, c);
            else
                FR_v_blit(squid, 0, 0, ix, iy, squid.width, squid.height, scale, c);
        } else {
            if (odd)
                FR_h_blit(squid, 0, 0, ix, iy, squid.width, squid.height, scale, c);
            else
                FR_hv_blit(squid, 0, 0, ix, iy, squid.width, squid.height, scale, c);
        }
    }
}

void PR_render_summoning()
{
    const PR_demo_struct& d = demo_vars;
    ClearBackground(SEA_BLUE);
    PR_draw_event_horizon();

    if (FR_flags.puppet >= 0 && FR_flags.puppet < FR_MAX_ACTORS)
        PR_place_orbit_camera(Vector2{actors[FR_flags.puppet].pos.x, actors[FR_flags.puppet].pos.y});
    SetShaderValue(lighting, lighting_vLoc, &camera.position, SHADER_UNIFORM_VEC3);

    for (int k = 0; k < PR_MAX_LIGHTS; ++k) {
        lights[k].position.x = CIRCLE_X + 8.0f * PR_sin_deg(d.dagon_angle + 20.0f * k);
        lights[k].position.z = CIRCLE_Z - 8.0f * PR_cos_deg(d.dagon_angle + 20.0f * k);
    }
    for (int k = 0; k < lightsCount && k < PR_LIGHT_TABLE; ++k) UpdateLightValues(lighting, lights[k]);

    if (models[0].meshCount > 0 && models[2].meshCount > 0) {
        BeginMode3D(camera);
        Material& floor = models[0].materials[0];
        floor.shader = lighting;
        floor.maps[MATERIAL_MAP_DIFFUSE].texture = t_ocean_floor;
        DrawModel(models[0], Vector3{CIRCLE_X, 0.0f, CIRCLE_Z}, 64.0f, WHITE);

        Material& circle = models[2].materials[0];
        circle.shader = glow;
        circle.maps[MATERIAL_MAP_DIFFUSE].texture = t_summon;
        const float t16 = static_cast<float>(timer[16].acc);
        const Color tint = ColorFromHSV(t16, 0.79f, 0.15f);
        struct glow_ring {
            float y, turn, phase;
            unsigned char alpha;
        };
        static constexpr glow_ring rings[3] = {{0.25f, 0.0f, 0.0f, 32}, {0.35f, 5.0f, 5.0f, 64}, {0.45f, 10.0f, 10.0f, 96}};
        for (const glow_ring& r : rings) {
            const float s = 1.0f + 0.1f * PR_sin_deg(t16 + r.phase);
            DrawModelEx(models[2], Vector3{CIRCLE_X, r.y, CIRCLE_Z}, Vector3{0.0f, -1.0f, 0.0f},
                        r.turn + d.dagon_angle / 10.0f, Vector3{s, 1.0f, s},
                        Color{tint.r, tint.g, tint.b, r.alpha});
        }
        EndMode3D();
    }

    DrawRectangleGradientV(0, 280, FR_flags.screen_w, 165, SEA_BLUE, Color{0, 82, 172, 0});
    FR_sort_actors();
    FR_merge_actors(0);
    if (pop_up.stage != 0) PR_render_popup();
}
