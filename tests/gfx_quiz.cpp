// The quiz show composed for real: a contestant's score counting down to
// nothing in its desk's window, read back glyph by glyph from the frame; the
// title's strips settled into the picture; the heads with and without their
// eyes and mouths; the cards on their backdrop.
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx_support.h"
#include "stack_offsets.h"

namespace {

constexpr Color COUNTING{112, 164, 178, 255};
constexpr Color STILL{149, 149, 149, 255};
constexpr Color CARD{108, 94, 181, 255};
constexpr Color TITLE{70, 25, 115, 255};

bool near(Color c, Color want, int tolerance)
{
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

void clear_actors()
{
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        actors[i].type = snapshot[i].type = 0;
        actors[i].active = snapshot[i].active = false;
    }
}

class QuizPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx_load_picture_passes();
        t_geo_title = gfx_entry_texture(STACK_T_GEO_TITLE);
        t_geo_vbar = gfx_entry_texture(STACK_T_VBAR);
        t_geo_stage = gfx_entry_texture(STACK_T_GEO_STAGE);
        t_geo_podium = gfx_entry_texture(STACK_T_GEO_PODIUM);
        t_geo_faces = gfx_entry_texture(STACK_T_FACES);
        t_geo_answers = gfx_entry_texture(STACK_T_ANSWERS);
        font_5 = gfx_entry_font(STACK_C_FONT);
        font_8 = gfx_entry_font(STACK_F_5X7_LCD);
        font_9 = gfx_entry_font(STACK_F_TV_01);
        for (const Texture2D* t : textures()) ASSERT_GT(t->id, 0u);
        ASSERT_GT(font_5.baseSize, 0);
        ASSERT_GT(font_8.baseSize, 0);
        ASSERT_GT(font_9.baseSize, 0);

        gfx_quiet_picture();
        PR_init_captions();
        PR_init_embers();
        clear_actors();
        PR_set_2d_camera();
        PR_flags.demo_stage = 10;
        for (int n : {60, 61, 62, 64}) timer[n].acc = 0;
        PR_demo_struct& d = demo_vars;
        d.geo_scene = 1;
        d.geo_qa = -1;
        for (int i = 0; i < PR_CONTESTANTS; ++i) {
            d.geo_scores[i] = start_scores[i];
            d.geo_diff[i] = 0;
        }
        for (float* bar : d.geo_bars) bar[4] = 0.0f;  // light bars out of sight
        for (int i = 0; i < PR_PEOPLE; ++i) {
            PR_init_people(i);
            people[i].pos = people[i].s_pos = places[i];
        }
    }
    void TearDown() override
    {
        for (Texture2D* t : textures()) {
            UnloadTexture(*t);
            *t = Texture2D{};
        }
        for (Font* f : {&font_5, &font_8, &font_9}) {
            UnloadFont(*f);
            *f = Font{};
        }
        PR_flags.demo_stage = 0;
    }
    static std::vector<Texture2D*> textures()
    {
        return {&t_geo_title, &t_geo_vbar, &t_geo_stage, &t_geo_podium, &t_geo_faces, &t_geo_answers};
    }
    static Image frame(const std::string& name) { return gfx_compose_frame("quiz_" + name); }

    static constexpr int start_scores[PR_CONTESTANTS] = {4510, 12000, 6510};
    static constexpr Vector2 places[PR_PEOPLE] = {{60, -24}, {450, -24}, {828, -24}, {828, -24}};
};

// ---------------------------------------------------------------------------
// Scores

// What one desk's window shows: the six characters read right to left from
// the window's right edge at x, and the text pixels of each colour class.
struct ScoreReading {
    std::string text;
    int counting = 0, still = 0;
    int stray = 0;  // text-coloured pixels of the window outside the characters read
};

// The LCD font is drawn six times its size on the window's rows from y = 384;
// a character is read by sampling the middle of each of its 6x6 dots and
// matching the dots lit against the font's own glyphs.
ScoreReading read_score(const Image& shot, int right)
{
    constexpr int top = 384, dot = 6, spacing = 6;
    auto lit = [&](int x, int y) {
        const Color c = gfx_pixel(shot, x, y);
        return near(c, COUNTING, 3) || near(c, STILL, 3);
    };
    ScoreReading r;
    std::vector<bool> read(static_cast<size_t>(shot.width) * shot.height, false);
    int x_end = right;
    for (int n = 0; n < 6; ++n) {
        char found = '?';
        int found_w = 5;
        for (const char ch : std::string("0123456789$- ")) {
            const int g = GetGlyphIndex(font_8, ch);
            const Image& glyph = font_8.glyphs[g].image;
            const int w = static_cast<int>(font_8.recs[g].width);
            const int x0 = x_end - dot * w;
            bool same = true;
            for (int v = 0; v < glyph.height && same; ++v)
                for (int u = 0; u < w && same; ++u)
                    same = (GetImageColor(glyph, u, v).a > 127) == lit(x0 + dot * u + dot / 2, top + dot * v + dot / 2);
            if (same) {
                found = ch;
                found_w = w;
                break;
            }
        }
        r.text.insert(r.text.begin(), found);
        const int x0 = x_end - dot * found_w;
        for (int y = top; y < top + dot * font_8.baseSize; ++y)
            for (int x = x0; x < x_end; ++x) read[static_cast<size_t>(y) * shot.width + x] = true;
        x_end = x0 - spacing;
    }
    // The window's glass: 41 columns of the desk picture left of `right`.
    for (int y = 366; y < 456; ++y)
        for (int x = right - 240; x < right + 18; ++x) {
            const Color c = gfx_pixel(shot, x, y);
            const bool counting = near(c, COUNTING, 3), still = near(c, STILL, 3);
            if (!counting && !still) continue;
            if (!read[static_cast<size_t>(y) * shot.width + x]) r.stray += 1;
            r.counting += counting;
            r.still += still;
        }
    return r;
}

TEST_F(QuizPicture, ScoreCountsDownFromItsStartToZeroInItsDesk)
{
    // The show takes 4510 points off contestant 0: 256 a tick while more
    // than 3999 are left, then 128, 64, ... and the last 20 one at a time, so
    // the display reaches 0 on the 128th tick.
    demo_vars.geo_diff[0] = -4510;
    const struct {
        int tick;
        const char* text;
        bool counting;
    } checks[] = {
        {0, "$ 4510", true}, {2, "$ 3998", true},   {33, "$  990", true},
        {107, "$   22", true}, {127, "$    1", true}, {128, "$    0", false},
    };
    int ticks = 0;
    for (const auto& c : checks) {
        while (ticks < c.tick) {
            PR_check_score(0);
            ++ticks;
        }
        SCOPED_TRACE("tick " + std::to_string(c.tick));
        Image shot = frame("score_" + std::to_string(c.tick));
        const ScoreReading r = read_score(shot, 360);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.stray, 0);
        EXPECT_GT(c.counting ? r.counting : r.still, 100);
        EXPECT_EQ(c.counting ? r.still : r.counting, 0);
        // The other two contestants keep their scores, in grey.
        const ScoreReading one = read_score(shot, 744), two = read_score(shot, 1128);
        EXPECT_EQ(one.text, "$12000");
        EXPECT_EQ(two.text, "$ 6510");
        EXPECT_EQ(one.counting + two.counting + one.stray + two.stray, 0);
        UnloadImage(shot);
    }
    EXPECT_EQ(demo_vars.geo_diff[0], 0);
}

// ---------------------------------------------------------------------------
// Title

TEST_F(QuizPicture, TitleStripsSettleIntoThePicture)
{
    // Every distance brought to 0 by the quiz's script: the strips close up
    // into the letters, whatever angle they have turned to. Each letter column
    // is the picture's, three times its size, at (58 + 40k) * 3, 282.
    demo_vars.geo_scene = 0;
    for (int s = 0; s < 216; ++s) {
        demo_vars.geo_slices[s][0] = 7.0f * s;
        demo_vars.geo_slices[s][1] = 0.0f;
    }
    Image title = gfx_entry_image(STACK_T_GEO_TITLE);
    ASSERT_TRUE(IsImageValid(title));
    constexpr int column_x[8] = {0, 37, 72, 109, 144, 181, 217, 252};

    // Settled (the greeting has faded by count 1200), then half way through
    // the fade-in over the backdrop; the greeting's rows are left out there.
    const struct {
        int t64;
        float alpha;
        int rows;
    } cases[] = {{1300, 1.0f, 54}, {85, 0.5f, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE("t64 " + std::to_string(c.t64));
        timer[64].acc = c.t64;
        Image shot = frame("title_" + std::to_string(c.t64));
        int checked = 0, wrong = 0;
        for (int k = 0; k < 8; ++k)
            for (int v = 0; v < c.rows; ++v)
                for (int u = 0; u < 32; ++u) {
                    const Color t = GetImageColor(title, column_x[k] + u, v);
                    if (t.a != 255) continue;
                    const Color want = ColorLerp(TITLE, t, c.alpha);
                    const Color got = gfx_pixel(shot, (58 + 40 * k) * 3 + 3 * u + 1, 282 + 3 * v + 1);
                    checked += 1;
                    wrong += !near(got, want, 4);
                }
        EXPECT_GT(checked, 2000);
        EXPECT_EQ(wrong, 0);
        UnloadImage(shot);
    }
    UnloadImage(title);
}

// ---------------------------------------------------------------------------
// Heads

class QuizHeads : public QuizPicture {
protected:
    static constexpr Color BG{20, 200, 40, 255};
    void SetUp() override
    {
        QuizPicture::SetUp();
        rt = LoadRenderTexture(1280, 720);
        sheet = gfx_entry_image(STACK_T_FACES);
        ASSERT_TRUE(IsImageValid(sheet));
    }
    void TearDown() override
    {
        UnloadImage(sheet);
        UnloadRenderTexture(rt);
        QuizPicture::TearDown();
    }
    // One head drawn alone on a flat colour.
    Image draw(int slot)
    {
        BeginTextureMode(rt);
        ClearBackground(BG);
        PR_draw_person(slot);
        EndTextureMode();
        Image img = LoadImageFromTexture(rt.texture);
        ImageFlipVertical(&img);
        return img;
    }
    // The sheet's pixel at (u, v) of a cell over what lies under it; false
    // where the sheet is neither clear nor opaque there.
    bool layer(int sx, int sy, int u, int v, Color& under) const
    {
        const Color c = GetImageColor(sheet, sx + u, sy + v);
        if (c.a == 255) under = c;
        return c.a == 0 || c.a == 255;
    }
    // Pixels of the head at (x, y) that differ from the face cell with, if
    // given, the eye strip (sheet row eye_row) and the mouth strip (mouth_row)
    // of the person's column over it; and pixels outside it that are not BG.
    int mismatches(const Image& img, int slot, int face, int x, int y, int eye_row, int mouth_row) const
    {
        int wrong = 0;
        for (int v = 0; v < 64; ++v)
            for (int u = 0; u < 64; ++u) {
                Color want = BG;
                bool sure = layer(64 * face, 0, u, v, want);
                if (eye_row >= 0 && v >= 33 && v < 43) sure &= layer(64 * slot, eye_row, u, v - 33, want);
                if (mouth_row >= 0 && v >= 44 && v < 52) sure &= layer(64 * slot, mouth_row, u, v - 44, want);
                if (sure && !near(gfx_pixel(img, x + 6 * u + 3, y + 6 * v + 3), want, 2)) wrong += 1;
            }
        for (int py = 0; py < img.height; py += 4)
            for (int px = 0; px < img.width; px += 4) {
                if (px >= x && px < x + 384 && py >= y && py < y + 384) continue;
                wrong += !near(gfx_pixel(img, px, py), BG, 2);
            }
        return wrong;
    }
    static int drawn(const Image& img)
    {
        return gfx_count(img, Rectangle{0, 0, 1280, 720}, [](Color c) { return !near(c, BG, 2); });
    }
    RenderTexture2D rt{};
    Image sheet{};
};

TEST_F(QuizHeads, SlotsOutsideTheCastDrawNothing)
{
    for (int slot : {-1, 4, 99}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        Image img = draw(slot);
        EXPECT_EQ(drawn(img), 0);
        UnloadImage(img);
    }
    Image host = draw(PR_HOST);
    EXPECT_GT(drawn(host), 20000);
    UnloadImage(host);
}

TEST_F(QuizHeads, AccessoriesBringTheEyesAndMouthDuckingLowersTheHead)
{
    PR_people_struct& p = people[1];
    p.s_pos = Vector2{400.0f, 100.0f};
    p.face = 1;
    p.eyes = 2;   // the stare: rows 84..93 of the sheet
    p.mouth = 3;  // the grimace: rows 160..167
    {
        p.accessories = true;
        Image img = draw(1);
        EXPECT_EQ(mismatches(img, 1, 1, 400, 100, 84, 160), 0);
        // The strips do show: the bare face is not what is drawn.
        EXPECT_GT(mismatches(img, 1, 1, 400, 100, -1, -1), 20);
        UnloadImage(img);
    }
    {
        p.accessories = false;
        Image img = draw(1);
        EXPECT_EQ(mismatches(img, 1, 1, 400, 100, -1, -1), 0);
        UnloadImage(img);
    }
    {
        // Ducking: 120.5 pixels lower, cut to whole pixels; the quake's shift
        // of s_pos is followed too.
        p.accessories = true;
        p.duck = true;
        p.duck_pos = 120.5f;
        p.s_pos = Vector2{397.0f, 102.0f};
        Image img = draw(1);
        EXPECT_EQ(mismatches(img, 1, 1, 397, 222, 84, 160), 0);
        UnloadImage(img);
    }
}

// ---------------------------------------------------------------------------
// Cards

TEST_F(QuizPicture, CardsShowTheirTextOrAnswerOnTheCardColour)
{
    demo_vars.geo_scene = 3;
    Image answers = gfx_entry_image(STACK_T_ANSWERS);
    ASSERT_TRUE(IsImageValid(answers));
    auto white = [](Color c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    auto card = [](Color c) { return near(c, CARD, 2); };

    // Text cards: white lines in font_9 twice its size (48 rows), centred.
    const struct {
        int qa;
        std::vector<int> rows;  // top rows of the lines
    } texts[] = {{0, {324}}, {1, {180, 288, 396}}, {-1, {}}, {4, {}}};
    for (const auto& c : texts) {
        SCOPED_TRACE("card " + std::to_string(c.qa));
        demo_vars.geo_qa = c.qa;
        Image shot = frame("card_" + std::to_string(c.qa));
        int inside = 0;
        for (int top : c.rows) {
            const Rectangle line{0, static_cast<float>(top), 1280, 48};
            const int n = gfx_count(shot, line, white);
            EXPECT_GT(n, 1500) << "line at " << top;
            inside += n;
            int x0 = 1280, x1 = -1;
            for (int y = top; y < top + 48; ++y)
                for (int x = 0; x < 1280; ++x)
                    if (white(gfx_pixel(shot, x, y))) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                    }
            EXPECT_NEAR((x0 + x1) / 2.0f, 640.0f, 6.0f) << "line at " << top;
            EXPECT_GT(x0, 40) << "line at " << top;
        }
        EXPECT_EQ(gfx_count(shot, Rectangle{0, 0, 1280, 720}, white), inside);
        EXPECT_GT(gfx_count(shot, Rectangle{0, 0, 1280, 720}, card), 1280 * 720 * 8 / 10);
        UnloadImage(shot);
    }

    // Answer cards: the picture's upper or lower half three times its size,
    // centred, over the card colour.
    for (int qa : {2, 3}) {
        SCOPED_TRACE("card " + std::to_string(qa));
        demo_vars.geo_qa = qa;
        Image shot = frame("card_" + std::to_string(qa));
        int wrong = 0;
        for (int v = 8; v < 248; v += 3)
            for (int u = 0; u < 256; u += 3) {
                const Color want = GetImageColor(answers, u, 256 * (qa - 2) + v);
                wrong += !near(gfx_pixel(shot, 256 + 3 * u + 1, -24 + 3 * v + 1), want, 3);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(gfx_count(shot, Rectangle{0, 0, 256, 720}, card), 256 * 720);
        EXPECT_EQ(gfx_count(shot, Rectangle{1024, 0, 256, 720}, card), 256 * 720);
        UnloadImage(shot);
    }
    UnloadImage(answers);
}

}  // namespace
