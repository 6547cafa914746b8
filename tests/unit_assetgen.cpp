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
    ASSERT_EQ(manifest_size, 126);
    EXPECT_EQ(stack_offsets[0], 0);
    for (int i = 0; i < STACK_ENTRIES; ++i)
        EXPECT_LT(stack_offsets[i], stack_offsets[i + 1]) << "entry " << i << " (" << stack_manifest[i] << ")";
    EXPECT_EQ(static_cast<uintmax_t>(stack_offsets[STACK_ENTRIES]), std::filesystem::file_size(archive_path));
    EXPECT_STREQ(stack_manifest[0], "3x_square.png");
    EXPECT_STREQ(stack_manifest[65], "t_vbar.png");
    EXPECT_STREQ(stack_manifest[66], "test_tone.mp3");
    EXPECT_STREQ(stack_manifest[117], "music_14_01.mp3");
    EXPECT_STREQ(stack_manifest[125], "intro_4.wav");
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
