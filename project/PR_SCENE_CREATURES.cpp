#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <GL/gl.h>

#include "PROJECT.h"
#include "raymath.h"
#include "rlgl.h"

#ifndef GL_FRAMEBUFFER_BINDING
#define GL_FRAMEBUFFER_BINDING 0x8CA6
#endif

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

// The bubbles are soft blobs many pixels across: the field is drawn on a
// picture BUBBLE_SHRINK times smaller each way, which is stretched over the
// screen with bilinear filtering. Its resolution uniform shrinks by the same
// factor, so each small texel shows what the full picture has at the middle
// of the block it covers.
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
    PR_prepare_bubbles(w, h, small);
    BeginTextureMode(bubble_target);
    SetShaderValue(bubbles, bubbles_rLoc, &small, SHADER_UNIFORM_VEC2);
    PR_draw_bubbles(w, h);
    EndTextureMode();
    SetShaderValue(bubbles, bubbles_rLoc, &screenSize, SHADER_UNIFORM_VEC2);
    BeginTextureMode(target);

    const Rectangle source{0.0f, 0.0f, static_cast<float>(w), -static_cast<float>(h)};
    DrawTexturePro(bubble_target.texture, source, Rectangle{0.0f, 0.0f, W(), H()}, Vector2{0.0f, 0.0f}, 0.0f, WHITE);
}

// What the bubbles' two passes keep between frames.
struct bubble_passes {
    RenderTexture2D cells{};                   // the cell pass's float target
    Texture2D lists{};                         // the blocks' lists, PR_BUBBLE_LIST_W texels a row
    std::vector<std::vector<int>> block_cells; // per block, cell indices in sweep order
    std::vector<float> texels;                 // the lists as uploaded
    int blocks_x = 0;
    bool broken = false;                       // the float target could not be made
};
bubble_passes bubble_state;

// A float target of at least w x h texels for the cell pass. The field's
// zoom swings the count of cells to and fro, so the target only grows.
bool fit_cell_target(int w, int h)
{
    RenderTexture2D& rt = bubble_state.cells;
    if (rt.id != 0 && rt.texture.width >= w && rt.texture.height >= h) return true;
    const int grown_w = std::max(w, rt.texture.width), grown_h = std::max(h, rt.texture.height);
    if (rt.id != 0) UnloadRenderTexture(rt);
    rt = RenderTexture2D{};
    rt.texture.width = grown_w;
    rt.texture.height = grown_h;
    rt.texture.mipmaps = 1;
    rt.texture.format = PIXELFORMAT_UNCOMPRESSED_R32G32B32A32;
    rt.texture.id = rlLoadTexture(nullptr, rt.texture.width, rt.texture.height, rt.texture.format, 1);
    rt.id = rlLoadFramebuffer();
    if (rt.id != 0 && rt.texture.id != 0) {
        rlFramebufferAttach(rt.id, rt.texture.id, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
        if (rlFramebufferComplete(rt.id)) return true;
    }
    log("[ ERROR ] : No float target for the bubbles' cells (%dx%d); the bubbles are left out", w, h);
    UnloadRenderTexture(rt);
    rt = RenderTexture2D{};
    bubble_state.broken = true;
    return false;
}

// Where the shader puts a pixel centre in the field, in cells.
struct field_map {
    Vector2 res;
    float zoom;
    float x(float px) const { return zoom * ((px / res.x - 0.5f) * (res.x / res.y)); }
    float y(float py) const { return zoom * (py / res.y - 0.5f); }
    float px(float fx) const { return (fx / zoom / (res.x / res.y) + 0.5f) * res.x; }
    float py(float fy) const { return (fy / zoom + 0.5f) * res.y; }
};

}  // namespace

void PR_prepare_bubbles(int w, int h, Vector2 resolution)
{
    if (w < 1 || h < 1 || bubble_state.broken) return;
    const field_map map{resolution, std::sin(seconds) * 2.0f + 13.0f};
    // Every cell within 8 of the cell of some pixel, and one more each side
    // for the shader's rounding.
    const int cx0 = static_cast<int>(std::floor(map.x(0.5f))) - 9;
    const int cy0 = static_cast<int>(std::floor(map.y(0.5f))) - 9;
    const int cells_w = static_cast<int>(std::floor(map.x(w - 0.5f))) + 9 - cx0 + 1;
    const int cells_h = static_cast<int>(std::floor(map.y(h - 0.5f))) + 9 - cy0 + 1;
    if (!fit_cell_target(cells_w, cells_h)) return;

    RenderTexture2D& rt = bubble_state.cells;
    const Vector2 origin{static_cast<float>(cx0), static_cast<float>(cy0)};
    SetShaderValue(bubble_cells, bubble_cells_oLoc, &origin, SHADER_UNIFORM_VEC2);
    SetShaderValue(bubble_cells, bubble_cells_sLoc, &seconds, SHADER_UNIFORM_FLOAT);
    BeginTextureMode(rt);
    rlDisableColorBlend();  // the values go in as they are
    BeginShaderMode(bubble_cells);
    // The whole target: a taller one's rows from 0 would not start at the
    // rectangle's top.
    DrawRectangle(0, 0, rt.texture.width, rt.texture.height, WHITE);
    EndShaderMode();
    rlEnableColorBlend();
    EndTextureMode();
    float* cell = static_cast<float*>(
        rlReadTexturePixels(rt.texture.id, rt.texture.width, rt.texture.height, rt.texture.format));
    if (cell == nullptr) return;

    // The blocks, and the field rectangle their pixel centres span.
    const int block = PR_BUBBLE_BLOCK;
    const int blocks_x = (w + block - 1) / block, blocks_y = (h + block - 1) / block;
    auto& lists = bubble_state.block_cells;
    lists.resize(static_cast<size_t>(blocks_x) * blocks_y);
    for (auto& l : lists) l.clear();
    std::vector<float> bx0(blocks_x), bx1(blocks_x), by0(blocks_y), by1(blocks_y);
    for (int b = 0; b < blocks_x; ++b) {
        bx0[b] = map.x(b * block + 0.5f);
        bx1[b] = map.x(std::min((b + 1) * block, w) - 0.5f);
    }
    for (int b = 0; b < blocks_y; ++b) {
        by0[b] = map.y(b * block + 0.5f);
        by1[b] = map.y(std::min((b + 1) * block, h) - 0.5f);
    }
    // A cell reaches a pixel only while its bubble's distance times s is
    // below 1.1. Its bubble sits within 0.075 * sqrt(2) of the cell's corner
    // plus 0.15 each way; the reach is widened a little more for the
    // difference between this arithmetic and the shader's.
    for (int cy = 0; cy < cells_h; ++cy) {
        for (int cx = 0; cx < cells_w; ++cx) {
            const float* c = cell + (static_cast<size_t>(cy) * rt.texture.width + cx) * 4;
            if (!(c[0] > 0.0f)) continue;
            const float reach = 1.1f / c[0] * 1.001f + 0.11f;
            const float fx = static_cast<float>(cx0 + cx) + 0.15f, fy = static_cast<float>(cy0 + cy) + 0.15f;
            const int b0 = std::max(0, static_cast<int>(std::floor(map.px(fx - reach) / block)) - 1);
            const int b1 = std::min(blocks_x - 1, static_cast<int>(std::floor(map.px(fx + reach) / block)) + 1);
            const int r0 = std::max(0, static_cast<int>(std::floor(map.py(fy - reach) / block)) - 1);
            const int r1 = std::min(blocks_y - 1, static_cast<int>(std::floor(map.py(fy + reach) / block)) + 1);
            for (int r = r0; r <= r1; ++r) {
                const float dy = std::max({by0[r] - fy, fy - by1[r], 0.0f});
                for (int b = b0; b <= b1; ++b) {
                    const float dx = std::max({bx0[b] - fx, fx - bx1[b], 0.0f});
                    if (dx * dx + dy * dy < reach * reach)
                        lists[static_cast<size_t>(r) * blocks_x + b].push_back(cy * cells_w + cx);
                }
            }
        }
    }

    // Headers first, then the cells, two texels each.
    const size_t blocks = lists.size();
    size_t total = blocks;
    for (const auto& l : lists) total += 2 * l.size();
    const int rows = static_cast<int>((total + PR_BUBBLE_LIST_W - 1) / PR_BUBBLE_LIST_W);
    std::vector<float>& t = bubble_state.texels;
    t.assign(static_cast<size_t>(rows) * PR_BUBBLE_LIST_W * 4, 0.0f);
    size_t next = blocks;
    for (size_t b = 0; b < blocks; ++b) {
        t[b * 4 + 0] = static_cast<float>(next);
        t[b * 4 + 1] = static_cast<float>(lists[b].size());
        for (const int index : lists[b]) {
            const int cx = index % cells_w, cy = index / cells_w;
            const float* c = cell + (static_cast<size_t>(cy) * rt.texture.width + cx) * 4;
            float* e = &t[next * 4];
            e[0] = static_cast<float>(cx0 + cx);
            e[1] = static_cast<float>(cy0 + cy);
            e[2] = c[0];
            e[4] = c[1];
            e[5] = c[2];
            next += 2;
        }
    }
    RL_FREE(cell);

    Texture2D& tex = bubble_state.lists;
    if (tex.id == 0 || tex.height < rows) {
        if (tex.id != 0) rlUnloadTexture(tex.id);
        tex = Texture2D{0, PR_BUBBLE_LIST_W, std::max(rows, 2 * tex.height), 1, PIXELFORMAT_UNCOMPRESSED_R32G32B32A32};
        tex.id = rlLoadTexture(nullptr, tex.width, tex.height, tex.format, 1);
    }
    rlUpdateTexture(tex.id, 0, 0, PR_BUBBLE_LIST_W, rows, tex.format, t.data());
    bubble_state.blocks_x = blocks_x;
}

void PR_draw_bubbles(int w, int h)
{
    BeginShaderMode(bubbles);
    SetShaderValue(bubbles, bubbles_blocksLoc, &bubble_state.blocks_x, SHADER_UNIFORM_INT);
    SetShaderValueTexture(bubbles, bubbles_listsLoc, bubble_state.lists);
    DrawRectangle(0, 0, w, h, WHITE);
    EndShaderMode();
}

namespace {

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

namespace {

// The tunnel's tentacles laid on the processor (FR_splat_compose) in their
// drawing order, each layer fogged by its amount, over the sea's colour, and
// the result put in place of the whole picture. False, with nothing drawn,
// where a tentacle is not drawn with the default sprites or the view is not
// the target's own pixels.
template <typename Fog>
bool splat_tunnel(ARM_tentacle* const* order, const int* layer_end, const Fog& fog_of_layer)
{
    const Matrix id = MatrixIdentity();
    const Matrix m = rlGetMatrixModelview(), t = rlGetMatrixTransform();
    if (std::memcmp(&m, &id, sizeof m) != 0 || std::memcmp(&t, &id, sizeof t) != 0) return false;
    const int w = FR_flags.screen_w, h = FR_flags.screen_h;
    static FR_splat_list list;
    static std::vector<Color> pixels;
    static Texture2D picture{};
    list.pieces.clear();
    list.fog_color = SEA_BLUE;
    int next = 0;
    for (int layer = 0; layer < TUNNEL_LAYERS; ++layer) {
        const float fog = fog_of_layer(layer);
        for (; next < layer_end[layer]; ++next)
            if (!ARM_splat_tentacle(order[next], fog, list)) return false;
    }
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Into the picture's own texture when it is the target drawn to: stored
    // bottom row first, and replaced outright, which no draw then has to do.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (static_cast<unsigned int>(bound) == target.id && target.texture.width == w && target.texture.height == h) {
        FR_splat_compose(list, SEA_BLUE, pixels.data() + static_cast<std::ptrdiff_t>(h - 1) * w,
                         -static_cast<std::ptrdiff_t>(w), w, h, FR_splat_threads());
        rlDrawRenderBatchActive();
        UpdateTexture(target.texture, pixels.data());
        ++PR_tunnel_frames_laid;
        return true;
    }
    if (picture.id == 0 || picture.width != w || picture.height != h) {
        if (picture.id != 0) UnloadTexture(picture);
        Image blank = GenImageColor(w, h, SEA_BLUE);
        picture = LoadTextureFromImage(blank);
        UnloadImage(blank);
        if (picture.id == 0) return false;
    }
    FR_splat_compose(list, SEA_BLUE, pixels.data(), w, w, h, FR_splat_threads());
    ++PR_tunnel_frames_laid;
    UpdateTexture(picture, pixels.data());
    rlDrawRenderBatchActive();
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
    DrawTexture(picture, 0, 0, WHITE);
    EndBlendMode();
    return true;
}


// The same tentacles sent as quads to the graphics library, layer by layer.
// Through the depth fog shader each layer is drawn already fogged by its
// amount; without it the fills are laid as such, each over the area the
// layers so far have inked.
template <typename Fog>
void draw_tunnel_layers(ARM_tentacle* const* order, const int* layer_end, const area* inked, const Fog& fog_of_layer)
{
    const bool fog_in_pass = depth_fog.id != 0 && depth_fog.id != rlGetShaderIdDefault();
    if (fog_in_pass) {
        BeginShaderMode(depth_fog);
        const Vector4 fog_color = ColorNormalize(SEA_BLUE);
        SetShaderValue(depth_fog, depth_fog_cLoc, &fog_color, SHADER_UNIFORM_VEC4);
    }
    int next = 0;
    for (int layer = 0; layer < TUNNEL_LAYERS; ++layer) {
        if (fog_in_pass) {
            const float amount = fog_of_layer(layer);
            rlDrawRenderBatchActive();  // the layer before keeps its own amount
            SetShaderValue(depth_fog, depth_fog_aLoc, &amount, SHADER_UNIFORM_FLOAT);
        }
        for (; next < layer_end[layer]; ++next) ARM_draw_tentacle(order[next]);
        const area& so_far = inked[layer];
        if (!fog_in_pass && layer < TUNNEL_LAYERS - 1 && !so_far.empty())
            DrawRectangleRec(Rectangle{so_far.x0, so_far.y0, so_far.x1 - so_far.x0, so_far.y1 - so_far.y0},
                             Fade(SEA_BLUE, FOG_ALPHA));
    }
    if (fog_in_pass) EndShaderMode();
}

}  // namespace

bool PR_tunnel_on_processor = true;
int PR_tunnel_frames_laid = 0;

void PR_render_tunnel_of_lurve()
{
    ClearBackground(SEA_BLUE);
    // The fog settles over what lies deeper; the front layer stays clear.
    // Each layer is laid already fogged as much as the fills after it would
    // fog it, rather than blending a fill over the picture after every layer
    // (mixing commutes with blending). Where nothing is drawn the picture is
    // the fog's own colour, which the fills would leave as it is. The
    // tentacles are laid on the processor, which pays only for their pixels,
    // where the software rasterizer would pay about a microsecond for each
    // of their 14,000 pieces. Tentacles wholly off the screen are computed
    // and waved but not drawn.
    // A fill blends the fog in at its alpha as the blender takes it.
    const float fill_share = static_cast<float>(Fade(SEA_BLUE, FOG_ALPHA).a) / 255.0f;
    // Every tentacle is worked out first, in drawing order, so that what the
    // nearer layers paint over can be left out.
    ARM_tentacle* order[PR_MAX_TENTACLES];
    int layer_end[TUNNEL_LAYERS];
    int count = 0;
    area inked[TUNNEL_LAYERS];
    area inked_so_far{0.0f, 0.0f, 0.0f, 0.0f};
    for (int layer = 0; layer < TUNNEL_LAYERS; ++layer) {
        for (int i = 0; i < PR_MAX_TENTACLES; ++i) {
            ARM_tentacle* t = tentacles[i];
            if (t == nullptr || t->i_data[0] / TUNNEL_LAYER_STEPS != layer) continue;
            t->arm_color = ColorFromHSV(1.40625f * i + demo_vars.lurve_wheel, 1.0f, 1.0f);
            ARM_calc_tentacle(t);
            if (t->locked) ARM_lock_compensation(t, 2.0f);
            const area shown = clip_to_screen(tentacle_area(t));
            if (!shown.empty()) {
                ARM_calc_suckers(t);
                order[count++] = t;
                inked_so_far = join(inked_so_far, shown);
            }
            ARM_wave_tentacle(t);
        }
        layer_end[layer] = count;
        inked[layer] = inked_so_far;
    }
    const auto fog_of_layer = [&](int layer) {
        const int fills_after = TUNNEL_LAYERS - 1 - layer;
        return 1.0f - std::pow(1.0f - fill_share, static_cast<float>(fills_after));
    };
    // Laid on the processor, what nearer discs cover is passed over as it is
    // laid; sent as quads, the discs the nearer ones paint over entirely are
    // first left out, and those they cover in part cut down to what shows.
    if (!PR_tunnel_on_processor || !splat_tunnel(order, layer_end, fog_of_layer)) {
        ARM_hide_covered(order, count, static_cast<int>(W()), static_cast<int>(H()));
        draw_tunnel_layers(order, layer_end, inked, fog_of_layer);
    }
    if (pop_up.stage != 0) PR_render_popup();
    if (timer[56].en) draw_bubble_walls();
    draw_channel_mark();
    FR_sort_actors();
}

namespace {

// Marks the cells that the actors paint over entirely (laid on the
// processor, or the tentacles worked out last) as nearest in the depth
// buffer, so that what is drawn there under them fails the depth test
// instead of being shaded.
void keep_depth_out_of_covered_cells(bool laid)
{
    static std::vector<Rectangle> cells;
    cells.clear();
    if (laid)
        PR_laid_actors_cover(cells);
    else
        ARM_covered_cells(cells);
    if (cells.empty()) return;
    // Window depth 0.0001 in the flat view: clip depth is -2z - 1.
    constexpr float nearest = -0.0001f;
    rlDrawRenderBatchActive();
    rlEnableDepthTest();
    rlColorMask(false, false, false, false);
    for (const Rectangle& c : cells) {
        rlBegin(RL_QUADS);
        rlVertex3f(c.x, c.y, nearest);
        rlVertex3f(c.x, c.y + c.height, nearest);
        rlVertex3f(c.x + c.width, c.y + c.height, nearest);
        rlVertex3f(c.x + c.width, c.y, nearest);
        rlEnd();
    }
    rlDrawRenderBatchActive();
    rlColorMask(true, true, true, true);
    rlDisableDepthTest();
}

}  // namespace

bool PR_inside_outline(const PR_screen_outline& o, Vector2 p, float margin)
{
    if (o.count < 3) return false;
    float area = 0.0f;  // twice the signed area: which way round the outline runs
    for (int i = 0; i < o.count; ++i) {
        const Vector2 a = o.at[i], b = o.at[(i + 1) % o.count];
        area += a.x * b.y - b.x * a.y;
    }
    const float turn = area > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < o.count; ++i) {
        const Vector2 a = o.at[i], b = o.at[(i + 1) % o.count];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        if (len <= 0.0f) continue;
        const float side = turn * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
        if (side < margin) return false;
    }
    return true;
}

namespace {

// Where a sprite spanning x0..x1 from the top down to `bottom` can stop: the
// highest row from which the rest of it down to `bottom` lies within the
// opaque outline (convex, so the corners tell), or `bottom` where none does.
float hidden_from(const PR_screen_outline& floor, float x0, float x1, float top, float bottom)
{
    constexpr float margin = 1.0f;  // the floor's own edge pixels stay drawn over
    if (!PR_inside_outline(floor, Vector2{x0, bottom}, margin) || !PR_inside_outline(floor, Vector2{x1, bottom}, margin)) return bottom;
    float lo = top, hi = bottom;  // [hi, bottom] hidden; lo not known to be
    if (PR_inside_outline(floor, Vector2{x0, lo}, margin) && PR_inside_outline(floor, Vector2{x1, lo}, margin)) return top;
    for (int step = 0; step < 24; ++step) {
        const float mid = 0.5f * (lo + hi);
        if (PR_inside_outline(floor, Vector2{x0, mid}, margin) && PR_inside_outline(floor, Vector2{x1, mid}, margin))
            hi = mid;
        else
            lo = mid;
    }
    return std::ceil(hi);
}

}  // namespace

PR_screen_outline PR_floor_outline(const Model& floor, Vector3 position, float scale, const Camera3D& cam, int w, int h)
{
    PR_screen_outline out;
    if (floor.meshCount == 0 || cam.projection != CAMERA_PERSPECTIVE || w <= 0 || h <= 0) return out;
    const BoundingBox box = GetMeshBoundingBox(floor.meshes[0]);
    // A flat plate, seen from above (from below its faces are culled).
    if (box.max.y - box.min.y > 1e-4f || cam.position.y <= position.y + box.max.y * scale) return out;
    const float y = position.y + box.max.y * scale;
    const Vector3 corner[4] = {{position.x + box.min.x * scale, y, position.z + box.min.z * scale},
                               {position.x + box.max.x * scale, y, position.z + box.min.z * scale},
                               {position.x + box.max.x * scale, y, position.z + box.max.z * scale},
                               {position.x + box.min.x * scale, y, position.z + box.max.z * scale}};
    const Matrix view = MatrixLookAt(cam.position, cam.target, cam.up);
    const Matrix proj = MatrixPerspective(cam.fovy * DEG2RAD, static_cast<double>(w) / h, rlGetCullDistanceNear(),
                                          rlGetCullDistanceFar());
    Quaternion clip[4];
    for (int i = 0; i < 4; ++i)
        clip[i] = QuaternionTransform(QuaternionTransform(Quaternion{corner[i].x, corner[i].y, corner[i].z, 1.0f}, view), proj);
    // Cut at the near plane (z >= -w), then onto the screen.
    Quaternion kept[8];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const Quaternion a = clip[i], b = clip[(i + 1) % 4];
        const float da = a.z + a.w, db = b.z + b.w;
        if (da >= 0.0f) kept[n++] = a;
        if ((da >= 0.0f) != (db >= 0.0f)) {
            const float t = da / (da - db);
            kept[n++] = Quaternion{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w)};
        }
    }
    for (int i = 0; i < n; ++i) {
        if (kept[i].w <= 1e-6f) return PR_screen_outline{};
        out.at[i] = Vector2{(kept[i].x / kept[i].w + 1.0f) * 0.5f * static_cast<float>(w),
                            (1.0f - kept[i].y / kept[i].w) * 0.5f * static_cast<float>(h)};
    }
    out.count = n;
    return out;
}

void PR_draw_event_horizon(const PR_screen_outline& floor)
{
    const PR_demo_struct& d = demo_vars;
    float a = d.dagon_horizon;
    // The opaque floor is drawn over the rays later: what lies within its
    // outline is left out.
    const float tw = static_cast<float>(t_ray.width), th = static_cast<float>(t_ray.height);
    for (int i = 0; i < RAYS; ++i) {
        const Vector2 at{W() / 2.0f + (W() / RAY_SPREAD) * PR_sin_deg(a), 40.0f * PR_cos_deg(8.0f * a) - 50.0f};
        const float scale = 0.75f + 0.5f * PR_cos_deg(3.5f * a);
        const Color tint = Fade(BLACK, 0.51f + 0.24f * PR_cos_deg(2.85f * a));
        const float bottom = at.y + th * scale;
        const float stop = floor.count >= 3 && th > 0.0f
                               ? hidden_from(floor, at.x, at.x + tw * scale, at.y, std::min(bottom, H()))
                               : bottom;
        if (stop >= std::min(bottom, H()))
            DrawTextureEx(t_ray, at, 0.0f, scale, tint);
        else if (stop > at.y)
            DrawTexturePro(t_ray, Rectangle{0.0f, 0.0f, tw, th * (stop - at.y) / (bottom - at.y)},
                           Rectangle{at.x, at.y, tw * scale, stop - at.y}, Vector2{0.0f, 0.0f}, 0.0f, tint);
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
    if (FR_flags.puppet >= 0 && FR_flags.puppet < FR_MAX_ACTORS)
        PR_place_orbit_camera(Vector2{actors[FR_flags.puppet].pos.x, actors[FR_flags.puppet].pos.y});
    const bool floor_drawn = models[0].meshCount > 0 && models[2].meshCount > 0;
    const Vector3 floor_at{CIRCLE_X, 0.0f, CIRCLE_Z};
    constexpr float FLOOR_SCALE = 64.0f;
    PR_draw_event_horizon(floor_drawn ? PR_floor_outline(models[0], floor_at, FLOOR_SCALE, camera, FR_flags.screen_w,
                                                         FR_flags.screen_h)
                                      : PR_screen_outline{});

    // The rising tentacles hide much of each other and of the floor. The
    // actors are laid first on the processor (while the rasterizer fills the
    // rays), which pays only for what shows of their 20,000 disc sprites;
    // sent as quads instead, each tentacle is worked out first and drawn only
    // where it shows. The floor and its glow are not shaded where they cover it.
    FR_sort_actors();
    const bool laid = PR_actors_on_processor && PR_lay_merged_actors(0);
    if (!laid) PR_prepare_merged_tentacles(0);
    SetShaderValue(lighting, lighting_vLoc, &camera.position, SHADER_UNIFORM_VEC3);

    for (int k = 0; k < PR_MAX_LIGHTS; ++k) {
        lights[k].position.x = CIRCLE_X + 8.0f * PR_sin_deg(d.dagon_angle + 20.0f * k);
        lights[k].position.z = CIRCLE_Z - 8.0f * PR_cos_deg(d.dagon_angle + 20.0f * k);
    }
    for (int k = 0; k < lightsCount && k < PR_LIGHT_TABLE; ++k) UpdateLightValues(lighting, lights[k]);

    if (floor_drawn) {
        keep_depth_out_of_covered_cells(laid);
        BeginMode3D(camera);
        Material& floor = models[0].materials[0];
        floor.shader = lighting;
        floor.maps[MATERIAL_MAP_DIFFUSE].texture = t_ocean_floor;
        DrawModel(models[0], floor_at, FLOOR_SCALE, WHITE);

        Material& circle = models[2].materials[0];
        circle.shader = glow;
        circle.maps[MATERIAL_MAP_DIFFUSE].texture = t_summon;
        circle.maps[MATERIAL_MAP_SPECULAR].texture = PR_glow_map(t_summon);  // the glow's texture1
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
        circle.maps[MATERIAL_MAP_SPECULAR].texture = Texture2D{};
        EndMode3D();
    }

    DrawRectangleGradientV(0, 280, FR_flags.screen_w, 165, SEA_BLUE, Color{0, 82, 172, 0});
    if (laid)
        PR_draw_laid_actors();
    else
        FR_merge_actors(0);
    PR_prepare_merged_tentacles(-1);
    if (pop_up.stage != 0) PR_render_popup();
}
