// A caption in the composed frame: its sigils and then its readable letters
// land on a black box where the text is measured to lie, and nowhere else.
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx_support.h"
#include "support.h"
#include "stack_offsets.h"

namespace {

// Checks captions by composing whole frames and counting pixels by colour inside rectangles
// derived from the measured text. Setup loads the two 24-pixel caption fonts into the program's
// globals and empties the embers and captions, so each test starts from a bare background. A test
// then sets a caption, steps it with PR_update_captions and composes a frame. Captions and embers
// are separate state, and clearing one while keeping the other is how a test isolates letters or
// sparks.
class CaptionPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx_load_picture_passes();
        font_9 = gfx_entry_font(STACK_F_TV_01);
        font_10 = gfx_entry_font(STACK_F_TV_02);
        // The tests measure at size 24, so a base size of 24 means the glyphs are measured
        // unscaled.
        ASSERT_EQ(font_9.baseSize, 24);
        ASSERT_EQ(font_10.baseSize, 24);
        gfx_quiet_picture();
        PR_init_embers();
        PR_init_captions();
    }
    void TearDown() override
    {
        PR_init_captions();
        PR_caption.enabled = false;
        PR_init_embers();
        UnloadFont(font_9);
        UnloadFont(font_10);
        font_9 = Font{};
        font_10 = Font{};
    }
    // One composed frame (saved under TELEMURK_SHOTS too).
    static Image frame(const char* name) { return gfx_compose_frame(name); }
    template <typename Pred>
    static int count(const Image& img, Rectangle r, Pred pred)
    {
        return gfx_count(img, r, pred);
    }
    // Pixels the counting visits in r.
    static int area(Rectangle r)
    {
        // Visits r exactly as count does, fractional edges included, so count(...) == area(r)
        // means that every visited pixel matched.
        return count(Image{}, r, [](Color) { return true; });
    }
    // Blue below 80 here and above 200 in white keeps the two tests disjoint: no pixel counts as
    // both sigil and letter.
    static bool orange(Color c) { return c.r > 200 && c.g > 110 && c.g < 210 && c.b < 80; }
    static bool white(Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool black(Color c) { return c.r < 8 && c.g < 8 && c.b < 8; }
    static bool background(Color c)
    {
        return c.r == PR_DARK_BLUE.r && c.g == PR_DARK_BLUE.g && c.b == PR_DARK_BLUE.b;
    }
};

TEST_F(CaptionPicture, SigilsThenLettersWhereTheLineIsMeasured)
{
    const float ones[PR_CAPTION_MAX_LINES] = {1};
    PR_set_caption(5, 1, ones);  // "LAME"
    const Vector2 size = MeasureTextEx(font_9, "LAME", 24.0f, 4.0f);
    const float x0 = 640.0f - size.x / 2.0f, y = PR_caption.lines[0].pos.y;
    ASSERT_GT(size.x, 40.0f);
    const Rectangle text{x0, y, size.x, size.y};
    const Rectangle box{x0 - 20.0f, y - 10.0f, size.x + 40.0f, size.y + 20.0f};
    // Lies inside the box but clear of the glyphs: it starts 2 pixels in from the box's left edge
    // and ends 4 pixels before the text.
    const Rectangle left_margin{x0 - 18.0f, y - 8.0f, 14.0f, size.y + 16.0f};
    // Ends at y - 15, 5 pixels above the top of the box.
    const Rectangle above{0.0f, y - 40.0f, 1280.0f, 25.0f};
    const Rectangle right_of_box{box.x + box.width + 4.0f, y, 1280.0f - (box.x + box.width + 4.0f), size.y};

    // Composed before any update, so no letter is exposed yet.
    Image sigils = frame("caption_sigils");
    EXPECT_GT(count(sigils, text, orange), 30);
    EXPECT_EQ(count(sigils, text, white), 0);
    EXPECT_EQ(count(sigils, left_margin, black), area(left_margin));
    EXPECT_EQ(count(sigils, above, background), area(above));
    EXPECT_EQ(count(sigils, right_of_box, background), area(right_of_box));
    UnloadImage(sigils);

    for (int t = 0; t < 24; ++t) PR_update_captions();
    ASSERT_EQ(PR_caption.lines[0].exposed, 4);
    // The updates also leave orange embers behind, which would break the zero orange count below.
    PR_init_embers();  // the letters alone
    Image letters = frame("caption_letters");
    EXPECT_GT(count(letters, text, white), 30);
    EXPECT_EQ(count(letters, text, orange), 0);
    EXPECT_EQ(count(letters, left_margin, black), area(left_margin));
    EXPECT_EQ(count(letters, above, background), area(above));
    UnloadImage(letters);
}

TEST_F(CaptionPicture, EmbersOfATranslatedCharacterGlowOverTheScene)
{
    const float ones[PR_CAPTION_MAX_LINES] = {1};
    PR_set_caption(5, 1, ones);
    for (int t = 0; t < 15; ++t) PR_update_captions();  // the first letter resolves
    PR_init_captions();
    PR_caption.enabled = false;  // leave only its sparks
    Image sparks = frame("caption_sparks");
    const Vector2 p{640.0f - MeasureTextEx(font_9, "LAME", 24.0f, 4.0f).x / 2.0f, 0.0f};
    // Ends as the highest live slot, so 4 means that no ember beyond the fifth slot is alive.
    int last = -1;
    for (int i = 0; i < PR_MAX_EMBERS; ++i) {
        if (embers[i].scale <= PR_EMBER_ALIVE) continue;
        EXPECT_NEAR(embers[i].pos.x, p.x, 62.0f);
        last = i;
    }
    ASSERT_EQ(last, 4);
    // The last one drawn is on top of the others' shadows.
    EXPECT_TRUE(orange(gfx_pixel(sparks, static_cast<int>(embers[last].pos.x), static_cast<int>(embers[last].pos.y))));
    const Rectangle around{p.x - 100.0f, embers[last].pos.y - 60.0f, 200.0f, 120.0f};
    // One disc of radius 12 covers about 452 pixels, so 400 is reached even where the discs
    // overlap heavily.
    EXPECT_GT(count(sparks, around, orange), 400);  // five discs of radius 12 or more
    EXPECT_EQ(count(sparks, Rectangle{0, 0, 1280, 400}, orange), 0);
    UnloadImage(sparks);
}

}  // namespace
