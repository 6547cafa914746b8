#include <cmath>

#include "PROJECT.h"

// clang-format off
const int kitty[PR_KITTY_SIDE * PR_KITTY_SIDE] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 2, 2, 2, 0, 0, 0, 0, 0, 2, 0, 0, 2, 0,
    0, 0, 2, 1, 1, 1, 2, 0, 0, 0, 2, 1, 2, 2, 1, 2,
    0, 2, 1, 1, 1, 2, 0, 0, 0, 2, 1, 1, 2, 1, 1, 2,
    0, 2, 1, 1, 2, 0, 0, 0, 2, 1, 1, 1, 1, 1, 1, 2,
    0, 2, 1, 1, 2, 0, 0, 0, 2, 1, 1, 2, 1, 2, 1, 2,
    0, 2, 1, 1, 1, 2, 2, 2, 2, 1, 1, 2, 1, 2, 1, 2,
    0, 0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2,
    0, 0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0,
    0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0,
    0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0,
    0, 2, 1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 2, 0, 0,
    0, 2, 1, 2, 1, 1, 2, 2, 1, 1, 2, 1, 1, 2, 0, 0,
    0, 0, 2, 2, 1, 2, 0, 0, 2, 1, 2, 2, 1, 2, 0, 0,
    0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 2, 0, 0, 0,
};
// clang-format on

const char forest_ticker[] =
    "YOU'RE WATCHING CELLULOSE GROOVES... ONLY ON YEWTOOB. ALL WOOD. ALL NIGHT LONG...";

namespace {

// ---------------------------------------------------------------------------
// The desert of cats

constexpr Color DESERT_NIGHT{64, 22, 0, 255};
constexpr Color SKY_TOP{25, 113, 180, 255};
constexpr Color SKY_BOTTOM{255, 161, 0, 255};
constexpr Color KITTY_RED{230, 41, 55, 255};
constexpr Color TITLE_PINK{255, 109, 194, 255};

// Stars lower than this row are fully faded out.
constexpr float STAR_FLOOR = 1100.0f;
// How far the star field climbs as the desert rises.
constexpr float STAR_CLIMB = 720.0f;
// Below this rise the desert is down and the stars may gather.
constexpr float DESERT_DOWN = 0.0001f;

// The picture's cells are 20 pixels apart, its top-left cell 160 pixels
// left of the centre and 160 above the row 1 / 2.5 of the way down.
constexpr float KITTY_CELL = 20.0f;
constexpr float KITTY_REACH = 160.0f;

constexpr int DUNE_BANDS = 10;
constexpr float dune_offset[DUNE_BANDS] = {0, 54, 171, 23, 98, 0, 161, 220, 0, 54};
constexpr float DUNE_STRIP_W = 256.0f;
constexpr float DUNE_STRIP_H = 64.0f;

// The title's middle: source columns 127 and 128 are its two centre columns;
// each source column is drawn three pixels wide.
constexpr int TITLE_CENTRE = 127;
constexpr int TITLE_SLICES = 127;
constexpr float TITLE_COLUMN_W = 3.0f;
constexpr float TITLE_TOP = 60.0f;
constexpr int TITLE_GLOWING = 5;  // newest columns lit while it opens

void draw_stars(float s, float s2, float y_offset)
{
    const float H = static_cast<float>(FR_flags.screen_h);
    const float t6 = static_cast<float>(timer[6].acc);
    const bool gathering = s < DESERT_DOWN;
    const float kitty_left = static_cast<float>(FR_flags.screen_w / 2) - KITTY_REACH;
    const float kitty_top = H / 2.5f - KITTY_REACH;
    const float star_w = static_cast<float>(t_star.width);

    for (int i = 0; i < PR_MAX_STARS; ++i) {
        const Vector4& star = stars[i];
        const float scale = star.z + 0.1f * std::sin((t6 + star.w) * DEG2RAD);
        const float half = star_w * scale * 0.5f;
        float x = star.x - half;
        float y = star.y - half - y_offset;
        Color c = WHITE;
        float alpha;
        const int cell = i < PR_KITTY_SIDE * PR_KITTY_SIDE ? kitty[i] : 0;
        if (gathering) {
            if (cell != 0) {
                const float col = static_cast<float>(i % PR_KITTY_SIDE);
                const float row = static_cast<float>(i / PR_KITTY_SIDE);
                x = FR_rescale(s2, 0.0f, 1.0f, x, kitty_left + KITTY_CELL * col);
                y = FR_rescale(s2, 0.0f, 1.0f, y, kitty_top + KITTY_CELL * row);
                if (cell == 2) c = FR_grab_gradient(WHITE, KITTY_RED, 0.0f, s2);
            }
            alpha = FR_norm_f(y, STAR_FLOOR, 0.0f);
        } else {
            alpha = FR_norm_f(star.y, STAR_FLOOR, 0.0f);
        }
        if (alpha <= 0.0f) continue;  // faded out (or below the floor): nothing to draw
        DrawTextureEx(t_star, Vector2{x, y}, 0.0f, scale, Fade(c, alpha));
    }
}

void draw_dunes(float sky_factor)
{
    const float sand_spacing = FR_rescale(sky_factor, 0.0f, 1.0f, 0.1f, 0.95f);
    const float drift = demo_vars.meow_tex_x;
    const float H = static_cast<float>(FR_flags.screen_h);
    float y = H - H * sky_factor + 172.0f;
    float y_scale = 0.5f;
    for (int i = 0; i < DUNE_BANDS; ++i) {
        y += sand_spacing * y_scale * 32.0f - 16.0f;
        // Neighbouring bands drift in opposite directions, lower ones faster.
        const bool even = i % 2 == 0;
        const float u = even ? dune_offset[i] - (i + 1) * drift : dune_offset[i] + (i + 1) * drift;
        const float v = even ? DUNE_STRIP_H : 0.0f;
        const float band_h = DUNE_STRIP_H * y_scale;
        if (y < H)  // a band below the screen has nothing to show
            DrawTextureTiled(t_desert, Rectangle{u, v, DUNE_STRIP_W, DUNE_STRIP_H},
                             Rectangle{0.0f, y, 1280.0f, band_h}, Vector2{0.0f, 0.0f}, 0.0f, y_scale, WHITE);
        y_scale += 0.33f;
    }
}

// One source column of the title on each side of its middle, j columns out.
void draw_title_columns(int j)
{
    const float W = static_cast<float>(FR_flags.screen_w);
    const float curve = 0.02f * static_cast<float>(j * j);
    const float h = t_meow.height + curve;
    const float step = TITLE_COLUMN_W * j;
    DrawTexturePro(t_meow, Rectangle{static_cast<float>(TITLE_CENTRE - j), 0.0f, 1.0f, 64.0f},
                   Rectangle{W * 0.5f - step, TITLE_TOP, TITLE_COLUMN_W, h}, Vector2{0.0f, 0.0f}, 0.0f, TITLE_PINK);
    DrawTexturePro(t_meow, Rectangle{static_cast<float>(TITLE_CENTRE + 1 + j), 0.0f, 1.0f, 64.0f},
                   Rectangle{W * 0.5f + step, TITLE_TOP, TITLE_COLUMN_W, h}, Vector2{0.0f, 0.0f}, 0.0f, TITLE_PINK);
}

bool title_column_glows(int j, int slices)
{
    if (slices <= TITLE_SLICES - 1) return j >= slices - TITLE_GLOWING;
    return j == static_cast<int>(demo_vars.meow_shine[0]) || j == static_cast<int>(demo_vars.meow_shine[1]);
}

void draw_title(float s2)
{
    const int slices = static_cast<int>(FR_rescale(s2, 0.0f, 1.0f, 0.0f, static_cast<float>(TITLE_SLICES)));
    // No two columns overlap but the two middle ones, which glow together,
    // so the plain columns go first in one batch and the glowing ones after
    // them in a single pass of the bloom shader.
    for (int j = 0; j < slices; ++j)
        if (!title_column_glows(j, slices)) draw_title_columns(j);
    bool glowing = false;
    for (int j = 0; j < slices; ++j) {
        if (!title_column_glows(j, slices)) continue;
        if (!glowing) BeginShaderMode(bloom);
        glowing = true;
        draw_title_columns(j);
    }
    if (glowing) EndShaderMode();

    const float W = static_cast<float>(FR_flags.screen_w);
    BeginScissorMode(static_cast<int>(W * 0.5f - 400.0f * s2), 0, static_cast<int>(800.0f * s2), FR_flags.screen_h);
    FR_justify_text("WEEKDAYS AT 2 PM", 440.0f, font_5, Fade(TITLE_PINK, 0.75f), 1.0f, 2);
    EndScissorMode();
}

// ---------------------------------------------------------------------------
// The forest

constexpr Color FOREST_GREEN{32, 64, 32, 255};
constexpr float TICKER_Y = 20.0f;
constexpr float TICKER_SPACING = 4.0f;

void draw_ticker()
{
    const float size = 2.0f * font_5.baseSize;
    const float W = static_cast<float>(FR_flags.screen_w);
    const float scroll = demo_vars.forest_scroll;
    const float width = MeasureTextEx(font_5, forest_ticker, size, TICKER_SPACING).x;
    BeginShaderMode(edge_fade);
    // A copy wholly off the picture is skipped: most of the time only one shows.
    for (const float x : {-scroll, PR_FOREST_TICKER_WRAP - scroll})
        if (x < W && x + width > 0.0f)
            DrawTextEx(font_5, forest_ticker, Vector2{x, TICKER_Y}, size, TICKER_SPACING, WHITE);
    EndShaderMode();
}

}  // namespace

void PR_render_meowdib()
{
    const float W = static_cast<float>(FR_flags.screen_w);
    const float H = static_cast<float>(FR_flags.screen_h);
    const float s = demo_vars.meow_sequencer;
    const float s2 = demo_vars.meow_sequencer2;

    BeginMode2D(camera_2d);
    ClearBackground(DESERT_NIGHT);
    const float y_offset = FR_rescale(s, 0.0f, 1.0f, 0.0f, STAR_CLIMB);
    const float sky_factor = FR_rescale(s, 0.5f, 1.0f, 0.0f, 1.0f);
    const float band_factor = FR_rescale(s, 0.75f, 1.0f, 0.0f, 1.0f);

    draw_stars(s, s2, y_offset);
    // Daylight veils the stars, then the sky and the dunes rise.
    // Each only once it shows (below zero its alpha clamps to nothing).
    if (sky_factor > 0.0f) DrawRectangleRec(Rectangle{0.0f, 0.0f, W, H}, Fade(WHITE, sky_factor));
    if (band_factor > 0.0f) {
        const int sky_h = static_cast<int>(FR_rescale(s, 0.75f, 1.0f, 600.0f, 240.0f));
        DrawRectangleGradientV(0, 0, FR_flags.screen_w, sky_h, Fade(SKY_TOP, band_factor * 0.6f),
                               Fade(SKY_BOTTOM, band_factor * 0.6f));
    }
    draw_dunes(sky_factor);
    if (s2 > 0.0001f) draw_title(s2);
    EndMode2D();

    FR_sort_actors();
    FR_merge_actors(0);
}

void PR_render_forest()
{
    const float W = static_cast<float>(FR_flags.screen_w);
    const float H = static_cast<float>(FR_flags.screen_h);
    ClearBackground(FOREST_GREEN);
    // The 3D camera circles the puppet as it does on the island.
    if (FR_flags.puppet >= 0 && FR_flags.puppet < FR_MAX_ACTORS)
        PR_place_orbit_camera(Vector2{actors[FR_flags.puppet].pos.x, actors[FR_flags.puppet].pos.y});
    FR_sort_actors();
    // The trees, about 250 overlapping opaque cells, laid on the processor
    // from the nearest back cost what shows of them.
    if (PR_actors_on_processor && PR_lay_merged_actors(0))
        PR_draw_laid_actors();
    else
        FR_merge_actors(0);
    DrawTextureEx(t_logo_01, Vector2{W - t_logo_01.width + 40.0f, H - t_logo_01.height}, 0.0f, 1.0f, WHITE);
    draw_ticker();
}
