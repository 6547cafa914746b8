// The picture as it reaches the window: frame composition and its passes, the
// television overlay, the boot screen, the load-screen channel and the test
// pattern. Frames are composed, read back before presenting, and checked at
// positions, hues and edges (the CRT pass changes exact values).
//
// With TELEMURK_SHOTS=DIR set, the tests also save what they drew there.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx_support.h"
#include "support.h"
#include "rlgl.h"
#include "stack_offsets.h"

namespace {

// --- archive entries for the drawings that need them ------------------------------

// Shaders, targets and the few assets the pictures here draw, made once.
void ensure_picture_ready()
{
    static bool ready = false;
    if (ready) return;
    ready = true;
    gfx_load_picture_passes();
    Image sheet = gfx_entry_image(STACK_5X_TV);
    font_3 = LoadFontFromImage(sheet, MAGENTA, 32);
    UnloadImage(sheet);
    t_hand = gfx_entry_texture(STACK_T_HAND);
    t_leaves = gfx_entry_texture(STACK_T_LEAVES);
    t_load_narrow = gfx_entry_texture(STACK_T_LOAD_NARROW);
    t_load_wide = gfx_entry_texture(STACK_T_LOAD_WIDE);
    FR_flags.delta = 0.0f;
    seconds = 0.0f;
    PR_update_shaders();
}

void save_shot(const Image& shot, const char* name)
{
    const char* dir = getenv("TELEMURK_SHOTS");
    if (!dir || !*dir) return;
    ExportImage(shot, (std::string(dir) + "/" + name + ".png").c_str());
}

// Composes one frame of the show and returns the window's picture.
Image frame(const char* shot_name = nullptr)
{
    PR_compose_frame();
    Image shot = gfx_read_screen();
    EndDrawing();
    if (shot_name) save_shot(shot, shot_name);
    return shot;
}

// The boot screen at a boot-timer count, with the queue reporting a load of
// every archive entry that finishes one entry per four steps.
Image boot_frame(int count, const char* shot_name = nullptr)
{
    timer[35].acc = count;
    const int done = count >= 10000 ? STACK_ENTRIES : std::clamp(count / 4, 0, STACK_ENTRIES);
    queue.total_items = STACK_ENTRIES;
    queue.items_left = STACK_ENTRIES - done;
    queue.active = done < STACK_ENTRIES;
    PR_compose_boot_screen();
    Image shot = gfx_read_screen();
    EndDrawing();
    if (shot_name) save_shot(shot, shot_name);
    return shot;
}

bool same_rgb(Color a, Color b, int tolerance = 0)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string show(Color c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Mean of a w x h block: irons out the CRT's column mask and scan lines.
struct Mean {
    float r, g, b;
    float luma() const { return (r + g + b) / 3.0f; }
};
Mean mean(const Image& img, int x, int y, int w = 3, int h = 3)
{
    float r = 0, g = 0, b = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const Color c = gfx_pixel(img, x + i, y + j);
            r += c.r;
            g += c.g;
            b += c.b;
        }
    const float n = static_cast<float>(w * h);
    return Mean{r / n, g / n, b / n};
}

int count_exact(const Image& img, Rectangle r, Color want)
{
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (same_rgb(gfx_pixel(img, x, y), want)) ++n;
    return n;
}

const Color GREY193{193, 193, 193, 255}, YELLOW193{193, 193, 0, 255}, CYAN193{0, 193, 193, 255},
    GREEN193{0, 193, 0, 255}, MAGENTA193{193, 0, 193, 255}, RED193{193, 0, 0, 255}, BLUE193{0, 0, 193, 255},
    NEAR_BLACK{11, 11, 11, 255};

class Picture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_picture_ready();
        gfx_quiet_picture();
    }
    void TearDown() override { gfx_quiet_picture(); }
};

// --- frame composition ---------------------------------------------------------------

TEST_F(Picture, RenderTargetsStartTransparent)
{
    Image img = LoadImageFromTexture(target_player.texture);
    ASSERT_EQ(img.width, 320);
    bool empty = true;
    for (int y = 0; y < img.height && empty; y += 7)
        for (int x = 0; x < img.width; x += 7)
            if (GetImageColor(img, x, y).a != 0) empty = false;
    UnloadImage(img);
    EXPECT_TRUE(empty);
    EXPECT_EQ(target.texture.width, 1280);
    EXPECT_EQ(scaling_target.texture.height, 720);
    EXPECT_EQ(target_16x.texture.height, 18);
}

TEST_F(Picture, TestPatternBarsAndEdgesUpright)
{
    PR_flags.demo_stage = 9;
    struct Probe {
        int x, y;
        Color want;
    };
    const Probe probes[] = {
        // Row 1: seven bars 183 wide, 480 tall.
        {91, 240, GREY193}, {274, 240, YELLOW193}, {457, 240, CYAN193}, {640, 240, GREEN193},
        {823, 240, MAGENTA193}, {1006, 240, RED193}, {1189, 240, BLUE193},
        {182, 10, GREY193}, {183, 10, YELLOW193}, {1097, 10, RED193}, {1098, 10, BLUE193}, {1279, 0, BLUE193},
        {91, 479, GREY193},
        // Row 2 from y 480, 60 tall.
        {91, 480, BLUE193}, {274, 500, NEAR_BLACK}, {457, 500, MAGENTA193}, {823, 539, CYAN193},
        {1189, 500, GREY193},
        // Row 3 from y 540: blocks 230 wide.
        {115, 540, {0, 27, 75, 255}}, {345, 600, {255, 255, 255, 255}}, {229, 719, {0, 27, 75, 255}},
        {230, 719, {255, 255, 255, 255}}, {575, 600, {46, 0, 106, 255}}, {914, 600, NEAR_BLACK},
        // Row 4 over its right part: blocks 61 wide from x 915.
        {915, 600, {2, 2, 2, 255}}, {975, 600, {2, 2, 2, 255}}, {976, 600, {30, 30, 30, 255}},
        {1037, 700, {48, 48, 48, 255}}, {1250, 600, NEAR_BLACK},
    };
    // The plain path, and a shake of magnitude 0, which clears and copies at offset 0.
    for (int shake = 0; shake < 2; ++shake) {
        FR_flags.quake_duration = shake;
        Image img = frame(shake ? nullptr : "test_pattern_plain");
        for (const Probe& p : probes) {
            const Color got = gfx_pixel(img, p.x, p.y);
            EXPECT_TRUE(same_rgb(got, p.want)) << "(" << p.x << "," << p.y << ") got " << show(got) << " want "
                                               << show(p.want) << (shake ? " with shake" : "");
        }
        UnloadImage(img);
    }
}

TEST_F(Picture, ShakeRepeatsWithTheSameSeed)
{
    PR_flags.demo_stage = 9;  // the test pattern: a shifted copy shows
    FR_flags.quake_magnitude = 12;
    auto shaken = [&](uint64_t seed) {
        FR_seed_rand(seed);
        FR_flags.quake_duration = 5;
        Image img = frame();
        std::vector<Color> px(static_cast<Color*>(img.data), static_cast<Color*>(img.data) + img.width * img.height);
        UnloadImage(img);
        return px;
    };
    const auto a = shaken(7), b = shaken(7), c = shaken(8);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), [](Color x, Color y) { return same_rgb(x, y); }))
        << "the same seed shakes the picture the same way";
    EXPECT_FALSE(std::equal(a.begin(), a.end(), c.begin(), [](Color x, Color y) { return same_rgb(x, y); }))
        << "another seed shakes it another way";
}

TEST_F(Picture, TestPatternThroughTheCrtKeepsHuesAndOrientation)
{
    PR_flags.demo_stage = 9;
    PR_flags.use_crt = 1;
    Image img = frame("test_pattern_crt");
    const Mean yellow = mean(img, 270, 200), blue = mean(img, 1185, 200), red = mean(img, 1000, 200);
    const Mean white = mean(img, 340, 620), dark = mean(img, 800, 620);
    UnloadImage(img);
    EXPECT_GT(yellow.r, 2 * yellow.b);
    EXPECT_GT(yellow.g, 2 * yellow.b);
    EXPECT_GT(blue.b, 2 * blue.r);
    EXPECT_GT(blue.b, 2 * blue.g);
    EXPECT_GT(red.r, 2 * red.g);
    EXPECT_GT(white.luma(), 150.0f);  // row 3's white block is at the bottom, not the top
    EXPECT_LT(dark.luma(), 30.0f);
}

TEST_F(Picture, CrtMasksColumnsAndDarkensOneRowInThree)
{
    PR_flags.use_crt = 1;
    PR_flags.force_color = Color{128, 128, 128, 255};  // mid-grey: nothing saturates
    PR_flags.force_fade = 1.0f;
    Image img = frame();
    // One row in three is a quarter of full scale (64) darker, the rest alike.
    int top = 0;
    for (int y = 300; y < 330; ++y) top = std::max<int>(top, gfx_pixel(img, 600, y).r);
    int dark_rows = 0, lit_row = -1;
    for (int y = 300; y < 330; ++y) {
        const int r = gfx_pixel(img, 600, y).r;
        if (r == top) {
            lit_row = y;
        } else if (std::abs(top - 64 - r) <= 3) {
            ++dark_rows;
        } else {
            ADD_FAILURE() << "row " << y << " red " << r << " against " << top;
        }
    }
    EXPECT_EQ(dark_rows, 10);
    ASSERT_GE(lit_row, 0);
    // Columns 0, 1, 2 of every three keep red, green, blue; the other two are dimmed.
    for (int x = 600; x < 609; ++x) {
        const Color c = gfx_pixel(img, x, lit_row);
        const int ch[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) {
            if (k == x % 3) continue;
            EXPECT_GT(ch[x % 3], ch[k] + 40) << "column " << x << " " << show(c);
        }
    }
    UnloadImage(img);
}

TEST_F(Picture, MosaicMakesSquareBlocks)
{
    PR_flags.demo_stage = 9;
    snapshot_timer[1].tt = true;
    snapshot_timer[1].acc = 5;  // block 6/300 + 0.005 = 0.025 of the height: 18 pixels square
    Image img = frame("mosaic");
    // Block 10 spans x 180..197 and takes the colour of its first column, inside bar 0.
    for (int x = 180; x < 198; ++x) EXPECT_TRUE(same_rgb(gfx_pixel(img, x, 100), GREY193)) << x;
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 198, 100), YELLOW193));
    // Rows come in 18-pixel blocks too: the row 1 / row 2 edge (480) moves to a block edge.
    int edge = -1;
    for (int y = 400; y < 560 && edge < 0; ++y)
        if (same_rgb(gfx_pixel(img, 100, y), BLUE193)) edge = y;
    EXPECT_EQ(edge % 18, 0) << edge;
    EXPECT_NEAR(edge, 480, 18);
    // Upright: row 1 at the top, row 3 at the bottom.
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 100, 20), GREY193));
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 100, 700), Color{0, 27, 75, 255}));
    UnloadImage(img);
    EXPECT_NEAR(m_vars[0], 0.025f, 1e-6);
}

TEST_F(Picture, ChromaSplitsRedAndBlueSideways)
{
    PR_flags.demo_stage = 9;
    demo_vars.smash_insanity = 0.08f;  // at seconds 0 the split is 0.125 of that: 12.8 pixels
    seconds = 0.0f;
    FR_flags.delta = 0.0f;
    PR_update_shaders();
    Image img = frame("chroma");
    // Left of the green | magenta edge (x 732) red comes from the right: yellow.
    const Color left = gfx_pixel(img, 725, 100);
    // Right of it blue comes from the left: red alone.
    const Color right = gfx_pixel(img, 740, 100);
    // Far from edges the bars keep their colour, dimmed by (1 - s/2).
    const Color calm = gfx_pixel(img, 640, 100);
    UnloadImage(img);
    EXPECT_TRUE(same_rgb(left, Color{192, 192, 0, 255}, 2)) << show(left);
    EXPECT_TRUE(same_rgb(right, Color{192, 0, 0, 255}, 2)) << show(right);
    EXPECT_TRUE(same_rgb(calm, Color{0, 192, 0, 255}, 2)) << show(calm);
}

TEST_F(Picture, FlipSqueezesTowardTheMiddle)
{
    PR_flags.demo_stage = 9;
    PR_flags.scene_flip = 0;
    timer[63].acc = 45;  // |sin 135| = 0.707: the picture 905 pixels wide, centred
    Image img = frame("flip");
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 150, 100), BLACK));
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 1130, 100), BLACK));
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 200, 100), GREY193));   // squeezed bar 0
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 640, 100), GREEN193));  // the middle stays the middle
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 1080, 100), BLUE193));  // squeezed bar 6
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 640, 650), Color{46, 0, 106, 255}));  // upright
    UnloadImage(img);

    timer[63].acc = 90;  // edge on: nothing but a line
    img = frame();
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 600, 100), BLACK));
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 680, 400), BLACK));
    UnloadImage(img);
}

TEST_F(Picture, VerticalRollDisplacesThePictureUnderABlankingBar)
{
    PR_flags.demo_stage = 9;
    PR_flags.v_hold = 100;
    timer[13].acc = 0;  // a fresh roll: the bar is opaque
    Image img = frame("vertical_roll");
    // The picture moved up 100 pixels: the row 1 / row 2 edge is at 380.
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 91, 379), GREY193));
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 91, 380), BLUE193));
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 91, 560), Color{0, 27, 75, 255}));
    // The bar at the seam (720 - 100), 40 tall, white.
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 640, 605), WHITE));
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 640, 635), WHITE));
    // Below it the next copy begins with the top of the picture (through the wave).
    const Color below = gfx_pixel(img, 91, 700);
    UnloadImage(img);
    EXPECT_TRUE(same_rgb(below, GREY193)) << show(below);

    timer[13].acc = 240;  // a slow roll at its end: the bar has faded to 0.2
    img = frame();
    const Color faded = gfx_pixel(img, 640, 620);
    UnloadImage(img);
    EXPECT_LT(faded.r, 140) << show(faded);
}

TEST_F(Picture, HorizontalWaveBendsRowsAndCoversTheRoll)
{
    PR_flags.demo_stage = 9;
    PR_flags.h_hold = 1;
    timer[14].acc = 120;  // amplitude 125 of 750: a sixth of the width at the extremes
    Image wave_only = frame("horizontal_wave");
    EXPECT_TRUE(same_rgb(gfx_pixel(wave_only, 91, 360), GREY193));     // little bend mid-picture
    EXPECT_FALSE(same_rgb(gfx_pixel(wave_only, 91, 2), GREY193));      // far bend at the edge
    // Rows stay at their heights: the bottom still shows the bottom rows.
    for (int x = 100; x < 1280; x += 150)
        for (Color top : {GREY193, YELLOW193, CYAN193, GREEN193, MAGENTA193, RED193, BLUE193})
            EXPECT_FALSE(same_rgb(gfx_pixel(wave_only, x, 700), top)) << x;

    PR_flags.v_hold = 100;  // both at once: the wave copy lies over the roll
    Image both = frame();
    for (int y = 0; y < 720; y += 45)
        for (int x = 0; x < 1280; x += 160)
            EXPECT_TRUE(same_rgb(gfx_pixel(both, x, y), gfx_pixel(wave_only, x, y))) << x << "," << y;
    UnloadImage(both);
    UnloadImage(wave_only);
}

TEST_F(Picture, StageTwoTitleLinesFadeInAndOut)
{
    PR_flags.demo_stage = 2;
    demo_vars.boot_stage = 0;
    const float size = static_cast<float>(font_3.baseSize * 6);
    const Rectangle first{0.0f, 0.4f * 720.0f, 1280.0f, size}, second{0.0f, 0.5f * 720.0f, 1280.0f, size};
    struct Case {
        int count;
        bool shown;
    };
    for (const Case c : {Case{400, false}, Case{499, false}, Case{900, true}, Case{1399, true}, Case{1800, false}}) {
        timer[22].acc = c.count;
        Image img = frame(c.count == 900 ? "stage_2_title" : nullptr);
        EXPECT_EQ(count_exact(img, first, WHITE) > 10, c.shown) << c.count;
        EXPECT_EQ(count_exact(img, second, WHITE) > 10, c.shown) << c.count;
        UnloadImage(img);
    }
    timer[22].acc = 650;  // half way in: ink between the background and white
    Image img = frame();
    int half = 0;
    for (int y = static_cast<int>(first.y); y < static_cast<int>(first.y + size); ++y)
        for (int x = 0; x < 1280; x += 2) {
            const Color c = gfx_pixel(img, x, y);
            if (c.r > 100 && c.r < 170) ++half;
        }
    UnloadImage(img);
    EXPECT_GT(half, 10);
}

// --- television overlay -------------------------------------------------------------

// Rightmost column holding exact GREEN in the channel number's corner, or -1.
int green_extent(const Image& img)
{
    int right = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            if (same_rgb(gfx_pixel(img, x, y), GREEN)) right = std::max(right, x);
    return right;
}

TEST_F(Picture, ChannelNumberShowsOnlyWhileTheDisplayIsOn)
{
    struct Case {
        int channel, delay;
        bool shown;
    };
    const Case cases[] = {{5, 10, true},  {5, 1, true},     {5, 0, false},  {5, -30, false},
                          {-1, 10, false}, {100, 10, false}, {42, 180, true}, {99, 5, true}};
    for (const Case& c : cases) {
        PR_flags.show_channel = c.channel;
        PR_flags.show_channel_delay = c.delay;
        Image img = frame(c.channel == 5 && c.delay == 10 ? "channel_05" : nullptr);
        const int right = green_extent(img);
        bool outside = false;  // green anywhere away from the corner
        for (int y = 200; y < 720 && !outside; y += 5)
            for (int x = 0; x < 1280; x += 5)
                if (same_rgb(gfx_pixel(img, x, y), GREEN)) outside = true;
        if (c.shown) {
            // "05": two glyphs from x = 20, the second past the width of one.
            const float size = static_cast<float>(font_3.baseSize * 9);
            EXPECT_GT(right, 20 + MeasureTextEx(font_3, "5", size, 9.0f).x) << c.channel << " " << c.delay;
            EXPECT_LE(right, 21 + MeasureTextEx(font_3, "05", size, 9.0f).x);
            int top = -1;
            for (int y = 0; y < 200 && top < 0; ++y)
                for (int x = 0; x < 400; ++x)
                    if (same_rgb(gfx_pixel(img, x, y), GREEN)) {
                        top = y;
                        break;
                    }
            EXPECT_GE(top, 20);
            EXPECT_LT(top, 20 + size);
        } else {
            EXPECT_EQ(right, -1) << c.channel << " " << c.delay;
        }
        EXPECT_FALSE(outside);
        UnloadImage(img);
    }
}

TEST_F(Picture, ChannelNumberThroughTheCrtStaysGreen)
{
    PR_flags.use_crt = 1;
    PR_flags.show_channel = 5;
    PR_flags.show_channel_delay = 50;
    Image on = frame();
    float best = 0.0f;
    Mean at{};
    for (int y = 20; y < 70; y += 3)
        for (int x = 20; x < 130; x += 3) {
            const Mean m = mean(on, x, y);
            if (m.g > best) {
                best = m.g;
                at = m;
            }
        }
    UnloadImage(on);
    EXPECT_GT(at.g, 120.0f);
    EXPECT_GT(at.g, 2.0f * at.r);
    EXPECT_GT(at.g, 1.5f * at.b);

    PR_flags.show_channel = -1;  // the display has run out
    Image off = frame();
    float most = 0.0f;
    for (int y = 20; y < 70; y += 3)
        for (int x = 20; x < 130; x += 3) most = std::max(most, mean(off, x, y).g);
    UnloadImage(off);
    EXPECT_LT(most, 40.0f);
}

// --- boot screen ------------------------------------------------------------------------

// Length of the white fill: bright pixels along the fill's middle row from x 148.
int fill_length(const Image& img)
{
    int n = 0;
    for (int x = 148; x < 1152; ++x) {
        if (mean(img, x, 679, 1, 3).luma() > 150.0f)
            n = x - 148 + 1;
        else if (x - 148 > n + 6)
            break;
    }
    return n;
}

TEST_F(Picture, BootScreenPhases)
{
    queue.bar_len = 0.0f;
    queue.bar_gain = 4.0f;
    // Warm-up: a bright line through the centre only.
    Image img = boot_frame(15, "boot_line");
    EXPECT_GT(mean(img, 639, 358, 3, 4).luma(), 150.0f);
    EXPECT_LT(mean(img, 639, 200).luma(), 5.0f);
    EXPECT_LT(mean(img, 100, 358, 3, 4).luma(), 5.0f);  // d = 320 at count 15: not yet at the edges
    UnloadImage(img);

    // Opening: static between the two edge lines, black beyond.
    img = boot_frame(45, "boot_opening");
    EXPECT_GT(mean(img, 640, 360, 12, 12).luma(), 40.0f);
    EXPECT_LT(mean(img, 640, 60, 12, 12).luma(), 5.0f);
    EXPECT_LT(mean(img, 640, 660, 12, 12).luma(), 5.0f);
    UnloadImage(img);

    // Static over the whole screen, changing every frame.
    img = boot_frame(500, "boot_static");
    Image next = boot_frame(500);
    EXPECT_GT(mean(img, 640, 60, 12, 12).luma(), 40.0f);
    int changed = 0;
    for (int x = 0; x < 1280; x += 16)
        if (!same_rgb(gfx_pixel(img, x, 300), gfx_pixel(next, x, 300), 8)) ++changed;
    EXPECT_GT(changed, 40);
    UnloadImage(next);
    UnloadImage(img);
}

TEST_F(Picture, BootScreenBarAndItsGrowingFill)
{
    queue.bar_len = 0.0f;
    queue.bar_gain = 4.0f;
    int last = 0;
    for (int count = 90; count <= 700; count += 30) {
        Image img = boot_frame(count, count == 240 ? "boot_bar" : nullptr);
        // The black bar: (128, 660), 1024 x 40, static around it.
        EXPECT_LT(mean(img, 1140, 662, 6, 36).luma(), 3.0f) << count;
        EXPECT_LT(mean(img, 130, 662, 14, 6).luma(), 3.0f) << count;
        EXPECT_GT(mean(img, 1154, 662, 6, 36).luma(), 30.0f) << count;
        EXPECT_GT(mean(img, 122, 662, 5, 36).luma(), 30.0f) << count;
        EXPECT_GT(mean(img, 500, 652, 12, 6).luma(), 30.0f) << count;
        // The white fill inside it: as long as the bar state says, and only growing.
        const int len = fill_length(img);
        EXPECT_NEAR(len, queue.bar_len, 3.0f) << count;
        EXPECT_GE(len, last) << count;
        last = len;
        UnloadImage(img);
    }
    EXPECT_GT(last, 0);
}

TEST_F(Picture, BootScreenFadesToBlack)
{
    queue.bar_len = 984.0f;
    queue.bar_gain = 0.0f;
    float previous = 1e9f;
    for (int count : {10000, 10060, 10120, 10180}) {
        Image img = boot_frame(count, count == 10060 ? "boot_fade" : nullptr);
        const float fill = mean(img, 600, 673, 30, 12).luma();
        EXPECT_LT(mean(img, 640, 300, 12, 12).luma(), 3.0f) << count;  // the static is gone
        EXPECT_LT(fill, previous) << count;
        previous = fill;
        UnloadImage(img);
    }
    EXPECT_LT(previous, 3.0f);
    EXPECT_FLOAT_EQ(PR_flags.force_fade, 1.0f);
    queue.bar_len = 0.0f;
    queue.bar_gain = 4.0f;
}

// --- load screen -------------------------------------------------------------------------

// The leaves as entering the channel lays them out.
void lay_leaves()
{
    static const Vector2 layer_offset[5] = {{0, 0}, {24, 24}, {48, 48}, {32, 32}, {43, 13}};
    FR_seed_rand(4);
    for (int k = 0; k < 5; ++k)
        for (int a = 0; a < 64; ++a)
            for (int b = 0; b < 64; ++b)
                leaves[k][a][b] = Vector4{a * 64.0f + layer_offset[k].x, b * 64.0f + layer_offset[k].y,
                                          static_cast<float>(FR_quick_rand(360)), static_cast<float>(FR_quick_rand(5))};
}

TEST_F(Picture, LoadScreenTintsSelectedAndHoveredButtons)
{
    lay_leaves();
    PR_flags.demo_stage = 4;
    timer[10].acc = 40;
    timer[11].acc = 100;
    timer[45].acc = 0;
    FR_adjust_timer(46, 90, 0, FR_TIMER_ONESHOT);
    timer[46].acc = 90;  // arrived
    demo_vars.load_sel = 2;
    PR_place_hand(90.0f, 280.0f);  // over button 3
    Image img = frame("load_screen");
    const float size = static_cast<float>(font_3.baseSize * 4);
    const char* labels[4] = {"LOAD", "COPY", "CLEAR", "EXIT"};
    const Color want[4] = {WHITE, ORANGE, YELLOW, WHITE};
    const Color others[2][3] = {{ORANGE, YELLOW, WHITE}, {WHITE, YELLOW, ORANGE}};
    for (int b = 0; b < 4; ++b) {
        const float w = MeasureTextEx(font_3, labels[b], size, 4.0f).x;
        const Rectangle label{214.0f - w / 2.0f, 62.0f + 100.0f * b, w, size};
        EXPECT_GT(count_exact(img, label, want[b]), 10) << labels[b];
        const Color* wrong = want[b].r == ORANGE.r && want[b].g == ORANGE.g ? others[1] : others[0];
        for (int i = 0; i < 3; ++i) {
            if (same_rgb(wrong[i], want[b])) continue;
            EXPECT_EQ(count_exact(img, label, wrong[i]), 0) << labels[b] << " in " << show(wrong[i]);
        }
    }
    // Save slots: none hovered, all white.
    const float nd = MeasureTextEx(font_3, "- N O   D A T A -", size, 4.0f).x;
    for (int s = 0; s < 3; ++s) {
        const Rectangle label{816.0f - nd / 2.0f, 111.0f + 200.0f * s, nd, size};
        EXPECT_GT(count_exact(img, label, WHITE), 10) << "slot " << s;
        EXPECT_EQ(count_exact(img, label, YELLOW), 0) << "slot " << s;
    }
    UnloadImage(img);

    // The hand over the second save slot, nothing selected.
    demo_vars.load_sel = 0;
    PR_place_hand(444.0f, 285.0f);
    img = frame();
    for (int s = 0; s < 3; ++s) {
        const Rectangle label{816.0f - nd / 2.0f, 111.0f + 200.0f * s, nd, size};
        EXPECT_EQ(count_exact(img, label, YELLOW) > 10, s == 1) << "slot " << s;
    }
    for (int b = 0; b < 4; ++b) {
        const float w = MeasureTextEx(font_3, labels[b], size, 4.0f).x;
        const Rectangle label{214.0f - w / 2.0f, 62.0f + 100.0f * b, w, size};
        EXPECT_GT(count_exact(img, label, WHITE), 10) << labels[b];
    }
    UnloadImage(img);

    PR_flags.use_crt = 1;
    Image crt_shot = frame("load_screen_crt");
    UnloadImage(crt_shot);
    demo_vars.load_sel = 0;
}

// --- drawing helpers --------------------------------------------------------------------

// A 2 x 2 texture: red, green on top; blue, white below.
Texture2D quad_texture()
{
    static Texture2D t{};
    if (t.id == 0) {
        Color px[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        Image img{px, 2, 2, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
        t = LoadTextureFromImage(img);
    }
    return t;
}

Image draw_on_black(void (*draw)())
{
    BeginDrawing();
    ClearBackground(BLACK);
    draw();
    Image shot = gfx_read_screen();
    EndDrawing();
    return shot;
}

TEST_F(Picture, BlitsMirrorTurnAndTile)
{
    Image img = draw_on_black([] {
        const Texture2D t = quad_texture();
        FR_blit(t, 0, 0, 100, 100, 2, 2, 16);
        FR_h_blit(t, 0, 0, 200, 100, 2, 2, 16.0f, WHITE);
        FR_v_blit(t, 0, 0, 300, 100, 2, 2, 16.0f, WHITE);
        FR_hv_blit(t, 0, 0, 400, 100, 2, 2, 16.0f, WHITE);
        FR_blit_c(t, 0, 0, 500, 100, 2, 2, 16, Color{255, 255, 255, 255});
        FR_rotate_blit(t, 700.0f, 116.0f, 16.0f, 0.0f, WHITE);    // centred on the point
        FR_rotate_blit(t, 800.0f, 116.0f, 16.0f, 180.0f, WHITE);  // turned about its centre
        // 2.5 tiles wide, 1.5 tiles high, each tile 32 x 32.
        DrawTextureTiled(t, Rectangle{0, 0, 2, 2}, Rectangle{100, 300, 80, 48}, Vector2{0, 0}, 0.0f, 16.0f, WHITE);
    });
    const Color R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, Wt{255, 255, 255, 255}, K{0, 0, 0, 255};
    struct Probe {
        int x, y;
        Color want;
    };
    const Probe probes[] = {
        {104, 104, R}, {124, 104, G}, {104, 124, B}, {131, 131, Wt}, {133, 104, K},  // plain, twice 16
        {204, 104, G}, {224, 104, R}, {204, 124, Wt},                                 // left-right
        {304, 104, B}, {324, 104, Wt}, {304, 124, R},                                 // top-bottom
        {404, 104, Wt}, {424, 124, R},                                                // both
        {686, 102, R}, {714, 130, Wt}, {682, 104, K},                                 // centred: 684..716
        {786, 102, Wt}, {814, 130, R},                                                // half a turn
        // Tiles: two full ones and a cut half in the first row ...
        {104, 304, R}, {124, 304, G}, {136, 304, R}, {156, 304, G}, {104, 324, B}, {170, 304, R},
        {178, 324, B}, {182, 304, K},
        // ... and the top halves of the same in the second.
        {104, 336, R}, {124, 340, G}, {104, 346, R}, {176, 346, R}, {104, 349, K},
    };
    for (const Probe& p : probes) {
        const Color got = gfx_pixel(img, p.x, p.y);
        EXPECT_TRUE(same_rgb(got, p.want)) << "(" << p.x << "," << p.y << ") got " << show(got);
    }
    UnloadImage(img);

    // A tile smaller than a pixel draws nothing rather than looping for ever.
    img = draw_on_black([] {
        DrawTextureTiled(quad_texture(), Rectangle{0, 0, 2, 2}, Rectangle{0, 0, 100, 100}, Vector2{0, 0}, 0.0f,
                         0.1f, WHITE);
    });
    EXPECT_TRUE(same_rgb(gfx_pixel(img, 50, 50), K));
    UnloadImage(img);
}

TEST_F(Picture, JustifiedTextModes)
{
    static const float size = static_cast<float>(font_3.baseSize * 4);
    // Ink extent of text drawn in a mode at x = 640 on row 300.
    auto extent = [](int mode) {
        static int m;
        m = mode;
        Image img = draw_on_black([] { PR_justify_text(font_3, "LOADING", 640.0f, 300.0f, size, 4.0f, WHITE, m); });
        int left = 9999, right = -1;
        for (int y = 300; y < 300 + static_cast<int>(size); ++y)
            for (int x = 0; x < 1280; ++x)
                if (gfx_pixel(img, x, y).r > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        UnloadImage(img);
        return std::pair<int, int>{left, right};
    };
    const float w = MeasureTextEx(font_3, "LOADING", size, 4.0f).x;
    const auto centred = extent(1), from = extent(2), to = extent(3), other = extent(7);
    EXPECT_NEAR((centred.first + centred.second) / 2.0f, 640.0f, size / 2.0f);
    EXPECT_NEAR(from.first, 640, size / 2.0f);
    EXPECT_LE(to.second, 640);
    EXPECT_GT(to.second, 640 - size);
    EXPECT_NEAR(to.first, 640 - w, size / 2.0f);
    EXPECT_LT(other.first, static_cast<int>(size));  // any other mode starts at 0
}

// --- shaders and lights ----------------------------------------------------------------

TEST_F(Picture, EveryShaderBuildsWithItsUniforms)
{
    const struct {
        const char* name;
        Shader shader;
    } shaders[] = {{"crt", crt},       {"lighting", lighting}, {"fog", fog},       {"edge_fade", edge_fade},
                   {"wave", wave},     {"glow", glow},         {"scroll", scroll}, {"mosaic", mosaic},
                   {"v_clip", v_clip}, {"bloom", bloom},       {"blend", blend},   {"bubbles", bubbles},
                   {"chroma", chroma}, {"depth_fog", depth_fog}, {"opaque_only", opaque_only}};
    for (const auto& s : shaders) {
        EXPECT_TRUE(IsShaderValid(s.shader)) << s.name;
        EXPECT_NE(s.shader.id, rlGetShaderIdDefault()) << s.name << " fell back to the default shader";
    }
    const struct {
        const char* name;
        int loc;
    } locations[] = {{"crt sizea", crt_sLoc},          {"wave secondes", secondsLoc}, {"wave freqX", freqXLoc},
                     {"wave speedY", speedYLoc},       {"scroll offset_x", off_xLoc}, {"scroll offset_y", off_yLoc},
                     {"mosaic mosaic_size", mos_mLoc}, {"mosaic aspect", mos_sLoc},   {"blend tint", blend_tLoc},
                     {"blend str", blend_sLoc},        {"glow tint", glow_tLoc},      {"v_clip cutoff", v_clip_cLoc},
                     {"fog tint_strength", fog_tsLoc}, {"fog blend_strength", fog_bsLoc},
                     {"fog time", fog_timeLoc},        {"fog tint", fog_tLoc},        {"lighting viewPos", lighting_vLoc},
                     {"lighting ambient", lighting_aLoc}, {"bubbles seconds", bubbles_sLoc},
                     {"bubbles resolution", bubbles_rLoc}, {"chroma seconds", chroma_sLoc},
                     {"chroma strength", chroma_rLoc}};
    for (const auto& l : locations) EXPECT_GE(l.loc, 0) << l.name;
}

TEST_F(Picture, FourLightsRegisterAndAFifthIsInert)
{
    lightsCount = 0;
    for (int i = 0; i < 4; ++i) {
        lights[i] = CreateLight(LIGHT_POINT, Vector3{480.0f + 40.0f * (i % 2), 1.0f, 480.0f + 40.0f * (i / 2)},
                                Vector3{0, 0, 0}, WHITE, lighting);
        EXPECT_TRUE(lights[i].enabled);
        EXPECT_GE(lights[i].enabledLoc, 0) << i;
        EXPECT_GE(lights[i].positionLoc, 0) << i;
        EXPECT_GE(lights[i].colorLoc, 0) << i;
    }
    EXPECT_NE(lights[0].positionLoc, lights[3].positionLoc);
    const Light fifth = CreateLight(LIGHT_POINT, Vector3{1, 2, 3}, Vector3{0, 0, 0}, WHITE, lighting);
    EXPECT_EQ(lightsCount, 4);
    EXPECT_FALSE(fifth.enabled);
    EXPECT_EQ(fifth.positionLoc, 0);
    EXPECT_EQ(fifth.type, 0);
    UpdateLightValues(lighting, fifth);  // writes nothing
    lightsCount = 0;
}

// A 10 x 10 plane at the origin through the lighting shader, seen from 12
// above, filling the middle of the window.
void draw_lit_plane()
{
    static Model plane = LoadModelFromMesh(GenMeshPlane(10.0f, 10.0f, 4, 4));
    plane.materials[0].shader = lighting;
    static Camera3D cam{};
    cam.position = Vector3{0.0f, 12.0f, 0.01f};
    cam.target = Vector3{0.0f, 0.0f, 0.0f};
    cam.up = Vector3{0.0f, 1.0f, 0.0f};
    cam.fovy = 45.0f;
    cam.projection = CAMERA_PERSPECTIVE;
    const float view[3] = {cam.position.x, cam.position.y, cam.position.z};
    SetShaderValue(lighting, lighting_vLoc, view, SHADER_UNIFORM_VEC3);
    BeginMode3D(cam);
    DrawModel(plane, Vector3{0.0f, 0.0f, 0.0f}, 1.0f, WHITE);
    EndMode3D();
}

TEST_F(Picture, LightingShaderLightsAPlaneAroundAPointLight)
{
    lightsCount = 0;
    const Light light = CreateLight(LIGHT_POINT, Vector3{0.0f, 1.0f, 0.0f}, Vector3{0, 0, 0}, WHITE, lighting);
    ASSERT_TRUE(light.enabled);
    Image img = draw_on_black(draw_lit_plane);
    // The plane fills the middle of the window: lit most under the light.
    const Mean centre = mean(img, 638, 358, 5, 5);
    const Mean edge = mean(img, 640 + 300, 358, 5, 5);
    const Mean outside = mean(img, 20, 20, 5, 5);
    UnloadImage(img);
    EXPECT_GT(centre.luma(), edge.luma() + 20.0f);
    EXPECT_GT(edge.luma(), 40.0f);  // the ambient term keeps the far plane visible
    EXPECT_LT(outside.luma(), 2.0f);
    lightsCount = 0;
}

// A light that is switched off adds nothing, whatever its record holds (a
// directional light aimed from its target at itself has no direction at
// all), and switched on it lights the plane.
TEST_F(Picture, LightingShaderLeavesOutALightThatIsOff)
{
    lightsCount = 0;
    const Light first = CreateLight(LIGHT_POINT, Vector3{-2.0f, 1.0f, 0.0f}, Vector3{0, 0, 0}, WHITE, lighting);
    Light second = CreateLight(LIGHT_POINT, Vector3{3.0f, 1.0f, 3.0f}, Vector3{0, 0, 0}, WHITE, lighting);
    Light third = CreateLight(LIGHT_DIRECTIONAL, Vector3{1, 1, 1}, Vector3{1, 1, 1}, WHITE, lighting);
    Light fourth = CreateLight(LIGHT_POINT, Vector3{0.0f, 1.0f, 3.0f}, Vector3{0, 0, 0}, WHITE, lighting);
    ASSERT_TRUE(first.enabled && second.enabled && third.enabled && fourth.enabled);
    second.enabled = third.enabled = fourth.enabled = false;
    for (const Light& l : {second, third, fourth}) UpdateLightValues(lighting, l);
    Image off = draw_on_black(draw_lit_plane);
    // The lights that are off moved and aimed elsewhere.
    second.position = Vector3{-3.0f, 1.0f, -3.0f};
    third.target = Vector3{0, 0, 0};
    fourth.type = LIGHT_DIRECTIONAL;
    for (const Light& l : {second, third, fourth}) UpdateLightValues(lighting, l);
    Image moved = draw_on_black(draw_lit_plane);
    second.enabled = true;
    UpdateLightValues(lighting, second);
    Image on = draw_on_black(draw_lit_plane);

    int differ = 0, brighter = 0;
    for (int y = 0; y < off.height; ++y)
        for (int x = 0; x < off.width; ++x) {
            const Color a = GetImageColor(off, x, y), b = GetImageColor(moved, x, y), c = GetImageColor(on, x, y);
            differ += !same_rgb(a, b);
            brighter += c.r + c.g + c.b > a.r + a.g + a.b + 30;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(brighter, 2000);  // the second light, on, lights its corner
    EXPECT_GT(mean(off, 640, 360, 5, 5).luma(), 40.0f);  // the first light and the ambient term still show
    UnloadImage(off);
    UnloadImage(moved);
    UnloadImage(on);
    lightsCount = 0;
}

}  // namespace
