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
// The ray curtain and the squid shoal behind the summoning.
void PR_draw_event_horizon();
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
