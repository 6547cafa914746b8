// Every entry of the built archive decodes as its kind, with the sizes the
// show's drawing code relies on and, for fonts, a glyph for every character
// from the space to the tilde.
#include <cstring>
#include <fstream>

#include "gfx_support.h"
#include "support.h"
#include "stack_offsets.h"

namespace {

std::vector<unsigned char> entry_bytes(int slot)
{
    std::vector<unsigned char> out = archive_entry(slot);
    EXPECT_FALSE(out.empty()) << "entry " << slot;
    return out;
}

bool ends_with(const char* s, const char* tail)
{
    const size_t a = strlen(s), b = strlen(tail);
    return a >= b && strcmp(s + a - b, tail) == 0;
}

enum Rule { EXACT, AT_LEAST, AT_MOST, WIDTH_EXACT, SQUARE };
struct SizeRule {
    int slot;
    Rule rule;
    int w, h;  // for WIDTH_EXACT, h is the least height
};

const SizeRule size_rules[] = {
    {2, EXACT, 571, 7},         // "5x_tv.png": one row of 5x5 glyphs 32..126
    {12, AT_LEAST, 241, 105},   // "i_scrolly_font.png"
    {13, EXACT, 8, 8},          // "i_water.png"
    {14, AT_LEAST, 128, 48},    // "t_16x.png"
    {15, AT_LEAST, 1600, 64},   // "t_32x.png": cells up to column 49
    {16, AT_LEAST, 336, 48},    // "t_48x.png": icons 0..6
    {17, AT_LEAST, 960, 128},   // "t_64x.png"
    {18, EXACT, 256, 512},      // "t_answers.png"
    {20, EXACT, 64, 32},        // "t_box_tex.png"
    {21, AT_LEAST, 700, 128},   // "t_brush.png"
    {23, EXACT, 256, 128},      // "t_clouds.png"
    {24, EXACT, 128, 256},      // "t_dagon.png"
    {25, EXACT, 256, 128},      // "t_desert.png"
    {26, AT_LEAST, 384, 168},   // "t_faces.png"
    {27, EXACT, 214, 120},      // "t_geo_podium.png"
    {28, EXACT, 214, 120},      // "t_geo_stage.png"
    {29, AT_LEAST, 284, 54},    // "t_geo_title.png"
    {30, EXACT, 512, 512},      // "t_grass.png"
    {34, EXACT, 80, 16},        // "t_leaves.png"
    {38, EXACT, 256, 64},       // "t_meow.png"
    {39, AT_MOST, 640, 100000}, // "t_mofo.png"
    {42, AT_LEAST, 969, 91},    // "t_glim_band.png"
    {43, WIDTH_EXACT, 289, 111},// "t_glim_retro.png"
    {44, WIDTH_EXACT, 512, 1},  // "t_platform_l.png"
    {45, WIDTH_EXACT, 128, 1},  // "t_platform_s.png"
    {47, AT_MOST, 640, 100000}, // "t_pythagoras.png"
    {49, AT_MOST, 580, 250},    // "t_vexpo.png"
    {50, EXACT, 512, 512},      // "t_vexpo_logo.png"
    {54, EXACT, 512, 512},      // "t_shoreline.png"
    {56, EXACT, 32, 32},        // "t_smoke.png"
    {58, EXACT, 64, 64},        // "t_star.png"
    {60, SQUARE, 0, 0},         // "t_summon.png"
    {64, AT_MOST, 640, 100000}, // "t_upinthis.png"
    {65, EXACT, 16, 128},       // "t_vbar.png"
};

// Entries the show loads as bitmap fonts.
const int font_slots[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// Music that must play at least this long, in seconds.
const std::pair<int, double> music_minimum[] = {
    {66, 3}, {105, 28}, {108, 34}, {109, 16}, {110, 30}, {111, 25}, {112, 58},
    {113, 20}, {114, 56}, {116, 65}, {117, 91}, {118, 30},
};

TEST(ArchiveEntries, PicturesDecodeWithTheirSizes)
{
    for (int slot = 0; slot < STACK_ENTRIES; ++slot) {
        if (!ends_with(stack_manifest[slot], ".png")) continue;
        SCOPED_TRACE(std::to_string(slot) + " " + stack_manifest[slot]);
        const auto bytes = entry_bytes(slot);
        Image img = LoadImageFromMemory(".png", bytes.data(), static_cast<int>(bytes.size()));
        ASSERT_TRUE(IsImageValid(img));
        for (const SizeRule& r : size_rules) {
            if (r.slot != slot) continue;
            switch (r.rule) {
            case EXACT:
                EXPECT_EQ(img.width, r.w);
                EXPECT_EQ(img.height, r.h);
                break;
            case AT_LEAST:
                EXPECT_GE(img.width, r.w);
                EXPECT_GE(img.height, r.h);
                break;
            case AT_MOST:
                EXPECT_LE(img.width, r.w);
                EXPECT_LE(img.height, r.h);
                break;
            case WIDTH_EXACT:
                EXPECT_EQ(img.width, r.w);
                EXPECT_GE(img.height, r.h);
                break;
            case SQUARE:
                EXPECT_EQ(img.width, img.height);
                break;
            }
        }
        UnloadImage(img);
    }
}

TEST(ArchiveEntries, FontSheetsHoldTheWholePrintableRange)
{
    const Font fallback = GetFontDefault();
    for (int slot : font_slots) {
        SCOPED_TRACE(std::to_string(slot) + " " + stack_manifest[slot]);
        const auto bytes = entry_bytes(slot);
        Image img = LoadImageFromMemory(".png", bytes.data(), static_cast<int>(bytes.size()));
        ASSERT_TRUE(IsImageValid(img));
        Font font = LoadFontFromImage(img, Color{255, 0, 255, 255}, 32);
        UnloadImage(img);
        ASSERT_NE(font.texture.id, fallback.texture.id) << "not a font sheet: raylib fell back to its own font";
        EXPECT_EQ(font.glyphCount, 95);
        EXPECT_GT(font.baseSize, 0);
        if (font.glyphCount > 0) {
            EXPECT_EQ(font.glyphs[0].value, 32);
        }
        UnloadFont(font);
    }
}

TEST(ArchiveEntries, SoundsDecodeAndMusicIsLongEnough)
{
    for (int slot = 0; slot < STACK_ENTRIES; ++slot) {
        const bool mp3 = ends_with(stack_manifest[slot], ".mp3");
        const bool wav = ends_with(stack_manifest[slot], ".wav");
        if (!mp3 && !wav) continue;
        SCOPED_TRACE(std::to_string(slot) + " " + stack_manifest[slot]);
        const auto bytes = entry_bytes(slot);
        Wave wave = LoadWaveFromMemory(mp3 ? ".mp3" : ".wav", bytes.data(), static_cast<int>(bytes.size()));
        ASSERT_TRUE(IsWaveValid(wave));
        if (mp3) {
            EXPECT_EQ(wave.sampleRate, 44100u);
        } else {
            EXPECT_EQ(wave.sampleSize, 16u);
        }
        const double seconds = static_cast<double>(wave.frameCount) / wave.sampleRate;
        EXPECT_GT(seconds, 0.05);
        for (const auto& [music_slot, least] : music_minimum) {
            if (music_slot == slot) {
                EXPECT_GE(seconds, least);
            }
        }
        UnloadWave(wave);
    }
}

}  // namespace
