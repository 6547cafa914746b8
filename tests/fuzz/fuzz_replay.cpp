// Fuzzes the replay reader with the program's own header check, as --replay
// reads a file. A refusal names a line the text has; an accepted replay holds
// runs of at least one frame that add up to its frame count, a stage and
// settings the program can start from, and writing it out and reading that
// back gives the same replay and the same text.
#include <cstring>

#include "PROJECT.h"
#include "PR_REPLAY.h"
#include "fuzz_support.h"

namespace {

bool same_replay(const FR_replay_struct& a, const FR_replay_struct& b)
{
    if (a.seed != b.seed || a.header != b.header || a.frames != b.frames || a.runs.size() != b.runs.size())
        return false;
    for (size_t i = 0; i < a.runs.size(); ++i)
        if (a.runs[i].frames != b.runs[i].frames || !(a.runs[i].input == b.runs[i].input)) return false;
    return true;
}

// A replay as the recorder writes one.
std::string recorded_text(const PR_replay_setup_struct& setup, uint64_t seed)
{
    FR_replay_struct r{};
    r.seed = seed;
    r.header = PR_replay_header(setup);
    FR_replay_input_struct held{};
    held.keys = 0x5u;
    held.pads[1] = {true, 0x81, -1, 1};
    r.runs = {{40, FR_replay_input_struct{}}, {7, held}, {3, FR_replay_input_struct{}}};
    r.frames = 50;
    return FR_replay_text(r);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::filesystem::path seeds = fuzz::corpus_to_seed(*argc, *argv);
    if (seeds.empty()) return 0;
    fuzz::write_seed(seeds, "show.replay", recorded_text({false, 0, false, ""}, 3));
    fuzz::write_seed(seeds, "fight.replay", recorded_text({false, 14, false, ""}, 18446744073709551615ull));
    fuzz::write_seed(seeds, "game.replay", recorded_text({true, 14, true, std::string(32, '\x04')}, 77));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    FR_replay_struct r{};
    std::string error;
    if (!FR_parse_replay(text, PR_replay_header_check(), &r, &error)) {
        fuzz::require(error.rfind("line ", 0) == 0, "a refusal names its line");
        const long line = std::strtol(error.c_str() + 5, nullptr, 10);
        long lines = 1;
        for (char c : text) lines += c == '\n';
        fuzz::require(line >= 1 && line <= lines, "the line named is one of the text's");
        fuzz::require(error.find(": ") != std::string::npos, "the refusal says what is wrong");
        return 0;
    }
    long sum = 0;
    for (const FR_replay_run_struct& run : r.runs) {
        fuzz::require(run.frames >= 1, "runs of at least one frame");
        sum += run.frames;
    }
    fuzz::require(sum == r.frames, "the runs add up to the frame count");
    fuzz::require(r.frames >= 0 && r.frames <= FR_REPLAY_MAX_FRAMES, "a frame count within bounds");

    const PR_replay_setup_struct setup = PR_replay_setup(r);
    fuzz::require(setup.stage >= 0 && setup.stage <= PR_LAST_STAGE, "a stage the show has");
    fuzz::require(!setup.settings_present || setup.settings.size() == 32, "a whole settings file");

    const std::string written = FR_replay_text(r);
    FR_replay_struct again{};
    fuzz::require(FR_parse_replay(written, PR_replay_header_check(), &again, &error), "what it writes it reads");
    fuzz::require(same_replay(r, again), "written and read back, the same replay");
    fuzz::require(FR_replay_text(again) == written, "written twice, the same text");
    return 0;
}
