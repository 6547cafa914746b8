// The scene pictures in the archive, read back with raylib's image loader:
// the sizes, tiling edges, transparent regions and registered layers that the
// scenes' drawing code relies on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "stack_offsets.h"
#include "support.h"

namespace {

// One decoded archive entry, RGBA.
struct Pic {
    int w = 0, h = 0;
    std::vector<Color> px;
    Color at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    int alpha(int x, int y) const { return at(x, y).a; }
};

Pic load(int index)
{
    Pic p;
    const std::vector<unsigned char> bytes = archive_entry(index);
    if (bytes.empty()) return p;
    Image img = LoadImageFromMemory(".png", bytes.data(), static_cast<int>(bytes.size()));
    if (!img.data) return p;
    ImageFormat(&img, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    p.w = img.width;
    p.h = img.height;
    const Color* c = static_cast<const Color*>(img.data);
    p.px.assign(c, c + static_cast<size_t>(p.w) * p.h);
    UnloadImage(img);
    return p;
}

float channel_diff(Color a, Color b)
{
    // Premultiplied difference, so fully transparent pixels of any colour agree.
    const float fa = a.a / 255.0f, fb = b.a / 255.0f;
    return (std::fabs(a.r * fa - b.r * fb) + std::fabs(a.g * fa - b.g * fb) + std::fabs(a.b * fa - b.b * fb) +
            std::fabs(static_cast<float>(a.a) - b.a)) /
           4.0f;
}

// Mean difference across the wrap seam (last column against the first) over
// rows y0..y1, compared with the mean difference between neighbouring columns
// inside the picture. A seamless picture has a seam no worse than its inside.
void expect_seamless_x(const Pic& p, int y0, int y1, const char* what)
{
    double seam = 0, inside = 0;
    for (int y = y0; y <= y1; ++y) {
        seam += channel_diff(p.at(p.w - 1, y), p.at(0, y));
        for (int x = 0; x + 1 < p.w; ++x) inside += channel_diff(p.at(x, y), p.at(x + 1, y));
    }
    seam /= (y1 - y0 + 1);
    inside /= static_cast<double>(y1 - y0 + 1) * (p.w - 1);
    EXPECT_LE(seam, 2.0 * inside + 1.0) << what << ": the left and right edges do not meet";
}

void expect_seamless_y(const Pic& p, const char* what)
{
    double seam = 0, inside = 0;
    for (int x = 0; x < p.w; ++x) {
        seam += channel_diff(p.at(x, p.h - 1), p.at(x, 0));
        for (int y = 0; y + 1 < p.h; ++y) inside += channel_diff(p.at(x, y), p.at(x, y + 1));
    }
    seam /= p.w;
    inside /= static_cast<double>(p.w) * (p.h - 1);
    EXPECT_LE(seam, 2.0 * inside + 1.0) << what << ": the top and bottom edges do not meet";
}

int max_alpha(const Pic& p, int x0, int y0, int x1, int y1)  // inclusive box, clipped
{
    int m = 0;
    for (int y = std::max(0, y0); y <= std::min(p.h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(p.w - 1, x1); ++x) m = std::max(m, p.alpha(x, y));
    return m;
}

int min_alpha(const Pic& p, int x0, int y0, int x1, int y1)
{
    int m = 255;
    for (int y = std::max(0, y0); y <= std::min(p.h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(p.w - 1, x1); ++x) m = std::min(m, p.alpha(x, y));
    return m;
}

// Mean x of the alpha mass.
double alpha_centre_x(const Pic& p)
{
    double sum = 0, mass = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            sum += (x + 0.5) * p.alpha(x, y);
            mass += p.alpha(x, y);
        }
    return mass > 0 ? sum / mass : -1;
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (archive_entry(0).empty()) GTEST_SKIP() << "no stacker.sll next to the tests";
    }
};

TEST_F(Pictures, SizesFitTheRectanglesTheScenesRead)
{
    struct Size {
        int index;
        const char* name;
        int min_w, max_w, min_h, max_h;
    };
    const Size sizes[] = {
        {13, "i_water", 8, 8, 8, 8},           {18, "t_answers", 256, 256, 512, 512},
        {20, "t_box_tex", 64, 64, 32, 32},     {21, "t_brush", 700, 1024, 128, 128},
        {22, "t_bubble", 256, 256, 64, 64},    {23, "t_clouds", 256, 256, 128, 128},
        {25, "t_desert", 256, 256, 128, 128},  {26, "t_faces", 384, 1024, 168, 256},
        {27, "t_geo_podium", 214, 214, 120, 120}, {28, "t_geo_stage", 214, 214, 120, 120},
        {29, "t_geo_title", 284, 320, 54, 64}, {30, "t_grass", 512, 512, 512, 512},
        {35, "t_load_narrow", 264, 264, 59, 59}, {36, "t_load_wide", 127, 127, 32, 32},
        {38, "t_meow", 256, 256, 64, 64},      {39, "t_mofo", 1, 640, 160, 160},
        {40, "t_zorb_01", 685, 685, 259, 259}, {42, "t_glim_band", 969, 1024, 91, 128},
        {43, "t_glim_retro", 289, 289, 111, 160}, {44, "t_platform_l", 512, 512, 8, 128},
        {45, "t_platform_s", 128, 128, 8, 128}, {47, "t_pythagoras", 1, 640, 160, 160},
        {48, "t_ray", 64, 128, 384, 512},      {49, "t_vexpo", 1, 580, 1, 250},
        {50, "t_vexpo_logo", 512, 512, 512, 512}, {52, "t_scroll_logo", 1, 390, 1, 128},
        {54, "t_shoreline", 512, 512, 512, 512}, {55, "t_smash_clouds", 1024, 1024, 256, 256},
        {57, "t_soap", 96, 160, 96, 160},      {63, "t_up", 1, 110, 1, 80},
        {64, "t_upinthis", 1, 640, 160, 160},
    };
    for (const Size& s : sizes) {
        const Pic p = load(s.index);
        ASSERT_GT(p.w, 0) << s.name << " does not decode as a PNG";
        EXPECT_GE(p.w, s.min_w) << s.name;
        EXPECT_LE(p.w, s.max_w) << s.name;
        EXPECT_GE(p.h, s.min_h) << s.name;
        EXPECT_LE(p.h, s.max_h) << s.name;
    }
    const Pic summon = load(60);
    EXPECT_EQ(summon.w, summon.h) << "the rune circle fills a square plane";
    EXPECT_GT(summon.w, 0);
}

TEST_F(Pictures, TiledPicturesMeetThemselvesAtTheirEdges)
{
    const Pic desert = load(25);
    expect_seamless_x(desert, 0, 63, "desert strip 1");
    expect_seamless_x(desert, 64, 127, "desert strip 2");
    expect_seamless_x(load(23), 0, 127, "t_clouds");
    expect_seamless_x(load(55), 0, 255, "t_smash_clouds");
    for (int index : {13, 20}) {
        const Pic p = load(index);
        expect_seamless_x(p, 0, p.h - 1, index == 13 ? "i_water" : "t_box_tex");
        expect_seamless_y(p, index == 13 ? "i_water" : "t_box_tex");
        EXPECT_EQ(min_alpha(p, 0, 0, p.w - 1, p.h - 1), 255) << "tiles are opaque";
    }
}

TEST_F(Pictures, TransparentWhereTheSceneShowsThrough)
{
    struct Region {
        int index;
        const char* what;
        int x0, y0, x1, y1;  // inclusive
        bool clear;          // fully transparent (else fully opaque)
    };
    const Region regions[] = {
        {25, "desert sky above strip 1", 0, 0, 255, 3, true},
        {25, "desert sky above strip 2", 0, 64, 255, 67, true},
        {25, "sand at the foot of strip 1", 0, 62, 255, 63, false},
        {25, "sand at the foot of strip 2", 0, 126, 255, 127, false},
        {27, "above the podium and the board", 0, 0, 213, 15, true},
        {28, "above the desks", 0, 0, 213, 50, true},
        {28, "desk fronts", 20, 80, 60, 110, false},
        {55, "sky above the cloud band", 0, 0, 1023, 63, true},
        {55, "the cloud sea at the bottom", 0, 250, 1023, 255, false},
        {18, "answer cards", 0, 0, 255, 511, false},
        {44, "above the large platform's deck", 0, 0, 511, 2, true},
        {44, "the large platform's walking surface", 8, 5, 503, 6, false},
        {45, "above the small platform's deck", 0, 0, 127, 2, true},
        {45, "the small platform's walking surface", 8, 5, 119, 6, false},
        {38, "title columns never read", 0, 0, 0, 63, true},
        {38, "title columns never read", 255, 0, 255, 63, true},
        {39, "upper half of t_mofo", 0, 0, 639, 70, true},
        {47, "upper half of t_pythagoras", 0, 0, 639, 70, true},
        {64, "upper half of t_upinthis", 0, 0, 639, 70, true},
        {22, "the bubble's text panel", 80, 14, 240, 44, false},
    };
    for (const Region& r : regions) {
        const Pic p = load(r.index);
        ASSERT_GT(p.w, 0) << r.what;
        if (r.clear) {
            EXPECT_EQ(max_alpha(p, r.x0, r.y0, r.x1, r.y1), 0) << r.what;
        } else {
            EXPECT_EQ(min_alpha(p, r.x0, r.y0, r.x1, r.y1), 255) << r.what;
        }
    }
    // The words sit in the lower half, centred (they are drawn at c.x - width).
    for (int index : {39, 47, 64}) {
        const Pic p = load(index);
        EXPECT_GT(max_alpha(p, 0, 90, p.w - 1, 150), 200) << index;
        EXPECT_NEAR(alpha_centre_x(p), p.w / 2.0, 24) << index;
    }
    // The desert title unrolls from between columns 127 and 128.
    EXPECT_NEAR(alpha_centre_x(load(38)), 128.0, 4);
    // The bubble's text is black: its panel must be light.
    const Pic bubble = load(22);
    const Color panel = bubble.at(160, 30);
    EXPECT_GT(panel.r + panel.g + panel.b, 600);
}

TEST_F(Pictures, IslandLayersAreRegisteredToOneSilhouette)
{
    const Pic shape = load(50), grass = load(30), sand = load(54);
    ASSERT_EQ(shape.w, 512);
    ASSERT_EQ(grass.w, 512);
    ASSERT_EQ(sand.w, 512);
    // Distance (along rows and columns) from each pixel to open water.
    auto to_water = [&](int x, int y) {
        int best = 1 << 20;
        const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : dirs)
            for (int k = 0;; ++k) {
                const int xx = x + d[0] * k, yy = y + d[1] * k;
                if (xx < 0 || yy < 0 || xx >= 512 || yy >= 512 || shape.alpha(xx, yy) == 0) {
                    best = std::min(best, k);
                    break;
                }
            }
        return best;
    };
    int grass_outside = 0, sand_outside = 0, sand_inland = 0, sand_pixels = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const bool land = shape.alpha(x, y) > 0;
            if (grass.alpha(x, y) > 0 && !land) ++grass_outside;
            if (sand.alpha(x, y) > 0) {
                ++sand_pixels;
                if (!land) ++sand_outside;
                else if (to_water(x, y) > 40) ++sand_inland;
            }
        }
    EXPECT_EQ(grass_outside, 0) << "grass outside the island";
    EXPECT_EQ(sand_outside, 0) << "sand in the sea";
    EXPECT_EQ(sand_inland, 0) << "sand far from the coast";
    EXPECT_GT(sand_pixels, 5000) << "a beach all round";
    // The middle is grassland without sand; the island keeps clear of the
    // texture's border so the breathing surf rings are not cut.
    EXPECT_GT(shape.alpha(256, 256), 0);  // meadow patches let the grass through
    EXPECT_EQ(grass.alpha(256, 256), 255);
    EXPECT_EQ(sand.alpha(256, 256), 0);
    EXPECT_EQ(max_alpha(shape, 0, 0, 511, 3), 0);
    EXPECT_EQ(max_alpha(shape, 0, 508, 511, 511), 0);
    EXPECT_EQ(max_alpha(shape, 0, 0, 3, 511), 0);
    EXPECT_EQ(max_alpha(shape, 508, 0, 511, 511), 0);
}

TEST_F(Pictures, LetterWindowsAndBandShapesSitWhereTheyAreCut)
{
    // Ten nested shapes 69 x 91 at x = 100k, outermost first, nothing between.
    const Pic band = load(42);
    ASSERT_GE(band.w, 969);
    int prev_width = 70;
    for (int k = 0; k < 10; ++k) {
        const int x0 = 100 * k;
        EXPECT_EQ(band.alpha(x0 + 34, 45), 255) << "shape " << k << " covers its middle";
        int left = 69, right = -1;
        for (int x = 0; x < 69; ++x)
            if (band.alpha(x0 + x, 45) > 127) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        const int width = right - left + 1;
        EXPECT_LT(width, prev_width) << "shape " << k << " nests inside the one before";
        prev_width = width;
        if (k < 9) {
            EXPECT_EQ(max_alpha(band, x0 + 69, 0, x0 + 99, 90), 0) << "gap after shape " << k;
        }
    }
    // The makers' logo: a letter in each window, and window area left open for
    // the rippling boxes behind.
    const Pic logo = load(43);
    const double win_x[4] = {0, 72.5, 146.5, 220};
    for (double wx : win_x) {
        const int x0 = static_cast<int>(std::ceil(wx)) + 3, x1 = static_cast<int>(wx) + 65;
        EXPECT_EQ(max_alpha(logo, x0 + 20, 45, x1 - 20, 86), 255) << "letter in the window at " << wx;
        int open = 0;
        for (int y = 24; y < 107; ++y)
            for (int x = x0; x <= x1; ++x) open += logo.alpha(x, y) == 0;
        EXPECT_GT(open, 400) << "window at " << wx << " shows the boxes behind";
    }
    // The quiz title: a letter in each 32-wide column.
    const Pic title = load(29);
    const int col_x[8] = {0, 37, 72, 109, 144, 181, 217, 252};
    for (int x : col_x) EXPECT_EQ(max_alpha(title, x + 8, 10, x + 24, 44), 255) << "letter column at " << x;
}

TEST_F(Pictures, QuizPeopleHaveFacesEyesAndMouthsInTheirColumns)
{
    const Pic faces = load(26);
    ASSERT_GE(faces.w, 384);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(max_alpha(faces, 64 * f + 24, 20, 64 * f + 40, 50), 255) << "face " << f;
    for (int slot = 0; slot < 4; ++slot) {
        for (int e = 0; e < 3; ++e) {
            const int y = 64 + 10 * e;
            EXPECT_EQ(max_alpha(faces, 64 * slot, y, 64 * slot + 63, y + 9), 255) << "eyes " << e << " of " << slot;
            // Strips overlay the face: their sides are clear.
            EXPECT_EQ(max_alpha(faces, 64 * slot, y, 64 * slot + 8, y + 9), 0) << "eyes " << e << " of " << slot;
        }
        for (int m = 0; m < 4; ++m) {
            const int y = 130 + 10 * m;
            EXPECT_EQ(max_alpha(faces, 64 * slot, y, 64 * slot + 63, y + 7), 255) << "mouth " << m << " of " << slot;
            EXPECT_EQ(max_alpha(faces, 64 * slot, y, 64 * slot + 16, y + 7), 0) << "mouth " << m << " of " << slot;
        }
    }
}

}  // namespace
