// The packed archive against the offset table compiled into the program, and
// the generator's output from run to run.
#include <cstdlib>

#include "stack_offsets.h"
#include "support.h"

namespace {

std::string slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::filesystem::path archive_path = test_data_dir() / "stacker.sll";

TEST(Archive, OffsetTableMatchesTheFile)
{
    ASSERT_EQ(manifest_size, STACK_ENTRIES);
    EXPECT_EQ(stack_offsets[0], 0);
    for (int i = 0; i < STACK_ENTRIES; ++i)
        EXPECT_LT(stack_offsets[i], stack_offsets[i + 1]) << "entry " << i << " (" << stack_manifest[i] << ")";
    EXPECT_EQ(static_cast<uintmax_t>(stack_offsets[STACK_ENTRIES]), std::filesystem::file_size(archive_path));
}

// Each entry's constant is its file name made into a C name; the archive
// begins with the first picture and ends with the last introduction sound.
TEST(Archive, EntryConstantsNameTheirFiles)
{
    EXPECT_EQ(STACK_3X_SQUARE, 0);
    EXPECT_EQ(STACK_INTRO_4, STACK_ENTRIES - 1);
    const std::pair<int, const char*> named[] = {
        {STACK_3X_SQUARE, "3x_square.png"},    {STACK_16X_45_ANGLE, "16x_45_angle.png"},
        {STACK_T_VBAR, "t_vbar.png"},          {STACK_TEST_TONE, "test_tone.mp3"},
        {STACK_DIALOG_07_01, "dialog_07_01.mp3"}, {STACK_MUSIC_14_01, "music_14_01.mp3"},
        {STACK_8, "8.wav"},                    {STACK_081, "081.wav"},
        {STACK_INTRO_4, "intro_4.wav"},
    };
    for (const auto& [entry, file] : named) {
        ASSERT_GE(entry, 0);
        ASSERT_LT(entry, STACK_ENTRIES);
        EXPECT_STREQ(stack_manifest[entry], file);
    }
}

// A few entries of every kind made again by a separate run of the generator
// come out byte for byte as packed.
TEST(Archive, GeneratorRepeatsItselfExactly)
{
    const std::vector<std::string> names = {"5x_tv.png", "f_tv_01.png", "t_32x.png", "i_water.png",
                                            "t_desert.png", "bubble_pop.mp3", "dialog_02_01.mp3",
                                            "music_02_01.mp3", "intro_1.wav"};
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ",") + n;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("telemurk_dump_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string cmd = std::string("\"") + TELEMURK_ASSETGEN + "\" --dump \"" + dir.string() + "\" --only " + list;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    for (const std::string& n : names) {
        const std::vector<unsigned char> packed = archive_entry(n.c_str());
        ASSERT_FALSE(packed.empty()) << n;
        const std::string made = slurp(dir / n);
        EXPECT_TRUE(made == std::string(packed.begin(), packed.end())) << n << " differs from the packed entry";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
