/*
 * Computes screen positions from depth, angles and ground-plane points, plus a plasma value and
 * aligned text. The angle helpers and the ellipse plotter work from their arguments alone, while
 * the others read screen sizes, soft timers, the actor snapshot or the view settings in PR_flags.
 * PR_generate_sinus leaves its results in PR_flags for PR_world_to_screen_projection, so it must
 * run first and again whenever the view angle changes.
 */
#include <cmath>

#include "PROJECT.h"

static constexpr double PI_D = 3.14159265358979323846;

// Depth scales the offset from the centre, not the coordinate itself, so the centre is subtracted
// before rescaling and added back after.
Vector2 PR_projection(float x, float y, float z)
{
    const float cx = static_cast<float>(FR_flags.screen_w / 2);
    const float cy = static_cast<float>(FR_flags.screen_h / 2);
    return Vector2{FR_rescale(z, 0.0f, 500.0f, x - cx, 0.0f) + cx, FR_rescale(z, 0.0f, 500.0f, y - cy, 0.0f) + cy};
}

int PR_plot_ellipse(float plots[][2], int capacity, int x, int y, float a, float b, float angle, int steps,
                    int draw_steps, bool anchor)
{
    if (steps < 1 || steps > 360) {
        log("[ ERROR ] : Steps OOB in call to PR_plot_ellipse. Steps = %d", steps);
        return 0;
    }
    if (!plots || capacity <= 0) return 0;
    const double beta = -static_cast<double>(angle) * PI_D / 180.0;
    const double cb = std::cos(beta), sb = std::sin(beta);
    // The check above keeps the stride at 1 or more, so the loop ends. Rounding down can yield
    // more points than steps: 7 gives a stride of 51 and eight angles, 0 to 357, unless draw_steps
    // or capacity stops it sooner.
    const int stride = 360 / steps;
    double off_x = 0.0, off_y = 0.0;
    int written = 0;
    for (int alpha = 0; alpha <= 359 && written < draw_steps && written < capacity; alpha += stride) {
        const double ar = alpha * PI_D / 180.0;
        const double ca = std::cos(ar), sa = std::sin(ar);
        const double px = x + a * ca * cb - b * sa * sb;
        const double py = y + a * ca * sb + b * sa * cb;
        // The shift is taken once, from the point at alpha 0, and then moves every point equally.
        // With x 100, a 10 and no turn, that point falls at 110, so all move by -10.
        if (written == 0 && anchor) {
            off_x = x - px;
            off_y = y - py;
        }
        plots[written][0] = static_cast<float>(px + off_x);
        plots[written][1] = static_cast<float>(py + off_y);
        ++written;
    }
    return written;
}

float PR_sin_deg(float degrees) { return sinf(degrees * DEG2RAD); }

float PR_cos_deg(float degrees) { return cosf(degrees * DEG2RAD); }

float PR_degrees_to_radians(float degrees)
{
    return degrees * DEG2RAD;
}

float PR_radians_to_degrees(float radians)
{
    return radians * RAD2DEG;
}

int PR_rotate_to_angle(int angle_a, int angle_b)
{
    // The remainder keeps the sign of its dividend, hence the second wrap. From 350 to 10, -340
    // becomes 20; from 10 to 350, 340 becomes -20. Opposite angles give -180.
    int d = ((angle_b - angle_a) % 360 + 360) % 360;
    if (d >= 180) d -= 360;
    return d;
}

float PR_rotate_to_radians(float angle_a, float angle_b)
{
    const double two_pi = 2.0 * PI_D;
    double d = std::fmod(two_pi - angle_a + angle_b, two_pi);
    if (d < 0.0) d += two_pi;
    if (d >= PI_D) d -= two_pi;
    return static_cast<float>(d);
}

bool PR_angles_are_within_degrees(int angle_a, int angle_b, int degrees)
{
    const int d = std::abs(angle_b - angle_a);
    // Tests the gap both ways round: 350 and 10 differ by 340, but 360 - 340 = 20 also counts. A
    // gap of exactly `degrees` fails.
    return (360 - d) % 360 < degrees || d % 360 < degrees;
}

void PR_generate_sinus(float angle)
{
    const double r = angle * PI_D / 180.0;
    const double r90 = (angle + 90.0) * PI_D / 180.0;
    PR_flags._sine = std::sin(r);
    PR_flags._sine90 = std::sin(r90);
    PR_flags._cosine = std::cos(r);
    PR_flags._cosine90 = std::cos(r90);
}

void PR_world_to_screen_projection(float world_x, float world_y, int* dest_x, int* dest_y)
{
    const double qx = (world_x - PR_flags.x_offset) / PR_flags.mode_7_scaling;
    const double qy = (world_y - PR_flags.y_offset) / PR_flags.mode_7_scaling;
    const double ax = qx * PR_flags._cosine + qy * PR_flags._sine;
    const double ay = qx * PR_flags._sine - qy * PR_flags._cosine;
    // Dividing by the rotated depth makes far points converge. With sine 0, cosine 1, scaling 1,
    // no offset, fov 100 and horizon 10, point (2, -4) has depth 4, factor 25 and lands at (50,
    // 15).
    const double fin_y = PR_flags.mode_7_fov / ay;
    if (dest_x) *dest_x = static_cast<int>(ax * fin_y);
    if (dest_y) *dest_y = static_cast<int>(fin_y - PR_flags.mode_7_horizon);
}

float PR_plasma_calc(float x, float y)
{
    const int j = static_cast<int>(timer[60].acc + x * 0.125f);
    const int i = static_cast<int>(timer[61].acc + y * 0.125f);
    const double s262 = std::sin(262.0 * PI_D / 180.0);
    const double mod_a = 13.0 + 4.0 * s262;
    // Stays between 4 and 6, so the division below never meets zero.
    const double mod_c = 5.0 + std::sin((timer[62].acc / 2) * PI_D / 180.0);
    const double mod_d = 32.0 + 12.0 * s262;
    const double v = (std::sin(j / mod_a) * 128.0 + 128.0) + (std::sin(i / 3.0) * 128.0 + 128.0) +
                     (std::sin(std::sqrt(double(j - 128) * (j - 128) + double(i - 128) * (i - 128)) / mod_c) * 128.0 +
                      128.0) +
                     (std::sin(std::sqrt(double(j) * j + double(i) * i) / mod_d) * 128.0 + 128.0);
    return FR_rescale(static_cast<float>(static_cast<int>(v * 0.25)), 0.0f, 255.0f, -1.0f, 1.0f);
}

bool PR_in_3D_view(int who)
{
    // The slot must pass this check before it indexes snapshot.
    if (!BE_validate_params(who, 0)) return false;
    const Vector2 p = snapshot[who].scr_p;
    return p.x > -300.0f && p.x < FR_flags.screen_w + 300.0f && p.y > 0.0f && p.y < FR_flags.screen_h;
}

void PR_justify_text(Font font, const char* text, float x, float y, float _size, float _spacing, Color color,
                     int mode)
{
    const Vector2 size = MeasureTextEx(font, text, _size, _spacing);
    float new_x;
    switch (mode) {
    case 1: new_x = x - size.x / 2.0f; break;
    case 2: new_x = x; break;
    case 3: new_x = x - size.x; break;
    default: new_x = 0.0f; break;
    }
    DrawTextEx(font, text, Vector2{new_x, y}, _size, _spacing, color);
}
