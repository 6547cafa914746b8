// A match recorded and played back by the real program: a player presses
// keys (xdotool, into the program's window) while the run records and saves
// frames; the replay, in another folder whose own zorb.cfg says otherwise,
// must draw the same frames, end at the same frame and leave that zorb.cfg
// alone. Needs a display (./test runs it under Xvfb).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "prog_support.h"

namespace fs = std::filesystem;
using prog::slurp;

namespace {

// Each run's limit: a loaded machine rendering in software needs minutes for one.
constexpr int kTimeLimitSeconds = 420;
// Past the boot, the countdown and "GO" into the fight, where the keys move player 1.
constexpr int kFrames = 721;
constexpr int kEvery = 60;

// Still running: not yet exited (the exit is left to be collected by prog::wait_program).
bool running(pid_t pid)
{
    siginfo_t info = {};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

std::string shell_output(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// The 32 bytes of zorb.cfg with these lives and damage, default levels and inputs.
std::string settings(int lives, int damage)
{
    std::string b(32, '\0');
    const int ints[] = {lives, damage};
    const float levels[] = {1.0f, 1.0f};
    const int rest[] = {0, 2, 4, 4};
    memcpy(&b[0], ints, 8);
    memcpy(&b[8], levels, 8);
    memcpy(&b[16], rest, 16);
    return b;
}

std::vector<std::string> names_in(const fs::path& dir)
{
    std::vector<std::string> names;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ReplayProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("telemurk_replay_" + std::to_string(getpid()));
        fs::remove_all(root_);
        for (const char* name : {"rec", "play", "idle"}) {
            fs::create_directories(root_ / name);
            for (const auto& e : fs::directory_iterator(TELEMURK_DATA_DIR)) {
                const std::string n = e.path().filename().string();
                if (n == "__LOG.txt" || n == "zorb.cfg") continue;
                fs::create_symlink(e.path(), root_ / name / n);
            }
        }
    }
    void TearDown() override { fs::remove_all(root_); }
    void put(const char* dir, const char* name, const std::string& bytes) const
    {
        std::ofstream(root_ / dir / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path root_;
};

TEST_F(ReplayProgram, ARecordedMatchPlaysBackFrameForFrame)
{
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is needed (scripts/setup.sh installs it)";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeLimitSeconds);
    // The recording's settings and the replaying player's differ: five lives against two.
    put("rec", "zorb.cfg", settings(5, 3));
    put("play", "zorb.cfg", settings(2, 5));
    put("idle", "zorb.cfg", settings(5, 3));
    const std::string every = std::to_string(kEvery), frames = std::to_string(kFrames);

    // The recording, with a player pressing keys into its window until it ends.
    const prog::Run rec = prog::start_program(root_ / "rec", {"zorb", "--stage", "14", "--windowed", "--seed", "7", "--record",
                                                    "match.replay", "--capture", "shots", "--every", every,
                                                    "--frames", frames});
    ASSERT_GT(rec.pid, 0);
    const std::string window =
        shell_output("timeout 60 xdotool search --sync --pid " + std::to_string(rec.pid) + " 2>/dev/null | head -n 1");
    const char* keys[] = {"Right", "i", "j", "Left", "k", "Up", "l", "Right", "j", "Down"};
    for (int n = 0; !window.empty() && running(rec.pid) && std::chrono::steady_clock::now() < deadline; ++n) {
        const std::string w = window.substr(0, window.find('\n')), k = keys[n % 10];
        std::system(("xdotool keydown --window " + w + " " + k + " 2>/dev/null").c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        std::system(("xdotool keyup --window " + w + " " + k + " 2>/dev/null").c_str());
    }
    const prog::Outcome recorded_run = prog::wait_program(rec, kTimeLimitSeconds);
    ASSERT_EQ(recorded_run.status, 0) << recorded_run.err;
    ASSERT_FALSE(window.empty()) << "the program's window was not found";

    const std::string replay = slurp(root_ / "rec/match.replay");
    std::istringstream lines(replay);
    std::string line;
    int pressed = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first, keys_word;
        words >> first >> keys_word;
        if (!first.empty() && first[0] >= '1' && first[0] <= '9' && keys_word != "0") ++pressed;
    }
    EXPECT_GT(pressed, 3) << "the presses reached the recording:\n" << replay;
    for (const char* piece : {"game zorb\n", "stage 14\n", "seed 7\n", "\nend 721\n"})
        EXPECT_NE(replay.find(piece), std::string::npos) << piece << " in\n" << replay;

    // The replay, in a folder with other settings, and a run with nobody pressing anything.
    fs::copy_file(root_ / "rec/match.replay", root_ / "play/match.replay");
    const prog::Outcome play = prog::run_program(
        root_ / "play", {"--replay", "match.replay", "--windowed", "--capture", "shots", "--every", every},
        kTimeLimitSeconds);
    ASSERT_EQ(play.status, 0) << play.err;
    const prog::Outcome idle = prog::run_program(root_ / "idle",
                                                 {"zorb", "--stage", "14", "--windowed", "--seed", "7", "--capture",
                                                  "shots", "--every", every, "--frames", frames},
                                                 kTimeLimitSeconds);
    ASSERT_EQ(idle.status, 0) << idle.err;

    const std::vector<std::string> recorded = names_in(root_ / "rec/shots");
    EXPECT_EQ(recorded.size(), static_cast<size_t>((kFrames - 1) / kEvery + 1));
    EXPECT_EQ(names_in(root_ / "play/shots"), recorded) << "the same frames, ending at the same frame";
    int differ_from_idle = 0;
    for (const std::string& name : recorded) {
        EXPECT_TRUE(slurp(root_ / "rec/shots" / name) == slurp(root_ / "play/shots" / name)) << name << " differs";
        differ_from_idle += slurp(root_ / "rec/shots" / name) != slurp(root_ / "idle/shots" / name);
    }
    EXPECT_GT(differ_from_idle, 0) << "the presses changed the match (else the comparison proves little)";

    const std::string log = slurp(root_ / "play/__LOG.txt");
    EXPECT_NE(log.find("[PROJECT] The replay ended after 721 of its 721 frames"), std::string::npos) << log;
    EXPECT_EQ(slurp(root_ / "play/zorb.cfg"), settings(2, 5)) << "the replay left the player's settings alone";
}

}  // namespace
