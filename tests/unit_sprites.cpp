// The sprite sheets in the archive (their sizes are the generator's catalogue,
// checked with every picture's): ink where the program reads it
// (the fighter's body box, the label rectangles, the grenade and bullet, the
// cells of every actor type) and none where neighbouring reads would pick it up.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "stack_offsets.h"
#include "support.h"

namespace {

// Decodes one archive entry by its file name; an empty image if missing.
Image load_entry(const std::string& name)
{
    const std::vector<unsigned char> b = archive_entry(name.c_str());
    if (b.empty()) return Image{};
    Image img = LoadImageFromMemory(".png", b.data(), static_cast<int>(b.size()));
    if (img.data) ImageFormat(&img, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    return img;
}

struct Sheet {
    explicit Sheet(const char* name) : img(load_entry(name)) {}
    ~Sheet() { UnloadImage(img); }
    Color at(int x, int y) const { return static_cast<const Color*>(img.data)[y * img.width + x]; }
    // Texels with alpha in the rectangle (clipped to the sheet).
    int ink(int x, int y, int w, int h) const
    {
        int n = 0;
        for (int j = std::max(0, y); j < std::min(img.height, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(img.width, x + w); ++i) n += at(i, j).a > 0;
        return n;
    }
    Image img;
};

// The hand is drawn at three times its size with its fingertip as the pointer.
TEST(Sprites, HandPointsFromTheTopLeft)
{
    Sheet hand("t_hand.png");
    ASSERT_NE(hand.img.data, nullptr) << "the archive is built before the tests";
    EXPECT_GT(hand.ink(0, 0, 3, 3), 0) << "the fingertip is at the top left";
}

TEST(Sprites, EveryCellTheProgramReadsHoldsArt)
{
    struct Cell {
        const char* name;
        int size, col, row;
        bool stands;  // anchored on the cell bottom: the bottom row has ink
    };
    const Cell cells[] = {
        {"t_16x.png", 16, 1, 0, true},  {"t_16x.png", 16, 2, 0, true},  {"t_16x.png", 16, 3, 0, true},
        {"t_16x.png", 16, 4, 0, true},  {"t_16x.png", 16, 5, 0, false}, {"t_16x.png", 16, 7, 0, true},
        {"t_16x.png", 16, 0, 2, true},  {"t_16x.png", 16, 1, 2, true},  {"t_16x.png", 16, 2, 2, false},
        {"t_16x.png", 16, 3, 2, true},  {"t_16x.png", 16, 5, 2, true},  {"t_16x.png", 16, 6, 2, true},
        {"t_32x.png", 32, 1, 0, true},  {"t_32x.png", 32, 2, 0, true},  {"t_32x.png", 32, 5, 0, true},
        {"t_32x.png", 32, 9, 0, false}, {"t_32x.png", 32, 13, 0, false},
        {"t_32x.png", 32, 46, 0, false}, {"t_32x.png", 32, 47, 0, false}, {"t_32x.png", 32, 48, 0, false},
        {"t_32x.png", 32, 49, 0, false},
        {"t_64x.png", 64, 2, 0, true},  {"t_64x.png", 64, 3, 0, true},  {"t_64x.png", 64, 4, 0, true},
        {"t_64x.png", 64, 5, 0, true},  {"t_64x.png", 64, 6, 0, false}, {"t_64x.png", 64, 7, 0, true},
        {"t_64x.png", 64, 10, 0, false}, {"t_64x.png", 64, 11, 0, true}, {"t_64x.png", 64, 12, 0, false},
        {"t_64x.png", 64, 13, 0, false}, {"t_64x.png", 64, 14, 0, false},
        {"t_64x.png", 64, 0, 1, false}, {"t_64x.png", 64, 1, 1, false}, {"t_64x.png", 64, 2, 1, false},
        {"t_64x.png", 64, 3, 1, false}, {"t_64x.png", 64, 4, 1, false}, {"t_64x.png", 64, 5, 1, false},
        {"t_64x.png", 64, 6, 1, false},
        {"t_48x.png", 48, 0, 0, false}, {"t_48x.png", 48, 1, 0, false}, {"t_48x.png", 48, 2, 0, false},
        {"t_48x.png", 48, 3, 0, false}, {"t_48x.png", 48, 4, 0, false}, {"t_48x.png", 48, 5, 0, false},
        {"t_48x.png", 48, 6, 0, false},
        {"t_trees.png", 128, 0, 0, true}, {"t_trees.png", 128, 1, 0, true}, {"t_trees.png", 128, 2, 0, true},
    };
    for (const Cell& c : cells) {
        Sheet s(c.name);
        ASSERT_NE(s.img.data, nullptr) << c.name;
        const int x = c.col * c.size, y = c.row * c.size;
        EXPECT_GT(s.ink(x, y, c.size, c.size), c.size * c.size / 40) << c.name << " cell " << c.col << "," << c.row;
        if (c.stands) {
            EXPECT_GT(s.ink(x, y + c.size - 1, c.size, 1), 0) << c.name << " cell " << c.col << "," << c.row
                                                              << " does not reach its foot point";
        }
    }
    Sheet leaves("t_leaves.png");
    for (int i = 0; i < 5; ++i) EXPECT_GT(leaves.ink(16 * i, 0, 16, 16), 40) << "leaf " << i;
}

TEST(Sprites, FighterPosesStandInTheirBodyBox)
{
    Sheet s("t_32x.png");
    ASSERT_NE(s.img.data, nullptr);
    const int poses[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 38, 39};
    for (int col : poses) {
        const int x = col * 32;
        // the 11x16 body box at x 11..21, y 16..31 carries most of the figure
        const int body = s.ink(x + 11, 16, 11, 16), all = s.ink(x, 0, 32, 32);
        EXPECT_GT(body, 55) << "pose " << col;
        EXPECT_GT(body * 10, all * 6) << "pose " << col << " strays from its body box";
        for (int j = 0; j < 32; ++j)
            for (int i = 0; i < 32; ++i) {
                const Color c = s.at(x + i, j);
                if (c.a) {
                    ASSERT_TRUE(c.r == c.g && c.g == c.b) << "pose " << col << " is not grey at " << i << "," << j;
                }
            }
    }
    // Stances on the ground reach the cell bottom; the rising pose is airborne.
    for (int col : {16, 17, 18, 21, 22, 24, 29, 30, 31, 33, 37}) EXPECT_GT(s.ink(col * 32, 31, 32, 1), 0) << col;
    EXPECT_EQ(s.ink(19 * 32, 31, 32, 1), 0);
    // The jab reaches out in front (hit box x 16..27, y 21..29), the dive kick's
    // foot is down on the right, the sweep is low on both sides, the swipe
    // arcs over the head.
    EXPECT_GT(s.ink(24 * 32 + 23, 19, 5, 6), 4);
    EXPECT_GT(s.ink(28 * 32 + 20, 27, 8, 5), 8);
    EXPECT_EQ(s.ink(28 * 32 + 8, 27, 8, 5), 0);
    EXPECT_GT(s.ink(36 * 32 + 23, 29, 5, 3), 4);
    EXPECT_GT(s.ink(39 * 32 + 4, 10, 24, 6), 10);
    // Unused columns stay empty.
    for (int col : {26, 32}) EXPECT_EQ(s.ink(col * 32, 0, 32, 32), 0) << col;
}

TEST(Sprites, SmallPiecesSitExactlyInTheirRectangles)
{
    Sheet s("t_32x.png");
    ASSERT_NE(s.img.data, nullptr);
    struct Rect {
        const char* what;
        int x, y, w, h;
    };
    // The input labels, read by exact rectangles at scale 3.
    const Rect labels[] = {{"arrow keys", 0, 32, 38, 7},
                           {"WASD", 0, 39, 26, 7},
                           {"gamepad 1", 0, 46, 26, 7},
                           {"gamepad 2", 0, 53, 27, 7},
                           {"bot", 34, 53, 18, 7}};
    int inside = 0;
    for (const Rect& r : labels) {
        const int n = s.ink(r.x, r.y, r.w, r.h);
        EXPECT_GT(n, r.w * 2) << r.what;
        // the label fills its width (it is drawn centred by that width)
        EXPECT_GT(s.ink(r.x, r.y, 2, r.h), 0) << r.what;
        EXPECT_GT(s.ink(r.x + r.w - 2, r.y, 2, r.h), 0) << r.what;
        inside += n;
    }
    EXPECT_EQ(s.ink(0, 32, 64, 32), inside) << "ink outside the label rectangles";
    // Grenade: an 8x8 ball at x 12..19, y 24..31 of cell 12; bullet: a streak
    // at x 8..24, y 29..31 of cell 14. Nothing else in those cells.
    const Rect pieces[] = {{"grenade", 12 * 32 + 12, 24, 8, 8}, {"bullet", 14 * 32 + 8, 29, 17, 3}};
    for (const Rect& r : pieces) {
        const int n = s.ink(r.x, r.y, r.w, r.h);
        EXPECT_GT(n, r.w * r.h / 2) << r.what;
        const int cell = r.x / 32 * 32;
        EXPECT_EQ(s.ink(cell, 0, 32, 32), n) << r.what << " spills out of its rectangle";
    }
}

TEST(Sprites, WhiteArtIsGreyAndShapedForItsDraw)
{
    // Tinted at draw time: grey with alpha only.
    struct Area {
        const char* name;
        int x, y, w, h;
    };
    const Area white[] = {{"t_segment.png", 0, 0, 64, 64}, {"t_border.png", 0, 0, 64, 64},
                          {"t_sucker.png", 0, 0, 64, 64},  {"t_smoke.png", 0, 0, 32, 32},
                          {"t_star.png", 0, 0, 64, 64},    {"t_vbar.png", 0, 0, 16, 128},
                          {"t_leaves.png", 0, 0, 80, 16},  {"t_dagon.png", 0, 0, 128, 256},
                          {"t_64x.png", 640, 0, 320, 64},  {"t_64x.png", 0, 64, 448, 64},
                          {"t_32x.png", 0, 32, 64, 32}};
    for (const Area& a : white) {
        Sheet s(a.name);
        ASSERT_NE(s.img.data, nullptr) << a.name;
        int off = 0;
        for (int j = a.y; j < a.y + a.h; ++j)
            for (int i = a.x; i < a.x + a.w; ++i) {
                const Color c = s.at(i, j);
                off += c.a && !(c.r == c.g && c.g == c.b);
            }
        EXPECT_EQ(off, 0) << a.name << " has coloured texels";
    }
    // Discs and cups fill their square: they touch all four edges, the middle
    // is opaque and the corners are empty (they are drawn by their radius).
    for (const char* name : {"t_segment.png", "t_border.png", "t_sucker.png"}) {
        Sheet s(name);
        EXPECT_EQ(s.at(32, 32).a, 255) << name;
        for (auto [x, y] : {std::pair{0, 32}, {63, 32}, {32, 0}, {32, 63}}) EXPECT_GT(s.at(x, y).a, 100) << name;
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) EXPECT_EQ(s.at(x, y).a, 0) << name;
    }
    // The squid head's arms join at its left edge, rows 32..42.
    Sheet t64("t_64x.png");
    for (int y = 32; y <= 42; ++y) EXPECT_EQ(t64.at(640, y).a, 255) << "squid row " << y;
    // The radio mast's tip stands about 48 texels above the cell bottom.
    int top = 0;
    while (top < 64 && t64.ink(256, top, 64, 1) == 0) ++top;
    EXPECT_NEAR(top, 64 - 48, 3);
    // The sparkle and the smoke are centred and fade out before their edges.
    Sheet star("t_star.png"), smoke("t_smoke.png");
    EXPECT_GT(star.at(32, 32).a, 230);
    EXPECT_EQ(star.ink(0, 0, 8, 8), 0);
    EXPECT_GT(smoke.at(16, 16).a, 100);
    EXPECT_EQ(smoke.at(0, 0).a, 0);
}

}  // namespace
