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

const std::filesystem::path archive_path = std::filesystem::path(TELEMURK_DATA_DIR) / "stacker.sll";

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

    const std::string archive = slurp(archive_path);
    for (const std::string& n : names) {
        int slot = -1;
        for (int i = 0; i < STACK_ENTRIES; ++i)
            if (n == stack_manifest[i]) slot = i;
        ASSERT_GE(slot, 0) << n;
        const std::string packed =
            archive.substr(static_cast<size_t>(stack_offsets[slot]),
                           static_cast<size_t>(stack_offsets[slot + 1] - stack_offsets[slot]));
        EXPECT_TRUE(slurp(dir / n) == packed) << n << " differs from the packed entry " << slot;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
