#include <algorithm>
#include <cmath>

#include "PROJECT.h"

PR_spectrum_struct spectrum;
int raw_logo[PR_LOGO_W][PR_LOGO_H];
Texture2D t_zorb_logo;

namespace {

// The makers' logo boxes ripple through this palette: light blue down to dark
// at index 9 and back.
constexpr int band_count = 18;
const Color bands[band_count] = {
    {0, 167, 245, 255}, {0, 150, 233, 255}, {0, 133, 221, 255}, {0, 117, 210, 255}, {0, 100, 198, 255},
    {0, 84, 187, 255},  {0, 67, 175, 255},  {0, 50, 163, 255},  {0, 34, 152, 255},  {0, 17, 140, 255},
    {0, 34, 152, 255},  {0, 50, 163, 255},  {0, 67, 175, 255},  {0, 84, 187, 255},  {0, 100, 198, 255},
    {0, 117, 210, 255}, {0, 133, 221, 255}, {0, 150, 233, 255},
};
constexpr int box_x[4] = {351, 496, 644, 791};
constexpr int box_layers = 10;

// The soft brush, levels 0..3, and the alpha of each level.
constexpr int blob[7][7] = {
    {1, 2, 3, 3, 3, 2, 1}, {2, 3, 3, 3, 3, 3, 2}, {3, 3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3, 3},
    {3, 3, 3, 3, 3, 3, 3}, {2, 3, 3, 3, 3, 3, 2}, {1, 2, 3, 3, 3, 2, 1},
};
constexpr unsigned char level_alpha[4] = {0, 72, 150, 255};

// The logo's strokes (start x, y, end x, y), on the lattice x = 3 mod 4. Two
// full-width rules drawn from their outer ends toward the middle, then the
// title in block letters between rows 11 and 31; each stroke grows from its
// start as the logo writes itself.
constexpr int strokes[PR_LOGO_STROKES][4] = {
    // The rules.
    {3, 3, 123, 3}, {235, 3, 117, 3}, {235, 39, 117, 39}, {3, 39, 123, 39},
    // Z
    {11, 11, 35, 11}, {31, 11, 11, 31}, {11, 31, 35, 31}, {19, 21, 27, 21},
    // O, with two cut corners
    {47, 11, 67, 11}, {67, 11, 67, 27}, {67, 27, 63, 31}, {63, 31, 43, 31}, {43, 31, 43, 15}, {43, 15, 47, 11},
    // R
    {75, 31, 75, 11}, {75, 11, 95, 11}, {95, 11, 99, 15}, {99, 15, 99, 19}, {99, 19, 95, 23}, {95, 23, 75, 23},
    {91, 23, 99, 31},
    // B
    {107, 31, 107, 11}, {107, 11, 127, 11}, {127, 11, 131, 15}, {131, 15, 131, 17}, {131, 17, 127, 21},
    {127, 21, 107, 21}, {127, 21, 131, 25}, {131, 25, 131, 27}, {131, 27, 127, 31}, {127, 31, 107, 31},
    // L
    {139, 11, 139, 31}, {139, 31, 163, 31},
    // A
    {171, 31, 171, 15}, {171, 15, 175, 11}, {175, 11, 191, 11}, {191, 11, 195, 15}, {195, 15, 195, 31},
    {171, 23, 195, 23},
    // X
    {207, 11, 227, 31}, {227, 11, 207, 31},
};

int sign(int v)
{
    return (v > 0) - (v < 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// The spectrum

void FR_spectrum_precalc(PR_spectrum_struct* s)
{
    if (!s) return;
    const int n = std::clamp(s->nodes, 2, PR_SPECTRUM_STOPS);
    int a = 0;
    for (int i = 0; i < n; ++i) {
        // The segment from stop i to the next; the last stop begins none.
        if (i + 1 < n) {
            const int b = std::min(2 * s->pos[i + 1], 100);
            for (; a <= b; ++a) s->help[a] = i;
        }
        s->zto[i] = s->pos[i] * 0.02f;
        if (i > 0 && i < n - 1) s->zto[i] += 0.01f;
    }
    s->zto[n - 1] = 1.0f;
}

Color FR_spectrum_gradient(PR_spectrum_struct* s, float banding, float zero_to_one)
{
    if (!s) return BLACK;
    double z = zero_to_one >= 1.0f ? 1.0 : zero_to_one < 0.0f ? 0.0 : zero_to_one;
    if (banding > 1.0f) z -= std::fmod(z, 1.0 / (banding - 1.0));
    const int last = std::clamp(s->nodes, 2, PR_SPECTRUM_STOPS) - 2;
    const int k = std::clamp(static_cast<int>(100.0 * z), 0, 100);
    const int at = std::clamp(s->help[k], 0, last);
    const float f = FR_norm_f(static_cast<float>(z), s->zto[at], s->zto[at + 1]);
    const Color c0 = s->band[at], c1 = s->band[at + 1];
    const auto mix = [f](unsigned char from, unsigned char to) {
        return static_cast<unsigned char>(static_cast<int>((to - from) * f + from) & 0xff);
    };
    return Color{mix(c0.r, c1.r), mix(c0.g, c1.g), mix(c0.b, c1.b), 255};
}

// ---------------------------------------------------------------------------
// The game's logo

void gen_logo_line(int s_x, int s_y, int e_x, int e_y, float zto)
{
    const int dx = std::abs(e_x - s_x), dy = std::abs(e_y - s_y);
    const float dist = static_cast<float>(std::max(dx, dy)) * zto;
    const int step_x = sign(e_x - s_x), step_y = sign(e_y - s_y);
    int x = s_x, y = s_y;
    for (int k = 0; static_cast<float>(k) <= dist; ++k) {
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) {
                const int cx = x + i - 3, cy = y + j - 3;
                if (cx < 0 || cy < 0 || cx >= PR_LOGO_W || cy >= PR_LOGO_H) continue;
                raw_logo[cx][cy] = std::max(raw_logo[cx][cy], blob[i][j]);
            }
        x += step_x;
        y += step_y;
    }
}

void gen_logo(float sequencer, bool init)
{
    Image picture = GenImageColor(PR_LOGO_W, PR_LOGO_H - 1, Color{0, 0, 0, 0});
    for (auto& column : raw_logo)
        for (int& cell : column) cell = 0;
    for (const auto& s : strokes) gen_logo_line(s[0], s[1], s[2], s[3], sequencer);
    for (int x = 0; x < PR_LOGO_W; ++x)
        for (int y = 0; y < PR_LOGO_H - 1; ++y) {
            const int v = raw_logo[x][y];
            if (v <= 0) continue;
            Color c = FR_spectrum_gradient(&spectrum, 0.0f, static_cast<float>(y) / PR_LOGO_H);
            c.a = level_alpha[std::min(v, 3)];
            ImageDrawPixel(&picture, x, y, c);
        }
    if (!IsWindowReady()) {
        // No window, no texture: the brush grid alone is built.
        UnloadImage(picture);
        return;
    }
    if (init || t_zorb_logo.id == 0) {
        // Made once per set-up: an older logo is let go first.
        if (t_zorb_logo.id != 0) UnloadTexture(t_zorb_logo);
        t_zorb_logo = LoadTextureFromImage(picture);
    } else {
        Color* pixels = LoadImageColors(picture);
        UpdateTexture(t_zorb_logo, pixels);
        UnloadImageColors(pixels);
    }
    UnloadImage(picture);
}

// ---------------------------------------------------------------------------
// The makers' logo channel

void PR_render_glim_logo()
{
    ClearBackground(Color{20, 28, 48, 255});
    // The prologue's lines show over the bare background.
    if (demo_vars.boot_stage <= 0) return;
    const int t0 = timer[0].acc;
    for (int x : box_x)
        for (int k = 0; k < box_layers; ++k)
            DrawTexturePro(t_glim_band, Rectangle{100.0f * k, 0.0f, 69.0f, 91.0f},
                           Rectangle{static_cast<float>(x), 240.0f, 138.0f, 182.0f}, Vector2{0.0f, 0.0f}, 0.0f,
                           bands[std::abs(t0 - k) % band_count]);
    DrawTextureEx(t_glim, Vector2{FR_flags.screen_w * 0.5f - t_glim.width, 200.0f}, 0.0f, 2.0f, WHITE);
}
