// Fuzzes the command line as the program reads it: --stage taken out first,
// then the framework's options. The input is split at zero bytes into the
// words after the program's name. Whatever the words, the answer is one of
// run, help or refuse; a refusal says why and leaves the options as they
// were; an accepted line leaves options within their bounds.
//
// --capture makes its folder, so the fuzzer works in a scratch folder of its
// own and passes over lines naming absolute paths or "..": they would make
// folders elsewhere on the machine.
#include <unistd.h>

#include <cstring>
#include <vector>

#include "PROJECT.h"
#include "fuzz_support.h"

namespace {

std::filesystem::path scratch;

const FR_options_struct kUntouched = {true, true, 12345, true, "untouched", 7, 99, {"untouched"}, true, "r", "p"};

bool same_options(const FR_options_struct& a, const FR_options_struct& b)
{
    return a.windowed == b.windowed && a.seeded == b.seeded && a.seed == b.seed && a.fixed_step == b.fixed_step &&
           a.capture_dir == b.capture_dir && a.capture_every == b.capture_every && a.frame_limit == b.frame_limit &&
           a.words == b.words && a.bench == b.bench && a.record_path == b.record_path &&
           a.replay_path == b.replay_path;
}

std::string line_of(std::initializer_list<const char*> words)
{
    std::string s;
    for (const char* w : words) {
        if (!s.empty()) s += '\0';
        s += w;
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::filesystem::path seeds = fuzz::corpus_to_seed(*argc, *argv);
    if (!seeds.empty()) {
        // Command lines from the program's help, its tests and its scripts.
        fuzz::write_seed(seeds, "game", line_of({"zorb", "--windowed", "--fixed-step", "--frames", "150"}));
        fuzz::write_seed(seeds, "stage", line_of({"--windowed", "--seed", "1", "--stage", "14", "--frames", "600"}));
        fuzz::write_seed(seeds, "capture", line_of({"--capture", "shots", "--every", "60", "--frames", "120"}));
        fuzz::write_seed(seeds, "record", line_of({"zorb", "--record", "out.replay", "--seed", "0777"}));
        fuzz::write_seed(seeds, "replay", line_of({"--replay", "r.replay", "--capture", "x"}));
        fuzz::write_seed(seeds, "bench", line_of({"--bench", "--stage", "3"}));
        fuzz::write_seed(seeds, "help", line_of({"--help"}));
    }
    char dir[] = "/tmp/telemurk_fuzz_options_XXXXXX";
    fuzz::require(mkdtemp(dir) != nullptr, "a scratch folder");
    scratch = dir;
    fuzz::require(chdir(dir) == 0, "into the scratch folder");
    atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words = {"telemurk"};
    std::string word;
    for (size_t i = 0; i <= size && words.size() < 64; ++i) {
        if (i == size || data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    bool captures = false;
    for (const std::string& w : words) {
        if (w.find("..") != std::string::npos || (!w.empty() && w[0] == '/')) return 0;
        captures = captures || w == "--capture";
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    std::string error;
    std::vector<char*> rest;
    int stage = -1;
    const int stage_status = PR_take_stage_option(static_cast<int>(words.size()), argv.data(), &rest, &stage, &error);
    if (stage_status != FR_OPTIONS_OK) {
        fuzz::require(stage_status == FR_OPTIONS_BAD, "--stage is taken or refused");
        fuzz::require(error.find("--stage") != std::string::npos, "a refused --stage is named");
        return 0;
    }
    fuzz::require(stage >= 0 && stage <= PR_LAST_STAGE, "a stage the show has, or none");
    for (char* w : rest) fuzz::require(std::strcmp(w, "--stage") != 0, "--stage is taken out");

    FR_options = kUntouched;
    error.clear();
    const int status = FR_parse_options(static_cast<int>(rest.size()), rest.data(), &error);
    fuzz::require(status == FR_OPTIONS_OK || status == FR_OPTIONS_HELP || status == FR_OPTIONS_BAD, "a known answer");
    if (status != FR_OPTIONS_OK) {
        fuzz::require(same_options(FR_options, kUntouched), "a refused line changes no option");
        fuzz::require(status != FR_OPTIONS_BAD || !error.empty(), "a refusal says why");
    } else {
        const FR_options_struct& o = FR_options;
        fuzz::require(o.frame_limit == -1 || (o.frame_limit >= 1 && o.frame_limit <= 1000000000), "--frames bounds");
        fuzz::require(o.capture_every >= 1 && o.capture_every <= 1000000, "--every bounds");
        fuzz::require(o.capture_dir.empty() || (o.fixed_step && std::filesystem::is_directory(o.capture_dir)),
                      "a capture folder exists and fixes the step");
        fuzz::require(!o.bench || (o.windowed && o.fixed_step), "--bench is windowed with a fixed step");
        fuzz::require(o.record_path.empty() || o.replay_path.empty(), "not recording and replaying at once");
        fuzz::require(o.replay_path.empty() || !o.seeded, "a replay brings its own seed");
        fuzz::require(o.words.size() < rest.size(), "the words are what is left");
    }
    if (captures) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(scratch, ec)) std::filesystem::remove_all(e.path(), ec);
    }
    return 0;
}
