// --video through the real program: the file ffmpeg writes holds the frames
// asked for, at 60 a second and 1280x720, with a sound track that is not
// silent and that is the same, sample for sample, when the run is repeated
// with the same seed. Without ffmpeg on the PATH the option stops at once.
// Needs a display (./test runs it under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "prog_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTimeLimitSeconds = 420;
constexpr int kFrames = 90;

std::string shell_output(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

bool have(const char* program)
{
    return system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string quoted(const fs::path& p)
{
    std::string q = "'";
    for (char c : p.string()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// One value of ffprobe's for the first stream of a kind ("v" or "a").
std::string probe(const fs::path& file, const char* stream, const char* entry)
{
    std::string v = shell_output("ffprobe -v error -select_streams " + std::string(stream) + ":0 -count_frames " +
                                 "-show_entries stream=" + entry + " -of default=nw=1:nk=1 " + quoted(file));
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
    return v;
}

class Video : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("telemurk_video_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(Video, WithoutFfmpegOnThePathTheOptionStopsAndNamesThePackage)
{
    prog::Scratch scratch("nopath");
    const fs::path empty = root_ / "empty_bin";
    fs::create_directories(empty);
    const char* saved = getenv("PATH");
    const std::string saved_path = saved ? saved : "";
    setenv("PATH", empty.c_str(), 1);
    const prog::Outcome o =
        prog::run_program(scratch.dir(), {"--seed", "1", "--video", (root_ / "x.mp4").string()}, kTimeLimitSeconds);
    setenv("PATH", saved_path.c_str(), 1);
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find("Debian package \"ffmpeg\""), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(root_ / "x.mp4"));
}

TEST_F(Video, AStageWithMusicBecomesAVideoWithItsSoundTheSameEachTime)
{
    if (!have("ffmpeg") || !have("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
    std::string pcm[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        prog::Scratch scratch("run" + std::to_string(run));
        // A name that looks like an option stays a file name.
        const fs::path file = root_ / ("-show " + std::to_string(run) + ".mp4");
        const prog::Outcome o = prog::run_program(
            scratch.dir(), {"--seed", "5", "--stage", "5", "--frames", std::to_string(kFrames), "--video", file.string()},
            kTimeLimitSeconds);
        ASSERT_EQ(o.status, 0) << o.err;
        ASSERT_TRUE(fs::exists(file)) << o.err;
        EXPECT_NE(o.err.find("wrote"), std::string::npos) << o.err;

        EXPECT_EQ(probe(file, "v", "codec_name"), "h264");
        EXPECT_EQ(probe(file, "v", "width"), "1280");
        EXPECT_EQ(probe(file, "v", "height"), "720");
        EXPECT_EQ(probe(file, "v", "r_frame_rate"), "60/1");
        EXPECT_EQ(probe(file, "v", "nb_read_frames"), std::to_string(kFrames));
        EXPECT_EQ(probe(file, "a", "codec_name"), "aac");
        EXPECT_EQ(probe(file, "a", "sample_rate"), "48000");
        EXPECT_EQ(probe(file, "a", "channels"), "2");

        // The scroller's music plays: well above silence.
        const std::string levels = shell_output("ffmpeg -hide_banner -nostdin -i " + quoted(file) +
                                                " -map 0:a -af volumedetect -f null - 2>&1");
        const size_t at = levels.find("mean_volume:");
        ASSERT_NE(at, std::string::npos) << levels;
        const double mean_db = std::strtod(levels.c_str() + at + 12, nullptr);
        EXPECT_GT(mean_db, -50.0) << levels;

        pcm[run] = shell_output("ffmpeg -v error -nostdin -i " + quoted(file) + " -map 0:a -f s16le -");
        EXPECT_GT(pcm[run].size(), static_cast<size_t>(kFrames) * 800 * 4 * 9 / 10);
    }
    EXPECT_TRUE(pcm[0] == pcm[1]) << "the same seed gives the same sound";
}

}  // namespace
