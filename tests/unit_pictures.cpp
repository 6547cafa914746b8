// The scene pictures in the archive, read back with raylib's image loader:
// the tiling edges, transparent regions and registered layers that the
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
    // Both stay 0 with no pixels when the entry is empty or does not decode, so a width above 0
    // means the picture was read.
    int w = 0, h = 0;
    std::vector<Color> px;
    // Row-major and unchecked: x and y must lie inside the picture. In a picture 512 wide, (3, 2)
    // is pixel 2 * 512 + 3 = 1027.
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
    // A PNG may decode to grey or RGB; the cast to Color below needs four bytes a pixel.
    ImageFormat(&img, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    p.w = img.width;
    p.h = img.height;
    const Color* c = static_cast<const Color*>(img.data);
    // Copied because UnloadImage frees the buffer that c points into.
    p.px.assign(c, c + static_cast<size_t>(p.w) * p.h);
    UnloadImage(img);
    return p;
}

// Mean of the four channel differences on the 0..255 scale: 0 for equal pixels, 255 for opaque
// white against a clear pixel.
float channel_diff(Color a, Color b)
{
    // Premultiplied difference, so fully transparent pixels of any colour agree.
    const float fa = a.a / 255.0f, fb = b.a / 255.0f;
    // Alpha is compared as it is, so opaque black against a clear pixel still differs: (0 + 0 + 0
    // + 255) / 4 = 63.75.
    return (std::fabs(a.r * fa - b.r * fb) + std::fabs(a.g * fa - b.g * fb) + std::fabs(a.b * fa - b.b * fb) +
            std::fabs(static_cast<float>(a.a) - b.a)) /
           4.0f;
}

// Mean difference across the wrap seam (last column against the first) over
// rows y0..y1, compared with the mean difference between neighbouring columns
// inside the picture. A seamless picture has a seam no worse than its inside.
void expect_seamless_x(const Pic& p, int y0, int y1, const char* what)
{
    // Needs a picture at least two columns wide with rows y0..y1 inside it, since at() does not
    // check and the inside mean divides by w - 1.
    double seam = 0, inside = 0;
    for (int y = y0; y <= y1; ++y) {
        seam += channel_diff(p.at(p.w - 1, y), p.at(0, y));
        for (int x = 0; x + 1 < p.w; ++x) inside += channel_diff(p.at(x, y), p.at(x + 1, y));
    }
    seam /= (y1 - y0 + 1);
    // A row has one seam pair but w - 1 inside pairs, 255 of them at width 256, so each sum gets
    // its own divisor.
    inside /= static_cast<double>(y1 - y0 + 1) * (p.w - 1);
    // The added 1.0 lets a nearly flat picture pass, where twice the inside mean would be close to
    // 0. An inside mean of 3 allows a seam of up to 7.
    EXPECT_LE(seam, 2.0 * inside + 1.0) << what << ": the left and right edges do not meet";
}

// The same test turned by 90 degrees, last row against the first, over the full width and height.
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

// A result of 0 proves the whole box clear. A box that misses the picture also gives 0, so callers
// testing for clear must know that the picture loaded.
int max_alpha(const Pic& p, int x0, int y0, int x1, int y1)  // inclusive box, clipped
{
    int m = 0;
    for (int y = std::max(0, y0); y <= std::min(p.h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(p.w - 1, x1); ++x) m = std::max(m, p.alpha(x, y));
    return m;
}

// A result of 255 proves the whole box opaque. The start value is also what an empty or fully
// clipped box returns.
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
            // Pixel centres are at x + 0.5, so evenly spread alpha in a picture 256 wide averages
            // to exactly 128, its half width.
            sum += (x + 0.5) * p.alpha(x, y);
            mass += p.alpha(x, y);
        }
    // -1 lies outside the picture's columns and stands for no alpha at all, where the division
    // would be by zero.
    return mass > 0 ? sum / mass : -1;
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One entry stands in for the whole archive. A skip in SetUp also keeps the test body from
        // running.
        if (archive_entry(STACK_T_BRUSH).empty()) GTEST_SKIP() << "no stacker.sll next to the tests";
    }
};

TEST_F(Pictures, TiledPicturesMeetThemselvesAtTheirEdges)
{
    // The picture holds two strips of 64 rows. Each is measured separately, so a bad seam in one
    // is not averaged away by the other.
    const Pic desert = load(STACK_T_DESERT);
    expect_seamless_x(desert, 0, 63, "desert strip 1");
    expect_seamless_x(desert, 64, 127, "desert strip 2");
    expect_seamless_x(load(STACK_T_CLOUDS), 0, 127, "t_clouds");
    expect_seamless_x(load(STACK_T_SMASH_CLOUDS2), 0, 255, "t_smash_clouds");
    for (int index : {STACK_I_WATER, STACK_T_BOX_TEX}) {
        const Pic p = load(index);
        expect_seamless_x(p, 0, p.h - 1, stack_manifest[index]);
        expect_seamless_y(p, stack_manifest[index]);
        // The smallest alpha over the full picture is 255 just when no pixel is even slightly
        // transparent.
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
    // Strip 2 repeats strip 1's boxes 64 rows lower: sky rows 0..3 become 64..67, and sand rows
    // 62..63 become 126..127.
    const Region regions[] = {
        {STACK_T_DESERT, "desert sky above strip 1", 0, 0, 255, 3, true},
        {STACK_T_DESERT, "desert sky above strip 2", 0, 64, 255, 67, true},
        {STACK_T_DESERT, "sand at the foot of strip 1", 0, 62, 255, 63, false},
        {STACK_T_DESERT, "sand at the foot of strip 2", 0, 126, 255, 127, false},
        {STACK_T_GEO_PODIUM, "above the podium and the board", 0, 0, 213, 15, true},
        {STACK_T_GEO_STAGE, "above the desks", 0, 0, 213, 50, true},
        {STACK_T_GEO_STAGE, "desk fronts", 20, 80, 60, 110, false},
        {STACK_T_SMASH_CLOUDS2, "sky above the cloud band", 0, 0, 1023, 63, true},
        {STACK_T_SMASH_CLOUDS2, "the cloud sea at the bottom", 0, 250, 1023, 255, false},
        {STACK_T_ANSWERS, "answer cards", 0, 0, 255, 511, false},
        {STACK_T_PLATFORM_L, "above the large platform's deck", 0, 0, 511, 2, true},
        {STACK_T_PLATFORM_L, "the large platform's walking surface", 8, 5, 503, 6, false},
        {STACK_T_PLATFORM_S, "above the small platform's deck", 0, 0, 127, 2, true},
        {STACK_T_PLATFORM_S, "the small platform's walking surface", 8, 5, 119, 6, false},
        {STACK_T_MEOW, "title columns never read", 0, 0, 0, 63, true},
        {STACK_T_MEOW, "title columns never read", 255, 0, 255, 63, true},
        {STACK_T_MOFO, "upper half of t_mofo", 0, 0, 639, 70, true},
        {STACK_T_PYTHAGORAS, "upper half of t_pythagoras", 0, 0, 639, 70, true},
        {STACK_T_UPINTHIS, "upper half of t_upinthis", 0, 0, 639, 70, true},
        {STACK_T_BUBBLE, "the bubble's text panel", 80, 14, 240, 44, false},
    };
    for (const Region& r : regions) {
        const Pic p = load(r.index);
        // A picture that failed to load would pass either branch below, because the alpha helpers
        // return 0 and 255 for an empty box.
        ASSERT_GT(p.w, 0) << r.what;
        if (r.clear) {
            EXPECT_EQ(max_alpha(p, r.x0, r.y0, r.x1, r.y1), 0) << r.what;
        } else {
            EXPECT_EQ(min_alpha(p, r.x0, r.y0, r.x1, r.y1), 255) << r.what;
        }
    }
    // The words sit in the lower half, centred (they are drawn at c.x - width).
    for (int index : {STACK_T_MOFO, STACK_T_PYTHAGORAS, STACK_T_UPINTHIS}) {
        const Pic p = load(index);
        // The table above already requires rows 0..70 to be clear, so this shows that the picture
        // is not simply blank.
        EXPECT_GT(max_alpha(p, 0, 90, p.w - 1, 150), 200) << stack_manifest[index];
        // At a width of 640 the centre of the alpha may lie anywhere from 296 to 344.
        EXPECT_NEAR(alpha_centre_x(p), p.w / 2.0, 24) << stack_manifest[index];
    }
    // The desert title unrolls from between columns 127 and 128.
    EXPECT_NEAR(alpha_centre_x(load(STACK_T_MEOW)), 128.0, 4);
    // The bubble's text is black: its panel must be light.
    const Pic bubble = load(STACK_T_BUBBLE);
    // This point is inside the text panel box that the table requires to be opaque, so its colour
    // is not hidden by transparency.
    const Color panel = bubble.at(160, 30);
    // The sum can reach 765; above 600 means the three channels average more than 200.
    EXPECT_GT(panel.r + panel.g + panel.b, 600);
}

TEST_F(Pictures, IslandLayersAreRegisteredToOneSilhouette)
{
    const Pic shape = load(STACK_T_VEXPO_LOGO), grass = load(STACK_T_GRASS), sand = load(STACK_T_SHORELINE);
    // The scans below index all three pictures with a fixed bound of 512, so the widths are
    // settled before any pixel is read.
    ASSERT_EQ(shape.w, 512);
    ASSERT_EQ(grass.w, 512);
    ASSERT_EQ(sand.w, 512);
    // Distance (along rows and columns) from each pixel to open water.
    auto to_water = [&](int x, int y) {
        // Larger than any walk inside the picture, so the first direction tried replaces it.
        int best = 1 << 20;
        const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : dirs)
            for (int k = 0;; ++k) {
                const int xx = x + d[0] * k, yy = y + d[1] * k;
                // The picture's border counts as water, which ends each walk after at most 512
                // steps. A water pixel gives 0, and a land pixel with water right beside it gives
                // 1.
                if (xx < 0 || yy < 0 || xx >= 512 || yy >= 512 || shape.alpha(xx, yy) == 0) {
                    best = std::min(best, k);
                    break;
                }
            }
        return best;
    };
    // Counted over the whole picture and checked once, so a misplaced layer gives one total and
    // not a message for each of up to 262144 pixels.
    int grass_outside = 0, sand_outside = 0, sand_inland = 0, sand_pixels = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            // Any alpha above 0 is land, so grass or sand over a faint edge pixel of the
            // silhouette is accepted.
            const bool land = shape.alpha(x, y) > 0;
            if (grass.alpha(x, y) > 0 && !land) ++grass_outside;
            // The walk to the water is made just for sand on land. A distance of 40 is still
            // beach; 41 counts as inland.
            if (sand.alpha(x, y) > 0) {
                ++sand_pixels;
                if (!land) ++sand_outside;
                else if (to_water(x, y) > 40) ++sand_inland;
            }
        }
    EXPECT_EQ(grass_outside, 0) << "grass outside the island";
    EXPECT_EQ(sand_outside, 0) << "sand in the sea";
    EXPECT_EQ(sand_inland, 0) << "sand far from the coast";
    // An empty sand layer would pass the zero counts above; this one catches it.
    EXPECT_GT(sand_pixels, 5000) << "a beach all round";
    // The middle is grassland without sand; the island keeps clear of the
    // texture's border so the breathing surf rings are not cut.
    EXPECT_GT(shape.alpha(256, 256), 0);  // meadow patches let the grass through
    EXPECT_EQ(grass.alpha(256, 256), 255);
    EXPECT_EQ(sand.alpha(256, 256), 0);
    // Four strips, each 4 pixels deep, cover the border: 0..3 and 508..511 in both directions.
    EXPECT_EQ(max_alpha(shape, 0, 0, 511, 3), 0);
    EXPECT_EQ(max_alpha(shape, 0, 508, 511, 511), 0);
    EXPECT_EQ(max_alpha(shape, 0, 0, 3, 511), 0);
    EXPECT_EQ(max_alpha(shape, 508, 0, 511, 511), 0);
}

TEST_F(Pictures, LetterWindowsAndBandShapesSitWhereTheyAreCut)
{
    // Ten nested shapes 69 x 91 at x = 100k, outermost first, nothing between.
    const Pic band = load(STACK_T_GLIM_BAND);
    // The last shape starts at 900 and is 69 wide, so its last column is 968.
    ASSERT_GE(band.w, 969);
    // One more than the widest possible shape, so shape 0 passes the comparison.
    int prev_width = 70;
    for (int k = 0; k < 10; ++k) {
        const int x0 = 100 * k;
        // Column 34 of 0..68 and row 45 of 0..90 are the exact middle. An opaque pixel there also
        // guarantees that the scan below finds a width.
        EXPECT_EQ(band.alpha(x0 + 34, 45), 255) << "shape " << k << " covers its middle";
        int left = 69, right = -1;
        for (int x = 0; x < 69; ++x)
            if (band.alpha(x0 + x, 45) > 127) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        // Measured on the middle row between the outermost pixels above half alpha, so holes in
        // between do not matter.
        const int width = right - left + 1;
        EXPECT_LT(width, prev_width) << "shape " << k << " nests inside the one before";
        prev_width = width;
        // No shape follows the last one, and the picture need not reach past column 968.
        if (k < 9) {
            EXPECT_EQ(max_alpha(band, x0 + 69, 0, x0 + 99, 90), 0) << "gap after shape " << k;
        }
    }
    // The makers' logo: a letter in each window, and window area left open for
    // the rippling boxes behind.
    const Pic logo = load(STACK_T_GLIM_RETRO);
    const double win_x[4] = {0, 72.5, 146.5, 220};
    for (double wx : win_x) {
        // Keeps the box inside the window when its edge falls between pixels: 72.5 gives columns
        // 76..137, and 0 gives 3..65.
        const int x0 = static_cast<int>(std::ceil(wx)) + 3, x1 = static_cast<int>(wx) + 65;
        // Looks at the inner columns and rows, so a frame round the window cannot pass for a
        // letter. For 72.5 these are columns 96..117.
        EXPECT_EQ(max_alpha(logo, x0 + 20, 45, x1 - 20, 86), 255) << "letter in the window at " << wx;
        int open = 0;
        // Counts fully clear pixels; 400 is about 8 percent of the first window's 63 x 83 box.
        for (int y = 24; y < 107; ++y)
            for (int x = x0; x <= x1; ++x) open += logo.alpha(x, y) == 0;
        EXPECT_GT(open, 400) << "window at " << wx << " shows the boxes behind";
    }
    // The quiz title: a letter in each 32-wide column.
    const Pic title = load(STACK_T_GEO_TITLE);
    // The same left edges that tests/unit_quiz.cpp expects as the source x of the title strips;
    // the two lists must agree.
    const int col_x[8] = {0, 37, 72, 109, 144, 181, 217, 252};
    for (int x : col_x) EXPECT_EQ(max_alpha(title, x + 8, 10, x + 24, 44), 255) << "letter column at " << x;
}

TEST_F(Pictures, QuizPeopleHaveFacesEyesAndMouthsInTheirColumns)
{
    const Pic faces = load(STACK_T_FACES);
    // Six faces of 64 columns each end at column 383.
    ASSERT_GE(faces.w, 384);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(max_alpha(faces, 64 * f + 24, 20, 64 * f + 40, 50), 255) << "face " << f;
    for (int slot = 0; slot < 4; ++slot) {
        for (int e = 0; e < 3; ++e) {
            // Three strips of 10 rows follow each other without a gap: 64..73, 74..83 and 84..93.
            const int y = 64 + 10 * e;
            EXPECT_EQ(max_alpha(faces, 64 * slot, y, 64 * slot + 63, y + 9), 255) << "eyes " << e << " of " << slot;
            // Strips overlay the face: their sides are clear.
            EXPECT_EQ(max_alpha(faces, 64 * slot, y, 64 * slot + 8, y + 9), 0) << "eyes " << e << " of " << slot;
        }
        for (int m = 0; m < 4; ++m) {
            // Mouth strips start 10 rows apart but are checked over 8 rows: 130..137 up to
            // 160..167.
            const int y = 130 + 10 * m;
            EXPECT_EQ(max_alpha(faces, 64 * slot, y, 64 * slot + 63, y + 7), 255) << "mouth " << m << " of " << slot;
            EXPECT_EQ(max_alpha(faces, 64 * slot, y, 64 * slot + 16, y + 7), 0) << "mouth " << m << " of " << slot;
        }
    }
}

}  // namespace
