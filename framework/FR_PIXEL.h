// The coarse pixel grid, fake-depth and ground-plane projections, ellipse
// plotting, angle helpers and the plasma field.
#pragma once
#include "FRAMEWORK.h"

// Pixel-grid helpers; the grid unit is FR_flags.pixel_size.
Vector2 FR_PIX_coords(int x, int y);
void FR_PIX_rectfill(int x1, int y1, int x2, int y2, Color col);
void FR_rectfill(int x1, int y1, int x2, int y2, Color col);
void FR_push_rect(Rectangle* rect, float x, float y, float width, float height);

// The point (x, y) pulled toward the screen centre by depth z: 0 leaves it,
// 500 puts it on the centre, negative depths push it outward.
Vector2 PR_projection(float x, float y, float z);

// Points of an ellipse turned by `angle` degrees, taken every 360/steps degrees
// (integer division) from 0 while below 360, at most draw_steps of them and at
// most `capacity`; with anchor the ellipse passes through (x, y) instead of
// being centred there. steps must be 1..360. Returns the points written.
int PR_plot_ellipse(float plots[][2], int capacity, int x, int y, float a, float b, float angle, int steps,
                    int draw_steps, bool anchor);

float PR_degrees_to_radians(float degrees);
float PR_radians_to_degrees(float radians);
// Signed shortest turn from a to b: whole degrees in -180..179, or radians in -pi..pi.
int PR_rotate_to_angle(int angle_a, int angle_b);
float PR_rotate_to_radians(float angle_a, float angle_b);
// The two angles (0..359) lie less than `degrees` apart on the circle.
bool PR_angles_are_within_degrees(int angle_a, int angle_b, int degrees);

// Stores sin and cos of angle and angle + 90 degrees into PR_flags for the
// ground-plane projection.
void PR_generate_sinus(float angle);
// Ground-plane point to screen through PR_flags' offset, scaling, fov and horizon.
void PR_world_to_screen_projection(float world_x, float world_y, int* dest_x, int* dest_y);

// Plasma value of one point, -1..1, animated by soft timers 60, 61 and 62.
float PR_plasma_calc(float x, float y);
