// Start-up, boot loops, main loop, the fixed-rate logic tick, picture rolls,
// cameras and the soft-timer table.
#pragma once
#include <string>
#include <vector>

#include "PROJECT.h"

constexpr float PR_TICKS_PER_SECOND = 60.0f;

// The program's version. A replay records it and plays only in the same version.
constexpr const char* PR_VERSION = "0.12.0";

extern Camera3D camera;
extern Camera2D camera_2d;
extern Camera2D no_camera;

// The program: options, start-up, the show or the game alone, shutdown;
// returns the exit status (main.cpp holds the entry point).
int PR_main(int argc, char** argv);
// The text of --help.
const char* PR_usage_text();
// A command-line word that starts the fighting game alone: one beginning with "zorb".
bool PR_is_game_word(const std::string& word);
// Takes "--stage N" (N 1..16) out of the command line: *rest is argv without
// it, *stage the stage (0 when not given). FR_OPTIONS_BAD with *error for a
// value that is not a stage.
int PR_take_stage_option(int argc, char** argv, std::vector<char*>* rest, int* stage, std::string* error);
// Boot loops and main loop; 0 after a close request, 1 when no archive entry
// loaded at all (then the audio device is closed too). The window is closed.
int PR_main_loop();
void PR_update_and_render();

// The end of the show: the process ends at once with status 0. The audio
// device stops first (its mixing thread must not outlive what static
// destructors tear down); every log line is already flushed. PR_exit_process does the
// ending (std::exit; tests record the call instead).
void PR_end_of_show();
extern void (*PR_exit_process)(int status);

// The logic ticks due this frame, from the measured frame time.
void PR_check_delta_updates();
// The same with the frame duration given, in seconds.
void PR_check_delta_updates_by(float frame_seconds);
// One 60 Hz logic tick.
void PR_logic_tick();

void PR_vertical_roll(int speed, int new_channel);
void PR_set_soft_timers();

void init_cam();
void PR_init_null_camera();
void PR_set_2d_camera();
