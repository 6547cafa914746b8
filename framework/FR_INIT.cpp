#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "FRAMEWORK.h"
#include "rlgl.h"

FR_flags_struct FR_flags;
FR_options_struct FR_options = {false, false, 0, false, "", 1, -1, {}, false, "", "", ""};

static long frames_presented = 0;

// Reads text as a decimal whole number: digits only, no sign, spaces, base
// prefix or exponent ("0777" is 777). Returns nullptr with *out set, or
// what is wrong with it.
static const char* parse_decimal(const char* text, unsigned long long* out)
{
    if (!*text) return "is not a decimal whole number (it is empty)";
    unsigned long long v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return "is not a decimal whole number (digits 0-9 only)";
        const unsigned digit = static_cast<unsigned>(*p - '0');
        if (v > (ULLONG_MAX - digit) / 10) return "is too large";
        v = v * 10 + digit;
    }
    *out = v;
    return nullptr;
}

// The value of a numeric option within [low, high], or false with *error
// naming the option, the value and what is wrong with it.
static bool option_number(const char* option, const char* value, unsigned long long low, unsigned long long high,
                          unsigned long long* out, std::string* error)
{
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    if (!value) {
        *error = std::string(option) + " needs a whole number from " + range;
        return false;
    }
    unsigned long long v = 0;
    const char* why = parse_decimal(value, &v);
    if (!why && (v < low || v > high)) why = "is out of range";
    if (why) {
        *error = std::string(option) + " \"" + value + "\" " + why + "; give a whole number from " + range;
        return false;
    }
    *out = v;
    return true;
}

// Makes the capture folder (and its parents); false with *error when it
// cannot be made or is not a folder the program can write into.
static bool prepare_capture_dir(const std::string& dir, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const bool is_dir = std::filesystem::is_directory(dir);
    if (!is_dir || access(dir.c_str(), W_OK | X_OK) != 0) {
        const std::string why = ec ? ec.message() : (!is_dir ? "not a folder" : strerror(errno));
        *error = "--capture: cannot use the folder \"" + dir + "\": " + why;
        return false;
    }
    return true;
}

// The file --record or --video writes must be one the program can make: its
// folder exists and is writable, and it is not itself a folder. Refused now,
// not after the run has been played.
static bool check_output_path(const char* option, const std::string& path, std::string* error)
{
    const std::filesystem::path p(path);
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    const char* why = nullptr;
    if (std::filesystem::is_directory(p, ec)) why = "it is a folder";
    else if (!std::filesystem::is_directory(dir, ec)) why = "its folder does not exist";
    else if (access(dir.c_str(), W_OK | X_OK) != 0) why = strerror(errno);
    if (why) {
        *error = std::string(option) + ": cannot write \"" + path + "\": " + why;
        return false;
    }
    return true;
}

// The value of an option that names a file or folder.
static bool option_path(const char* option, const char* value, const char* what, std::string* out,
                        std::string* error)
{
    if (!value || !*value || value[0] == '-') {
        *error = std::string(option) + " needs " + what;
        return false;
    }
    *out = value;
    return true;
}

int FR_parse_options(int argc, char** argv, std::string* error)
{
    FR_options_struct o = {false, false, 0, false, "", 1, -1, {}, false, "", "", ""};
    bool every_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        unsigned long long n = 0;
        if (arg == "--help" || arg == "-h") {
            return FR_OPTIONS_HELP;
        } else if (arg == "--windowed") {
            o.windowed = true;
        } else if (arg == "--fixed-step") {
            o.fixed_step = true;
        } else if (arg == "--bench") {
            o.bench = true;
            o.windowed = true;
            o.fixed_step = true;
        } else if (arg == "--seed") {
            unsigned long long seed = 0;
            if (!option_number("--seed", value, 0, UINT64_MAX, &seed, error)) return FR_OPTIONS_BAD;
            o.seed = seed;
            o.seeded = true;
            ++i;
        } else if (arg == "--capture") {
            if (!option_path("--capture", value, "a folder", &o.capture_dir, error)) return FR_OPTIONS_BAD;
            o.fixed_step = true;
            ++i;
        } else if (arg == "--record") {
            if (!option_path("--record", value, "a file to write", &o.record_path, error)) return FR_OPTIONS_BAD;
            ++i;
        } else if (arg == "--video") {
            if (!option_path("--video", value, "a file to write", &o.video_path, error)) return FR_OPTIONS_BAD;
            o.fixed_step = true;
            o.windowed = true;
            ++i;
        } else if (arg == "--replay") {
            if (!option_path("--replay", value, "a replay file", &o.replay_path, error)) return FR_OPTIONS_BAD;
            ++i;
        } else if (arg == "--every") {
            if (!option_number("--every", value, 1, 1000000, &n, error)) return FR_OPTIONS_BAD;
            o.capture_every = static_cast<int>(n);
            every_given = true;
            ++i;
        } else if (arg == "--frames") {
            if (!option_number("--frames", value, 1, 1000000000, &n, error)) return FR_OPTIONS_BAD;
            o.frame_limit = static_cast<long>(n);
            ++i;
        } else {
            o.words.push_back(arg);
        }
    }
    if (every_given && o.capture_dir.empty()) {
        *error = "--every only works with --capture DIR";
        return FR_OPTIONS_BAD;
    }
    const bool recording = !o.record_path.empty(), replaying = !o.replay_path.empty();
    if (recording && replaying) {
        *error = "--record and --replay cannot be used together";
        return FR_OPTIONS_BAD;
    }
    if (o.bench && !o.video_path.empty()) {
        *error = "--video does not work with --bench";
        return FR_OPTIONS_BAD;
    }
    if (o.bench && (recording || replaying)) {
        *error = std::string(recording ? "--record" : "--replay") + " does not work with --bench";
        return FR_OPTIONS_BAD;
    }
    if (replaying && o.seeded) {
        *error = "--replay takes the seed from its file: leave out --seed";
        return FR_OPTIONS_BAD;
    }
    if (recording && !check_output_path("--record", o.record_path, error)) return FR_OPTIONS_BAD;
    if (!o.video_path.empty() && !check_output_path("--video", o.video_path, error)) return FR_OPTIONS_BAD;
    // A capture folder that cannot be made is refused now, not once per frame.
    if (!o.capture_dir.empty() && !prepare_capture_dir(o.capture_dir, error)) return FR_OPTIONS_BAD;
    // A recording without --seed picks its seed now and writes it down.
    if (recording && !o.seeded) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        o.seed = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    }
    FR_options = o;
    if (o.seeded || recording) FR_seed_rand(o.seed);
    return FR_OPTIONS_OK;
}

void FR_clear_variables()
{
    FR_flags = FR_flags_struct{};
    FR_flags.running = false;
    FR_flags.total_lockdown = true;
    FR_flags.puppet = 1;
    FR_flags.screen_w = 1280;
    FR_flags.screen_h = 720;
    FR_flags.OS_w = 1280;
    FR_flags.OS_h = 720;
    FR_flags.pixel_size = 2;
    FR_flags.OS_scaling = 1;
    FR_flags.aspect_ratio = 16.0f / 9.0f;
    FR_flags.screen_size[0] = 1280.0f;
    FR_flags.screen_size[1] = 720.0f;
    FR_flags.orbital_speed = 0.001f;
    FR_flags.global_speed = 1.0f;
    FR_flags.delta = 0.0f;
    FR_flags.delta_factor = 1.0f;
    FR_flags.timing_leftover = 0.0f;
    FR_flags.debug_actor = -1;
    for (int i = 0; i < FR_MAX_ACTORS; ++i) FR_destroy_actor(i);
}

// Keeps memory the program frees for its own next allocations instead of
// handing it back to the system at once. A software OpenGL driver frees and
// re-allocates its working memory at every flush of a frame full
// of small shapes; given back each time, every page of it faults in again,
// which costs a busy channel up to a third of its frame. The program's
// footprint then stays at its peak rather than breathing with every flush.
static void keep_freed_memory()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

int FR_init_video(const char* title)
{
    keep_freed_memory();
    FR_flags.screen_w = 1280;
    FR_flags.screen_h = 720;
    FR_flags.OS_w = 1280;
    FR_flags.OS_h = 720;
    FR_flags.OS_scaling = 1;
    FR_flags.aspect_ratio = static_cast<float>(FR_flags.screen_w) / static_cast<float>(FR_flags.screen_h);
    FR_flags.screen_size[0] = static_cast<float>(FR_flags.screen_w);
    FR_flags.screen_size[1] = static_cast<float>(FR_flags.screen_h);
    // A video is drawn as fast as the machine can: no waiting for the display.
    unsigned int flags = FR_options.video_path.empty() ? FLAG_VSYNC_HINT : 0;
    if (!FR_options.windowed) flags |= FLAG_FULLSCREEN_MODE;
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(flags);
    InitWindow(FR_flags.OS_w, FR_flags.OS_h, title ? title : "");
    HideCursor();
    // Vertical sync paces the loop; where the display ignores it, this keeps
    // the loop from spinning. Fixed-step runs go as fast as they can; a run
    // recorded or a replay played without them goes at 60 frames a second,
    // the rate its frames count for, so that it is played and watched in real time.
    if (!FR_options.fixed_step) {
        const bool replays = !FR_options.record_path.empty() || !FR_options.replay_path.empty();
        SetTargetFPS(replays ? 60 : 240);
    }
    return 0;
}

void FR_init_framework(const char* title)
{
    FR_clear_variables();
    FR_flags.actor_cam_3D = true;
    FR_flags.running = false;
    FR_flags.total_lockdown = true;
    FR_open_log_at(FR_user_file("__LOG.txt").c_str());
    log("[FR INIT] Initializing video");
    FR_init_video(title);
    FR_init_music();
    if (!FR_options.video_path.empty()) {
        // A video's sound is mixed by the program, in step with its frames:
        // the audio device is not opened.
        log("[FR INIT] Audio goes into the video through the offline mixer");
        FR_mixer_reset(true);
        FR_music_driver = FR_mixer_music_driver;
        return;
    }
    log("[FR INIT] Initializing audio");
    InitAudioDevice();
    if (!IsAudioDeviceReady()) log("[ WARNING ] : No audio device; the show runs silent");
}

void FR_exit() {}

bool FR_frame_locked()
{
    return FR_options.fixed_step || !FR_options.record_path.empty() || !FR_options.replay_path.empty();
}

float FR_frame_time()
{
    return FR_frame_locked() ? 1.0f / 60.0f : GetFrameTime();
}

double FR_get_time()
{
    return FR_frame_locked() ? static_cast<double>(frames_presented) / 60.0 : GetTime();
}

long FR_frame_index()
{
    return frames_presented;
}

static void capture_frame()
{
    if (FR_options.capture_dir.empty()) return;
    if (frames_presented % FR_options.capture_every != 0) return;
    rlDrawRenderBatchActive();
    Image shot = LoadImageFromScreen();
    char name[64];
    snprintf(name, sizeof name, "/frame_%06ld.png", frames_presented);
    const std::string path = FR_options.capture_dir + name;
    // The folder was made at start; should it go away later, say so once.
    static bool warned = false;
    if (!ExportImage(shot, path.c_str()) && !warned) {
        log("[ WARNING ] : Could not save frame %s", path.c_str());
        warned = true;
    }
    UnloadImage(shot);
}

void FR_end_frame()
{
    capture_frame();
    FR_video_end_frame();
    EndDrawing();  // polls input for the next frame
    ++frames_presented;
    FR_replay_next_frame();
    if ((IsKeyDown(KEY_LEFT_ALT) || IsKeyDown(KEY_RIGHT_ALT)) && IsKeyPressed(KEY_ENTER)) ToggleFullscreen();
}

bool FR_should_close()
{
    const long counted = FR_options.video_path.empty() ? frames_presented : FR_video_frames();
    if (FR_options.frame_limit >= 0 && counted >= FR_options.frame_limit) return true;
    if (FR_video_interrupted() || FR_video_failed()) return true;
    if (FR_replay_used_up()) return true;
    return WindowShouldClose();
}
