// Framework start-up (log, window, audio), frame timing and frame presentation.
#pragma once
#include "FRAMEWORK.h"

extern FR_flags_struct FR_flags;

// Command-line options. Words that are not options are kept, in order, for
// the project to read.
struct FR_options_struct {
    bool windowed;         // --windowed
    bool seeded;           // --seed N given
    uint64_t seed;
    bool fixed_step;       // --fixed-step (implied by --capture)
    std::string capture_dir;  // --capture DIR
    int capture_every;     // --every N
    long frame_limit;      // --frames N; -1 = no limit
    std::vector<std::string> words;  // the words that are not options
    bool bench;            // --bench: print frame costs and exit (windowed, fixed step)
    std::string record_path;  // --record FILE: the run's input, seed and options, written at its end
    std::string replay_path;  // --replay FILE: play that recording back
    std::string video_path;   // --video FILE: render the run into a video file with its sound (implies --fixed-step, --windowed)
};
extern FR_options_struct FR_options;

enum { FR_OPTIONS_OK = 0, FR_OPTIONS_HELP = 1, FR_OPTIONS_BAD = 2 };
// Parses argv into FR_options. On FR_OPTIONS_BAD, *error names the option;
// on FR_OPTIONS_HELP the caller prints its usage text.
int FR_parse_options(int argc, char** argv, std::string* error);

// Log (__LOG.txt in the user folder, FR_PATHS.h), window (titled `title`),
// audio device and music slots.
void FR_init_framework(const char* title);
int FR_init_video(const char* title);
void FR_clear_variables();
void FR_exit();

// Every frame counts exactly 1/60 s: with --fixed-step, and while a run is
// recorded or a replay plays (then the input alone decides what happens).
bool FR_frame_locked();
// Seconds the current frame counts for: the measured frame time, or exactly
// 1/60 s when frames are locked.
float FR_frame_time();
// Seconds since start for shader animation (frames / 60 when frames are locked).
double FR_get_time();
// Frames presented since start.
long FR_frame_index();

// Presents the frame: use in place of EndDrawing. Saves the frame when
// capturing, handles Alt+Enter, counts frames, moves a recording or a replay
// on to the next frame's input.
void FR_end_frame();
// A close request, the --frames limit reached (with --video: that many frames
// written), every frame of the replay being played presented, or Ctrl+C or
// a failed encoder during a video.
bool FR_should_close();
