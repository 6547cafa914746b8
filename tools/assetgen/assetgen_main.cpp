// Makes every archive entry, packs them into "stacker.sll" in archive order and
// writes the offset table (stack_offsets.h/.cpp) the program is compiled with:
// the entries' offsets, file names and named constants (STACK_T_BRUSH, ...).
// The tests also get stack_catalogue.h: the size each picture must have and
// the sound slot and cue of each voice line, as this table states them.
//
//   assetgen --data DIR --src DIR        build the archive, loose files and table
//   assetgen --dump DIR [--only A,B,..]  write entries as separate files to look at
//   assetgen --voicecheck DIR            the plain engine's dialog lines, for tools/voicecheck
//   assetgen --icon DIR                  the desktop icon in its sizes, as DIR/NxN/apps/telemurk.png
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "assetgen.h"
#include "gen_audio.h"

namespace {

// The size a picture entry must have: the rectangles the show reads from it.
// Where the drawing code needs an exact size, min and max agree.
struct PictureSize {
    int min_w, max_w, min_h, max_h;
};
constexpr PictureSize exact(int w, int h) { return {w, w, h, h}; }
constexpr PictureSize within(int min_w, int max_w, int min_h, int max_h) { return {min_w, max_w, min_h, max_h}; }

struct Entry {
    const char* name;
    std::function<Blob()> make;
    bool audio;        // made on the audio thread (the speech engine is not re-entrant)
    PictureSize size;  // pictures only
};

#define IMG(name, fn, size) {name, fn, false, size}
#define SOUND(name, fn) {name, fn, true, {}}
#define EFFECT(name) {name, [] { return gen_sound_effect(name); }, true, {}}
#define VOICE(name) {name, [] { return gen_dialog(name); }, true, {}}
#define MUSIC(name) {name, [] { return gen_music(name); }, true, {}}

// The number of entries the program's archive holds.
constexpr size_t k_expected_entries = 126;

const std::vector<Entry>& entries()
{
    static const std::vector<Entry> table = {
        IMG("3x_square.png", gen_3x_square, exact(125, 17)),
        IMG("5x_square.png", gen_5x_square, exact(127, 31)),
        IMG("5x_tv.png", gen_5x_tv, exact(571, 7)),
        IMG("7x_buck.png", gen_7x_buck, exact(249, 33)),
        IMG("16x_45_angle.png", gen_16x_45_angle, exact(511, 52)),
        IMG("16x_bobble.png", gen_16x_bobble, exact(1023, 35)),
        IMG("c_font.png", gen_c_font, exact(1014, 43)),
        IMG("c_font2.png", gen_c_font2, exact(998, 24)),
        IMG("f_5x7_lcd.png", gen_f_5x7_lcd, exact(253, 25)),
        IMG("f_scrolly.png", gen_f_scrolly, exact(256, 85)),
        IMG("f_tv_01.png", gen_f_tv_01, exact(1012, 51)),
        IMG("f_tv_02.png", gen_f_tv_02, exact(1012, 51)),
        IMG("i_scrolly_font.png", gen_i_scrolly_font, exact(256, 128)),
        IMG("i_water.png", gen_i_water, exact(8, 8)),
        IMG("t_16x.png", gen_t_16x, exact(128, 48)),
        IMG("t_32x.png", gen_t_32x, exact(2048, 64)),
        IMG("t_48x.png", gen_t_48x, exact(336, 48)),
        IMG("t_64x.png", gen_t_64x, exact(960, 128)),
        IMG("t_answers.png", gen_t_answers, exact(256, 512)),
        IMG("t_border.png", gen_t_border, exact(64, 64)),
        IMG("t_box_tex.png", gen_t_box_tex, exact(64, 32)),
        IMG("t_brush.png", gen_t_brush, within(700, 1024, 128, 128)),
        IMG("t_bubble.png", gen_t_bubble, exact(256, 64)),
        IMG("t_clouds.png", gen_t_clouds, exact(256, 128)),
        IMG("t_dagon.png", gen_t_dagon, exact(128, 256)),
        IMG("t_desert.png", gen_t_desert, exact(256, 128)),
        IMG("t_faces.png", gen_t_faces, within(384, 1024, 168, 256)),
        IMG("t_geo_podium.png", gen_t_geo_podium, exact(214, 120)),
        IMG("t_geo_stage.png", gen_t_geo_stage, exact(214, 120)),
        IMG("t_geo_title.png", gen_t_geo_title, within(284, 320, 54, 64)),
        IMG("t_grass.png", gen_t_grass, exact(512, 512)),
        IMG("t_hand.png", gen_t_hand, within(16, 24, 16, 24)),
        IMG("t_knob.png", gen_t_knob, exact(32, 32)),
        IMG("t_knob_plate.png", gen_t_knob_plate, exact(64, 64)),
        IMG("t_leaves.png", gen_t_leaves, exact(80, 16)),
        IMG("t_load_narrow.png", gen_t_load_narrow, exact(264, 59)),
        IMG("t_load_wide.png", gen_t_load_wide, exact(127, 32)),
        IMG("t_logo_01.png", gen_t_logo_01, exact(400, 110)),
        IMG("t_meow.png", gen_t_meow, exact(256, 64)),
        IMG("t_mofo.png", gen_t_mofo, within(1, 640, 160, 160)),
        IMG("t_zorb_01.png", gen_t_zorb_01, exact(685, 259)),
        IMG("t_glim.png", gen_t_glim, exact(145, 64)),
        IMG("t_glim_band.png", gen_t_glim_band, within(969, 1024, 91, 128)),
        IMG("t_glim_retro.png", gen_t_glim_retro, within(289, 289, 111, 160)),
        IMG("t_platform_l.png", gen_t_platform_l, within(512, 512, 8, 128)),
        IMG("t_platform_s.png", gen_t_platform_s, within(128, 128, 8, 128)),
        IMG("t_pop.png", gen_t_pop, exact(256, 128)),
        IMG("t_pythagoras.png", gen_t_pythagoras, within(1, 640, 160, 160)),
        IMG("t_ray.png", gen_t_ray, within(64, 128, 384, 512)),
        IMG("t_vexpo.png", gen_t_vexpo, within(1, 580, 1, 250)),
        IMG("t_vexpo_logo.png", gen_t_vexpo_logo, exact(512, 512)),
        IMG("t_vx1_logo.png", gen_t_vx1_logo, exact(144, 60)),
        IMG("t_scroll_logo.png", gen_t_scroll_logo, within(1, 390, 1, 128)),
        IMG("t_segment.png", gen_t_segment, exact(64, 64)),
        IMG("t_shoreline.png", gen_t_shoreline, exact(512, 512)),
        IMG("t_smash_clouds2.png", gen_t_smash_clouds2, exact(1024, 256)),
        IMG("t_smoke.png", gen_t_smoke, exact(32, 32)),
        IMG("t_soap.png", gen_t_soap, within(96, 160, 96, 160)),
        IMG("t_star.png", gen_t_star, exact(64, 64)),
        IMG("t_sucker.png", gen_t_sucker, exact(64, 64)),
        IMG("t_summon.png", gen_t_summon, exact(512, 512)),
        IMG("t_tentacle.png", gen_t_tentacle, exact(320, 112)),
        IMG("t_trees.png", gen_t_trees, exact(384, 128)),
        IMG("t_up.png", gen_t_up, within(1, 110, 1, 80)),
        IMG("t_upinthis.png", gen_t_upinthis, within(1, 640, 160, 160)),
        IMG("t_vbar.png", gen_t_vbar, exact(16, 128)),
        SOUND("test_tone.mp3", gen_test_tone),
        EFFECT("bubble_pop.mp3"),
        EFFECT("bubbles.mp3"),
        EFFECT("cart_insert.mp3"),
        EFFECT("console_switch_on.mp3"),
        VOICE("dialog_02_01.mp3"),
        VOICE("dialog_03_01.mp3"),
        VOICE("dialog_04_01.mp3"),
        VOICE("dialog_04_02.mp3"),
        VOICE("dialog_05_01.mp3"),
        VOICE("dialog_06_01.mp3"),
        VOICE("dialog_06_02.mp3"),
        VOICE("dialog_07_01.mp3"),
        VOICE("dialog_07_02.mp3"),
        VOICE("dialog_07_03.mp3"),
        VOICE("dialog_07_04.mp3"),
        VOICE("dialog_07_05.mp3"),
        VOICE("dialog_07_06.mp3"),
        VOICE("dialog_07_07.mp3"),
        VOICE("dialog_07_08.mp3"),
        VOICE("dialog_07_09.mp3"),
        VOICE("dialog_07_10.mp3"),
        VOICE("dialog_08_01.mp3"),
        VOICE("dialog_10_01.mp3"),
        VOICE("dialog_10_02.mp3"),
        VOICE("dialog_10_03.mp3"),
        VOICE("dialog_10_04.mp3"),
        VOICE("dialog_10_05.mp3"),
        VOICE("dialog_11_01.mp3"),
        VOICE("dialog_11_02.mp3"),
        VOICE("dialog_11_03.mp3"),
        VOICE("dialog_11_04.mp3"),
        VOICE("dialog_11_05.mp3"),
        VOICE("dialog_11_06.mp3"),
        VOICE("dialog_14_01.mp3"),
        VOICE("dialog_14_02.mp3"),
        VOICE("dialog_14_03.mp3"),
        VOICE("dialog_14_04.mp3"),
        EFFECT("game_start.mp3"),
        MUSIC("music_01_01.mp3"),
        MUSIC("music_02_01.mp3"),
        MUSIC("music_02_03.mp3"),
        MUSIC("music_03_01.mp3"),
        MUSIC("music_04_01.mp3"),
        MUSIC("music_05_01.mp3"),
        MUSIC("music_06_01.mp3"),
        MUSIC("music_07_01.mp3"),
        MUSIC("music_08_01.mp3"),
        MUSIC("music_10_01.mp3"),
        MUSIC("music_11_01.mp3"),
        MUSIC("music_12_01.mp3"),
        MUSIC("music_14_01.mp3"),
        MUSIC("music_15_01.mp3"),
        EFFECT("pop_up_tentacle.wav"),
        EFFECT("8.wav"),
        EFFECT("081.wav"),
        EFFECT("intro_1.wav"),
        EFFECT("intro_2.wav"),
        EFFECT("intro_3.wav"),
        EFFECT("intro_4.wav"),
    };
    return table;
}

bool write_file(const std::filesystem::path& path, const std::string& bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

bool ends_with(const std::string& s, const char* tail)
{
    const size_t n = strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The program decodes every entry with a format fixed by its job type, so an
// entry must be a file of the kind its name says; anything else would load
// as nothing. Returns what is wrong, or an empty string.
std::string check_kind(const std::string& name, const Blob& b)
{
    auto starts = [&](std::initializer_list<unsigned char> sig, size_t at = 0) {
        if (b.size() < at + sig.size()) return false;
        return std::equal(sig.begin(), sig.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    };
    if (ends_with(name, ".png")) {
        if (!starts({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'})) return "not a PNG file";
    } else if (ends_with(name, ".wav")) {
        if (!starts({'R', 'I', 'F', 'F'}) || !starts({'W', 'A', 'V', 'E'}, 8)) return "not a RIFF WAVE file";
    } else if (ends_with(name, ".mp3")) {
        const bool id3 = starts({'I', 'D', '3'});
        const bool frame = b.size() >= 2 && b[0] == 0xff && (b[1] & 0xe0) == 0xe0;
        if (!id3 && !frame) return "not an MP3 stream (no ID3 tag or frame sync at its start)";
    } else {
        return "a name of no known kind";
    }
    return "";
}

// Rewrites a generated source only when it changes, so unchanged assets cause
// no recompilation.
bool write_if_changed(const std::filesystem::path& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == text) return true;
    }
    return write_file(path, text);
}

// Makes the chosen entries: pictures on one thread, sound on another.
std::vector<Blob> make_entries(const std::set<int>& chosen)
{
    const auto& table = entries();
    std::vector<Blob> blobs(table.size());
    auto work = [&](bool audio) {
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i].audio != audio || !chosen.count(static_cast<int>(i))) continue;
            blobs[i] = table[i].make();
            if (blobs[i].empty()) fprintf(stderr, "assetgen: entry %zu (%s) came out empty\n", i, table[i].name);
        }
    };
    std::thread sound(work, true);
    work(false);
    sound.join();
    return blobs;
}

// Entries named by file name or index; false when one names no entry.
bool parse_only(const char* list, std::set<int>* out)
{
    std::stringstream ss(list);
    bool ok = true;
    for (std::string item; std::getline(ss, item, ',');) {
        const auto& table = entries();
        bool found = false;
        for (size_t i = 0; i < table.size(); ++i)
            if (item == table[i].name || item == std::to_string(i)) {
                out->insert(static_cast<int>(i));
                found = true;
            }
        if (!found) {
            fprintf(stderr, "assetgen: no entry is called \"%s\"\n", item.c_str());
            ok = false;
        }
    }
    return ok;
}

// The name the program uses for an entry: STACK_ and the file name without
// its extension, upper-cased, every other character but letters and digits
// turned into '_' ("t_brush.png" -> STACK_T_BRUSH, "8.wav" -> STACK_8).
std::string constant_name(const std::string& file)
{
    const size_t dot = file.rfind('.');
    std::string out = "STACK_";
    for (char ch : file.substr(0, dot)) {
        const unsigned char u = static_cast<unsigned char>(ch);
        out += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_';
    }
    return out;
}

// Every entry's constant; false (and a message) when two entries would share one.
bool constant_names(std::vector<std::string>* out)
{
    const auto& table = entries();
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string c = constant_name(table[i].name);
        const auto [it, fresh] = seen.emplace(c, i);
        if (!fresh) {
            fprintf(stderr, "assetgen: entries %s and %s would both be called %s\n", table[it->second].name,
                    table[i].name, c.c_str());
            return false;
        }
        out->push_back(c);
    }
    return true;
}

// Width and height from a PNG's header chunk.
bool png_size(const Blob& b, int* w, int* h)
{
    if (b.size() < 24) return false;
    auto be32 = [&](size_t at) {
        return static_cast<int>((static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
                                (static_cast<uint32_t>(b[at + 2]) << 8) | b[at + 3]);
    };
    *w = be32(16);
    *h = be32(20);
    return true;
}

// What is wrong with a picture's size, or an empty string.
std::string check_size(const Entry& e, const Blob& b)
{
    int w = 0, h = 0;
    if (!png_size(b, &w, &h)) return "a PNG without a header";
    const PictureSize& s = e.size;
    if (w < s.min_w || w > s.max_w || h < s.min_h || h > s.max_h) {
        char why[160];
        snprintf(why, sizeof why, "%dx%d, outside its catalogue size %d..%d x %d..%d", w, h, s.min_w, s.max_w,
                 s.min_h, s.max_h);
        return why;
    }
    return "";
}

const char* const k_generated_note = "// Generated by tools/assetgen with the archive \"stacker.sll\": do not edit.\n";

std::string offsets_header(const std::vector<std::string>& names)
{
    const auto& table = entries();
    std::string h = std::string(k_generated_note) +
                    "#pragma once\n\n"
                    "// Archive entries by file name.\n";
    for (size_t i = 0; i < table.size(); ++i)
        h += "constexpr int " + names[i] + " = " + std::to_string(i) + ";  // \"" + table[i].name + "\"\n";
    h += "constexpr int STACK_ENTRIES = " + std::to_string(table.size()) +
         ";\n\n"
         "// Start of every entry in the archive, then the archive's length.\n"
         "extern const int stack_offsets[STACK_ENTRIES + 1];\n"
         "extern const int manifest_size;\n"
         "extern const char* const stack_manifest[STACK_ENTRIES];\n";
    return h;
}

std::string offsets_source(const std::vector<long long>& offsets)
{
    const auto& table = entries();
    std::string c = std::string(k_generated_note) +
                    "#include \"stack_offsets.h\"\n\n"
                    "const int stack_offsets[STACK_ENTRIES + 1] = {";
    for (size_t i = 0; i < offsets.size(); ++i) c += (i % 8 ? " " : "\n    ") + std::to_string(offsets[i]) + ",";
    c += "\n};\n\nconst int manifest_size = STACK_ENTRIES;\n\nconst char* const stack_manifest[STACK_ENTRIES] = {";
    for (size_t i = 0; i < table.size(); ++i) c += std::string("\n    \"") + table[i].name + "\",";
    c += "\n};\n";
    return c;
}

// What the generator promises about its entries, for the tests: the size of
// every picture and the sound slot and cue of every voice line.
std::string catalogue_header(const std::vector<std::string>& names)
{
    const auto& table = entries();
    std::string h = std::string(k_generated_note) +
                    "// What the generator promises about its entries, for the tests.\n"
                    "#pragma once\n\n"
                    "#include \"stack_offsets.h\"\n\n"
                    "// Every picture's width and height bounds (equal bounds: an exact size).\n"
                    "struct StackPictureSize {\n"
                    "    int entry;\n"
                    "    int min_w, max_w, min_h, max_h;\n"
                    "};\n"
                    "inline constexpr StackPictureSize stack_picture_sizes[] = {\n";
    for (size_t i = 0; i < table.size(); ++i) {
        if (!ends_with(table[i].name, ".png")) continue;
        const PictureSize& s = table[i].size;
        char row[160];
        snprintf(row, sizeof row, "    {%s, %d, %d, %d, %d},\n", names[i].c_str(), s.min_w, s.max_w, s.min_h, s.max_h);
        h += row;
    }
    h += "};\n\n"
         "// Every voice line: the sound slot the show loads it into (-1: packed,\n"
         "// never loaded) and the stage and stage-clock count of its cue.\n"
         "struct StackVoiceLine {\n"
         "    int entry;\n"
         "    int sample_slot;\n"
         "    int stage, count;\n"
         "};\n"
         "inline constexpr StackVoiceLine stack_voice_lines[] = {\n";
    int lines = 0;
    const DialogSpec* dialog = dialog_table(&lines);
    for (int k = 0; k < lines; ++k) {
        const DialogSpec& d = dialog[k];
        char row[160];
        snprintf(row, sizeof row, "    {%s, %d, %d, %d},\n", constant_name(d.name).c_str(), d.slot, d.stage, d.count);
        h += row;
    }
    h += "};\n";
    return h;
}

int usage()
{
    fprintf(stderr,
            "usage: assetgen --data DIR --src DIR\n"
            "       assetgen --dump DIR [--only NAME_OR_INDEX,...]\n"
            "       assetgen --voicecheck DIR\n"
            "       assetgen --icon DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && !strcmp(argv[1], "--speak")) return speak_main(argc, argv);
    if (argc > 1 && !strcmp(argv[1], "--voicecheck")) return voicecheck_main(argc, argv);
    SetTraceLogLevel(LOG_WARNING);
    const char* data_dir = nullptr;
    const char* src_dir = nullptr;
    const char* dump_dir = nullptr;
    const char* only = nullptr;
    const char* icon_dir = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--data")) data_dir = argv[i + 1];
        else if (!strcmp(argv[i], "--src")) src_dir = argv[i + 1];
        else if (!strcmp(argv[i], "--dump")) dump_dir = argv[i + 1];
        else if (!strcmp(argv[i], "--only")) only = argv[i + 1];
        else if (!strcmp(argv[i], "--icon")) icon_dir = argv[i + 1];
        else return usage();
    }
    if (icon_dir) {
        // The sizes of the freedesktop icon theme's application folders.
        for (int size : {32, 48, 64, 128, 256}) {
            const Blob png = gen_icon(size);
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            const std::filesystem::path path = std::filesystem::path(icon_dir) / folder / "apps" / "telemurk.png";
            if (!write_file(path, std::string(png.begin(), png.end()))) {
                fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
                return 1;
            }
        }
        return 0;
    }
    const auto& table = entries();
    if (table.size() != k_expected_entries) {
        fprintf(stderr, "assetgen: the table holds %zu entries, not %zu\n", table.size(), k_expected_entries);
        return 1;
    }
    std::vector<std::string> names;
    if (!constant_names(&names)) return 1;

    std::set<int> chosen;
    if (only) {
        if (!parse_only(only, &chosen)) return 2;
    } else for (size_t i = 0; i < table.size(); ++i) chosen.insert(static_cast<int>(i));

    if (dump_dir) {
        const std::vector<Blob> blobs = make_entries(chosen);
        int status = 0;
        for (int i : chosen)
            if (!write_file(std::filesystem::path(dump_dir) / table[i].name,
                            std::string(blobs[i].begin(), blobs[i].end()))) {
                fprintf(stderr, "assetgen: cannot write %s under %s\n", table[i].name, dump_dir);
                status = 1;
            }
        return status;
    }
    if (!data_dir || !src_dir) return usage();

    const std::vector<Blob> blobs = make_entries(chosen);
    std::string archive;
    std::vector<long long> offsets;
    for (size_t i = 0; i < table.size(); ++i) {
        if (blobs[i].empty()) {
            fprintf(stderr, "assetgen: entry %zu (%s) is empty; every entry must hold a file\n", i, table[i].name);
            return 1;
        }
        const std::string wrong = check_kind(table[i].name, blobs[i]);
        if (!wrong.empty()) {
            fprintf(stderr, "assetgen: entry %zu (%s) is %s\n", i, table[i].name, wrong.c_str());
            return 1;
        }
        if (ends_with(table[i].name, ".png")) {
            const std::string size = check_size(table[i], blobs[i]);
            if (!size.empty()) {
                fprintf(stderr, "assetgen: picture %s is %s\n", table[i].name, size.c_str());
                return 1;
            }
        }
        offsets.push_back(static_cast<long long>(archive.size()));
        archive.append(blobs[i].begin(), blobs[i].end());
    }
    offsets.push_back(static_cast<long long>(archive.size()));
    if (archive.size() > 0x7fffffffu) {
        fprintf(stderr, "assetgen: the archive outgrew the offset table's 32-bit ints\n");
        return 1;
    }
    if (!write_file(std::filesystem::path(data_dir) / "stacker.sll", archive)) {
        fprintf(stderr, "assetgen: cannot write %s/stacker.sll\n", data_dir);
        return 1;
    }
    gen_loose_audio(data_dir);

    const std::filesystem::path src(src_dir);
    if (!write_if_changed(src / "stack_offsets.h", offsets_header(names)) ||
        !write_if_changed(src / "stack_offsets.cpp", offsets_source(offsets)) ||
        !write_if_changed(src / "stack_catalogue.h", catalogue_header(names))) {
        fprintf(stderr, "assetgen: cannot write the offset table under %s\n", src_dir);
        return 1;
    }
    printf("assetgen: %zu entries, %zu bytes\n", table.size(), archive.size());
    return 0;
}
