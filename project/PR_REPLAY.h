// Replays of the show and of the game: the program's own header lines (its
// version, the show or the game, the stage it started at, the game's settings
// as the run first read them) around the framework's recording of the input.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "PROJECT.h"

// What a replay says about its run beyond the seed and the input.
struct PR_replay_setup_struct {
    bool game_only;        // "game zorb" (else "game show")
    int stage;             // the --stage it started at; 0 = none
    bool settings_present; // "settings" with 64 hex digits (else "settings none")
    std::string settings;  // the 32 bytes of zorb.cfg
};

// The header lines of a replay of a run set up so, in file order.
std::vector<std::pair<std::string, std::string>> PR_replay_header(const PR_replay_setup_struct& setup);
// A fresh check of the header lines for one read of a replay: each line's
// value, then (at the header's end) that every line came.
FR_replay_header_check PR_replay_header_check();
// The set-up named by the header lines of a replay read with that check.
PR_replay_setup_struct PR_replay_setup(const FR_replay_struct& replay);

// Reads and checks the whole replay file: false with *error what is wrong
// ("line N: ..." or why the file cannot be read).
bool PR_read_replay(const char* path, FR_replay_struct* out, std::string* error);

// Writes the recording, when this run records, as a replay of its first
// `frames` frames: the run's set-up as the project's header lines. Logs
// where it went. A file that cannot be written: false, with a line on stderr
// and in the log.
bool PR_finish_recording(long frames, bool game_only, int stage);
