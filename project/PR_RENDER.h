// Frame composition: the render targets, the per-frame order of scene,
// overlays and full-picture passes, the television faults (shake, vertical
// roll, horizontal wave), the television overlay, the boot screen, the
// load-screen channel and the test pattern.
#pragma once
#include "PROJECT.h"

// The background colour of the show.
constexpr Color PR_DARK_BLUE = {20, 28, 48, 255};

// Render targets, created once at start-up.
extern RenderTexture2D target;          // the picture: scene plus overlays (screen size)
extern RenderTexture2D scaling_target;  // the picture after the CRT pass (window size)
extern RenderTexture2D post_target;     // scratch for full-picture passes (screen size)
extern RenderTexture2D target_misc;     // 512 x 256 scratch of scene renderers
extern RenderTexture2D target_32x;      // 320 x 320 scratch of scene renderers
extern RenderTexture2D target_player;   // 320 x 320 scratch of the fighting game's actors
extern RenderTexture2D target_16x;      // 16 x 18 scratch of scene renderers
extern RenderTexture2D target_8x;       // 8 x 8 scratch of scene renderers

// Leaves of the load-screen channel: [layer][column][row] = (x, y, phase in
// degrees, shape 0..4); filled when the channel is entered.
extern Vector4 leaves[5][64][64];

// Creates every render target (each cleared to transparent) and the boot
// screen's static texture. Needs the window.
void PR_load_render_targets();

// Draws and presents one frame of the show.
void PR_render_frame();
// The same without presenting: the window's back buffer holds the frame
// (between BeginDrawing and FR_end_frame).
void PR_compose_frame();

// The television overlay over the picture: channel number, then the menus.
void PR_draw_tv_overlay();
// Draws a channel number "%02d" in green at (20, 20); only 0..99.
void PR_render_channel(int channel);

// Draws and presents one boot frame (both boot loops).
void PR_render_boot_screen();
void PR_compose_boot_screen();

// Scene of the load-screen channel (stage 4) and the test pattern (stage 9).
void PR_render_load_screen();
void PR_render_test_pattern();

// Load progress for the boot screen's bar.
struct PR_load_progress_struct {
    int total_items;  // entries queued
    int items_left;   // entries not yet finished
    bool active;      // loading goes on
};
PR_load_progress_struct PR_boot_progress();

// Bar length the progress calls for: (1 - left / total) of 0.8 W - 40 pixels;
// 0 while nothing is queued.
float PR_boot_bar_goal(int items_left, int total_items, int screen_w);
// Moves the bar 30% of the way to goal; it never shrinks.
void PR_advance_boot_bar(float goal);

// What a channel's script moves, without the channel's own scenery: its
// actors (letters, orbiters, trees, cats, anchors with their tentacles), the
// tunnel's free tentacles and the pop-up.
void PR_draw_scene_props();
