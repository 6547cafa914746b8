// Makes every archive entry, packs them into "stacker.sll" in archive order and
// writes the offset table (stack_offsets.h/.cpp) the program is compiled with.
//
//   assetgen --data DIR --src DIR        build the archive, loose files and table
//   assetgen --dump DIR [--only A,B,..]  write entries as separate files to look at
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "assetgen.h"

namespace {

struct Entry {
    const char* name;
    std::function<Blob()> make;
    bool audio;  // made on the audio thread (the speech engine is not re-entrant)
};

#define IMG(name, fn) {name, fn, false}
#define SND(name, fn) {name, fn, true}

const std::vector<Entry>& entries()
{
    static const std::vector<Entry> table = {
        IMG("3x_square.png", gen_3x_square),
        IMG("5x_square.png", gen_5x_square),
        IMG("5x_tv.png", gen_5x_tv),
        IMG("7x_buck.png", gen_7x_buck),
        IMG("16x_45_angle.png", gen_16x_45_angle),
        IMG("16x_bobble.png", gen_16x_bobble),
        IMG("c_font.png", gen_c_font),
        IMG("c_font2.png", gen_c_font2),
        IMG("f_5x7_lcd.png", gen_f_5x7_lcd),
        IMG("f_scrolly.png", gen_f_scrolly),
        IMG("f_tv_01.png", gen_f_tv_01),
        IMG("f_tv_02.png", gen_f_tv_02),
        IMG("i_scrolly_font.png", gen_i_scrolly_font),
        IMG("i_water.png", gen_i_water),
        IMG("t_16x.png", gen_t_16x),
        IMG("t_32x.png", gen_t_32x),
        IMG("t_48x.png", gen_t_48x),
        IMG("t_64x.png", gen_t_64x),
        IMG("t_answers.png", gen_t_answers),
        IMG("t_border.png", gen_t_border),
        IMG("t_box_tex.png", gen_t_box_tex),
        IMG("t_brush.png", gen_t_brush),
        IMG("t_bubble.png", gen_t_bubble),
        IMG("t_clouds.png", gen_t_clouds),
        IMG("t_dagon.png", gen_t_dagon),
        IMG("t_desert.png", gen_t_desert),
        IMG("t_faces.png", gen_t_faces),
        IMG("t_geo_podium.png", gen_t_geo_podium),
        IMG("t_geo_stage.png", gen_t_geo_stage),
        IMG("t_geo_title.png", gen_t_geo_title),
        IMG("t_grass.png", gen_t_grass),
        IMG("t_hand.png", gen_t_hand),
        IMG("t_knob.png", gen_t_knob),
        IMG("t_knob_plate.png", gen_t_knob_plate),
        IMG("t_leaves.png", gen_t_leaves),
        IMG("t_load_narrow.png", gen_t_load_narrow),
        IMG("t_load_wide.png", gen_t_load_wide),
        IMG("t_logo_01.png", gen_t_logo_01),
        IMG("t_meow.png", gen_t_meow),
        IMG("t_mofo.png", gen_t_mofo),
        IMG("t_zorb_01.png", gen_t_zorb_01),
        IMG("t_glim.png", gen_t_glim),
        IMG("t_glim_band.png", gen_t_glim_band),
        IMG("t_glim_retro.png", gen_t_glim_retro),
        IMG("t_platform_l.png", gen_t_platform_l),
        IMG("t_platform_s.png", gen_t_platform_s),
        IMG("t_pop.png", gen_t_pop),
        IMG("t_pythagoras.png", gen_t_pythagoras),
        IMG("t_ray.png", gen_t_ray),
        IMG("t_vexpo.png", gen_t_vexpo),
        IMG("t_vexpo_logo.png", gen_t_vexpo_logo),
        IMG("t_vx1_logo.png", gen_t_vx1_logo),
        IMG("t_scroll_logo.png", gen_t_scroll_logo),
        IMG("t_segment.png", gen_t_segment),
        IMG("t_shoreline.png", gen_t_shoreline),
        IMG("t_smash_clouds2.png", gen_t_smash_clouds2),
        IMG("t_smoke.png", gen_t_smoke),
        IMG("t_soap.png", gen_t_soap),
        IMG("t_star.png", gen_t_star),
        IMG("t_sucker.png", gen_t_sucker),
        IMG("t_summon.png", gen_t_summon),
        IMG("t_tentacle.png", gen_t_tentacle),
        IMG("t_trees.png", gen_t_trees),
        IMG("t_up.png", gen_t_up),
        IMG("t_upinthis.png", gen_t_upinthis),
        IMG("t_vbar.png", gen_t_vbar),
        SND("test_tone.mp3", gen_test_tone),
        SND("bubble_pop.mp3", [] { return gen_sound_effect(67); }),
        SND("bubbles.mp3", [] { return gen_sound_effect(68); }),
        SND("cart_insert.mp3", [] { return gen_sound_effect(69); }),
        SND("console_switch_on.mp3", [] { return gen_sound_effect(70); }),
        SND("dialog_02_01.mp3", [] { return gen_dialog(71); }),
        SND("dialog_03_01.mp3", [] { return gen_dialog(72); }),
        SND("dialog_04_01.mp3", [] { return gen_dialog(73); }),
        SND("dialog_04_02.mp3", [] { return gen_dialog(74); }),
        SND("dialog_05_01.mp3", [] { return gen_dialog(75); }),
        SND("dialog_06_01.mp3", [] { return gen_dialog(76); }),
        SND("dialog_06_02.mp3", [] { return gen_dialog(77); }),
        SND("dialog_07_01.mp3", [] { return gen_dialog(78); }),
        SND("dialog_07_02.mp3", [] { return gen_dialog(79); }),
        SND("dialog_07_03.mp3", [] { return gen_dialog(80); }),
        SND("dialog_07_04.mp3", [] { return gen_dialog(81); }),
        SND("dialog_07_05.mp3", [] { return gen_dialog(82); }),
        SND("dialog_07_06.mp3", [] { return gen_dialog(83); }),
        SND("dialog_07_07.mp3", [] { return gen_dialog(84); }),
        SND("dialog_07_08.mp3", [] { return gen_dialog(85); }),
        SND("dialog_07_09.mp3", [] { return gen_dialog(86); }),
        SND("dialog_07_10.mp3", [] { return gen_dialog(87); }),
        SND("dialog_08_01.mp3", [] { return gen_dialog(88); }),
        SND("dialog_10_01.mp3", [] { return gen_dialog(89); }),
        SND("dialog_10_02.mp3", [] { return gen_dialog(90); }),
        SND("dialog_10_03.mp3", [] { return gen_dialog(91); }),
        SND("dialog_10_04.mp3", [] { return gen_dialog(92); }),
        SND("dialog_10_05.mp3", [] { return gen_dialog(93); }),
        SND("dialog_11_01.mp3", [] { return gen_dialog(94); }),
        SND("dialog_11_02.mp3", [] { return gen_dialog(95); }),
        SND("dialog_11_03.mp3", [] { return gen_dialog(96); }),
        SND("dialog_11_04.mp3", [] { return gen_dialog(97); }),
        SND("dialog_11_05.mp3", [] { return gen_dialog(98); }),
        SND("dialog_11_06.mp3", [] { return gen_dialog(99); }),
        SND("dialog_14_01.mp3", [] { return gen_dialog(100); }),
        SND("dialog_14_02.mp3", [] { return gen_dialog(101); }),
        SND("dialog_14_03.mp3", [] { return gen_dialog(102); }),
        SND("dialog_14_04.mp3", [] { return gen_dialog(103); }),
        SND("game_start.mp3", [] { return gen_sound_effect(104); }),
        SND("music_01_01.mp3", [] { return gen_music(105); }),
        SND("music_02_01.mp3", [] { return gen_music(106); }),
        SND("music_02_03.mp3", [] { return gen_music(107); }),
        SND("music_03_01.mp3", [] { return gen_music(108); }),
        SND("music_04_01.mp3", [] { return gen_music(109); }),
        SND("music_05_01.mp3", [] { return gen_music(110); }),
        SND("music_06_01.mp3", [] { return gen_music(111); }),
        SND("music_07_01.mp3", [] { return gen_music(112); }),
        SND("music_08_01.mp3", [] { return gen_music(113); }),
        SND("music_10_01.mp3", [] { return gen_music(114); }),
        SND("music_11_01.mp3", [] { return gen_music(115); }),
        SND("music_12_01.mp3", [] { return gen_music(116); }),
        SND("music_14_01.mp3", [] { return gen_music(117); }),
        SND("music_15_01.mp3", [] { return gen_music(118); }),
        SND("pop_up_tentacle.wav", [] { return gen_sound_effect(119); }),
        SND("8.wav", [] { return gen_sound_effect(120); }),
        SND("081.wav", [] { return gen_sound_effect(121); }),
        SND("intro_1.wav", [] { return gen_sound_effect(122); }),
        SND("intro_2.wav", [] { return gen_sound_effect(123); }),
        SND("intro_3.wav", [] { return gen_sound_effect(124); }),
        SND("intro_4.wav", [] { return gen_sound_effect(125); }),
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

int usage()
{
    fprintf(stderr,
            "usage: assetgen --data DIR --src DIR\n"
            "       assetgen --dump DIR [--only NAME_OR_INDEX,...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    SetTraceLogLevel(LOG_WARNING);
    const char* data_dir = nullptr;
    const char* src_dir = nullptr;
    const char* dump_dir = nullptr;
    const char* only = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--data")) data_dir = argv[i + 1];
        else if (!strcmp(argv[i], "--src")) src_dir = argv[i + 1];
        else if (!strcmp(argv[i], "--dump")) dump_dir = argv[i + 1];
        else if (!strcmp(argv[i], "--only")) only = argv[i + 1];
        else return usage();
    }
    const auto& table = entries();
    if (table.size() != 126) {
        fprintf(stderr, "assetgen: the table holds %zu entries, not 126\n", table.size());
        return 1;
    }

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

    std::string h =
        "// Generated by tools/assetgen with the archive \"stacker.sll\": do not edit.\n"
        "#pragma once\n\n"
        "constexpr int STACK_ENTRIES = 126;\n"
        "// Start of every entry in the archive, then the archive's length.\n"
        "extern const int stack_offsets[STACK_ENTRIES + 1];\n"
        "extern const int manifest_size;\n"
        "extern const char* const stack_manifest[STACK_ENTRIES];\n";
    std::string c =
        "// Generated by tools/assetgen with the archive \"stacker.sll\": do not edit.\n"
        "#include \"stack_offsets.h\"\n\n"
        "const int stack_offsets[STACK_ENTRIES + 1] = {";
    for (size_t i = 0; i < offsets.size(); ++i) c += (i % 8 ? " " : "\n    ") + std::to_string(offsets[i]) + ",";
    c += "\n};\n\nconst int manifest_size = 126;\n\nconst char* const stack_manifest[STACK_ENTRIES] = {";
    for (size_t i = 0; i < table.size(); ++i) c += std::string("\n    \"") + table[i].name + "\",";
    c += "\n};\n";
    if (!write_if_changed(std::filesystem::path(src_dir) / "stack_offsets.h", h) ||
        !write_if_changed(std::filesystem::path(src_dir) / "stack_offsets.cpp", c)) {
        fprintf(stderr, "assetgen: cannot write the offset table under %s\n", src_dir);
        return 1;
    }
    printf("assetgen: %zu entries, %zu bytes\n", table.size(), archive.size());
    return 0;
}
