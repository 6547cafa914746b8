// ARM_draw_tentacle writes its discs straight into the batch and leaves out
// the ones off the target, those ARM_hide_covered marked, and of opaque
// textured discs what later discs cover: the picture must be the one the
// plain per-disc drawing gives
// (DrawCircle with the centre truncated, or the textured callbacks one whole
// disc at a time), byte for byte but for the rare pixel on a texel's edge
// where a disc is drawn in pieces.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx_support.h"
#include "stack_offsets.h"
#include "support.h"

namespace {

constexpr int W = 640, H = 480;

// Outline, discs and suckers one call at a time, back to front.
void draw_per_disc(const ARM_tentacle* t)
{
    const int segments = t->segments;
    if (t->bordered)
        for (int i = 0; i < segments; ++i) {
            const Vector3& n = t->a_coords[i];
            const float r = n.z + t->border_diameter;
            if (t->custom_border_draw)
                t->custom_border_draw(n.x, n.y, r, t->opacity, t->border_color);
            else
                DrawCircle(static_cast<int>(n.x), static_cast<int>(n.y), r, t->border_color);
        }
    for (int i = 0; i < segments; ++i) {
        const Vector3& n = t->a_coords[i];
        if (t->custom_arm_draw)
            t->custom_arm_draw(n.x, n.y, n.z, t->opacity, t->arm_color);
        else
            DrawCircle(static_cast<int>(n.x), static_cast<int>(n.y), n.z, t->arm_color);
    }
    if (!t->suckered) return;
    for (int i = 0; i < segments; ++i) {
        const Vector4& s = t->s_coords[i];
        if (s.w <= 0.0f) continue;
        if (t->custom_sucker_draw) {
            t->custom_sucker_draw(s.x, s.y, s.z, t->opacity, t->sucker_color_a);
            continue;
        }
        DrawCircle(static_cast<int>(s.x), static_cast<int>(s.y), s.z, t->sucker_color_a);
        if (s.z > 3.0f) DrawCircle(static_cast<int>(s.x + 1.0f), static_cast<int>(s.y), s.z - 3.0f, t->sucker_color_b);
    }
}

int foreign_calls = 0;
void foreign_disc(float x, float y, float radius, float opacity, Color col)
{
    ++foreign_calls;
    DrawRectangleV(Vector2{x - radius, y - radius}, Vector2{radius, radius}, Fade(col, opacity));
}

struct BatchCase {
    const char* name;
    bool sprites;        // the textured callbacks
    bool foreign_arm;    // the discs through a callback of the caller's own
    float x, y, angle;   // base
    float zoom;
    Vector2 camera;      // a 2D camera's target, (0, 0) for none
    float camera_zoom;
    bool cut;            // opaque sprites, their covered parts left out
};

const BatchCase cases[] = {
    {"plain circles inside the target", false, false, 320, 450, 20, 1.0f, {0, 0}, 1.0f},
    {"plain circles from beyond the left edge", false, false, -120, 240, 90, 1.3f, {0, 0}, 1.0f},
    {"plain circles across the corner", false, false, 560, 60, 45, 1.5f, {0, 0}, 1.0f},
    {"sprites inside the target", true, false, 320, 450, 20, 1.0f, {0, 0}, 1.0f},
    {"sprites from beyond the bottom edge", true, false, 200, 620, 10, 1.4f, {0, 0}, 1.0f},
    {"sprites beyond the target brought in by a camera", true, false, 900, 300, 330, 1.0f, {820, 150}, 1.5f},
    {"plain circles beyond the target brought in by a camera", false, false, -300, 700, 60, 1.0f, {-100, 600}, 0.75f},
    {"a foreign disc callback", false, true, 320, 450, 20, 1.0f, {0, 0}, 1.0f},
    {"opaque sprites with what later discs cover left out", true, false, 320, 470, 15, 2.0f, {0, 0}, 1.0f, true},
    {"covered parts left out under a turned camera", true, false, 250, 520, 340, 1.6f, {260, 220}, 1.3f, true},
    {"covered parts left out of a small curled tentacle", true, false, 420, 400, 300, 0.7f, {0, 0}, 1.0f, true},
};

// The default callbacks' sprites, loaded once for a suite.
class ArmSprites : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        t_segment = gfx_entry_texture(STACK_T_SEGMENT);
        t_border = gfx_entry_texture(STACK_T_BORDER);
        t_sucker = gfx_entry_texture(STACK_T_SUCKER);
    }
    static void TearDownTestSuite()
    {
        UnloadTexture(t_segment);
        UnloadTexture(t_border);
        UnloadTexture(t_sucker);
        t_segment = t_border = t_sucker = Texture2D{};
    }
};

class ArmBatch : public ArmSprites, public ::testing::WithParamInterface<BatchCase> {
protected:
    void SetUp() override
    {
        target = LoadRenderTexture(W, H);
        t = ARM_new_tentacle();
        ASSERT_NE(t, nullptr);
    }
    void TearDown() override
    {
        ARM_free_tentacle(&t);
        UnloadRenderTexture(target);
    }
    // The tentacle on a grey ground, drawn by `draw`, read back.
    template <typename Draw>
    Image picture(const BatchCase& c, Draw draw)
    {
        BeginTextureMode(target);
        ClearBackground(Color{40, 40, 48, 255});
        const bool camera = c.camera.x != 0.0f || c.camera.y != 0.0f;
        if (camera) BeginMode2D(Camera2D{Vector2{W / 2.0f, H / 2.0f}, c.camera, 15.0f, c.camera_zoom});
        draw();
        if (camera) EndMode2D();
        EndTextureMode();
        return LoadImageFromTexture(target.texture);
    }

    RenderTexture2D target{};
    ARM_tentacle* t = nullptr;
};

TEST_P(ArmBatch, SamePixelsAsOneDiscAtATime)
{
    const BatchCase& c = GetParam();
    ASSERT_GT(t_segment.width, 0);
    FR_seed_rand(97);
    ARM_init_tentacle(t, c.x, c.y, c.angle);
    t->length = 420.0f;
    t->zoom = c.zoom;
    t->border_color = Color{230, 30, 40, 255};
    t->arm_color = Color{90, 200, 120, 255};
    t->sucker_color_a = Color{20, 40, 220, 255};
    t->sucker_color_b = Color{250, 240, 60, 255};
    if (c.sprites) {
        t->custom_arm_draw = draw_arm;
        t->custom_border_draw = draw_border;
        t->custom_sucker_draw = draw_sucker;
        t->opacity = 0.8f;  // blended discs: every one of them counts
    }
    if (c.cut) {
        t->opacity = 1.0f;
        t->cut_covered = true;
        t->curl = 1.2f;  // a tight curl, where discs turn against each other
    }
    if (c.foreign_arm) t->custom_arm_draw = foreign_disc;
    // A few frames on, so the wave has bent and curled the chain.
    for (int f = 0; f < 7; ++f) ARM_wave_tentacle(t);
    ARM_calc_tentacle(t);
    ARM_calc_suckers(t);

    foreign_calls = 0;
    Image batched = picture(c, [&] { ARM_draw_tentacle(t); });
    const int batched_calls = foreign_calls;
    foreign_calls = 0;
    Image reference = picture(c, [&] { draw_per_disc(t); });
    if (c.foreign_arm) {
        EXPECT_EQ(batched_calls, foreign_calls);
    }

    ASSERT_EQ(batched.width, reference.width);
    ASSERT_EQ(batched.height, reference.height);
    int differ = 0, first = -1;
    const auto* a = static_cast<const unsigned char*>(batched.data);
    const auto* b = static_cast<const unsigned char*>(reference.data);
    for (int i = 0; i < W * H; ++i)
        if (std::memcmp(a + 4 * i, b + 4 * i, 4) != 0) {
            if (first < 0) first = i;
            ++differ;
        }
    // The case draws something: a blank picture would match trivially.
    int inked = 0;
    for (int i = 0; i < W * H; ++i) inked += b[4 * i] != 40 || b[4 * i + 1] != 40 ? 1 : 0;
    EXPECT_GT(inked, 2000) << c.name;
    // A disc cut into other triangles interpolates its texture coordinates
    // from other corners: a pixel lying on the edge between two texels may
    // take the neighbour. Anything covered that showed through would mark
    // whole arcs, hundreds of pixels.
    const int allowed = c.cut ? inked / 2000 : 0;
    EXPECT_LE(differ, allowed) << c.name << ": first at (" << first % W << ", " << first / W << ")";
    UnloadImage(batched);
    UnloadImage(reference);

    if (c.cut) {
        // Added up rather than laid over, the overlaps show: the cut must
        // really have left parts out, or the case above proves nothing.
        const auto added = [&](bool cut) {
            t->cut_covered = cut;
            return picture(c, [&] {
                BeginBlendMode(BLEND_ADDITIVE);
                ARM_draw_tentacle(t);
                EndBlendMode();
            });
        };
        Image with_cut = added(true);
        Image without = added(false);
        EXPECT_NE(std::memcmp(with_cut.data, without.data, static_cast<size_t>(W) * H * 4), 0) << c.name;
        UnloadImage(with_cut);
        UnloadImage(without);
    }
}

// A large opaque outline disc leaves out the middle its own body disc paints
// over. Added up instead of laid over, the outline then adds nothing at the
// centre of a thick node of a straight tentacle: the discs around it are cut
// there too, by the lines towards their neighbours.
using ArmRing = ArmSprites;

TEST_F(ArmRing, ALargeOutlineDiscLeavesItsMiddleToTheBody)
{
    RenderTexture2D target = LoadRenderTexture(W, H);
    ARM_tentacle* t = ARM_new_tentacle();
    ASSERT_NE(t, nullptr);
    FR_seed_rand(5);
    ARM_init_tentacle(t, 40.0f, 240.0f, 90.0f);
    t->length = 560.0f;
    t->zoom = 2.0f;
    t->whip = 0.0f;
    t->curl = 0.0f;
    t->suckered = false;
    t->opacity = 1.0f;
    t->cut_covered = true;
    t->custom_arm_draw = draw_arm;
    t->custom_border_draw = draw_border;
    t->border_color = Color{0, 0, 200, 255};
    t->arm_color = Color{0, 90, 0, 255};
    ARM_calc_tentacle(t);
    const auto added = [&](bool bordered) {
        t->bordered = bordered;
        return gfx_draw_upright(target, BLACK, [&] {
            BeginBlendMode(BLEND_ADDITIVE);
            ARM_draw_tentacle(t);
            EndBlendMode();
        });
    };
    Image with_outline = added(true);
    Image body_only = added(false);
    int checked = 0;
    for (int i = 2; i < t->segments - 2; ++i) {
        const Vector3& n = t->a_coords[i];
        if (n.z < 30.0f || n.x < 0.0f || n.x >= W || n.y < 0.0f || n.y >= H) continue;
        const Color a = gfx_pixel(with_outline, static_cast<int>(n.x), static_cast<int>(n.y));
        const Color b = gfx_pixel(body_only, static_cast<int>(n.x), static_cast<int>(n.y));
        EXPECT_EQ(a.b, b.b) << "node " << i << " at (" << n.x << ", " << n.y << "), radius " << n.z;
        ++checked;
    }
    EXPECT_GT(checked, 5);
    UnloadImage(with_outline);
    UnloadImage(body_only);
    ARM_free_tentacle(&t);
    UnloadRenderTexture(target);
}

// Tentacles drawn one after another leave out the discs that later ones
// paint over entirely, and draw the rest only over the cells of the target
// that later ones leave showing: the picture is the same, and something
// really was left out.
using ArmHide = ArmSprites;

int hidden_discs(const ARM_tentacle* t)
{
    int n = 0;
    for (const auto& layer : t->hidden)
        for (uint64_t bits : layer) n += std::popcount(bits);
    return n;
}

// How two pictures differ: pixels that differ at all, and the most pixels
// of any 8 x 8 block that differ by more than 24 levels in a channel.
struct picture_difference {
    int pixels;
    int worst_block;
};

picture_difference compare(const Image& a, const Image& b)
{
    picture_difference d{0, 0};
    for (int by = 0; by < H; by += 8)
        for (int bx = 0; bx < W; bx += 8) {
            int far = 0;
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    const Color p = gfx_pixel(a, x, y), q = gfx_pixel(b, x, y);
                    const int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                                               std::abs(p.a - q.a)});
                    d.pixels += most > 0 ? 1 : 0;
                    far += most > 24 ? 1 : 0;
                }
            d.worst_block = std::max(d.worst_block, far);
        }
    return d;
}

TEST_F(ArmHide, DiscsUnderLaterTentaclesAreLeftOutWithTheSamePicture)
{
    RenderTexture2D target = LoadRenderTexture(W, H);
    constexpr int N = 24;
    ARM_tentacle* arms[N] = {};
    FR_seed_rand(31);
    for (int k = 0; k < N; ++k) {
        arms[k] = ARM_new_tentacle();
        ASSERT_NE(arms[k], nullptr);
        ARM_tentacle* t = arms[k];
        // A fan of thick tentacles from below the bottom edge, crossing each
        // other; the last few reach off the target.
        ARM_init_tentacle(t, 80.0f + 20.0f * k, 560.0f, -70.0f + 6.0f * k);
        t->zoom = 1.2f + 0.05f * (k % 5);
        t->length = 520.0f;
        t->arm_color = ColorFromHSV(15.0f * k, 0.8f, 0.9f);
        t->border_color = Color{10, 10, 30, 255};
        t->sucker_color_a = Color{250, 220, 90, 255};
        t->sucker_color_b = Color{40, 40, 40, 255};
        if (k % 4 != 3) {  // every fourth in plain circles
            t->custom_arm_draw = draw_arm;
            t->custom_border_draw = draw_border;
            t->custom_sucker_draw = draw_sucker;
            t->cut_covered = k % 2 == 0;
        }
        if (k == 13) t->opacity = 0.6f;  // see-through: hides nothing under it
        for (int f = 0; f < k; ++f) ARM_wave_tentacle(t);
    }
    const auto work_out = [&] {
        for (ARM_tentacle* t : arms) {
            ARM_calc_tentacle(t);
            ARM_calc_suckers(t);
        }
    };
    const auto draw_all = [&](BlendMode blend) {
        return gfx_draw_upright(target, Color{0, 82, 172, 255}, [&] {
            BeginBlendMode(blend);
            for (ARM_tentacle* t : arms) ARM_draw_tentacle(t);
            EndBlendMode();
        });
    };
    work_out();
    Image whole = draw_all(BLEND_ALPHA);
    ARM_hide_covered(arms, N, W, H);
    int hidden = 0;
    for (ARM_tentacle* t : arms) hidden += hidden_discs(t);
    Image left_out = draw_all(BLEND_ALPHA);
    Image left_out_added = draw_all(BLEND_ADDITIVE);
    EXPECT_GT(hidden, 200);

    // A piece of a disc interpolates its texture coordinates from other
    // corners than the whole disc: along a line where pixels lie on the edge
    // between two texels some may take the neighbour. A part left out that
    // showed would change whole cells.
    int inked = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Color c = gfx_pixel(whole, x, y);
            inked += c.r != 0 || c.g != 82 || c.b != 172 ? 1 : 0;
        }
    const picture_difference d = compare(whole, left_out);
    EXPECT_GT(inked, W * H / 3);
    EXPECT_LE(d.pixels, inked / 1000);
    EXPECT_LE(d.worst_block, 8);

    // The same discs hidden, each left drawn whole: added up rather than laid
    // over, the overlaps show more, so the parts really left cells out.
    uint64_t saved[N][ARM_LAYERS][ARM_MAX_SEGMENTS / 64];
    for (int k = 0; k < N; ++k) std::memcpy(saved[k], arms[k]->hidden, sizeof saved[k]);
    work_out();
    for (int k = 0; k < N; ++k) std::memcpy(arms[k]->hidden, saved[k], sizeof saved[k]);
    Image hidden_only_added = draw_all(BLEND_ADDITIVE);
    EXPECT_GT(compare(left_out_added, hidden_only_added).pixels, 5000);

    // Worked out again, a tentacle draws every disc once more.
    ARM_calc_tentacle(arms[0]);
    EXPECT_EQ(hidden_discs(arms[0]), 0);
    for (Image* image : {&whole, &left_out, &left_out_added, &hidden_only_added}) UnloadImage(*image);
    for (ARM_tentacle*& t : arms) ARM_free_tentacle(&t);
    UnloadRenderTexture(target);
}

TEST_F(ArmHide, OnlyOpaqueDiscsHideAnything)
{
    ARM_tentacle* under = ARM_new_tentacle();
    ARM_tentacle* over = ARM_new_tentacle();
    ASSERT_NE(under, nullptr);
    ASSERT_NE(over, nullptr);
    // The same chain twice, the later one as thick as the first with its
    // outline: every disc of the first lies under the second's middles.
    for (ARM_tentacle* t : {under, over}) {
        ARM_init_tentacle(t, 320.0f, 460.0f, 0.0f);
        t->whip = 0.0f;
        t->curl = 0.0f;
        t->suckered = false;
        t->bordered = false;
        t->length = 300.0f;
        t->custom_arm_draw = draw_arm;
    }
    over->zoom = 1.5f;
    ARM_tentacle* order[] = {under, over};
    struct Case {
        const char* name;
        float opacity;
        bool expect_hidden;
    };
    for (const Case& c : {Case{"opaque", 1.0f, true}, Case{"see-through", 0.99f, false}}) {
        over->opacity = c.opacity;
        ARM_calc_tentacle(under);
        ARM_calc_tentacle(over);
        ARM_hide_covered(order, 2, W, H);
        EXPECT_EQ(hidden_discs(under) > 0, c.expect_hidden) << c.name << ": " << hidden_discs(under);
        EXPECT_EQ(hidden_discs(over), 0) << c.name;  // nothing is drawn after it
    }
    ARM_free_tentacle(&under);
    ARM_free_tentacle(&over);
}

// What the covered cells say never shows: red laid there first is painted
// over, to the byte, by the tentacles drawn after it.
TEST_F(ArmHide, CoveredCellsLieWhollyUnderOpaqueDiscs)
{
    RenderTexture2D target = LoadRenderTexture(W, H);
    constexpr int N = 6;
    ARM_tentacle* arms[N] = {};
    FR_seed_rand(5);
    for (int k = 0; k < N; ++k) {
        arms[k] = ARM_new_tentacle();
        ASSERT_NE(arms[k], nullptr);
        ARM_tentacle* t = arms[k];
        ARM_init_tentacle(t, 100.0f + 90.0f * k, 540.0f, -30.0f + 12.0f * k);
        t->zoom = 1.4f;
        t->length = 480.0f;
        t->arm_color = ColorFromHSV(40.0f * k, 0.6f, 0.8f);
        t->sucker_color_a = Color{250, 220, 90, 255};
        if (k != 2) {  // one in plain circles
            t->custom_arm_draw = draw_arm;
            t->custom_border_draw = draw_border;
            t->custom_sucker_draw = draw_sucker;
            t->cut_covered = true;
        }
        ARM_calc_tentacle(t);
        ARM_calc_suckers(t);
    }
    ARM_hide_covered(arms, N, W, H);
    std::vector<Rectangle> cells;
    ARM_covered_cells(cells);
    float area = 0.0f;
    for (const Rectangle& c : cells) area += c.width * c.height;
    EXPECT_GT(area, W * H / 10.0f);
    const auto draw = [&](bool red_first) {
        return gfx_draw_upright(target, Color{0, 82, 172, 255}, [&] {
            if (red_first)
                for (const Rectangle& c : cells) DrawRectangleRec(c, RED);
            for (ARM_tentacle* t : arms) ARM_draw_tentacle(t);
        });
    };
    Image plain = draw(false), red = draw(true);
    EXPECT_EQ(compare(plain, red).pixels, 0);
    UnloadImage(plain);
    UnloadImage(red);

    // With nothing worked out, nothing is covered.
    ARM_hide_covered(arms, 0, W, H);
    cells.clear();
    ARM_covered_cells(cells);
    EXPECT_TRUE(cells.empty());
    for (ARM_tentacle*& t : arms) ARM_free_tentacle(&t);
    UnloadRenderTexture(target);
}

// The actors' tentacles worked out ahead of drawing, in their drawing
// order, draw the picture they draw when each is worked out as it is drawn,
// leave out what later ones hide, and move on from frame to frame the same.
TEST_F(ArmHide, ActorTentaclesWorkedOutAheadDrawAndMoveAsOneByOne)
{
    RenderTexture2D target = LoadRenderTexture(W, H);
    constexpr int N = 10;
    struct place {
        float x, y, zoom;
    };
    place at[N];
    const auto set_up = [&] {
        FR_seed_rand(77);
        for (int k = 0; k < N; ++k) {
            ASSERT_EQ(PR_new_tentacle(k, 0.0f, 0.0f, -40.0f + 9.0f * k), k);
            ARM_tentacle* t = tentacles[k];
            t->custom_arm_draw = draw_arm;
            t->custom_border_draw = draw_border;
            t->custom_sucker_draw = draw_sucker;
            t->cut_covered = true;
            t->arm_color = ColorFromHSV(30.0f * k, 0.7f, 0.9f);
            t->length = 420.0f;
            at[k] = place{60.0f + 55.0f * k, 500.0f - 6.0f * k, 1.1f + 0.04f * k};
        }
        tentacles[2]->lock = Vector3{300.0f, 120.0f, 0.0f};
        ARM_lock_tentacle(tentacles[2]);
        ARM_lock_tentacle(tentacles[5]);
        ARM_unlock_tentacle(tentacles[5]);  // easing back
    };
    // Three frames; the pictures and the nodes and phases after each.
    struct frames {
        Image pictures[3];
        std::vector<float> state;
    };
    const auto run = [&](bool ahead) {
        frames f{};
        for (Image& picture : f.pictures) {
            if (ahead) {
                PR_actor_tentacle list[N];
                for (int k = 0; k < N; ++k) list[k] = PR_actor_tentacle{tentacles[k], at[k].x, at[k].y, at[k].zoom};
                PR_prepare_actor_tentacles(list, N, W, H);
                int hidden = 0;
                for (int k = 0; k < N; ++k) hidden += hidden_discs(tentacles[k]);
                EXPECT_GT(hidden, 20);
            }
            picture = gfx_draw_upright(target, Color{0, 82, 172, 255}, [&] {
                for (int k = 0; k < N; ++k) PR_draw_actor_tentacle(tentacles[k], at[k].x, at[k].y, at[k].zoom);
            });
            if (ahead) PR_prepare_actor_tentacles(nullptr, 0, W, H);
            for (int k = 0; k < N; ++k) {
                const ARM_tentacle* t = tentacles[k];
                for (int i = 0; i < t->segments; ++i)
                    f.state.insert(f.state.end(), {t->a_coords[i].x, t->a_coords[i].y, t->a_coords[i].z});
                f.state.insert(f.state.end(), {t->angle_a, t->angle_b, t->arm_angle, t->curl, t->length});
            }
        }
        return f;
    };
    set_up();
    frames one_by_one = run(false);
    PR_free_all_tentacles();
    set_up();
    frames ahead = run(true);
    EXPECT_EQ(one_by_one.state, ahead.state);
    for (int i = 0; i < 3; ++i) {
        const picture_difference d = compare(one_by_one.pictures[i], ahead.pictures[i]);
        EXPECT_LE(d.pixels, 100) << "frame " << i;
        EXPECT_LE(d.worst_block, 8) << "frame " << i;
        UnloadImage(one_by_one.pictures[i]);
        UnloadImage(ahead.pictures[i]);
    }

    // Drawn somewhere else than it was worked out for, a tentacle is worked
    // out afresh.
    PR_actor_tentacle one{tentacles[0], 100.0f, 400.0f, 1.0f};
    PR_prepare_actor_tentacles(&one, 1, W, H);
    PR_draw_actor_tentacle(tentacles[0], 200.0f, 400.0f, 1.0f);
    EXPECT_NEAR(tentacles[0]->a_coords[0].x, 200.0f, 40.0f);
    // Forgotten once drawn, with what it found covered.
    PR_prepare_actor_tentacles(nullptr, 0, W, H);
    std::vector<Rectangle> cells;
    ARM_covered_cells(cells);
    EXPECT_TRUE(cells.empty());
    PR_free_all_tentacles();
    UnloadRenderTexture(target);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArmBatch, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
