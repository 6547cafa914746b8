// The shader set: GLSL sources, the shader globals, their uniform locations and
// the uniform values set centrally once per logic tick.
#pragma once
#include "PROJECT.h"

// Fragment shader sources (GLSL 3.30, raylib's default vertex shader).
extern const char* shader_crt;
extern const char* shader_wave;
extern const char* shader_mosaic;
extern const char* shader_chroma;
extern const char* shader_glow;
extern const char* shader_bloom;
extern const char* shader_scroll_xy;
extern const char* shader_v_clip;
extern const char* shader_blend;
extern const char* shader_edge_fade;
extern const char* shader_noise_fog;
extern const char* shader_bubbles;
extern const char* shader_bubble_cells;
// The bubbles' lists: texels a row, and the side of the square block of
// pixels that shares one list (numbers, so the shader's text can hold them).
#define PR_BUBBLE_LIST_W 1024
#define PR_BUBBLE_BLOCK 8
extern const char* shader_depth_fog;
extern const char* shader_opaque_only;

extern Shader crt, lighting, fog, edge_fade, wave, glow, scroll, mosaic, v_clip, bloom, blend, bubbles, chroma, depth_fog;
// The bubbles' cell pass (see shader_bubble_cells); the opaque parts of a
// draw alone, for laying them in the depth buffer (see shader_opaque_only).
extern Shader bubble_cells, opaque_only;

// Uniform locations: crt "sizea"; wave "secondes", "freqX" ... "speedY"; scroll
// "offset_x", "offset_y"; mosaic "mosaic_size" (mos_mLoc) and "aspect"
// (mos_sLoc); blend, glow "tint" (_t) and "str" (_s); v_clip "cutoff"; fog
// "tint_strength", "blend_strength", "time", "tint"; lighting "viewPos" (_v) and
// "ambient" (_a); bubbles "seconds" (_s), "resolution" (_r), "lists" and
// "blocks_x"; chroma "seconds" (_s) and "strength" (_r); depth_fog
// "fog_color" (_c) and "amount" (_a). -1 where a shader does not use the
// uniform.
extern int crt_sLoc;
extern int secondsLoc, freqXLoc, freqYLoc, ampXLoc, ampYLoc, speedXLoc, speedYLoc;
extern int off_xLoc, off_yLoc;
extern int mos_mLoc, mos_sLoc;
extern int blend_tLoc, blend_sLoc;
extern int glow_tLoc, glow_sLoc;
extern int v_clip_cLoc;
extern int fog_tsLoc, fog_bsLoc, fog_timeLoc, fog_tLoc;
extern int lighting_vLoc, lighting_aLoc;
extern int bubbles_sLoc, bubbles_rLoc, bubbles_listsLoc, bubbles_blocksLoc;
extern int bubble_cells_oLoc, bubble_cells_sLoc;  // "origin", "seconds"
extern int chroma_sLoc, chroma_rLoc;
extern int depth_fog_cLoc, depth_fog_aLoc;

// Uniform values.
extern float seconds;        // shared shader clock
extern Vector2 screenSize;   // wave "size", bubbles "resolution"
extern float s_vars[6];      // wave freqX, freqY, ampX, ampY, speedX, speedY (every tick)
extern float h_vars[6];      // wave values of the horizontal roll
extern float m_vars[6];      // mosaic size (element 0)
extern float l_vars[4];      // lighting ambient
extern float glow_str;
extern Vector4 glow_tint;
extern float fog_blend_str, fog_tint_str;
extern Vector4 fog_tint;
extern float scroll_vars[2]; // scroll offset_x, offset_y
extern int scroll_ticks;     // ticks toward the next scroll advance

// Builds every shader (start-up); the lighting pair from "shaders/lighting.vs"
// and "shaders/lighting.fs" in the data folder.
void PR_load_shaders();
// Looks up every uniform location and sets the fixed values.
void PR_init_shaders();
// The per-tick uniform updates.
void PR_update_shaders();
// The wave shader's six values: freqX, freqY, ampX, ampY, speedX, speedY.
void PR_set_wave_values(const float* values);
// What the glow shader reads as texture1 when it draws `tex` (a 512-texel
// texture): the cross blur of every texel of tex, a float texture read back
// and worked out the first time it is asked for, and kept while tex keeps its
// id and size. An empty texture when tex is empty or cannot be read back.
Texture2D PR_glow_map(Texture2D tex);
// Unloads the map, for when another texture may have taken tex's id.
void PR_forget_glow_map();
