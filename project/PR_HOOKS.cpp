#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "PROJECT.h"
#include "raymath.h"
#include "rlgl.h"
#include "stack_offsets.h"

Vector4 blend_tint;

void PR_register_hooks()
{
    FR_hooks = FR_hooks_struct{ingame_sort_prep, ingame_draw_actor, check_ingame_spawn_on_destruct,
                               PR_check_ingame_behaviors};
    FR_set_archive(stack_offsets, stack_manifest, STACK_ENTRIES);
}

static bool slot_ok(int slot)
{
    return slot >= 0 && slot < FR_MAX_ACTORS;
}

// ---------------------------------------------------------------------------
// Pseudo-3D projection

void PR_alt_projection(int who, float adjust_factor, float /*y_shift*/)
{
    if (!slot_ok(who)) return;
    FR_actor_struct& s = snapshot[who];
    if (adjust_factor < 0.4f) {
        s.scr_p = Vector2{4000.0f, 1000.0f};
        return;
    }
    const float sw = static_cast<float>(FR_flags.screen_w), sh = static_cast<float>(FR_flags.screen_h);
    const float scale = 5.0f - s.pos.z * 0.0075f;
    s.scr_p.x = s.pos.x + 2.0f * scale * (s.pos.x - sw * 0.5f);
    s.scale = s.scale_mod * scale;
    s.scr_p.y = sh - static_cast<float>(s.h) * (s.scale_mod * scale) - (s.pos.y - static_cast<float>(s.y_offset)) * scale -
                s.pos.z;
    if (adjust_factor != 0.0f) {
        s.scr_p.y += FR_rescale(adjust_factor, 0.5f, 1.0f, sh - s.scr_p.y, 0.0f);
        s.scr_p.y += 400.0f * (1.0f - adjust_factor);
    }
}

// ---------------------------------------------------------------------------
// Hooks of the actor pool

int check_ingame_spawn_on_destruct(int who)
{
    return who;
}

// GetWorldToScreen2D with the camera's matrix made once per frame rather than
// once per actor.
static Vector2 flat_to_screen(float x, float y, const Matrix& view)
{
    const Vector3 p = Vector3Transform(Vector3{x, y, 0.0f}, view);
    return Vector2{p.x, p.y};
}

void ingame_sort_prep()
{
    const Matrix scene_view = GetCameraMatrix2D(camera_2d);
    const Matrix plain_view = GetCameraMatrix2D(no_camera);

    // Followers take the followed actor's position and sit at its latest
    // screen position plus their offset.
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        FR_actor_struct& s = snapshot[i];
        if (s.type == 0 || !s.active || s.following == -1) continue;
        if (!FR_valid_ref(i, s.following, FR_MAX_ACTORS, FR_REF_FOLLOWING, "following")) continue;
        const FR_actor_struct& f = snapshot[s.following];
        s.pos = f.pos;
        s.scr_p = Vector2{f.scr_p.x + s.f_offset.x, f.scr_p.y + s.f_offset.y};
    }

    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        FR_actor_struct& s = snapshot[i];
        if (s.type == 0 || !s.active) continue;
        const bool placed_here = s.following == -1 || s.type == 50;
        if (!FR_flags.actor_cam_3D || s.type == 666) {
            if (s.projection != 0) {
                PR_alt_projection(i, demo_vars.meow_sequencer, 1.0f);
            } else {
                if (placed_here) s.scr_p = flat_to_screen(s.pos.x, s.pos.y - s.pos.z, scene_view);
                s.scale *= camera_2d.zoom;
            }
        } else {
            const Vector3 world{s.pos.x, s.pos.z, s.pos.y};  // height is the world's up axis
            if (placed_here) s.scr_p = GetWorldToScreenEx(world, camera, FR_flags.screen_w, FR_flags.screen_h);
            s.scr_s = GetWorldToScreenEx(world, camera, s.w, s.h);
        }
        // Type-666 actors of the fighting-game stage ignore the scene camera.
        if (PR_flags.demo_stage == 14 && s.type == 666)
            s.scr_p = flat_to_screen(s.pos.x, s.pos.y - s.pos.z, plain_view);
        if (s.oriented != -1 && FR_valid_ref(i, s.oriented, FR_MAX_ACTORS, FR_REF_ORIENTED, "oriented")) {
            const Vector2 o = snapshot[s.oriented].scr_p;
            s.s_angle = FR_2d_angle_360_f(o.x, o.y, s.scr_p.x, s.scr_p.y);
        }
    }
}

// ---------------------------------------------------------------------------
// Drawing one actor

void PR_blend_helper(Texture2D source, Rectangle rect_s, Rectangle rect_d, Vector2 origin, float angle, Color tint)
{
    const float d = static_cast<float>(FR_flags.pixel_size);
    const Vector2 offsets[5] = {{0.0f, 0.0f}, {-d, 0.0f}, {0.0f, -d}, {d, 0.0f}, {0.0f, d}};
    for (const Vector2& o : offsets) {
        Rectangle r = rect_d;
        r.x += o.x;
        r.y += o.y;
        DrawTexturePro(source, rect_s, r, origin, angle, tint);
    }
}

// A shader that was never built (id 0) must not be bound: raylib would draw
// through a shader without locations.
static void begin_shader(Shader shader)
{
    if (IsShaderValid(shader)) BeginShaderMode(shader);
}

// ---------------------------------------------------------------------------
// Trimmed cells
//
// The forest's sheet is mostly clear texels around each tree, and a screen of
// overlapping trees spends most of its fill on them. For a sheet whose texels
// are either clear or opaque, drawing only each cell's opaque bounds gives
// the same pixels; and a shadow (the sheet's first cell) under an opaque
// draw of that same cell is wholly covered by it.

namespace {

struct sheet_trim {
    const Texture2D* tex;  // the sheet, read back once it is loaded
    int cell_w, cell_h;
    unsigned int tex_id = 0;  // texture the bounds were read from; 0 = not yet
    bool binary = false;      // every texel clear or opaque
    int columns = 0, rows = 0;
    std::vector<Rectangle> bounds;  // per cell, cell-local; width 0 = empty cell
};

sheet_trim trimmed_sheets[] = {
    {&t_trees, 128, 128},
};

void read_trim(sheet_trim& t)
{
    t.tex_id = t.tex->id;
    t.binary = false;
    t.bounds.clear();
    Image img = LoadImageFromTexture(*t.tex);
    if (img.data == nullptr) return;
    Color* px = LoadImageColors(img);
    UnloadImage(img);
    if (px == nullptr) return;
    t.columns = t.tex->width / t.cell_w;
    t.rows = t.tex->height / t.cell_h;
    bool binary = true;
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columns; ++c) {
            int x0 = t.cell_w, y0 = t.cell_h, x1 = -1, y1 = -1;
            for (int y = 0; y < t.cell_h; ++y)
                for (int x = 0; x < t.cell_w; ++x) {
                    const unsigned char a = px[(r * t.cell_h + y) * t.tex->width + c * t.cell_w + x].a;
                    if (a != 0 && a != 255) binary = false;
                    if (a == 0) continue;
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            if (x1 < 0) {
                t.bounds.push_back(Rectangle{0.0f, 0.0f, 0.0f, 0.0f});
                continue;
            }
            // A clear texel of margin: a cut edge right on the first opaque
            // texel could round a pixel of it away.
            x0 = std::max(x0 - 1, 0);
            y0 = std::max(y0 - 1, 0);
            x1 = std::min(x1 + 1, t.cell_w - 1);
            y1 = std::min(y1 + 1, t.cell_h - 1);
            t.bounds.push_back(Rectangle{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                                         static_cast<float>(y1 - y0 + 1)});
        }
    UnloadImageColors(px);
    // Only a clear-or-opaque sheet may be trimmed: blending a partly clear
    // texel twice, or not at all, would show.
    t.binary = binary;
}

// The trim of a binary sheet drawn in cells of w x h, or null.
const sheet_trim* trim_of(const Texture2D& tex, int w, int h)
{
    for (sheet_trim& t : trimmed_sheets) {
        if (t.tex->id == 0 || t.tex->id != tex.id || t.cell_w != w || t.cell_h != h) continue;
        if (t.tex_id != tex.id) read_trim(t);
        return t.binary ? &t : nullptr;
    }
    return nullptr;
}

// Draws the opaque part of src's cell only, the same pixels as the whole
// draw. src is a cell's top part (a sunken actor shows less than a cell),
// its width negated when mirrored; the texture is not a render target. Only
// unturned: turned, the cut edges would round differently from the whole
// cell's.
void draw_trimmed(const sheet_trim& t, Texture2D tex, Rectangle src, Rectangle dest, Vector2 origin, Color tint)
{
    const float sw = std::fabs(src.width);
    const int column = static_cast<int>(src.x) / t.cell_w, row = static_cast<int>(src.y) / t.cell_h;
    if (column < 0 || row < 0 || column >= t.columns || row >= t.rows || src.height <= 0.0f) {
        DrawTexturePro(tex, src, dest, origin, 0.0f, tint);
        return;
    }
    const Rectangle b = t.bounds[row * t.columns + column];
    const float top = b.y, bottom = std::min(b.y + b.height, src.height);
    if (b.width <= 0.0f || bottom <= top) return;  // nothing opaque in what shows
    const float kx = dest.width / sw, ky = dest.height / src.height;
    const bool mirrored = src.width < 0.0f;
    const float left_inset = mirrored ? sw - (b.x + b.width) : b.x;
    Rectangle s{src.x + b.x, src.y + top, mirrored ? -b.width : b.width, bottom - top};
    const Rectangle d{dest.x, dest.y, b.width * kx, (bottom - top) * ky};
    const Vector2 o{origin.x - left_inset * kx, origin.y - top * ky};
    DrawTexturePro(tex, s, d, o, 0.0f, tint);
}

}  // namespace

static void log_debug_actor(int slot, const FR_actor_struct& s)
{
    log("Actor %d, w = %d, h = %d, type = %d", slot, s.w, s.h, s.type);
    log("--> scr_p_x/y = %f, %f", static_cast<double>(s.scr_p.x), static_cast<double>(s.scr_p.y));
    log("--> scr_s_x/y = %f, %f", static_cast<double>(s.scr_s.x), static_cast<double>(s.scr_s.y));
    log("--> scale = %f, blend = %f", static_cast<double>(s.scale), static_cast<double>(s.blend));
    log("--> x/y/z = %f, %f, %f", static_cast<double>(s.pos.x), static_cast<double>(s.pos.y),
        static_cast<double>(s.pos.z));
    log("");
}

namespace {

// Where a sprite actor's cell is drawn: its opacity, scale, sinking and
// squash worked out.
struct sprite_place {
    Rectangle src, dest;  // src's width negated when mirrored
    Vector2 origin;
    float fade;
    int sh;  // rows of the cell shown, negated for a render target
};

// False when the actor has sunk out of sight.
bool place_sprite(const FR_actor_struct& s, sprite_place& out)
{
    const float ps = static_cast<float>(FR_flags.pixel_size);
    int sh = s.fbo ? -s.h : s.h;  // render targets are stored upside down

    float fade = s.blend;
    if (s.horizon_fade && s.scr_p.y <= 61.0f * ps) fade = std::fmax(0.0f, (s.scr_p.y - 26.0f * ps) / (26.0f * ps));
    fade *= s.max_blend;

    float scale;
    if (s.projection == 1) {
        scale = s.scale;
    } else {
        const float k = s.scalable ? FR_rescale(s.scr_p.y, 0.0f, 179.0f * ps, 0.25f, 1.0f) : 1.0f;
        scale = (ps + 1.0f) * k * s.scale;
    }

    const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
    float x = s.scr_p.x - (w * scale * 0.5f + static_cast<float>(s.x_offset));
    if (s.x_jitter > 0) x += static_cast<float>(FR_quick_rand(3) - 1) * ps;

    float y = s.scr_p.y - h * scale;
    if (s.sunken > 0.0f) {
        sh = static_cast<int>(static_cast<float>(sh) - s.sunken);
        if (sh <= 0) return false;
        y += s.sunken * scale;
    }
    if (s.vertical_offset != 0.0f) y += s.vertical_offset * scale;

    const float hs = std::fabs(s.h_scale);
    const float dw = hs * w * scale;
    const float dh = static_cast<float>(std::abs(sh)) * scale;
    const float xl = s.h_scale < 1.0f ? x + (1.0f - hs) * 0.5f * w * scale : x;
    const Vector2 origin{dw / 2.0f, static_cast<float>(s.origin_y) * scale + dh / 2.0f};
    const Rectangle dest{xl + dw / 2.0f, y + origin.y, dw, dh};

    Rectangle src = s.abs_f_x == FR_UNSET
                        ? Rectangle{s.frame_x * w, s.frame_y * h, w, static_cast<float>(sh)}
                        : Rectangle{s.abs_f_x * w, s.abs_f_y * h, w, static_cast<float>(sh)};
    if (s.h_scale < 0.0f) src.width = -src.width;
    if (s.facing == 2) src.width = -src.width;
    out = sprite_place{src, dest, origin, fade, sh};
    return true;
}

}  // namespace

// The sprite itself: opacity, scale, sinking, squash, shadow, cell, shaders
// and drawing mode.
static void draw_ordinary(int slot, const FR_actor_struct& s)
{
    sprite_place place;
    if (!place_sprite(s, place)) return;
    const Rectangle src = place.src, dest = place.dest;
    const Vector2 origin = place.origin;
    const float fade = place.fade;
    const int sh = place.sh;
    const float w = static_cast<float>(s.w);

    const bool own_shader = s.v_trim > 0.0f || s.shader[0] == 2 || s.shader[0] == 3;
    const sheet_trim* trim = !s.fbo && !own_shader ? trim_of(s.tex, s.w, s.h) : nullptr;

    if (s.shadow) {
        Rectangle shadow_src{0.0f, 0.0f, w, static_cast<float>(sh)};
        if (s.h_scale < 0.0f) shadow_src.width = -shadow_src.width;
        const Color c = Fade(s.tint, fade);
        // An opaque draw of the very same cell covers it texel for texel.
        const bool covered = trim && s.mode == 1 && c.a == 255 && src.x == shadow_src.x && src.y == shadow_src.y &&
                             src.width == shadow_src.width && s.s_angle == 0.0f;
        if (trim && !covered)
            draw_trimmed(*trim, s.tex, shadow_src, dest, origin, c);
        else if (!covered)
            DrawTexturePro(s.tex, shadow_src, dest, origin, 0.0f, c);
    }

    bool shaded = false;
    if (s.v_trim > 0.0f) {
        SetShaderValue(v_clip, v_clip_cLoc, &s.v_trim, SHADER_UNIFORM_FLOAT);
        begin_shader(v_clip);
        shaded = true;
    }
    if (s.shader[0] == 2) {
        PR_set_wave_values(s.s_vars);
        begin_shader(wave);
        shaded = true;
    } else if (s.shader[0] == 3) {
        blend_tint = Vector4{s.s_vars[0], s.s_vars[1], s.s_vars[2], s.s_vars[3]};
        SetShaderValue(blend, blend_tLoc, &blend_tint, SHADER_UNIFORM_VEC4);
        SetShaderValue(blend, blend_sLoc, &s.s_vars[4], SHADER_UNIFORM_FLOAT);
        begin_shader(blend);
        shaded = true;
    }

    switch (s.mode) {
    case 1:
        if (trim && s.s_angle == 0.0f)
            draw_trimmed(*trim, s.tex, src, dest, origin, Fade(s.tint, fade));
        else
            DrawTexturePro(s.tex, src, dest, origin, s.s_angle, Fade(s.tint, fade));
        break;
    case 2:
        BeginBlendMode(BLEND_ADDITIVE);
        PR_blend_helper(s.tex, src, dest, origin, s.s_angle, Fade(s.tint, fade * 0.15f));
        EndBlendMode();
        break;
    case 3:
        BeginBlendMode(BLEND_SUBTRACT_COLORS);
        DrawTexturePro(s.tex, src, dest, origin, s.s_angle, Fade(s.tint, fade * 0.15f));
        EndBlendMode();
        break;
    default: break;
    }
    if (shaded) EndShaderMode();

    if (slot == FR_flags.debug_actor) {
        DrawLineV(Vector2{dest.x, dest.y}, Vector2{dest.x, 0.0f}, Color{253, 249, 0, 255});
        DrawTexturePro(s.tex, src, dest, origin, s.s_angle, Color{255, 161, 0, 255});
    }
}

namespace {

// A type-69 actor's tentacle is drawn while its base is within 300 pixels
// of the screen.
bool tentacle_near_screen(const FR_actor_struct& s)
{
    return s.scr_p.x > -300.0f && s.scr_p.y > -300.0f && s.scr_p.x < FR_flags.screen_w + 300.0f &&
           s.scr_p.y < FR_flags.screen_h + 300.0f;
}

}  // namespace

void PR_prepare_merged_tentacles(int mode)
{
    static std::vector<PR_actor_tentacle> list;
    list.clear();
    for (int i = 0; i < FR_MAX_ACTORS && mode >= 0; ++i) {
        const int slot = sorted[i];
        if (slot < 0 || slot >= FR_MAX_ACTORS) continue;
        const FR_actor_struct& s = snapshot[slot];
        if (s.type != 69 || !FR_merge_selects(s, mode) || !s.active || !tentacle_near_screen(s)) continue;
        if (s.id < 0 || s.id >= PR_MAX_TENTACLES || tentacles[s.id] == nullptr) continue;
        list.push_back(PR_actor_tentacle{tentacles[s.id], s.scr_p.x, s.scr_p.y, s.scr_s.y / 40.0f});
    }
    PR_prepare_actor_tentacles(list.data(), static_cast<int>(list.size()), FR_flags.screen_w, FR_flags.screen_h);
}

namespace {

// Actors laid on the processor ahead of their drawing (PR_lay_merged_actors):
// the runs of them between those drawn as before, each laid into a picture
// of its own.
constexpr int MAX_LAID_RUNS = 4;
constexpr int COVER_CELL = 4;
// A run's picture is drawn only over the tiles of this many pixels square
// that it inks: the parts its pieces reach hold much clear space.
constexpr int INK_TILE = 16;

struct laid_run {
    size_t last;         // the entry of the drawing order after the run's last
    int left, top, w, h; // the part of the picture its pieces reach; w 0: none
    std::vector<Color> pixels;  // w x h, premultiplied, what they cover in alpha
    Texture2D texture{};        // the picture's size; the run's part uploaded
    int tiles_w = 0, tiles_h = 0;
    std::vector<unsigned char> inked;  // per tile of the part, from its top left: any pixel covered
};

// A rectangle of pixels, [x0, x1) x [y0, y1).
struct pixel_box {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

struct laid_actors {
    bool active = false;
    std::vector<int> order;  // slots, in drawing order
    std::vector<unsigned char> lays;  // per entry: laid in a run
    laid_run runs[MAX_LAID_RUNS];
    int run_count = 0;
    FR_splat_list list, second;
    // Two runs joined: runs[0] holds both, laid as one, and is drawn all but
    // over `hole`, where what lies between them draws; there runs[1] and
    // runs[2] hold the first and the second run alone.
    bool joined = false;
    pixel_box hole{0, 0, 0, 0};
};
laid_actors laid;

// The sprite sheets' pixels, read back the first time an actor's cell is laid.
struct sheet_pixels {
    unsigned int id;
    int width, height;
    bool readable;
    FR_splat_image image;
};
std::deque<sheet_pixels> sheets;  // kept in place: the pieces point into them

const FR_splat_image* pixels_of(const Texture2D& tex)
{
    if (tex.id == 0) return nullptr;
    for (const sheet_pixels& s : sheets)
        if (s.id == tex.id && s.width == tex.width && s.height == tex.height) return s.readable ? &s.image : nullptr;
    sheets.push_back(sheet_pixels{tex.id, tex.width, tex.height, false, {}});
    sheet_pixels& s = sheets.back();
    s.readable = FR_splat_read_texture(tex, &s.image);
    return s.readable ? &s.image : nullptr;
}

// Whether ingame_draw_actor draws the actor as a cell of its sheet
// (draw_ordinary), not as a letter, ring, shield or tentacle, or between
// shader changes.
bool drawn_as_a_cell(const FR_actor_struct& s)
{
    switch (s.type) {
    case 3:
    case 4:
    case 43:
    case 50:
    case 69:
    case 88: return false;
    case 8: return !demo_vars.tint_hack;
    default: return true;
    }
}

// Whether the actor in `slot` is drawn as one plain cell of one of the
// actor sheets (over its shadow cell, if it has one), whose pixels are read
// back once: through the default shader with the alpha blend, unturned,
// unmirrored, without a jitter. A picture drawn into while the show runs is
// not a sheet.
bool plain_sprite(int slot, const FR_actor_struct& s)
{
    if (!drawn_as_a_cell(s)) return false;
    return s.mode == 1 && s.s_angle == 0.0f && s.v_trim <= 0.0f && s.shader[0] != 2 &&
           s.shader[0] != 3 && !s.fbo && s.x_jitter <= 0 && s.h_scale > 0.0f && s.facing != 2 &&
           slot != FR_flags.debug_actor && PR_is_actor_sheet(s.tex) && pixels_of(s.tex) != nullptr;
}

// Whether the actor's drawing can be laid; an actor that draws nothing can.
bool can_lay(int slot, const FR_actor_struct& s)
{
    if (!s.active) return true;
    if (s.type != 69) return plain_sprite(slot, s);
    if (s.id < 0 || s.id >= PR_MAX_TENTACLES || slot == FR_flags.debug_actor) return false;  // drawn, and reported, as before
    return !tentacle_near_screen(s) || ARM_can_splat(tentacles[s.id]);
}

// The actor's drawing as pieces at the end of the list, as ingame_draw_actor draws it.
void lay_actor(const FR_actor_struct& s, FR_splat_list& list)
{
    if (!s.active) return;
    if (s.type == 69) {
        if (tentacle_near_screen(s) && tentacles[s.id] != nullptr)
            PR_splat_actor_tentacle(tentacles[s.id], s.scr_p.x, s.scr_p.y, s.scr_s.y / 40.0f, list);
        return;
    }
    sprite_place at;
    if (!place_sprite(s, at) || at.src.width <= 0.0f || at.src.height <= 0.0f) return;
    const float kx = at.dest.width / at.src.width, ky = at.dest.height / at.src.height;
    const float x = at.dest.x - at.origin.x, y = at.dest.y - at.origin.y;
    const FR_splat_image* image = pixels_of(s.tex);
    const auto cell = [&](float src_x, float src_y) {
        list.pieces.push_back(FR_splat_piece{image, x - src_x * kx, y - src_y * ky,
                                             static_cast<float>(s.tex.width) * kx,
                                             static_cast<float>(s.tex.height) * ky, x, y, x + at.dest.width,
                                             y + at.dest.height, Fade(s.tint, at.fade), 0.0f});
    };
    // The shadow is the sheet's first cell in the same place, under the actor
    // (drawn or not where the actor's own opaque cell covers it, the same).
    if (s.shadow) cell(0.0f, 0.0f);
    cell(at.src.x, at.src.y);
}

// Lays the run's pieces into its picture, within `clip` of the width x
// height picture, and uploads the part they reach.
bool lay_run(laid_run& run, const FR_splat_list& list, const pixel_box& clip, int width, int height)
{
    float x0 = static_cast<float>(width), y0 = static_cast<float>(height), x1 = 0.0f, y1 = 0.0f;
    for (const FR_splat_piece& p : list.pieces) {
        x0 = std::min(x0, p.x0);
        y0 = std::min(y0, p.y0);
        x1 = std::max(x1, p.x1);
        y1 = std::max(y1, p.y1);
    }
    run.left = std::max({0, clip.x0, static_cast<int>(std::floor(x0))});
    run.top = std::max({0, clip.y0, static_cast<int>(std::floor(y0))});
    run.w = std::min({width, clip.x1, static_cast<int>(std::ceil(x1))}) - run.left;
    run.h = std::min({height, clip.y1, static_cast<int>(std::ceil(y1))}) - run.top;
    if (run.w <= 0 || run.h <= 0) {
        run.w = run.h = 0;
        return true;
    }
    if (run.texture.id == 0 || run.texture.width != width || run.texture.height != height) {
        if (run.texture.id != 0) UnloadTexture(run.texture);
        Image blank = GenImageColor(width, height, BLANK);
        run.texture = LoadTextureFromImage(blank);
        UnloadImage(blank);
        if (run.texture.id == 0) return false;
    }
    run.pixels.resize(static_cast<size_t>(run.w) * static_cast<size_t>(run.h));
    FR_splat_compose_clear(list, run.pixels.data(), run.w, run.left, run.top, run.w, run.h, FR_splat_threads());
    UpdateTextureRec(run.texture,
                     Rectangle{static_cast<float>(run.left), static_cast<float>(run.top), static_cast<float>(run.w),
                               static_cast<float>(run.h)},
                     run.pixels.data());
    // The tiles the pieces reach (a clear corner of one may mark a tile that
    // stays clear, which is then drawn for nothing).
    run.tiles_w = (run.w + INK_TILE - 1) / INK_TILE;
    run.tiles_h = (run.h + INK_TILE - 1) / INK_TILE;
    run.inked.assign(static_cast<size_t>(run.tiles_w) * static_cast<size_t>(run.tiles_h), 0);
    for (const FR_splat_piece& p : list.pieces) {
        const int tx0 = std::max(0, static_cast<int>(std::floor(p.x0)) - run.left) / INK_TILE;
        const int ty0 = std::max(0, static_cast<int>(std::floor(p.y0)) - run.top) / INK_TILE;
        const int tx1 = std::min(run.w - 1, static_cast<int>(std::ceil(p.x1)) - run.left) / INK_TILE;
        const int ty1 = std::min(run.h - 1, static_cast<int>(std::ceil(p.y1)) - run.top) / INK_TILE;
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx)
                run.inked[static_cast<size_t>(ty) * static_cast<size_t>(run.tiles_w) + static_cast<size_t>(tx)] = 1;
    }
    return true;
}

// Part of a run's picture, in place.
void draw_part(const laid_run& run, int x0, int y0, int x1, int y1)
{
    if (x1 <= x0 || y1 <= y0) return;
    DrawTextureRec(run.texture,
                   Rectangle{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                             static_cast<float>(y1 - y0)},
                   Vector2{static_cast<float>(x0), static_cast<float>(y0)}, WHITE);
}

// The run's picture over what is drawn, where it inks, all but over `hole`:
// each row of tiles as its spans of inked tiles.
void draw_run(const laid_run& run, const pixel_box& hole = pixel_box{0, 0, 0, 0})
{
    BeginBlendMode(BLEND_ALPHA_PREMULTIPLY);
    for (int ty = 0; ty < run.tiles_h; ++ty) {
        const unsigned char* row = &run.inked[static_cast<size_t>(ty) * static_cast<size_t>(run.tiles_w)];
        const int y0 = run.top + ty * INK_TILE, y1 = std::min(run.top + run.h, y0 + INK_TILE);
        for (int tx = 0; tx < run.tiles_w;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            const int from = tx;
            while (tx < run.tiles_w && row[tx]) ++tx;
            const int x0 = run.left + from * INK_TILE, x1 = std::min(run.left + run.w, run.left + tx * INK_TILE);
            if (hole.empty() || x1 <= hole.x0 || x0 >= hole.x1 || y1 <= hole.y0 || y0 >= hole.y1) {
                draw_part(run, x0, y0, x1, y1);
                continue;
            }
            // Round the hole: the rows above and below it, and either side.
            draw_part(run, x0, y0, x1, std::min(y1, hole.y0));
            draw_part(run, x0, std::max(y0, hole.y1), x1, y1);
            const int my0 = std::max(y0, hole.y0), my1 = std::min(y1, hole.y1);
            draw_part(run, x0, my0, std::min(x1, hole.x0), my1);
            draw_part(run, std::max(x0, hole.x1), my0, x1, my1);
        }
    }
    EndBlendMode();
}

// Where an actor that is not laid can draw, a pixel more either way; false
// where that is not known (a kind of actor drawn some other way, turned, or
// placed with a jitter, which would take a random number).
bool drawn_within(int slot, const FR_actor_struct& s, pixel_box& out)
{
    if (!s.active) {
        out = pixel_box{0, 0, 0, 0};
        return true;
    }
    if (!drawn_as_a_cell(s)) return false;
    if (s.mode != 1 || s.s_angle != 0.0f || s.x_jitter > 0 || slot == FR_flags.debug_actor) return false;
    sprite_place at;
    if (!place_sprite(s, at)) {
        out = pixel_box{0, 0, 0, 0};
        return true;
    }
    const float x = at.dest.x - at.origin.x, y = at.dest.y - at.origin.y;
    out = pixel_box{static_cast<int>(std::floor(x)) - 1, static_cast<int>(std::floor(y)) - 1,
                    static_cast<int>(std::ceil(x + at.dest.width)) + 1, static_cast<int>(std::ceil(y + at.dest.height)) + 1};
    return true;
}

}  // namespace

bool PR_actors_on_processor = true;

bool PR_lay_merged_actors(int mode)
{
    laid.active = false;
    laid.run_count = 0;
    const Matrix id = MatrixIdentity();
    const Matrix m = rlGetMatrixModelview(), t = rlGetMatrixTransform();
    if (std::memcmp(&m, &id, sizeof m) != 0 || std::memcmp(&t, &id, sizeof t) != 0) return false;
    const int width = FR_flags.screen_w, height = FR_flags.screen_h;
    if (width <= 0 || height <= 0) return false;
    laid.order.clear();
    laid.lays.clear();
    int runs = 0;
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        const int slot = sorted[i];
        if (slot < 0 || slot >= FR_MAX_ACTORS || !FR_merge_selects(snapshot[slot], mode)) continue;
        const bool lays = can_lay(slot, snapshot[slot]);
        if (lays && (laid.lays.empty() || !laid.lays.back())) ++runs;
        laid.order.push_back(slot);
        laid.lays.push_back(lays ? 1 : 0);
    }
    laid.run_count = 0;
    laid.joined = false;
    if (runs > MAX_LAID_RUNS) return false;
    const pixel_box screen{0, 0, width, height};
    // Two runs with actors between them that draw within a known box: the two
    // laid as one everywhere but in that box.
    if (runs == 2) {
        size_t first_end = 0, second_begin = 0;
        while (!laid.lays[first_end]) ++first_end;
        while (laid.lays[first_end]) ++first_end;
        second_begin = first_end;
        pixel_box hole{width, height, 0, 0};
        bool known = true;
        for (; !laid.lays[second_begin]; ++second_begin) {
            pixel_box b;
            if (!drawn_within(laid.order[second_begin], snapshot[laid.order[second_begin]], b)) {
                known = false;
                break;
            }
            if (b.empty()) continue;
            hole = pixel_box{std::min(hole.x0, b.x0), std::min(hole.y0, b.y0), std::max(hole.x1, b.x1),
                             std::max(hole.y1, b.y1)};
        }
        if (known) {
            laid.list.pieces.clear();
            laid.second.pieces.clear();
            size_t k = 0;
            while (!laid.lays[k]) ++k;
            for (; k < first_end; ++k) lay_actor(snapshot[laid.order[k]], laid.list);
            const size_t first_pieces = laid.list.pieces.size();
            for (k = second_begin; k < laid.order.size() && laid.lays[k]; ++k)
                lay_actor(snapshot[laid.order[k]], laid.second);
            laid.runs[1].last = first_end;
            laid.runs[2].last = k;
            hole = pixel_box{std::max(0, hole.x0), std::max(0, hole.y0), std::min(width, hole.x1),
                             std::min(height, hole.y1)};
            laid.hole = hole;
            // The first run alone and the second alone, where the hole is.
            if (hole.empty()) {
                laid.runs[1].w = laid.runs[1].h = laid.runs[2].w = laid.runs[2].h = 0;
            } else {
                if (!lay_run(laid.runs[1], laid.list, hole, width, height)) laid.runs[1].w = laid.runs[1].h = 0;
                if (!lay_run(laid.runs[2], laid.second, hole, width, height)) laid.runs[2].w = laid.runs[2].h = 0;
            }
            // Both as one.
            laid.list.pieces.insert(laid.list.pieces.end(), laid.second.pieces.begin(), laid.second.pieces.end());
            if (!lay_run(laid.runs[0], laid.list, screen, width, height)) laid.runs[0].w = laid.runs[0].h = 0;
            laid.list.pieces.resize(first_pieces);
            laid.run_count = 2;
            laid.joined = true;
            laid.active = true;
            return true;
        }
    }
    for (size_t k = 0; k < laid.order.size();) {
        if (!laid.lays[k]) {
            ++k;
            continue;
        }
        laid_run& run = laid.runs[laid.run_count++];
        laid.list.pieces.clear();
        for (; k < laid.order.size() && laid.lays[k]; ++k) lay_actor(snapshot[laid.order[k]], laid.list);
        run.last = k;
        if (!lay_run(run, laid.list, screen, width, height)) run.w = run.h = 0;  // the texture failed: nothing to show
    }
    laid.active = true;
    return true;
}

int PR_laid_actor_runs()
{
    return laid.run_count;
}

bool PR_laid_runs_joined()
{
    return laid.joined;
}

void PR_laid_actors_cover(std::vector<Rectangle>& out)
{
    if (!laid.active) return;
    const int cw = (FR_flags.screen_w + COVER_CELL - 1) / COVER_CELL, ch = (FR_flags.screen_h + COVER_CELL - 1) / COVER_CELL;
    static std::vector<unsigned char> covered;
    covered.assign(static_cast<size_t>(cw) * static_cast<size_t>(ch), 0);
    // Joined, the first picture holds both runs.
    const int pictures = laid.joined ? 1 : laid.run_count;
    for (int r = 0; r < pictures; ++r) {
        const laid_run& run = laid.runs[r];
        // The cells wholly inside the run's part, each covered where its every pixel is.
        const int cx0 = (run.left + COVER_CELL - 1) / COVER_CELL, cx1 = (run.left + run.w) / COVER_CELL;
        const int cy0 = (run.top + COVER_CELL - 1) / COVER_CELL, cy1 = (run.top + run.h) / COVER_CELL;
        for (int cy = cy0; cy < cy1; ++cy)
            for (int cx = cx0; cx < cx1; ++cx) {
                bool all = true;
                for (int y = 0; y < COVER_CELL && all; ++y) {
                    const Color* row = &run.pixels[static_cast<size_t>(cy * COVER_CELL + y - run.top) * run.w +
                                                   static_cast<size_t>(cx * COVER_CELL - run.left)];
                    for (int x = 0; x < COVER_CELL; ++x) all = all && row[x].a == 255;
                }
                if (all) covered[static_cast<size_t>(cy) * cw + cx] = 1;
            }
    }
    ARM_cell_rectangles(covered.data(), cw, ch, COVER_CELL, out);
}

void PR_draw_laid_actors()
{
    if (!laid.active) return;
    laid.active = false;
    if (laid.joined) {
        // Both runs as one round the hole; in it, each run in its place.
        bool first = true;
        for (size_t k = 0; k < laid.order.size();) {
            if (!laid.lays[k]) {
                ingame_draw_actor(laid.order[k]);
                ++k;
                continue;
            }
            if (first) {
                if (laid.runs[0].w > 0) draw_run(laid.runs[0], laid.hole);
                if (laid.runs[1].w > 0) draw_run(laid.runs[1]);
                k = laid.runs[1].last;
                first = false;
            } else {
                if (laid.runs[2].w > 0) draw_run(laid.runs[2]);
                k = laid.runs[2].last;
            }
        }
        return;
    }
    int r = 0;
    for (size_t k = 0; k < laid.order.size();) {
        if (!laid.lays[k]) {
            ingame_draw_actor(laid.order[k]);
            ++k;
            continue;
        }
        const laid_run& run = laid.runs[r++];
        k = run.last;
        if (run.w > 0) draw_run(run);
    }
}

void ingame_draw_actor(int slot)
{
    if (!slot_ok(slot)) return;
    const FR_actor_struct& s = snapshot[slot];
    if (!s.active) return;
    if (slot == FR_flags.debug_actor) log_debug_actor(slot, s);

    switch (s.type) {
    case 3:
    case 4:
        PR_asploded_letter(s.frame_x, s.pos.x, s.pos.y, s.sequencer, s.seq_vars[0], s.seq_vars[1], 0.03f, 0.5f, 3.0f, s.blend, s.tint);
        return;
    case 50:
        PR_draw_ring(slot);
        return;
    case 43:
        PR_draw_shield(slot);
        return;
    case 69:
        if (!FR_valid_ref(slot, s.id, PR_MAX_TENTACLES, FR_REF_TENTACLE, "tentacle index")) return;
        if (tentacle_near_screen(s)) PR_draw_actor_tentacle(tentacles[s.id], s.scr_p.x, s.scr_p.y, s.scr_s.y / 40.0f);
        return;
    case 88:
        EndShaderMode();
        draw_ordinary(slot, s);
        begin_shader(wave);
        return;
    case 8:
        if (demo_vars.tint_hack) {
            EndShaderMode();
            draw_ordinary(slot, s);
            begin_shader(blend);
            return;
        }
        break;
    default: break;
    }
    draw_ordinary(slot, s);
}

// ---------------------------------------------------------------------------
// Per-tick hooks

void check_ingame_general()
{
    const int acc = timer[147].acc;
    FR_flags.run_hours = acc / 720000;
    int r = acc % 720000;
    FR_flags.run_mins = r / 12000;
    r %= 12000;
    FR_flags.run_secs = r / 200;
    FR_flags.run_ms = (r % 200) * 5;

    if (FR_flags.quake_duration > 0) FR_flags.quake_duration -= 1;
    if (PR_flags.camera_orbit != 0.0f) cam_rotate(-PR_flags.camera_orbit);
}

void cam_rotate(float factor)
{
    float a = ANGLE.x - FR_flags.orbital_speed * factor;
    if (a > 6.2831855f) a -= 6.2831855f;
    if (a < 0.0f) a += 6.2831855f;
    ANGLE.x = a;
    PR_flags.radians = a;
    PR_flags.degrees = PR_radians_to_degrees(a);
}

void cam_update()
{
    PR_flags.radians = ANGLE.x;
    PR_flags.degrees = PR_radians_to_degrees(ANGLE.x);
}

// Time of day from timer 58 (minutes, 0..1440): night until 6:00, an hour of
// dawn into day, day until 22:00, an hour of sunset into evening.
void PR_track_daylight()
{
    const int t = timer[58].acc;
    float* swap = PR_flags.cycle_swap;
    swap[0] = swap[1] = swap[2] = -1.0f;
    if (t < 60) {
        PR_flags.cycle = 2;
        swap[2] = static_cast<float>(t) / 60.0f;
    } else if (t < 360) {
        PR_flags.cycle = 2;
    } else if (t == 360) {
        swap[0] = 0.0f;
    } else if (t < 420) {
        PR_flags.cycle = 0;
        swap[0] = static_cast<float>(t - 360) / 60.0f;
    } else if (t < 1320) {
        PR_flags.cycle = 0;
    } else if (t == 1320) {
        swap[1] = 0.0f;
    } else if (t < 1380) {
        PR_flags.cycle = 1;
        swap[1] = static_cast<float>(t - 1320) / 60.0f;
    } else {
        PR_flags.cycle = 1;
    }
}
