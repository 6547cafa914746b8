// The opening channels built from letters and the music's waveform, composed
// for real: the introduction's lines gathering where the script puts them and
// its bar and cuts, the scroller's letters of squares on the glow grid and the
// trace that follows the audio tap, and the spiral tunnel's rings.
#include <cmath>
#include <cstring>
#include <string>

#include "gfx_support.h"
#include "log_capture.h"
#include "support.h"
#include "stack_offsets.h"

namespace {

constexpr float PI_F = 3.14159265f;

bool white(Color c)
{
    return c.r > 225 && c.g > 225 && c.b > 225;
}

Rectangle box_around(float x, float y, float half_w, float half_h)
{
    return Rectangle{x - half_w, y - half_h, 2.0f * half_w, 2.0f * half_h};
}

void fill_tap(float (*wave)(int))
{
    for (int k = 0; k < PR_TAP_LENGTH; ++k) tap_rebuff[0][k] = wave(k);
}

class ScrollChannels : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx_load_picture_passes();
        FR_seed_rand(5);
        t_segment = gfx_entry_texture(STACK_T_SEGMENT);
        t_brush = gfx_entry_texture(STACK_T_BRUSH);
        font_3 = gfx_entry_font(STACK_5X_TV);
        i_scrolly_font = gfx_entry_image(STACK_I_SCROLLY_FONT);
        i_intro_font = gfx_entry_image(STACK_5X_TV);
        ASSERT_GT(t_segment.id, 0u);
        ASSERT_GT(t_brush.id, 0u);
        ASSERT_TRUE(IsImageValid(i_scrolly_font));
        ASSERT_TRUE(IsImageValid(i_intro_font));
        PR_forget_scroll_glyphs();
        PR_forget_brush_strokes();

        gfx_quiet_picture();
        PR_init_captions();
        PR_init_embers();
        PR_set_2d_camera();
        for (int i = 0; i < FR_MAX_ACTORS; ++i) actors[i].active = snapshot[i].active = false;
        for (int i = 0; i < PR_MAX_LINES; ++i) PR_line[i] = PR_line_struct{};
        std::memset(demo_vars.intro_str, 0, sizeof demo_vars.intro_str);
        std::memset(demo_vars.intro_alpha, 0, sizeof demo_vars.intro_alpha);
        std::memset(demo_vars.scrolly_grid, 0, sizeof demo_vars.scrolly_grid);
        for (auto& row : tap_rebuff)
            for (auto& v : row) v = 0.0f;
        timer[6].acc = timer[12].acc = timer[66].acc = 0;
        PR_update_shaders();  // the fog's and the wave's values, as each tick sets them
    }
    void TearDown() override
    {
        for (Texture2D* t : {&t_segment, &t_brush}) {
            UnloadTexture(*t);
            *t = Texture2D{};
        }
        UnloadFont(font_3);
        font_3 = Font{};
        for (Image* img : {&i_scrolly_font, &i_intro_font}) {
            UnloadImage(*img);
            *img = Image{};
        }
        PR_forget_scroll_glyphs();
        for (auto& row : tap_rebuff)
            for (auto& v : row) v = 0.0f;
        PR_flags.demo_stage = 0;
    }
    static Image frame(const char* name) { return gfx_compose_frame(std::string("scroll_") + name); }
    static Rectangle screen() { return Rectangle{0.0f, 0.0f, 1280.0f, 720.0f}; }

    // The scroller at rest: no rings turning, no letter wave, the trace lifted
    // by nothing, the text at its first letter.
    static void scroller_at_rest()
    {
        PR_flags.demo_stage = 5;
        PR_demo_struct& d = demo_vars;
        d.scrolly_x = 0.0f;
        d.scrolly_e_angle = 0.0f;
        d.scrolly_e_amp = 140.0f;
        d.scrolly_t_angle = 0.0f;
        d.scrolly_t_amp = 9.0f;
        d.scrolly_t_freq = 3.0f;
        d.scrolly_gate_angle = 0.0f;
        d.scrolly_gate_wobble = 0.0f;
    }
    // The tunnel as plain circles: no wander, no twist, no waveform.
    static void tunnel_of_circles()
    {
        PR_flags.demo_stage = 6;
        PR_demo_struct& d = demo_vars;
        d.tunnel_w_amp = d.tunnel_w_freq = d.tunnel_w_angle = 0.0f;
        d.tunnel_d_base = 100.0f;
        d.tunnel_d_amp = 10.0f;
        d.tunnel_s_amp = 0.0f;
        d.tunnel_s_thick = 6.0f;
        d.tunnel_p_factor = 0.0f;
    }
};

// ---- Stage 1 ----

TEST_F(ScrollChannels, IntroductionLinesGatherWhereTheScriptPutsThem)
{
    PR_flags.demo_stage = 1;
    demo_vars.intro_stage = 2;  // lines 0, 1 and 2 on screen
    const Vector2 home[3] = {{120.0f, 220.0f}, {60.0f, 280.0f}, {96.0f, 340.0f}};
    // Line 0 whole and gathered; line 1 whole but its letters still specks at
    // alpha 0; line 2 shown up to its sixth letter.
    demo_vars.intro_str[0] = 22;
    demo_vars.intro_str[1] = 25;
    demo_vars.intro_str[2] = 6;
    for (int i = 0; i < 32; ++i) demo_vars.intro_alpha[0][i] = demo_vars.intro_alpha[2][i] = 1.0f;
    Image shot = frame("intro_lines");

    // The fog is grey: nothing white but the gathered letters.
    EXPECT_EQ(gfx_count(shot, Rectangle{0, 0, 1280, 190}, white), 0);
    EXPECT_EQ(gfx_count(shot, Rectangle{0, 250, 1280, 60}, white), 0) << "line 1 is not gathered yet";
    EXPECT_EQ(gfx_count(shot, Rectangle{0, 370, 1280, 350}, white), 0);
    for (int k : {0, 2}) {
        const char* text = PR_demo_struct::intro_strings[k];
        const int shown = demo_vars.intro_str[k];
        for (int i = 0; i < static_cast<int>(std::strlen(text)); ++i) {
            const int ink = gfx_count(shot, box_around(home[k].x + 48.0f * i, home[k].y, 23, 20), white);
            if (i >= shown || text[i] == ' ') EXPECT_EQ(ink, 0) << "line " << k << " letter " << i;
            else EXPECT_GT(ink, 20) << "line " << k << " letter " << i << " '" << text[i] << "'";
        }
    }
    UnloadImage(shot);
}

TEST_F(ScrollChannels, IntroductionBarGlowsAndTheCutsShowWhileLive)
{
    PR_flags.demo_stage = 1;
    FR_flags.pixel_size = 2;
    demo_vars.intro_stage = 12;
    PR_line_struct& bar = PR_line[0];
    bar.color = Color{255, 161, 0, 255};
    bar._start = Vector2{900.0f, 350.0f};
    bar._end = Vector2{300.0f, 350.0f};
    bar.blend = 1.0f;
    bar.radius = 3.0f;
    bar.mode = 1;
    PR_line_struct& cut = PR_line[1];
    cut = PR_line_struct{WHITE, Vector2{400.0f, 100.0f}, Vector2{500.0f, 200.0f}, 45.0f, 150.0f, 1.0f, 3.0f, 2};
    PR_line[2] = cut;  // spent: not drawn
    PR_line[2]._start = Vector2{700.0f, 500.0f};
    PR_line[2]._end = Vector2{800.0f, 600.0f};
    PR_line[2].blend = 0.0f;
    auto orange = [](Color c) { return c.r > 200 && c.g > 110 && c.g < 200 && c.b < 90; };

    Image shot = frame("intro_bar");
    EXPECT_GT(gfx_count(shot, Rectangle{310, 346, 580, 9}, orange), 580 * 2);
    EXPECT_EQ(gfx_count(shot, Rectangle{0, 0, 1280, 330}, orange), 0);
    EXPECT_EQ(gfx_count(shot, Rectangle{920, 340, 360, 20}, orange), 0);
    EXPECT_GT(gfx_count(shot, Rectangle{440, 140, 20, 20}, white), 10);
    EXPECT_EQ(gfx_count(shot, Rectangle{700, 500, 100, 100}, white), 0);
    UnloadImage(shot);

    // In the last step the bar is no longer drawn; the cuts still are.
    demo_vars.intro_stage = 13;
    shot = frame("intro_crumble");
    EXPECT_EQ(gfx_count(shot, screen(), orange), 0);
    EXPECT_GT(gfx_count(shot, Rectangle{440, 140, 20, 20}, white), 10);
    UnloadImage(shot);
}

TEST_F(ScrollChannels, UnreadableLetterImagesAreLoggedOnceAndSkipped)
{
    UnloadImage(i_intro_font);
    i_intro_font = Image{};
    UnloadImage(i_scrolly_font);
    i_scrolly_font = Image{};
    PR_forget_scroll_glyphs();
    actors[3].blend = 1.0f;
    LogCapture logs;
    BeginTextureMode(target);
    for (int n = 0; n < 3; ++n) {
        PR_intro_letter(false, 3, 'A', 100.0f, 100.0f, WHITE);
        PR_scrolly_letter('A', 100.0f, 100.0f, WHITE);
        PR_asploded_letter('A', 100.0f, 100.0f, 0.0f, 1.5f, 5.0f, 0.03f, 0.1f, 3.0f, 1.0f, WHITE);
    }
    EndTextureMode();
    int intro_lines = 0, scroll_lines = 0;
    for (const std::string& l : logs.lines()) {
        intro_lines += l.find("i_intro_font") != std::string::npos;
        scroll_lines += l.find("i_scrolly_font") != std::string::npos;
    }
    EXPECT_EQ(intro_lines, 1);
    EXPECT_EQ(scroll_lines, 1);
    bool marked = false;
    for (auto& column : demo_vars.scrolly_expo)
        for (bool m : column) marked = marked || m;
    EXPECT_FALSE(marked);
}

TEST_F(ScrollChannels, IntroLetterBlocksFollowTheFontAndTheActorsBlend)
{
    // 'T' of the 5x5 font: a full top row and the middle column below it.
    actors[3].blend = 1.0f;
    i_screencap = GenImageColor(64, 64, BLACK);
    PR_intro_letter(true, 3, 'T', 2.0f, 2.0f, WHITE);
    auto lit = [&](int col, int row) { return gfx_pixel(i_screencap, 2 + 6 * col + 3, 2 + 6 * row + 3).r > 200; };
    for (int col = 0; col < 5; ++col) EXPECT_TRUE(lit(col, 0)) << col;
    for (int row = 1; row < 5; ++row) {
        EXPECT_TRUE(lit(2, row)) << row;
        EXPECT_FALSE(lit(0, row)) << row;
        EXPECT_FALSE(lit(4, row)) << row;
    }
    // A faded actor draws its letter faded.
    UnloadImage(i_screencap);
    i_screencap = GenImageColor(64, 64, BLACK);
    actors[3].blend = 0.0f;
    PR_intro_letter(true, 3, 'T', 2.0f, 2.0f, WHITE);
    EXPECT_EQ(gfx_pixel(i_screencap, 5, 5).a, 0);
    UnloadImage(i_screencap);
    i_screencap = Image{};
}

// ---- Stage 5 ----

TEST_F(ScrollChannels, ScrollTextIsTheFullTable)
{
    const std::string text = scrolly[0];
    EXPECT_EQ(text.size(), 398u);
    EXPECT_EQ(text.rfind("SOMEHOW ", std::string::npos), 290u);
    EXPECT_EQ(text.find_first_not_of('.', 298), std::string::npos);
    EXPECT_EQ(text.substr(0, 19), "SCROLLIES ARE LOVE ");
}

// Each square of a letter sent as one quad gives the pixels of the library's
// two, at every turn of the squares (timer 66 sets it) and glow, round discs
// included where the library draws them.
TEST_F(ScrollChannels, ScrollLetterSquaresAsOneQuadAreTheLibrarysSquares)
{
    PR_demo_struct& d = demo_vars;
    d.scrolly_t_amp = 9.0f;
    d.scrolly_t_freq = 3.0f;
    for (int cx = 0; cx < 160; ++cx)
        for (int cy = 0; cy < 90; ++cy) d.scrolly_grid[cx][cy] = static_cast<float>((cx * 7 + cy * 13) % 100);
    RenderTexture2D rt = LoadRenderTexture(1280, 720);
    int lit = 0;
    for (int acc : {0, 1, 7, 29, 44, 61, 89}) {
        timer[66].acc = acc;
        d.scrolly_t_angle = 3.0f * static_cast<float>(acc);
        const auto letters = [] {
            ClearBackground(BLACK);
            PR_scrolly_letter('W', 130.0f, 260.0f, WHITE);
            PR_scrolly_letter('@', 620.0f, 300.0f, Color{255, 200, 90, 255});
        };
        PR_letter_squares_as_quads = false;
        Image library = gfx_draw_upright(rt, BLACK, letters);
        PR_letter_squares_as_quads = true;
        Image one_quad = gfx_draw_upright(rt, BLACK, letters);
        int differ = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                const Color a = gfx_pixel(library, x, y), b = gfx_pixel(one_quad, x, y);
                differ += a.r != b.r || a.g != b.g || a.b != b.b;
                lit += a.r > 0;
            }
        EXPECT_EQ(differ, 0) << "turn from timer " << acc;
        UnloadImage(library);
        UnloadImage(one_quad);
    }
    EXPECT_GT(lit, 20000) << "letters drawn";
    UnloadRenderTexture(rt);
}

TEST_F(ScrollChannels, ScrollLetterSquaresCoverTheGlyphsCells)
{
    PR_demo_struct& d = demo_vars;
    d.scrolly_t_amp = 0.0f;  // no wave: the cells follow the glyph exactly
    d.scrolly_t_freq = 3.0f;
    d.scrolly_t_angle = 0.0f;
    const unsigned char* glyph = PR_scroll_glyph('E');
    ASSERT_NE(glyph, nullptr);
    struct Case {
        float x, y;
    };
    // Whole on the grid; cut by the right edge (cells past column 159 skipped);
    // cut by the top edge.
    for (const Case& c : {Case{400.0f, 300.0f}, Case{1200.0f, 300.0f}, Case{400.0f, -60.0f}}) {
        std::memset(d.scrolly_expo, 0, sizeof d.scrolly_expo);
        BeginTextureMode(target);
        PR_scrolly_letter('E', c.x, c.y, WHITE);
        EndTextureMode();
        const int s_x = static_cast<int>(c.x * 0.125f), s_y = static_cast<int>(c.y * 0.125f);
        for (int cx = 0; cx < 160; ++cx)
            for (int cy = 0; cy < 90; ++cy) {
                const int col = (cx - s_x) / 2, row = (cy - s_y) / 2;
                const bool inside = cx >= s_x && cy >= s_y && col < PR_GLYPH_W && row < PR_GLYPH_H;
                // A pixel whose first square is off the grid draws none of its squares.
                const bool first_on = s_y + 2 * row >= 0;
                const bool ink = inside && first_on && glyph[row * PR_GLYPH_W + col] > 0;
                ASSERT_EQ(d.scrolly_expo[cx][cy], ink) << "letter at " << c.x << "," << c.y << " cell " << cx << ","
                                                      << cy;
            }
    }
    // With the wave each column is lowered by sin(column * freq) * amp.
    d.scrolly_t_amp = 9.0f;
    std::memset(d.scrolly_expo, 0, sizeof d.scrolly_expo);
    BeginTextureMode(target);
    PR_scrolly_letter('E', 400.0f, 300.0f, WHITE);
    EndTextureMode();
    for (int cx = 50; cx < 80; ++cx) {
        int top = -1, top_flat = -1;
        for (int cy = 0; cy < 90 && top < 0; ++cy)
            if (d.scrolly_expo[cx][cy]) top = cy;
        const int col = (cx - 50) / 2;
        for (int row = 0; row < PR_GLYPH_H && top_flat < 0; ++row)
            if (glyph[row * PR_GLYPH_W + col] > 0) top_flat = 37 + 2 * row;
        if (top_flat < 0) continue;
        const int lowered = static_cast<int>(top_flat + std::sin(cx * 3.0f * DEG2RAD) * 9.0f);
        EXPECT_NEAR(top, lowered, 1) << "column " << cx;
    }
}

TEST_F(ScrollChannels, GlowGridLightsTheLetters)
{
    scroller_at_rest();
    // Dark grid: the squares show only faintly.
    Image dark = frame("scroller_dark");
    // Letters 0..4 ("SCROL") cover x 0..1270, y 296..400 with the wave.
    const Rectangle letters{0, 220, 1280, 260};
    const int dim = gfx_count(dark, letters, white);
    // The grid lit everywhere: the squares at full white.
    for (auto& column : demo_vars.scrolly_grid)
        for (float& cell : column) cell = 150.0f;
    Image lit = frame("scroller_lit");
    const int bright = gfx_count(lit, letters, white);
    EXPECT_GT(bright, 2000);
    EXPECT_GT(bright, 5 * dim + 1000);
    // Only where the letters are: the top and bottom stay as they were.
    EXPECT_EQ(gfx_count(lit, Rectangle{0, 0, 1280, 150}, white), gfx_count(dark, Rectangle{0, 0, 1280, 150}, white));
    // Each lit cell that holds a square was marked for the sparks.
    int marked = 0;
    for (auto& column : demo_vars.scrolly_expo)
        for (bool m : column) marked += m;
    EXPECT_GT(marked, 300);
    UnloadImage(dark);
    UnloadImage(lit);
}

TEST_F(ScrollChannels, TraceFollowsTheMusic)
{
    scroller_at_rest();
    // The music far below: the trace is off the picture.
    fill_tap([](int) { return 1.0f; });
    Image quiet = frame("trace_off");
    // A slow sine of amplitude 0.15: the trace swings 99 pixels about the middle.
    fill_tap([](int k) { return 0.15f * std::sin(k * 2.0f * PI_F / 80.0f); });
    Image sine = frame("trace_sine");
    // The trace only brightens: find, in each probed column, the row that
    // gained most and compare it with where the waveform puts the line.
    for (int j = 10; j < 310; j += 7) {
        const int x = 4 * j + 2;
        int best_y = -1, best_gain = 0;
        for (int y = 200; y < 520; ++y) {
            const Color a = gfx_pixel(quiet, x, y), b = gfx_pixel(sine, x, y);
            const int gain = (b.r + b.g + b.b) - (a.r + a.g + a.b);
            if (gain > best_gain) {
                best_gain = gain;
                best_y = y;
            }
        }
        const float s0 = tap_rebuff[0][j], s1 = tap_rebuff[0][j + 1];
        const float expected = 360.0f + 660.0f * (s0 + s1) * 0.5f;
        EXPECT_GT(best_gain, 30) << "column " << x;
        EXPECT_NEAR(best_y, expected, 16.0f) << "column " << x;
    }
    // The trace is lifted by sin(scrolly_e_angle) * scrolly_e_amp.
    demo_vars.scrolly_e_angle = 90.0f;
    fill_tap([](int) { return 0.0f; });
    Image lifted = frame("trace_lifted");
    int gain_at_500 = 0, gain_at_360 = 0;
    for (int x = 40; x < 1200; x += 10) {
        auto gain = [&](int y) {
            const Color a = gfx_pixel(quiet, x, y), b = gfx_pixel(lifted, x, y);
            return (b.r + b.g + b.b) - (a.r + a.g + a.b);
        };
        gain_at_500 += gain(500) > 30;
        gain_at_360 += gain(360) > 30;
    }
    EXPECT_GT(gain_at_500, 100);
    EXPECT_LT(gain_at_360, 10);
    UnloadImage(quiet);
    UnloadImage(sine);
    UnloadImage(lifted);
}

// ---- Stage 6 ----

TEST_F(ScrollChannels, SpiralRingsOverTheDarkPurple)
{
    tunnel_of_circles();
    Image shot = frame("spiral_circles");
    auto background = [](Color c) { return std::abs(c.r - 68) < 4 && std::abs(c.g - 40) < 4 && std::abs(c.b - 87) < 4; };
    // Corners and centre show the background; the rings lie between radius
    // 100 and 290.
    for (Rectangle r : {Rectangle{0, 0, 200, 200}, Rectangle{1080, 520, 200, 200}, box_around(640, 360, 65, 65)})
        EXPECT_EQ(gfx_count(shot, r, background), static_cast<int>(r.width * r.height));
    int off_ring = 0;
    for (int i = 0; i < 20; ++i) {
        const float R = 100.0f + 10.0f * i;
        // Mid-way along the one-degree segments (their joints may leave a pixel out).
        for (float a = 0.5f; a < 360.0f; a += 15.0f) {
            const Color on = gfx_pixel(shot, static_cast<int>(std::lround(640 + R * std::sin(a * DEG2RAD))),
                                       static_cast<int>(std::lround(360 - R * std::cos(a * DEG2RAD))));
            off_ring += background(on);
        }
    }
    EXPECT_EQ(off_ring, 0);
    // The rainbow: red at the top, green a third of the way round, blue at two
    // thirds, on the outermost ring (alpha 0.45).
    auto on_outer = [&](float a) {
        return gfx_pixel(shot, static_cast<int>(640 + 290 * std::sin(a * DEG2RAD)),
                         static_cast<int>(360 - 290 * std::cos(a * DEG2RAD)));
    };
    const Color red = on_outer(2.5f), green = on_outer(122.5f), blue = on_outer(242.5f);
    EXPECT_TRUE(red.r > red.g + 60 && red.r > red.b + 40) << int(red.r) << "," << int(red.g) << "," << int(red.b);
    EXPECT_TRUE(green.g > green.r + 60 && green.g > green.b + 40);
    EXPECT_TRUE(blue.b > blue.r + 60 && blue.b > blue.g + 60);
    // The outer ring is drawn stronger than the inner one.
    const Color inner = gfx_pixel(shot, 640, 260);
    EXPECT_GT(red.r - 68, 2 * (inner.r - 68));
    UnloadImage(shot);
}

TEST_F(ScrollChannels, SpiralRingsSwellWithTheWaveform)
{
    tunnel_of_circles();
    demo_vars.tunnel_s_amp = 73.0f;
    // A constant level of 0.05 widens ring i by 0.05 * 73 * (10i/19) * (1 + 0.2i/19):
    // ring 19 by 43.8 pixels.
    fill_tap([](int) { return 0.05f; });
    Image shot = frame("spiral_swell");
    auto background = [](Color c) { return std::abs(c.r - 68) < 4 && std::abs(c.g - 40) < 4 && std::abs(c.b - 87) < 4; };
    int outer_seen = 0, old_place = 0;
    for (float a = 0.5f; a < 360.0f; a += 10.0f) {
        const float s = std::sin(a * DEG2RAD), c = std::cos(a * DEG2RAD);
        outer_seen += !background(gfx_pixel(shot, static_cast<int>(640 + 333.8f * s), static_cast<int>(360 - 333.8f * c)));
        old_place += !background(gfx_pixel(shot, static_cast<int>(640 + 312.0f * s), static_cast<int>(360 - 312.0f * c)));
    }
    EXPECT_EQ(outer_seen, 36);
    EXPECT_LT(old_place, 36);
    // Beyond the outermost ring, only background.
    EXPECT_EQ(gfx_count(shot, Rectangle{0, 0, 1280, 20}, background), 1280 * 20);
    UnloadImage(shot);
}

// The scroller's strokes are rippled in strips instead of through the wave
// shader. Over a texture of vertical stripes, where a sideways shift shows at
// every stripe's edge, the strips must draw what the shader draws but for the
// pixels right at an edge: wherever the shader's wave puts them, turned or
// not, partly off the target or not.
struct RippleCase {
    const char* name;
    float scale, clock;
    bool turned;
    Vector2 at;  // top-left corner
};

// The stroke drawn as the show's own drawing would without the strips:
// DrawTexturePro through the wave shader, turned about its middle.
void draw_through_wave_shader(Texture2D tex, PR_stroke s, Color tint, const float values[6], float clock)
{
    PR_set_wave_values(values);
    SetShaderValue(wave, secondsLoc, &clock, SHADER_UNIFORM_FLOAT);
    BeginShaderMode(wave);
    const Rectangle src{0, 0, static_cast<float>(tex.width), static_cast<float>(tex.height)};
    const Rectangle& r = s.rect;
    if (s.turned)
        DrawTexturePro(tex, src, Rectangle{r.x + r.width / 2.0f, r.y + r.height / 2.0f, r.width, r.height},
                       Vector2{r.width / 2.0f, r.height / 2.0f}, 180.0f, tint);
    else DrawTexturePro(tex, src, r, Vector2{0.0f, 0.0f}, 0.0f, tint);
    EndShaderMode();
}

TEST_F(ScrollChannels, RippledStripsDrawWhatTheWaveShaderDraws)
{
    constexpr int W = 640, H = 360;
    Image stripes = GenImageChecked(192, 48, 3, 48, WHITE, Color{20, 30, 160, 255});
    Texture2D tex = LoadTextureFromImage(stripes);
    UnloadImage(stripes);
    RenderTexture2D target = LoadRenderTexture(W, H);
    // Stronger than the scroller's wave, so the shift is several stripes.
    const float values[6] = {4.0f, 0.0f, 24.0f, 0.0f, 2.0f, 0.0f};
    const RippleCase cases[] = {
        {"upright", 2.0f, 0.0f, false, {40.0f, 30.0f}},
        {"turned half round", 2.7f, 1.7f, true, {71.0f, 135.0f}},
        {"partly off the target", 3.3f, 5.2f, false, {-150.0f, 220.0f}},
    };
    for (const RippleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PR_stroke stroke{Rectangle{c.at.x, c.at.y, tex.width * c.scale, tex.height * c.scale}, c.turned};
        const auto draw = [&](bool shader) {
            BeginTextureMode(target);
            ClearBackground(BLACK);
            if (shader) draw_through_wave_shader(tex, stroke, WHITE, values, c.clock);
            else PR_draw_rippled(tex, stroke, WHITE, PR_ripple{values[0], values[2], values[4], 1.0f / screenSize.x, c.clock});
            EndTextureMode();
            return LoadImageFromTexture(target.texture);
        };
        Image by_shader = draw(true);
        Image by_strips = draw(false);
        int drawn = 0, differ = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Color a = gfx_pixel(by_shader, x, y), b = gfx_pixel(by_strips, x, y);
                drawn += a.r != 0 || a.b != 0;
                differ += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        EXPECT_GT(drawn, 20000);
        // A stripe's edge every 6 to 10 pixels; the strips may stray from
        // the wave by a quarter of a pixel there.
        EXPECT_LT(differ, drawn / 20) << differ << " of " << drawn << " pixels differ";
        UnloadImage(by_shader);
        UnloadImage(by_strips);
    }
    UnloadRenderTexture(target);
    UnloadTexture(tex);
}

// The brush rows leave out what the strokes drawn later hide. Drawn over the
// sky with every stroke through the wave shader, and then as the scroller
// draws them, on the cells that show: no cell of the picture may change by
// more than a few levels on average (leaving out what a single stroke covers
// changes cells by twenty and more; leaving the ripple's reach out of the
// reckoning, by nearly five), while the strokes are drawn on under half of
// their cells.
TEST_F(ScrollChannels, BrushStrokesLeaveOutOnlyWhatTheLaterStrokesHide)
{
    constexpr int W = 1280, H = 720, CELL = PR_BRUSH_CELL;
    RenderTexture2D target = LoadRenderTexture(W, H);
    const float values[6] = {4.0f, 0.0f, 4.0f, 0.0f, 2.0f, 0.0f};
    PR_forget_brush_strokes();
    for (const float clock : {0.0f, 2.3f}) {
        SCOPED_TRACE(clock);
        const PR_ripple ripple{values[0], values[2], values[4], 1.0f / screenSize.x, clock};
        const std::vector<PR_brush_stroke>& strokes = PR_brush_strokes(t_brush, ripple);
        ASSERT_GT(strokes.size(), 40u);
        const auto draw = [&](bool whole) {
            return gfx_draw_upright(target, Color{0, 98, 246, 255}, [&] {
                for (const PR_brush_stroke& s : strokes) {
                    const Color c = FR_grab_gradient(Color{0, 98, 246, 255}, Color{170, 207, 241, 255}, 0.0f,
                                                     s.row * 0.054f);
                    if (whole) draw_through_wave_shader(t_brush, s.at, c, values, clock);
                    else PR_draw_rippled(t_brush, s.at, c, ripple, &s.cells);
                }
            });
        };
        Image whole = draw(true), cut = draw(false);
        double squared = 0.0, worst_cell = 0.0;
        for (int cy = 0; cy < H / CELL; ++cy)
            for (int cx = 0; cx < W / CELL; ++cx) {
                int sum = 0;
                for (int y = cy * CELL; y < (cy + 1) * CELL; ++y)
                    for (int x = cx * CELL; x < (cx + 1) * CELL; ++x) {
                        const Color a = gfx_pixel(whole, x, y), b = gfx_pixel(cut, x, y);
                        for (const int d : {a.r - b.r, a.g - b.g, a.b - b.b}) {
                            sum += std::abs(d);
                            squared += static_cast<double>(d) * d;
                        }
                    }
                worst_cell = std::max(worst_cell, sum / (3.0 * CELL * CELL));
            }
        const double psnr = 10.0 * std::log10(255.0 * 255.0 / (squared / (3.0 * W * H)));
        EXPECT_LT(worst_cell, 4.0);
        EXPECT_GT(psnr, 45.0);
        size_t cells = 0, shown = 0;
        for (const PR_brush_stroke& s : strokes)
            for (const unsigned char on : s.cells.shown) {
                ++cells;
                shown += on;
            }
        EXPECT_LT(shown, cells / 2) << shown << " of " << cells << " cells drawn";
        std::printf("clock %.1f: PSNR %.1f dB, worst cell %.2f, %zu of %zu cells drawn\n", clock, psnr, worst_cell,
                    shown, cells);
        UnloadImage(whole);
        UnloadImage(cut);
    }
    UnloadRenderTexture(target);
}

}  // namespace
