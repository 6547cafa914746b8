// Virtual pads: once per drawn frame the keyboard layouts, the gamepads and the
// presses the computer opponent injects become four directions and eight
// buttons in each actor, with release latches and a double-tap detector.
#pragma once
#include "FRAMEWORK.h"

// Controllers (the actor's `controller` field).
enum {
    FR_PAD_KEYS_ARROWS = 1,  // arrows, K J L I U O
    FR_PAD_KEYS_WASD = 2,    // W A S D, G F H T R Y
    FR_PAD_GAMEPAD_0 = 3,    // 3..6: gamepads 0..3
    FR_PAD_GAMEPAD_3 = 6,
    FR_PAD_INJECTED = 98,    // the menu pad's presses from injections alone (a scripted cursor)
    FR_PAD_MENU = 99,        // arrows, Enter, Backspace and gamepad 0 together
};

// Directions of vpad_d.
enum { FR_DIR_UP = 0, FR_DIR_DOWN = 1, FR_DIR_LEFT = 2, FR_DIR_RIGHT = 3 };

constexpr int FR_DOUBLE_TAP_FRAMES = 30;

// Where the pads read keys and gamepads. The default reads raylib (gamepads
// through SDL's controller mappings, picked up when plugged in); tests install
// scripted states.
struct FR_vpad_source_struct {
    bool (*key_down)(int key);
    bool (*pad_available)(int pad);
    bool (*pad_button_down)(int pad, int button);
    float (*pad_axis)(int pad, int axis);
    const char* (*pad_name)(int pad);
};
// nullptr restores the raylib source.
void FR_set_vpad_source(const FR_vpad_source_struct* source);
// Whether gamepad `pad` (0..3) is plugged in, as the current source sees it.
bool FR_pad_plugged(int pad);

// Every actor with a controller: its pad from the keyboard layout, gamepad or
// menu it names, merged with what the computer opponent injects. The injected
// pad is the menu pad (four directions, buttons 0 and 2, no double taps) held
// by injected presses only: keys and gamepads never reach it. A gamepad
// controller whose pad is not plugged in reads the actor's standin_keys
// layout (FR_PAD_KEYS_ARROWS or FR_PAD_KEYS_WASD) instead, when it has one.
void FR_map_vpads();
void FR_check_double_tap(int who, int dir);
void FR_check_untap(int who, int dir);
void FR_check_human_input(int who);
