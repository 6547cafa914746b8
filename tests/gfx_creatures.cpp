// The creature channels drawn for real: the bubble walls of the wipe (their
// layout, their speed, their own generator), the bubbles backdrop's cheaper
// loop against the full sweep, the tunnel's depth layers and fog, and the
// summoning's sky, fog band and floor.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "gfx_support.h"
#include "rlgl.h"
#include "stack_offsets.h"
#include "support.h"

namespace {

constexpr Color SEA_BLUE{0, 82, 172, 255};

bool same(Color a, Color b, int tolerance = 0)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// Pixels that differ between two pictures of the same size.
int differing(const Image& a, const Image& b, int tolerance = 0)
{
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += !same(gfx_pixel(a, x, y), gfx_pixel(b, x, y), tolerance);
    return n;
}

// Draws into a transparent screen-sized target and reads it back upright.
template <typename Draw>
Image draw_alone(RenderTexture2D rt, Draw draw)
{
    return gfx_draw_upright(rt, BLANK, draw);
}

// ---------------------------------------------------------------------------
// The bubble walls

// The walls as the show lays them out, every row drawn whether it shows or
// not: the picture the wipe must give.
struct wall_row {
    int range;
    float base, x_spacing, y_spacing, scroll;
};
constexpr wall_row wall_table[6] = {
    {75, 0.5f, 1.85f, 105.0f, 0.7f},  {100, 0.5f, 1.05f, 65.0f, 1.0f}, {150, 0.75f, 1.25f, 100.0f, 1.5f},
    {100, 1.0f, 1.5f, 165.0f, 2.0f},  {100, 1.0f, 1.5f, 165.0f, 2.5f}, {100, 1.0f, 1.5f, 155.0f, 2.75f},
};

void every_row_of_wall(int stage)
{
    const wall_row& w = wall_table[stage];
    FR_seed_rand(static_cast<uint64_t>(stage));
    const float sw = static_cast<float>(FR_flags.screen_w), sh = static_cast<float>(FR_flags.screen_h);
    for (float y = -25.0f; y < 2.0f * sh; y += w.y_spacing)
        for (float x = -25.0f; x < sw + 25.0f;) {
            const float scale = FR_quick_rand(w.range) / 100.0f + w.base;
            DrawTextureEx(t_soap, Vector2{x, y - demo_vars.bubble_scroll * w.scroll}, 0.0f, scale, WHITE);
            x += t_soap.width * scale * w.x_spacing;
        }
}

bool ink(Color c) { return c.a > 0; }

class BubbleWall : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gfx_load_picture_passes();
        t_soap = gfx_entry_texture(STACK_T_SOAP);
        rt = LoadRenderTexture(FR_flags.screen_w, FR_flags.screen_h);
    }
    static void TearDownTestSuite()
    {
        UnloadTexture(t_soap);
        t_soap = Texture2D{};
        UnloadRenderTexture(rt);
    }
    void SetUp() override { ASSERT_GT(t_soap.id, 0u); }

    static Image wall(int stage)
    {
        return draw_alone(rt, [stage] { PR_render_bubble_wipe(stage); });
    }
    // Topmost row with any ink, -1 for an empty picture.
    static int top_row(const Image& img)
    {
        for (int y = 0; y < img.height; ++y)
            if (gfx_count(img, Rectangle{0, static_cast<float>(y), static_cast<float>(img.width), 1}, ink) > 0)
                return y;
        return -1;
    }
    static inline RenderTexture2D rt{};
};

// The wipe starts 1.4 screens down (the stage-11 script) and rises 16 pixels a
// tick, each wall at its own multiple of that.
constexpr float WIPE_START = -720.0f * 1.4f;
constexpr float WIPE_SPEED = 16.0f;

TEST_F(BubbleWall, EveryWallIsTheFullLayoutWithTheHiddenRowsLeftOut)
{
    // Scroll values from the wipe's start to past its end: walls wholly
    // below, straddling the bottom edge, filling the screen, straddling the
    // top edge, wholly above.
    for (float ticks : {0.0f, 40.0f, 63.0f, 90.0f, 120.0f, 200.0f, 285.0f}) {
        demo_vars.bubble_scroll = WIPE_START + ticks * WIPE_SPEED;
        for (int stage = 0; stage < 6; ++stage) {
            Image shown = wall(stage);
            Image full = draw_alone(rt, [stage] { every_row_of_wall(stage); });
            EXPECT_EQ(differing(shown, full), 0) << "wall " << stage << " after " << ticks << " ticks";
            UnloadImage(shown);
            UnloadImage(full);
        }
    }
}

TEST_F(BubbleWall, WallsRiseFromBelowTheScreenAtTheirOwnSpeeds)
{
    demo_vars.bubble_scroll = WIPE_START;
    Image first = wall(0);
    // Wall 0 shows its first row at the bottom edge: -25 + 1008 * 0.7 = 680.6.
    EXPECT_NEAR(top_row(first), 681, 3);
    UnloadImage(first);
    for (int stage = 1; stage < 6; ++stage) {
        Image img = wall(stage);
        EXPECT_EQ(top_row(img), -1) << "wall " << stage << " starts below the screen";
        UnloadImage(img);
    }

    // Walls whose speed is a whole number of pixels a tick: one tick later the
    // picture is the same, moved up by 16 times the wall's factor. Wall 1 at
    // an eighth of a step would already be 2 pixels off everywhere.
    struct {
        int stage;
        int shift;
    } const whole[] = {{1, 16}, {3, 32}};
    for (const auto& w : whole) {
        demo_vars.bubble_scroll = WIPE_START + 60.0f * WIPE_SPEED;
        Image before = wall(w.stage);
        demo_vars.bubble_scroll += WIPE_SPEED;
        Image after = wall(w.stage);
        int mismatched = 0, inked = 0;
        for (int y = 0; y + w.shift < before.height; ++y)
            for (int x = 0; x < before.width; ++x) {
                const Color b = gfx_pixel(before, x, y + w.shift);
                inked += ink(b);
                mismatched += !same(b, gfx_pixel(after, x, y), 24);
            }
        EXPECT_GT(inked, 100000) << "wall " << w.stage << " on screen";
        // The rasteriser samples a moved sprite a hair differently: a few
        // values apart, and the odd edge pixel more.
        EXPECT_LT(mismatched, inked / 1000) << "wall " << w.stage;
        UnloadImage(before);
        UnloadImage(after);
    }
}

TEST_F(BubbleWall, AWallIsTheSameEveryTimeAndLeavesTheShowsSequenceAlone)
{
    demo_vars.bubble_scroll = WIPE_START + 90.0f * WIPE_SPEED;
    FR_seed_rand(99);
    const FR_rand_struct before = fastR;
    Image once = wall(3);
    Image twice = draw_alone(rt, [] {
        PR_render_bubble_wipe(3);
        PR_render_bubble_wipe(3);
    });
    EXPECT_EQ(std::memcmp(&before, &fastR, sizeof fastR), 0);
    EXPECT_GT(gfx_count(once, Rectangle{0, 0, 1280, 720}, ink), 10000);
    // The second copy lies exactly on the first: only the soft edges, drawn
    // twice, grow more opaque.
    int moved = 0;
    for (int y = 0; y < once.height; y += 2)
        for (int x = 0; x < once.width; x += 2) {
            const Color a = gfx_pixel(once, x, y), b = gfx_pixel(twice, x, y);
            moved += (a.a == 0) != (b.a == 0) || (a.a == 255 && !same(a, b));
        }
    EXPECT_EQ(moved, 0);
    UnloadImage(once);
    UnloadImage(twice);

    for (int stage : {-1, 6}) {
        Image none = wall(stage);
        EXPECT_EQ(gfx_count(none, Rectangle{0, 0, 1280, 720}, ink), 0) << stage;
        UnloadImage(none);
    }
}

// ---------------------------------------------------------------------------
// The bubbles backdrop: the blocks' lists leave out only cells that add
// exactly nothing, so the field draws what the full 17 x 17 sweep draws.

const char* full_sweep_bubbles =
    "#version 330\n"
    "in vec2 fragTexCoord;\n"
    "in vec4 fragColor;\n"
    "uniform sampler2D texture0;\n"
    "uniform vec4 colDiffuse;\n"
    "out vec4 finalColor;\n"
    "uniform vec2 resolution;\n"
    "uniform float seconds;\n"
    "vec3 hsv(vec3 c) {\n"
    "    vec3 rgb = clamp(abs(fract(c.x + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 0.45);\n"
    "    return c.z * mix(vec3(1.0), rgb, c.y);\n"
    "}\n"
    "void main() {\n"
    "    vec2 p = gl_FragCoord.xy / resolution - 0.5;\n"
    "    p.x *= resolution.x / resolution.y;\n"
    "    vec2 x = (sin(seconds) * 2.0 + 13.0) * p;\n"
    "    vec2 n = floor(x);\n"
    "    vec2 f = fract(x);\n"
    "    vec4 m = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "    for (int j = -8; j <= 8; j++) {\n"
    "        for (int i = -8; i <= 8; i++) {\n"
    "            vec2 g = vec2(float(i), float(j));\n"
    "            vec2 o1 = fract(sin(vec2(dot(n + g, vec2(17.1, 11.7)), dot(n + g, vec2(26.5, 83.3)))) * 4378.1);\n"
    "            vec2 o = 0.15 + 0.075 * sin(2.0 * seconds + 6.2831 * o1);\n"
    "            float d = length(g - f + o) * pow(sin(seconds + 1000.0 * o1.x) + 1.5, 3.0);\n"
    "            vec3 colour = hsv(vec3(o.x, o.y, 0.75));\n"
    "            float h = smoothstep(0.0, 1.0, 0.5 + 0.5 * (m.w - d) / pow(0.1 * sin(o.x) + 0.1, 1.1));\n"
    "            m.w = mix(m.w, 0.15, h);\n"
    "            m.rgb = mix(m.rgb, colour, h);\n"
    "        }\n"
    "    }\n"
    "    finalColor = colDiffuse * vec4(m.rgb, 1.0);\n"
    "}\n";

TEST(BubblesBackdrop, TheListedCellsDrawWhatTheFullSweepDraws)
{
    gfx_load_picture_passes();
    Shader full = LoadShaderFromMemory(nullptr, full_sweep_bubbles);
    ASSERT_TRUE(IsShaderValid(full));
    ASSERT_TRUE(IsShaderValid(bubbles));
    const int full_r = GetShaderLocation(full, "resolution"), full_s = GetShaderLocation(full, "seconds");
    const float saved = seconds;
    struct picture {
        int w, h;           // drawn
        Vector2 resolution; // of the whole picture, whose lower-left part is drawn
        float from, to, step;
    };
    const picture pictures[] = {
        // The lower-left corner of the full picture (the full sweep is slow
        // on a software renderer), with the field shrunk, swollen and in
        // between.
        {480, 270, {1280.0f, 720.0f}, 1.3f, 4.8f, 3.41f},
        {480, 270, {1280.0f, 720.0f}, 123.4f, 123.5f, 1.0f},
        // The show's small picture while the field grows and shrinks, so the
        // cell pass's target is made for one size and used for others.
        {160, 90, {160.0f, 90.0f}, 8.0f, 14.0f, 0.25f},
    };
    for (const picture& pic : pictures) {
        RenderTexture2D rt = LoadRenderTexture(pic.w, pic.h);
        SetShaderValue(full, full_r, &pic.resolution, SHADER_UNIFORM_VEC2);
        SetShaderValue(bubbles, bubbles_rLoc, &pic.resolution, SHADER_UNIFORM_VEC2);
        for (float t = pic.from; t < pic.to; t += pic.step) {
            SetShaderValue(full, full_s, &t, SHADER_UNIFORM_FLOAT);
            SetShaderValue(bubbles, bubbles_sLoc, &t, SHADER_UNIFORM_FLOAT);
            seconds = t;
            const int w = pic.w, h = pic.h;
            Image want = draw_alone(rt, [full, w, h] {
                BeginShaderMode(full);
                DrawRectangle(0, 0, w, h, WHITE);
                EndShaderMode();
            });
            PR_prepare_bubbles(w, h, pic.resolution);
            Image got = draw_alone(rt, [w, h] { PR_draw_bubbles(w, h); });
            EXPECT_EQ(differing(want, got), 0) << pic.w << "x" << pic.h << " at " << t << " s";
            // Not one flat colour: there are bubbles to compare.
            EXPECT_GT(gfx_count(want, Rectangle{0, 0, float(w), float(h)}, [](Color c) { return c.r + c.g + c.b > 60; }),
                      w * h / 100);
            UnloadImage(want);
            UnloadImage(got);
        }
        UnloadRenderTexture(rt);
    }
    seconds = saved;
    SetShaderValue(bubbles, bubbles_sLoc, &saved, SHADER_UNIFORM_FLOAT);
    SetShaderValue(bubbles, bubbles_rLoc, &screenSize, SHADER_UNIFORM_VEC2);
    UnloadShader(full);
}

// ---------------------------------------------------------------------------
// The tunnel of lurve

// Every tentacle as it is now, to draw the same frame again from.
ARM_tentacle saved_tentacles[PR_MAX_TENTACLES];
void save_tentacles()
{
    for (int i = 0; i < PR_MAX_TENTACLES; ++i)
        if (tentacles[i]) saved_tentacles[i] = *tentacles[i];
}
void restore_tentacles()
{
    for (int i = 0; i < PR_MAX_TENTACLES; ++i)
        if (tentacles[i]) *tentacles[i] = saved_tentacles[i];
}

class Tunnel : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx_load_picture_passes();
        gfx_quiet_picture();
        PR_free_all_tentacles();
        for (int i = 0; i < FR_MAX_ACTORS; ++i) actors[i].type = snapshot[i].type = 0;
        PR_init_embers();
        PR_init_captions();
        PR_set_2d_camera();
        PR_flags.demo_stage = 12;
        pop_up.stage = 0;
        timer[56].en = false;
        demo_vars.lurve_wheel = 0.0f;
    }
    void TearDown() override
    {
        PR_free_all_tentacles();
        PR_flags.demo_stage = 0;
    }
    // A plain tentacle (no outline, no suckers, plain discs) lying across the
    // middle of the screen at progress `progress`.
    static ARM_tentacle* lay(int slot, int progress)
    {
        EXPECT_EQ(PR_new_tentacle(slot, 300.0f, 360.0f, 90.0f), slot);
        ARM_tentacle* t = tentacles[slot];
        t->bordered = t->suckered = false;
        t->custom_arm_draw = t->custom_border_draw = t->custom_sucker_draw = nullptr;
        t->whip = 0.0f;
        t->curl = 0.0f;
        t->length = 600.0f;
        t->zoom = 1.0f;
        t->i_data[0] = progress;
        return t;
    }
    // The disc sprites from the archive, and back to none.
    static void load_sprites()
    {
        t_segment = gfx_entry_texture(STACK_T_SEGMENT);
        t_border = gfx_entry_texture(STACK_T_BORDER);
        t_sucker = gfx_entry_texture(STACK_T_SUCKER);
    }
    static void unload_sprites()
    {
        for (Texture2D* t : {&t_segment, &t_border, &t_sucker}) {
            UnloadTexture(*t);
            *t = Texture2D{};
        }
    }
};

TEST_F(Tunnel, TheDeepestProgressIsDrawnLastAndUnfogged)
{
    // Slot 0 has hue 0 (red), slot 64 hue 90 (yellow-green): both lie on the
    // same line, the red one in the last layer, the other one layer deeper.
    ARM_tentacle* front = lay(0, 239);
    ARM_tentacle* behind = lay(64, 200);
    (void)behind;
    Image img = gfx_compose_frame("tunnel_last_layer");
    ARM_calc_tentacle(front);
    const Vector3 mid = front->a_coords[front->segments / 3];
    const Color c = gfx_pixel(img, static_cast<int>(mid.x), static_cast<int>(mid.y));
    EXPECT_TRUE(same(c, Color{255, 0, 0, 255}, 2)) << int(c.r) << "," << int(c.g) << "," << int(c.b);

    // Alone in the deepest layer the same tentacle sinks under twelve fogs.
    UnloadImage(img);
    PR_free_tentacle(64);
    front->i_data[0] = 0;
    img = gfx_compose_frame("tunnel_first_layer");
    const Color fogged = gfx_pixel(img, static_cast<int>(mid.x), static_cast<int>(mid.y));
    EXPECT_LT(fogged.r, 30) << "nearly the fog's blue";
    EXPECT_GT(fogged.b, 140);
    // Away from it: the fog's own colour.
    EXPECT_TRUE(same(gfx_pixel(img, 640, 650), SEA_BLUE, 2));
    UnloadImage(img);
}

// The tunnel as the stage lays it out: rings of sixteen spread over the whole
// flight, from small ones near the middle to big ones mostly off the screen.
void lay_rings()
{
    FR_seed_rand(12);
    const float cx = 640.0f, cy = 360.0f;
    for (int ring = 0; ring < 12; ++ring)
        for (int l = 0; l < 16; ++l) {
            const int slot = ring * 16 + l;
            const float a = l * 22.5f + 30.0f * ring;
            ASSERT_EQ(PR_new_tentacle(slot, 0.0f, 0.0f, 180.0f + a), slot);
            ARM_tentacle* t = tentacles[slot];
            t->segments = 56;
            t->arm_diameter_s *= 1.5f;
            t->arm_diameter_e *= 1.5f;
            t->sucker_diameter_s *= 1.5f;
            t->sucker_diameter_e *= 1.5f;
            const int progress = 20 * ring + 7;
            const float c = static_cast<float>(progress);
            t->i_data[0] = progress;
            t->zoom = FR_rescale(c, 0.0f, 240.0f, 0.25f, 2.0f);
            t->length = FR_rescale(c, 0.0f, 240.0f, 600.0f, 425.0f);
            t->pos.x = cx + std::sin(a * DEG2RAD) * FR_rescale(c, 0.0f, 240.0f, 320.0f, 1800.0f);
            t->pos.y = cy - std::cos(a * DEG2RAD) * FR_rescale(c, 0.0f, 240.0f, 240.0f, 1350.0f);
        }
}

// Every tentacle drawn and every fog fill over the whole screen.
void every_tentacle_every_fog()
{
    ClearBackground(SEA_BLUE);
    for (int layer = 0; layer < 12; ++layer) {
        for (int i = 0; i < PR_MAX_TENTACLES; ++i) {
            ARM_tentacle* t = tentacles[i];
            if (t == nullptr || t->i_data[0] / 20 != layer) continue;
            t->arm_color = ColorFromHSV(1.40625f * i + demo_vars.lurve_wheel, 1.0f, 1.0f);
            ARM_calc_tentacle(t);
            ARM_calc_suckers(t);
            ARM_draw_tentacle(t);
            ARM_wave_tentacle(t);
        }
        if (layer < 11) DrawRectangle(0, 0, 1280, 720, Fade(SEA_BLUE, 0.22f));
    }
}

// Pixels whose colour (alpha aside) differs between two pictures by more
// than `tolerance` in some channel.
int colour_beyond(const Image& a, const Image& b, int tolerance)
{
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Color p = gfx_pixel(a, x, y), q = gfx_pixel(b, x, y);
            n += std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance;
        }
    return n;
}

// A picture laid on the processor against the same drawn from quads, of
// `inked` pixels: at most one in 40 a level off, one in 500 more than a
// level, and one in `far_share` more than 24 levels (a texel's edge).
void expect_laid_as_drawn(const Image& laid, const Image& quads, int inked, int far_share)
{
    EXPECT_LE(colour_beyond(laid, quads, 0), inked / 40) << "off by a level at all";
    EXPECT_LE(colour_beyond(laid, quads, 1), inked / 500) << "off by more than a level";
    EXPECT_LE(colour_beyond(laid, quads, 24), inked / far_share) << "off by more than 24 levels";
}

// The channel draws each layer already fogged, leaves out the tentacles that
// are off the screen, and falls back on fills over the inked area when its
// fog shader is missing; each way gives the picture of every tentacle with a
// fog fill over the whole screen after every layer but the last. Fogging in
// the pass rounds once where eleven fills round eleven times.
TEST_F(Tunnel, FoggedInThePassOrByFillsTheTunnelLooksTheSame)
{
    load_sprites();
    ASSERT_GT(t_segment.id, 0u);
    ASSERT_NE(depth_fog.id, rlGetShaderIdDefault());
    lay_rings();
    save_tentacles();
    RenderTexture2D rt = LoadRenderTexture(1280, 720);
    Image in_pass = draw_alone(rt, [] { PR_render_tunnel_of_lurve(); });
    restore_tentacles();
    const Shader fog_shader = depth_fog;
    depth_fog = Shader{rlGetShaderIdDefault(), nullptr};
    Image by_fills = draw_alone(rt, [] { PR_render_tunnel_of_lurve(); });
    depth_fog = fog_shader;
    restore_tentacles();
    Image want = draw_alone(rt, [] { every_tentacle_every_fog(); });

    EXPECT_EQ(colour_beyond(by_fills, want, 0), 0);
    EXPECT_EQ(colour_beyond(in_pass, want, 6), 0);
    int inked = 0, fogged_deep = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Color c = gfx_pixel(want, x, y);
            const int off_fog = std::max({std::abs(c.r - SEA_BLUE.r), std::abs(c.g - SEA_BLUE.g), std::abs(c.b - SEA_BLUE.b)});
            inked += off_fog > 8;
            fogged_deep += off_fog > 8 && off_fog <= 40;
        }
    EXPECT_GT(inked, 100000) << "tentacles on the screen";
    EXPECT_GT(fogged_deep, 10000) << "deep layers, nearly lost in the fog";
    for (Image* img : {&in_pass, &by_fills, &want}) UnloadImage(*img);
    UnloadRenderTexture(rt);
    unload_sprites();
}

// As the stage lays them out, with the disc sprites, the tentacles laid on
// the processor (straight into the picture's own texture, or through one of
// their own into another target) give the picture the rasterizer draws from
// quads, but for a level rounded the other way where see-through edges of
// three or more discs lie over each other (laid from the front back, the
// shares are rounded in another order) and the odd line of pixels on a
// texel's edge.
TEST_F(Tunnel, LaidOnTheProcessorTheTunnelIsThePictureTheRasterizerDraws)
{
    load_sprites();
    ASSERT_GT(t_segment.id, 0u);
    lay_rings();
    for (ARM_tentacle* t : tentacles)
        if (t) {
            t->custom_arm_draw = draw_arm;
            t->custom_border_draw = draw_border;
            t->custom_sucker_draw = draw_sucker;
            t->cut_covered = true;
        }
    tentacles[5]->opacity = 0.6f;  // see-through: blended over what lies under it
    save_tentacles();
    RenderTexture2D rt = LoadRenderTexture(1280, 720);
    PR_tunnel_on_processor = false;
    Image quads = draw_alone(rt, [] { PR_render_tunnel_of_lurve(); });
    PR_tunnel_on_processor = true;
    const int laid_before = PR_tunnel_frames_laid;
    restore_tentacles();
    Image laid = draw_alone(target, [] { PR_render_tunnel_of_lurve(); });
    restore_tentacles();
    Image laid_elsewhere = draw_alone(rt, [] { PR_render_tunnel_of_lurve(); });
    EXPECT_EQ(PR_tunnel_frames_laid, laid_before + 2);

    int inked = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Color c = gfx_pixel(quads, x, y);
            inked += std::max({std::abs(c.r - SEA_BLUE.r), std::abs(c.g - SEA_BLUE.g), std::abs(c.b - SEA_BLUE.b)}) > 8;
        }
    EXPECT_GT(inked, 200000) << "tentacles on the screen";
    expect_laid_as_drawn(laid, quads, inked, 10000);
    EXPECT_EQ(colour_beyond(laid, laid_elsewhere, 0), 0);
    for (Image* img : {&quads, &laid, &laid_elsewhere}) UnloadImage(*img);
    UnloadRenderTexture(rt);
    unload_sprites();
}

// ---------------------------------------------------------------------------
// The summoning

class Summoning : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gfx_load_picture_passes();
        t_ray = gfx_entry_texture(STACK_T_RAY);
        t_summon = gfx_entry_texture(STACK_T_SUMMON);
        t_64x = gfx_entry_texture(STACK_T_64X);
        font_3 = gfx_entry_font(STACK_5X_TV);
        PR_generate_textures();
        if (models[0].meshCount == 0) load_3D_assets();
        if (lightsCount == 0) {
            const Vector3 at[4] = {{480, 1, 480}, {520, 1, 480}, {480, 1, 520}, {520, 1, 520}};
            for (int i = 0; i < 4; ++i) lights[i] = CreateLight(LIGHT_POINT, at[i], Vector3{0, 0, 0}, WHITE, lighting);
        }
    }
    static void TearDownTestSuite()
    {
        PR_forget_glow_map();
        for (Texture2D* t : {&t_ray, &t_summon, &t_64x}) {
            UnloadTexture(*t);
            *t = Texture2D{};
        }
        UnloadFont(font_3);
        font_3 = Font{};
    }
    void SetUp() override
    {
        ASSERT_GT(t_ray.id, 0u);
        ASSERT_GT(t_ocean_floor.id, 0u);
        ASSERT_GT(models[0].meshCount, 0);
        gfx_quiet_picture();
        PR_free_all_tentacles();
        for (int i = 0; i < FR_MAX_ACTORS; ++i) actors[i].type = snapshot[i].type = 0;
        PR_init_embers();
        PR_init_captions();
        PR_flags.demo_stage = 13;
        FR_flags.actor_cam_3D = true;
        init_cam();
        PR_flags.radians = 0.0f;
        // The puppet stands on the circle; the camera as the island places it.
        FR_flags.puppet = 0;
        actors[0].pos = Vector3{500.0f, 500.0f, 0.0f};
        PR_demo_struct& d = demo_vars;
        d.island_offset = 65.0f;
        d.island_tilt = 134.0f;
        d.island_zoom = 8.0f;
        d.dagon_stage = 3;
        d.dagon_horizon = 0.0f;
        d.dagon_angle = 0.0f;
        // The shoal out of sight.
        for (auto& s : d.dagon_squid) s[0] = s[1] = -2000.0f;
        pop_up.stage = 0;
        timer[16].acc = 0;
    }
    void TearDown() override
    {
        PR_flags.demo_stage = 0;
        FR_flags.puppet = -1;
        FR_flags.actor_cam_3D = false;
        PR_set_2d_camera();
    }
};

// The glow as first written: the blur sampled at every pixel, eighteen
// texels, clear texels too.
const char* glow_everywhere =
    "#version 330\n"
    "in vec2 fragTexCoord;\n"
    "in vec4 fragColor;\n"
    "uniform sampler2D texture0;\n"
    "uniform vec4 colDiffuse;\n"
    "out vec4 finalColor;\n"
    "uniform vec4 tint;\n"
    "const float blur_w[9] = float[](0.05, 0.09, 0.12, 0.15, 0.16, 0.15, 0.12, 0.09, 0.05);\n"
    "void main() {\n"
    "    vec4 sum = vec4(0.0);\n"
    "    for (int i = 0; i < 9; i++) {\n"
    "        float o = float(i - 4) * (1.0 / 512.0);\n"
    "        sum += texture(texture0, fragTexCoord + vec2(o, 0.0)) * blur_w[i];\n"
    "        sum += texture(texture0, fragTexCoord + vec2(0.0, o)) * blur_w[i];\n"
    "    }\n"
    "    vec4 blur = sum * 1.50;\n"
    "    finalColor = texture(texture0, fragTexCoord) * (blur * tint) * colDiffuse * fragColor;\n"
    "}\n";

// The glow reads the blur worked out once and leaves out where its texture is
// clear: the same pixels.
TEST_F(Summoning, TheGlowsBlurWorkedOutOnceChangesNoPixel)
{
    Shader everywhere = LoadShaderFromMemory(nullptr, glow_everywhere);
    ASSERT_TRUE(IsShaderValid(everywhere));
    SetShaderValue(everywhere, GetShaderLocation(everywhere, "tint"), &glow_tint, SHADER_UNIFORM_VEC4);
    SetShaderValue(glow, glow_tLoc, &glow_tint, SHADER_UNIFORM_VEC4);
    PR_forget_glow_map();
    const Texture2D map = PR_glow_map(t_summon);
    ASSERT_GT(map.id, 0u);
    EXPECT_EQ(PR_glow_map(t_summon).id, map.id) << "worked out once";
    RenderTexture2D rt = LoadRenderTexture(t_summon.width, t_summon.height);
    auto through = [map](Shader s) {
        return [s, map] {
            ClearBackground(SEA_BLUE);
            BeginShaderMode(s);
            // Bound for the next batch only, so set after the target's.
            if (s.id == glow.id) SetShaderValueTexture(glow, GetShaderLocation(glow, "texture1"), map);
            DrawTexture(t_summon, 0, 0, Color{200, 120, 40, 96});
            EndShaderMode();
        };
    };
    Image want = draw_alone(rt, through(everywhere));
    Image got = draw_alone(rt, through(glow));
    EXPECT_EQ(differing(want, got), 0);
    const Rectangle all{0, 0, static_cast<float>(want.width), static_cast<float>(want.height)};
    EXPECT_GT(gfx_count(want, all, [](Color c) { return !same(c, SEA_BLUE, 3); }), 500) << "runes glow";
    UnloadImage(want);
    UnloadImage(got);
    UnloadRenderTexture(rt);
    UnloadShader(everywhere);
}

TEST_F(Summoning, SkyFogBandAndFloorLieWhereTheyBelong)
{
    Image img = gfx_compose_frame("summoning");
    // The fog band's opaque top: the sea blue right across.
    for (int x : {40, 640, 1240}) EXPECT_TRUE(same(gfx_pixel(img, x, 281), SEA_BLUE, 2)) << x;
    // Over the band, between the rays' tips, the clear blue; the rays darken
    // parts of the top edge.
    int dark_top = gfx_count(img, Rectangle{0, 0, 1280, 4}, [](Color c) { return c.b < 120; });
    EXPECT_GT(dark_top, 100) << "rays hang from the top";
    // Below the band the lit floor: not the sea blue, and not one flat colour.
    const Color a = gfx_pixel(img, 200, 650), b = gfx_pixel(img, 1000, 600);
    EXPECT_FALSE(same(a, SEA_BLUE, 10));
    EXPECT_FALSE(same(b, SEA_BLUE, 10));
    UnloadImage(img);
}

// The floor drawn plain (the default shader, the ocean floor's opaque
// texture) while it is in scope.
struct PlainFloor {
    Material& floor = models[0].materials[0];
    const Shader kept_shader = floor.shader;
    const Texture2D kept_texture = floor.maps[MATERIAL_MAP_DIFFUSE].texture;
    PlainFloor()
    {
        floor.shader = Shader{rlGetShaderIdDefault(), rlGetShaderLocsDefault()};
        floor.maps[MATERIAL_MAP_DIFFUSE].texture = t_ocean_floor;
    }
    ~PlainFloor()
    {
        floor.shader = kept_shader;
        floor.maps[MATERIAL_MAP_DIFFUSE].texture = kept_texture;
    }
};

// The floor alone, opaque, over a magenta ground, through the channel's camera.
Image floor_alone()
{
    return draw_alone(target, [] {
        ClearBackground(MAGENTA);
        BeginMode3D(camera);
        DrawModel(models[0], Vector3{500.0f, 0.0f, 500.0f}, 64.0f, WHITE);
        EndMode3D();
    });
}

// The floor's outline on the screen is where the rasterizer draws it: every
// pixel well inside is floor, and the far edge and the sides lie where the
// outline says, not far within it.
TEST_F(Summoning, TheFloorsOutlineIsWhereItIsDrawn)
{
    const PlainFloor plain;
    PR_place_orbit_camera(Vector2{500.0f, 500.0f});
    const PR_screen_outline o = PR_floor_outline(models[0], Vector3{500.0f, 0.0f, 500.0f}, 64.0f, camera, 1280, 720);
    ASSERT_GE(o.count, 3);
    Image img = floor_alone();
    const auto magenta = [](Color c) { return same(c, MAGENTA, 0); };
    int inside = 0, outside = 0, missing = 0, beyond = 0;
    for (int y = 0; y < 720; y += 3)
        for (int x = 0; x < 1280; x += 3) {
            const Vector2 centre{x + 0.5f, y + 0.5f};
            if (PR_inside_outline(o, centre, 1.0f)) {
                ++inside;
                missing += magenta(gfx_pixel(img, x, y));
            } else if (!PR_inside_outline(o, centre, -2.0f)) {
                ++outside;
                beyond += !magenta(gfx_pixel(img, x, y));
            }
        }
    EXPECT_GT(inside, 20000) << "the floor fills the lower part of the screen";
    EXPECT_GT(outside, 20000) << "and leaves the sky";
    EXPECT_EQ(missing, 0) << "floor everywhere inside its outline";
    EXPECT_EQ(beyond, 0) << "and nowhere past it";
    // Seen from below, none.
    Camera3D under = camera;
    under.position.y = -5.0f;
    EXPECT_EQ(PR_floor_outline(models[0], Vector3{500.0f, 0.0f, 500.0f}, 64.0f, under, 1280, 720).count, 0);
    UnloadImage(img);
}

// The rays are left out where the opaque floor is drawn over them: the
// frame is the one with every ray drawn whole, but for the odd pixel whose
// texel row rounds the other way at a cut.
TEST_F(Summoning, RaysLeftOutUnderTheFloorChangeNothingThatShows)
{
    const PlainFloor plain;
    PR_place_orbit_camera(Vector2{500.0f, 500.0f});
    static PR_screen_outline outline;
    outline = PR_floor_outline(models[0], Vector3{500.0f, 0.0f, 500.0f}, 64.0f, camera, 1280, 720);
    ASSERT_GE(outline.count, 3);
    // Rays whose texel edges fall on pixel centres (the fan from 0: a ray 1.25
    // times its size at a whole pixel) round those either way as the quad's
    // shape changes; the show's fan turns through every other place.
    demo_vars.dagon_horizon = 3.3f;
    auto frame = [](bool cut) {
        return draw_alone(target, [cut] {
            ClearBackground(SEA_BLUE);
            PR_draw_event_horizon(cut ? outline : PR_screen_outline{});
            BeginMode3D(camera);
            DrawModel(models[0], Vector3{500.0f, 0.0f, 500.0f}, 64.0f, WHITE);
            EndMode3D();
        });
    };
    Image whole = frame(false), cut = frame(true);
    EXPECT_LE(differing(whole, cut, 2), 20);
    EXPECT_LE(differing(whole, cut, 0), 400);
    // The rays do reach below the floor's far edge.
    const Rectangle sky{0, 0, 1280, 200};
    EXPECT_GT(gfx_count(whole, sky, [](Color c) { return c.b < 150; }), 1000) << "rays hang in the sky";
    UnloadImage(whole);
    UnloadImage(cut);
}

TEST_F(Summoning, PastItsTwelfthStepTheChannelShowsTheMessage)
{
    demo_vars.dagon_stage = 13;
    Image img = gfx_compose_frame("summoning_message");
    // No sea: the dark blue with white letters on the line 0.4 down.
    EXPECT_EQ(gfx_count(img, Rectangle{0, 0, 1280, 720}, [](Color c) { return same(c, SEA_BLUE, 4); }), 0);
    EXPECT_GT(gfx_count(img, Rectangle{0, 280, 1280, 60}, [](Color c) { return c.r > 230 && c.g > 230 && c.b > 230; }),
              200);
    UnloadImage(img);
}

// The summoning's actors: rising tentacles carried by actors, see-through
// grit among them, one actor with a shadow and, just in front of it, one
// drawn glowing, which the processor does not lay. Laid on the processor in
// two runs either side of that, the frame is the one drawn from quads, but for a level rounded
// the other way where see-through edges lie over each other and the odd line
// of pixels on a texel's edge; the floor is left unshaded only where the
// actors cover it.
TEST_F(Summoning, LaidOnTheProcessorTheActorsAreThePictureTheRasterizerDraws)
{
    t_segment = gfx_entry_texture(STACK_T_SEGMENT);
    t_border = gfx_entry_texture(STACK_T_BORDER);
    t_sucker = gfx_entry_texture(STACK_T_SUCKER);
    t_16x = gfx_entry_texture(STACK_T_16X);
    t_32x = gfx_entry_texture(STACK_T_32X);
    ASSERT_GT(PR_spawn_tentacle_roll(0, 64, 90.0f), 0);
    for (int k = 0; k < 80; ++k) {
        const float a = static_cast<float>(k) * 0.37f, r = 40.0f + static_cast<float>(k % 9) * 12.0f;
        const int g = PR_spawn_grit(500.0f + r * std::cos(a), 500.0f + r * std::sin(a), 0.0f);
        ASSERT_GE(g, 0);
        actors[g].sunken = k % 3 == 0 ? 5.0f : 0.0f;
        actors[g].blend = 0.05f + 0.1f * static_cast<float>(k % 4);
        actors[g].tint = Color{22, 230, 255, 255};
    }
    const int shadowed = PR_spawn_actor(1, 0, 500.0f, 500.0f, 0.0f);
    ASSERT_GE(shadowed, 0);
    actors[shadowed].shadow = true;
    actors[shadowed].frame_x = 1;
    actors[shadowed].scale = 3.0f;
    const int glowing = PR_spawn_actor(1, 2, 500.0f, 501.0f, 0.0f);
    ASSERT_GE(glowing, 0);
    actors[glowing].mode = 2;
    actors[glowing].scale = 3.0f;
    // Grit just behind it and just in front of it, where it lies.
    for (int k = 0; k < 4; ++k) {
        const int g = PR_spawn_grit(490.0f + 10.0f * static_cast<float>(k % 2), k < 2 ? 494.0f : 506.0f, 0.0f);
        ASSERT_GE(g, 0);
        actors[g].sunken = 0.0f;
        actors[g].scale = 3.0f;
        actors[g].blend = 1.0f;
    }
    FR_take_snapshot();
    save_tentacles();
    PR_actors_on_processor = false;
    Image quads = draw_alone(target, [] { PR_render_summoning(); });
    EXPECT_EQ(PR_laid_actor_runs(), 0);
    PR_actors_on_processor = true;
    restore_tentacles();
    Image laid = draw_alone(target, [] { PR_render_summoning(); });
    EXPECT_EQ(PR_laid_actor_runs(), 2) << "either side of the glowing actor";
    EXPECT_FALSE(PR_laid_runs_joined()) << "where it glows is not worked out";
    // Drawn through the wave shader instead, it draws within its cell's
    // place: the two runs are laid as one everywhere else.
    actors[glowing].mode = 1;
    actors[glowing].shader[0] = 2;
    for (int k = 0; k < 6; ++k) actors[glowing].s_vars[k] = 10.0f;
    FR_take_snapshot();
    restore_tentacles();
    PR_actors_on_processor = false;
    Image waved_quads = draw_alone(target, [] { PR_render_summoning(); });
    PR_actors_on_processor = true;
    restore_tentacles();
    Image waved_laid = draw_alone(target, [] { PR_render_summoning(); });
    EXPECT_EQ(PR_laid_actor_runs(), 2);
    EXPECT_TRUE(PR_laid_runs_joined());
    // Under a transform the actors are not the target's own pixels: sent as quads.
    Image moved = draw_alone(target, [] {
        rlPushMatrix();
        rlTranslatef(3.0f, 0.0f, 0.0f);
        EXPECT_FALSE(PR_lay_merged_actors(0));
        rlPopMatrix();
    });
    UnloadImage(moved);
    EXPECT_EQ(PR_laid_actor_runs(), 0);
    // What the actors ink: the frame without them.
    for (int i = 0; i < FR_MAX_ACTORS; ++i) snapshot[i].type = 0;
    Image bare = draw_alone(target, [] { PR_render_summoning(); });

    const int inked = colour_beyond(quads, bare, 8);
    EXPECT_GT(inked, 60000) << "actors on the screen";
    expect_laid_as_drawn(laid, quads, inked, 2000);
    EXPECT_GT(colour_beyond(waved_quads, quads, 8), 100) << "the waved actor shows";
    expect_laid_as_drawn(waved_laid, waved_quads, inked, 2000);
    for (Image* img : {&quads, &laid, &waved_quads, &waved_laid, &bare}) UnloadImage(*img);
    PR_free_all_tentacles();
    for (int i = 0; i < FR_MAX_ACTORS; ++i) actors[i].type = snapshot[i].type = 0;
    for (Texture2D* t : {&t_segment, &t_border, &t_sucker, &t_16x, &t_32x}) {
        UnloadTexture(*t);
        *t = Texture2D{};
    }
}

}  // namespace

