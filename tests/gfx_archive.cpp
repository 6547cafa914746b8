// Every entry of the built archive decodes as its kind, pictures with the
// sizes the show's drawing code relies on, music at least as long as it plays.
#include <cstring>
#include <fstream>

#include "gfx_support.h"
#include "support.h"
#include "stack_catalogue.h"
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

// Music that must play at least this long, in seconds.
const std::pair<int, double> music_minimum[] = {
    {STACK_TEST_TONE, 3},    {STACK_MUSIC_01_01, 28}, {STACK_MUSIC_03_01, 34}, {STACK_MUSIC_04_01, 16},
    {STACK_MUSIC_05_01, 30}, {STACK_MUSIC_06_01, 25}, {STACK_MUSIC_07_01, 58}, {STACK_MUSIC_08_01, 20},
    {STACK_MUSIC_10_01, 56}, {STACK_MUSIC_12_01, 65}, {STACK_MUSIC_14_01, 91}, {STACK_MUSIC_15_01, 30},
};

// Every picture decodes, with the size the generator's catalogue gives it
// (the rectangles the show's drawing code reads), and every catalogue row is
// a picture.
TEST(ArchiveEntries, PicturesDecodeWithTheirCatalogueSizes)
{
    for (const StackPictureSize& size : stack_picture_sizes) {
        ASSERT_GE(size.entry, 0);
        ASSERT_LT(size.entry, STACK_ENTRIES);
        EXPECT_TRUE(ends_with(stack_manifest[size.entry], ".png")) << stack_manifest[size.entry];
    }
    for (int slot = 0; slot < STACK_ENTRIES; ++slot) {
        if (!ends_with(stack_manifest[slot], ".png")) continue;
        SCOPED_TRACE(stack_manifest[slot]);
        const auto bytes = entry_bytes(slot);
        Image img = LoadImageFromMemory(".png", bytes.data(), static_cast<int>(bytes.size()));
        ASSERT_TRUE(IsImageValid(img));
        const StackPictureSize* size = nullptr;
        for (const StackPictureSize& s : stack_picture_sizes)
            if (s.entry == slot) size = &s;
        ASSERT_NE(size, nullptr) << "a picture without a catalogue size";
        EXPECT_GE(img.width, size->min_w);
        EXPECT_LE(img.width, size->max_w);
        EXPECT_GE(img.height, size->min_h);
        EXPECT_LE(img.height, size->max_h);
        UnloadImage(img);
    }
}

TEST(ArchiveEntries, SoundsDecodeAndMusicIsLongEnough)
{
    for (int slot = 0; slot < STACK_ENTRIES; ++slot) {
        const bool mp3 = ends_with(stack_manifest[slot], ".mp3");
        const bool wav = ends_with(stack_manifest[slot], ".wav");
        if (!mp3 && !wav) continue;
        SCOPED_TRACE(stack_manifest[slot]);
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
