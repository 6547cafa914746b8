/*
 * Draws the greetings scene one frame at a time, back to front: stars, waved actors, cloud layers,
 * a scrolling dot board, platforms, then the HUD outside the camera. The board works through
 * shared state: the scroll offset in demo_vars picks letters from the text, their glyph pixels are
 * written as brightness into smash_board_s, and the board drawing reads that grid, so letters must
 * be placed first. Late in timer 34 a closing message over television static covers the scene and
 * then shuts down like an old tube set.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "PROJECT.h"

// Twelve blanks to lead in, 34 names two blanks apart (a name's words joined
// by full stops), 24 blanks to run out.
const char credit_scrolly[] =
    "            "
    "MOTH.BAND  SNAILCORE  TAPE.WIZ  KETTLE  BADGER  NULL.SET  COPPERNIP  HALF.OWL  SPOON  CRT.DRUIDS  "
    "OCTAGHOST  WOBBLE.INC  PELICANS  RASTERHAM  FLUX.POT  TOASTR  BITBAKERY  GRAVEL  LOOPERS  VECTOR.YAK  "
    "SCANSAINTS  FUZZDIV  TEAPOT  SINE.HERD  ZP.ZOO  DOTTY  CHIP.CHOIR  MODMOOSE  NIBBLERS  GLOWWORMS  "
    "MULE.FX  BLIT.BRIG  PARSNIPS  TORTO.TRAX"
    "                        ";

namespace {

// The text's own length, whatever the scroll expects of it.
constexpr int CREDIT_CHARS = static_cast<int>(sizeof credit_scrolly) - 1;
static_assert(CREDIT_CHARS == PR_CREDIT_LENGTH, "the greetings text must be as long as the board scrolls");

// Board pixels after which the text starts over (it takes 16 per letter).
constexpr float BOARD_WRAP = 6000.0f;

// Television static, one texel per 4 x 4 cell, refilled each time it is drawn.
constexpr int STATIC_CELL = 4;
// Made on the first draw and kept between frames; id 0 means there is none yet, and a change of
// grid size replaces it.
Texture2D static_texture{};
// Room for the largest grid, 320 x 180 cells; draw_static caps the screen size it uses at 1280 x
// 720 so its fill loop can't run past the end.
Color static_pixels[(1280 / STATIC_CELL) * (720 / STATIC_CELL)];

void draw_static(float alpha)
{
    const int cw = std::min(FR_flags.screen_w, 1280) / STATIC_CELL;
    const int ch = std::min(FR_flags.screen_h, 720) / STATIC_CELL;
    if (cw <= 0 || ch <= 0) return;
    if (static_texture.id == 0 || static_texture.width != cw || static_texture.height != ch) {
        if (static_texture.id != 0) UnloadTexture(static_texture);
        Image blank = GenImageColor(cw, ch, BLACK);
        static_texture = LoadTextureFromImage(blank);
        UnloadImage(blank);
        if (static_texture.id == 0) return;
    }
    for (int i = 0; i < cw * ch; ++i) {
        const float level = 0.4f + FR_quick_rand_f(0.2f);
        static_pixels[i] = ColorFromHSV(0.0f, 0.0f, level);
    }
    // Only the first cw * ch entries are filled, packed cw to a row as the upload expects.
    // GenImageColor makes 8-bit RGBA, which matches Color byte for byte.
    UpdateTexture(static_texture, static_pixels);
    DrawTexturePro(static_texture, Rectangle{0.0f, 0.0f, static_cast<float>(cw), static_cast<float>(ch)},
                   Rectangle{0.0f, 0.0f, static_cast<float>(cw * STATIC_CELL), static_cast<float>(ch * STATIC_CELL)},
                   Vector2{0.0f, 0.0f}, 0.0f, Fade(WHITE, alpha));
}

void draw_stars()
{
    const float t6 = static_cast<float>(timer[6].acc);
    for (const Vector4& s : stars) {
        const float alpha = FR_norm_f(s.y, 256.0f, 0.0f);
        if (alpha <= 0.0f) continue;
        // s.w offsets the phase, so stars pulse out of step by 0.05 around their own scale s.z;
        // taking off half the scaled width keeps each pulse centred.
        const float scale = s.z + 0.05f * std::sin((t6 + s.w) * DEG2RAD);
        const float half = t_star.width * scale * 0.5f;
        const Color c = Fade(WHITE, alpha);
        DrawTextureEx(t_star, Vector2{s.x - half, s.y - half}, 0.0f, scale, c);
        DrawTextureEx(t_star, Vector2{s.x - half + 2072.0f, s.y - half}, 0.0f, scale, c);
    }
}

void draw_clouds()
{
    Color c{78, 86, 201, 255};
    if (demo_vars.smash_glory > 0.0f) c = FR_blend_colors(c, Color{255, 161, 0, 255}, demo_vars.smash_glory);
    // Later layers are larger and higher, and overlap earlier ones: layer 1 has scale 1 at y 380,
    // layer 4 scale 2.5 at y 80. Four copies lie edge to edge in each.
    for (int j = 1; j <= 4; ++j) {
        const float scale = (j + 1) / 2.0f;
        const float y = 400.0f - 20.0f * j * j;
        for (int i = 0; i < 4; ++i) {
            const float x = i * scale * t_smash_clouds.width - demo_vars.smash_layers[j] - 1000.0f;
            DrawTextureEx(t_smash_clouds, Vector2{x, y}, 0.0f, scale, c);
        }
    }
}

// The letters under the board's window light its dots.
void place_letters()
{
    // Letters are 16 board pixels apart, so at offset 100 q is 6 and letters 5 to 14 are tried;
    // PR_board_letter drops the columns that fall outside.
    const int q = static_cast<int>(demo_vars.smash_board_x / 16.0f);
    const int first = std::max(0, q - 1);
    const int last = first + 9;
    for (int p = first; p <= last && p < CREDIT_CHARS; ++p)
        PR_board_letter(static_cast<unsigned char>(credit_scrolly[p]), demo_vars.smash_board_x, p);
    // Resetting after the loop lets this frame finish with the old offset; the next call starts at
    // the leading blanks.
    if (demo_vars.smash_board_x > BOARD_WRAP) demo_vars.smash_board_x = 0.0f;
}

void draw_board()
{
    const float lift = FR_rescale_clip(camera_2d.zoom, 1.0f, 2.0f, 0.0f, 200.0f) - 100.0f;
    const Color lit{77, 167, 200, 255};
    for (int r = 0; r < PR_BOARD_ROWS; ++r) {
        for (int i = 0; i < PR_BOARD_COLUMNS; ++i) {
            // Depth varies by column, not row, so the board ripples like a curtain, 100 either
            // way. At frequency 1 a full wave spans 128 columns.
            const float d = demo_vars.smash_board_depth +
                            100.0f * std::sin((i * demo_vars.smash_board_freq * 2.8125f + demo_vars.smash_board_angle) *
                                              DEG2RAD);
            const float size = FR_rescale(d, 0.0f, 500.0f, 10.0f, 0.1f);
            Vector2 pos = PR_projection(board_points[i][r].x, board_points[i][r].y, d);
            pos.y += lift;
            const float a = FR_rescale(d, -200.0f, 0.0f, 0.3f, 0.1f);
            const float v = demo_vars.smash_board_s[i][r];
            // Nearer dots are more opaque, and lit ones add up to 0.5: at depth 0 an unlit dot has
            // alpha 0.1, a fully lit one 0.6.
            const Color c = v > 0.0f ? Fade(lit, a + 0.5f * v) : Fade(WHITE, a);
            DrawTextureEx(t_segment, pos, 0.0f, size / 65.0f, c);
        }
    }
}

void draw_platforms()
{
    DrawTextureEx(t_platform_l, Vector2{platforms[0].x, 560.0f}, 0.0f, 3.0f, WHITE);
    for (int k = 1; k <= 2; ++k)
        DrawTextureEx(t_platform_s, Vector2{platforms[k].x, 560.0f - platforms[k].y}, 0.0f, 3.0f, WHITE);
}

}  // namespace

void PR_render_greetz()
{
    BeginMode2D(camera_2d);
    ClearBackground(Color{24, 27, 78, 255});
    draw_stars();

    // Sorting comes before both merge calls. Group 1 merges inside the camera and wave shader,
    // behind the clouds; group 0 waits until the camera has ended.
    FR_sort_actors();
    const float wave_values[6] = {15.0f, 15.0f, 40.0f, 40.0f, 8.0f, 8.0f};
    PR_set_wave_values(wave_values);
    BeginShaderMode(wave);
    FR_merge_actors(1);
    EndShaderMode();

    draw_clouds();
    place_letters();
    draw_board();
    draw_platforms();
    EndMode2D();

    FR_merge_actors(0);
    PR_draw_smash_hud();

    const float t34 = static_cast<float>(timer[34].acc);
    // The message fades in over counts 16000 to 16800. The second factor stays at 1 or more until
    // 18000, which holds off the shutdown, then falls to 0 within 60 counts.
    if (!PR_flags.GAME_ONLY && t34 > 16000.0f) {
        FR_flags.quake_duration = 0;
        PR_render_final_message(FR_rescale(t34, 16000.0f, 16800.0f, 0.0f, 1.0f),
                                FR_rescale(t34, 18000.0f, 18060.0f, 1.0f, 0.0f));
    }
}

void PR_board_letter(int letter, float offset, int position)
{
    const unsigned char* glyph = PR_scroll_glyph(letter);
    if (!glyph) return;
    for (int i = 0; i < PR_GLYPH_H; ++i) {
        for (int c = 0; c < PR_GLYPH_W; ++c) {
            const unsigned char a = glyph[i * PR_GLYPH_W + c];
            // Blank pixels are skipped, not written as 0, so the dot keeps its earlier brightness.
            if (a == 0) continue;
            // Truncated toward zero, so a pixel just left of column 0 still lands on it.
            const int col = static_cast<int>(16.0f * position + c - offset);
            if (col < 0 || col >= PR_BOARD_COLUMNS) continue;
            // Glyph row 0 lands on board row 1, so PR_GLYPH_H must stay below PR_BOARD_ROWS.
            demo_vars.smash_board_s[col][i + 1] = a / 255.0f;
        }
    }
}

void PR_render_final_message(float factor, float blip)
{
    const int W = FR_flags.screen_w, H = FR_flags.screen_h;
    draw_static(factor);
    // Text waits for the static to be half in: factor 0.75 gives it alpha 0.5.
    if (factor >= 0.5f) {
        const float a = (factor - 0.5f) * 2.0f;
        FR_justify_text("WITH LOVE FROM GLIM", H * 0.4f, font_3, Fade(Color{255, 161, 0, 255}, a), 8.0f, 8);
        FR_justify_text("SEE YOU NEXT MISSION", H * 0.5f, font_3, Fade(WHITE, a), 6.0f, 6);
        FR_justify_text("P.S. THE GAME IS PLAYABLE", H * 0.65f, font_3, Fade(WHITE, a), 4.0f, 4);
    }
    if (blip >= 1.0f) return;

    const float hw = static_cast<float>(W / 2), hh = static_cast<float>(H / 2);
    // Black hides the static and text drawn above, leaving just the closing picture.
    DrawRectangle(0, 0, W, H, BLACK);
    if (blip < 0.5f) {
        // The last line shrinks to the centre, thickening and brightening.
        const float L = FR_rescale(blip, 0.0f, 0.5f, 0.0f, hw);
        // At blip 0.25 on a 1280-wide screen the line runs from x 320 to 960, 20 thick.
        const float thick = FR_rescale(blip, 0.0f, 0.5f, 32.0f, 8.0f);
        const float level = FR_rescale(blip, 0.0f, 0.5f, 1.0f, 0.5f);
        DrawLineEx(Vector2{hw - L, hh}, Vector2{hw + L, hh}, thick, ColorFromHSV(0.0f, 0.0f, level));
        return;
    }
    // The picture closes to a band between two bright lines.
    const float half = FR_rescale(blip, 0.5f, 1.0f, 0.0f, H / 2.0f);
    const float band = FR_rescale(blip, 0.5f, 1.0f, 0.0f, static_cast<float>(H));
    // Clipping closes the picture without squashing it: at blip 0.75 and height 720, rows 180 to
    // 540 remain. The clip must end before the edge lines, which straddle its border.
    BeginScissorMode(0, static_cast<int>(H / 2.0f - half), W, static_cast<int>(band));
    draw_static(1.0f);
    EndScissorMode();
    const Color edge = ColorFromHSV(0.0f, 0.0f, 0.8f);
    DrawLineEx(Vector2{0.0f, H / 2.0f - half}, Vector2{static_cast<float>(W), H / 2.0f - half}, 8.0f, edge);
    DrawLineEx(Vector2{0.0f, H / 2.0f + half}, Vector2{static_cast<float>(W), H / 2.0f + half}, 8.0f, edge);
}

void PR_render_message(int msg)
{
    if (msg != 0) return;
    FR_justify_text("A FEW WEEKS LATER...", FR_flags.screen_h * 0.4f, font_3, WHITE, 6.0f, 6);
}
