// The fighting game's settings file "zorb.cfg": 32 bytes, eight native fields.
#include <cmath>
#include <cstring>
#include <limits>

#include <sys/stat.h>

#include "support.h"

namespace {

// The values the entry into the fighting game sets before reading the file.
void set_defaults()
{
    // These values have to agree with the defaults in the load test's table, which expects them
    // wherever the file holds no usable value.
    demo_vars.zorb_lives = 3;
    demo_vars.zorb_damage = 4;
    demo_vars.zorb_input[0] = 2;
    demo_vars.zorb_input[1] = 4;
    demo_vars.zorb_input[2] = 4;
    demo_vars.zorb_last_level = 0;
    demo_vars.zorb_music = 1.0f;
    demo_vars.zorb_sfx = 1.0f;
}

// A file's fields in file order.
struct FileFields {
    // Eight 4-byte fields leave no padding, so two of these structs can be compared byte by byte
    // in the round-trip test.
    int lives, damage;
    float sfx, music;
    int last_level, in0, in1, in2;
};

std::string bytes_of(const FileFields& f)
{
    // Each field has a fixed offset, a multiple of 4, and is copied in the machine's own byte
    // order. Moving one changes the file format the tests hold the game to.
    std::string b(32, '\0');
    memcpy(&b[0], &f.lives, 4);
    memcpy(&b[4], &f.damage, 4);
    memcpy(&b[8], &f.sfx, 4);
    memcpy(&b[12], &f.music, 4);
    memcpy(&b[16], &f.last_level, 4);
    memcpy(&b[20], &f.in0, 4);
    memcpy(&b[24], &f.in1, 4);
    memcpy(&b[28], &f.in2, 4);
    return b;
}

FileFields loaded()
{
    const PR_demo_struct& d = demo_vars;
    // Initialised by position, so the order must follow the struct: sound comes before music, and
    // the last level before the inputs.
    return {d.zorb_lives, d.zorb_damage, d.zorb_sfx, d.zorb_music, d.zorb_last_level,
            d.zorb_input[0], d.zorb_input[1], d.zorb_input[2]};
}

// Files beside the settings file other than the settings file itself.
std::vector<std::string> strays(const std::filesystem::path& dir, const std::string& keep)
{
    // Collects names only, so a temporary file left by a save shows up whatever it is called.
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string() != keep) out.push_back(e.path().filename().string());
    return out;
}

class ZorbConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folder.
        // The folder is removed first in case an earlier run with the same id left one behind.
        dir_ = std::filesystem::temp_directory_path() / ("telemurk_cfg_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "zorb.cfg").string();
        // Points into path_, so path_ must not be changed while a test runs.
        PR_zorb_config_path = path_.c_str();
        set_defaults();
    }
    void TearDown() override
    {
        // Put back to the literal before path_ is destroyed, because the global would otherwise
        // point at freed memory.
        PR_zorb_config_path = "zorb.cfg";
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& bytes)
    {
        // Replaces the whole file. The stream is a temporary, so it is flushed and closed by the
        // end of this statement, before the game code opens the file.
        std::ofstream(path_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read() const
    {
        std::ifstream in(path_, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(ZorbConfig, LoadKeepsEveryFieldInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const FileFields defaults = {3, 4, 1.0f, 1.0f, 0, 2, 4, 4};
    const std::string good = bytes_of({2, 5, 0.25f, 0.5f, 1, 0, 1, 3});
    struct Case {
        const char* what;
        bool present;
        std::string bytes;
        FileFields want;
        int mended;  // settings the file did not hold whole, in range and as numbers
    };
    // The too-high and too-low rows show the bounds: 1 to 5 for lives and damage, 0 to 1 for both
    // levels and the last level, 0 to 4 for the inputs. Values that are not finite go to the
    // default and not to the nearest bound, so minus infinity gives 1.0. A file cut at 10 bytes
    // holds two whole fields and half of the third, so 6 are mended.
    const Case cases[] = {
        {"no file", false, "", defaults, 0},
        {"in range", true, good, {2, 5, 0.25f, 0.5f, 1, 0, 1, 3}, 0},
        {"too high", true, bytes_of({9, 7, 1.5f, 3.0f, 2, 7, 5, 99}), {5, 5, 1.0f, 1.0f, 1, 4, 4, 4}, 8},
        {"too low", true, bytes_of({0, -4, -0.2f, -1.0f, -1, -1, -7, -99}), {1, 1, 0.0f, 0.0f, 0, 0, 0, 0}, 8},
        {"not a number, infinite", true, bytes_of({2, 2, nan, -inf, 0, 1, 1, 1}), {2, 2, 1.0f, 1.0f, 0, 1, 1, 1}, 2},
        {"empty file", true, "", defaults, 8},
        {"ends inside the sound level", true, good.substr(0, 10), {2, 5, 1.0f, 1.0f, 0, 2, 4, 4}, 6},
        {"ends after the last level", true, good.substr(0, 20), {2, 5, 0.25f, 0.5f, 1, 2, 4, 4}, 3},
        {"longer than 32 bytes", true, good + "trailing bytes", {2, 5, 0.25f, 0.5f, 1, 0, 1, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        // Removed for each case, so the one without a file does not find its predecessor's.
        std::filesystem::remove(path_);
        if (c.present) write(c.bytes);
        // Settings the file lacks keep what is in memory, so the previous case's values must be
        // replaced before loading.
        set_defaults();
        PR_load_zorb_config();
        const FileFields got = loaded();
        EXPECT_EQ(got.lives, c.want.lives);
        EXPECT_EQ(got.damage, c.want.damage);
        EXPECT_EQ(got.sfx, c.want.sfx);
        EXPECT_EQ(got.music, c.want.music);
        EXPECT_EQ(got.last_level, c.want.last_level);
        EXPECT_EQ(got.in0, c.want.in0);
        EXPECT_EQ(got.in1, c.want.in1);
        EXPECT_EQ(got.in2, c.want.in2);
        const auto lines = capture.lines();
        if (c.present) {
            // A damaged file is named, with how many of its settings were mended.
            if (c.mended == 0) {
                EXPECT_TRUE(lines.empty()) << capture.text();
            } else {
                ASSERT_EQ(lines.size(), 1u) << capture.text();
                // The damage warning gives the full path, while the one for a missing file uses
                // the fixed name zorb.cfg.
                EXPECT_EQ(lines[0], "[ WARNING ] : " + path_ + " is damaged: " + std::to_string(c.mended) +
                                        " of its 8 settings were missing or out of range and were set within bounds");
            }
            EXPECT_EQ(read(), c.bytes) << "loading never rewrites the file";
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "[ WARNING ] : Cannot locate zorb.cfg. Using default settings");
        }
    }
}

TEST_F(ZorbConfig, SaveWritesTheFileLayoutAndRoundTripsBitForBit)
{
    demo_vars.zorb_lives = 1;
    demo_vars.zorb_damage = 5;
    demo_vars.zorb_input[0] = 0;
    demo_vars.zorb_input[1] = 3;
    demo_vars.zorb_input[2] = 4;
    demo_vars.zorb_last_level = 1;
    demo_vars.zorb_music = 0.1f;  // not exact in binary: must come back as the same bits
    // The very next float above 0.7f. Storing the level as rounded text could lose this last bit.
    demo_vars.zorb_sfx = std::nextafter(0.7f, 1.0f);
    const FileFields saved = loaded();
    {
        LogCapture capture;
        PR_save_zorb_config();
        EXPECT_TRUE(capture.lines().empty()) << capture.text();
    }
    EXPECT_EQ(read(), bytes_of(saved)) << "32 bytes: lives, damage, sound, music, last level, three inputs";
    EXPECT_TRUE(strays(dir_, "zorb.cfg").empty()) << "the temporary file was renamed into place";

    // Overwrites the saved values in memory, so a match below can only come from the file.
    set_defaults();
    PR_load_zorb_config();
    const FileFields back = loaded();
    // Compares bits, which is stricter than comparing the floats as numbers.
    EXPECT_EQ(memcmp(&back, &saved, sizeof back), 0);
}

TEST_F(ZorbConfig, AFailedSaveWarnsAndKeepsTheOldFile)
{
    const std::string old = bytes_of({2, 2, 0.5f, 0.5f, 0, 1, 1, 1});
    write(old);
    // Makes memory differ from the file, so an overwritten file would show.
    demo_vars.zorb_lives = 5;
    LogCapture capture;

    // The temporary file cannot be made: the folder does not exist.
    const std::string elsewhere = (dir_ / "gone" / "zorb.cfg").string();
    PR_zorb_config_path = elsewhere.c_str();
    ::testing::internal::CaptureStderr();
    PR_save_zorb_config();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Restored before the second half, which needs the fixture's own path again.
    PR_zorb_config_path = path_.c_str();
    // Said on stderr too: a folder the settings cannot be saved in may hold no log either.
    EXPECT_EQ(err, "telemurk: cannot save the game's settings to \"" + elsewhere +
                       "\": No such file or directory; the file is left as it was\n");
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[ WARNING ] : Can't open zorb.cfg. Changes will not be saved");
    EXPECT_EQ(read(), old);
    EXPECT_EQ(demo_vars.zorb_lives, 5) << "the game goes on with the values in memory";

    // The file itself cannot be replaced: a folder stands where it should be.
    std::filesystem::remove(path_);
    // The folder is given content because a file cannot be renamed over a directory. The save gets
    // as far as its temporary file and then has to clean it up.
    std::filesystem::create_directories(path_ + "/inside");
    PR_save_zorb_config();
    // The capture has been running since before the first save, so this total is one warning from
    // each failure.
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_TRUE(std::filesystem::is_directory(path_ + "/inside"));
    EXPECT_TRUE(strays(dir_, "zorb.cfg").empty()) << "no temporary file is left behind";
}

TEST_F(ZorbConfig, SaveFollowsNoLinkPlacedAtATemporaryName)
{
    // Links at the names a save might write through first: the old fixed
    // temporary name, and the file name with a suffix.
    const std::filesystem::path victim = dir_ / "victim";
    std::ofstream(victim) << "keep me";
    for (const char* suffix : {".tmp", ".XXXXXX", ".new"})
        std::filesystem::create_symlink(victim, path_ + suffix);
    demo_vars.zorb_lives = 2;
    LogCapture capture;
    PR_save_zorb_config();
    EXPECT_TRUE(capture.lines().empty()) << capture.text();
    std::ifstream in(victim);
    // Had the save opened one of the links for writing, this text would have been replaced by the
    // 32 bytes of settings.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(path_)) << "the settings file is a file of its own";
    // The save still has to succeed with those names taken, so the complete file must be there.
    EXPECT_EQ(read().size(), 32u);
    EXPECT_EQ(strays(dir_, "zorb.cfg").size(), 4u) << "the victim and the three links, nothing else";
}

TEST_F(ZorbConfig, ANamedPipeInPlaceOfTheFileIsNotWaitedOn)
{
    // A pipe with no writer: a plain blocking open for reading would hang the test here.
    ASSERT_EQ(mkfifo(path_.c_str(), 0644), 0);
    LogCapture capture;
    PR_load_zorb_config();  // would wait for a writer forever if opened plainly
    const FileFields got = loaded();
    // The values from SetUp are still in place, so nothing was taken from the pipe.
    EXPECT_EQ(got.lives, 3);
    EXPECT_EQ(got.damage, 4);
    const std::string text = capture.text();
    // Two messages are expected: the reason for refusing the pipe, then the usual warning for a
    // missing file, since loading carries on as if there were none.
    EXPECT_NE(text.find("Not reading " + path_ + ": a named pipe"), std::string::npos) << text;
    EXPECT_NE(text.find("[ WARNING ] : Cannot locate zorb.cfg. Using default settings"), std::string::npos) << text;
}

}  // namespace
