#include <cmath>

#include "PROJECT.h"

// ---------------------------------------------------------------------------
// The geometry channel (stage 7)

namespace {

constexpr int square_rows = 22;
constexpr int square_columns = 20;

float distance(Vector2 a, Vector2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The field of black squares; returns the size of the last square drawn.
float draw_square_field(Vector2 c)
{
    const PR_demo_struct& d = demo_vars;
    const float t18 = static_cast<float>(timer[18].acc) * DEG2RAD;
    const float t19 = static_cast<float>(timer[19].acc) * DEG2RAD;
    const float t42 = static_cast<float>(timer[42].acc) * DEG2RAD;
    const float t27 = static_cast<float>(timer[27].acc);
    // The light that fades the squares, the point whose distance sizes them
    // (after the first phase) and the point they all turn toward.
    const Vector2 light{c.x + 500.0f * std::sin(t18), c.y + 500.0f * std::cos(t18)};
    const Vector2 swell{c.x - 400.0f * std::sin(t19), c.y - 400.0f * std::cos(t19)};
    const Vector2 look{c.x - 500.0f * std::sin(t42), c.y - 400.0f * std::cos(t42)};

    float last = 300.0f;
    for (int i = 0; i < square_rows; ++i) {
        // Odd rows sit shifted right by the size of the row above's last square.
        const float shift = i % 2 == 1 ? last : 0.0f;
        for (int j = 0; j < square_columns; ++j) {
            const Vector2 at{70.0f * j + shift, 35.0f * i};
            const float alpha = FR_rescale(distance(at, light), 0.0f, 1200.0f, 0.3f, 0.0f);
            if (d.geometry_stage == 0)
                last = FR_rescale(std::fabs(t27) - (8.0f * i + 14.0f * j), 800.0f, 0.0f, 0.0f, 43.75f);
            else
                last = FR_rescale(distance(at, swell), 0.0f, 1200.0f, 52.5f, 35.0f);
            const float angle = FR_2d_angle_360_f(at.x, at.y, look.x, look.y);
            DrawPoly(at, 4, last, angle, Fade(BLACK, alpha));
        }
    }
    return last;
}

// The part of a word picture that holds any ink, one texel wider on every
// side so the filtered edge comes out as with the whole picture; found once
// per texture (the words' upper halves and margins are empty, and the ghost
// copies would otherwise blend them over the screen 24 times a frame).
Rectangle word_ink(const Texture2D& word)
{
    static struct {
        unsigned id;
        Rectangle ink;
    } known[3] = {};
    for (const auto& k : known)
        if (k.id == word.id) return k.ink;
    const Rectangle whole{0.0f, 0.0f, static_cast<float>(word.width), static_cast<float>(word.height)};
    Rectangle ink = whole;
    Image img = LoadImageFromTexture(word);
    if (IsImageValid(img)) {
        const Rectangle b = GetImageAlphaBorder(img, 0.0f);
        const float x0 = std::fmax(b.x - 1.0f, 0.0f), y0 = std::fmax(b.y - 1.0f, 0.0f);
        const float x1 = std::fmin(b.x + b.width + 1.0f, whole.width);
        const float y1 = std::fmin(b.y + b.height + 1.0f, whole.height);
        ink = b.width > 0.0f && b.height > 0.0f ? Rectangle{x0, y0, x1 - x0, y1 - y0} : Rectangle{};
    }
    UnloadImage(img);
    static int next = 0;
    known[next] = {word.id, ink};
    next = (next + 1) % 3;
    return ink;
}

// One title word at twice its size, its picture's left edge at x, top at y.
void draw_word_at(const Texture2D& word, const Rectangle& ink, float x, float y, Color tint)
{
    if (ink.width <= 0.0f) return;
    const Rectangle dest{x + 2.0f * ink.x, y + 2.0f * ink.y, 2.0f * ink.width, 2.0f * ink.height};
    DrawTexturePro(word, ink, dest, Vector2{0.0f, 0.0f}, 0.0f, tint);
}

// One title word at twice its size, centred on c.x at height y; from t27 = 600
// on it flies off sideways (dir -1 left, +1 right) as eight fading copies.
void draw_title_word(const Texture2D& word, float y, float dir, Vector2 c)
{
    const float t27 = static_cast<float>(timer[27].acc);
    const float alpha = FR_rescale(t27, 600.0f, 900.0f, 1.0f, 0.0f);
    if (alpha <= 0.0f) return;
    const Rectangle ink = word_ink(word);
    const float x = c.x - static_cast<float>(word.width);
    if (t27 < 600.0f) {
        draw_word_at(word, ink, x, y, Fade(WHITE, alpha));
        return;
    }
    const float spread = FR_rescale(t27, 600.0f, 900.0f, 0.0f, static_cast<float>(FR_flags.screen_w));
    for (int k = 1; k <= 8; ++k) {
        const float f = k / 8.0f;
        draw_word_at(word, ink, x + dir * f * spread, y, Fade(WHITE, f * alpha));
    }
}

}  // namespace

void PR_render_geometry()
{
    PR_demo_struct& d = demo_vars;
    const Vector2 c{FR_flags.screen_w * 0.5f, FR_flags.screen_h * 0.5f};

    ClearBackground(ColorFromHSV(d.geometry_hue, 0.5f, 0.706f));
    camera_2d.zoom = d.geometry_zoom;
    camera_2d.rotation = d.geometry_rotation;
    BeginMode2D(camera_2d);

    const float last_size = draw_square_field(c);

    const int stage = d.geometry_stage;
    if (stage >= 1 && stage <= 3) draw_title_word(t_pythagoras, -140.0f, -1.0f, c);
    if (stage >= 2 && stage <= 3) draw_title_word(t_upinthis, 40.0f, 1.0f, c);
    if (stage == 3) draw_title_word(t_mofo, 280.0f, -1.0f, c);

    if (stage >= 4) {
        // The big polygon: its size follows the last square's swell.
        const float radius = FR_log_scale(last_size, 35.0f, 52.5f, 1.0f, 500.0f);
        float angle = static_cast<float>(snapshot_timer[43].acc) - static_cast<float>(snapshot_timer[44].acc) / 10.0f;
        if (d.geometry_spin) angle = -angle;
        DrawPolyLinesEx(d.geometry_center, d.geometry_sides, radius, angle, 16.0f, WHITE);
        float* row = d.geometry[0];
        row[0] = d.geometry_center.x;
        row[1] = d.geometry_center.y;
        row[2] = static_cast<float>(d.geometry_sides);
        row[3] = radius;
        row[4] = angle;
        PR_draw_chains();
    }

    EndMode2D();
    PR_set_2d_camera();
    FR_sort_actors();
}

// ---------------------------------------------------------------------------
// The quiz show (stage 10)

void PR_render_geoparty() { PR_draw_scene_props(); }

void PR_draw_person(int slot) { (void)slot; }

void PR_render_plasma() {}
