#include <algorithm>
#include <cmath>
#include <cstdio>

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

namespace {

constexpr Color TITLE_BACKDROP{70, 25, 115, 255};
constexpr Color CARD_BACKDROP{108, 94, 181, 255};
constexpr Color SCORE_COUNTING{112, 164, 178, 255};
constexpr Color SCORE_STILL{149, 149, 149, 255};

// The title's letter columns in the picture, each 32 wide and cut into 27
// strips 2 high; they are drawn three times their size.
constexpr int TITLE_COLUMNS = 8;
constexpr int TITLE_STRIPS = 27;
constexpr int TITLE_COLUMN_X[TITLE_COLUMNS] = {0, 37, 72, 109, 144, 181, 217, 252};
constexpr float TITLE_COLUMN_W = 32.0f;
constexpr float TITLE_STRIP_H = 2.0f;
constexpr float TITLE_SCALE = 3.0f;
constexpr float TITLE_FADE_IN = 170.0f;  // timer 64 counts of the title's fade-in
constexpr int TITLE_BARS = 20;           // rows of geo_bars that are light bars
constexpr float BAR_TILT = 20.0f;

// The heads are 64-pixel cells drawn six times their size; each person's
// column of the sheet holds eye strips from row 64 and mouth strips from row
// 130, one every 10 pixels.
constexpr int HEAD = 64;
constexpr int HEAD_SCALE = 6;
constexpr int EYE_ROW = 64;
constexpr int EYE_H = 10;
constexpr int EYE_Y = 198;  // 33 sheet pixels down the face
constexpr int MOUTH_ROW = 130;
constexpr int MOUTH_H = 8;
constexpr int MOUTH_Y = 264;  // 44 sheet pixels down the face
constexpr int STRIP_PITCH = 10;

// The studio pictures (desks, podium) are pixel art drawn six times their size.
constexpr int STUDIO_W = 214;
constexpr int STUDIO_H = 120;
constexpr int STUDIO_SCALE = 6;

// The scores end at the right edges of the desks' windows.
constexpr Vector2 SCORE_AT[PR_CONTESTANTS] = {{360, 384}, {744, 384}, {1128, 384}};
constexpr int SCORE_SCALE = 6;
constexpr int SCORE_SPACING = 6;

// The plasma: 64 x 27 squares of side 8 pixel units, 12 units apart.
constexpr int PLASMA_ROWS = 27;
constexpr int PLASMA_COLUMNS = 64;

// Card 1: the show's makers.
constexpr const char* MAKERS_CARD[3] = {"THEY TAUGHT A TV", "TO SUMMON SQUIDS", "AND CALLED IT ART"};
constexpr float MAKERS_CARD_Y[3] = {0.25f, 0.4f, 0.55f};
constexpr int ANSWER_CARD = 256;
constexpr int ANSWER_SCALE = 3;

void draw_light_bars()
{
    for (int i = 0; i < TITLE_BARS; ++i) {
        const float* bar = demo_vars.geo_bars[i];
        DrawTextureEx(t_geo_vbar, Vector2{bar[0], bar[1]}, BAR_TILT, bar[3], Fade(WHITE, bar[4]));
    }
}

void draw_title_slices(float t64)
{
    for (int k = 0; k < TITLE_COLUMNS; ++k)
        for (int i = 0; i < TITLE_STRIPS; ++i) {
            const float* slice = demo_vars.geo_slices[TITLE_STRIPS * k + i];
            const PR_title_strip s = PR_title_strip_at(k, i, slice[0], slice[1], t64);
            if (s.alpha <= 0.0f) continue;
            DrawTexturePro(t_geo_title, s.source, s.dest, Vector2{0.0f, 0.0f}, 0.0f, Fade(WHITE, s.alpha));
        }
}

void draw_title_texts(float t64)
{
    const int spacing = static_cast<int>(FR_rescale(t64, 300.0f, 1200.0f, 2.0f, 200.0f));
    const float alpha = t64 < 600.0f ? FR_rescale(t64, 0.0f, 600.0f, 0.0f, 1.0f)
                                     : FR_rescale(t64, 300.0f, 1200.0f, 1.0f, 0.0f);
    const float H = static_cast<float>(FR_flags.screen_h);
    if (alpha > 0.0f) FR_justify_text("WELCOME  BACK  TO", H / 2.0f, font_5, Fade(WHITE, alpha), 1.0f, spacing);
    FR_justify_text("IN STEREO WHERE AVAILABLE", H - 55.0f, font_5, Fade(WHITE, 0.75f), 1.0f, 2);
}

void draw_scores()
{
    const PR_demo_struct& d = demo_vars;
    for (int i = 0; i < PR_CONTESTANTS; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "$%5d", d.geo_scores[i]);
        const Color c = d.geo_diff[i] != 0 ? SCORE_COUNTING : SCORE_STILL;
        FR_justify_text_r_xy(text, SCORE_AT[i].x, SCORE_AT[i].y, font_8, c, SCORE_SCALE, SCORE_SPACING);
    }
}

void draw_card(int card)
{
    const float W = static_cast<float>(FR_flags.screen_w);
    const float H = static_cast<float>(FR_flags.screen_h);
    ClearBackground(CARD_BACKDROP);
    switch (card) {
    case 0: FR_justify_text("DEMO GROUPS", H * 0.45f, font_9, WHITE, 2.0f, 3); break;
    case 1:
        for (int line = 0; line < 3; ++line)
            FR_justify_text(MAKERS_CARD[line], H * MAKERS_CARD_Y[line], font_9, WHITE, 2.0f, 3);
        break;
    case 2:
    case 3: {
        const int half = ANSWER_CARD * ANSWER_SCALE / 2;
        FR_blit(t_geo_answers, 0, ANSWER_CARD * (card - 2), static_cast<int>(W / 2.0f) - half,
                static_cast<int>(H / 2.0f) - half, ANSWER_CARD, ANSWER_CARD, ANSWER_SCALE);
        break;
    }
    default: break;
    }
}

}  // namespace

PR_title_strip PR_title_strip_at(int column, int strip, float angle, float dist, float t64)
{
    const float depth = std::sin(angle * DEG2RAD) * dist;
    const float spacing = FR_rescale(dist, 600.0f, 0.0f, 6.0f, 2.0f);
    float alpha = 1.0f;
    if (depth < 0.0f) alpha = FR_rescale(depth, -300.0f, 0.0f, 0.0f, 1.0f);
    else if (depth > 400.0f) alpha = FR_rescale(depth, 400.0f, 500.0f, 1.0f, 0.0f);
    if (t64 <= TITLE_FADE_IN - 1.0f) alpha *= FR_rescale(t64, 0.0f, TITLE_FADE_IN, 0.0f, 1.0f);

    const float x = (58.0f + 40.0f * column) * TITLE_SCALE;
    const float y = depth * 0.125f + 94.0f + strip * spacing;
    const Vector2 a = PR_projection(x, TITLE_SCALE * y, depth);
    const Vector2 b = PR_projection(x + TITLE_COLUMN_W * TITLE_SCALE, TITLE_SCALE * (y + TITLE_STRIP_H), depth);
    PR_title_strip s;
    s.source = Rectangle{static_cast<float>(TITLE_COLUMN_X[column]), TITLE_STRIP_H * strip, TITLE_COLUMN_W,
                         TITLE_STRIP_H};
    s.dest = Rectangle{a.x, a.y, b.x - a.x, b.y - a.y};
    s.alpha = std::clamp(alpha, 0.0f, 1.0f);
    return s;
}

void PR_render_geoparty()
{
    const PR_demo_struct& d = demo_vars;
    switch (d.geo_scene) {
    case 0: {
        const float t64 = static_cast<float>(timer[64].acc);
        ClearBackground(TITLE_BACKDROP);
        draw_light_bars();
        draw_title_slices(t64);
        draw_title_texts(t64);
        break;
    }
    case 1:
        PR_render_plasma();
        for (int i = 0; i < PR_CONTESTANTS; ++i) PR_draw_person(i);
        FR_blit(t_geo_stage, 0, 0, 0, 0, STUDIO_W, STUDIO_H, STUDIO_SCALE);
        draw_scores();
        break;
    case 2:
        PR_render_plasma();
        PR_draw_person(PR_HOST);
        FR_blit(t_geo_podium, 0, 0, 0, 0, STUDIO_W, STUDIO_H, STUDIO_SCALE);
        break;
    case 3: draw_card(d.geo_qa); break;
    default: break;
    }
    FR_sort_actors();
    FR_merge_actors(0);
}

void PR_draw_person(int slot)
{
    if (slot < 0 || slot >= PR_PEOPLE) return;
    const PR_people_struct& p = people[slot];
    const int x = static_cast<int>(p.s_pos.x);
    const int y = static_cast<int>(p.s_pos.y + (p.duck ? p.duck_pos : 0.0f));
    FR_blit(t_geo_faces, HEAD * p.face, 0, x, y, HEAD, HEAD, HEAD_SCALE);
    if (!p.accessories) return;
    FR_blit(t_geo_faces, HEAD * slot, MOUTH_ROW + STRIP_PITCH * p.mouth, x, y + MOUTH_Y, HEAD, MOUTH_H, HEAD_SCALE);
    FR_blit(t_geo_faces, HEAD * slot, EYE_ROW + STRIP_PITCH * p.eyes, x, y + EYE_Y, HEAD, EYE_H, HEAD_SCALE);
}

void PR_render_plasma()
{
    const int p = FR_flags.pixel_size;
    const float t60 = static_cast<float>(timer[60].acc);
    const float t61 = static_cast<float>(timer[61].acc);
    const float t62 = static_cast<float>(timer[62].acc);
    const float mod_a = 13.0f + 4.0f * std::sin(262.0f * DEG2RAD);
    const float mod_c = 5.0f + std::sin(t62 * DEG2RAD);
    const float mod_d = 32.0f + 12.0f * std::sin(262.0f * DEG2RAD);
    const int side = 8 * p;
    const int pitch = 12 * p;
    // Columns that start past the right edge are not drawn; the waves along
    // one row or one column alone are worked out once.
    const int columns = std::clamp((FR_flags.screen_w - 4 * p + pitch - 1) / pitch, 0, PLASMA_COLUMNS);
    const int rows = std::clamp((FR_flags.screen_h - 4 * p + pitch - 1) / pitch, 0, PLASMA_ROWS);
    float wave_j[PLASMA_COLUMNS];
    for (int j = 0; j < columns; ++j) wave_j[j] = std::sin((t60 + j) / mod_a);
    for (int i = 0; i < rows; ++i) {
        const float ci = t61 + i;
        const float wave_i = std::sin(ci / 3.0f);
        for (int j = 0; j < columns; ++j) {
            const float cj = t60 + j;
            const float v = 512.0f + 128.0f * (wave_j[j] + wave_i +
                                               std::sin(std::sqrt((cj - 128.0f) * (cj - 128.0f) +
                                                                  (ci - 128.0f) * (ci - 128.0f)) /
                                                        mod_c) +
                                               std::sin(std::sqrt(cj * cj + ci * ci) / mod_d));
            const int A = static_cast<int>(v * 0.25f);
            const int B = static_cast<int>(A * 0.75f);
            const unsigned char a = static_cast<unsigned char>(A & 0xFF);
            const unsigned char b = static_cast<unsigned char>(B & 0xFF);
            DrawRectangle(4 * p + pitch * j, 4 * p + pitch * i, side, side, Color{b, b, a, 255});
        }
    }
}
