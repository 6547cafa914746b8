/*
 * Converts coarse grid positions to screen pixels by multiplying with FR_flags.pixel_size, and
 * fills rectangles given by two corners.
 */
#include "FRAMEWORK.h"

Vector2 FR_PIX_coords(int x, int y)
{
    return Vector2{static_cast<float>(x * FR_flags.pixel_size), static_cast<float>(y * FR_flags.pixel_size)};
}

void FR_PIX_rectfill(int x1, int y1, int x2, int y2, Color col)
{
    const int p = FR_flags.pixel_size;
    // The second corner is exclusive: with pixel_size 4, (1, 1) to (3, 2) draws 8 x 4 pixels at
    // (4, 4).
    DrawRectangle(x1 * p, y1 * p, (x2 - x1) * p, (y2 - y1) * p, col);
}

void FR_rectfill(int x1, int y1, int x2, int y2, Color col)
{
    DrawRectangle(x1, y1, x2 - x1, y2 - y1, col);
}

void FR_push_rect(Rectangle* rect, float x, float y, float width, float height)
{
    if (!rect) return;
    *rect = Rectangle{x, y, width, height};
}
