// The bitmap fonts and letter images in the built archive: each loads through
// raylib as its own sheet and keeps the rules the show's drawing relies on.
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gfx_support.h"
#include "support.h"
#include "stack_offsets.h"

namespace {

constexpr int FIRST = 32, COUNT = 95;

// A font entry loaded the way the show loads it.
struct LoadedFont {
    Font font{};
    explicit LoadedFont(int entry)
    {
        Image image = gfx_entry_image(entry);
        if (image.data) font = LoadFontFromImage(image, MAGENTA, FIRST);
        UnloadImage(image);
    }
    ~LoadedFont()
    {
        if (font.texture.id != GetFontDefault().texture.id) UnloadFont(font);
    }
    int width(char c) const { return static_cast<int>(font.recs[c - FIRST].width); }
    int ink(char c) const
    {
        const Image& g = font.glyphs[c - FIRST].image;
        int n = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) n += GetImageColor(g, x, y).a > 0;
        return n;
    }
    std::string pixels(int i) const
    {
        const Image& g = font.glyphs[i].image;
        std::string s = std::to_string(g.width) + ":";
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) s += GetImageColor(g, x, y).a > 127 ? '#' : '.';
        return s;
    }
};

struct FontCase {
    int entry;
    const char* global;
    int base_size;
    bool monospaced;
};

const FontCase FONT_CASES[] = {
    {STACK_5X_TV, "font_3", 5, true},          {STACK_7X_BUCK, "font_7", 7, true},
    {STACK_16X_45_ANGLE, "font_4", 16, true},  {STACK_16X_BOBBLE, "font_1", 16, false},
    {STACK_C_FONT, "font_5", 20, false},       {STACK_C_FONT2, "font_6", 22, false},
    {STACK_F_5X7_LCD, "font_8", 7, true},      {STACK_F_SCROLLY, "font_11", 13, true},
    {STACK_F_TV_01, "font_9", 24, false},      {STACK_F_TV_02, "font_10", 24, false},
};

}  // namespace

TEST(FontSheets, EveryFontEntryLoadsAsItsOwnSheet)
{
    for (const FontCase& fc : FONT_CASES) {
        SCOPED_TRACE(fc.global);
        LoadedFont f(fc.entry);
        ASSERT_NE(f.font.texture.id, GetFontDefault().texture.id) << "fell back to raylib's default font";
        ASSERT_EQ(f.font.glyphCount, COUNT);
        EXPECT_EQ(f.font.baseSize, fc.base_size);
        EXPECT_EQ(f.font.glyphs[0].value, ' ');
        EXPECT_EQ(f.font.glyphs[COUNT - 1].value, '~');
        EXPECT_EQ(f.ink(' '), 0);
        for (int c = FIRST + 1; c < FIRST + COUNT; ++c) {
            EXPECT_GT(f.ink(static_cast<char>(c)), 0) << "no ink for '" << static_cast<char>(c) << "'";
            EXPECT_EQ(f.font.recs[c - FIRST].height, fc.base_size);
            if (fc.monospaced) {
                EXPECT_EQ(f.width(static_cast<char>(c)), f.width(' ')) << static_cast<char>(c);
            }
        }
    }
}

TEST(FontSheets, CaptionLettersFitAndSigilsStandInForThem)
{
    LoadedFont letters(STACK_F_TV_01), sigils(STACK_F_TV_02);
    ASSERT_EQ(letters.font.glyphCount, COUNT);
    ASSERT_EQ(sigils.font.glyphCount, COUNT);
    const char* longest = "NOW GET ME THE HELL OUT OF HERE, OR I'M FORCING";
    ASSERT_EQ(strlen(longest), 47u);
    const float base = static_cast<float>(letters.font.baseSize);
    EXPECT_LE(MeasureTextEx(letters.font, longest, base, 4).x, 1240.0f);
    // A caption places each sigil where its letter will stand: same advances,
    // and every character has a sigil of its own.
    std::set<std::string> seen;
    for (int i = 0; i < COUNT; ++i) {
        EXPECT_EQ(sigils.font.recs[i].width, letters.font.recs[i].width) << static_cast<char>(FIRST + i);
        if (i > 0) {
            EXPECT_TRUE(seen.insert(sigils.pixels(i)).second) << "sigil repeated at " << static_cast<char>(FIRST + i);
        }
    }
}

TEST(FontSheets, TickerMeasuresWithinItsWrap)
{
    LoadedFont f(STACK_C_FONT);
    const char* ticker = "YOU'RE WATCHING CELLULOSE GROOVES... ONLY ON YEWTOOB. ALL WOOD. ALL NIGHT LONG...";
    ASSERT_EQ(strlen(ticker), 81u);
    const float w = MeasureTextEx(f.font, ticker, 2.0f * f.font.baseSize, 4).x;
    EXPECT_GE(w, 2320.0f);
    EXPECT_LE(w, 3600.0f);
    // Capitals and digits advance 12-20 texels on average.
    const std::string set = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    float sum = 0;
    for (char c : set) sum += static_cast<float>(f.width(c));
    EXPECT_GE(sum / set.size(), 12.0f);
    EXPECT_LE(sum / set.size(), 20.0f);
}

TEST(FontSheets, ZorblaxIconsAndPips)
{
    LoadedFont slanted(STACK_16X_45_ANGLE);
    ASSERT_EQ(slanted.font.glyphCount, COUNT);
    const std::string icons = "|~{}";
    std::set<std::string> seen;
    for (char c : icons) EXPECT_TRUE(seen.insert(slanted.pixels(c - FIRST)).second) << c;
    // Life pips in a row stay apart: blank columns on both sides of the pip.
    const Image& pip = slanted.font.glyphs['|' - FIRST].image;
    for (int x : {0, pip.width - 1})
        for (int y = 0; y < pip.height; ++y) EXPECT_EQ(GetImageColor(pip, x, y).a, 0) << x << "," << y;
}

// "5x_tv.png" is read as an image too: the introduction reads the alpha of glyph c
// at x = 6 (c - 32) + 1 .. + 5, y = 1 .. 5.
TEST(LetterImages, TelevisionLettersLayout)
{
    Image im = gfx_entry_image(STACK_5X_TV);
    ASSERT_EQ(im.width, 571);
    ASSERT_EQ(im.height, 7);
    const auto is_key = [](Color c) { return c.r == 255 && c.g == 0 && c.b == 255 && c.a == 255; };
    for (int x = 0; x < im.width; ++x) {
        EXPECT_TRUE(is_key(GetImageColor(im, x, 0)));
        EXPECT_TRUE(is_key(GetImageColor(im, x, 6)));
    }
    for (int c = FIRST; c < FIRST + COUNT; ++c) {
        const int x0 = 6 * (c - FIRST) + 1;
        EXPECT_TRUE(is_key(GetImageColor(im, x0 - 1, 3))) << static_cast<char>(c);
        int ink = 0, columns = 0;
        for (int x = 0; x < 5; ++x) {
            bool column = false;
            for (int y = 1; y <= 5; ++y) {
                const Color p = GetImageColor(im, x0 + x, y);
                if (p.a == 0) continue;
                EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255 && p.a == 255) << "not ink at " << x0 + x << "," << y;
                ++ink;
                column = true;
            }
            columns += column;
        }
        EXPECT_EQ(ink > 0, c != ' ') << static_cast<char>(c);
        EXPECT_LT(ink, 25) << static_cast<char>(c);
        if (c == '|') {
            EXPECT_EQ(columns, 1);
        }
    }
    UnloadImage(im);
}

// The scroller and the greetings board read only alpha, 15 x 13 cells in rows
// of 16, the last column of each glyph blank.
TEST(LetterImages, ScrollerLetterCells)
{
    Image im = gfx_entry_image(STACK_I_SCROLLY_FONT);
    ASSERT_GE(im.width, 241);
    ASSERT_GE(im.height, 105);
    const auto cell_ink = [&](int c, int col) {
        int n = 0;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 15; ++x)
                if ((col < 0 || x == col) && GetImageColor(im, 15 * (c % 16) + 1 + x, 13 * (c / 16) + 1 + y).a > 0) ++n;
        return n;
    };
    for (int c = FIRST; c < FIRST + COUNT; ++c) EXPECT_EQ(cell_ink(c, 14), 0) << static_cast<char>(c);
    EXPECT_EQ(cell_ink(' ', -1), 0);
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        EXPECT_GE(cell_ink(c, -1), 30) << "thin or missing " << c;  // bold: fat strokes
    EXPECT_GT(cell_ink('.', -1), 0);
    UnloadImage(im);
}

// Drawn through the GPU with nearest filtering, the key colour is gone and the
// ink lands on its texels: the channel number as the overlay draws it.
TEST(FontDrawing, ChannelNumberInkAndNoKeyColour)
{
    std::vector<LoadedFont*> fonts;
    for (const FontCase& fc : FONT_CASES) fonts.push_back(new LoadedFont(fc.entry));
    std::string all;
    for (int c = FIRST; c < FIRST + COUNT; ++c) all += static_cast<char>(c);

    BeginDrawing();
    ClearBackground(BLACK);
    const Font& tv = fonts[0]->font;
    DrawTextEx(tv, "07", Vector2{20, 20}, tv.baseSize * 9.0f, 9, GREEN);
    float y = 80;
    for (LoadedFont* f : fonts) {
        DrawTextEx(f->font, all.c_str(), Vector2{0, y}, static_cast<float>(f->font.baseSize), 1, WHITE);
        y += f->font.baseSize + 4;
    }
    Image shot = gfx_read_screen();
    EndDrawing();

    // '0' is ".###." on its top row: texel (1, 0) inked, (0, 0) blank; 9x9 blocks.
    const Color ink = gfx_pixel(shot, 20 + 9 + 4, 20 + 4), blank = gfx_pixel(shot, 20 + 4, 20 + 4);
    const Color green = GREEN;
    EXPECT_EQ(ink.g, green.g);
    EXPECT_EQ(ink.r, green.r);
    EXPECT_EQ(blank.g, 0);
    int key = 0;
    for (int py = 0; py < shot.height; ++py)
        for (int px = 0; px < shot.width; ++px) {
            const Color p = gfx_pixel(shot, px, py);
            if (p.r > 200 && p.g < 60 && p.b > 200) ++key;
        }
    EXPECT_EQ(key, 0) << "magenta key pixels reached the screen";
    UnloadImage(shot);
    for (LoadedFont* f : fonts) delete f;
}
