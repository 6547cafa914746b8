// Actors drawn for real: modes, projections, mirroring, sinking, the merge
// passes, and a scripted scene of a few hundred actors.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "gfx_support.h"
#include "support.h"

namespace {

const Color BG{100, 100, 100, 255};
const Color ORANGE_C{255, 128, 0, 255}, LIME_C{128, 255, 0, 255}, SKY_C{0, 128, 255, 255}, PINK_C{255, 0, 128, 255};

// A 16 x 16 sprite sheet made here: row 0 holds a shadow cell, a two-tone cell
// (red left, magenta right, to see mirroring), solid green, blue and white,
// and three shapes; row 1 four solid cels of an animation.
Texture2D make_sheet()
{
    Image img = GenImageColor(128, 32, BLANK);
    ImageDrawRectangle(&img, 2, 10, 12, 6, Color{0, 0, 0, 160});  // shadow
    ImageDrawRectangle(&img, 16, 0, 8, 16, Color{255, 0, 0, 255});
    ImageDrawRectangle(&img, 24, 0, 8, 16, Color{255, 0, 255, 255});
    ImageDrawRectangle(&img, 32, 0, 16, 16, Color{0, 255, 0, 255});
    ImageDrawRectangle(&img, 48, 0, 16, 16, Color{0, 0, 255, 255});
    ImageDrawRectangle(&img, 64, 0, 16, 16, Color{255, 255, 255, 255});
    ImageDrawCircle(&img, 88, 8, 7, YELLOW);
    ImageDrawTriangle(&img, Vector2{104, 0}, Vector2{97, 8}, Vector2{111, 8}, SKYBLUE);
    ImageDrawTriangle(&img, Vector2{97, 8}, Vector2{104, 15}, Vector2{111, 8}, SKYBLUE);
    ImageDrawCircle(&img, 120, 8, 7, ORANGE);
    ImageDrawCircle(&img, 120, 8, 3, BLANK);
    const Color cels[4] = {ORANGE_C, LIME_C, SKY_C, PINK_C};
    for (int i = 0; i < 4; ++i) ImageDrawRectangle(&img, i * 16 + 1, 17, 14, 14, cels[i]);
    Texture2D t = LoadTextureFromImage(img);
    UnloadImage(img);
    return t;
}

class ActorDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sheet = make_sheet();
        PR_load_shaders();
        PR_init_shaders();
    }
    static void TearDownTestSuite() { UnloadTexture(sheet); }
    void SetUp() override
    {
        std::memset(timer, 0, sizeof timer);
        FR_clear_variables();
        PR_flags = PR_flags_struct{};
        demo_vars = PR_demo_struct{};
        FR_flags.running = true;
        FR_flags.total_lockdown = false;
        PR_set_2d_camera();
        PR_init_null_camera();
        init_cam();
    }

    // A visible 16 x 16 actor on the sheet at world (x, y).
    static int sprite(float x, float y, int frame_x, int frame_y = 0)
    {
        const int s = FR_create_actor();
        EXPECT_GT(s, 0);
        FR_move_actor(s, x, y, 0.0f);
        FR_actor_struct& a = actors[s];
        a.tex = sheet;
        a.w = a.h = 16;
        a.frame_x = frame_x;
        a.frame_y = frame_y;
        a.active = true;
        return s;
    }

    // One frame in the program's order: snapshot, then sort and draw by pass.
    static Image render(std::function<void()> passes = nullptr)
    {
        FR_take_snapshot();
        BeginDrawing();
        ClearBackground(BG);
        if (passes) {
            passes();
        } else {
            FR_sort_actors();
            FR_merge_actors(0);
        }
        Image shot = gfx_read_screen();
        EndDrawing();
        return shot;
    }

    static Color at(const Image& img, float x, float y)
    {
        return gfx_pixel(img, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }

    static inline Texture2D sheet{};
};

#define EXPECT_COLOR_NEAR(c, R, G, B, tol)       \
    do {                                         \
        const Color c_ = (c);                    \
        EXPECT_NEAR(c_.r, (R), (tol)) << "red";  \
        EXPECT_NEAR(c_.g, (G), (tol)) << "green"; \
        EXPECT_NEAR(c_.b, (B), (tol)) << "blue";  \
    } while (0)

TEST_F(ActorDraw, ModesLandAtTheirProjectedPositions)
{
    sprite(200.0f, 200.0f, 2);
    const int glow = sprite(400.0f, 200.0f, 2);
    actors[glow].mode = 2;
    const int dark = sprite(600.0f, 200.0f, 2);
    actors[dark].mode = 3;
    const int hidden = sprite(800.0f, 200.0f, 2);
    actors[hidden].mode = 0;
    const int inactive = sprite(1000.0f, 200.0f, 2);
    actors[inactive].active = false;
    const int faded = sprite(200.0f, 400.0f, 4);
    actors[faded].blend = 0.5f;
    const int deep = sprite(0.0f, 0.0f, 3);  // pseudo-3D
    actors[deep].projection = 1;
    actors[deep].scale_mod = 0.4f;  // drawn at 16 * 0.4 * 5 = 32 pixels
    FR_move_actor(deep, 500.0f, 200.0f, 0.0f);
    demo_vars.meow_sequencer = 1.0f;
    const int horizon = sprite(1000.0f, 70.0f, 4);
    actors[horizon].horizon_fade = true;

    Image shot = render();
    const float half = 24.0f;  // 16 pixels times (pixel size + 1), halved

    EXPECT_COLOR_NEAR(at(shot, 200, 200 - half), 0, 255, 0, 2);
    EXPECT_COLOR_NEAR(at(shot, 200 - 23, 200 - 47), 0, 255, 0, 2);  // corners of the 48 x 48 square
    EXPECT_COLOR_NEAR(at(shot, 200 + 23, 200 - 1), 0, 255, 0, 2);
    EXPECT_COLOR_NEAR(at(shot, 200 - 26, 200 - half), 100, 100, 100, 2);
    EXPECT_COLOR_NEAR(at(shot, 200, 200 + 2), 100, 100, 100, 2);
    EXPECT_COLOR_NEAR(at(shot, 200, 200 - 50), 100, 100, 100, 2);
    // Glow: five additive copies at 15 %.
    EXPECT_COLOR_NEAR(at(shot, 400, 200 - half), 100, 255, 100, 3);
    // Dark: subtracted colours.
    EXPECT_COLOR_NEAR(at(shot, 600, 200 - half), 0, 155, 0, 3);
    EXPECT_COLOR_NEAR(at(shot, 800, 200 - half), 100, 100, 100, 2);
    EXPECT_COLOR_NEAR(at(shot, 1000, 200 - half), 100, 100, 100, 2);
    EXPECT_COLOR_NEAR(at(shot, 200, 400 - half), 178, 178, 178, 3);
    // Near the top of the screen the horizon fade takes over: (70 - 52) / 52.
    EXPECT_COLOR_NEAR(at(shot, 1000, 70 - half), 154, 154, 154, 4);

    // The pseudo-3D actor sits where the projection put it, at its own scale.
    const Vector2 p = snapshot[deep].scr_p;
    EXPECT_FLOAT_EQ(snapshot[deep].scale, 2.0f);
    EXPECT_NEAR(p.x, 500.0f + 10.0f * (500.0f - 640.0f), 1e-3);
    ASSERT_TRUE(p.x < 0.0f);  // off to the left: move it on screen and draw again
    UnloadImage(shot);

    FR_move_actor(deep, 650.0f, 60.0f, 0.0f);
    shot = render();
    const Vector2 q = snapshot[deep].scr_p;
    EXPECT_NEAR(q.x, 750.0f, 1e-3);
    EXPECT_NEAR(q.y, 720.0f - 32.0f - 60.0f * 5.0f, 1e-3);
    EXPECT_COLOR_NEAR(at(shot, q.x, q.y - 16), 0, 0, 255, 2);
    EXPECT_COLOR_NEAR(at(shot, q.x - 15, q.y - 31), 0, 0, 255, 2);
    EXPECT_COLOR_NEAR(at(shot, q.x - 18, q.y - 16), 100, 100, 100, 2);
    EXPECT_COLOR_NEAR(at(shot, q.x, q.y - 34), 100, 100, 100, 2);
    UnloadImage(shot);
}

TEST_F(ActorDraw, MirroringSquashAndSinking)
{
    sprite(150.0f, 300.0f, 1);
    const int facing_left = sprite(350.0f, 300.0f, 1);
    actors[facing_left].facing = 2;
    const int double_flip = sprite(550.0f, 300.0f, 1);
    actors[double_flip].facing = 2;
    actors[double_flip].h_scale = -1.0f;
    const int squashed = sprite(750.0f, 300.0f, 1);
    actors[squashed].h_scale = 0.5f;
    const int sunk = sprite(950.0f, 300.0f, 2);
    actors[sunk].sunken = 8.0f;
    const int buried = sprite(1150.0f, 300.0f, 2);
    actors[buried].sunken = 16.0f;
    const int rotated = sprite(150.0f, 600.0f, 1);
    actors[rotated].s_angle = 180.0f;

    Image shot = render();
    const float y = 300.0f - 24.0f;
    EXPECT_COLOR_NEAR(at(shot, 150 - 12, y), 255, 0, 0, 2);    // red on the left
    EXPECT_COLOR_NEAR(at(shot, 150 + 12, y), 255, 0, 255, 2);  // magenta on the right
    EXPECT_COLOR_NEAR(at(shot, 350 - 12, y), 255, 0, 255, 2);  // mirrored
    EXPECT_COLOR_NEAR(at(shot, 550 - 12, y), 255, 0, 0, 2);    // mirrored twice: as drawn
    // Half as wide, still centred on its position.
    EXPECT_COLOR_NEAR(at(shot, 750 - 6, y), 255, 0, 0, 2);
    EXPECT_COLOR_NEAR(at(shot, 750 + 6, y), 255, 0, 255, 2);
    EXPECT_COLOR_NEAR(at(shot, 750 - 14, y), 100, 100, 100, 2);
    EXPECT_COLOR_NEAR(at(shot, 750 + 14, y), 100, 100, 100, 2);
    // Half sunk: only the lower half of the square is green.
    EXPECT_COLOR_NEAR(at(shot, 950, 300 - 12), 0, 255, 0, 2);
    EXPECT_COLOR_NEAR(at(shot, 950, 300 - 36), 100, 100, 100, 2);
    EXPECT_COLOR_NEAR(at(shot, 1150, 300 - 12), 100, 100, 100, 2);  // sunk away
    // Turned half a circle about its centre.
    EXPECT_COLOR_NEAR(at(shot, 150 - 12, 600 - 24), 255, 0, 255, 2);
    UnloadImage(shot);
}

TEST_F(ActorDraw, ShadersOfActors)
{
    const int tinted = sprite(200.0f, 300.0f, 2);
    actors[tinted].shader[0] = 3;  // flat colour through the blend shader
    const float yellow[5] = {1.0f, 1.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 5; ++i) actors[tinted].s_vars[i] = yellow[i];
    const int waved = sprite(400.0f, 300.0f, 2);
    actors[waved].shader[0] = 2;
    const float gentle[6] = {28.0f, 28.0f, 2.0f, 2.0f, 0.5f, 4.0f};
    for (int i = 0; i < 6; ++i) actors[waved].s_vars[i] = gentle[i];
    const int clipped = sprite(600.0f, 300.0f, 2);
    actors[clipped].v_trim = 0.25f;  // the sheet's upper quarter: the cell's top half

    Image shot = render();
    EXPECT_COLOR_NEAR(at(shot, 200, 300 - 24), 255, 255, 0, 2);
    EXPECT_COLOR_NEAR(at(shot, 200, 300 + 4), 100, 100, 100, 2);
    EXPECT_COLOR_NEAR(at(shot, 400, 300 - 24), 0, 255, 0, 2);
    EXPECT_COLOR_NEAR(at(shot, 600, 300 - 12), 0, 255, 0, 2);
    EXPECT_COLOR_NEAR(at(shot, 600, 300 - 36), 100, 100, 100, 2);
    UnloadImage(shot);
}

TEST_F(ActorDraw, TintHackActorsStepOutOfTheCallersShader)
{
    // The scene draws its actors through the blend shader, all flat red, but
    // type-8 actors keep their own colours while the tint hack is on.
    const int before = sprite(200.0f, 300.0f, 2);
    const int hacked = sprite(400.0f, 310.0f, 2);
    actors[hacked].type = 8;
    const int after = sprite(600.0f, 320.0f, 2);
    demo_vars.tint_hack = true;
    const Vector4 red{1.0f, 0.0f, 0.0f, 1.0f};
    const float full = 1.0f;
    Image shot = render([&] {
        FR_sort_actors();
        SetShaderValue(blend, blend_tLoc, &red, SHADER_UNIFORM_VEC4);
        SetShaderValue(blend, blend_sLoc, &full, SHADER_UNIFORM_FLOAT);
        BeginShaderMode(blend);
        FR_merge_actors(0);
        EndShaderMode();
    });
    EXPECT_COLOR_NEAR(at(shot, 200, 300 - 24), 255, 0, 0, 2);
    EXPECT_COLOR_NEAR(at(shot, 400, 310 - 24), 0, 255, 0, 2);
    EXPECT_COLOR_NEAR(at(shot, 600, 320 - 24), 255, 0, 0, 2);
    (void)before;
    (void)after;
    UnloadImage(shot);
}

TEST_F(ActorDraw, FollowersAndJitter)
{
    const int lead = sprite(300.0f, 500.0f, 3);
    const int follower = sprite(0.0f, 0.0f, 2);
    actors[follower].following = lead;
    actors[follower].f_offset = Vector3{100.0f, -60.0f, 0.0f};
    UnloadImage(render());  // the leader's first projection
    FR_move_actor(lead, 700.0f, 500.0f, 0.0f);
    Image shot = render();
    // The follower is drawn at the leader's previous screen position plus its offset.
    EXPECT_COLOR_NEAR(at(shot, 400, 440 - 24), 0, 255, 0, 2);
    EXPECT_COLOR_NEAR(at(shot, 700, 500 - 24), 0, 0, 255, 2);
    EXPECT_COLOR_NEAR(at(shot, 300, 500 - 24), 100, 100, 100, 2);
    UnloadImage(shot);

    actors[lead].x_jitter = 5;
    shot = render();
    // Shaken by at most one coarse pixel either way.
    EXPECT_COLOR_NEAR(at(shot, 700 - 21, 500 - 24), 0, 0, 255, 2);
    EXPECT_COLOR_NEAR(at(shot, 700 + 20, 500 - 24), 0, 0, 255, 2);
    EXPECT_COLOR_NEAR(at(shot, 700 - 27, 500 - 24), 100, 100, 100, 2);
    UnloadImage(shot);
}

TEST_F(ActorDraw, MergePassesSelectTheirActors)
{
    sprite(200.0f, 300.0f, 2);
    const int gui = sprite(500.0f, 300.0f, 3);
    actors[gui].capture_by_GUI = 1;
    const int top = sprite(800.0f, 300.0f, 4);
    actors[top].type = 666;
    struct Pass {
        int mode;
        bool world, gui, top;
    };
    for (const Pass& p : {Pass{0, true, false, false}, Pass{1, false, true, false}, Pass{2, false, false, true},
                          Pass{5, true, true, true}}) {
        SCOPED_TRACE(p.mode);
        Image shot = render([&] {
            FR_sort_actors();
            FR_merge_actors(p.mode);
        });
        EXPECT_EQ(at(shot, 200, 276).g == 255, p.world);
        EXPECT_EQ(at(shot, 500, 276).b == 255, p.gui);
        EXPECT_EQ(at(shot, 800, 276).r == 255, p.top);
        UnloadImage(shot);
    }
}

TEST_F(ActorDraw, LowerActorsAreDrawnOverHigherOnes)
{
    // Added in the wrong order on purpose: the sort decides.
    const int front = sprite(300.0f, 320.0f, 3);
    const int back = sprite(310.0f, 300.0f, 2);
    Image shot = render();
    EXPECT_COLOR_NEAR(at(shot, 305, 300 - 10), 0, 0, 255, 2);  // overlap: the lower (front) one
    EXPECT_COLOR_NEAR(at(shot, 310, 300 - 40), 0, 255, 0, 2);  // above the front one: the back one
    (void)front;
    (void)back;
    UnloadImage(shot);
}

// ---------------------------------------------------------------------------
// A scripted scene: a few hundred actors moving, fading, animating and
// sorted in depth, in the program's frame order.

// The scene's spawner. Like every spawner it reports a full pool and goes on.
int spawn_scene_sprite(Texture2D sheet, float x, float y, int frame_x, int frame_y)
{
    const int s = FR_create_actor();
    if (s < 0) {
        log("[ ERROR ] : Couldn't reserve an actor slot when spawning scene sprite");
        return -1;
    }
    FR_move_actor(s, x, y, 0.0f);
    FR_actor_struct& a = actors[s];
    a.tex = sheet;
    a.w = a.h = 16;
    a.frame_x = frame_x;
    a.frame_y = frame_y;
    a.active = true;
    return s;
}

TEST_F(ActorDraw, ScriptedScene)
{
    LogCapture log;
    FR_seed_rand(2024);

    // A field of drifting, spinning, bobbing, fading and glowing shapes; the
    // band along the bottom is kept for the actors the checks follow.
    for (int i = 0; i < 300; ++i) {
        const float x = 40.0f + FR_quick_rand_f(1200.0f);
        const float y = 80.0f + FR_quick_rand_f(480.0f);
        const int s = spawn_scene_sprite(sheet, x, y, 5 + i % 3, 0);
        ASSERT_GT(s, 0);
        FR_actor_struct& a = actors[s];
        a.scale = 0.5f + FR_quick_rand_f(0.5f);
        a.tint = ColorFromHSV(FR_quick_rand_f(360.0f), 0.6f, 1.0f);
        switch (i % 6) {
        case 0: FR_set_path(s, FR_quick_rand_f(2.0f) - 1.0f, FR_quick_rand_f(2.0f) - 1.0f, 0.0f, 1.0f); break;
        case 1: FR_set_rotation(s, 4.0f); break;
        case 2: FR_set_float(s, 12.0f, 8.0f, 0, 0); break;
        case 3:
            a.blend = 0.0f;
            FR_set_fade(s, 0.02f, false);
            break;
        case 4: FR_set_pop_in(s, a.scale, 3.0f); break;
        default:
            a.mode = 2;
            FR_set_hue_shift(s, 300.0f, 2.0f);
            break;
        }
    }
    // Scripted actors the checks follow.
    const int walker = spawn_scene_sprite(sheet, 100.0f, 650.0f, 0, 1);
    FR_set_path(walker, 4.0f, 0.0f, 0.0f, 1.0f);
    const int dancer = spawn_scene_sprite(sheet, 640.0f, 690.0f, 0, 1);
    FR_set_animator(dancer, 0, 0);
    FR_store_anim(dancer, 0, 1, 4, 0, 1, 12, 1, 1, 12, 2, 1, 12, 3, 1, 12);
    const int ghost = spawn_scene_sprite(sheet, 1000.0f, 690.0f, 4, 0);
    FR_set_fade(ghost, -0.05f, true);
    const int back = spawn_scene_sprite(sheet, 1150.0f, 690.0f, 2, 0);
    const int front = spawn_scene_sprite(sheet, 1160.0f, 705.0f, 3, 0);
    actors[back].scale = actors[front].scale = 1.5f;

    // 45 frames of one tick each, in the program's order.
    Image shot{};
    for (int frame = 0; frame < 45; ++frame) {
        FR_map_vpads();
        PR_logic_tick();
        if (shot.data) UnloadImage(shot);
        shot = render();
    }
    const std::filesystem::path out = std::filesystem::current_path().parent_path() / "gfx_output";
    std::filesystem::create_directories(out);
    ExportImage(shot, (out / "actor_scene.png").c_str());

    // The walker went 4 pixels a tick; the dancer, on cels of 12 ticks, shows
    // its fourth (pink); the ghost faded and was removed.
    EXPECT_FLOAT_EQ(actors[walker].pos.x, 100.0f + 4.0f * 45.0f);
    EXPECT_COLOR_NEAR(at(shot, 280, 650 - 24), ORANGE_C.r, ORANGE_C.g, ORANGE_C.b, 2);
    EXPECT_EQ(actors[dancer].frame_x, 3);
    EXPECT_COLOR_NEAR(at(shot, 640, 690 - 24), PINK_C.r, PINK_C.g, PINK_C.b, 2);
    EXPECT_EQ(actors[ghost].type, 0);
    EXPECT_EQ(snapshot[ghost].type, 0);
    // Depth: the lower of two overlapping actors covers the other.
    EXPECT_COLOR_NEAR(at(shot, 1155, 690 - 10), 0, 0, 255, 2);
    EXPECT_COLOR_NEAR(at(shot, 1150, 690 - 60), 0, 255, 0, 2);
    EXPECT_EQ(FR_flags.total_actors, 304);
    UnloadImage(shot);

    // The pool runs out: the spawner says so and the scene carries on.
    while (FR_create_actor() > 0) {
    }
    EXPECT_EQ(spawn_scene_sprite(sheet, 0, 0, 1, 0), -1);
    EXPECT_EQ(log.lines().back(), "[ ERROR ] : Couldn't reserve an actor slot when spawning scene sprite");
}

// The forest's tree sheet is drawn cell by cell through its opaque bounds.
// The same scene drawn from an identical sheet that is not trimmed must give
// the very same pixels, mirrored, squashed, sunk, turned and shadowed.
TEST_F(ActorDraw, TrimmedTreeCellsDrawTheSamePixels)
{
    Image img = GenImageColor(384, 128, BLANK);
    ImageDrawRectangle(&img, 20, 30, 50, 90, Color{40, 120, 30, 255});        // cell 0, off-centre
    ImageDrawRectangle(&img, 30, 100, 8, 28, Color{90, 60, 20, 255});         // its trunk, to the bottom
    ImageDrawCircle(&img, 128 + 90, 40, 25, Color{20, 200, 60, 255});         // cell 1, upper right
    ImageDrawTriangle(&img, Vector2{256 + 64, 5}, Vector2{256 + 40, 120}, Vector2{256 + 88, 120},
                      Color{200, 230, 90, 255});                              // cell 2
    const Texture2D trees = LoadTextureFromImage(img);
    const Texture2D plain = LoadTextureFromImage(img);
    UnloadImage(img);
    const Texture2D saved = t_trees;
    t_trees = trees;

    auto scene = [](Texture2D tex) {
        FR_clear_variables();
        FR_flags.running = true;
        const float xs[] = {120.0f, 330.0f, 560.0f, 790.0f, 1010.0f, 1180.0f};
        for (int i = 0; i < 6; ++i) {
            const int s = sprite(xs[i], 300.0f + 37.0f * i, i % 3);
            FR_actor_struct& a = actors[s];
            a.tex = tex;
            a.w = a.h = 128;
            a.type = 10;
            a.scale = 0.61f + 0.13f * i;
            a.tint = Color{static_cast<unsigned char>(200 + 9 * i), 255, 160, 255};
        }
        actors[2].facing = 2;
        actors[3].h_scale = -0.7f;
        actors[4].sunken = 40.0f;
        actors[5].s_angle = 17.0f;
        actors[6].blend = 0.5f;  // see-through: its shadow shows under it
    };
    scene(plain);
    Image whole = render();
    scene(trees);
    Image trimmed = render();

    ASSERT_EQ(whole.width, trimmed.width);
    int differing = 0;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x) {
            const Color a = gfx_pixel(whole, x, y), b = gfx_pixel(trimmed, x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
        }
    EXPECT_EQ(differing, 0);
    // Something was drawn at all: the first tree's foliage.
    EXPECT_NE(gfx_pixel(whole, 120, 300 - 20).g, 100);

    UnloadImage(whole);
    UnloadImage(trimmed);
    t_trees = saved;
    UnloadTexture(trees);
    UnloadTexture(plain);
}

}  // namespace
