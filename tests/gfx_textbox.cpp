// The television's settings menu and option bar as the overlay draws them in a
// composed frame, and a text box's frame, background and text. Words are read
// back by comparing the frame's ink with the word drawn alone in the same
// place, so a wrong language or a missing value shows as a mismatch.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx_support.h"
#include "support.h"
#include "stack_offsets.h"

namespace {

void ensure_ready()
{
    static bool ready = false;
    if (ready) return;
    ready = true;
    gfx_load_picture_passes();
    font_3 = gfx_entry_font(STACK_5X_TV);
    font_4 = gfx_entry_font(STACK_16X_45_ANGLE);
    t_box_tex = gfx_entry_texture(STACK_T_BOX_TEX);
    FR_flags.delta = 0.0f;
    PR_update_shaders();
}

class TvMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_ready();
        gfx_quiet_picture();
        PR_flags.show_config = -1;
        PR_flags.show_options = -1;
        PR_flags.option_value = 0;
        PR_flags.config_selection = 9;  // no highlighted row
        static const int start[10] = {0, 0, 2, 0, 2, 0, 2, 1, 0, 0};
        for (int i = 0; i < 10; ++i) demo_vars.menu_options[i] = start[i];
        init_textboxes();
    }
    void TearDown() override
    {
        PR_flags.show_config = -1;
        PR_flags.show_options = -1;
    }
};

Image composed_frame()
{
    PR_compose_frame();
    Image shot = gfx_read_screen();
    EndDrawing();
    return shot;
}

bool is_ink(Color c, Color ink)
{
    return std::abs(c.r - ink.r) < 40 && std::abs(c.g - ink.g) < 40 && std::abs(c.b - ink.b) < 40;
}

// Pixels in the rectangle where the frame's ink and the word drawn alone at
// (x, y) disagree, and the word's own ink count.
struct Comparison {
    int mismatches;
    int word_ink;
};

Comparison compare_word(const Image& frame, const char* word, Vector2 at, Rectangle area, Color ink)
{
    BeginDrawing();
    ClearBackground(BLACK);
    DrawTextEx(font_3, word, at, static_cast<float>(font_3.baseSize * 9), 9.0f, ink);
    Image ref = gfx_read_screen();
    EndDrawing();
    Comparison c{0, 0};
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            const bool want = is_ink(gfx_pixel(ref, x, y), ink);
            c.word_ink += want;
            c.mismatches += want != is_ink(gfx_pixel(frame, x, y), ink);
        }
    UnloadImage(ref);
    return c;
}

Vector2 title_at(const char* word)
{
    const float size = static_cast<float>(font_3.baseSize * 9);
    return Vector2{640.0f - MeasureTextEx(font_3, word, size, 9.0f).x * 0.5f, 20.0f};
}

TEST_F(TvMenus, MenuTitleReadsInTheMenusLanguage)
{
    const char* titles[3] = {"SETTINGS", "AJUSTES", "ELECTIO"};
    const Rectangle band{20.0f, 10.0f, 1240.0f, 66.0f};
    PR_flags.show_config = 1;
    for (int lang = 0; lang < 3; ++lang) {
        demo_vars.menu_options[5] = lang;
        Image frame = composed_frame();
        // The band is drawn behind the title.
        EXPECT_TRUE(is_ink(gfx_pixel(frame, 30, 14), Color{0, 121, 241, 255})) << lang;
        for (int other = 0; other < 3; ++other) {
            const Comparison c = compare_word(frame, titles[other], title_at(titles[other]), band, WHITE);
            ASSERT_GT(c.word_ink, 100) << titles[other];
            if (other == lang)
                EXPECT_EQ(c.mismatches, 0) << "the title should read " << titles[lang];
            else
                EXPECT_GT(c.mismatches, c.word_ink / 4) << "the title reads " << titles[other] << " in language "
                                                        << lang;
        }
        UnloadImage(frame);
    }
}

TEST_F(TvMenus, RowsShowLabelsAndValuesAndANegativeValueNone)
{
    PR_flags.show_config = 1;
    demo_vars.menu_options[5] = 2;   // Latin
    demo_vars.menu_options[3] = -1;  // none
    Image frame = composed_frame();
    const float size = static_cast<float>(font_3.baseSize * 9);
    // Row 4 "SONUS" / "STEREO"; row 3 "SALVARE" with no value.
    const float y4 = 100.0f + 66.0f * 4, y3 = 100.0f + 66.0f * 3;
    EXPECT_EQ(compare_word(frame, "SONUS", Vector2{60.0f, y4}, Rectangle{0, y4 - 4, 620, 58}, GREEN).mismatches, 0);
    const float w = MeasureTextEx(font_3, "STEREO", size, 9.0f).x;
    EXPECT_EQ(compare_word(frame, "STEREO", Vector2{1220.0f - w, y4}, Rectangle{640, y4 - 4, 640, 58}, GREEN)
                  .mismatches,
              0);
    EXPECT_EQ(compare_word(frame, "SALVARE", Vector2{60.0f, y3}, Rectangle{0, y3 - 4, 620, 58}, GREEN).mismatches,
              0);
    int value_ink = 0;
    for (int y = static_cast<int>(y3); y < static_cast<int>(y3 + 45); ++y)
        for (int x = 700; x < 1280; ++x) value_ink += is_ink(gfx_pixel(frame, x, y), GREEN);
    EXPECT_EQ(value_ink, 0);
    UnloadImage(frame);
}

TEST_F(TvMenus, OptionBarStaysEnglishAndAnIndexAboveTenHidesBoth)
{
    demo_vars.menu_options[5] = 2;  // a Latin menu, closed (its last row would overlap the bar)
    PR_flags.show_options = 10;
    PR_flags.option_value = 3;
    Image frame = composed_frame();
    EXPECT_EQ(compare_word(frame, "VOLUME", Vector2{20.0f, 660.0f}, Rectangle{0, 650, 350, 70}, GREEN).mismatches, 0);
    EXPECT_GT(compare_word(frame, "MAGNA", Vector2{20.0f, 660.0f}, Rectangle{0, 650, 350, 70}, GREEN).mismatches, 0);
    int bars_ink = 0, beyond = 0;
    for (int y = 660; y < 705; ++y)
        for (int x = 350; x < 1280; ++x) {
            const bool g = is_ink(gfx_pixel(frame, x, y), GREEN);
            (x < 360 + 20 * 2 + 45 + 5 ? bars_ink : beyond) += g;  // three bars, the last 45 wide at 400
        }
    EXPECT_GT(bars_ink, 0);
    EXPECT_EQ(beyond, 0);
    UnloadImage(frame);

    PR_flags.show_options = 11;
    PR_flags.show_config = 1;
    frame = composed_frame();
    int drawn = 0;
    for (int y = 0; y < 720; y += 2)
        for (int x = 0; x < 1280; x += 2) {
            const Color c = gfx_pixel(frame, x, y);
            drawn += is_ink(c, GREEN) || is_ink(c, WHITE) || is_ink(c, Color{0, 121, 241, 255});
        }
    EXPECT_EQ(drawn, 0);
    UnloadImage(frame);
}

// The show's own timeline operates the menu: in stage 7 it opens the menu,
// climbs from row 8 to the language row and steps the language twice.
TEST_F(TvMenus, StageSevensTimelineTurnsTheMenuSpanishThenLatin)
{
    PR_set_soft_timers();
    PR_start_new_game(1);
    PR_push_timeline();
    static const int start[10] = {0, 0, 2, 0, 2, 0, 2, 1, 0, 0};
    for (int i = 0; i < 10; ++i) demo_vars.menu_options[i] = start[i];
    PR_jump_to_stage(7);
    const Rectangle band{20.0f, 10.0f, 1240.0f, 66.0f};
    const struct {
        int count;  // stage 7's clock
        const char* title;
    } moments[] = {{1000, "SETTINGS"}, {1500, "AJUSTES"}, {1650, "ELECTIO"}};
    for (const auto& m : moments) {
        while (timer[27].acc < m.count) {
            FR_update_timers_by(1.0f / 60.0f);
            PR_check_delta_updates_by(1.0f / 60.0f);
        }
        SCOPED_TRACE(m.title);
        ASSERT_EQ(PR_flags.demo_stage, 7);
        ASSERT_EQ(PR_flags.show_config, 1) << "the menu is open";
        // The words are compared exactly: no CRT blur or colour split.
        PR_flags.use_crt = 0;
        demo_vars.smash_insanity = 0.0f;
        FR_flags.quake_duration = 0;
        Image frame = composed_frame();
        EXPECT_EQ(compare_word(frame, m.title, title_at(m.title), band, WHITE).mismatches, 0);
        UnloadImage(frame);
    }
    for (int i = 0; i < PR_MAX_CUES; ++i) PR_clear_cue(i);
}

// One text box drawn alone on black.
Image box_picture(int slot)
{
    BeginDrawing();
    ClearBackground(BLACK);
    draw_text_box(slot);
    Image shot = gfx_read_screen();
    EndDrawing();
    return shot;
}

TEST_F(TvMenus, TextBoxDrawsItsFrameBackgroundAndCentredText)
{
    trigger_textbox(2, 640, 360, 400, 160, 8, 0, -1);  // "START"
    for (int i = 0; i < 30; ++i) check_textbox();
    ASSERT_EQ(textbox[2].mode, PR_BOX_OPEN);
    Image img = box_picture(2);
    if (const char* dir = getenv("TELEMURK_SHOTS")) ExportImage(img, (std::string(dir) + "/text_box.png").c_str());
    // Rounded white frame, 6 wide, hugging the 400 x 160 box from outside
    // (raylib's rounded lines grow outward); nothing beyond it.
    EXPECT_TRUE(is_ink(gfx_pixel(img, 640, 277), WHITE)) << "top edge";
    EXPECT_TRUE(is_ink(gfx_pixel(img, 640, 442), WHITE)) << "bottom edge";
    EXPECT_TRUE(is_ink(gfx_pixel(img, 437, 360), WHITE)) << "left edge";
    EXPECT_TRUE(is_ink(gfx_pixel(img, 842, 360), WHITE)) << "right edge";
    EXPECT_TRUE(is_ink(gfx_pixel(img, 640, 265), BLACK));
    EXPECT_TRUE(is_ink(gfx_pixel(img, 425, 360), BLACK));
    EXPECT_TRUE(is_ink(gfx_pixel(img, 855, 360), BLACK));
    // Tinted background inside, away from the text.
    const Color inside = gfx_pixel(img, 470, 300);
    EXPECT_GT(inside.b, inside.r);
    EXPECT_GT(inside.b, 20);
    // The word's white ink is centred on the box.
    int left = 1280, right = -1, top = 720, bottom = -1;
    for (int y = 300; y < 420; ++y)
        for (int x = 460; x < 820; ++x)
            if (is_ink(gfx_pixel(img, x, y), WHITE)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_NEAR((left + right) / 2.0, 640.0, 6.0);
    EXPECT_NEAR((top + bottom) / 2.0, 360.0, 12.0);
    UnloadImage(img);

    // Faded out: nothing at all.
    textbox[2].blend = 0.005f;
    img = box_picture(2);
    int lit = 0;
    for (int y = 270; y < 450; y += 2)
        for (int x = 430; x < 850; x += 2) lit += !is_ink(gfx_pixel(img, x, y), BLACK);
    EXPECT_EQ(lit, 0);
    UnloadImage(img);
}

}  // namespace

namespace {

// Words drawn one by one stand as far apart as in a line drawn whole.
TEST(PopUpText, WordsOfAPopUpStandAsFarApartAsInAWholeLine)
{
    const Font f = gfx_entry_font(STACK_C_FONT2);
    const float size = static_cast<float>(f.baseSize);
    const float whole = MeasureTextEx(f, "Fact: Tentacles", size, 4.0f).x;
    const float parts = MeasureTextEx(f, "Fact:", size, 4.0f).x + MeasureTextEx(f, "Tentacles", size, 4.0f).x;
    EXPECT_FLOAT_EQ(PR_word_gap(f, size, 4.0f), whole - parts);

    const char* text = t_messages[1];
    PR_text_layout_struct layout;
    PR_split_words(text, &layout);
    for (int i = 0; i < layout.count; ++i) {
        const std::string word(text + layout.words[i].start, static_cast<size_t>(layout.words[i].length));
        layout.words[i].width = MeasureTextEx(f, word.c_str(), size, 4.0f).x;
    }
    PR_wrap_words(&layout, PR_word_gap(f, size, 4.0f), 320.0f);
    ASSERT_EQ(layout.count, 5);
    EXPECT_NEAR(layout.words[1].x, whole - MeasureTextEx(f, "Tentacles", size, 4.0f).x, 0.01f);
    UnloadFont(f);
}

}  // namespace
