#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <GL/gl.h>

#include "PROJECT.h"
#include "raymath.h"
#include "rlgl.h"

ARM_tentacle* tentacles[PR_MAX_TENTACLES];

namespace {

// The chain is integrated in this many fine steps, whatever its node count.
constexpr int ARM_STEPS = 256;

ARM_tentacle arm_store[ARM_MAX_TENTACLES];
bool arm_taken[ARM_MAX_TENTACLES];

int clamp_segments(int segments)
{
    if (segments < 1) return 1;
    if (segments > ARM_MAX_SEGMENTS) return ARM_MAX_SEGMENTS;
    return segments;
}

// Index of a record in the store, or -1 for a pointer from anywhere else.
int store_index(const ARM_tentacle* tentacle)
{
    const std::less<const ARM_tentacle*> before;
    if (before(tentacle, arm_store) || !before(tentacle, arm_store + ARM_MAX_TENTACLES)) return -1;
    return static_cast<int>(tentacle - arm_store);
}

bool tentacle_slot_ok(int slot, const char* function)
{
    if (slot < 0 || slot >= PR_MAX_TENTACLES) {
        log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", function, slot);
        return false;
    }
    return true;
}

float wrap_degrees(float degrees)
{
    float d = fmodf(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d;
}

// Shortest distance between two angles on the circle, 0..180.
float circular_gap(float a, float b)
{
    const float d = fabsf(wrap_degrees(a - b));
    return d > 180.0f ? 360.0f - d : d;
}

// The clip-space window of the current target as an affine map of screen
// pixels, read once per layer; a disc wholly outside it gives no fragment,
// so skipping it leaves the picture as it is.
struct ARM_view {
    bool known;  // false: a transform is in effect that this does not follow
    float ax, bx, cx;  // clip x = ax·x + bx·y + cx
    float ay, by, cy;  // clip y = ay·x + by·y + cy
};

ARM_view current_view()
{
    ARM_view v{};
    const Matrix t = rlGetMatrixTransform();
    const Matrix m = rlGetMatrixModelview();
    const Matrix p = rlGetMatrixProjection();
    const Matrix id = MatrixIdentity();
    if (std::memcmp(&t, &id, sizeof(Matrix)) != 0) return v;
    // mvp = modelview·projection in raylib's order; only a flat 2D view is
    // followed (no perspective, depth not feeding x or y).
    const Matrix mvp = MatrixMultiply(m, p);
    if (mvp.m3 != 0.0f || mvp.m7 != 0.0f || mvp.m11 != 0.0f || mvp.m15 != 1.0f) return v;
    if (mvp.m8 != 0.0f || mvp.m9 != 0.0f) return v;
    v = ARM_view{true, mvp.m0, mvp.m4, mvp.m12, mvp.m1, mvp.m5, mvp.m13};
    return v;
}

// True when the square of half-side `half` round (x, y) is off the target by
// more than a pixel's worth of rounding.
bool off_view(const ARM_view& v, float x, float y, float half)
{
    if (!v.known) return false;
    half = fabsf(half) + 2.0f;
    const float x0 = x - half, x1 = x + half, y0 = y - half, y1 = y + half;
    const float cxs[4] = {v.ax * x0 + v.bx * y0 + v.cx, v.ax * x1 + v.bx * y0 + v.cx, v.ax * x0 + v.bx * y1 + v.cx,
                          v.ax * x1 + v.bx * y1 + v.cx};
    const float cys[4] = {v.ay * x0 + v.by * y0 + v.cy, v.ay * x1 + v.by * y0 + v.cy, v.ay * x0 + v.by * y1 + v.cy,
                          v.ay * x1 + v.by * y1 + v.cy};
    constexpr float edge = 1.001f;
    bool left = true, right = true, low = true, high = true;
    for (int i = 0; i < 4; ++i) {
        left = left && cxs[i] < -edge;
        right = right && cxs[i] > edge;
        low = low && cys[i] < -edge;
        high = high && cys[i] > edge;
    }
    return left || right || low || high;
}

// A disc left out still takes its depth step, so whatever follows gets the
// depth it would have had (it matters where a depth test is on).
void skip_disc(int discs = 1)
{
    for (int i = 0; i < discs; ++i) {
        rlBegin(RL_QUADS);
        rlEnd();
    }
}

// Where a sprite disc's quad lies: the corners, texture coordinates and
// size of DrawTextureEx(texture, (x - radius, y - radius), 0,
// 2·radius/width, tint).
struct sprite_quad {
    float left, top, w, h;
};

sprite_quad quad_of(const Texture2D& texture, float x, float y, float radius)
{
    const float scale = 2.0f * radius / texture.width;
    return sprite_quad{x - radius, y - radius, fabsf(static_cast<float>(texture.width) * scale),
                       fabsf(static_cast<float>(texture.height) * scale)};
}

// A corner of a sprite quad, or of a piece of one, with the texture
// coordinates the whole quad has there.
void quad_corner(const sprite_quad& q, Vector2 v)
{
    rlTexCoord2f((v.x - q.left) / q.w, (v.y - q.top) / q.h);
    rlVertex2f(v.x, v.y);
}

// A sprite disc written into the current batch with the very corners,
// texture coordinates, tint and depth step of DrawTextureEx; the layer sets
// the texture once.
void emit_sprite_disc(const Texture2D& texture, float x, float y, float radius, Color tint)
{
    const sprite_quad q = quad_of(texture, x, y, radius);
    rlBegin(RL_QUADS);
    rlColor4ub(tint.r, tint.g, tint.b, tint.a);
    rlNormal3f(0.0f, 0.0f, 1.0f);
    rlTexCoord2f(0.0f, 0.0f);
    rlVertex2f(q.left, q.top);
    rlTexCoord2f(0.0f, 1.0f);
    rlVertex2f(q.left, q.top + q.h);
    rlTexCoord2f(1.0f, 1.0f);
    rlVertex2f(q.left + q.w, q.top + q.h);
    rlTexCoord2f(1.0f, 0.0f);
    rlVertex2f(q.left + q.w, q.top);
    rlEnd();
}

// Covered parts of discs. A disc sprite is opaque out to SPRITE_CORE of its
// radius: its edge is smoothed over about one texel of 32 from the centre to
// the rim, and a texel read with nearest sampling is wholly opaque when it lies
// within that. A pixel whose centre is on the far side of the radical line
// between a disc (x, y, r) and a later disc's opaque middle (radius rho) is
// inside that middle (its power to the middle is below its power to the
// disc, which is at most 0), so the later disc paints it over entirely.
constexpr float SPRITE_CORE = 0.94f;
// Below this radius a cut saves less fill than its extra triangles cost.
constexpr float CUT_MIN_RADIUS = 10.0f;

// Points p with nx·p.x + ny·p.y <= limit are kept.
struct half_plane {
    float nx, ny, limit;
};

enum class cover { none, part, all };

// What of disc (x, y, r) the opaque middle (cx, cy, rho) of a later disc
// covers: nothing, the side of `keep`'s line away from the kept side, or all.
cover covered_by(float x, float y, float r, float cx, float cy, float rho, half_plane* keep)
{
    const float dx = cx - x, dy = cy - y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d + r <= rho) return cover::all;
    if (d < 0.5f || d >= r + rho) return cover::none;
    const float h = (d * d + r * r - rho * rho) / (2.0f * d);
    if (h >= r) return cover::none;
    const float nx = dx / d, ny = dy / d;
    *keep = half_plane{nx, ny, nx * x + ny * y + h};
    return cover::part;
}

// Clips the convex polygon p (n corners, room for n + 1) to the kept side of
// the line, keeping the order of the corners; returns the new count.
int clip_to(Vector2* p, int n, const half_plane& k)
{
    Vector2 out[8];
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % n];
        const float da = k.nx * a.x + k.ny * a.y - k.limit;
        const float db = k.nx * b.x + k.ny * b.y - k.limit;
        if (da <= 0.0f) out[m++] = a;
        if ((da <= 0.0f) != (db <= 0.0f)) {
            const float t = da / (da - db);
            out[m++] = Vector2{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        }
    }
    for (int i = 0; i < m; ++i) p[i] = out[i];
    return m;
}

// A convex piece of a sprite quad (n corners in the quad's turning sense,
// room for 8) with the parts beyond the given lines left out, into the open
// batch: a fan from its first corner, two triangles to a quad (the second, or
// a lone triangle, closed with a repeated corner).
void emit_quad_piece(const sprite_quad& q, Vector2* p, int n, const half_plane* keep, int lines)
{
    for (int i = 0; i < lines && n >= 3; ++i) n = clip_to(p, n, keep[i]);
    for (int first = 1; first < n - 1; first += 2) {
        quad_corner(q, p[0]);
        quad_corner(q, p[first]);
        quad_corner(q, p[first + 1]);
        quad_corner(q, p[first + 2 < n ? first + 2 : n - 1]);
    }
}

// emit_sprite_disc with the parts beyond the given lines left out.
void emit_cut_sprite_disc(const Texture2D& texture, float x, float y, float radius, Color tint,
                          const half_plane* keep, int lines)
{
    const sprite_quad q = quad_of(texture, x, y, radius);
    Vector2 p[8] = {{q.left, q.top}, {q.left, q.top + q.h}, {q.left + q.w, q.top + q.h}, {q.left + q.w, q.top}};
    rlBegin(RL_QUADS);
    rlColor4ub(tint.r, tint.g, tint.b, tint.a);
    rlNormal3f(0.0f, 0.0f, 1.0f);
    emit_quad_piece(q, p, 4, keep, lines);
    rlEnd();
}

// Below this radius of the hole, a ring's extra triangles cost more than the
// fill it saves.
constexpr float RING_MIN_HOLE = 20.0f;

// emit_cut_sprite_disc less a hole: the octagon inscribed in the circle of
// radius `hole` about the centre, which a disc drawn later paints over. The
// rest of the quad is sent as eight pieces between the quad's edge and the
// octagon, each cut by the lines as the whole would be.
void emit_ring_sprite_disc(const Texture2D& texture, float x, float y, float radius, Color tint, float hole,
                           const half_plane* keep, int lines)
{
    const sprite_quad q = quad_of(texture, x, y, radius);
    // Eight directions an eighth of a turn apart: the quad's edge midpoints
    // and corners, and the octagon's corners along the same rays.
    constexpr float ring_x[8] = {1.0f, 1.0f, 0.0f, -1.0f, -1.0f, -1.0f, 0.0f, 1.0f};
    constexpr float ring_y[8] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, -1.0f, -1.0f, -1.0f};
    constexpr float diagonal = 0.70710678f;
    Vector2 outer[8], inner[8];
    for (int k = 0; k < 8; ++k) {
        outer[k] = Vector2{q.left + (1.0f + ring_x[k]) * 0.5f * q.w, q.top + (1.0f + ring_y[k]) * 0.5f * q.h};
        const float unit = (k % 2 == 1) ? diagonal : 1.0f;
        inner[k] = Vector2{x + ring_x[k] * unit * hole, y + ring_y[k] * unit * hole};
    }
    rlBegin(RL_QUADS);
    rlColor4ub(tint.r, tint.g, tint.b, tint.a);
    rlNormal3f(0.0f, 0.0f, 1.0f);
    for (int k = 0; k < 8; ++k) {
        const int next = (k + 1) % 8;
        Vector2 p[8] = {inner[k], inner[next], outer[next], outer[k]};
        emit_quad_piece(q, p, 4, keep, lines);
    }
    rlEnd();
}

void draw_sprite_disc(const Texture2D& texture, float x, float y, float radius, float opacity, Color col)
{
    if (texture.width <= 0) return;
    DrawTextureEx(texture, Vector2{x - radius, y - radius}, 0.0f, 2.0f * radius / texture.width,
                  Fade(col, opacity));
}

// The unit fan of DrawCircle: 36 steps of 10 degrees, the angles summed and
// turned into cosines and sines exactly as raylib's circle sector does, so a
// disc drawn from the table lands on the same corners.
struct ARM_fan {
    bool ready;
    float c[37], s[37];
};
ARM_fan fan;

void build_fan()
{
    // Read through a volatile so the compiler cannot fold the table into
    // constants of its own rounding: the library computes them at run time.
    volatile float step_in = 10.0f;
    const float step = step_in;
    float angle = 0.0f;
    for (int k = 0; k <= 36; ++k) {
        fan.c[k] = cosf(DEG2RAD * angle);
        fan.s[k] = sinf(DEG2RAD * angle);
        angle += step;
    }
    fan.ready = true;
}

// DrawCircle(cx, cy, radius, col) written into the current batch: the same
// 18 quads (two fan steps each), corners, texture coordinates and depth step.
// The layer sets the shapes texture once.
void emit_circle(float cx, float cy, float radius, Color col, const Rectangle& uv)
{
    if (radius <= 0.0f) radius = 0.1f;
    rlBegin(RL_QUADS);
    for (int i = 0; i < 18; ++i) {
        const int k = 2 * i;
        rlColor4ub(col.r, col.g, col.b, col.a);
        rlTexCoord2f(uv.x, uv.y);
        rlVertex2f(cx, cy);
        rlTexCoord2f(uv.width, uv.y);
        rlVertex2f(cx + fan.c[k + 2] * radius, cy + fan.s[k + 2] * radius);
        rlTexCoord2f(uv.width, uv.height);
        rlVertex2f(cx + fan.c[k + 1] * radius, cy + fan.s[k + 1] * radius);
        rlTexCoord2f(uv.x, uv.height);
        rlVertex2f(cx + fan.c[k] * radius, cy + fan.s[k] * radius);
    }
    rlEnd();
}

// The shapes texture and its corners in texture space, as the circle
// sector reads them: x = left, y = top, width = right, height = bottom.
unsigned int shapes_texture(Rectangle* uv)
{
    const Texture2D tex = GetShapesTexture();
    const Rectangle r = GetShapesTextureRectangle();
    *uv = Rectangle{r.x / tex.width, r.y / tex.height, (r.x + r.width) / tex.width, (r.y + r.height) / tex.height};
    return tex.id;
}

// The sprite texture behind one of the default callbacks, or null for any
// other callback.
const Texture2D* sprite_of(ARM_draw_fn fn)
{
    if (fn == draw_arm) return &t_segment;
    if (fn == draw_border) return &t_border;
    if (fn == draw_sucker) return &t_sucker;
    return nullptr;
}

// Discs drawn later over a layer, whose opaque middles hide parts of it.
struct layer_cover {
    bool next;            // each disc's successor in the layer, drawn after it in the same tint
    const float* over;    // nodes (x, y, radius; stride 3) of a layer drawn over this one,
                          // opaque, whose disc before each one covers its back; or null
    const Texture2D* over_sprite;
};

// The lines that keep what of disc i (x, y, r) no later disc covers, or
// false when one covers it all.
bool uncovered_part(const float* discs, int i, int count, float grow, const Texture2D& sprite,
                    const layer_cover& cover_by, half_plane* keep, int* lines)
{
    *lines = 0;
    const float* d = discs + i * 3;
    const float r = d[2] + grow;
    if (r < CUT_MIN_RADIUS) return true;
    if (cover_by.next && i + 1 < count && sprite.width == sprite.height) {
        const float* n = d + 3;
        const cover c = covered_by(d[0], d[1], r, n[0], n[1], SPRITE_CORE * (n[2] + grow), &keep[*lines]);
        if (c == cover::all) return false;
        if (c == cover::part) ++*lines;
    }
    if (cover_by.over && i > 0 && cover_by.over_sprite->width == cover_by.over_sprite->height) {
        const float* o = cover_by.over + (i - 1) * 3;
        const cover c = covered_by(d[0], d[1], r, o[0], o[1], SPRITE_CORE * o[2], &keep[*lines]);
        if (c == cover::all) return false;
        if (c == cover::part) ++*lines;
    }
    return true;
}

bool is_hidden(const uint64_t* hidden, int i)
{
    return hidden != nullptr && ((hidden[i / 64] >> (i % 64)) & 1u) != 0;
}

// What of each sprite disc ARM_hide_covered found still seen, where later
// discs paint over part of it: rectangles on the target (whole cells of its
// grid, cut to the disc's quad), part_rects[first] onwards. A count of 0
// draws the disc whole.
struct disc_parts {
    int first;
    int count;
};
struct parts_plan {
    unsigned generation;  // of the ARM_hide_covered call that made it; 0: none
    disc_parts discs[ARM_LAYERS][ARM_MAX_SEGMENTS];
};
// One per record of the store. A plan holds only while its tentacle keeps
// the nodes it was made for (ARM_calc_tentacle drops it) and until the next
// ARM_hide_covered call, which reuses part_rects.
parts_plan plans[ARM_MAX_TENTACLES];
std::vector<Rectangle> part_rects;  // x, y, width, height
unsigned plan_generation = 0;

// The parts of one layer of the tentacle's discs, or null where it has no plan.
const disc_parts* parts_of(const ARM_tentacle* t, ARM_layer layer)
{
    const int k = store_index(t);
    if (k < 0 || plans[k].generation == 0 || plans[k].generation != plan_generation) return nullptr;
    return plans[k].discs[layer];
}

// A sprite disc drawn as the given parts of its quad, each cut by the lines
// as the whole would be.
void emit_parts_sprite_disc(const Texture2D& texture, float x, float y, float radius, Color tint,
                            const Rectangle* parts, int count, const half_plane* keep, int lines)
{
    const sprite_quad q = quad_of(texture, x, y, radius);
    rlBegin(RL_QUADS);
    rlColor4ub(tint.r, tint.g, tint.b, tint.a);
    rlNormal3f(0.0f, 0.0f, 1.0f);
    for (int k = 0; k < count; ++k) {
        const Rectangle& a = parts[k];
        Vector2 p[8] = {{a.x, a.y}, {a.x, a.y + a.height}, {a.x + a.width, a.y + a.height}, {a.x + a.width, a.y}};
        emit_quad_piece(q, p, 4, keep, lines);
    }
    rlEnd();
}

// One layer of discs (x, y, radius from `discs`, `count` of them, `stride`
// floats apart; with a stride of 4 the fourth float marks the disc present
// when positive): through a foreign callback one by one, else batched as
// sprites or as plain circles, skipping those off the target and those marked
// in `hidden`. Sprites drawn opaque leave out what `cover_by` says later discs
// hide (stride 3 only).
void draw_disc_layer(const float* discs, int count, int stride, float grow, ARM_draw_fn fn, float opacity,
                     Color col, const layer_cover& cover_by = layer_cover{}, const uint64_t* hidden = nullptr,
                     const disc_parts* parts = nullptr)
{
    const Texture2D* sprite = fn ? sprite_of(fn) : nullptr;
    if (fn && !sprite) {
        for (int i = 0; i < count; ++i) {
            const float* d = discs + i * stride;
            if (stride == 4 && d[3] <= 0.0f) continue;
            fn(d[0], d[1], d[2] + grow, opacity, col);
        }
        return;
    }
    const ARM_view view = current_view();
    if (sprite) {
        if (sprite->width <= 0 || sprite->id == 0) return;
        const Color tint = Fade(col, opacity);
        const bool cut = stride == 3 && tint.a == 255 && (cover_by.next || cover_by.over);
        const bool ring_cut = cut && cover_by.over == discs && sprite->width == sprite->height &&
                              cover_by.over_sprite->width == cover_by.over_sprite->height;
        rlSetTexture(sprite->id);
        for (int i = 0; i < count; ++i) {
            const float* d = discs + i * stride;
            if (stride == 4 && d[3] <= 0.0f) continue;
            const float r = d[2] + grow;
            if (is_hidden(hidden, i) || off_view(view, d[0], d[1], r)) {
                skip_disc();
                continue;
            }
            half_plane keep[2];
            int lines = 0;
            if (cut && !uncovered_part(discs, i, count, grow, *sprite, cover_by, keep, &lines)) {
                skip_disc();
                continue;
            }
            if (parts != nullptr && parts[i].count > 0) {
                emit_parts_sprite_disc(*sprite, d[0], d[1], r, tint, &part_rects[static_cast<size_t>(parts[i].first)],
                                       parts[i].count, keep, lines);
                continue;
            }
            // Under an opaque layer drawn from the same nodes, the middle of
            // disc i lies in the core of that layer's disc i.
            const float hole = ring_cut ? SPRITE_CORE * d[2] : 0.0f;
            if (hole >= RING_MIN_HOLE && hole < r)
                emit_ring_sprite_disc(*sprite, d[0], d[1], r, tint, hole, keep, lines);
            else if (lines > 0)
                emit_cut_sprite_disc(*sprite, d[0], d[1], r, tint, keep, lines);
            else
                emit_sprite_disc(*sprite, d[0], d[1], r, tint);
        }
        rlSetTexture(0);
        return;
    }
    if (!fan.ready) build_fan();
    Rectangle uv;
    rlSetTexture(shapes_texture(&uv));
    for (int i = 0; i < count; ++i) {
        const float* d = discs + i * stride;
        if (stride == 4 && d[3] <= 0.0f) continue;
        const float r = d[2] + grow;
        const float x = static_cast<float>(static_cast<int>(d[0]));
        const float y = static_cast<float>(static_cast<int>(d[1]));
        if (is_hidden(hidden, i) || off_view(view, x, y, r)) {
            skip_disc();
            continue;
        }
        emit_circle(x, y, r, col, uv);
    }
    rlSetTexture(0);
}

// Discs sent since the drawing was last handed to the rasterizer. A software
// rasterizer works through what it was sent only when it is flushed, all at
// once at the end of the frame unless told sooner, while the program keeps
// sending; handed over every few thousand discs, the rasterizer's threads fill
// one part while the next is being sent. A flush costs a pass over the
// target's tiles, so it is not worth making after every tentacle.
int discs_unsubmitted = 0;
constexpr int SUBMIT_EVERY = 3000;

void count_discs(int discs)
{
    discs_unsubmitted += discs;
    if (discs_unsubmitted < SUBMIT_EVERY) return;
    discs_unsubmitted = 0;
    // A new batch starts its depth steps over: only where no depth test reads them.
    if (glIsEnabled(GL_DEPTH_TEST)) return;
    rlDrawRenderBatchActive();
    glFlush();
}

}  // namespace

// ---------------------------------------------------------------------------
// The record store

ARM_tentacle* ARM_new_tentacle()
{
    for (int i = 0; i < ARM_MAX_TENTACLES; ++i) {
        if (arm_taken[i]) continue;
        arm_taken[i] = true;
        std::memset(&arm_store[i], 0, sizeof(ARM_tentacle));
        plans[i].generation = 0;
        return &arm_store[i];
    }
    return nullptr;
}

void ARM_free_tentacle(ARM_tentacle** tentacle)
{
    if (tentacle == nullptr || *tentacle == nullptr) return;
    const int i = store_index(*tentacle);
    if (i < 0) {
        log("[TRAP] : ARM_free_tentacle was handed a tentacle that is not from the store!");
        return;
    }
    if (!arm_taken[i]) log("[ WARNING ] : ARM_free_tentacle: tentacle record %d was already free", i);
    arm_taken[i] = false;
    *tentacle = nullptr;
}

int ARM_tentacles_in_use()
{
    int n = 0;
    for (bool taken : arm_taken) n += taken ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------
// Parameters

int ARM_init_tentacle(ARM_tentacle* t, float x, float y, float arm_angle)
{
    if (t == nullptr) return 0;
    std::memset(t, 0, sizeof(ARM_tentacle));
    t->pos = Vector3{x, y, 0.0f};
    t->lock = Vector3{0.0f, 0.0f, 0.0f};
    t->zoom = 1.0f;
    t->opacity = 1.0f;
    t->max_pop = 5.0f;
    t->whip = 1.0f;
    t->whip_start = 0.0f;
    t->whip_end = 100.0f;
    t->curl = 0.4f;
    t->curl_start = 65.0f;
    t->curl_end = 100.0f;
    t->max_stretch = 600.0f;
    t->min_stretch = 40.0f;
    t->length = 250.0f + static_cast<float>(FR_quick_rand(201));
    t->arm_diameter_s = 30.0f;
    t->arm_diameter_e = 10.0f;
    t->sucker_diameter_s = 16.0f;
    t->sucker_diameter_e = 4.0f;
    t->sucker_offset = 100.0f;
    t->border_diameter = 4.0f;
    t->arm_angle = arm_angle;
    t->angle_a = static_cast<float>(FR_quick_rand(361));
    t->angle_b = static_cast<float>(FR_quick_rand(361));
    t->frequency_a = static_cast<float>(FR_quick_rand(651)) / 100.0f;
    t->frequency_b = static_cast<float>(FR_quick_rand(651)) / 100.0f;
    t->segments = 64;
    t->gap_start = 4;
    t->gap_end = 0;
    t->staggered = true;
    t->suckered = true;
    t->bordered = true;
    t->locked = false;
    t->unwind = false;
    t->arm_color = Color{200, 122, 255, 255};
    t->border_color = Color{0, 0, 0, 255};
    t->sucker_color_a = Color{0, 158, 47, 255};
    t->sucker_color_b = Color{0, 158, 47, 255};
    for (Vector4& s : t->s_coords) s.w = -1.0f;
    return 1;
}

void ARM_wave_tentacle(ARM_tentacle* t)
{
    if (t == nullptr) return;
    // Kept within one turn so the phases never lose precision on a long run.
    t->angle_a = fmodf(t->angle_a + t->frequency_a, 360.0f);
    t->angle_b = fmodf(t->angle_b + t->frequency_b, 360.0f);
}

// ---------------------------------------------------------------------------
// Node chain and suckers

void ARM_calc_tentacle(ARM_tentacle* t)
{
    if (t == nullptr) return;
    t->segments = clamp_segments(t->segments);
    std::memset(t->hidden, 0, sizeof(t->hidden));
    if (const int k = store_index(t); k >= 0) plans[k].generation = 0;
    const float seg_factor = static_cast<float>(ARM_STEPS) / static_cast<float>(t->segments);
    const double step = static_cast<double>(t->length) * t->zoom / ARM_STEPS;
    const double size_s = static_cast<double>(t->arm_diameter_s) * t->zoom;
    const double size_e = static_cast<double>(t->arm_diameter_e) * t->zoom;

    float angle = t->angle_a;
    float wave = t->angle_b;
    float dir = t->arm_angle;
    double px = t->pos.x;
    double py = t->pos.y;
    // The base's share of the sideways wave, taken off every node so the base
    // stays put while the wave phase moves.
    const double base_wave = static_cast<double>(t->whip) * PR_sin_deg(t->angle_a);
    const double ox = base_wave * PR_sin_deg(t->arm_angle + 90.0f);
    const double oy = base_wave * PR_cos_deg(t->arm_angle + 90.0f);
    const double sideways = static_cast<double>(t->zoom) * t->whip;

    float acc = seg_factor;
    int count = 0;
    // The heading only turns inside the curl range: its sines and cosines are
    // kept until it does.
    float trig_dir = dir;
    float sd = PR_sin_deg(dir), cd = PR_cos_deg(dir), sd90 = PR_sin_deg(dir + 90.0f), cd90 = PR_cos_deg(dir + 90.0f);
    for (int k = 0; k < ARM_STEPS; ++k) {
        t->s_coords[k].w = -1.0f;
        if (dir != trig_dir) {
            trig_dir = dir;
            sd = PR_sin_deg(dir);
            cd = PR_cos_deg(dir);
            sd90 = PR_sin_deg(dir + 90.0f);
            cd90 = PR_cos_deg(dir + 90.0f);
        }
        const double side = PR_sin_deg(angle) * sideways;
        px += step * sd + side * sd90;
        py += -step * cd - side * cd90;
        if (acc >= seg_factor && count < t->segments) {
            const double size = size_s + (size_e - size_s) * k / (ARM_STEPS - 1);
            t->a_coords[count] = Vector3{static_cast<float>(px - ox), static_cast<float>(py + oy),
                                         static_cast<float>(size)};
            ++count;
            acc -= seg_factor;
        }
        const float percent = static_cast<float>(k) / (ARM_STEPS - 1) * 100.0f;
        if (t->whip_start <= percent && percent <= t->whip_end) {
            angle += 1.0f + 3.0f * PR_sin_deg(wave);
            wave += t->max_pop;
        }
        if (t->curl_start <= percent && percent <= t->curl_end) dir += t->curl;
        acc += 1.0f;
    }
    t->accum = acc;
}

void ARM_calc_suckers(ARM_tentacle* t)
{
    if (t == nullptr || !t->suckered) return;
    const int segments = clamp_segments(t->segments);
    float acc = t->accum_s;
    int n = 0;
    for (int i = 0; i < segments; ++i) {
        const float along = segments > 1 ? static_cast<float>(i) / static_cast<float>(segments - 1) : 0.0f;
        const int gap = static_cast<int>(std::ceil(t->gap_start + (t->gap_end - t->gap_start) * along));
        if (i == 0) acc = static_cast<float>(gap);
        if (acc >= static_cast<float>(gap)) {
            acc -= static_cast<float>(gap);
            const float size = t->sucker_diameter_s * t->zoom + (t->sucker_diameter_e - t->sucker_diameter_s) * t->zoom * along;
            float x = t->a_coords[i].x;
            float y = t->a_coords[i].y;
            const float a = (ARM_return_angle_between_segments(t, i) + 90.0f) * (PI / 180.0f);
            const float sa = sinf(a);
            const float ca = cosf(a);
            if (t->staggered) {
                const float half = (n % 2 == 0) ? size / 2.0f : -size / 2.0f;
                x += sa * half;
                y -= ca * half;
            }
            const float off = size / 100.0f * t->sucker_offset;
            if (fabsf(off) > 0.001f) {
                x += sa * fabsf(off);
                y -= ca * fabsf(off);
            }
            t->s_coords[n] = Vector4{x, y, size, 1.0f};
            ++n;
        }
        acc += 1.0f;
    }
    t->accum_s = acc;
    for (int k = n; k < ARM_MAX_SEGMENTS; ++k) t->s_coords[k].w = -1.0f;
}

float ARM_return_angle_between_segments(ARM_tentacle* t, int segment)
{
    if (t == nullptr) return 0.0f;
    const int segments = clamp_segments(t->segments);
    if (segment < 0 || segment >= segments) return 0.0f;
    if (segment == 0) return t->arm_angle;
    const Vector3& from = t->a_coords[segment - 1];
    const Vector3& to = segment + 1 < segments ? t->a_coords[segment + 1] : t->a_coords[segment];
    return ARM_return_angle(from.x, from.y, to.x, to.y);
}

// ---------------------------------------------------------------------------
// Drawing

void ARM_draw_tentacle(ARM_tentacle* t)
{
    if (t == nullptr) return;
    const int segments = clamp_segments(t->segments);
    const float* nodes = &t->a_coords[0].x;
    // The discs over the outline are its own successors and, where they are
    // sprites drawn opaque, the body's discs.
    const Texture2D* body = t->custom_arm_draw ? sprite_of(t->custom_arm_draw) : nullptr;
    const bool body_opaque = body != nullptr && body->id != 0 && Fade(t->arm_color, t->opacity).a == 255;
    if (t->bordered)
        draw_disc_layer(nodes, segments, 3, t->border_diameter, t->custom_border_draw, t->opacity, t->border_color,
                        layer_cover{t->cut_covered, t->cut_covered && body_opaque ? nodes : nullptr, body},
                        t->hidden[ARM_LAYER_BORDER], parts_of(t, ARM_LAYER_BORDER));
    draw_disc_layer(nodes, segments, 3, 0.0f, t->custom_arm_draw, t->opacity, t->arm_color,
                    layer_cover{t->cut_covered, nullptr, nullptr}, t->hidden[ARM_LAYER_ARM], parts_of(t, ARM_LAYER_ARM));
    count_discs(segments * (t->bordered ? 2 : 1));
    if (!t->suckered) return;
    const float* cups = &t->s_coords[0].x;
    if (t->custom_sucker_draw) {
        draw_disc_layer(cups, segments, 4, 0.0f, t->custom_sucker_draw, t->opacity, t->sucker_color_a, layer_cover{},
                        t->hidden[ARM_LAYER_SUCKER], parts_of(t, ARM_LAYER_SUCKER));
        return;
    }
    // Plain suckers: the cup and, inside it, its highlight a pixel to the right.
    const ARM_view view = current_view();
    if (!fan.ready) build_fan();
    Rectangle uv;
    rlSetTexture(shapes_texture(&uv));
    for (int i = 0; i < segments; ++i) {
        const Vector4& s = t->s_coords[i];
        if (s.w <= 0.0f) continue;
        const float x = static_cast<float>(static_cast<int>(s.x));
        const float y = static_cast<float>(static_cast<int>(s.y));
        if (is_hidden(t->hidden[ARM_LAYER_SUCKER], i) || off_view(view, x, y, s.z)) {
            skip_disc(s.z > 3.0f ? 2 : 1);
            continue;
        }
        emit_circle(x, y, s.z, t->sucker_color_a, uv);
        if (s.z > 3.0f) emit_circle(static_cast<float>(static_cast<int>(s.x + 1.0f)), y, s.z - 3.0f, t->sucker_color_b, uv);
    }
    rlSetTexture(0);
}

namespace {

// The processor-side pixels of the default sprites, read when first needed
// and again when a texture is loaded anew.
struct splat_sprite {
    unsigned int id = 0;
    bool readable = false;
    FR_splat_image image;
};
splat_sprite splat_sprites[3];

const FR_splat_image* splat_image_of(const Texture2D& texture)
{
    splat_sprite& s = splat_sprites[&texture == &t_segment ? 0 : (&texture == &t_border ? 1 : 2)];
    if (s.id != texture.id) {
        s.id = texture.id;
        s.readable = FR_splat_read_texture(texture, &s.image);
    }
    return s.readable ? &s.image : nullptr;
}

// One layer of sprite discs as pieces, as draw_disc_layer draws them.
void splat_disc_layer(const float* discs, int count, int stride, float grow, const FR_splat_image& image,
                      const Texture2D& sprite, Color tint, float fog, const uint64_t* hidden, const disc_parts* parts,
                      FR_splat_list& list)
{
    for (int i = 0; i < count; ++i) {
        const float* d = discs + i * stride;
        if (stride == 4 && d[3] <= 0.0f) continue;
        if (is_hidden(hidden, i)) continue;
        const sprite_quad q = quad_of(sprite, d[0], d[1], d[2] + grow);
        FR_splat_piece piece{&image, q.left, q.top, q.w, q.h, q.left, q.top, q.left + q.w, q.top + q.h, tint, fog};
        if (parts != nullptr && parts[i].count > 0) {
            const Rectangle* rects = &part_rects[static_cast<size_t>(parts[i].first)];
            for (int k = 0; k < parts[i].count; ++k) {
                const Rectangle& a = rects[k];
                piece.x0 = a.x;
                piece.y0 = a.y;
                piece.x1 = a.x + a.width;
                piece.y1 = a.y + a.height;
                list.pieces.push_back(piece);
            }
            continue;
        }
        list.pieces.push_back(piece);
    }
}

}  // namespace

namespace {

// A tentacle's sprites and their pixels, a layer's null where it has none.
struct splat_sprites_of {
    const Texture2D *border = nullptr, *body = nullptr, *cups = nullptr;
    const FR_splat_image *border_image = nullptr, *body_image = nullptr, *cup_image = nullptr;
};

// False where a layer is not drawn with a default sprite or its pixels cannot be read.
bool find_splat_sprites(const ARM_tentacle* t, splat_sprites_of& out)
{
    out.border = t->bordered ? sprite_of(t->custom_border_draw) : nullptr;
    out.body = sprite_of(t->custom_arm_draw);
    out.cups = t->suckered ? sprite_of(t->custom_sucker_draw) : nullptr;
    if ((t->bordered && out.border == nullptr) || out.body == nullptr || (t->suckered && out.cups == nullptr))
        return false;
    out.border_image = out.border ? splat_image_of(*out.border) : nullptr;
    out.body_image = splat_image_of(*out.body);
    out.cup_image = out.cups ? splat_image_of(*out.cups) : nullptr;
    return (out.border == nullptr || out.border_image != nullptr) && out.body_image != nullptr &&
           (out.cups == nullptr || out.cup_image != nullptr);
}

}  // namespace

bool ARM_can_splat(const ARM_tentacle* t)
{
    splat_sprites_of sprites;
    return t == nullptr || find_splat_sprites(t, sprites);
}

bool ARM_splat_tentacle(const ARM_tentacle* t, float fog, FR_splat_list& list)
{
    if (t == nullptr) return true;
    splat_sprites_of sp;
    if (!find_splat_sprites(t, sp)) return false;
    const int segments = clamp_segments(t->segments);
    const float* nodes = &t->a_coords[0].x;
    if (sp.border && sp.border->width > 0)
        splat_disc_layer(nodes, segments, 3, t->border_diameter, *sp.border_image, *sp.border,
                         Fade(t->border_color, t->opacity), fog, t->hidden[ARM_LAYER_BORDER],
                         parts_of(t, ARM_LAYER_BORDER), list);
    if (sp.body->width > 0)
        splat_disc_layer(nodes, segments, 3, 0.0f, *sp.body_image, *sp.body, Fade(t->arm_color, t->opacity), fog,
                         t->hidden[ARM_LAYER_ARM], parts_of(t, ARM_LAYER_ARM), list);
    if (sp.cups && sp.cups->width > 0)
        splat_disc_layer(&t->s_coords[0].x, segments, 4, 0.0f, *sp.cup_image, *sp.cups,
                         Fade(t->sucker_color_a, t->opacity), fog, t->hidden[ARM_LAYER_SUCKER],
                         parts_of(t, ARM_LAYER_SUCKER), list);
    return true;
}

// ---------------------------------------------------------------------------
// Discs hidden under later ones

namespace {

// Cells of the target wholly painted by opaque discs drawn so far, walking
// the drawing backwards: a disc whose every cell is painted is hidden.
// Cells past the target's edge count as painted: nothing there is seen.
constexpr int HIDE_CELL = 4;
// Tallest quad, in rows of cells, that is drawn in parts; a taller one is
// drawn whole.
constexpr int MAX_PART_ROWS = 64;
// What one more piece of a disc costs the rasterizer, as pixels of fill.
// The rasterizer's setup and binning of a quad cost about what it takes to
// fill 250 pixels (measured on the software rasterizer: 1.3 microseconds a
// quad against 5.5 nanoseconds a pixel).
constexpr float PART_COST = 256.0f;

struct paint_grid {
    int w, h;  // cells
    std::vector<unsigned char> painted;

    bool all_painted(float x0, float y0, float x1, float y1) const
    {
        const int cx0 = std::max(0, static_cast<int>(std::floor(x0 / HIDE_CELL)));
        const int cy0 = std::max(0, static_cast<int>(std::floor(y0 / HIDE_CELL)));
        const int cx1 = std::min(w - 1, static_cast<int>(std::floor(x1 / HIDE_CELL)));
        const int cy1 = std::min(h - 1, static_cast<int>(std::floor(y1 / HIDE_CELL)));
        for (int cy = cy0; cy <= cy1; ++cy) {
            const unsigned char* row = &painted[static_cast<size_t>(cy) * w];
            for (int cx = cx0; cx <= cx1; ++cx)
                if (!row[cx]) return false;
        }
        return true;
    }

    // The parts of the area x0..x1, y0..y1 to draw so that every cell not
    // yet painted that it touches is drawn, appended to `out`: bands of
    // whole rows of cells, each either one piece from the first to the last
    // unpainted cell of its rows, or two pieces either side of the painted
    // cells in their middle (the part of an outline round its disc), cut to
    // the area. The bands are chosen for the least cost, a piece costing its
    // area plus PART_COST pixels. Returns how many pieces, 0 when every cell
    // is painted, or -1 when the area is best drawn whole.
    int unpainted_parts(float x0, float y0, float x1, float y1, std::vector<Rectangle>& out) const
    {
        const int cx0 = std::max(0, static_cast<int>(std::floor(x0 / HIDE_CELL)));
        const int cy0 = std::max(0, static_cast<int>(std::floor(y0 / HIDE_CELL)));
        const int cx1 = std::min(w - 1, static_cast<int>(std::floor(x1 / HIDE_CELL)));
        const int cy1 = std::min(h - 1, static_cast<int>(std::floor(y1 / HIDE_CELL)));
        if (cx1 < cx0 || cy1 < cy0) return 0;
        const int rows = cy1 - cy0 + 1;
        if (rows > MAX_PART_ROWS) return -1;
        // Each row's span of unpainted cells [from, to), empty when from ==
        // to, and the longest run of painted cells inside it [gap_from,
        // gap_to); a row without one has gap_from = to and gap_to = past the
        // area, so that nothing of it lies right of a gap.
        const int beyond = cx1 + 1 + MAX_PART_ROWS;
        int from[MAX_PART_ROWS], to[MAX_PART_ROWS];
        int gap_from[MAX_PART_ROWS], gap_to[MAX_PART_ROWS];
        bool any = false;
        for (int k = 0; k < rows; ++k) {
            const unsigned char* row = &painted[static_cast<size_t>(cy0 + k) * w];
            int a = cx0, b = cx1 + 1;
            while (a < b && row[a]) ++a;
            while (b > a && row[b - 1]) --b;
            from[k] = a;
            to[k] = b;
            gap_from[k] = b;
            gap_to[k] = beyond;
            for (int c = a; c < b;) {
                if (!row[c]) {
                    ++c;
                    continue;
                }
                const int run = c;
                while (c < b && row[c]) ++c;
                if (gap_to[k] == beyond || c - run > gap_to[k] - gap_from[k]) {
                    gap_from[k] = run;
                    gap_to[k] = c;
                }
            }
            any = any || a < b;
        }
        if (!any) return 0;
        const auto top_of = [&](int k) { return std::max(y0, static_cast<float>((cy0 + k) * HIDE_CELL)); };
        const auto bottom_of = [&](int k) { return k == rows ? y1 : top_of(k); };
        const auto left_of = [&](int c) { return std::max(x0, static_cast<float>(c * HIDE_CELL)); };
        const auto right_of = [&](int c) { return std::min(x1, static_cast<float>(c * HIDE_CELL)); };
        // The pieces of a band of rows: one from `a` to `b`, or, split, one
        // from `a` to `left_end` and one from `right_start` to `b`.
        struct band {
            int a, b, left_end, right_start;
        };
        // best[k]: least cost of rows 0..k-1; cut[k]: where its last band
        // starts (-1: row k - 1 is left out, every cell of it painted), chosen
        // [k] that band and split[k] whether it is in two pieces.
        float best[MAX_PART_ROWS + 1];
        int cut[MAX_PART_ROWS + 1];
        band chosen[MAX_PART_ROWS + 1];
        bool split[MAX_PART_ROWS + 1];
        best[0] = 0.0f;
        for (int k = 1; k <= rows; ++k) {
            best[k] = from[k - 1] < to[k - 1] ? 1e30f : best[k - 1];
            cut[k] = -1;
            split[k] = false;
            band d{cx1 + 1, cx0, cx0, beyond};  // rows i..k-1, grown as i falls
            for (int i = k - 1; i >= 0; --i) {
                if (from[i] < to[i]) {
                    d.a = std::min(d.a, from[i]);
                    d.b = std::max(d.b, to[i]);
                    d.left_end = std::max(d.left_end, gap_from[i]);
                    d.right_start = std::min(d.right_start, gap_to[i]);
                }
                if (d.a >= d.b) continue;
                const float height = bottom_of(k) - top_of(i);
                const float one = best[i] + PART_COST + (right_of(d.b) - left_of(d.a)) * height;
                if (one < best[k]) {
                    best[k] = one;
                    cut[k] = i;
                    chosen[k] = d;
                    split[k] = false;
                }
                if (d.left_end <= d.right_start && d.right_start < d.b) {
                    const float two = best[i] + 2.0f * PART_COST +
                                      (right_of(d.left_end) - left_of(d.a) + right_of(d.b) - left_of(d.right_start)) * height;
                    if (two < best[k]) {
                        best[k] = two;
                        cut[k] = i;
                        chosen[k] = d;
                        split[k] = true;
                    }
                }
            }
        }
        const size_t start = out.size();
        for (int k = rows; k > 0;) {
            if (cut[k] < 0) {
                --k;
                continue;
            }
            const int i = cut[k];
            const band& d = chosen[k];
            const float top = top_of(i), height = bottom_of(k) - top;
            if (split[k]) {
                if (d.left_end > d.a) out.push_back(Rectangle{left_of(d.a), top, right_of(d.left_end) - left_of(d.a), height});
                out.push_back(Rectangle{left_of(d.right_start), top, right_of(d.b) - left_of(d.right_start), height});
            } else {
                out.push_back(Rectangle{left_of(d.a), top, right_of(d.b) - left_of(d.a), height});
            }
            k = i;
        }
        const int n = static_cast<int>(out.size() - start);
        // One band over the whole area: the disc as it is.
        if (n == 1 && out.back().x <= x0 && out.back().y <= y0 && out.back().x + out.back().width >= x1 &&
            out.back().y + out.back().height >= y1) {
            out.resize(start);
            return -1;
        }
        return n;
    }

    // Every cell lying wholly inside the circle (x, y, rho).
    void paint(float x, float y, float rho)
    {
        if (rho <= 0.0f) return;
        const int cy0 = std::max(0, static_cast<int>(std::floor((y - rho) / HIDE_CELL)));
        const int cy1 = std::min(h - 1, static_cast<int>(std::floor((y + rho) / HIDE_CELL)));
        for (int cy = cy0; cy <= cy1; ++cy) {
            // The row's edge farthest from the centre leaves the narrowest chord.
            const float dy = std::max(fabsf(cy * HIDE_CELL - y), fabsf((cy + 1) * HIDE_CELL - y));
            if (dy >= rho) continue;
            const float half = std::sqrt(rho * rho - dy * dy);
            const int cx0 = std::max(0, static_cast<int>(std::ceil((x - half) / HIDE_CELL)));
            const int cx1 = std::min(w, static_cast<int>(std::floor((x + half) / HIDE_CELL)));
            if (cx1 > cx0) std::memset(&painted[static_cast<size_t>(cy) * w + cx0], 1, static_cast<size_t>(cx1 - cx0));
        }
    }
};

// How one layer of a tentacle is drawn, as far as hiding goes.
struct layer_paint {
    bool hideable;   // drawn by the batch (a default sprite or plain circles), so it can be left out
    bool opaque;     // its middles paint what lies under them entirely
    bool plain;      // plain circles: centres truncated to whole pixels
    const Texture2D* sprite;  // a square sprite's texture, whose quads can be drawn in parts; else null
};

layer_paint paint_of(ARM_draw_fn fn, Color col, float opacity)
{
    if (fn == nullptr) return layer_paint{true, col.a == 255, true, nullptr};
    const Texture2D* sprite = sprite_of(fn);
    if (sprite == nullptr) return layer_paint{false, false, false, nullptr};
    const bool drawn = sprite->id != 0 && sprite->width > 0 && sprite->width == sprite->height;
    return layer_paint{true, drawn && Fade(col, opacity).a == 255, false, drawn ? sprite : nullptr};
}

// Walks one layer of discs backwards: marks those the grid has painted over
// and, of a sprite's quad that the grid has painted in part, notes the parts
// still seen in `parts`; then paints the grid with the opaque middles.
void hide_layer(paint_grid& grid, const float* discs, int count, int stride, float grow, const layer_paint& how,
                uint64_t* hidden, disc_parts* parts)
{
    std::fill(parts, parts + count, disc_parts{0, 0});
    if (!how.hideable) return;
    // A circle's pixels lie within its square, give or take a pixel of rounding.
    constexpr float margin = 2.0f;
    for (int i = count - 1; i >= 0; --i) {
        const float* d = discs + i * stride;
        if (stride == 4 && d[3] <= 0.0f) continue;
        const float r = d[2] + grow;
        const float x = how.plain ? static_cast<float>(static_cast<int>(d[0])) : d[0];
        const float y = how.plain ? static_cast<float>(static_cast<int>(d[1])) : d[1];
        if (how.sprite != nullptr) {
            // A sprite's pixels are those of its quad, whose parts over cells
            // of the grid are drawn as such.
            const sprite_quad q = quad_of(*how.sprite, x, y, r);
            const size_t first = part_rects.size();
            const int n = grid.unpainted_parts(q.left, q.top, q.left + q.w, q.top + q.h, part_rects);
            if (n == 0) {
                hidden[i / 64] |= uint64_t{1} << (i % 64);
                continue;
            }
            if (n > 0) parts[i] = disc_parts{static_cast<int>(first), n};
        } else {
            const float reach = fabsf(r) + margin;
            if (grid.all_painted(x - reach, y - reach, x + reach, y + reach)) {
                hidden[i / 64] |= uint64_t{1} << (i % 64);
                continue;
            }
        }
        if (how.opaque) grid.paint(x, y, SPRITE_CORE * r);
    }
}

}  // namespace

namespace {

// The grid of the last ARM_hide_covered call, kept from frame to frame: the
// tunnel asks every frame for the same size.
paint_grid grid{};

}  // namespace

void ARM_cell_rectangles(const unsigned char* marked, int w, int h, int cell, std::vector<Rectangle>& out)
{
    // Each row's runs of marked cells as [from, to) pairs; a row with the
    // same runs as the one before lengthens its rectangles.
    static std::vector<int> runs, previous;
    previous.assign(1, -1);
    size_t previous_first = out.size();
    for (int cy = 0; cy < h; ++cy) {
        const unsigned char* row = &marked[static_cast<size_t>(cy) * static_cast<size_t>(w)];
        runs.clear();
        for (int cx = 0; cx < w;) {
            if (!row[cx]) {
                ++cx;
                continue;
            }
            runs.push_back(cx);
            while (cx < w && row[cx]) ++cx;
            runs.push_back(cx);
        }
        if (runs == previous) {
            for (size_t k = previous_first; k < out.size(); ++k) out[k].height += static_cast<float>(cell);
            continue;
        }
        previous = runs;
        previous_first = out.size();
        for (size_t k = 0; k < runs.size(); k += 2)
            out.push_back(Rectangle{static_cast<float>(runs[k] * cell), static_cast<float>(cy * cell),
                                    static_cast<float>((runs[k + 1] - runs[k]) * cell), static_cast<float>(cell)});
    }
}

void ARM_covered_cells(std::vector<Rectangle>& out)
{
    if (grid.w > 0 && grid.h > 0) ARM_cell_rectangles(grid.painted.data(), grid.w, grid.h, HIDE_CELL, out);
}

void ARM_hide_covered(ARM_tentacle* const* order, int count, int width, int height)
{
    if (order == nullptr || count <= 0 || width <= 0 || height <= 0) {
        grid.w = grid.h = 0;
        grid.painted.clear();
        return;
    }
    grid.w = (width + HIDE_CELL - 1) / HIDE_CELL;
    grid.h = (height + HIDE_CELL - 1) / HIDE_CELL;
    grid.painted.assign(static_cast<size_t>(grid.w) * grid.h, 0);
    part_rects.clear();
    // A new generation: plans of an earlier call point into what part_rects held then.
    if (++plan_generation == 0) plan_generation = 1;
    static parts_plan scratch;  // for tentacles from outside the store
    for (int k = count - 1; k >= 0; --k) {
        ARM_tentacle* t = order[k];
        if (t == nullptr) continue;
        const int segments = clamp_segments(t->segments);
        const int index = store_index(t);
        parts_plan& plan = index >= 0 ? plans[index] : scratch;
        plan.generation = plan_generation;
        if (t->suckered)
            hide_layer(grid, &t->s_coords[0].x, segments, 4, 0.0f,
                       paint_of(t->custom_sucker_draw, t->sucker_color_a, t->opacity), t->hidden[ARM_LAYER_SUCKER],
                       plan.discs[ARM_LAYER_SUCKER]);
        hide_layer(grid, &t->a_coords[0].x, segments, 3, 0.0f, paint_of(t->custom_arm_draw, t->arm_color, t->opacity),
                   t->hidden[ARM_LAYER_ARM], plan.discs[ARM_LAYER_ARM]);
        if (t->bordered)
            hide_layer(grid, &t->a_coords[0].x, segments, 3, t->border_diameter,
                       paint_of(t->custom_border_draw, t->border_color, t->opacity), t->hidden[ARM_LAYER_BORDER],
                       plan.discs[ARM_LAYER_BORDER]);
    }
}

void draw_arm(float x, float y, float radius, float opacity, Color col)
{
    draw_sprite_disc(t_segment, x, y, radius, opacity, col);
}

void draw_border(float x, float y, float radius, float opacity, Color col)
{
    draw_sprite_disc(t_border, x, y, radius, opacity, col);
}

void draw_sucker(float x, float y, float radius, float opacity, Color col)
{
    draw_sprite_disc(t_sucker, x, y, radius, opacity, col);
}

// ---------------------------------------------------------------------------
// Reaching for a point and letting go

void ARM_lock_tentacle(ARM_tentacle* t)
{
    if (t == nullptr) return;
    // The saved state is the pose to return to: a tentacle still reaching, or
    // still on its way back, keeps the one it already has.
    if (!t->locked && !t->unwind) {
        t->old_state[0] = t->arm_angle;
        t->old_state[1] = t->curl;
        t->old_state[2] = t->length;
    }
    t->locked = true;
    t->unwind = false;
}

void ARM_unlock_tentacle(ARM_tentacle* t)
{
    if (t == nullptr) return;
    t->locked = false;
    t->unwind = true;
}

void ARM_lock_compensation(ARM_tentacle* t, float strength)
{
    if (t == nullptr || !t->locked) return;
    const int segments = clamp_segments(t->segments);
    // Dead bands and steps grow with the zoom, mapped from 0.1..10 to 0..1.
    const float m = (t->zoom - 0.1f) / 9.9f;
    const int last = segments - 1;
    if (ARM_return_dist(t->a_coords[last].x, t->a_coords[last].y, t->lock.x, t->lock.y) <= 4.0f) return;

    bool length_settled = true;
    const float d = ARM_return_dist(t->pos.x, t->pos.y, t->lock.x, t->lock.y) - t->zoom * t->length;
    if (fabsf(d) > 59.4f * m + 0.6f) {
        length_settled = false;
        const float change = (29.6f * m + 0.4f) * strength;
        t->length += d > 0.0f ? change : -change;
        if (t->length > t->max_stretch) t->length = t->max_stretch;
        if (t->length < t->min_stretch) t->length = t->min_stretch;
    }

    const float target = ARM_return_angle(t->pos.x, t->pos.y, t->lock.x, t->lock.y);
    const int diff = ARM_return_rotation(static_cast<int>(t->arm_angle), static_cast<int>(target));
    if (static_cast<float>(std::abs(diff)) > 19.8f * m + 0.2f) {
        const float turn = (4.9f * m + 0.1f) * strength;
        t->arm_angle = wrap_degrees(t->arm_angle + (diff > 0 ? turn : -turn));
        if (fabsf(t->curl) > 0.025f) t->curl = 0.0f;
        return;
    }
    if (fabsf(t->curl) > 0.025f) t->curl = 0.0f;
    if (!length_settled) return;

    // Length and aim settled: bend the last quarter of the chain onto the point.
    const int quarter = segments / 4;
    const int first = last - quarter;
    t->a_coords[last].x = t->lock.x;
    t->a_coords[last].y = t->lock.y;
    for (int i = last - 1; i >= first; --i) {
        const float f = static_cast<float>(i - first) / static_cast<float>(quarter);
        const Vector3& prev = t->a_coords[i - 1];
        const Vector3& next = t->a_coords[i + 1];
        t->a_coords[i].x = prev.x + (next.x - prev.x) * f;
        t->a_coords[i].y = prev.y + (next.y - prev.y) * f;
    }
}

void ARM_unwind_lock(ARM_tentacle* t, float strength)
{
    if (t == nullptr || t->locked || !t->unwind) return;
    const float angle0 = t->old_state[0];
    const float curl0 = t->old_state[1];
    const float length0 = t->old_state[2];
    const int diff = ARM_return_rotation(static_cast<int>(t->arm_angle), static_cast<int>(angle0));
    if (t->i_data[7] == 42) {
        printf("org %.03F   org %.03F   org %.03F\n", angle0, curl0, length0);
        printf("cur %.03F   cur %.03F   cur %.03F\n", t->arm_angle, t->curl, t->length);
        printf("dif %.03F   dif %.03F   dif %.03F\n", static_cast<double>(diff), t->curl - curl0, t->length - length0);
    }

    t->arm_angle = wrap_degrees(t->arm_angle + static_cast<float>(diff) * strength);
    const bool angle_back = circular_gap(t->arm_angle, angle0) <= 1.0f;
    if (angle_back) t->arm_angle = angle0;

    t->curl -= (t->curl - curl0) * strength;
    const bool curl_back = fabsf(t->curl - curl0) <= 0.1f;
    if (curl_back) t->curl = curl0;

    t->length -= (t->length - length0) * strength;
    const bool length_back = fabsf(t->length - length0) <= 2.0f;
    if (length_back) t->length = length0;

    if (angle_back && curl_back && length_back) t->unwind = false;
}

// ---------------------------------------------------------------------------
// Small geometry

float ARM_return_angle(float x1, float y1, float x2, float y2)
{
    float a = atan2f(y2 - y1, x2 - x1) * RAD2DEG + 90.0f;
    if (a < 0.0f) a += 360.0f;
    return a;
}

float ARM_return_dist(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return sqrtf(dx * dx + dy * dy);
}

int ARM_return_rotation(int angle_a, int angle_b) { return PR_rotate_to_angle(angle_a, angle_b); }

float ARM_scale(float input, float in_min, float in_max, float out_min, float out_max)
{
    if (in_min == in_max) return 0.0f;
    return (input - in_min) / (in_max - in_min) * (out_max - out_min) + out_min;
}

// ---------------------------------------------------------------------------
// The table of tentacle slots

int PR_new_tentacle(int slot, float x, float y, float arm_angle)
{
    if (!tentacle_slot_ok(slot, "PR_new_tentacle")) return -1;
    ARM_free_tentacle(&tentacles[slot]);
    tentacles[slot] = ARM_new_tentacle();
    if (tentacles[slot] == nullptr) return -1;
    ARM_init_tentacle(tentacles[slot], x, y, arm_angle);
    return slot;
}

ARM_tentacle* PR_get_tentacle(int slot)
{
    if (!tentacle_slot_ok(slot, "PR_get_tentacle")) return nullptr;
    return tentacles[slot];
}

void PR_free_tentacle(int slot)
{
    if (!tentacle_slot_ok(slot, "PR_free_tentacle")) return;
    ARM_free_tentacle(&tentacles[slot]);
}

void PR_free_all_tentacles()
{
    for (ARM_tentacle*& t : tentacles) ARM_free_tentacle(&t);
}

int PR_count_tentacles()
{
    int n = 0;
    for (const ARM_tentacle* t : tentacles) n += t != nullptr ? 1 : 0;
    return n;
}

namespace {

// Tentacles PR_prepare_actor_tentacles worked out, by record of the store,
// with the place they were worked out for.
struct prepared_tentacle {
    bool ready;
    float x, y, zoom;
};
prepared_tentacle prepared[ARM_MAX_TENTACLES];

void steer_actor_tentacle(ARM_tentacle* t, float x, float y, float zoom)
{
    t->pos.x = x;
    t->pos.y = y;
    t->zoom = zoom;
    ARM_calc_tentacle(t);
    if (t->locked) {
        ARM_lock_compensation(t, 2.5f);
        ARM_lock_compensation(t, 2.5f);
    }
    if (t->unwind) ARM_unwind_lock(t, 0.05f);
    ARM_calc_suckers(t);
}

}  // namespace

void PR_prepare_actor_tentacles(const PR_actor_tentacle* list, int count, int width, int height)
{
    for (prepared_tentacle& p : prepared) p.ready = false;
    if (list == nullptr || count <= 0) {
        ARM_hide_covered(nullptr, 0, width, height);  // nothing covered either
        return;
    }
    static std::vector<ARM_tentacle*> order;
    order.clear();
    for (int k = 0; k < count; ++k) {
        const PR_actor_tentacle& a = list[k];
        const int index = store_index(a.tentacle);
        // Each record once: a second draw of the same one would compute it again.
        if (index < 0 || prepared[index].ready) continue;
        steer_actor_tentacle(a.tentacle, a.x, a.y, a.zoom);
        prepared[index] = prepared_tentacle{true, a.x, a.y, a.zoom};
        order.push_back(a.tentacle);
    }
    ARM_hide_covered(order.data(), static_cast<int>(order.size()), width, height);
}

void PR_splat_actor_tentacle(ARM_tentacle* t, float x, float y, float zoom, FR_splat_list& list)
{
    if (t == nullptr) return;
    const int index = store_index(t);
    if (index >= 0) prepared[index].ready = false;
    steer_actor_tentacle(t, x, y, zoom);
    ARM_splat_tentacle(t, 0.0f, list);
    ARM_wave_tentacle(t);
}

void PR_draw_actor_tentacle(ARM_tentacle* t, float x, float y, float zoom)
{
    if (t == nullptr) return;
    const int index = store_index(t);
    prepared_tentacle* p = index >= 0 ? &prepared[index] : nullptr;
    if (p != nullptr && p->ready && p->x == x && p->y == y && p->zoom == zoom)
        p->ready = false;  // worked out ahead for this very draw
    else
        steer_actor_tentacle(t, x, y, zoom);
    ARM_draw_tentacle(t);
    ARM_wave_tentacle(t);
}
