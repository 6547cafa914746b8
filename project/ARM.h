// Procedural tentacles: a chain of overlapping discs along a waving, curling
// centre line, with an optional outline and a row of suckers. A tentacle can
// reach for a point and hold it (lock) and relax back afterwards (unwind).
// Angles are degrees, 0 = straight up, growing clockwise; positions are screen
// pixels. The ARM_ functions touch nothing global except the record store
// behind ARM_new_tentacle and the sprite textures of the default callbacks.
#pragma once
#include <cstdint>
#include <vector>

#include "PROJECT.h"

// Size of the node and sucker tables: `segments` is kept within 1..this.
constexpr int ARM_MAX_SEGMENTS = 256;
// Records the store behind ARM_new_tentacle holds: one per tentacle slot.
constexpr int ARM_MAX_TENTACLES = 200;

// The three layers of discs a tentacle is drawn in, back to front.
enum ARM_layer { ARM_LAYER_BORDER, ARM_LAYER_ARM, ARM_LAYER_SUCKER, ARM_LAYERS };

// Replacement for the plain circle of a disc, outline or sucker.
using ARM_draw_fn = void (*)(float x, float y, float radius, float opacity, Color col);

struct ARM_tentacle {
    Vector3 pos;                 // base on screen; z is not read
    Vector3 lock;                // point the tip reaches for while locked; z is not read
    float zoom;                  // overall scale of length and sizes
    float opacity;               // handed to the custom draw callbacks
    float max_pop;               // step of the wave-speed phase per integration step
    float whip;                  // sideways wave amplitude, pixels before zoom
    float whip_start, whip_end;  // percent of the length where the wave phase advances
    float curl;                  // turn per integration step inside the curl range
    float curl_start, curl_end;  // percent of the length that curls
    float max_stretch, min_stretch;  // limits of `length` while locking
    float length;                // pixels before zoom
    float arm_diameter_s, arm_diameter_e;        // disc radius at base and tip
    float sucker_diameter_s, sucker_diameter_e;  // sucker radius at base and tip
    float sucker_offset;         // suckers off the centre line, percent of their size
    float border_diameter;       // extra radius of the outline discs
    float arm_angle;             // direction of the base
    float angle_a;               // phase of the sideways wave at the base
    float angle_b;               // phase of the wave-speed modulation at the base
    float frequency_a, frequency_b;  // per-frame advance of angle_a and angle_b
    float old_state[3];          // arm_angle, curl and length saved by ARM_lock_tentacle
    int segments;                // nodes (discs), 1..ARM_MAX_SEGMENTS
    int gap_start, gap_end;      // sucker spacing in nodes at base and tip
    bool staggered;              // suckers alternate sides of the centre line
    bool suckered;               // suckers are placed and drawn
    bool bordered;               // outline drawn under the discs
    bool locked;                 // tip reaching for `lock`
    bool unwind;                 // easing back to old_state after a lock
    // Leave out of each textured disc what a disc drawn after it covers with
    // its opaque middle (of a large outline disc, also the middle its own
    // body disc covers). The picture stays the same when the tentacle is
    // drawn opaque (opacity 1) with alpha or premultiplied blending through a
    // shader that samples the disc where it lies (the plain one or the depth
    // fog), but for a rare pixel on a texel's edge that takes its neighbour;
    // not under the wave shader, which moves the lookups.
    bool cut_covered;
    // Discs (bit i: disc or sucker slot i) of the outline, the body and the
    // suckers that ARM_hide_covered found wholly under what is drawn after
    // them; ARM_draw_tentacle leaves them out. ARM_calc_tentacle clears them.
    uint64_t hidden[ARM_LAYERS][ARM_MAX_SEGMENTS / 64];
    Color arm_color;
    Color border_color;
    Color sucker_color_a, sucker_color_b;  // sucker and its inner highlight
    ARM_draw_fn custom_arm_draw, custom_border_draw, custom_sucker_draw;  // null = plain circles
    float accum;                 // node accumulator left by the last calculation
    float accum_s;               // running accumulator of the sucker spacing
    int side;                    // free for the owner
    Vector3 a_coords[ARM_MAX_SEGMENTS];  // nodes: x, y, radius
    Vector4 s_coords[ARM_MAX_SEGMENTS];  // suckers: x, y, radius, w = 1 present / -1 absent
    int i_data[8];               // free for the owner; i_data[7] = 42 traces the unwind
    float f_data[8];             // free for the owner
};

// A record from the store, zero-filled; ARM_init_tentacle gives it its
// defaults. Null when every record is in use.
ARM_tentacle* ARM_new_tentacle();
// Returns *tentacle to the store and nulls the owner's pointer; a null pointer
// does nothing.
void ARM_free_tentacle(ARM_tentacle** tentacle);
// Records of the store in use.
int ARM_tentacles_in_use();

// Every field to its default, base at (x, y) facing arm_angle; the length,
// wave phases and frequencies drawn from fastR. Returns 1, or 0 for null.
int ARM_init_tentacle(ARM_tentacle* tentacle, float x, float y, float arm_angle);
// Advances the wave phases by their frequencies (once per frame).
void ARM_wave_tentacle(ARM_tentacle* tentacle);
// The node chain from the parameters; clamps `segments` into 1..256 and
// marks every sucker slot absent.
void ARM_calc_tentacle(ARM_tentacle* tentacle);
// Suckers along the nodes (when `suckered`).
void ARM_calc_suckers(ARM_tentacle* tentacle);
// Outline, discs and suckers, back to front.
void ARM_draw_tentacle(ARM_tentacle* tentacle);
// The outline, discs and suckers as ARM_draw_tentacle draws them in a flat
// view whose units are the target's pixels (what ARM_hide_covered hid left
// out, the bands it planned in place of their discs), as sprite pieces for
// FR_splat_compose, each mixed toward the list's fog colour by `fog`. False,
// with nothing added, when a layer is not drawn with the default sprites or
// a sprite's pixels cannot be read.
bool ARM_splat_tentacle(const ARM_tentacle* tentacle, float fog, FR_splat_list& list);
// Whether ARM_splat_tentacle can lay the tentacle: every layer drawn with
// the default sprites, whose pixels can be read.
bool ARM_can_splat(const ARM_tentacle* tentacle);
// For tentacles drawn one after another in `order` (count of them, null
// entries skipped), in a flat view whose units are the pixels of a target
// width x height, after their nodes and suckers are worked out: marks every
// disc that the opaque middles of the discs drawn after it, or the target's
// edge, hide entirely, so that ARM_draw_tentacle leaves it out and the
// picture stays the same. Of a textured disc they hide in part, it notes
// the bands of the target's 4-pixel cells still showing, which
// ARM_draw_tentacle then draws in place of the whole disc, where that costs
// the rasterizer less; the pieces take their texels as the whole does, but
// for a rare line of pixels on a texel's edge that takes its neighbour. The
// bands hold until the tentacle is worked out again or the next call. Only
// discs drawn by the default callbacks or as plain circles are marked, and
// only those drawn opaque hide anything.
void ARM_hide_covered(ARM_tentacle* const* order, int count, int width, int height);
// The cells of the target that the opaque middles of the last
// ARM_hide_covered call's tentacles paint over entirely, as rectangles in
// its pixels (runs of cells, rows with the same runs joined), appended to
// `out`: whatever is drawn there before those tentacles never shows.
void ARM_covered_cells(std::vector<Rectangle>& out);
// The marked cells of a w x h grid (row by row, nonzero marked) of cells
// `cell` pixels square, as rectangles in pixels: each row's runs of marked
// cells, lengthened down over the rows below with the same runs; appended to
// `out`.
void ARM_cell_rectangles(const unsigned char* marked, int w, int h, int cell, std::vector<Rectangle>& out);
// Saves (arm_angle, curl, length) and starts reaching for `lock`.
void ARM_lock_tentacle(ARM_tentacle* tentacle);
// Lets go of the point and starts easing back to the saved state.
void ARM_unlock_tentacle(ARM_tentacle* tentacle);
// While locked, after ARM_calc_tentacle: stretches, turns and finally bends
// the last quarter of the chain onto `lock`.
void ARM_lock_compensation(ARM_tentacle* tentacle, float strength);
// While unwinding: eases angle, curl and length back to the saved state; the
// unwind ends once curl and length are back.
void ARM_unwind_lock(ARM_tentacle* tentacle, float strength);

// Direction of the chain at node `segment` (node 0: arm_angle); 0 for a node
// outside the chain.
float ARM_return_angle_between_segments(ARM_tentacle* tentacle, int segment);
// Screen direction from (x1, y1) to (x2, y2) in 0..360, 0 = up.
float ARM_return_angle(float x1, float y1, float x2, float y2);
float ARM_return_dist(float x1, float y1, float x2, float y2);
// Signed shortest whole-degree turn from angle_a to angle_b, -180..179.
int ARM_return_rotation(int angle_a, int angle_b);
// Linear map of input from in_min..in_max to out_min..out_max; 0 when the
// input range is empty.
float ARM_scale(float input, float in_min, float in_max, float out_min, float out_max);

// Textured callbacks: t_segment, t_border and t_sucker drawn as a disc of
// `radius` at (x, y), tinted col faded by opacity.
void draw_arm(float x, float y, float radius, float opacity, Color col);
void draw_border(float x, float y, float radius, float opacity, Color col);
void draw_sucker(float x, float y, float radius, float opacity, Color col);
