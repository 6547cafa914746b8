// The show's timeline: cues bound to a stage and a soft timer that play a
// sound, start music, put up or clear a caption, operate the television's
// settings menu, change the quiz show's people and scores, or open a pop-up.
// Once per logic tick every due cue of the current stage fires, in slot
// order, and frees its slot.
#pragma once
#include <initializer_list>

#include "PROJECT.h"

constexpr int PR_MAX_CUES = 128;
constexpr int PR_CUE_COLUMNS = 16;  // type, stage, timer, trigger count, then the type's arguments

// Cue types (column 0); -1 marks a free slot.
enum {
    PR_CUE_SOUND = 1000,          // sound slot
    PR_CUE_CAPTION = 2000,        // first line, line count n (1..8), then n scales
    PR_CUE_CLEAR_CAPTION = 2100,  //
    PR_CUE_MENU = 3000,           // menu action 1..6 (PR_MENU_OPEN ...)
    PR_CUE_QUIZ = 4000,           // operation, then one or two values
    PR_CUE_POPUP = 5000,          // x, y, message, icon, hold
    PR_CUE_MUSIC = 6000,          // music slot
};

// Operations of a quiz cue (column 4). The score changes take the value in
// column 5; the others act on person column 5 (0..3) with value column 6.
enum {
    PR_QUIZ_SCORE_0 = 1,      // geo_diff[0] = value
    PR_QUIZ_SCORE_1 = 2,      // geo_diff[1] = value
    PR_QUIZ_SCORE_2 = 3,      // geo_diff[2] = value
    PR_QUIZ_EYES = 4,         // eyes = v
    PR_QUIZ_QUAKE = 5,        // starts shaking
    PR_QUIZ_SWEAT = 6,        // starts sweating
    PR_QUIZ_TINT = 7,         // starts blushing from 0.005
    PR_QUIZ_DUCK = 8,         // starts ducking
    PR_QUIZ_MOUTH = 9,        // mouth = v
    PR_QUIZ_FACE = 10,        // face = v
    PR_QUIZ_ACCESSORIES = 11, // accessories = (v != 0)
};

// Stores the values (columns 0 onward, the rest stay 0) in the first free
// slot. More than 16 values, or no free slot: logged, nothing stored.
void PR_push_cue(std::initializer_list<int> values);
// The first free slot, or -1.
int PR_get_free_cue();
// A sound cue or a music cue in the first free slot; the slot, or -1 when the
// table is full (nothing written).
int PR_set_cue(int stage, int timer, int trigger, int sfx_slot);
int PR_set_music_cue(int stage, int timer, int trigger, int muzak_slot);
// Frees a slot; one outside 0..127 is ignored.
void PR_clear_cue(int slot);
// Fires the due cues of the current stage (once per logic tick).
void PR_check_cues();
// The whole timeline, pushed once at start-up when the show runs.
void PR_push_timeline();
// Number of timeline rows PR_push_timeline pushes.
int PR_timeline_length();
