// The creature channels: the pop-up tentacle title (stage 11), the tunnel of
// lurve (stage 12), the summoning (stage 13) and the bubble walls that wipe
// the first two away.
#pragma once
#include "PROJECT.h"

// One frame of the pop-up tentacle title.
void PR_render_pop_up_tentacle();
// One frame of the tunnel of lurve.
void PR_render_tunnel_of_lurve();
// The tunnel's tentacles are laid on the processor rather than sent to the
// graphics library as quads (the same picture; off to compare the two).
extern bool PR_tunnel_on_processor;
// Frames whose tunnel was laid on the processor.
extern int PR_tunnel_frames_laid;
// One frame of the summoning (while demo_vars.dagon_stage is 12 or less).
void PR_render_summoning();
// A convex outline on the screen, in pixels (count 0: none).
struct PR_screen_outline {
    Vector2 at[8];
    int count = 0;
};
// Whether p lies inside the convex outline, at least `margin` pixels from
// each of its edges (a negative margin: no further than that outside).
bool PR_inside_outline(const PR_screen_outline& outline, Vector2 p, float margin);
// Where a flat, level plate model (drawn at `position`, `scale` times) lies on
// a w x h picture seen through the perspective camera, cut at the camera's
// near plane; none when it is not a level plate, the camera is not a
// perspective one or looks at it from below, where its faces are culled.
PR_screen_outline PR_floor_outline(const Model& floor, Vector3 position, float scale, const Camera3D& camera, int w,
                                   int h);
// The ray curtain and the squid shoal behind the summoning; the rays are left
// out well within `floor`, where the opaque floor is drawn over them.
void PR_draw_event_horizon(const PR_screen_outline& floor);
// One wall of soap bubbles, stages 0..5 from back to front; other stages
// draw nothing.
void PR_render_bubble_wipe(int stage);
// The bubbles backdrop of a w x h picture that shows the lower-left w x h
// pixels of a picture of `resolution`, at the shader clock: the cell pass and
// the blocks' lists (call with no target bound; it leaves none bound), then
// the field drawn into the bound target. The shader's "resolution" uniform
// must hold `resolution` while it draws.
void PR_prepare_bubbles(int w, int h, Vector2 resolution);
void PR_draw_bubbles(int w, int h);
