// The greetings board without a window: the text's layout, the glyph masks
// read from the scroll font, and where a letter lights the board's dots.
#include <cstring>
#include <string>
#include <vector>

#include "support.h"

namespace {

// Splits the text on runs of blanks; records the widths of the runs between names.
std::vector<std::string> names_of(const std::string& body, std::vector<size_t>* gaps)
{
    std::vector<std::string> names;
    size_t i = 0;
    // Each turn takes one name and the blanks after it. Text that starts with a blank gives an
    // empty first name, and blanks at the very end are not recorded as a gap, so "AB  C " gives AB
    // and C with the single gap 2.
    while (i < body.size()) {
        const size_t start = i;
        while (i < body.size() && body[i] != ' ') ++i;
        names.push_back(body.substr(start, i - start));
        const size_t gap = i;
        while (i < body.size() && body[i] == ' ') ++i;
        if (i < body.size()) gaps->push_back(i - gap);
    }
    return names;
}

TEST(GreetingsText, TwelveBlanksThirtyFourNamesTwentyFourBlanks)
{
    const std::string text = credit_scrolly;
    ASSERT_EQ(static_cast<int>(text.size()), PR_CREDIT_LENGTH);
    EXPECT_EQ(text.find_first_not_of(' '), 12u);
    // Last index minus the index of the last non-blank is the number of trailing blanks: in "AB  "
    // that is 3 - 1 = 2.
    EXPECT_EQ(text.size() - 1 - text.find_last_not_of(' '), 24u);

    const std::string body = text.substr(12, text.size() - 12 - 24);
    std::vector<size_t> gaps;
    const std::vector<std::string> names = names_of(body, &gaps);
    EXPECT_EQ(names.size(), 34u);
    for (size_t g : gaps) EXPECT_EQ(g, 2u);
    for (const std::string& n : names) {
        // front() and back() are undefined on an empty string, so an empty name has to end the
        // test before they run.
        ASSERT_FALSE(n.empty());
        EXPECT_NE(n.front(), '.') << n;
        EXPECT_NE(n.back(), '.') << n;
        EXPECT_EQ(n.find(".."), std::string::npos) << n;
        for (char ch : n) EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.') << n;
    }
}

// A scroll-font image drawn by the test: a few known pixels of one glyph.
class BoardLetter : public ::testing::Test {
protected:
    static constexpr int LETTER = 'A';  // glyph cell at (16, 53): column 1, row 4 of the table

    void SetUp() override
    {
        saved_ = i_scrolly_font;
        // Sixteen cells of 15 pixels by eight cells of 13, plus one pixel because the first cell
        // starts at offset 1; the last cell then ends at x = 240, y = 104. BLANK is fully
        // transparent, so no pixel is lit until set() draws it.
        font_ = GenImageColor(16 * 15 + 1, 8 * 13 + 1, BLANK);
        i_scrolly_font = font_;
        PR_forget_scroll_glyphs();
        std::memset(demo_vars.smash_board_s, 0, sizeof demo_vars.smash_board_s);
    }
    void TearDown() override
    {
        // The global shares its pixel buffer with font_, so it gets its old image back before that
        // buffer is freed.
        i_scrolly_font = saved_;
        PR_forget_scroll_glyphs();
        UnloadImage(font_);
    }
    // Glyph pixel (column c, row i) of LETTER with the given alpha.
    void set(int c, int i, unsigned char alpha)
    {
        ImageDrawPixel(&font_, 15 * (LETTER % 16) + 1 + c, 13 * (LETTER / 16) + 1 + i, Color{255, 255, 255, alpha});
        i_scrolly_font = font_;
        // Drawing changes the pixels in place, in the same buffer, so glyphs read earlier are
        // dropped to make the new pixel count.
        PR_forget_scroll_glyphs();
    }
    static int lit_count()
    {
        int n = 0;
        for (auto& column : demo_vars.smash_board_s)
            for (float v : column) n += v != 0.0f;
        return n;
    }

    Image saved_{};
    Image font_{};
};

TEST_F(BoardLetter, ColumnsFollowPositionAndOffsetTruncatedAndClipped)
{
    set(0, 0, 255);   // left column, top row
    set(14, 12, 128);  // right column, bottom row
    struct Case {
        int position;
        float offset;
        int left_col;   // where glyph column 0 lands, -1 dropped
        int right_col;  // where glyph column 14 lands, -1 dropped
    };
    // A pixel lands in column 16 * position + c - offset, cut toward zero and kept if it is in
    // 0..127. For {3, 20} that is 48 - 20 = 28 for c = 0 and 42 for c = 14; for {20, 288} it is
    // 320 - 288 = 32 and 46.
    const Case cases[] = {
        {0, 0.0f, 0, 14},
        {0, 0.5f, 0, 13},      // -0.5 truncates to column 0, 13.5 to 13
        {0, 1.5f, -1, 12},     // -1.5 -> -1: dropped; 12.5 -> 12
        {3, 20.0f, 28, 42},
        {7, 0.0f, 112, 126},
        {7, -1.0f, 113, 127},
        {7, -2.0f, 114, -1},   // 128: dropped
        {8, 0.0f, -1, -1},     // wholly past the board
        {20, 16.0f * 18, 32, 46},
    };
    for (const Case& k : cases) {
        std::memset(demo_vars.smash_board_s, 0, sizeof demo_vars.smash_board_s);
        PR_board_letter(LETTER, k.offset, k.position);
        SCOPED_TRACE("position " + std::to_string(k.position) + " offset " + std::to_string(k.offset));
        EXPECT_EQ(lit_count(), (k.left_col >= 0) + (k.right_col >= 0));
        if (k.left_col >= 0) {
            // Glyph row i lights board row i + 1, so the top row shows in row 1 and the bottom
            // one, 12, in row 13, with alpha / 255 as brightness.
            EXPECT_FLOAT_EQ(demo_vars.smash_board_s[k.left_col][1], 1.0f);
        }
        if (k.right_col >= 0) {
            EXPECT_FLOAT_EQ(demo_vars.smash_board_s[k.right_col][13], 128.0f / 255.0f);
        }
    }
}

TEST_F(BoardLetter, OnlyLitPixelsWriteAndRowZeroStaysDark)
{
    for (int c = 0; c < 15; ++c)
        for (int i = 0; i < 13; ++i)
            if ((c + i) % 3 == 0) set(c, i, 200);
    // A background of 0.25 tells a dot left alone from one written as dark: a letter that wrote 0
    // for its unlit pixels would fail below.
    for (auto& column : demo_vars.smash_board_s)
        for (float& v : column) v = 0.25f;
    for (int k = 0; k < PR_BOARD_COLUMNS; ++k) demo_vars.smash_board_s[k][0] = 0.0f;

    PR_board_letter(LETTER, 0.0f, 2);
    for (int col = 0; col < PR_BOARD_COLUMNS; ++col) {
        EXPECT_EQ(demo_vars.smash_board_s[col][0], 0.0f) << col;
        for (int row = 1; row < PR_BOARD_ROWS; ++row) {
            // Position 2 starts at column 2 * 16 = 32. Column 33, row 3 gives c = 1, i = 2, and 3
            // % 3 = 0, so it must be lit. i has no upper bound here, which holds as long as the
            // board ends at row 13.
            const int c = col - 32, i = row - 1;
            const bool lit = c >= 0 && c < 15 && (c + i) % 3 == 0;
            EXPECT_FLOAT_EQ(demo_vars.smash_board_s[col][row], lit ? 200.0f / 255.0f : 0.25f) << col << "," << row;
        }
    }
}

TEST_F(BoardLetter, AReplacedFontImageIsReadAfresh)
{
    set(5, 5, 255);
    PR_board_letter(LETTER, 0.0f, 0);
    EXPECT_FLOAT_EQ(demo_vars.smash_board_s[5][6], 1.0f);

    // Another image with the pixel elsewhere: its glyph, not the one read before.
    Image other = GenImageColor(font_.width, font_.height, BLANK);
    ImageDrawPixel(&other, 15 * (LETTER % 16) + 1 + 9, 13 * (LETTER / 16) + 1 + 2, WHITE);
    // The glyphs are not dropped by hand here: the lookup has to notice by itself that the image
    // changed.
    i_scrolly_font = other;
    std::memset(demo_vars.smash_board_s, 0, sizeof demo_vars.smash_board_s);
    PR_board_letter(LETTER, 0.0f, 0);
    EXPECT_EQ(demo_vars.smash_board_s[5][6], 0.0f);
    EXPECT_FLOAT_EQ(demo_vars.smash_board_s[9][3], 1.0f);
    i_scrolly_font = font_;
    UnloadImage(other);
}

TEST_F(BoardLetter, MissingFontOrForeignLetterLightsNothingAndLogsOnce)
{
    set(0, 0, 255);
    PR_board_letter(-3, 0.0f, 0);
    PR_board_letter(256, 0.0f, 0);
    EXPECT_EQ(lit_count(), 0);

    LogCapture log;
    i_scrolly_font = Image{};
    for (int k = 0; k < 5; ++k) PR_board_letter(LETTER, 0.0f, 0);
    EXPECT_EQ(lit_count(), 0);
    EXPECT_EQ(PR_scroll_glyph(LETTER), nullptr);
    int warnings = 0;
    for (const std::string& line : log.lines()) warnings += line.find("i_scrolly_font") != std::string::npos;
    // Five letters and one direct lookup fail, yet the warning appears once.
    EXPECT_EQ(warnings, 1);
}

// The archive's own font: blanks are empty, and the text's letters light
// rows 1..13 only, never past the glyph's 15 columns.
TEST(BoardLetterArchiveFont, BlanksAreDarkLettersStayInTheirCells)
{
    const std::vector<unsigned char> bytes = archive_entry(STACK_I_SCROLLY_FONT);
    ASSERT_FALSE(bytes.empty());
    const Image saved = i_scrolly_font;
    i_scrolly_font = LoadImageFromMemory(".png", bytes.data(), static_cast<int>(bytes.size()));
    PR_forget_scroll_glyphs();

    std::memset(demo_vars.smash_board_s, 0, sizeof demo_vars.smash_board_s);
    // The text's first 12 characters are blanks. Positions 8 to 11 start past the last column, so
    // the first eight carry the check.
    for (int p = 0; p < 12; ++p) PR_board_letter(credit_scrolly[p], 0.0f, p);
    for (auto& column : demo_vars.smash_board_s)
        for (float v : column) EXPECT_EQ(v, 0.0f);

    for (const char ch : std::string("MOTH.BAND0129")) {
        std::memset(demo_vars.smash_board_s, 0, sizeof demo_vars.smash_board_s);
        PR_board_letter(ch, 0.0f, 2);
        int lit = 0;
        for (int col = 0; col < PR_BOARD_COLUMNS; ++col)
            for (int row = 0; row < PR_BOARD_ROWS; ++row) {
                if (demo_vars.smash_board_s[col][row] == 0.0f) continue;
                ++lit;
                EXPECT_GE(row, 1) << ch;
                EXPECT_GE(col, 32) << ch;
                EXPECT_LT(col, 47) << ch;
            }
        EXPECT_GT(lit, 0) << ch;
    }

    // No fixture restores the font here. The loaded image is reachable through the global alone,
    // so it is freed before the saved one overwrites it.
    UnloadImage(i_scrolly_font);
    i_scrolly_font = saved;
    PR_forget_scroll_glyphs();
}

}  // namespace
