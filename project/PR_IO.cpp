#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include "PROJECT.h"
#include "stack_offsets.h"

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
    // A pipe or a device in its place is refused rather than waited on.
    int status = FR_FILE_OK;
    const char* problem = FR_regular_file_problem(PR_archive_path, &status);
    errno = ENOENT;
    stacker_handle = problem ? nullptr : fopen(PR_archive_path, "rb");
    if (!stacker_handle) {
        const char* why = status == FR_FILE_REFUSED ? problem : strerror(errno);
        log("[ ERROR ] : Cannot open the asset archive %s: %s", PR_archive_path, why);
        fprintf(stderr, "telemurk: cannot open the asset archive \"%s\": %s\n"
                        "telemurk: run the program from its data folder (where ./run starts it), or install it; "
                        "it looked for the archive in %s\n",
                PR_archive_path, why, FR_folders_looked_in().c_str());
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

// The registry: which archive entry goes into which global, in queue order,
// which is also the loading order behind the boot screen.
namespace {

struct PictureRow {
    int entry;
    Texture2D* tex;  // exactly one of these is set
    Image* img;
    Font* fon;
};
constexpr PictureRow texture(int entry, Texture2D& t) { return {entry, &t, nullptr, nullptr}; }
constexpr PictureRow image(int entry, Image& i) { return {entry, nullptr, &i, nullptr}; }
constexpr PictureRow font(int entry, Font& f) { return {entry, nullptr, nullptr, &f}; }

// Only when the show runs.
const PictureRow show_pictures[] = {
    image(STACK_5X_TV, i_intro_font),
    font(STACK_7X_BUCK, font_7),
    font(STACK_C_FONT, font_5),
    font(STACK_C_FONT2, font_6),
    font(STACK_F_5X7_LCD, font_8),
    font(STACK_F_SCROLLY, font_11),
    font(STACK_F_TV_01, font_9),
    font(STACK_F_TV_02, font_10),
    texture(STACK_T_ANSWERS, t_geo_answers),
    texture(STACK_T_BRUSH, t_brush),
    texture(STACK_T_BUBBLE, t_bubble),
    texture(STACK_T_CLOUDS, t_clouds),
    texture(STACK_T_DAGON, t_dagon),
    texture(STACK_T_DESERT, t_desert),
    texture(STACK_T_FACES, t_geo_faces),
    texture(STACK_T_GEO_PODIUM, t_geo_podium),
    texture(STACK_T_GEO_STAGE, t_geo_stage),
    texture(STACK_T_GEO_TITLE, t_geo_title),
    texture(STACK_T_GRASS, t_grass),
    texture(STACK_T_LEAVES, t_leaves),
    texture(STACK_T_LOAD_NARROW, t_load_narrow),
    texture(STACK_T_LOAD_WIDE, t_load_wide),
    texture(STACK_T_LOGO_01, t_logo_01),
    texture(STACK_T_MEOW, t_meow),
    texture(STACK_T_MOFO, t_mofo),
    texture(STACK_T_GLIM_BAND, t_glim_band),
    texture(STACK_T_GLIM_RETRO, t_glim),
    texture(STACK_T_POP, t_pop),
    texture(STACK_T_PYTHAGORAS, t_pythagoras),
    texture(STACK_T_RAY, t_ray),
    texture(STACK_T_VEXPO, t_vexpo),
    texture(STACK_T_VEXPO_LOGO, t_vexpo_logo),
    texture(STACK_T_VX1_LOGO, t_vx1_logo),
    texture(STACK_T_SCROLL_LOGO, t_scroll_logo),
    texture(STACK_T_SHORELINE, t_shoreline),
    texture(STACK_T_SOAP, t_soap),
    texture(STACK_T_SUMMON, t_summon),
    texture(STACK_T_TENTACLE, t_tentacle),
    texture(STACK_T_TREES, t_trees),
    texture(STACK_T_UP, t_up),
    texture(STACK_T_UPINTHIS, t_upinthis),
    texture(STACK_T_VBAR, t_geo_vbar),
};

// What the fighting game needs as well.
const PictureRow always_pictures[] = {
    texture(STACK_T_16X, t_16x),
    texture(STACK_T_32X, t_32x),
    texture(STACK_T_48X, t_48x),
    texture(STACK_T_64X, t_64x),
    texture(STACK_T_HAND, t_hand),
    texture(STACK_T_PLATFORM_L, t_platform_l),
    texture(STACK_T_PLATFORM_S, t_platform_s),
    texture(STACK_T_SMASH_CLOUDS2, t_smash_clouds),
    texture(STACK_T_SMOKE, t_smoke),
    texture(STACK_T_STAR, t_star),
    texture(STACK_T_BOX_TEX, t_box_tex),
    texture(STACK_T_ZORB_01, t_zorb_01),
    image(STACK_I_SCROLLY_FONT, i_scrolly_font),
    image(STACK_I_WATER, i_water),
    font(STACK_5X_TV, font_3),
    font(STACK_16X_45_ANGLE, font_4),
    font(STACK_16X_BOBBLE, font_1),
    texture(STACK_T_SEGMENT, t_segment),
    texture(STACK_T_BORDER, t_border),
    texture(STACK_T_SUCKER, t_sucker),
};

// Sounds into their fixed slots of sample[], show only. "cart_insert.mp3"
// takes slot 8 from the loose boot sound (the load queue unloads that one
// once it has stopped playing). "dialog_10_05.mp3", "8.wav" and "081.wav"
// are packed but never loaded.
struct SoundRow {
    int entry;
    int slot;
    bool wave;  // a WAV entry; else MP3
};
constexpr SoundRow mp3(int entry, int slot) { return {entry, slot, false}; }
constexpr SoundRow wave(int entry, int slot) { return {entry, slot, true}; }

const SoundRow show_sounds[] = {
    mp3(STACK_BUBBLE_POP, 7),
    mp3(STACK_BUBBLES, 6),
    mp3(STACK_CART_INSERT, 8),
    mp3(STACK_CONSOLE_SWITCH_ON, 9),
    mp3(STACK_DIALOG_02_01, 20),
    mp3(STACK_DIALOG_03_01, 30),
    mp3(STACK_DIALOG_04_01, 40),
    mp3(STACK_DIALOG_04_02, 41),
    mp3(STACK_DIALOG_05_01, 50),
    mp3(STACK_DIALOG_06_01, 60),
    mp3(STACK_DIALOG_06_02, 61),
    // The desert (stage 15, shown before stage 7) speaks the first four of
    // these lines, stage 7 the other six, each from its own slot.
    mp3(STACK_DIALOG_07_01, 70),
    mp3(STACK_DIALOG_07_02, 71),
    mp3(STACK_DIALOG_07_03, 72),
    mp3(STACK_DIALOG_07_04, 73),
    mp3(STACK_DIALOG_07_05, 74),
    mp3(STACK_DIALOG_07_06, 75),
    mp3(STACK_DIALOG_07_07, 76),
    mp3(STACK_DIALOG_07_08, 77),
    mp3(STACK_DIALOG_07_09, 78),
    mp3(STACK_DIALOG_07_10, 79),
    mp3(STACK_DIALOG_08_01, 80),
    // The quiz host.
    mp3(STACK_DIALOG_10_01, 101),
    mp3(STACK_DIALOG_10_02, 102),
    mp3(STACK_DIALOG_10_03, 103),
    mp3(STACK_DIALOG_10_04, 104),
    // Stages 11 to 13 and 16.
    mp3(STACK_DIALOG_11_01, 111),
    mp3(STACK_DIALOG_11_02, 112),
    mp3(STACK_DIALOG_11_03, 113),
    mp3(STACK_DIALOG_11_04, 114),
    mp3(STACK_DIALOG_11_05, 115),
    mp3(STACK_DIALOG_11_06, 116),
    // Fight taunts.
    mp3(STACK_DIALOG_14_01, 141),
    mp3(STACK_DIALOG_14_02, 142),
    mp3(STACK_DIALOG_14_03, 143),
    mp3(STACK_DIALOG_14_04, 144),
    mp3(STACK_GAME_START, 10),
    wave(STACK_POP_UP_TENTACLE, 5),
    // The introduction.
    wave(STACK_INTRO_1, 1),
    wave(STACK_INTRO_2, 2),
    wave(STACK_INTRO_3, 3),
    wave(STACK_INTRO_4, 4),
};

// Music into its fixed slots of muzak[], show only ("music_02_03.mp3" is
// packed but never loaded); the fight's music comes last, in both modes.
struct MusicRow {
    int entry;
    int slot;
};
const MusicRow show_music[] = {
    {STACK_TEST_TONE, 9},      {STACK_MUSIC_01_01, 1}, {STACK_MUSIC_02_01, 2},  {STACK_MUSIC_03_01, 3},
    {STACK_MUSIC_04_01, 4},    {STACK_MUSIC_05_01, 5}, {STACK_MUSIC_06_01, 6},  {STACK_MUSIC_07_01, 7},
    {STACK_MUSIC_08_01, 8},    {STACK_MUSIC_10_01, 10}, {STACK_MUSIC_11_01, 11}, {STACK_MUSIC_12_01, 12},
    {STACK_MUSIC_15_01, 15},
};
constexpr MusicRow fight_music = {STACK_MUSIC_14_01, 14};

int queue_pictures(const PictureRow* rows, size_t n, int last)
{
    for (size_t i = 0; i < n; ++i) {
        const PictureRow& r = rows[i];
        if (r.tex) last = FR_unstack_texture(r.entry, r.tex);
        else if (r.img) last = FR_unstack_image(r.entry, r.img);
        else last = FR_unstack_font(r.entry, r.fon);
    }
    return last;
}

int queue_music(const MusicRow& r) { return FR_unstack_music(r.entry, r.slot, &muzak[r.slot].track); }

}  // namespace

int PR_unstack_assets()
{
    if (!open_archive()) return -1;
    int last = -1;

    if (!PR_flags.GAME_ONLY) last = queue_pictures(show_pictures, std::size(show_pictures), last);
    last = queue_pictures(always_pictures, std::size(always_pictures), last);
    if (!PR_flags.GAME_ONLY) {
        for (const SoundRow& r : show_sounds)
            last = r.wave ? FR_unstack_wave(r.entry, &sample[r.slot]) : FR_unstack_mp3(r.entry, &sample[r.slot]);
        for (const MusicRow& r : show_music) last = queue_music(r);
    }
    last = queue_music(fight_music);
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

    FM_reapply_assets();  // a form file replaces any archive sound in its slot

    if (!PR_flags.GAME_ONLY) {
        FR_set_sfx_volume(12, 0.35f);
        FR_set_sfx_volume(7, 0.75f);
        FR_set_sfx_volume(10, 0.3f);
        FR_set_sfx_volume(11, 0.3f);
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

    // What two channels would otherwise work out at their first frame (a few
    // tens of milliseconds): the scroller's strokes and the glow of the
    // summoning's runes.
    PR_prepare_scrolly();
    PR_glow_map(t_summon);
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

// The settings as the file holds them: the eight fields, 4 native bytes each.
std::string config_bytes()
{
    ConfigField fields[8];
    config_fields(fields);
    std::string bytes(32, '\0');
    for (int k = 0; k < 8; ++k) memcpy(&bytes[4 * k], fields[k].i ? static_cast<void*>(fields[k].i) : fields[k].f, 4);
    return bytes;
}

// While a replay plays, the settings file lives here instead of on disk.
bool config_in_memory = false;
bool config_memory_present = false;
std::string config_memory;

// The settings as the run's first load left them; empty when it found no file.
bool config_first_done = false;
std::string config_first;

void note_first_load(bool found)
{
    if (config_first_done) return;
    config_first_done = true;
    if (found) config_first = config_bytes();
}

}  // namespace

void PR_load_zorb_config()
{
    unsigned char bytes[32];
    size_t held = 0;
    if (config_in_memory) {
        if (!config_memory_present) {
            log("[ WARNING ] : Cannot locate zorb.cfg. Using default settings");
            note_first_load(false);
            return;
        }
        held = std::min(config_memory.size(), sizeof bytes);
        memcpy(bytes, config_memory.data(), held);
    } else {
        // Only a regular file is read: a named pipe in its place is refused (and
        // logged) instead of waiting for a writer.
        FILE* f = FR_open_regular_file(PR_zorb_config_path, nullptr);
        if (!f) {
            log("[ WARNING ] : Cannot locate zorb.cfg. Using default settings");
            note_first_load(false);
            return;
        }
        held = fread(bytes, 1, sizeof bytes, f);
        fclose(f);
    }
    const int mended = PR_parse_zorb_config(bytes, held);
    if (mended > 0)
        log("[ WARNING ] : %s is damaged: %d of its 8 settings were missing or out of range and were set within bounds",
            PR_zorb_config_path, mended);
    note_first_load(true);
}

int PR_parse_zorb_config(const unsigned char* bytes, size_t held)
{
    ConfigField fields[8];
    config_fields(fields);
    int mended = 0;
    for (int k = 0; k < 8; ++k) {
        const ConfigField& c = fields[k];
        // A field the file does not fully hold keeps its default.
        bool taken = false;
        if (bytes && held >= 4u * static_cast<unsigned>(k + 1)) {
            if (c.i) {
                memcpy(c.i, bytes + 4 * k, 4);
                taken = true;
            } else {
                float v;
                memcpy(&v, bytes + 4 * k, 4);
                taken = std::isfinite(v);
                if (taken) *c.f = v;  // NaN or infinity: the default stays
            }
        }
        const int before_i = c.i ? *c.i : 0;
        const float before_f = c.f ? *c.f : 0.0f;
        clamp_field(c);
        const bool clamped = c.i ? *c.i != before_i : *c.f != before_f;
        if (!taken || clamped) mended += 1;
    }
    return mended;
}

void PR_save_zorb_config()
{
    const std::string bytes = config_bytes();
    if (config_in_memory) {
        config_memory = bytes;
        config_memory_present = true;
        return;
    }

    // Written to a fresh file beside the old one, then renamed over it, so a
    // failed save leaves the old settings whole. mkstemp makes the file
    // itself (O_EXCL): nothing placed at a guessable name is followed.
    std::string tmp = std::string(PR_zorb_config_path) + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    int failure = fd >= 0 ? 0 : errno;
    if (fd >= 0) {
        fchmod(fd, 0644);
        size_t done = 0;
        while (!failure && done < bytes.size()) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) failure = n < 0 ? errno : EIO;
            else done += static_cast<size_t>(n);
        }
        if (!failure && fsync(fd) != 0) failure = errno;
        if (close(fd) != 0 && !failure) failure = errno;
        if (!failure && rename(tmp.c_str(), PR_zorb_config_path) != 0) failure = errno;
        if (failure) unlink(tmp.c_str());
    }
    if (failure) {
        log("[ WARNING ] : Can't open zorb.cfg. Changes will not be saved");
        // Also on stderr: where the folder is read-only, there is no log to read.
        fprintf(stderr, "telemurk: cannot save the game's settings to \"%s\": %s; the file is left as it was\n",
                PR_zorb_config_path, strerror(failure));
    }
}

void PR_keep_zorb_config_in_memory(bool present, const std::string& bytes)
{
    config_in_memory = true;
    config_memory_present = present;
    config_memory = bytes;
}

void PR_zorb_config_on_disk()
{
    config_in_memory = false;
    config_memory_present = false;
    config_memory.clear();
    config_first_done = false;
    config_first.clear();
}

const std::string& PR_zorb_config_first_read()
{
    return config_first;
}

// ---------------------------------------------------------------------------
// The boot sound

Sound PR_load_boot_sound(const char* path, int slot)
{
    std::string bytes;
    const int status = FR_read_regular_file(path, FR_WAV_MAX_BYTES, &bytes);
    if (status == FR_FILE_MISSING) {
        log("[ WARNING ] : No boot sound: %s is missing", path);
        return Sound{};
    }
    if (status != FR_FILE_OK) return Sound{};  // logged by the reader
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // raylib resamples to the device's rate: a header claiming 1 Hz would ask
    // for gigabytes. The header is checked before anything is decoded.
    if (const char* why = FR_check_wav_header(data, bytes.size())) {
        log("[ ERROR ] : Boot sound %s not loaded: %s", path, why);
        return Sound{};
    }
    Wave wave = LoadWaveFromMemory(".wav", data, static_cast<int>(bytes.size()));
    if (!IsWaveValid(wave)) {
        log("[ ERROR ] : Boot sound %s not loaded: raylib could not decode it", path);
        return Sound{};
    }
    Sound sound = FR_sound_from_wave(slot, wave);
    UnloadWave(wave);
    return sound;
}
