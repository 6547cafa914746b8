// The fight's picture composed for real: the greetings board's dots lit under
// the text, the HUD's countdown, banner and badges, and the closing card with
// the picture switching off. Colours are checked by class and position.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx_support.h"
#include "support.h"
#include "stack_offsets.h"

namespace {

class FightPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx_load_picture_passes();
        FR_seed_rand(77);
        t_segment = gfx_entry_texture(STACK_T_SEGMENT);
        t_star = gfx_entry_texture(STACK_T_STAR);
        t_smash_clouds = gfx_entry_texture(STACK_T_SMASH_CLOUDS2);
        t_platform_l = gfx_entry_texture(STACK_T_PLATFORM_L);
        t_platform_s = gfx_entry_texture(STACK_T_PLATFORM_S);
        t_32x = gfx_entry_texture(STACK_T_32X);
        font_1 = gfx_entry_font(STACK_16X_BOBBLE);
        font_3 = gfx_entry_font(STACK_5X_TV);
        font_4 = gfx_entry_font(STACK_16X_45_ANGLE);
        i_scrolly_font = gfx_entry_image(STACK_I_SCROLLY_FONT);
        ASSERT_GT(t_segment.id, 0u);
        ASSERT_GT(font_3.baseSize, 0);
        ASSERT_TRUE(IsImageValid(i_scrolly_font));
        PR_forget_scroll_glyphs();

        gfx_quiet_picture();
        PR_init_captions();
        PR_init_embers();
        PR_flags.demo_stage = 14;
        PR_flags.GAME_ONLY = false;
        PR_set_2d_camera();
        for (int i = 0; i < FR_MAX_ACTORS; ++i) actors[i].type = snapshot[i].type = 0;
        for (Vector4& s : stars) s = Vector4{0.0f, 2000.0f, 0.5f, 0.0f};  // below the sky: not drawn
        saved_platforms_[0] = platforms[1];
        saved_platforms_[1] = platforms[2];
        platforms[1].y = platforms[2].y = 0.0f;  // ledges down on the floor, clear of the board
        for (int k = 0; k < PR_BOARD_COLUMNS; ++k)
            for (int l = 0; l < PR_BOARD_ROWS; ++l)
                board_points[k][l] = Vector2{FR_flags.screen_w * 0.5f - 1280.0f + 20.0f * k,
                                             FR_flags.screen_h * (0.25f + 0.04f * l)};
        demo_vars.player_1 = demo_vars.player_2 = -1;
        demo_vars.smash_countdown = 0;
        demo_vars.smash_over = 0;
        demo_vars.smash_winner = 0;
        demo_vars.smash_glory = 0.0f;
        demo_vars.smash_board_x = 0.0f;
        demo_vars.smash_board_freq = 1.5f;
        demo_vars.smash_board_angle = 0.0f;
        demo_vars.smash_board_depth = 100.0f;
        std::memset(demo_vars.smash_layers, 0, sizeof demo_vars.smash_layers);
        std::memset(demo_vars.smash_board_s, 0, sizeof demo_vars.smash_board_s);
        timer[34].acc = 0;
        timer[16].acc = 0;
    }
    void TearDown() override
    {
        platforms[1] = saved_platforms_[0];
        platforms[2] = saved_platforms_[1];
        for (Texture2D* t : {&t_segment, &t_star, &t_smash_clouds, &t_platform_l, &t_platform_s, &t_32x}) {
            UnloadTexture(*t);
            *t = Texture2D{};
        }
        for (Font* f : {&font_1, &font_3, &font_4}) {
            UnloadFont(*f);
            *f = Font{};
        }
        UnloadImage(i_scrolly_font);
        i_scrolly_font = Image{};
        PR_forget_scroll_glyphs();
        demo_vars.player_1 = demo_vars.player_2 = -1;
        PR_flags.demo_stage = 0;
        PR_flags.GAME_ONLY = false;
    }
    // One composed frame (saved under TELEMURK_SHOTS too).
    static Image frame(const char* name) { return gfx_compose_frame(std::string("fight_") + name); }
    template <typename Pred>
    static int count(const Image& img, Rectangle r, Pred pred)
    {
        return gfx_count(img, r, pred);
    }
    // Distinct levels among 100 cells of the top row of 4 x 4 cells (the sky is flat).
    static int noisy_cells(const Image& img)
    {
        bool seen[256] = {};
        int n = 0;
        for (int j = 0; j < 100; ++j) {
            const Color c = gfx_pixel(img, 4 * j + 2, 2);
            if (!seen[c.r]) n += 1;
            seen[c.r] = true;
        }
        return n - 1;
    }
    static Rectangle screen() { return Rectangle{0.0f, 0.0f, 1280.0f, 720.0f}; }

    // The lit dots' blue (77, 167, 200), whatever it is blended over.
    static bool board_blue(Color c) { return c.g - c.r > 25 && c.b - c.r > 50; }
    static bool red(Color c) { return c.r > 180 && c.g < 110 && c.b < 110; }
    static bool orange(Color c) { return c.r > 150 && c.r - c.b > 80 && c.g > 70 && c.g < c.r - 30; }
    static bool yellow(Color c) { return c.r > 180 && c.g > 180 && c.b < 100; }
    static bool green(Color c) { return c.g > 160 && c.r < c.g - 40 && c.b < 100; }
    static bool cyan(Color c) { return c.r < 110 && c.g > 170 && c.b > 190; }
    static bool grey(Color c) { return c.r == c.g && c.g == c.b; }
    static bool black(Color c) { return c.r < 6 && c.g < 6 && c.b < 6; }

    // The centre of board dot (column i, row r) as the frame draws it.
    static Vector2 dot_centre(int i, int r)
    {
        const float d = demo_vars.smash_board_depth +
                        100.0f * std::sin((i * demo_vars.smash_board_freq * 2.8125f + demo_vars.smash_board_angle) * DEG2RAD);
        const float size = FR_rescale(d, 0.0f, 500.0f, 10.0f, 0.1f);
        Vector2 p = PR_projection(board_points[i][r].x, board_points[i][r].y, d);
        p.y -= 100.0f;  // the board's lift at zoom 1
        const float half = t_segment.width * (size / 65.0f) * 0.5f;
        return Vector2{p.x + half, p.y + half};
    }

    Rectangle saved_platforms_[2]{};
};

TEST_F(FightPicture, BoardAtTheTextsStartIsDark)
{
    Image shot = frame("board_start");
    for (auto& column : demo_vars.smash_board_s)
        for (float v : column) EXPECT_EQ(v, 0.0f);
    // Unlit dots, clouds and sky: nothing of the lit blue above the floor.
    EXPECT_EQ(count(shot, Rectangle{0, 0, 1280, 540}, board_blue), 0);
    // The sky colour shows in the top corner.
    const Color sky = gfx_pixel(shot, 4, 4);
    EXPECT_NEAR(sky.r, 24, 3);
    EXPECT_NEAR(sky.g, 27, 3);
    EXPECT_NEAR(sky.b, 78, 3);
    UnloadImage(shot);
}

TEST_F(FightPicture, DotsUnderTheTextShineBlueInRowsOneToThirteen)
{
    demo_vars.smash_board_depth = -100.0f;  // every dot in front: lit ones clearly bright
    demo_vars.smash_board_x = 16.0f * 12 + 5.0f;   // the first names under the board
    Image shot = frame("board_text");
    int lit_seen = 0;
    for (int i = 0; i < PR_BOARD_COLUMNS; ++i) {
        EXPECT_EQ(demo_vars.smash_board_s[i][0], 0.0f) << i;
        for (int r = 0; r < PR_BOARD_ROWS; ++r) {
            const Vector2 c = dot_centre(i, r);
            if (c.x < 2 || c.y < 2 || c.x > 1277 || c.y > 717) continue;
            const float v = demo_vars.smash_board_s[i][r];
            const Color px = gfx_pixel(shot, static_cast<int>(c.x), static_cast<int>(c.y));
            if (v >= 0.5f) {
                ++lit_seen;
                EXPECT_TRUE(board_blue(px)) << "dot " << i << "," << r << " (" << int(px.r) << "," << int(px.g) << ","
                                            << int(px.b) << ")";
            } else if (v == 0.0f) {
                EXPECT_FALSE(board_blue(px)) << "dot " << i << "," << r;
            }
        }
    }
    EXPECT_GT(lit_seen, 40);
    UnloadImage(shot);
}

TEST_F(FightPicture, CountdownShowsTheRedThreeThenNothing)
{
    const Rectangle middle{640 - 140, 288 - 120, 280, 240};
    demo_vars.smash_countdown = 360;
    Image shot = frame("countdown_3");
    EXPECT_GT(count(shot, middle, red), 300);
    EXPECT_EQ(count(shot, screen(), red), count(shot, middle, red));
    EXPECT_EQ(count(shot, screen(), yellow), 0);
    EXPECT_EQ(count(shot, screen(), green), 0);
    UnloadImage(shot);

    demo_vars.smash_countdown = 45;  // G and O gathered, not yet fading
    shot = frame("countdown_go");
    EXPECT_GT(count(shot, Rectangle{640 - 125 - 130, 168, 260, 240}, green), 100);
    EXPECT_GT(count(shot, Rectangle{640 + 125 - 130, 168, 260, 240}, green), 100);
    EXPECT_EQ(count(shot, screen(), red), 0);
    UnloadImage(shot);

    demo_vars.smash_countdown = 0;
    shot = frame("countdown_over");
    for (auto pred : {red, yellow, green}) EXPECT_EQ(count(shot, screen(), pred), 0);
    UnloadImage(shot);
}

TEST_F(FightPicture, WinnerBannerInTheWinnersColour)
{
    demo_vars.smash_over = 200;
    demo_vars.smash_winner = 1;
    Image shot = frame("banner_p2");
    EXPECT_GT(count(shot, Rectangle{640 - 125 - 130, 168, 260, 240}, cyan), 200);  // P
    EXPECT_GT(count(shot, Rectangle{640 + 125 - 130, 168, 260, 240}, cyan), 200);  // 2
    EXPECT_GT(count(shot, Rectangle{640 - 260, 468 - 70, 520, 140}, cyan), 200);  // WINS
    EXPECT_EQ(count(shot, screen(), orange), 0);
    UnloadImage(shot);

    demo_vars.smash_winner = 0;
    shot = frame("banner_p1");
    EXPECT_EQ(count(shot, screen(), cyan), 0);
    EXPECT_GT(count(shot, Rectangle{640 - 260, 168, 520, 240}, orange), 400);
    UnloadImage(shot);
}

TEST_F(FightPicture, ClosingCardOnlyInTheShow)
{
    timer[34].acc = 16600;  // card at 0.75: static, text at half alpha
    Image shot = frame("card");
    const int H = 720;
    const float top = 0.4f * H, size = 8.0f * font_3.baseSize;
    const int text = count(shot, Rectangle{0, top, 1280, size}, orange);
    EXPECT_GT(text, 500);
    EXPECT_EQ(count(shot, Rectangle{0, 0, 1280, top - 2}, orange), 0);
    // Static over the whole picture: the 4 x 4 cells along the top differ.
    EXPECT_GT(noisy_cells(shot), 20);
    UnloadImage(shot);

    timer[34].acc = 16200;  // card at 0.25: faint static, no text yet
    shot = frame("card_early");
    EXPECT_GT(noisy_cells(shot), 5);
    EXPECT_EQ(count(shot, screen(), orange), 0);
    UnloadImage(shot);

    timer[34].acc = 18015;  // blip 0.75: a band of static H/2 high between two bright lines
    shot = frame("band");
    for (int x : {10, 640, 1270}) {
        for (int y : {20, 170, 550, 700}) EXPECT_TRUE(black(gfx_pixel(shot, x, y))) << x << "," << y;
        for (int y : {180, 540}) EXPECT_NEAR(gfx_pixel(shot, x, y).r, 204, 6) << x << "," << y;
        for (int y : {200, 360, 520}) {
            const Color c = gfx_pixel(shot, x, y);
            EXPECT_TRUE(grey(c) && c.r >= 100 && c.r <= 156) << x << "," << y;
        }
    }
    UnloadImage(shot);

    timer[34].acc = 18045;  // blip 0.25: a line W/2 long, 20 thick, grey 0.75, on black
    shot = frame("blip");
    for (int x : {330, 640, 950}) {
        const Color c = gfx_pixel(shot, x, 360);
        EXPECT_TRUE(grey(c)) << x;
        EXPECT_NEAR(c.r, 191, 6) << x;
        EXPECT_TRUE(grey(gfx_pixel(shot, x, 351))) << x;
        EXPECT_TRUE(black(gfx_pixel(shot, x, 347))) << x;
        EXPECT_TRUE(black(gfx_pixel(shot, x, 373))) << x;
    }
    for (int x : {4, 310, 970, 1275}) EXPECT_TRUE(black(gfx_pixel(shot, x, 360))) << x;
    EXPECT_EQ(count(shot, Rectangle{0, 0, 1280, 340}, [](Color c) { return !black(c); }), 0);
    UnloadImage(shot);

    PR_flags.GAME_ONLY = true;
    for (int t : {16600, 17500, 18045}) {
        timer[34].acc = t;
        shot = frame("game_only");
        EXPECT_EQ(noisy_cells(shot), 0) << t;
        EXPECT_EQ(count(shot, screen(), orange), 0) << t;
        UnloadImage(shot);
    }
}

TEST_F(FightPicture, BadgeShowsHealthAndReserveLives)
{
    const int who = 7;
    snapshot[who] = FR_actor_struct{};
    snapshot[who].type = 1;
    snapshot[who].active = false;
    snapshot[who].mode = 0;
    demo_vars.player_1 = who;
    const float size = 2.0f * font_1.baseSize;
    struct Case {
        float health;
        const char* text;
        int lives;
    };
    for (const Case& k : {Case{57.9f, "57", 1}, Case{-12.5f, "-12", 3}, Case{100.0f, "100", 3}}) {
        snapshot[who].attribs[0] = k.health;
        snapshot[who].lives = k.lives;
        Image shot = frame("badge");
        // The number: bright pixels under the badge, as wide as the text measures.
        int left = 1280, right = -1;
        for (int y = 670; y < 670 + static_cast<int>(size); ++y)
            for (int x = 0; x < 220; ++x) {
                const Color c = gfx_pixel(shot, x, y);
                if (c.r > 200 && c.g > 200 && c.b > 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        const float w = MeasureTextEx(font_1, k.text, size, 2.0f).x;
        EXPECT_NEAR(right - left + 1, w, 6.0f) << k.text;
        EXPECT_NEAR((left + right) / 2.0f, 100.0f, 6.0f) << k.text;
        // Reserve lives: bars right of the badge, only with more than one life.
        const int bars = count(shot, Rectangle{176, 620, 120, size}, orange);
        if (k.lives > 1) {
            EXPECT_GT(bars, 20) << k.text;
        } else {
            EXPECT_EQ(bars, 0) << k.text;
        }
        UnloadImage(shot);
    }
}

// The text wraps after its trailing blanks, once that frame's letters are placed.
TEST_F(FightPicture, BoardScrollStartsOverPastSixThousand)
{
    // A font whose every glyph is solid: any letter placed lights its dots.
    UnloadImage(i_scrolly_font);
    i_scrolly_font = GenImageColor(16 * 15 + 1, 16 * 13 + 1, WHITE);
    PR_forget_scroll_glyphs();

    demo_vars.smash_board_x = 6000.5f;  // letters 374..383: past the text's end
    Image shot = frame("wrap");
    UnloadImage(shot);
    EXPECT_EQ(demo_vars.smash_board_x, 0.0f);
    int lit = 0;
    for (auto& column : demo_vars.smash_board_s)
        for (float v : column) lit += v > 0.0f;
    EXPECT_EQ(lit, 0);

    demo_vars.smash_board_x = 5999.0f;  // not yet: stays, its last letters placed
    shot = frame("before_wrap");
    UnloadImage(shot);
    EXPECT_EQ(demo_vars.smash_board_x, 5999.0f);

    std::memset(demo_vars.smash_board_s, 0, sizeof demo_vars.smash_board_s);
    demo_vars.smash_board_x = 0.0f;  // the next frame: letters 0..9 cover the whole board
    shot = frame("after_wrap");
    UnloadImage(shot);
    for (int i = 0; i < PR_BOARD_COLUMNS; ++i)
        for (int r = 0; r < PR_BOARD_ROWS; ++r) {
            // Each letter's sixteenth column is the gap to the next.
            const bool lit = r > 0 && i % 16 != 15;
            EXPECT_EQ(demo_vars.smash_board_s[i][r], lit ? 1.0f : 0.0f) << i << "," << r;
        }
}

}  // namespace

// The HUD's pieces and the exploding letter drawn alone on black.
class FightShapes : public ::testing::Test {
protected:
    void SetUp() override
    {
        FR_seed_rand(99);
        canvas_ = LoadRenderTexture(1280, 720);
        t_segment = gfx_entry_texture(STACK_T_SEGMENT);
        t_32x = gfx_entry_texture(STACK_T_32X);
        font_1 = gfx_entry_font(STACK_16X_BOBBLE);
        font_4 = gfx_entry_font(STACK_16X_45_ANGLE);
        font_3 = gfx_entry_font(STACK_5X_TV);
        ASSERT_GT(t_segment.id, 0u);
        saved_font_ = i_scrolly_font;
        glyphs_ = GenImageColor(16 * 15 + 1, 16 * 13 + 1, BLANK);
        i_scrolly_font = glyphs_;
        PR_forget_scroll_glyphs();
        for (int i = 0; i < FR_MAX_ACTORS; ++i) actors[i].type = snapshot[i].type = 0;
        PR_set_2d_camera();
        demo_vars.player_1 = demo_vars.player_2 = -1;
        demo_vars.smash_countdown = 0;
        demo_vars.smash_over = 0;
        timer[16].acc = 0;
    }
    void TearDown() override
    {
        UnloadRenderTexture(canvas_);
        for (Texture2D* t : {&t_segment, &t_32x}) {
            UnloadTexture(*t);
            *t = Texture2D{};
        }
        for (Font* f : {&font_1, &font_3, &font_4}) {
            UnloadFont(*f);
            *f = Font{};
        }
        i_scrolly_font = saved_font_;
        UnloadImage(glyphs_);
        PR_forget_scroll_glyphs();
        for (int i = 0; i < FR_MAX_ACTORS; ++i) actors[i].type = snapshot[i].type = 0;
        demo_vars.player_1 = demo_vars.player_2 = -1;
    }
    // Whatever `draw` draws, on black, upright.
    template <typename Draw>
    Image draw(Draw&& d)
    {
        return gfx_draw_upright(canvas_, BLACK, d);
    }
    // A glyph pixel of letter 'X' in the drawn font.
    void glyph_pixel(int c, int i)
    {
        ImageDrawPixel(&glyphs_, 15 * ('X' % 16) + 1 + c, 13 * ('X' / 16) + 1 + i, WHITE);
        i_scrolly_font = glyphs_;
        PR_forget_scroll_glyphs();
    }
    // A snapshot actor of the given type, hidden from the actor passes.
    static int shape(int slot, int type)
    {
        FR_actor_struct& s = snapshot[slot];
        s = FR_actor_struct{};
        s.type = type;
        s.owner = s.following = -1;
        s.tint = WHITE;
        s.blend = 1.0f;
        s.scale = 1.0f;
        actors[slot] = s;
        return slot;
    }
    static int level(const Image& img, float x, float y) { return gfx_pixel(img, int(x), int(y)).g; }
    static int lit(const Image& img)
    {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += gfx_pixel(img, x, y).g > 8;
        return n;
    }

    RenderTexture2D canvas_{};
    Image glyphs_{}, saved_font_{};
};

TEST_F(FightShapes, ShieldSquaresAroundTheOwnerScaledByStrength)
{
    const int owner = shape(3, 1);
    snapshot[owner].scr_p = Vector2{640.0f, 400.0f};
    const int who = shape(4, 43);
    snapshot[who].owner = owner;
    const float cx = 640.0f, cy = 400.0f - 32.0f;  // raised over the owner's feet
    struct Case {
        float strength;
        float outer;  // radius of the outer square: 80 * 1.5 * strength
    };
    for (const Case& k : {Case{1.0f, 120.0f}, Case{0.5f, 60.0f}}) {
        snapshot[who].attribs[0] = k.strength;
        Image img = draw([&] { PR_draw_shield(who); });
        SCOPED_TRACE(k.strength);
        // A diamond: corners on the axes, the outer outline at 0.7 ending at its radius.
        EXPECT_NEAR(level(img, cx + k.outer - 3, cy), 178, 8);
        EXPECT_EQ(level(img, cx + k.outer + 3, cy), 0);
        EXPECT_NEAR(level(img, cx, cy - k.outer + 3), 178, 8);
        EXPECT_EQ(level(img, cx, cy - k.outer - 3), 0);
        // The innermost square (radius 30k, alpha 0.3) and the empty middle.
        EXPECT_NEAR(level(img, cx + 0.3f * k.outer, cy), 76, 8);
        EXPECT_EQ(level(img, cx + 0.1f * k.outer, cy), 0);
        UnloadImage(img);
    }
    // Without an owner the shield sits on its own position.
    snapshot[who].owner = -1;
    snapshot[who].attribs[0] = 1.0f;
    snapshot[who].scr_p = Vector2{300.0f, 300.0f};
    Image img = draw([&] { PR_draw_shield(who); });
    EXPECT_NEAR(level(img, 300.0f + 117.0f, 268.0f), 178, 8);
    EXPECT_EQ(level(img, cx + 117.0f, cy), 0);
    UnloadImage(img);
}

TEST_F(FightShapes, RingBandFromScaleOutwardOnItsOwnerOrFollowed)
{
    const int who = shape(5, 50);
    snapshot[who].scr_p = Vector2{400.0f, 300.0f};
    snapshot[who].scale = 50.0f;
    snapshot[who].w = 10;
    Image img = draw([&] { PR_draw_ring(who); });
    for (float a : {0.0f, 90.0f, 200.0f}) {
        const float c = std::cos(a * DEG2RAD), s = std::sin(a * DEG2RAD);
        EXPECT_GT(level(img, 400 + 55 * c, 300 + 55 * s), 240) << a;
        EXPECT_EQ(level(img, 400 + 45 * c, 300 + 45 * s), 0) << a;
        EXPECT_EQ(level(img, 400 + 65 * c, 300 + 65 * s), 0) << a;
    }
    UnloadImage(img);

    const int host = shape(6, 1);
    snapshot[host].scr_p = Vector2{800.0f, 500.0f};
    snapshot[who].following = host;
    snapshot[who].f_offset = Vector3{10.0f, -20.0f, 0.0f};
    snapshot[who].blend = 0.5f;
    img = draw([&] { PR_draw_ring(who); });
    EXPECT_NEAR(level(img, 810 + 55, 480), 128, 8);
    EXPECT_EQ(level(img, 400 + 55, 300), 0);
    UnloadImage(img);
}

TEST_F(FightShapes, ExplodingLetterWholeThenSpiralledThenGone)
{
    glyph_pixel(14, 6);  // the right end of the middle row: 7.5 spacings right of the centre
    const float x = 400.0f, y = 300.0f, sp = 4.0f;
    // Whole: the speck at its home, part_min large (64 * 0.25 = 16 pixels).
    Image img = draw([&] { PR_asploded_letter('X', x, y, 0.0f, 0.0f, 2.0f, 0.25f, 0.5f, sp, 1.0f, WHITE); });
    EXPECT_GT(level(img, x + 7.5f * sp, y), 200);
    EXPECT_EQ(level(img, x + 7.5f * sp + 12.0f, y), 0);
    EXPECT_LT(lit(img), 16 * 16 + 1);
    UnloadImage(img);

    // Half way without turning: pushed straight out by dist * d_factor * 0.5 = 30,
    // at half opacity and a larger speck.
    img = draw([&] { PR_asploded_letter('X', x, y, 0.5f, 0.0f, 2.0f, 0.25f, 0.5f, sp, 1.0f, WHITE); });
    EXPECT_NEAR(level(img, x + 60.0f, y), 128, 10);
    EXPECT_EQ(level(img, x + 30.0f, y), 0);
    UnloadImage(img);

    // With turning: 30 pixels * 3 * 0.5 = 45 degrees clockwise from pointing right.
    img = draw([&] { PR_asploded_letter('X', x, y, 0.5f, 3.0f, 2.0f, 0.25f, 0.5f, sp, 1.0f, WHITE); });
    const float r = 30.0f, d = 30.0f;
    EXPECT_NEAR(level(img, x + r + d * std::cos(45.0f * DEG2RAD), y + d * std::sin(45.0f * DEG2RAD)), 128, 10);
    EXPECT_EQ(level(img, x + 60.0f, y), 0);
    UnloadImage(img);

    // Fully scattered or faded out: nothing at all.
    for (float seq_alpha : {1.0f, 0.0f}) {
        const float seq = seq_alpha == 1.0f ? 1.0f : 0.0f, alpha = seq_alpha == 1.0f ? 1.0f : 0.0f;
        img = draw([&] { PR_asploded_letter('X', x, y, seq, 1.5f, 5.0f, 0.12f, 0.3f, 16.0f, alpha, WHITE); });
        EXPECT_EQ(lit(img), 0);
        UnloadImage(img);
    }
}

TEST_F(FightShapes, BadgesShakeOnlyWhileTheHitFlashCounts)
{
    const int p1 = shape(8, 1), p2 = shape(9, 1);
    snapshot[p1].lives = snapshot[p2].lives = 4;
    snapshot[p1].attribs[0] = snapshot[p2].attribs[0] = 42.0f;
    demo_vars.player_1 = p1;
    demo_vars.player_2 = p2;
    const auto same = [](const Image& a, const Image& b) {
        return std::memcmp(a.data, b.data, static_cast<size_t>(a.width) * a.height * 4) == 0;
    };
    Image a = draw([] { PR_draw_smash_hud(); });
    Image b = draw([] { PR_draw_smash_hud(); });
    EXPECT_TRUE(same(a, b));
    // Player 2's bars end 70 pixels left of its badge's centre, in its blue.
    const float size = 2.0f * font_4.baseSize;
    const float bars_w = MeasureTextEx(font_4, "|||", size, 2.0f).x;
    int blue_left = 1280, blue_right = -1;
    for (int yy = 620; yy < 620 + static_cast<int>(size); ++yy)
        for (int xx = 900; xx < 1280 - 100 - 72; ++xx) {
            const Color c = gfx_pixel(a, xx, yy);
            if (c.b > 150 && c.r < 60) {
                blue_left = std::min(blue_left, xx);
                blue_right = std::max(blue_right, xx);
            }
        }
    // The ink lies inside the measured box that ends there and fills most of it.
    EXPECT_LE(blue_right + 1, 1280 - 100 - 70);
    EXPECT_GE(blue_left, 1280 - 100 - 70 - bars_w - 1);
    EXPECT_GT(blue_right + 1 - blue_left, 0.7f * bars_w);
    UnloadImage(b);

    snapshot[p2].attribs[2] = 20.0f;
    b = draw([] { PR_draw_smash_hud(); });
    Image c = draw([] { PR_draw_smash_hud(); });
    EXPECT_FALSE(same(b, c));
    // Player 1's half did not move.
    for (int yy = 500; yy < 720; ++yy)
        for (int xx = 0; xx < 400; ++xx) ASSERT_EQ(gfx_pixel(a, xx, yy).r, gfx_pixel(c, xx, yy).r) << xx << "," << yy;
    UnloadImage(a);
    UnloadImage(b);
    UnloadImage(c);
}

TEST_F(FightShapes, InterstitialLineCentredOnlyForMessageZero)
{
    Image img = draw([] { PR_render_message(0); });
    const float size = 6.0f * font_3.baseSize;
    const float w = MeasureTextEx(font_3, "A FEW WEEKS LATER...", size, 6.0f).x;
    int left = 1280, right = -1, outside = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Color c = gfx_pixel(img, x, y);
            if (c.r < 200 || c.g < 200 || c.b < 200) continue;
            if (y < 288 || y >= 288 + size) {
                ++outside;
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_EQ(outside, 0);
    EXPECT_NEAR((left + right + 1) / 2.0f, 640.0f, 8.0f);
    EXPECT_GT(right + 1 - left, 0.9f * w);
    UnloadImage(img);

    img = draw([] { PR_render_message(1); });
    EXPECT_EQ(lit(img), 0);
    UnloadImage(img);
}
