// Sprite pieces laid on the processor: which pixels a piece covers, which
// texel each reads, the tint, the fog and the 8-bit blend, and that the
// picture does not depend on the workers or on the rows' order in memory.
#include <gtest/gtest.h>

#include <vector>

#include "FRAMEWORK.h"

namespace {

// A 4 x 4 sprite: texel (x, y) has red 16·x + 1, green 16·y + 1, blue 200,
// alpha 255 except the bottom-right texel, half see-through.
FR_splat_image sprite()
{
    FR_splat_image img;
    img.width = img.height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.pixels.push_back(Color{static_cast<unsigned char>(16 * x + 1), static_cast<unsigned char>(16 * y + 1),
                                       200, static_cast<unsigned char>(x == 3 && y == 3 ? 128 : 255)});
    return img;
}

constexpr int W = 16, H = 12;
const Color GROUND{10, 20, 30, 255};

std::vector<Color> lay(const FR_splat_list& list, int threads, bool bottom_up = false)
{
    std::vector<Color> px(W * H, Color{1, 2, 3, 4});
    if (bottom_up)
        FR_splat_compose(list, GROUND, px.data() + (H - 1) * W, -W, W, H, threads);
    else
        FR_splat_compose(list, GROUND, px.data(), W, W, H, threads);
    return px;
}

TEST(Splat, APieceCoversThePixelCentresInsideItAndReadsTheNearestTexel)
{
    const FR_splat_image img = sprite();
    FR_splat_list list;
    // The sprite over 8 x 8 pixels from (2, 1): two pixels a texel. Only the
    // part from x 4 to 10 and y 3.4 to 7.6 is drawn: rows 3..7 (centres 3.5
    // to 7.5), columns 4..9.
    list.pieces.push_back(FR_splat_piece{&img, 2.0f, 1.0f, 8.0f, 8.0f, 4.0f, 3.4f, 10.0f, 7.6f, WHITE, 0.0f});
    const std::vector<Color> px = lay(list, 1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Color c = px[y * W + x];
            const bool inside = x >= 4 && x < 10 && y >= 3 && y < 8;
            if (!inside) {
                EXPECT_EQ(c.r, GROUND.r) << x << "," << y;
                continue;
            }
            const int tx = (x - 2) / 2, ty = (y - 1) / 2;
            if (tx == 3 && ty == 3) continue;  // the see-through texel, blended (below)
            EXPECT_EQ(c.r, 16 * tx + 1) << x << "," << y;
            EXPECT_EQ(c.g, 16 * ty + 1) << x << "," << y;
            EXPECT_EQ(c.a, 255);
        }
}

TEST(Splat, TintFogAndBlendAsTheBlenderWorksThemOut)
{
    const FR_splat_image img = sprite();
    struct Case {
        Color tint;
        float fog;
        Color texel_at;  // which texel: x, y in r, g
        Color want;
    } cases[] = {
        // Opaque texel (1, 0), white tint, no fog: the texel itself.
        {WHITE, 0.0f, {1, 0, 0, 0}, {17, 1, 200, 255}},
        // Tint halves red: 17·128/255 = 8.5, rounded 9; green 1·255/255.
        {Color{128, 255, 255, 255}, 0.0f, {1, 0, 0, 0}, {9, 1, 200, 255}},
        // Fog a quarter toward (100, 100, 100): 17·0.75 + 25 = 37.75.
        {WHITE, 0.25f, {1, 0, 0, 0}, {38, 26, 175, 255}},
        // Half see-through texel (3, 3) over the ground: 49·128/255 + 10·127/255.
        {WHITE, 0.0f, {3, 3, 0, 0}, {30, 35, 115, 255}},
        // A tint at half alpha over the ground: 17 at 128 over 10.
        {Color{255, 255, 255, 128}, 0.0f, {1, 0, 0, 0}, {14, 11, 115, 255}},
    };
    for (const Case& c : cases) {
        FR_splat_list list;
        list.fog_color = Color{100, 100, 100, 255};
        // One pixel: the texel's own square of a 4 x 4 sprite over 4 x 4 pixels.
        const float x = c.texel_at.r, y = c.texel_at.g;
        list.pieces.push_back(FR_splat_piece{&img, 0.0f, 0.0f, 4.0f, 4.0f, x, y, x + 1.0f, y + 1.0f, c.tint, c.fog});
        const Color got = lay(list, 1)[static_cast<int>(y) * W + static_cast<int>(x)];
        EXPECT_NEAR(got.r, c.want.r, 1) << "tint " << int(c.tint.r) << " fog " << c.fog;
        EXPECT_NEAR(got.g, c.want.g, 1) << "tint " << int(c.tint.r) << " fog " << c.fog;
        EXPECT_NEAR(got.b, c.want.b, 1) << "tint " << int(c.tint.r) << " fog " << c.fog;
    }
}

TEST(Splat, LaterPiecesLieOverEarlierOnesWhateverTheWorkersAndRowOrder)
{
    const FR_splat_image img = sprite();
    FR_splat_list list;
    list.fog_color = Color{0, 0, 90, 255};
    for (int k = 0; k < 40; ++k) {
        const float x = static_cast<float>(k % 7) * 1.7f - 3.0f, y = static_cast<float>(k % 5) * 2.3f - 2.0f;
        list.pieces.push_back(FR_splat_piece{&img, x, y, 7.5f, 7.5f, x, y, x + 7.5f, y + 7.5f,
                                             Color{255, static_cast<unsigned char>(40 * (k % 6)), 255,
                                                   static_cast<unsigned char>(k % 3 == 0 ? 160 : 255)},
                                             0.1f * static_cast<float>(k % 4)});
    }
    const std::vector<Color> one = lay(list, 1);
    const std::vector<Color> many = lay(list, 4);
    std::vector<Color> flipped = lay(list, 3, true);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Color a = one[y * W + x], b = many[y * W + x], c = flipped[(H - 1 - y) * W + x];
            EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << x << "," << y;
            EXPECT_TRUE(a.r == c.r && a.g == c.g && a.b == c.b && a.a == c.a) << x << "," << y;
        }
    // The last piece is opaque where its texels are: it shows as itself.
    const FR_splat_piece& last = list.pieces.back();
    const Color top = one[static_cast<int>(last.y0 + 1.0f) * W + static_cast<int>(last.x0 + 1.0f)];
    EXPECT_NE(top.r, GROUND.r);
}

// Laid over nothing, a part of the picture at a time, and then put over the
// ground with the premultiplied blend, the pieces give the picture laid over
// the ground outright; where no piece reaches, nothing is covered.
TEST(Splat, LaidOverNothingAPartAtATimeItIsThePictureLaidOverTheGround)
{
    const FR_splat_image img = sprite();
    FR_splat_list list;
    for (int k = 0; k < 12; ++k) {
        const float x = static_cast<float>(k % 4) * 2.6f - 1.0f, y = static_cast<float>(k % 3) * 2.1f;
        list.pieces.push_back(FR_splat_piece{&img, x, y, 5.0f, 5.0f, x, y, x + 5.0f, y + 5.0f,
                                             Color{255, 255, static_cast<unsigned char>(60 * (k % 5)),
                                                   static_cast<unsigned char>(k % 2 == 0 ? 100 : 255)},
                                             0.0f});
    }
    const std::vector<Color> whole = lay(list, 1);
    // The picture from x 3 and y 2 on, 11 x 9 pixels, in a buffer of its own.
    constexpr int left = 3, top = 2, w = 11, h = 9;
    for (int threads : {1, 3}) {
        std::vector<Color> part(w * h, Color{7, 7, 7, 7});
        FR_splat_compose_clear(list, part.data(), w, left, top, w, h, threads);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color p = part[y * w + x], want = whole[(top + y) * W + left + x];
                const int rest = 255 - p.a;
                const int r = p.r + (GROUND.r * rest + 127) / 255, g = p.g + (GROUND.g * rest + 127) / 255,
                          b = p.b + (GROUND.b * rest + 127) / 255;
                EXPECT_NEAR(r, want.r, 1) << x << "," << y << " on " << threads;
                EXPECT_NEAR(g, want.g, 1) << x << "," << y << " on " << threads;
                EXPECT_NEAR(b, want.b, 1) << x << "," << y << " on " << threads;
                EXPECT_LE(p.r, p.a);  // premultiplied
            }
        // Row 8 of the picture (the part's last) lies below every piece.
        for (int x = 0; x < w; ++x) EXPECT_EQ(part[(h - 1) * w + x].a, 0) << x;
        EXPECT_EQ(part[0].a, 255);  // an opaque texel of the first pieces
    }
}

// The pixels are laid eight at a time where the processor can, one at a
// time elsewhere: the two give the same picture to the byte, over the ground
// and over nothing, for pieces of every kind: see-through and faded ones,
// fogged ones, pieces cut out of their quads, quads whose texture repeats,
// pieces narrower than eight pixels and pieces across several words of 64.
TEST(Splat, EightPixelsAtATimeLayTheSamePictureAsOneAtATime)
{
    FR_splat_image img;
    img.width = 13;
    img.height = 9;
    for (int i = 0; i < img.width * img.height; ++i) {
        const unsigned char a = i % 5 == 0 ? 0 : i % 5 == 1 ? 90 : i % 7 == 0 ? 254 : 255;
        img.pixels.push_back(Color{static_cast<unsigned char>(37 * i), static_cast<unsigned char>(91 * i + 5),
                                   static_cast<unsigned char>(13 * i + 200), a});
    }
    FR_splat_list list;
    list.fog_color = Color{20, 82, 172, 255};
    uint32_t seed = 12345;
    const auto next = [&](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    constexpr int w = 300, h = 70;
    for (int k = 0; k < 400; ++k) {
        const float x = static_cast<float>(next(w + 40) - 20) + next(256) / 256.0f;
        const float y = static_cast<float>(next(h + 20) - 10) + next(256) / 256.0f;
        const float qw = static_cast<float>(2 + next(k % 10 == 0 ? 200 : 30)), qh = static_cast<float>(2 + next(25));
        // Now and then the part drawn reaches past the quad, where the texture repeats.
        const float over = k % 9 == 0 ? static_cast<float>(next(20)) : 0.0f;
        const float cut = k % 4 == 0 ? qw / 3.0f : 0.0f;
        list.pieces.push_back(FR_splat_piece{&img, x, y, qw, qh, x + cut - over, y, x + qw + over, y + qh + over,
                                             Color{static_cast<unsigned char>(next(256)),
                                                   static_cast<unsigned char>(next(256)),
                                                   static_cast<unsigned char>(next(256)),
                                                   static_cast<unsigned char>(k % 3 == 0 ? 40 + next(200) : 255)},
                                             k % 5 == 0 ? next(100) / 100.0f : 0.0f});
    }
    std::vector<Color> laid[2][2];
    for (int vectors = 0; vectors < 2; ++vectors) {
        FR_splat_vectors = vectors == 1;
        laid[vectors][0].assign(w * h, Color{1, 2, 3, 4});
        laid[vectors][1].assign(w * h, Color{1, 2, 3, 4});
        FR_splat_compose(list, GROUND, laid[vectors][0].data(), w, w, h, 2);
        FR_splat_compose_clear(list, laid[vectors][1].data(), w, 5, 3, w, h, 3);
    }
    FR_splat_vectors = true;
    for (int ground = 0; ground < 2; ++ground) {
        int differ = 0;
        for (int i = 0; i < w * h; ++i) {
            const Color a = laid[0][ground][i], b = laid[1][ground][i];
            if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ++differ;
        }
        EXPECT_EQ(differ, 0) << (ground == 0 ? "over the ground" : "over nothing");
    }
    // The pieces cover much of the picture, in many shades.
    int clear = 0;
    for (const Color& c : laid[1][1]) clear += c.a == 0;
    EXPECT_LT(clear, w * h / 2);
}

}  // namespace
