// Captions: the possessed television's subtitles. Each line is shown in the
// demon sigil font first, then translated into readable capitals letter by
// letter, each letter flaring and throwing embers; earlier lines slide up to
// make room for the next; the caption clears itself once it has been readable
// for a while. Started and cleared by cues; updated each tick, drawn each frame.
#pragma once
#include "PROJECT.h"

constexpr int PR_CAPTION_LINES = 16;      // size of the line table
constexpr int PR_CAPTION_MAX_LINES = 8;   // lines one caption may use
constexpr int PR_CAPTION_STRINGS = 50;    // entries of cap_strings
constexpr int PR_CAPTION_HOLD = 300;      // ticks a finished caption stays up
constexpr int PR_CAPTION_TICKS_PER_CHAR = 3;

struct PR_caption_line_struct {
    bool enabled;   // takes part in updating and drawing
    Vector2 pos;    // pos.y: top of the text (x is centred when drawing)
    int strlen;     // characters in the line
    int exposed;    // characters already translated
    int p_timer;    // ticks of pause left before translation starts
    int e_timer;    // ticks of translation so far
    int index;      // entry of cap_strings
    int scale;      // text scale
    int height;     // box height: text height + 20
    int v_shift;    // slide steps left
    float v_speed;  // pixels per slide step
    Color color;    // colour of readable text
};

struct PR_caption_struct {
    bool enabled;   // set by PR_set_caption
    int cur_line;   // line whose pause is counting down
    int max_lines;  // lines in the current caption, 0 = none
    int d_timer;    // ticks left before a finished caption clears
    PR_caption_line_struct lines[PR_CAPTION_LINES];
};

extern PR_caption_struct PR_caption;
extern const char* const cap_strings[PR_CAPTION_STRINGS];

// No caption: every line blank and disabled.
void PR_init_captions();
// A caption of num_lines (0..8) consecutive entries of cap_strings from
// `start`, line i at text scale (int)scales[i]. Line 0 shows at once, the rest
// follow; lines of an earlier caption beyond these stop. A line count outside
// 0..8 or an entry outside the table is logged and nothing changes.
void PR_set_caption(int start, int num_lines, const float scales[PR_CAPTION_MAX_LINES]);
// One logic tick: pauses, translation (with its glyphs and embers), slides,
// and the hold before the caption clears.
void PR_update_captions();
// The caption's lines on their black boxes, into the current target.
void PR_draw_captions();
// Screen position of character `index` of line `line` (y is the line's top).
Vector2 PR_locate_caption(int line, int index);
// One translated character at pos with the glow of its resolving.
void PR_caption_helper(Vector2 pos, const char* text, int line, int index, float scale, float strength);
