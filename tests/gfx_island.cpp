// The island channel composed for real: "- PRESS START -" with its shadow and
// its last flight, the sky's colour through the day, the stars of the night,
// the 3D land under the camera and the seeded objects standing on it.
// Colours are checked by class and position, not by exact value.
#include <cmath>
#include <string>

#include "gfx_support.h"
#include "support.h"
#include "stack_offsets.h"

namespace {

constexpr const char* press_start = "- PRESS START -";

int lum(Color c)
{
    return (c.r + c.g + c.b) / 3;
}

bool white(Color c)
{
    return c.r > 230 && c.g > 230 && c.b > 230;
}

bool green(Color c)
{
    return c.g > c.r && c.g > c.b + 30;
}

class IslandPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gfx_load_picture_passes();
        i_water = gfx_entry_image(STACK_I_WATER);
        PR_generate_textures();
        struct {
            int entry;
            Texture2D* tex;
        } const textures[] = {
            {STACK_T_VEXPO, &t_vexpo},   {STACK_T_VEXPO_LOGO, &t_vexpo_logo}, {STACK_T_GRASS, &t_grass},
            {STACK_T_SHORELINE, &t_shoreline}, {STACK_T_CLOUDS, &t_clouds},   {STACK_T_STAR, &t_star},
            {STACK_T_16X, &t_16x},       {STACK_T_32X, &t_32x},               {STACK_T_64X, &t_64x},
        };
        for (const auto& t : textures) *t.tex = gfx_entry_texture(t.entry);
        font_3 = gfx_entry_font(STACK_5X_TV);
        font_4 = gfx_entry_font(STACK_16X_45_ANGLE);
        // The models live as long as the program, as in the show.
        if (models[0].meshCount == 0) load_3D_assets();
    }
    static void TearDownTestSuite()
    {
        for (Texture2D* t : {&t_vexpo, &t_vexpo_logo, &t_grass, &t_shoreline, &t_clouds, &t_star, &t_16x, &t_32x,
                             &t_64x, &t_water, &t_ocean_floor}) {
            UnloadTexture(*t);
            *t = Texture2D{};
        }
        for (Font* f : {&font_3, &font_4}) {
            UnloadFont(*f);
            *f = Font{};
        }
        UnloadImage(i_water);
        i_water = Image{};
    }

    void SetUp() override
    {
        ASSERT_GT(t_vexpo_logo.id, 0u);
        ASSERT_GT(t_water.id, 0u);
        ASSERT_GT(font_3.baseSize, 0);
        ASSERT_GT(models[2].meshCount, 0);
        gfx_quiet_picture();
        PR_start_new_game(0);
        PR_seed_variables();
        PR_flags.demo_stage = 3;
        PR_flags.rendering_mode = 1;
        FR_flags.actor_cam_3D = true;
        init_cam();
        ANGLE.x = PR_flags.radians = 0.0f;
        settle(0);
        for (Vector4& s : stars) s = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        for (int t : {2, 3, 4}) timer[t].acc = 180;  // the surf faded out
        timer[5].acc = 100;                          // the logo's echoes gone
        timer[6].acc = 90;
        timer[23].acc = 3000;
        timer[37].acc = 0;
        timer[41].acc = 100;  // the prompt at full strength
    }
    void TearDown() override
    {
        PR_start_new_game(0);
        FR_take_snapshot();
        PR_flags.demo_stage = 0;
    }

    // A time of day without a transition running.
    static void settle(int cycle)
    {
        PR_flags.cycle = cycle;
        for (float& s : PR_flags.cycle_swap) s = -1.0f;
    }

    static Image frame(const std::string& name)
    {
        FR_take_snapshot();
        return gfx_compose_frame("island_" + name);
    }

    static Vector2 on_screen(float x, float y, float height)
    {
        return GetWorldToScreenEx(Vector3{x, height, y}, camera, FR_flags.screen_w, FR_flags.screen_h);
    }

    // Mean colour of a rectangle.
    static Color mean(const Image& img, Rectangle r)
    {
        long sum[3] = {0, 0, 0}, n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                const Color c = gfx_pixel(img, x, y);
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
                ++n;
            }
        return Color{static_cast<unsigned char>(sum[0] / n), static_cast<unsigned char>(sum[1] / n),
                     static_cast<unsigned char>(sum[2] / n), 255};
    }
};

TEST_F(IslandPicture, PressStartSitsAtTheBottomCentreOverItsShadowAndFliesApartAtTheEnd)
{
    const float W = static_cast<float>(FR_flags.screen_w), H = static_cast<float>(FR_flags.screen_h);
    const float size = font_3.baseSize * 4.0f;
    const float w = MeasureTextEx(font_3, press_start, size, 8.0f).x;
    const Rectangle box{W / 2.0f - w / 2.0f, H - 50.0f, w, size};

    timer[23].acc = 7000;  // long faded: the picture without the prompt
    Image bare = frame("no_prompt");
    timer[23].acc = 3000;
    Image shown = frame("prompt");

    // White the prompt adds (the sea has white crests of its own).
    auto added_white = [&](const Image& img, Rectangle r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                n += white(gfx_pixel(img, x, y)) && !white(gfx_pixel(bare, x, y));
        return n;
    };
    EXPECT_GT(added_white(shown, box), static_cast<int>(0.08f * w * size));
    // Nothing beside the box on either side.
    EXPECT_EQ(added_white(shown, Rectangle{box.x - 120.0f, box.y, 110.0f, size}), 0);
    EXPECT_EQ(added_white(shown, Rectangle{box.x + w + 10.0f, box.y, 110.0f, size}), 0);

    // Where a letter's pixel has no letter 4 pixels down and right, the shadow
    // darkens the picture there.
    int edges = 0, shadowed = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + size); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + w); ++x) {
            if (!white(gfx_pixel(shown, x, y)) || white(gfx_pixel(bare, x, y))) continue;
            const Color below = gfx_pixel(shown, x + 4, y + 4);
            if (white(below)) continue;
            ++edges;
            shadowed += lum(below) < 40 && lum(gfx_pixel(bare, x + 4, y + 4)) > lum(below) + 40;
        }
    EXPECT_GT(edges, 50);
    EXPECT_GT(shadowed, edges * 8 / 10);

    // Past 6400 the letters spread while fading: at 6650, half bright with a
    // spacing of 104, so the prompt reaches far beyond its usual box.
    timer[23].acc = 6650;
    Image flying = frame("prompt_flying");
    const float wide = MeasureTextEx(font_3, press_start, size, 104.0f).x;
    const Rectangle outer{W / 2.0f - wide / 2.0f, H - 50.0f, wide / 2.0f - w / 2.0f - 20.0f, size};
    auto lit = [&](const Image& img, Rectangle r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                n += lum(gfx_pixel(img, x, y)) > lum(gfx_pixel(bare, x, y)) + 40;
        return n;
    };
    EXPECT_EQ(lit(shown, outer), 0);
    EXPECT_GT(lit(flying, outer), 50);
    EXPECT_EQ(added_white(flying, Rectangle{0.0f, H - 50.0f, W, size}), 0);  // half faded

    for (Image* img : {&bare, &shown, &flying}) UnloadImage(*img);
}

TEST_F(IslandPicture, TheSkyTakesTheColourOfTheTimeOfDayAndTheActorsTheSameTint)
{
    // Low sky on the left, clear of the logo and the title letters.
    const Rectangle low_sky{0.0f, 280.0f, 330.0f, 50.0f};

    settle(0);
    Image day = frame("day");
    const Color d = mean(day, low_sky);
    EXPECT_GT(d.b, d.r + 10) << "day " << int(d.r) << "," << int(d.g) << "," << int(d.b);
    EXPECT_GT(lum(d), 170);
    EXPECT_FALSE(demo_vars.tint_hack);
    EXPECT_EQ(demo_vars.tint_track.w, 0.0f);

    settle(1);
    Image sunset = frame("sunset");
    const Color s = mean(sunset, low_sky);
    EXPECT_GT(s.r, s.b + 20) << "sunset " << int(s.r) << "," << int(s.g) << "," << int(s.b);
    EXPECT_GT(s.r, s.g + 20);
    EXPECT_TRUE(demo_vars.tint_hack);
    EXPECT_NEAR(demo_vars.tint_track.w, 100.0f / 255.0f, 1e-5f);

    // Half way into the sunset: its colour at alpha 50.
    settle(1);
    PR_flags.cycle_swap[1] = 0.5f;
    Image dusk = frame("dusk");
    const Color k = mean(dusk, low_sky);
    EXPECT_NEAR(demo_vars.tint_track.x, 200.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(demo_vars.tint_track.y, 43.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(demo_vars.tint_track.w, 50.0f / 255.0f, 1e-5f);
    EXPECT_GT(k.r - k.b, d.r - d.b + 15);
    EXPECT_LT(k.r - k.b, s.r - s.b - 15);

    settle(2);
    Image night = frame("night");
    const Color n = mean(night, low_sky);
    EXPECT_GT(n.b, n.r + 20) << "night " << int(n.r) << "," << int(n.g) << "," << int(n.b);
    EXPECT_LT(lum(n), lum(d) - 60);
    EXPECT_TRUE(demo_vars.tint_hack);
    EXPECT_NEAR(demo_vars.tint_track.z, 63.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(demo_vars.tint_track.w, 155.0f / 255.0f, 1e-5f);
    EXPECT_EQ(PR_gradient[0].r_1, PR_gradient[3].r_1);  // the night sky is in effect
    EXPECT_EQ(PR_gradient[10].r_1, 0);                   // black

    for (Image* img : {&day, &sunset, &dusk, &night}) UnloadImage(*img);
}

// The grass plate's opaque pixels are laid in the depth buffer before the sea
// and the surf, which are then not shaded under it: the frame is the same to
// the byte as without that step, with the surf rings breathing round the shore.
TEST_F(IslandPicture, SeaAndSurfLeftOutUnderTheGrassChangeNoPixel)
{
    timer[2].acc = 30;
    timer[3].acc = 80;
    timer[4].acc = 130;
    Image marked = frame("grass_marked");
    const Shader kept = opaque_only;
    opaque_only = Shader{};  // the step is skipped without its shader
    Image plain = frame("grass_unmarked");
    opaque_only = kept;
    int differ = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            const Color a = gfx_pixel(marked, x, y), b = gfx_pixel(plain, x, y);
            differ += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
        }
    EXPECT_EQ(differ, 0);
    // The land is there in both: green round the island's centre.
    const Vector2 centre = on_screen(500.0f, 500.0f, 0.25f);
    EXPECT_GT(gfx_count(marked, Rectangle{centre.x - 60.0f, centre.y - 30.0f, 120.0f, 60.0f}, green), 3000);
    UnloadImage(marked);
    UnloadImage(plain);
}

TEST_F(IslandPicture, TheNightShowsOnlyTheStarsTheIslandSetUp)
{
    // Star 0 set up in the sky; the rest of the island's share zeroed; the
    // table beyond it filled as another channel leaves it.
    stars[0] = Vector4{640.0f, 60.0f, 0.4f, 0.0f};
    for (int i = PR_ISLAND_STARS; i < PR_MAX_STARS; ++i) stars[i] = Vector4{300.0f, 60.0f, 0.4f, 0.0f};

    settle(0);
    Image day = frame("stars_day");
    settle(2);
    Image night = frame("stars_night");

    EXPECT_FALSE(white(gfx_pixel(day, 640, 60)));
    EXPECT_GT(lum(gfx_pixel(night, 640, 60)), 200);
    EXPECT_LT(lum(gfx_pixel(night, 300, 60)), 170);
    // The zeroed stars would pile up in the top left corner.
    EXPECT_EQ(gfx_count(night, Rectangle{0.0f, 0.0f, 8.0f, 8.0f}, [](Color c) { return lum(c) > 200; }), 0);

    UnloadImage(day);
    UnloadImage(night);
}

TEST_F(IslandPicture, TheLandLiesUnderTheCameraAndTheSeededObjectsStandOnIt)
{
    Image empty = frame("no_objects");
    // The camera looks at the island's centre from its orbit.
    const Vector2 centre = on_screen(500.0f, 500.0f, 0.25f);
    ASSERT_GT(centre.y, 345.0f);
    ASSERT_LT(centre.y, 700.0f);
    EXPECT_NEAR(centre.x, FR_flags.screen_w / 2.0f, 2.0f);
    const Rectangle middle{centre.x - 60.0f, centre.y - 30.0f, 120.0f, 60.0f};
    EXPECT_GT(gfx_count(empty, middle, green), static_cast<int>(0.6f * 120 * 60));
    // Open sea well off the island's shore.
    const Vector2 sea = on_screen(400.0f, 470.0f, 0.0f);
    ASSERT_GT(sea.y, 345.0f);
    ASSERT_GT(sea.x, 0.0f);
    EXPECT_EQ(gfx_count(empty, Rectangle{sea.x - 10.0f, sea.y - 10.0f, 20.0f, 20.0f}, green), 0);

    // The seeded island with only the radio mast standing, then only the
    // central building: each sprite stands on its own spot of the land.
    for (int i = 0; i < 7; ++i) demo_vars.island_seeds[i] = 137 + 213 * i;
    TEST_SEED();
    for (int who : {demo_vars.island_radio, demo_vars.island_e_werk}) {
        SCOPED_TRACE(who == demo_vars.island_radio ? "mast" : "building");
        ASSERT_GE(who, 0);
        for (int i = 0; i < FR_MAX_ACTORS; ++i)
            if (actors[i].type == 1 || actors[i].type == 2 || actors[i].type == 7)
                actors[i].active = i == who || i == FR_flags.puppet;
        Image one = frame(who == demo_vars.island_radio ? "mast" : "building");
        const Vector2 foot = on_screen(actors[who].pos.x, actors[who].pos.y, actors[who].pos.z);
        int n = 0;
        float min_x = 1e9f, max_x = -1e9f, max_y = -1e9f;
        for (int y = 0; y < one.height; ++y)
            for (int x = 0; x < one.width; ++x) {
                const Color a = gfx_pixel(one, x, y), b = gfx_pixel(empty, x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60) continue;
                ++n;
                min_x = std::fmin(min_x, static_cast<float>(x));
                max_x = std::fmax(max_x, static_cast<float>(x));
                max_y = std::fmax(max_y, static_cast<float>(y));
            }
        ASSERT_GT(n, 100);
        EXPECT_LT(min_x, foot.x);
        EXPECT_GT(max_x, foot.x);
        EXPECT_NEAR((min_x + max_x) / 2.0f, foot.x, (max_x - min_x) / 4.0f);
        EXPECT_NEAR(max_y, foot.y, 12.0f);
        UnloadImage(one);
    }
    UnloadImage(empty);
}

}  // namespace
