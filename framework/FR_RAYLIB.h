// Texture blits on top of DrawTexturePro (mirrored, turned, tiled) and
// justified text.
#pragma once
#include "FRAMEWORK.h"

// Region (s_x, s_y, w, h) of tex drawn at (d_x, d_y), `scale` times its size.
void FR_blit(Texture2D tex, int s_x, int s_y, int d_x, int d_y, int w, int h, int scale);
// The same, white with its alpha scaled by fade.
void FR_blit_f(Texture2D tex, int s_x, int s_y, int d_x, int d_y, int w, int h, int scale, float fade);
// The same, tinted col.
void FR_blit_c(Texture2D tex, int s_x, int s_y, int d_x, int d_y, int w, int h, int scale, Color col);
// Mirrored left-right, top-bottom, or both (turned half a circle).
void FR_h_blit(Texture2D tex, int s_x, int s_y, int d_x, int d_y, int w, int h, float scale, Color col);
void FR_v_blit(Texture2D tex, int s_x, int s_y, int d_x, int d_y, int w, int h, float scale, Color col);
void FR_hv_blit(Texture2D tex, int s_x, int s_y, int d_x, int d_y, int w, int h, float scale, Color col);
// The whole texture centred on (d_x, d_y), scaled and turned `angle` degrees
// about its centre.
void FR_rotate_blit(Texture2D tex, float d_x, float d_y, float scale, float angle, Color col);

// Fills dest with copies of the source region, each `scale` times the source
// size; the last row and column are cut to fit.
void DrawTextureTiled(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin, float rotation,
                      float scale, Color tint);

// Text centred on the screen, centred on x, or right-aligned to x.
void FR_justify_text(const char* text, float y, Font font, Color color, float scale, int spacing);
void FR_justify_text_xy(const char* text, float x, float y, Font font, Color color, int scale, int spacing);
void FR_justify_text_r_xy(const char* text, float x, float y, Font font, Color color, int scale, int spacing);
// Where FR_justify_text puts the left edge of a text of the given width.
int FR_justify_x(float text_width);
