#include <cstdlib>
#include <climits>
#include <cmath>
#include <filesystem>

#include "PROJECT.h"
#include "PR_REPLAY.h"

PR_flags_struct PR_flags;
PR_demo_struct demo_vars;

Camera3D camera;
Camera2D camera_2d;
Camera2D no_camera;

// ---------------------------------------------------------------------------
// Start-up and shutdown

// The text of --help after the program's name and version.
static const char* const usage_body =
    " - a possessed television, sixteen channels of it.\n"
    "\n"
    "Usage: telemurk [zorb] [options]\n"
    "\n"
    "  zorb              play the fighting game ZORBLAX alone\n"
    "  --windowed        a 1280x720 window instead of full screen\n"
    "  --seed N          seed the random generator with N (repeatable runs)\n"
    "  --fixed-step      count every frame as exactly 1/60 s\n"
    "  --capture DIR     save frames as DIR/frame_000123.png (implies --fixed-step)\n"
    "  --every N         with --capture: save every Nth frame (default 1)\n"
    "  --frames N        end normally after N frames (with --video: N frames of video)\n"
    "  --video FILE      render the run into FILE with its sound: 1280x720, exactly\n"
    "                    60 frames a second however slow the machine, H.264 and AAC\n"
    "                    (container by the file's extension, e.g. .mp4 or .mkv); the\n"
    "                    video starts where the boot screen ends. Needs ffmpeg (the\n"
    "                    Debian package \"ffmpeg\"). Escape or Ctrl+C ends the file early"
    "  --stage N         after the boot, start the show at stage N (1..16);\n"
    "                    --stage 14 is the fight, player 1 yours against the computer;\n"
    "                    zorb --stage 14 starts a match with the game's saved settings\n"
    "  --record FILE     write the run's input, seed and set-up to FILE when it ends\n"
    "  --replay FILE     play a recorded run back (the file sets zorb, --stage and\n"
    "                    --seed); with --capture it draws the recorded run's frames\n"
    "  --bench           print what a frame costs to draw, per picture pass, and exit\n"
    "  --bench --stage N the same for stage N over its first 300 frames\n"
    "  --help            this text\n"
    "\n"
    "Controls:\n"
    "  Escape            quit\n"
    "  Alt+Enter         toggle full screen\n"
    "  ZORBLAX player 1  arrow keys move and aim, I jump, J attack, K special,\n"
    "                    L dodge, U or O shield\n"
    "  ZORBLAX player 2  W A S D move and aim, T jump, F attack, G special, H dodge,\n"
    "                    R or Y shield\n"
    "  Gamepads are picked up when plugged in. A player whose chosen gamepad is not\n"
    "  plugged in plays on their side's keys above (player 1 arrows, player 2 W A S D).\n";

const char* PR_usage_text()
{
    static const std::string text = std::string("TELEMURK ") + PR_VERSION + usage_body;
    return text.c_str();
}

// The stage --stage asked for, 0 = the show from its start.
static int start_stage = 0;

// The installed data folder, relative to the installed program and as the
// build was configured to install it (set by CMake).
#ifndef PR_DATA_FROM_PROGRAM
#define PR_DATA_FROM_PROGRAM "../share/games/telemurk"
#endif
#ifndef PR_INSTALLED_DATA
#define PR_INSTALLED_DATA ""
#endif

// The data folder and the folder for the log and the settings: the working
// folder when it holds the archive (the build's data folder, where ./run
// starts the program), else the installed data folder found beside the
// program or where the build installs it, with the user's data folder for
// what the program writes. The archive and settings paths follow.
static void find_folders()
{
    std::vector<std::string> installed;
    const std::string program_folder = FR_executable_folder();
    if (!program_folder.empty())
        installed.push_back((std::filesystem::path(program_folder) / PR_DATA_FROM_PROGRAM).lexically_normal().string());
    installed.push_back(PR_INSTALLED_DATA);
    std::string error;
    if (!FR_find_folders(PR_archive_path, "telemurk", installed, &error))
        fprintf(stderr, "telemurk: %s\n", error.c_str());
    static std::string archive, settings;
    archive = FR_data_file(PR_archive_path);
    settings = FR_user_file(PR_zorb_config_path);
    PR_archive_path = archive.c_str();
    PR_zorb_config_path = settings.c_str();
}

int PR_take_stage_option(int argc, char** argv, std::vector<char*>* rest, int* stage, std::string* error)
{
    *stage = 0;
    rest->assign(argv, argv + argc);
    for (size_t i = 1; i < rest->size(); ++i) {
        if (std::string((*rest)[i]) != "--stage") continue;
        const char* value = i + 1 < rest->size() ? (*rest)[i + 1] : nullptr;
        int n = 0;
        bool ok = value && *value;
        for (const char* p = value; ok && *p; ++p) {
            ok = *p >= '0' && *p <= '9' && n <= PR_LAST_STAGE;
            if (ok) n = n * 10 + (*p - '0');
        }
        if (!ok || n < 1 || n > PR_LAST_STAGE) {
            *error = value ? std::string("--stage \"") + value + "\" is not a stage; give a whole number from 1 to 16"
                           : "--stage needs a stage number from 1 to 16";
            return FR_OPTIONS_BAD;
        }
        *stage = n;
        rest->erase(rest->begin() + static_cast<std::ptrdiff_t>(i), rest->begin() + static_cast<std::ptrdiff_t>(i) + 2);
        --i;
    }
    return FR_OPTIONS_OK;
}

bool PR_is_game_word(const std::string& word)
{
    return word.rfind("zorb", 0) == 0;
}

int PR_main(int argc, char** argv)
{
    PR_register_hooks();
    std::string error;
    std::vector<char*> args;
    const int stage_status = PR_take_stage_option(argc, argv, &args, &start_stage, &error);
    switch (stage_status != FR_OPTIONS_OK ? stage_status
                                          : FR_parse_options(static_cast<int>(args.size()), args.data(), &error)) {
    case FR_OPTIONS_HELP:
        fputs(PR_usage_text(), stdout);
        return 0;
    case FR_OPTIONS_BAD:
        fprintf(stderr, "telemurk: %s (see --help)\n", error.c_str());
        return 2;
    default:
        break;
    }
    bool game_word = false;
    for (const std::string& word : FR_options.words) game_word = game_word || PR_is_game_word(word);

    // A replay decides the game, the stage and the seed; it is read and
    // checked whole before anything runs, and seeds the generator as early
    // as --seed does.
    FR_replay_struct replay{};
    PR_replay_setup_struct replayed{};
    const char* replay_path = FR_options.replay_path.c_str();
    if (*replay_path) {
        if (game_word || start_stage != 0) {
            fprintf(stderr, "telemurk: --replay takes the game and the stage from its file: leave out %s (see --help)\n",
                    game_word ? "zorb" : "--stage");
            return 2;
        }
        if (!PR_read_replay(replay_path, &replay, &error)) {
            fprintf(stderr, "telemurk: replay %s %s\n", replay_path, error.c_str());
            return 2;
        }
        replayed = PR_replay_setup(replay);
        FR_options.seed = replay.seed;
        FR_seed_rand(replay.seed);
        start_stage = replayed.stage;
    }

    // The encoder must be there before hours of frames are drawn for it.
    if (!FR_options.video_path.empty() && FR_find_program("ffmpeg", getenv("PATH")).empty()) {
        fprintf(stderr, "telemurk: --video needs ffmpeg, which is not on the PATH: install the Debian package \"%s\"\n",
                FR_VIDEO_PACKAGE);
        return 2;
    }

    find_folders();
    FR_init_framework("TELEMURK");
    if (FR_folders.data != ".")
        log("[PROJECT] Reading data from %s; the log and settings are in %s", FR_folders.data.c_str(),
            FR_folders.user.c_str());
    PR_flags.GAME_ONLY = false;
    PR_flags.EARLY_EXIT = false;
    if (argc > 1) log("argv = %s", argv[1]);
    // A word beginning with "zorb" runs the game alone; other words are ignored.
    std::string unknown;
    for (const std::string& word : FR_options.words) {
        if (PR_is_game_word(word)) {
            PR_flags.GAME_ONLY = true;
        } else {
            if (!unknown.empty()) unknown += ' ';
            unknown += word;
        }
    }
    if (*replay_path) PR_flags.GAME_ONLY = replayed.game_only;
    if (PR_flags.GAME_ONLY) log("LAUNCHING ZORBLAX");
    if (!unknown.empty()) log("[ WARNING ] : Ignoring unknown arguments: %s", unknown.c_str());

    // Recording and playing back start before the first frame. Either way
    // the game's settings are the replay's: a replay reads them from the
    // file and keeps what it saves in memory, away from the player's zorb.cfg.
    if (*replay_path) {
        PR_keep_zorb_config_in_memory(replayed.settings_present, replayed.settings);
        FR_replay_start_playing(replay);
        log("[PROJECT] Playing the replay %s: %d frames", replay_path, static_cast<int>(replay.frames));
    } else if (!FR_options.record_path.empty()) {
        FR_replay_start_recording(FR_options.seed);
        log("[PROJECT] Recording the run into %s", FR_options.record_path.c_str());
    }

    log("[PROJECT] Initializing load queue");
    FR_init_queue();
    FR_queue_waits = FR_frame_locked();
    log("[PROJECT] Load queue initialized");

    log("[PROJECT] Loading project graphics");
    // The boot sound, playable before the archive is read.
    sample[8] = PR_load_boot_sound(FR_data_file("sfx/8.wav").c_str(), 8);
    FM_load_assets();
    PR_unstack_assets();
    if (!stacker_handle) {
        // Nothing to show without the archive: stop in order.
        log("[ ERROR ] : Stopping: the asset archive is missing");
        if (IsAudioDeviceReady()) CloseAudioDevice();
        CloseWindow();
        return 1;
    }
    log("[PROJECT] project graphics loaded");
    log("[PROJECT] Loading project audio");
    log("[PROJECT] project audio loaded");

    log("[PROJECT] Seeding variables");
    PR_seed_variables();
    log("[PROJECT] Variables seeded");

    log("[PROJECT] Initializing soft timers");
    PR_set_soft_timers();
    log("[PROJECT] softs timers active");

    log("[PROJECT] Initializing camera");
    init_cam();
    log("[PROJECT] Camera Initialized");

    log("[PROJECT] Loading Shaders");
    PR_load_shaders();
    log("[PROJECT] Shaders Loaded");

    log("[PROJECT] Loading 3D Assets");
    PR_load_render_targets();
    load_3D_assets();
    log("[PROJECT] 3D Assets Loaded");

    PR_init_null_camera();

    if (FR_options.bench && start_stage == 0) {
        PR_init_shaders();
        const int status = PR_run_bench();
        CloseWindow();
        return status;
    }

    log("[PROJECT] Entering main loop");
    if (PR_main_loop() != 0) {
        FR_video_finish();
        return 1;
    }
    const bool filmed = FR_video_finish();

    log("Exiting main loop");
    if (*replay_path)
        log("[PROJECT] The replay ended after %d of its %d frames", static_cast<int>(FR_frame_index()),
            static_cast<int>(replay.frames));
    // A recording that could not be written fails the run: it was asked for.
    const bool recorded = PR_finish_recording(FR_frame_index(), PR_flags.GAME_ONLY, start_stage);
    FR_flags.running = false;
    FR_flags.total_lockdown = true;
    log("Executing normal shutdown");
    log("");
    log("");
    log("");
    FR_exit();
    return recorded && filmed ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Boot loops and main loop

// After loading: entries that did not load are counted on stderr, with where
// the log that names them is. With none loaded at all there is nothing to
// show (a damaged archive, or one of another build): false.
static bool check_loaded_entries()
{
    const int failed = queue.items_failed, total = queue.total_items;
    if (failed <= 0) return true;
    const char* where = FR_log_path();
    const std::string see = where ? std::string("see ") + where : std::string("no log file could be opened");
    if (failed >= total) {
        log("[ ERROR ] : Stopping: none of the %d archive entries in %s loaded", total, PR_archive_path);
        fprintf(stderr,
                "telemurk: none of the %d archive entries in \"%s\" loaded: the archive is damaged "
                "or does not belong to this program (%s)\n",
                total, PR_archive_path, see.c_str());
        return false;
    }
    fprintf(stderr, "telemurk: %d of %d archive entries in \"%s\" did not load (%s)\n", failed, total,
            PR_archive_path, see.c_str());
    return true;
}

int PR_main_loop()
{
    // Preparation.
    FR_flags.running = false;
    PR_start_new_game(1);
    if (!PR_flags.GAME_ONLY) PR_push_timeline();
    actors[FR_flags.puppet].controller = 1;
    FR_flags.total_lockdown = false;
    PR_flags.force_fade = 0.0f;
    PR_flags.force_color = Color{0, 0, 0, 0};
    PR_flags.use_crt = 1;
    PR_flags.show_channel = -1;
    PR_flags.show_options = -1;
    PR_flags.option_value = 42;
    PR_flags.show_config = -1;
    PR_flags.config_selection = 2;
    PR_flags.h_hold = -1;      // no roll and no flip pass before the first stage
    PR_flags.scene_flip = -1;
    PR_flags.demo_stage = PR_flags.GAME_ONLY ? 15 : 0;
    static const int initial_menu[10] = {0, 0, 2, 0, 2, 0, 2, 1, 0, 0};
    for (int i = 0; i < 10; ++i) demo_vars.menu_options[i] = initial_menu[i];
    FR_flags.running = true;
    FR_adjust_timer(35, 61000, 0, FR_TIMER_ONESHOT);
    FR_reset_timer(35);
    FR_play_sfx(8, 1.0f);  // the boot sound

    // Boot loop 1: the archive loads behind the boot screen.
    while (queue.active && !FR_should_close()) {
        PR_check_delta_updates();
        FR_update_timers();
        FR_process_queue();
        PR_render_boot_screen();
    }
    FR_abandon_queue();  // a close request during loading: the worker ends first
    PR_close_archive();
    if (!check_loaded_entries()) {
        // Stop in order, as for a missing archive.
        if (IsAudioDeviceReady()) CloseAudioDevice();
        CloseWindow();
        return 1;
    }
    PR_massage_assets();
    if (!PR_flags.GAME_ONLY) {
        log("[PROJECT] Procedural Generation");
        PR_generate_textures();
        log("[PROJECT] Procedural Generation Complete");
    }
    log("[PROJECT] Initializing shader values");
    PR_init_shaders();
    log("[PROJECT] Shaders Initialized");

    // Boot loop 2: the picture settles with a fast vertical roll for 0.9 s.
    FR_set_timer(35, 10000);
    PR_vertical_roll(0, -1);
    while (timer[35].acc < 10180 && !FR_should_close()) {
        PR_check_delta_updates();
        FR_update_timers();
        FR_release_retired_sounds();  // the boot sound, once it has played out
        PR_render_boot_screen();
    }
    PR_flags.force_fade = 0.0f;
    // Stage 1, or 16 for the game alone; --stage N enters N as the show's own jumps do.
    if (FR_options.bench) {
        // --bench --stage N: the stage's frame cost instead of the show.
        const int status = PR_run_stage_bench(start_stage);
        CloseWindow();
        return status;
    }
    if (start_stage > 0 && !PR_flags.GAME_ONLY) PR_jump_to_stage(start_stage);
    else PR_next_stage();
    if (PR_flags.GAME_ONLY && start_stage == 14) {
        // zorb --stage 14: past the title (which has read the settings file)
        // straight into a match, as its START does.
        PR_flags.demo_stage = 13;
        PR_next_stage();
    }

    // A video starts with the show's first stage: the boot screen is left out.
    if (!FR_options.video_path.empty()) {
        std::string error;
        if (!FR_video_open(FR_options.video_path, GetRenderWidth(), GetRenderHeight(), &error)) {
            log("[ ERROR ] : %s", error.c_str());
            fprintf(stderr, "telemurk: %s\n", error.c_str());
            CloseWindow();
            return 1;
        }
    }

    while (!FR_should_close()) PR_update_and_render();

    // The game's settings, once its title has set them (a window closed
    // during the boot leaves the file as it was).
    if (PR_flags.GAME_ONLY && PR_flags.demo_stage != 15) PR_save_zorb_config();
    CloseWindow();
    return 0;
}

void (*PR_exit_process)(int status) = std::exit;

void PR_end_of_show()
{
    log("[PROJECT] The show is over");
    // The run ends inside a frame whose input it has used: that frame is recorded too.
    const bool recorded = PR_finish_recording(FR_frame_index() + 1, PR_flags.GAME_ONLY, start_stage);
    const bool filmed = FR_video_finish();
    if (IsAudioDeviceReady()) CloseAudioDevice();
    PR_exit_process(recorded && filmed ? 0 : 1);
}

void PR_update_and_render()
{
    FR_flags.global_speed = 1.0f;
    FR_map_vpads();
    FR_update_timers();
    FR_music_handler();
    PR_sync_audio_tap();
    PR_check_delta_updates();
    FR_take_snapshot();
    PR_render_frame();
}

// ---------------------------------------------------------------------------
// The fixed-rate logic update

void PR_check_delta_updates()
{
    PR_check_delta_updates_by(FR_frame_time());
}

void PR_check_delta_updates_by(float frame_seconds)
{
    // Ticks per 60 Hz frame, times the frame's length in 60 Hz frames; the
    // first frame after a reset (delta_factor zeroed) counts as one frame
    // however long it took. Worked in double so that 0.5 s is exactly 30 ticks.
    const double base = static_cast<double>(FR_flags.global_speed) * PR_TICKS_PER_SECOND / 60.0;
    PR_flags.delta = frame_seconds;
    const double factor = PR_flags.delta_factor > 0.01f ? frame_seconds * 60.0 : 1.0;
    PR_flags.delta_factor = static_cast<float>(factor);
    const double updates = base * factor + PR_flags.timing_leftover;
    PR_flags.last_updates = static_cast<int>(updates);
    PR_flags.timing_leftover = static_cast<float>(std::fmod(updates, 1.0));
    for (int i = 0; i < PR_flags.last_updates; ++i) PR_logic_tick();
}

void PR_logic_tick()
{
    // Channel number display.
    if (PR_flags.show_channel != -1) {
        PR_flags.show_channel_delay += 1;
        if (PR_flags.show_channel_delay > 180) PR_flags.show_channel = -1;
    }

    // Vertical roll.
    if (PR_flags.v_hold_mod > 0.01f) {
        PR_flags.v_hold = static_cast<int>(std::fmod(PR_flags.v_hold_mod * 1440.0, 1440.0));
        PR_flags.v_hold_mod *= FR_rescale(static_cast<float>(timer[13].acc), 0.0f, PR_flags.v_hold_frames, 0.99f,
                                          PR_flags.v_hold_wane);
    } else {
        PR_flags.v_hold_mod = 0.0f;
        PR_flags.v_hold = -1;
    }

    // Horizontal roll.
    if (PR_flags.h_hold > 0) {
        PR_flags.h_hold_mod = static_cast<float>(timer[14].acc);
        if (timer[14].dn) PR_flags.h_hold = -1;
    }

    BE_behavior_handler();
    check_ingame_movement();
    check_ingame_general();
    PR_track_daylight();
    // In this order, as each exists:
    PR_check_channel_logic();
    PR_check_cues();
    PR_check_people();
    PR_check_embers();
    PR_check_birbs();
    cam_update();
    PR_update_shaders();
    PR_update_popups();
    PR_update_captions();
    check_textbox();

    FR_flags.time_stamp += 1;
}

void PR_vertical_roll(int speed, int new_channel)
{
    int span;
    if (speed == 1) {
        PR_flags.v_hold_wane = 0.93f;
        PR_flags.v_hold_mod = 100.0f;
        PR_flags.v_hold_frames = 240.0f;
        span = 240;
    } else if (speed == 0) {
        PR_flags.v_hold_wane = 0.75f;
        PR_flags.v_hold_mod = 15.0f;
        PR_flags.v_hold_frames = 30.0f;
        span = 30;
    } else {
        log("Speed OOB in call to vertical roll. Speed = %d", speed);
        return;
    }
    FR_adjust_timer(13, span, 0, FR_TIMER_ONESHOT);
    FR_reset_timer(13);
    if (new_channel != -1) {
        PR_flags.show_channel = new_channel;
        PR_flags.show_channel_delay = -40;
    }
}

// ---------------------------------------------------------------------------
// Cameras

void init_cam()
{
    camera = Camera3D{};
    camera.position = Vector3{3530.0f, 29.935f, 1310.868f};
    camera.target = Vector3{3530.0f, -1.261f, 1276.401f};
    camera.up = Vector3{0.0f, 1.0f, 0.0f};
    camera.fovy = 70.0f;
    camera.projection = CAMERA_PERSPECTIVE;
}

static Camera2D identity_camera()
{
    Camera2D c{};
    c.offset = Vector2{FR_flags.screen_w / 2.0f, FR_flags.screen_h / 2.0f};
    c.target = c.offset;
    c.rotation = 0.0f;
    c.zoom = 1.0f;
    return c;
}

void PR_init_null_camera()
{
    no_camera = identity_camera();
}

void PR_set_2d_camera()
{
    camera_2d = identity_camera();
    FR_flags.actor_cam_3D = false;
}

// ---------------------------------------------------------------------------
// The soft-timer table

namespace {
enum TimerSetup {
    RESET,             // adjusted and reset: starts at 0 and runs
    RESET_DONE,        // reset, then marked done: idle until reset again
    RESET_COUNT,       // reset, then the count set
    RESET_OFF,         // reset, then disabled
    NO_RESET,          // adjusted only: runs from its zeroed count
    OFF,               // adjusted, then disabled
};

struct TimerRow {
    int slot, span, delay, type;
    TimerSetup setup;
    int count;  // for RESET_COUNT
};

constexpr TimerRow timer_table[] = {
    {0, 17, 15, 1, RESET, 0},        // logo colour bands
    {1, 5, 6, 3, RESET_DONE, 0},     // mosaic pulse on a channel switch
    {2, 180, 2, 1, RESET, 0},        // island wave phases
    {3, 180, 0, 1, RESET_COUNT, 120},
    {4, 180, 0, 1, RESET_COUNT, 240},
    {5, 100, 3, 1, RESET, 0},        // island shimmer
    {6, 360, 0, 1, RESET, 0},        // shared hue and angle clock
    {7, 127, 3, 1, RESET, 0},
    {8, 180, 0, 0, RESET, 0},
    {9, 3, 20, 1, RESET, 0},
    {10, 360, 0, 1, RESET, 0},       // loading-screen and lagging-camera angles
    {11, 360, 1, 1, RESET, 0},
    {12, 1, 20, 0, RESET, 0},        // introduction text pacing
    {13, 240, 0, 0, RESET, 0},       // vertical-roll decay
    {14, 240, 0, 3, RESET, 0},       // horizontal roll
    {15, 1000, 10, 2, RESET, 0},
    {16, 360, 3, 1, RESET, 0},       // angles of scenes and the fight HUD
    {17, 360, 5, 1, RESET, 0},
    {18, 360, 3, 1, RESET, 0},
    {19, 360, 0, 1, RESET, 0},
    {22, 20000, 0, 0, RESET, 0},     // stage clocks 2..14
    {23, 61000, 0, 0, RESET, 0},
    {24, 10000, 0, 0, RESET, 0},
    {25, 6000, 0, 0, RESET, 0},
    {26, 5000, 0, 0, RESET, 0},
    {27, 11500, 0, 0, RESET, 0},
    {28, 4000, 0, 0, RESET, 0},
    {29, 500, 0, 0, RESET, 0},
    {30, 11100, 0, 0, RESET, 0},
    {31, 61000, 0, 0, RESET, 0},
    {32, 4900, 0, 0, RESET, 0},
    {33, 10000, 0, 0, RESET, 0},
    {34, 18070, 0, 0, RESET, 0},
    {36, 99999, 0, 0, RESET, 0},     // stage 15 cue clock
    {37, 360, 0, 1, RESET, 0},       // island angle
    {38, 5, 0, 2, RESET, 0},
    {39, 127, 1, 2, RESET, 0},
    {40, 127, 1, 0, RESET, 0},
    {41, 100, 1, 2, RESET, 0},       // island and title pulse
    {42, 360, 2, 1, RESET, 0},       // geometry angles
    {43, 360, 0, 1, RESET, 0},
    {44, 360, 2, 2, RESET, 0},
    {45, 40, 0, 2, RESET, 0},        // loading-screen and title pulse
    {46, 90, 0, 0, RESET, 0},        // pointing-hand glide
    {47, 400, 0, 0, RESET, 0},       // channel logic waits
    {50, 60000, 0, 0, RESET, 0},
    {51, 10000, 0, 0, RESET, 0},     // pop-up message clock
    {52, 1200, 0, 0, RESET, 0},      // pop-up tentacle timeline
    {53, 360, 2, 1, RESET, 0},
    {54, 360, 1, 1, RESET, 0},
    {55, 140, 0, 0, RESET_OFF, 0},
    {56, 820, 0, 0, RESET_OFF, 0},   // tunnel and pop-up sequence
    {57, 25000, 0, 0, RESET, 0},     // stage 13 scene timer
    {58, 1440, 4, 1, RESET, 0},      // island time of day
    {60, 90000, 20, 1, NO_RESET, 0}, // plasma phases and angle
    {61, 90000, 16, 1, NO_RESET, 0},
    {62, 360, 16, 1, NO_RESET, 0},
    {63, 180, 0, 0, OFF, 0},         // scene flip
    {64, 24000, 0, 0, NO_RESET, 0},  // geometry party timeline
    {65, 360, 0, 0, NO_RESET, 0},
    {66, 90, 3, 0, NO_RESET, 0},     // scroller letters
    {67, 50, 0, 0, NO_RESET, 0},     // menu fades
    {68, 60, 0, 0, OFF, 0},          // fighting-game menu delay
    {69, 60000, 0, 0, NO_RESET, 0},  // fighting-game cue clock
    {147, INT_MAX, 0, 0, RESET, 0},  // running clock since start
};
}  // namespace

void PR_set_soft_timers()
{
    for (const TimerRow& row : timer_table) {
        FR_adjust_timer(row.slot, row.span, row.delay, row.type);
        switch (row.setup) {
        case RESET: FR_reset_timer(row.slot); break;
        case RESET_DONE: FR_reset_timer(row.slot); timer[row.slot].dn = true; break;
        case RESET_COUNT: FR_reset_timer(row.slot); FR_set_timer(row.slot, row.count); break;
        case RESET_OFF: FR_reset_timer(row.slot); timer[row.slot].en = false; break;
        case NO_RESET: break;
        case OFF: timer[row.slot].en = false; break;
        }
    }
}
