#include <cerrno>
#include <cmath>
#include <cstring>

#include <unistd.h>

#include "PROJECT.h"

Texture2D t_geo_answers, t_brush, t_bubble, t_clouds, t_dagon, t_desert, t_geo_faces, t_geo_podium, t_geo_stage, t_geo_title, t_grass, t_leaves, t_load_narrow, t_load_wide, t_logo_01, t_meow, t_mofo;
Texture2D t_glim_band, t_glim, t_pop, t_pythagoras, t_ray, t_vexpo, t_vexpo_logo, t_vx1_logo, t_scroll_logo, t_shoreline, t_soap, t_summon, t_tentacle, t_trees, t_up, t_upinthis, t_geo_vbar;
Texture2D t_16x, t_32x, t_48x, t_64x, t_hand, t_platform_l, t_platform_s, t_smash_clouds, t_smoke, t_star, t_box_tex, t_zorb_01, t_segment, t_border, t_sucker;
Texture2D t_ocean_floor, t_water;
Image i_intro_font, i_scrolly_font, i_water;
Font font_1, font_3, font_4, font_5, font_6, font_7, font_8, font_9, font_10, font_11;

const char* PR_archive_path = "stacker.sll";
const char* PR_zorb_config_path = "zorb.cfg";

// ---------------------------------------------------------------------------
// The archive

// Opens the archive and checks its length against the table built with it.
static bool open_archive()
{
    stacker_handle = fopen(PR_archive_path, "rb");
    if (!stacker_handle) {
        const char* why = strerror(errno);
        log("[ ERROR ] : Cannot open the asset archive %s: %s", PR_archive_path, why);
        fprintf(stderr, "telemurk: cannot open the asset archive \"%s\": %s\n"
                        "telemurk: run the program from its data folder (where ./run starts it)\n",
                PR_archive_path, why);
        return false;
    }
    const int expected = FR_archive_offsets ? FR_archive_offsets[FR_archive_entries] : 0;
    long length = -1;
    if (fseek(stacker_handle, 0, SEEK_END) == 0) length = ftell(stacker_handle);
    rewind(stacker_handle);
    if (length != expected)
        log("[ WARNING ] : %s holds %d bytes but the program was built for %d; entries it lacks will not load",
            PR_archive_path, static_cast<int>(length), expected);
    return true;
}

int PR_unstack_assets()
{
    if (!open_archive()) return -1;
    int last = -1;

    if (!PR_flags.GAME_ONLY) {
        last = FR_unstack_image(2, &i_intro_font);
        last = FR_unstack_font(3, &font_7);
        last = FR_unstack_font(6, &font_5);
        last = FR_unstack_font(7, &font_6);
        last = FR_unstack_font(8, &font_8);
        last = FR_unstack_font(9, &font_11);
        last = FR_unstack_font(10, &font_9);
        last = FR_unstack_font(11, &font_10);
        last = FR_unstack_texture(18, &t_geo_answers);
        last = FR_unstack_texture(21, &t_brush);
        last = FR_unstack_texture(22, &t_bubble);
        last = FR_unstack_texture(23, &t_clouds);
        last = FR_unstack_texture(24, &t_dagon);
        last = FR_unstack_texture(25, &t_desert);
        last = FR_unstack_texture(26, &t_geo_faces);
        last = FR_unstack_texture(27, &t_geo_podium);
        last = FR_unstack_texture(28, &t_geo_stage);
        last = FR_unstack_texture(29, &t_geo_title);
        last = FR_unstack_texture(30, &t_grass);
        last = FR_unstack_texture(34, &t_leaves);
        last = FR_unstack_texture(35, &t_load_narrow);
        last = FR_unstack_texture(36, &t_load_wide);
        last = FR_unstack_texture(37, &t_logo_01);
        last = FR_unstack_texture(38, &t_meow);
        last = FR_unstack_texture(39, &t_mofo);
        last = FR_unstack_texture(42, &t_glim_band);
        last = FR_unstack_texture(43, &t_glim);
        last = FR_unstack_texture(46, &t_pop);
        last = FR_unstack_texture(47, &t_pythagoras);
        last = FR_unstack_texture(48, &t_ray);
        last = FR_unstack_texture(49, &t_vexpo);
        last = FR_unstack_texture(50, &t_vexpo_logo);
        last = FR_unstack_texture(51, &t_vx1_logo);
        last = FR_unstack_texture(52, &t_scroll_logo);
        last = FR_unstack_texture(54, &t_shoreline);
        last = FR_unstack_texture(57, &t_soap);
        last = FR_unstack_texture(60, &t_summon);
        last = FR_unstack_texture(61, &t_tentacle);
        last = FR_unstack_texture(62, &t_trees);
        last = FR_unstack_texture(63, &t_up);
        last = FR_unstack_texture(64, &t_upinthis);
        last = FR_unstack_texture(65, &t_geo_vbar);
    }

    // What the fighting game needs as well.
    last = FR_unstack_texture(14, &t_16x);
    last = FR_unstack_texture(15, &t_32x);
    last = FR_unstack_texture(16, &t_48x);
    last = FR_unstack_texture(17, &t_64x);
    last = FR_unstack_texture(31, &t_hand);
    last = FR_unstack_texture(44, &t_platform_l);
    last = FR_unstack_texture(45, &t_platform_s);
    last = FR_unstack_texture(55, &t_smash_clouds);
    last = FR_unstack_texture(56, &t_smoke);
    last = FR_unstack_texture(58, &t_star);
    last = FR_unstack_texture(20, &t_box_tex);
    last = FR_unstack_texture(40, &t_zorb_01);
    last = FR_unstack_image(12, &i_scrolly_font);
    last = FR_unstack_image(13, &i_water);
    last = FR_unstack_font(2, &font_3);
    last = FR_unstack_font(4, &font_4);
    last = FR_unstack_font(5, &font_1);
    last = FR_unstack_texture(53, &t_segment);
    last = FR_unstack_texture(19, &t_border);
    last = FR_unstack_texture(59, &t_sucker);

    if (!PR_flags.GAME_ONLY) {
        last = FR_unstack_mp3(67, &sample[7]);
        last = FR_unstack_mp3(68, &sample[6]);
        last = FR_unstack_mp3(69, &sample[8]);
        last = FR_unstack_mp3(70, &sample[9]);
        last = FR_unstack_mp3(71, &sample[20]);
        last = FR_unstack_mp3(72, &sample[30]);
        last = FR_unstack_mp3(73, &sample[40]);
        last = FR_unstack_mp3(74, &sample[41]);
        last = FR_unstack_mp3(75, &sample[50]);
        last = FR_unstack_mp3(76, &sample[60]);
        last = FR_unstack_mp3(77, &sample[61]);
        for (int i = 0; i < 11; ++i) last = FR_unstack_mp3(78 + i, &sample[70 + i]);   // stage 7, 15 and 8 dialog
        for (int i = 0; i < 4; ++i) last = FR_unstack_mp3(89 + i, &sample[101 + i]);   // the quiz host
        for (int i = 0; i < 6; ++i) last = FR_unstack_mp3(94 + i, &sample[111 + i]);   // stages 11 to 13 and 16
        for (int i = 0; i < 4; ++i) last = FR_unstack_mp3(100 + i, &sample[141 + i]);  // fight taunts
        last = FR_unstack_mp3(104, &sample[10]);
        last = FR_unstack_wave(119, &sample[5]);
        for (int i = 0; i < 4; ++i) last = FR_unstack_wave(122 + i, &sample[1 + i]);   // the introduction

        last = FR_unstack_music(66, 9, &muzak[9].track);
        last = FR_unstack_music(105, 1, &muzak[1].track);
        last = FR_unstack_music(106, 2, &muzak[2].track);
        for (int i = 0; i < 6; ++i) last = FR_unstack_music(108 + i, 3 + i, &muzak[3 + i].track);
        last = FR_unstack_music(114, 10, &muzak[10].track);
        last = FR_unstack_music(115, 11, &muzak[11].track);
        last = FR_unstack_music(116, 12, &muzak[12].track);
        last = FR_unstack_music(118, 15, &muzak[15].track);
    }
    last = FR_unstack_music(117, 14, &muzak[14].track);
    return last;
}

void PR_close_archive()
{
    if (stacker_handle) fclose(stacker_handle);
    stacker_handle = nullptr;
}

// ---------------------------------------------------------------------------
// Preparation after loading

void PR_massage_assets()
{
    struct Level {
        int slot;
        float max_volume;  // < 0: as queued
        float fade_rate;   // < 0: as queued
        bool repeat;
    };
    static const Level levels[] = {
        {1, 0.75f, 0.5f, true},   {2, -1.0f, -1.0f, false}, {3, 0.1f, 0.25f, true},
        {4, 0.5f, 0.25f, true},   {5, 0.5f, 0.25f, true},   {6, 0.5f, 0.25f, true},
        {9, 0.5f, 0.25f, true},   {11, 0.5f, 0.25f, false}, {7, 0.25f, 0.25f, true},
        {8, 0.35f, 0.25f, true},  {10, -1.0f, -1.0f, false}, {12, 0.25f, 0.005f, true},
        {15, 0.4f, 0.25f, true},
    };
    for (const Level& l : levels) {
        music_struct& m = muzak[l.slot];
        if (l.max_volume >= 0.0f) m.max_volume = l.max_volume;
        if (l.fade_rate >= 0.0f) m.fade_rate = l.fade_rate;
        m.repeat = l.repeat;
    }

    FM_load_assets();  // a form file replaces any archive sound in its slot

    if (!PR_flags.GAME_ONLY) {
        SetSoundVolume(sample[12], 0.35f);
        SetSoundVolume(sample[7], 0.75f);
        SetSoundVolume(sample[10], 0.3f);
        SetSoundVolume(sample[11], 0.3f);
    }

    PR_set_zorb_sound_levels(1.0f, 1.0f);
}

void PR_generate_textures()
{
    // Ocean floor: five octaves of noise as the brightness of one blue.
    constexpr int size = 512;
    Image floor = GenImageColor(size, size, BLACK);
    FR_generate_noise_table();
    static const double freq[5] = {1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4};
    static const double weight[5] = {1.5, 0.5, 0.25, 0.125, 0.265};
    Color* px = static_cast<Color*>(floor.data);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double a = 0.6 * x, b = 0.6 * y;
            float sum = 0.0f;
            for (int o = 0; o < 5; ++o)
                sum = static_cast<float>(sum + FR_noise(a * freq[o] + 3.14, b * freq[o] + 42, 0) * weight[o]);
            const float v = sum * 110.0f + 128.0f;
            const float brightness = v > 255.0f ? 1.0f : (v < 0.0f ? 0.0f : v / 255.0f);
            px[y * size + x] = ColorFromHSV(211.0f, 1.0f, brightness);
        }
    }
    t_ocean_floor = LoadTextureFromImage(floor);
    UnloadImage(floor);

    // Water: the small water tile repeated over the whole texture.
    Image water = GenImageColor(size, size, BLACK);
    if (IsImageValid(i_water)) {
        for (int y = 0; y < i_water.height; ++y)
            for (int x = 0; x < i_water.width; ++x) {
                const Color c = GetImageColor(i_water, x, y);
                for (int j = y; j < size; j += i_water.height)
                    for (int i = x; i < size; i += i_water.width) ImageDrawPixel(&water, i, j, c);
            }
    } else {
        log("[ WARNING ] : No water tile loaded; the water texture stays black");
    }
    t_water = LoadTextureFromImage(water);
    UnloadImage(water);
}

// ---------------------------------------------------------------------------
// The fighting game's settings file

namespace {

// One field of the file: where its value lives in demo_vars and how it is kept in range.
struct ConfigField {
    int* i;    // an integer field, or
    float* f;  // a level
    int low, high;
};

// The eight fields in file order: the sound level before the music level, the
// last level between the levels and the inputs.
void config_fields(ConfigField out[8])
{
    PR_demo_struct& d = demo_vars;
    out[0] = {&d.zorb_lives, nullptr, 1, 5};
    out[1] = {&d.zorb_damage, nullptr, 1, 5};
    out[2] = {nullptr, &d.zorb_sfx, 0, 1};
    out[3] = {nullptr, &d.zorb_music, 0, 1};
    out[4] = {&d.zorb_last_level, nullptr, 0, 1};
    out[5] = {&d.zorb_input[0], nullptr, 0, 4};
    out[6] = {&d.zorb_input[1], nullptr, 0, 4};
    out[7] = {&d.zorb_input[2], nullptr, 0, 4};
}

void clamp_field(const ConfigField& c)
{
    if (c.i) {
        if (*c.i < c.low) *c.i = c.low;
        if (*c.i > c.high) *c.i = c.high;
    } else {
        const float low = static_cast<float>(c.low), high = static_cast<float>(c.high);
        if (*c.f < low) *c.f = low;
        if (*c.f > high) *c.f = high;
    }
}

}  // namespace

void PR_load_zorb_config()
{
    FILE* f = access(PR_zorb_config_path, F_OK) == 0 ? fopen(PR_zorb_config_path, "rb") : nullptr;
    if (!f) {
        log("[ WARNING ] : Cannot locate zorb.cfg. Using default settings");
        return;
    }
    ConfigField fields[8];
    config_fields(fields);
    for (const ConfigField& c : fields) {
        unsigned char bytes[4];
        // A field the file does not fully hold keeps its default.
        if (fread(bytes, 1, 4, f) == 4) {
            if (c.i) {
                memcpy(c.i, bytes, 4);
            } else {
                float v;
                memcpy(&v, bytes, 4);
                if (std::isfinite(v)) *c.f = v;  // NaN or infinity: the default stays
            }
        }
        clamp_field(c);
    }
    fclose(f);
}

void PR_save_zorb_config()
{
    ConfigField fields[8];
    config_fields(fields);
    unsigned char bytes[32];
    for (int k = 0; k < 8; ++k) memcpy(bytes + 4 * k, fields[k].i ? static_cast<void*>(fields[k].i) : fields[k].f, 4);

    // Written beside the old file, then renamed over it, so a failed save
    // leaves the old settings whole.
    const std::string tmp = std::string(PR_zorb_config_path) + ".tmp";
    FILE* f = fopen(tmp.c_str(), "wb");
    bool ok = f != nullptr;
    if (f) {
        ok = fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
        ok = fflush(f) == 0 && ok;
        ok = fsync(fileno(f)) == 0 && ok;
        ok = fclose(f) == 0 && ok;
        ok = ok && rename(tmp.c_str(), PR_zorb_config_path) == 0;
        if (!ok) remove(tmp.c_str());
    }
    if (!ok) log("[ WARNING ] : Can't open zorb.cfg. Changes will not be saved");
}
