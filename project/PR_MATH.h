// The show's geometry and drawing helpers: the fake-depth projection, ellipse
// plotting, angle helpers, the ground-plane projection and its sine table, the
// plasma field and justified text.
#pragma once
#include "PROJECT.h"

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
// Single-precision sine and cosine of an angle in degrees.
float PR_sin_deg(float degrees);
float PR_cos_deg(float degrees);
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

// Actor slot `who` (checked as the behaviour engine checks it) was projected,
// in the last snapshot, inside the screen widened by 300 pixels to either
// side: -300 < x < screen_w + 300 and 0 < y < screen_h.
bool PR_in_3D_view(int who);

// Text measured and drawn at y: mode 1 centred on x, mode 2 starting at x,
// mode 3 ending at x; any other mode at x = 0.
void PR_justify_text(Font font, const char* text, float x, float y, float _size, float _spacing, Color color,
                     int mode);
