// The coarse pixel grid and rectangle helpers.
#pragma once
#include "FRAMEWORK.h"

// Pixel-grid helpers; the grid unit is FR_flags.pixel_size.
Vector2 FR_PIX_coords(int x, int y);
void FR_PIX_rectfill(int x1, int y1, int x2, int y2, Color col);
void FR_rectfill(int x1, int y1, int x2, int y2, Color col);
void FR_push_rect(Rectangle* rect, float x, float y, float width, float height);
