// Fuzzes the game's settings reader with libFuzzer: any bytes at all must
// leave settings the game can use (every field in its range, the levels
// finite), fields the bytes do not fully hold keep what they had, only the
// first 32 bytes count, and reading back what was read changes nothing.
#include <cmath>
#include <cstring>

#include "PROJECT.h"
#include "fuzz_support.h"

namespace {

void set_defaults()
{
    PR_demo_struct& d = demo_vars;
    d.zorb_lives = 3;
    d.zorb_damage = 4;
    d.zorb_sfx = 1.0f;
    d.zorb_music = 1.0f;
    d.zorb_last_level = 0;
    d.zorb_input[0] = PR_ZORB_INPUT_GAMEPAD_1;
    d.zorb_input[1] = PR_ZORB_INPUT_BOT;
    d.zorb_input[2] = PR_ZORB_INPUT_BOT;
}

// The eight fields as the file holds them.
struct Settings {
    int lives, damage;
    float sfx, music;
    int last_level, input[3];
};

Settings settings_now()
{
    const PR_demo_struct& d = demo_vars;
    return {d.zorb_lives, d.zorb_damage, d.zorb_sfx, d.zorb_music, d.zorb_last_level,
            {d.zorb_input[0], d.zorb_input[1], d.zorb_input[2]}};
}

bool same(const Settings& a, const Settings& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool level_ok(float v)
{
    return std::isfinite(v) && v >= 0.0f && v <= 1.0f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static_assert(sizeof(Settings) == 32, "the file's eight 4-byte fields");
    const std::filesystem::path seeds = fuzz::corpus_to_seed(*argc, *argv);
    if (seeds.empty()) return 0;
    // Settings files written by the game's own saver.
    static std::string path;
    auto save = [&](const char* name) {
        path = (seeds / name).string();
        PR_zorb_config_path = path.c_str();
        PR_save_zorb_config();
    };
    set_defaults();
    save("defaults.cfg");
    demo_vars.zorb_input[0] = PR_ZORB_INPUT_BOT;
    demo_vars.zorb_lives = 5;
    demo_vars.zorb_sfx = 0.25f;
    save("computer_against_computer.cfg");
    const std::string whole = fuzz::read_file(seeds / "defaults.cfg");
    fuzz::write_seed(seeds, "cut_short.cfg", whole.substr(0, 13));
    PR_zorb_config_path = "zorb.cfg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    set_defaults();
    const Settings before = settings_now();
    PR_parse_zorb_config(data, size);
    const Settings read = settings_now();

    fuzz::require(read.lives >= 1 && read.lives <= 5, "lives 1 to 5");
    fuzz::require(read.damage >= 1 && read.damage <= 5, "damage 1 to 5");
    fuzz::require(level_ok(read.sfx) && level_ok(read.music), "levels finite, 0 to 1");
    fuzz::require(read.last_level == 0 || read.last_level == 1, "last level 0 or 1");
    for (int input : read.input) fuzz::require(input >= PR_ZORB_INPUT_ARROWS && input <= PR_ZORB_INPUT_BOT, "inputs 0 to 4");

    // A field the bytes do not fully hold keeps its value.
    for (size_t k = size / 4; k < 8; ++k)
        fuzz::require(std::memcmp(reinterpret_cast<const unsigned char*>(&read) + 4 * k,
                                  reinterpret_cast<const unsigned char*>(&before) + 4 * k, 4) == 0,
                      "a field the bytes do not fully hold keeps its value");

    // Only the first 32 bytes count.
    if (size > 32) {
        set_defaults();
        PR_parse_zorb_config(data, 32);
        fuzz::require(same(settings_now(), read), "bytes past the eighth field are ignored");
    }

    // What was read, read again, stays as it is.
    unsigned char again[32];
    std::memcpy(again, &read, sizeof again);
    set_defaults();
    PR_parse_zorb_config(again, sizeof again);
    fuzz::require(same(settings_now(), read), "reading the settings back changes nothing");
    return 0;
}
