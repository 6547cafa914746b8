// The desert of cats and the forest composed for real, without actors: the
// desert's sky and dunes in their rows, the stars gathered into the cat's head,
// the title opening from the middle with its schedule line clipped to the
// same opening; the forest's ticker running right to left and starting over,
// and its logo in the bottom right corner.
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx_support.h"
#include "stack_offsets.h"
#include "support.h"

namespace {

void clear_actors()
{
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        actors[i].type = snapshot[i].type = 0;
        actors[i].active = snapshot[i].active = false;
    }
}

bool near(Color c, Color want, int tolerance)
{
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

// ---------------------------------------------------------------------------
// The desert of cats

class DesertPicture : public ::testing::Test {
protected:
    static constexpr Color NIGHT{64, 22, 0, 255};

    void SetUp() override
    {
        gfx_load_picture_passes();
        t_star = gfx_entry_texture(STACK_T_STAR);
        t_desert = gfx_entry_texture(STACK_T_DESERT);
        t_meow = gfx_entry_texture(STACK_T_MEOW);
        font_5 = gfx_entry_font(STACK_C_FONT);
        ASSERT_GT(t_star.id, 0u);
        ASSERT_GT(t_desert.id, 0u);
        ASSERT_GT(t_meow.id, 0u);
        ASSERT_GT(font_5.baseSize, 0);

        gfx_quiet_picture();
        PR_init_captions();
        PR_init_embers();
        clear_actors();
        PR_set_2d_camera();
        PR_flags.demo_stage = 15;
        timer[6].acc = 0;  // the stars' twinkle at rest: each at its own scale
        // Every star below the fade-out row: none is drawn unless a case places it.
        for (Vector4& s : stars) s = Vector4{640.0f, 2000.0f, 0.3f, 0.0f};
        demo_vars.meow_sequencer = 0.0f;
        demo_vars.meow_sequencer2 = 0.0f;
        demo_vars.meow_tex_x = 0.0f;
        demo_vars.meow_shine[0] = 150.0f;  // both glints past the title's columns
        demo_vars.meow_shine[1] = 190.0f;
    }
    void TearDown() override
    {
        for (Texture2D* t : {&t_star, &t_desert, &t_meow}) {
            UnloadTexture(*t);
            *t = Texture2D{};
        }
        UnloadFont(font_5);
        font_5 = Font{};
        PR_flags.demo_stage = 0;
    }
    static Image frame(const char* name) { return gfx_compose_frame(std::string("desert_") + name); }

    static bool sand(Color c) { return c.r > c.g && c.r > c.b + 40; }
    static bool red(Color c) { return c.r > 120 && c.g < 80 && c.b < 80; }
    static bool whitish(Color c) { return c.r > 140 && c.g > 140 && c.b > 140 && c.r - c.b < 40; }
    static bool pink(Color c) { return c.r > 140 && c.b > c.g + 25 && c.r > c.b; }

    // Pink pixels of the rows [y0, y1) in the columns [x0, x1).
    static int pink_in(const Image& img, int x0, int x1, int y0, int y1)
    {
        return gfx_count(img, Rectangle{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                                        static_cast<float>(y1 - y0)},
                         pink);
    }
};

TEST_F(DesertPicture, AtNightOnlyTheBackgroundAndTheStarsShow)
{
    // The veil, the sky and the dunes are all there but invisible: negative
    // alphas and dunes below the screen.
    Image night = frame("night");
    EXPECT_EQ(gfx_count(night, Rectangle{0, 0, 1280, 720}, [](Color c) { return !near(c, NIGHT, 2); }), 0);
    UnloadImage(night);

    // A star low on the screen is dimmer than one high up.
    stars[300] = Vector4{300.0f, 100.0f, 0.3f, 0.0f};
    stars[301] = Vector4{900.0f, 650.0f, 0.3f, 0.0f};
    Image starry = frame("stars");
    const Color high = gfx_pixel(starry, 300, 100);
    const Color low = gfx_pixel(starry, 900, 650);
    EXPECT_TRUE(whitish(high)) << int(high.r) << "," << int(high.g) << "," << int(high.b);
    EXPECT_GT(low.b, NIGHT.b + 60);
    EXPECT_LT(low.b + 40, high.b);
    UnloadImage(starry);
}

TEST_F(DesertPicture, TheRisenDesertHasItsSkyOverItsDunes)
{
    demo_vars.meow_sequencer = 1.0f;
    Image day = frame("day");
    // Rows above the first band: the blue-to-orange sky, 240 rows tall, at
    // 0.6 over the white veil.
    const Color top{25, 113, 180, 255}, bottom{255, 161, 0, 255};
    for (int y : {2, 60, 120, 150}) {
        const float k = (y + 0.5f) / 240.0f;
        auto mix = [&](unsigned char a, unsigned char b) {
            const float c = a + (b - a) * k;
            return static_cast<unsigned char>(0.6f * c + 0.4f * 255.0f + 0.5f);
        };
        const Color want{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255};
        for (int x : {10, 400, 1270}) {
            const Color got = gfx_pixel(day, x, y);
            EXPECT_TRUE(near(got, want, 8)) << "row " << y << " column " << x << ": " << int(got.r) << ","
                                            << int(got.g) << "," << int(got.b);
        }
    }
    EXPECT_GT(gfx_pixel(day, 640, 4).b, gfx_pixel(day, 640, 4).r + 40);  // blue overhead
    // The lowest rows are sand all across; the bands start under row 170.
    EXPECT_GT(gfx_count(day, Rectangle{0, 650, 1280, 70}, sand), 1280 * 70 * 95 / 100);
    EXPECT_GT(gfx_count(day, Rectangle{0, 171, 1280, 120}, sand), 1280 * 5);
    UnloadImage(day);
}

TEST_F(DesertPicture, GatheredStarsDrawTheCatsHead)
{
    // Each star of the picture starts in a band near the top, by its column
    // and row; stars 0 (an empty cell) and 300 (past the picture) keep their
    // places.
    auto start = [](int i) { return Vector2{100.0f + 70.0f * (i % 16), 40.0f + 3.0f * (i / 16)}; };
    for (int i = 0; i < PR_KITTY_SIDE * PR_KITTY_SIDE; ++i)
        if (kitty[i] != 0) stars[i] = Vector4{start(i).x, start(i).y, 0.3f, 0.0f};
    stars[0] = Vector4{100.0f, 500.0f, 0.3f, 0.0f};
    stars[300] = Vector4{1100.0f, 300.0f, 0.3f, 0.0f};
    demo_vars.meow_sequencer2 = 1.0f;
    Image cat = frame("kitty");

    // Cells of rows 4.. (clear of the title), centred 9.6 pixels into each
    // 19.2-pixel star: outline red, inner white, empty the night.
    int checked[3] = {};
    for (int row = 4; row < PR_KITTY_SIDE; ++row)
        for (int col = 0; col < PR_KITTY_SIDE; ++col) {
            const int x = 480 + 20 * col + 9, y = 128 + 20 * row + 9;
            const Color c = gfx_pixel(cat, x, y);
            const int cell = kitty[row * PR_KITTY_SIDE + col];
            checked[cell] += 1;
            if (cell == 2) EXPECT_TRUE(red(c)) << "outline cell " << row << "," << col;
            else if (cell == 1) EXPECT_TRUE(whitish(c)) << "inner cell " << row << "," << col;
            else EXPECT_TRUE(near(c, NIGHT, 10)) << "empty cell " << row << "," << col;
        }
    EXPECT_GT(checked[0], 10);
    EXPECT_GT(checked[1], 50);
    EXPECT_GT(checked[2], 40);
    EXPECT_TRUE(whitish(gfx_pixel(cat, 100, 500)));
    EXPECT_TRUE(whitish(gfx_pixel(cat, 1100, 300)));
    UnloadImage(cat);

    // Half way, an inner star (row 5, column 3) is half way from its place to
    // its cell, and its cell is still empty.
    const int i = 5 * PR_KITTY_SIDE + 3;
    ASSERT_EQ(kitty[i], 1);
    demo_vars.meow_sequencer2 = 0.5f;
    Image gliding = frame("kitty_half");
    const Vector2 cell{480.0f + 20.0f * 3 + 9.6f, 128.0f + 20.0f * 5 + 9.6f};
    const Vector2 half_way{(start(i).x + cell.x) / 2.0f, (start(i).y + cell.y) / 2.0f};
    EXPECT_TRUE(whitish(gfx_pixel(gliding, static_cast<int>(half_way.x), static_cast<int>(half_way.y))));
    EXPECT_TRUE(near(gfx_pixel(gliding, static_cast<int>(cell.x), static_cast<int>(cell.y)), NIGHT, 10));
    UnloadImage(gliding);
}

TEST_F(DesertPicture, TheTitleOpensFromTheMiddleWithItsScheduleLine)
{
    const int text_y0 = 440, text_y1 = 440 + font_5.baseSize;
    struct Case {
        float s2;
        int columns;  // source columns drawn on each side
    };
    for (const Case c : {Case{0.2f, 25}, Case{0.5f, 63}, Case{1.0f, 127}}) {
        SCOPED_TRACE(c.s2);
        demo_vars.meow_sequencer2 = c.s2;
        Image img = frame(c.s2 < 0.3f ? "title_fifth" : c.s2 < 0.9f ? "title_half" : "title_whole");
        // The title's columns are three pixels wide about the middle, and
        // grow downward toward the ends.
        const int left = 640 - 3 * (c.columns - 1), right = 643 + 3 * (c.columns - 1);
        const int rows_end = 60 + 64 + static_cast<int>(0.02f * (c.columns - 1) * (c.columns - 1)) + 2;
        EXPECT_GT(pink_in(img, left, 640, 60, rows_end), 100);
        EXPECT_GT(pink_in(img, 643, right, 60, rows_end), 100);
        EXPECT_EQ(pink_in(img, 0, left - 3, 0, text_y0 - 1), 0);
        EXPECT_EQ(pink_in(img, right + 3, 1280, 0, text_y0 - 1), 0);
        // The schedule line shows only inside the opening, 800 pixels at full width.
        const int open0 = static_cast<int>(640.0f - 400.0f * c.s2), open1 = open0 + static_cast<int>(800.0f * c.s2);
        EXPECT_GT(pink_in(img, open0, open1, text_y0, text_y1), 50);
        EXPECT_EQ(pink_in(img, 0, open0, text_y0, text_y1), 0);
        EXPECT_EQ(pink_in(img, open1, 1280, text_y0, text_y1), 0);
        UnloadImage(img);
    }
}

// ---------------------------------------------------------------------------
// The forest

class ForestPicture : public ::testing::Test {
protected:
    static constexpr Color LEAFY{32, 64, 32, 255};

    void SetUp() override
    {
        gfx_load_picture_passes();
        t_logo_01 = gfx_entry_texture(STACK_T_LOGO_01);
        font_5 = gfx_entry_font(STACK_C_FONT);
        ASSERT_GT(t_logo_01.id, 0u);
        ASSERT_GT(font_5.baseSize, 0);
        gfx_quiet_picture();
        PR_init_captions();
        PR_init_embers();
        clear_actors();
        PR_flags.demo_stage = 8;
        demo_vars.forest_scroll = 0.0f;
    }
    void TearDown() override
    {
        UnloadTexture(t_logo_01);
        t_logo_01 = Texture2D{};
        UnloadFont(font_5);
        font_5 = Font{};
        PR_flags.demo_stage = 0;
    }

    // Which columns of the ticker's rows hold ink.
    static std::vector<bool> ticker_ink(float scroll)
    {
        demo_vars.forest_scroll = scroll;
        Image img = gfx_compose_frame("forest_ticker_" + std::to_string(static_cast<int>(scroll)));
        std::vector<bool> ink(1280, false);
        for (int x = 0; x < 1280; ++x)
            for (int y = 20; y < 20 + 2 * font_5.baseSize && !ink[x]; ++y) ink[x] = !near(gfx_pixel(img, x, y), LEAFY, 40);
        // Nothing of the ticker above or below its rows.
        int stray = 0;
        for (int x = 0; x < 1280; ++x) {
            stray += !near(gfx_pixel(img, x, 15), LEAFY, 4);
            stray += !near(gfx_pixel(img, x, 25 + 2 * font_5.baseSize), LEAFY, 4);
        }
        EXPECT_EQ(stray, 0) << "scroll " << scroll;
        UnloadImage(img);
        return ink;
    }
};

TEST_F(ForestPicture, TheTickerRunsLeftAndStartsOverEvery3600Pixels)
{
    const float width = MeasureTextEx(font_5, forest_ticker, 2.0f * font_5.baseSize, 4.0f).x;
    ASSERT_GT(width, 1280.0f);
    ASSERT_LT(width, PR_FOREST_TICKER_WRAP);

    // The line at scroll 0 is the reference: screen column x shows the
    // line's column x. At scroll s, column x shows the line's column
    // (x + s) mod 3600, from the first copy or the second.
    const std::vector<bool> reference = ticker_ink(0.0f);
    int inked = 0;
    for (int x = 200; x < 1100; ++x) inked += reference[x];
    ASSERT_GT(inked, 200);
    ASSERT_LT(inked, 850);

    for (const float scroll : {100.0f, 600.0f, 3000.0f, 3400.0f}) {
        SCOPED_TRACE(scroll);
        const std::vector<bool> ink = ticker_ink(scroll);
        int compared = 0, same = 0;
        for (int x = 200; x < 1100; ++x) {
            const int p = (x + static_cast<int>(scroll)) % 3600;
            if (p < 200 || p >= 1100) continue;
            compared += 1;
            same += ink[x] == reference[p];
        }
        ASSERT_GT(compared, 250);
        EXPECT_GE(same, compared * 98 / 100);
    }
}

// The forest as the stage plants it, 256 trees settled on the ground round
// the puppet, laid on the processor from the nearest back in two runs either
// side of the puppet (a picture of its own, not a sheet, drawn as before),
// joined everywhere but where the puppet lies: the frame drawn from quads,
// but for the odd line of pixels on a texel's edge.
TEST_F(ForestPicture, LaidOnTheProcessorTheTreesAreThePictureTheRasterizerDraws)
{
    const FR_music_driver_struct saved_driver = FR_music_driver;
    FR_music_driver = silent_music_driver();
    t_trees = gfx_entry_texture(STACK_T_TREES);
    t_32x = gfx_entry_texture(STACK_T_32X);
    ASSERT_GT(t_trees.id, 0u);
    init_cam();
    PR_jump_to_stage(8);
    int trees = 0, shadows = 0;
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        if (actors[i].type == 10) actors[i].pos.z = 0.0f;  // settled, as after the first seconds
        trees += actors[i].type == 10 && actors[i].active;
        shadows += actors[i].type != 0 && actors[i].active && actors[i].shadow;
    }
    ASSERT_EQ(trees, 256);
    EXPECT_GE(shadows, 1) << "the puppet";
    ASSERT_GE(FR_flags.puppet, 0);
    actors[FR_flags.puppet].pos = Vector3{500.0f, 500.0f, 0.0f};
    demo_vars.forest_scroll = 2000.0f;  // the ticker in its gap
    FR_take_snapshot();
    PR_actors_on_processor = false;
    Image quads = gfx_draw_upright(target, BLANK, [] { PR_render_forest(); });
    EXPECT_EQ(PR_laid_actor_runs(), 0);
    PR_actors_on_processor = true;
    Image laid = gfx_draw_upright(target, BLANK, [] { PR_render_forest(); });
    EXPECT_EQ(PR_laid_actor_runs(), 2);
    EXPECT_TRUE(PR_laid_runs_joined()) << "as one, but where the puppet is";
    int inked = 0, off = 0, far = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Color q = gfx_pixel(quads, x, y), l = gfx_pixel(laid, x, y);
            inked += !near(q, LEAFY, 8);
            off += !near(q, l, 1);
            far += !near(q, l, 24);
        }
    EXPECT_GT(inked, 400000) << "trees over most of the screen";
    EXPECT_LE(off, inked / 500);
    EXPECT_LE(far, inked / 2000);
    UnloadImage(quads);
    UnloadImage(laid);
    clear_actors();
    for (Texture2D* t : {&t_trees, &t_32x}) {
        UnloadTexture(*t);
        *t = Texture2D{};
    }
    FR_music_driver = saved_driver;
}

TEST_F(ForestPicture, TheLogoSitsInTheBottomRightCorner)
{
    demo_vars.forest_scroll = 2000.0f;  // the ticker in its gap, out of the way
    Image img = gfx_compose_frame("forest_logo");
    Image logo = gfx_entry_image(STACK_T_LOGO_01);
    ASSERT_TRUE(IsImageValid(logo));
    const int x0 = 1280 - logo.width + 40, y0 = 720 - logo.height;
    int opaque = 0, same = 0;
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x + x0 < 1280; ++x) {
            const Color l = GetImageColor(logo, x, y);
            if (l.a < 255) continue;
            opaque += 1;
            same += near(gfx_pixel(img, x0 + x, y0 + y), l, 10);
        }
    EXPECT_GT(opaque, 2000);
    EXPECT_GE(same, opaque * 97 / 100);
    // Everything left of and above it is the forest's green.
    EXPECT_EQ(gfx_count(img, Rectangle{0, 100, static_cast<float>(x0), 620}, [](Color c) { return !near(c, LEAFY, 2); }),
              0);
    EXPECT_EQ(gfx_count(img, Rectangle{0, 100, 1280, static_cast<float>(y0 - 100)},
                        [](Color c) { return !near(c, LEAFY, 2); }),
              0);
    UnloadImage(logo);
    UnloadImage(img);
}

}  // namespace
