// Tentacles drawn for real into a render target: ink where the discs lie and
// nowhere else, the outline under the discs, the suckers over them, and the
// textured callbacks with the archive's disc sprites.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx_support.h"
#include "support.h"
#include "stack_offsets.h"

namespace {

constexpr int W = 640, H = 480;

class TentacleDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        FR_seed_rand(4321);
        target = LoadRenderTexture(W, H);
        t = ARM_new_tentacle();
        ASSERT_NE(t, nullptr);
        ARM_init_tentacle(t, 320.0f, 450.0f, 20.0f);
        t->length = 330.0f;
        t->arm_color = WHITE;
    }
    void TearDown() override
    {
        ARM_free_tentacle(&t);
        UnloadRenderTexture(target);
    }
    // Computes the tentacle and draws it on black; the picture upright.
    Image draw()
    {
        ARM_calc_tentacle(t);
        ARM_calc_suckers(t);
        BeginTextureMode(target);
        ClearBackground(BLACK);
        ARM_draw_tentacle(t);
        EndTextureMode();
        Image img = LoadImageFromTexture(target.texture);
        ImageFlipVertical(&img);
        return img;
    }
    // How far (x, y) lies outside the nearest disc: negative inside one.
    float outside_discs(float x, float y) const
    {
        float best = 1e9f;
        for (int i = 0; i < t->segments; ++i) {
            const Vector3& n = t->a_coords[i];
            best = std::min(best, ARM_return_dist(x, y, n.x, n.y) - n.z);
        }
        return best;
    }

    RenderTexture2D target{};
    ARM_tentacle* t = nullptr;
};

bool bright(Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool dark(Color c) { return c.r < 20 && c.g < 20 && c.b < 20; }

TEST_F(TentacleDraw, InkWhereTheDiscsLieAndNowhereElse)
{
    t->bordered = false;
    t->suckered = false;
    Image img = draw();
    for (int i = 0; i < t->segments; ++i) {
        const Vector3& n = t->a_coords[i];
        EXPECT_TRUE(bright(gfx_pixel(img, static_cast<int>(n.x), static_cast<int>(n.y)))) << "node " << i;
    }
    int inside = 0, outside = 0;
    for (int y = 0; y < H; y += 4) {
        for (int x = 0; x < W; x += 4) {
            const float d = outside_discs(static_cast<float>(x), static_cast<float>(y));
            const Color c = gfx_pixel(img, x, y);
            if (d < -2.0f) {
                ++inside;
                EXPECT_TRUE(bright(c)) << x << "," << y;
            } else if (d > 2.0f) {
                ++outside;
                EXPECT_TRUE(dark(c)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inside, 300);  // the arm covers a fair part of the picture
    EXPECT_GT(outside, 10000);
    UnloadImage(img);
}

TEST_F(TentacleDraw, OutlineUnderTheDiscsAndSuckersOnTop)
{
    t->arm_angle = 0.0f;
    t->whip = 0.0f;
    t->curl = 0.0f;
    t->border_color = Color{255, 0, 0, 255};
    t->arm_color = Color{0, 255, 0, 255};
    t->sucker_color_a = Color{0, 0, 255, 255};
    t->sucker_color_b = Color{255, 255, 0, 255};
    Image img = draw();
    const Vector3 base = t->a_coords[0];
    // The arm points up and the suckers sit to its right: on the left the
    // outline shows as a ring 4 pixels wide around the disc.
    const Color ring = gfx_pixel(img, static_cast<int>(base.x - base.z - 2.0f), static_cast<int>(base.y));
    EXPECT_TRUE(ring.r > 200 && ring.g < 50 && ring.b < 50);
    const Color arm = gfx_pixel(img, static_cast<int>(base.x - base.z + 4.0f), static_cast<int>(base.y));
    EXPECT_TRUE(arm.g > 200 && arm.r < 50);
    const Color beyond = gfx_pixel(img, static_cast<int>(base.x - base.z - 8.0f), static_cast<int>(base.y));
    EXPECT_TRUE(dark(beyond));

    ASSERT_GT(t->s_coords[0].w, 0.0f);
    const Vector4 s = t->s_coords[0];
    const Color centre = gfx_pixel(img, static_cast<int>(s.x) + 1, static_cast<int>(s.y));
    EXPECT_TRUE(centre.r > 200 && centre.g > 200 && centre.b < 50);  // the highlight
    const Color rim = gfx_pixel(img, static_cast<int>(s.x), static_cast<int>(s.y - s.z + 1.5f));
    EXPECT_TRUE(rim.b > 200 && rim.r < 50 && rim.g < 50);
    UnloadImage(img);
}

TEST_F(TentacleDraw, TexturedCallbacksDrawTheDiscSprites)
{
    t_segment = gfx_entry_texture(STACK_T_SEGMENT);
    t_border = gfx_entry_texture(STACK_T_BORDER);
    t_sucker = gfx_entry_texture(STACK_T_SUCKER);
    ASSERT_GT(t_segment.width, 0);
    t->custom_arm_draw = draw_arm;
    t->custom_border_draw = draw_border;
    t->custom_sucker_draw = draw_sucker;
    t->suckered = false;
    t->bordered = false;
    Image img = draw();
    for (int i = 0; i < t->segments; i += 7) {
        const Vector3& n = t->a_coords[i];
        // The disc sprite is shaded: grey 196 at its darkest.
        const Color c = gfx_pixel(img, static_cast<int>(n.x), static_cast<int>(n.y));
        EXPECT_TRUE(c.r > 150 && c.g > 150 && c.b > 150) << "node " << i;
    }
    int stray = 0;
    for (int y = 0; y < H; y += 4)
        for (int x = 0; x < W; x += 4)
            if (outside_discs(static_cast<float>(x), static_cast<float>(y)) > 3.0f && !dark(gfx_pixel(img, x, y))) ++stray;
    EXPECT_EQ(stray, 0);
    UnloadImage(img);

    // Faded to nothing, the sprites leave the picture black; with the outline
    // and suckers on, their sprites are drawn too.
    t->opacity = 0.0f;
    img = draw();
    EXPECT_TRUE(dark(gfx_pixel(img, static_cast<int>(t->a_coords[10].x), static_cast<int>(t->a_coords[10].y))));
    UnloadImage(img);
    t->opacity = 1.0f;
    t->bordered = true;
    t->suckered = true;
    t->border_color = Color{255, 0, 0, 255};
    img = draw();
    ASSERT_GT(t->s_coords[0].w, 0.0f);
    const Color sucker = gfx_pixel(img, static_cast<int>(t->s_coords[0].x), static_cast<int>(t->s_coords[0].y));
    // The cup's dark pit, tinted the sucker's green, over the white arm.
    EXPECT_TRUE(sucker.g > sucker.r + 20 && sucker.g > sucker.b && sucker.r < 50);
    const Vector3 base = t->a_coords[0];
    const Color ring = gfx_pixel(img, static_cast<int>(base.x - base.z - 2.0f), static_cast<int>(base.y));
    EXPECT_TRUE(ring.r > 100 && ring.g < 50);  // the outline sprite shows past the disc
    UnloadImage(img);

    UnloadTexture(t_segment);
    UnloadTexture(t_border);
    UnloadTexture(t_sucker);
    t_segment = t_border = t_sucker = Texture2D{};
}

TEST_F(TentacleDraw, ActorTentacleDrawsAtItsActor)
{
    ASSERT_EQ(PR_new_tentacle(3, 0.0f, 0.0f, 90.0f), 3);
    ARM_tentacle* a = tentacles[3];
    a->arm_color = WHITE;
    a->bordered = false;
    a->suckered = false;
    a->whip = 0.0f;
    a->curl = 0.0f;
    a->length = 200.0f;
    BeginTextureMode(target);
    ClearBackground(BLACK);
    PR_draw_actor_tentacle(a, 100.0f, 240.0f, 0.5f);
    EndTextureMode();
    Image img = LoadImageFromTexture(target.texture);
    ImageFlipVertical(&img);
    // Pointing right from (100, 240) at half size: 100 pixels long.
    EXPECT_TRUE(bright(gfx_pixel(img, 150, 240)));
    EXPECT_TRUE(bright(gfx_pixel(img, 195, 240)));
    EXPECT_TRUE(dark(gfx_pixel(img, 215, 240)));
    EXPECT_TRUE(dark(gfx_pixel(img, 150, 270)));
    EXPECT_EQ(a->pos.x, 100.0f);
    EXPECT_EQ(a->zoom, 0.5f);
    UnloadImage(img);
    PR_free_all_tentacles();
}

TEST_F(TentacleDraw, TentacleActorsDrawTheirSlot)
{
    FR_clear_variables();
    ASSERT_EQ(PR_new_tentacle(7, 0.0f, 0.0f, 180.0f), 7);
    ARM_tentacle* a = tentacles[7];
    a->arm_color = WHITE;
    a->bordered = false;
    a->suckered = false;
    a->whip = 0.0f;
    a->curl = 0.0f;
    a->length = 150.0f;
    struct Case {
        int id;
        Vector2 at;
        bool drawn;
    };
    const Case cases[] = {
        {7, {300.0f, 100.0f}, true},
        {8, {300.0f, 100.0f}, false},    // an empty slot
        {7, {-400.0f, 100.0f}, false},   // far off screen
        {250, {300.0f, 100.0f}, false},  // no such slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int s = FR_create_actor();
        ASSERT_GT(s, 0);
        actors[s].type = 69;
        actors[s].id = c.id;
        actors[s].active = true;
        FR_take_snapshot();
        snapshot[s].scr_p = c.at;
        snapshot[s].scr_s = Vector2{0.0f, 40.0f};  // zoom 1
        BeginTextureMode(target);
        ClearBackground(BLACK);
        ingame_draw_actor(s);
        EndTextureMode();
        Image img = LoadImageFromTexture(target.texture);
        ImageFlipVertical(&img);
        // Pointing down from its actor, 150 pixels long.
        EXPECT_EQ(bright(gfx_pixel(img, 300, 180)), c.drawn);
        EXPECT_TRUE(dark(gfx_pixel(img, 300, 280)));
        UnloadImage(img);
        FR_clear_variables();
    }
    PR_free_all_tentacles();
}

}  // namespace
