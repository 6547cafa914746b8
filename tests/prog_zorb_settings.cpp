// The game's settings file through the real program: what a first start
// writes, and what a damaged file comes back as. Each run is in a scratch copy
// of the runtime folder without a settings file of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "prog_support.h"

namespace fs = std::filesystem;
using prog::Scratch;
using prog::slurp;

namespace {

constexpr int kTimeLimitSeconds = 120;

// The file's eight native 4-byte fields: lives, damage, sound level, music
// level, last level, the three players' inputs.
struct Settings {
    int32_t lives, damage;
    float sfx, music;
    int32_t last_level;
    int32_t input[3];
};

std::string bytes_of(const Settings& s)
{
    std::string b(32, '\0');
    memcpy(&b[0], &s.lives, 4);
    memcpy(&b[4], &s.damage, 4);
    memcpy(&b[8], &s.sfx, 4);
    memcpy(&b[12], &s.music, 4);
    memcpy(&b[16], &s.last_level, 4);
    memcpy(&b[20], s.input, 12);
    return b;
}

std::string hex(const std::string& b)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : b) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

// What the title starts with when there is no file: three lives, damage 4,
// both levels full, player 1 on the first gamepad, the others the computer.
const Settings kDefaults = {3, 4, 1.0f, 1.0f, 0, {2, 4, 4}};

std::string run_shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// Waits until the log holds `line`, or the time is up.
bool wait_for_log(const fs::path& dir, const std::string& line, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (slurp(dir / "__LOG.txt").find(line) != std::string::npos) return true;
        usleep(100 * 1000);
    }
    return false;
}

void press(const std::string& window, const char* key)
{
    run_shell("xdotool keydown --window " + window + " " + key + " && sleep 0.15 && xdotool keyup --window " + window +
              " " + key + " && sleep 0.5");
}

// A first start with no file: the player goes from the title to START with
// the keyboard (Enter, down to the stage panel, right to START, Enter), which
// saves; closing the match saves again. Both times the file holds the
// defaults, byte for byte.
TEST(ZorbSettingsFile, FirstStartToStartSavesTheDefaults)
{
    if (run_shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    Scratch scratch("first_start");
    const fs::path cfg = scratch.dir() / "zorb.cfg";
    const prog::Run run = prog::start_program(scratch.dir(), {"zorb", "--windowed"});
    ASSERT_TRUE(wait_for_log(scratch.dir(), "Stage 16 begins", 60)) << "the title never began";
    std::string window = run_shell("xdotool search --sync --name TELEMURK | head -1");
    while (!window.empty() && (window.back() == '\n' || window.back() == '\r')) window.pop_back();
    ASSERT_FALSE(window.empty()) << "no window named TELEMURK";
    EXPECT_FALSE(fs::exists(cfg)) << "nothing saved before START";

    for (const char* key : {"Return", "Down", "Right", "Return"}) press(window, key);
    EXPECT_TRUE(wait_for_log(scratch.dir(), "Stage 14 begins", 30)) << "START did not lead to the match";
    EXPECT_EQ(hex(slurp(cfg)), hex(bytes_of(kDefaults))) << "the file START saved";

    press(window, "Escape");
    const prog::Outcome o = prog::wait_program(run, kTimeLimitSeconds);
    ASSERT_FALSE(o.timed_out);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(hex(slurp(cfg)), hex(bytes_of(kDefaults))) << "the file the end of the run saved";
}

// A file with every field out of range (and a level that is not a number)
// comes back from one run of the title with each field clamped, or, for the
// NaN, at its default.
TEST(ZorbSettingsFile, OutOfRangeValuesComeBackClamped)
{
    Scratch scratch("clamped");
    const Settings damaged = {99, 0, std::nanf(""), 7.5f, 3, {-1, 9, 4}};
    scratch.put("zorb.cfg", bytes_of(damaged));
    // The game alone: about a hundred frames of loading, the settling roll,
    // then the title, which reads the file; the normal end saves it.
    const prog::Outcome o =
        prog::run_program(scratch.dir(), {"zorb", "--windowed", "--fixed-step", "--frames", "260"}, kTimeLimitSeconds);
    ASSERT_FALSE(o.timed_out);
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_TRUE(slurp(scratch.dir() / "__LOG.txt").find("Stage 16 begins") != std::string::npos)
        << "the run ended before the title";
    const Settings clamped = {5, 1, 1.0f, 1.0f, 1, {0, 4, 4}};
    EXPECT_EQ(hex(slurp(scratch.dir() / "zorb.cfg")), hex(bytes_of(clamped)));
}

}  // namespace
