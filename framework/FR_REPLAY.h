// Replays: every frame's input as the virtual pads read it, recorded to a
// small text file and played back. While a run records or plays a replay,
// this unit is the pads' input source and answers from the current frame's
// snapshot; every frame then counts exactly 1/60 s, so with the seed and the
// options that change the run, the input decides everything the run does.
#pragma once
#include <functional>

#include "FRAMEWORK.h"

// The format's version: the number on a replay's first line.
constexpr int FR_REPLAY_VERSION = 1;

// Bounds a replay is read within; anything beyond them is refused.
constexpr size_t FR_REPLAY_MAX_BYTES = 8u << 20;
constexpr size_t FR_REPLAY_MAX_LINE = 200;
constexpr long FR_REPLAY_MAX_FRAMES = 1000000000;  // as --frames

// The keys the pads read, in bit order of a snapshot's `keys`.
constexpr int FR_REPLAY_KEYS[] = {
    KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_K, KEY_J, KEY_L, KEY_I, KEY_U, KEY_O, KEY_W,
    KEY_S,  KEY_A,    KEY_D,    KEY_G,     KEY_F, KEY_H, KEY_T, KEY_R, KEY_Y, KEY_ENTER, KEY_BACKSPACE,
};
constexpr int FR_REPLAY_KEY_COUNT = static_cast<int>(sizeof FR_REPLAY_KEYS / sizeof FR_REPLAY_KEYS[0]);

// The gamepad buttons the pads read, in bit order of a pad's `buttons`.
constexpr int FR_REPLAY_BUTTONS[] = {
    GAMEPAD_BUTTON_LEFT_FACE_UP,    GAMEPAD_BUTTON_LEFT_FACE_DOWN,  GAMEPAD_BUTTON_LEFT_FACE_LEFT,
    GAMEPAD_BUTTON_LEFT_FACE_RIGHT, GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_RIGHT_FACE_LEFT,
    GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, GAMEPAD_BUTTON_RIGHT_FACE_UP,  GAMEPAD_BUTTON_LEFT_TRIGGER_1,
    GAMEPAD_BUTTON_LEFT_TRIGGER_2,  GAMEPAD_BUTTON_RIGHT_TRIGGER_1, GAMEPAD_BUTTON_RIGHT_TRIGGER_2,
};
constexpr int FR_REPLAY_BUTTON_COUNT = static_cast<int>(sizeof FR_REPLAY_BUTTONS / sizeof FR_REPLAY_BUTTONS[0]);
constexpr int FR_REPLAY_PADS = 4;

// One gamepad in one frame. The pads only ask whether the left stick is past
// half way, so each axis is kept as -1, 0 or +1.
struct FR_replay_pad_struct {
    bool plugged;
    uint16_t buttons;  // bit i: FR_REPLAY_BUTTONS[i] held
    int8_t stick_x, stick_y;
    bool operator==(const FR_replay_pad_struct&) const = default;
};

// The input of one frame.
struct FR_replay_input_struct {
    uint32_t keys;  // bit i: FR_REPLAY_KEYS[i] held
    FR_replay_pad_struct pads[FR_REPLAY_PADS];
    bool operator==(const FR_replay_input_struct&) const = default;
};

// A run of frames with the same input.
struct FR_replay_run_struct {
    long frames;
    FR_replay_input_struct input;
};

struct FR_replay_struct {
    uint64_t seed;
    // The project's own "key value" lines, in file order.
    std::vector<std::pair<std::string, std::string>> header;
    std::vector<FR_replay_run_struct> runs;
    long frames;  // the sum of the runs
};

// The project's check of its header lines: given a line's key and value
// (key empty: the header has ended), an empty string when it is fine, else
// what is wrong, for the message that names the line.
using FR_replay_header_check = std::function<std::string(const std::string& key, const std::string& value)>;

// The replay as text: version line, header lines, seed, input lines, end line.
std::string FR_replay_text(const FR_replay_struct& replay);
// Reads a replay's text, refusing it whole at its first fault: false with
// *error "line N: what is wrong" (N counts from 1). Lines 2 onward up to the
// first input line are header lines; "seed" is this unit's, every other key
// goes through check (keys are lower-case words, each given once).
bool FR_parse_replay(const std::string& text, const FR_replay_header_check& check, FR_replay_struct* out,
                     std::string* error);
// FR_parse_replay on a file of at most FR_REPLAY_MAX_BYTES; a file that is
// missing, not a regular file or too large is refused with *error saying so.
bool FR_read_replay(const char* path, const FR_replay_header_check& check, FR_replay_struct* out,
                    std::string* error);
// Writes text to path through a fresh file renamed over it, so a failed
// write leaves no partial replay; false with *error saying why.
bool FR_write_replay_file(const char* path, const std::string& text, std::string* error);

// The snapshot of raylib's keyboard and gamepads now.
FR_replay_input_struct FR_replay_read_raylib();

enum { FR_REPLAY_OFF = 0, FR_REPLAY_RECORDING = 1, FR_REPLAY_PLAYING = 2 };
int FR_replay_mode();

// Starts recording: the pads read the recorded snapshots from now on, the
// first one taken now, each next one after a frame is presented.
void FR_replay_start_recording(uint64_t seed);
// Starts playing back replay from its first frame.
void FR_replay_start_playing(const FR_replay_struct& replay);
// Stops recording or playing; the pads read raylib again.
void FR_replay_stop();
// After a frame has been presented (and raylib has polled input): the
// recording keeps the frame's input and the next frame's is taken; a replay
// moves on to its next frame.
void FR_replay_next_frame();
// Every frame of the replay being played has been presented.
bool FR_replay_used_up();
// The recording so far as a replay of `frames` frames (the frames presented,
// plus one when the run ends in the middle of a frame), with the project's
// header lines.
FR_replay_struct FR_replay_recorded(long frames, const std::vector<std::pair<std::string, std::string>>& header);
// The input the pads read this frame.
const FR_replay_input_struct& FR_replay_current();
