// Text boxes (the fighting game's framed, animated menu panels), the pop-up
// speech bubble of the creature stages, and the television's own displays:
// the self-operating settings menu and the one-line option bar.
#pragma once
#include "PROJECT.h"

// ---------------------------------------------------------------------------
// Text boxes

constexpr int PR_TEXTBOX_SLOTS = 32;
constexpr int PR_TEXTBOX_MESSAGES = 21;
constexpr float PR_TEXTBOX_OPEN_STEP = 0.075f;  // scale change per tick while opening or closing

// Box modes: negative values count a delay up to PR_BOX_OPENING.
enum {
    PR_BOX_OPENING = 0,
    PR_BOX_OPEN = 1,
    PR_BOX_CLOSING = 2,
};

struct textbox_struct {
    Rectangle pos;          // x, y = centre of the box; width, height = full size
    Font font;              // text font
    Color background, hi_background;  // background tint, normal and highlighted
    Color border, hi_border;          // frame colour, normal and highlighted
    float scale;            // opening animation 0..1; drawn size = pos size x scale
    float back_scale;       // scale of the tiled background
    float text_scale;       // text size as a multiple of the font's base size
    float text_spacing;
    float opacity;          // background opacity
    float blend;            // overall fade; below 0.01 nothing is drawn
    int viewable_text;      // characters revealed so far (text drawn from 1)
    int duration;           // ticks the box stays once its text is complete; -1 = until closed
    int mode;               // < 0 waiting, PR_BOX_OPENING, PR_BOX_OPEN, PR_BOX_CLOSING
    int ticks;              // counter of the reveal and the duration
    int border_style;       // 1 plain frame, 2 rounded frame, other: none
    int type;               // decorations, 0 = none (1..7, see PR_draw_textbox_adders)
    float border_width, border_roundness;
    bool enabled;           // the box is alive
    bool hold;              // keeps an open box from closing by duration
    bool highlight;         // draw with the hi_ colours
    const char* msg;        // message text, or nullptr
};

extern textbox_struct textbox[PR_TEXTBOX_SLOTS];
extern const char* const textbox_messages[PR_TEXTBOX_MESSAGES];
// The tiled background's scroll, moved every second tick.
extern bool box_update;
extern float box_tex_x, box_tex_y;

// Every box back to its idle values (every show reset).
void init_textboxes();
// Opens box `slot` centred at (x, y), w x h, after `delay` ticks, with message
// `message` of textbox_messages (< 0: none); it stays `duration` ticks after
// its text is complete (-1: until closed). `type` is kept.
void trigger_textbox(int slot, int x, int y, int w, int h, int message, int delay, int duration);
// One tick of every box.
void check_textbox();
// Draws one box (nothing while disabled, waiting or faded out).
void draw_text_box(int slot);
// Decorations of a box by its type; pass 0 before the text, pass 1 after it.
void PR_draw_textbox_adders(int slot, int pass);
// The input-choice label of `player` (0..2) under box `slot`. In the game
// alone a chosen gamepad that is not plugged in gets a note under the label,
// naming the keys that stand in for it; the label then sits higher.
void PR_draw_input_type(int slot, int player);
// That note for `player`, or nullptr when there is none to show.
const char* PR_input_standin_note(int player);
constexpr int PR_STANDIN_NOTE_SCALE = 2;      // font_3 scale
constexpr int PR_STANDIN_NOTE_SPACING = 2;
constexpr float PR_STANDIN_NOTE_GAP = 4.0f;   // pixels between the label and the note
constexpr float PR_STANDIN_NOTE_LIFT = 18.0f; // pixels the label rises over its note
// The pointing hand glides to a quarter inside box `slot`'s left edge and a
// quarter of its height below its centre.
void PR_move_hand_to_box(int slot);

// --- the box text's layout (no drawing, no window needed) ---

constexpr int PR_LAYOUT_WORDS = 64;

struct PR_word_struct {
    int start, length;  // the word's characters in the message
    float width;        // measured width
    int line;           // line the wrap puts it on, from 0
    float x;            // left edge relative to its line's start
};

struct PR_text_layout_struct {
    int count;           // words
    int lines;           // lines used (0 for a text without words)
    float line_width[PR_LAYOUT_WORDS];  // width of each line, spaces between words included
    PR_word_struct words[PR_LAYOUT_WORDS];
};

// Splits a message into words at spaces and commas (neither is kept; empty
// words are dropped). Returns the number of words; words past
// PR_LAYOUT_WORDS are left out.
int PR_split_words(const char* text, PR_text_layout_struct* layout);
// Lays the measured words (width set) out in lines of at most max_width: a word
// that would pass max_width starts a new line, unless it is the line's first.
void PR_wrap_words(PR_text_layout_struct* layout, float space_width, float max_width);
// The distance between two words drawn one by one that a whole line would
// leave between them: the space and the letter spacing on both its sides.
float PR_word_gap(Font font, float size, float spacing);
// Top of the first line of a box's text: one line centred on centre_y; k breaks
// stack k + 1 lines 1.25 line heights apart around it.
float PR_box_text_top(float centre_y, int lines, float line_height);

// ---------------------------------------------------------------------------
// Pop-ups

constexpr int PR_POPUP_MESSAGES = 26;
constexpr int PR_POPUP_TIMER = 51;       // the pop-up's clock
constexpr int PR_POPUP_GROW_STEPS = 90;  // popping in and popping out, soft-timer steps
constexpr int PR_POPUP_DELAY_STEPS = 30; // wait before the bubble grows
constexpr int PR_POPUP_SOUND = 7;        // played by every PR_start_popup

// Pop-up stages.
enum {
    PR_POPUP_NONE = 0,
    PR_POPUP_IN = 1,
    PR_POPUP_HOLD = 2,
    PR_POPUP_OUT = 3,
};

struct PR_popup_struct {
    int message;    // index into t_messages
    int stage;      // PR_POPUP_NONE, _IN, _HOLD, _OUT
    int hold_time;  // soft-timer steps the bubble holds
    int icon;       // cell of the icon strip t_48x
    int ticks;      // timer 51's count (+ 1 between changes) for the drawing
    Vector2 pos;    // centre
};

extern PR_popup_struct pop_up;
extern const char* const t_messages[PR_POPUP_MESSAGES];

// Puts up a pop-up at (x, y): message and icon, holding `hold` steps; replaces
// any pop-up on screen; plays the pop-up sound every time.
void PR_start_popup(float x, float y, int message, int icon, int hold);
// One tick of the pop-up.
void PR_update_popups();
// Scale of the bubble now: 0 -> 2 popping in, 2 holding, 2 -> 0 popping out.
float PR_popup_scale();
// Draws the pop-up (the creature stages' renderers call it).
void PR_render_popup();

// ---------------------------------------------------------------------------
// The television's settings menu and option bar

constexpr int PR_TV_ROWS = 9;            // rows shown
constexpr int PR_TV_MENU_ENTRIES = 10;   // entries of demo_vars.menu_options (9 is never shown)
constexpr int PR_TV_LABELS = 11;         // row labels, 10 = "VOLUME"
constexpr int PR_TV_VALUES = 33;         // row values, three per row
constexpr int PR_TV_SHOWN_VALUES = 30;   // value indices drawn: 0..29
constexpr int PR_TV_LANGUAGE_ROW = 5;

extern const char* const tv_options_e[PR_TV_LABELS];
extern const char* const tv_options_s[PR_TV_LABELS];
extern const char* const tv_options_l[PR_TV_LABELS];
extern const char* const tv_actual_e[PR_TV_VALUES];
extern const char* const tv_actual_s[PR_TV_VALUES];
extern const char* const tv_actual_l[PR_TV_VALUES];

// Menu actions of the cue timeline (its menu cues carry these numbers).
enum {
    PR_MENU_OPEN = 1,
    PR_MENU_CLOSE = 2,
    PR_MENU_UP = 3,
    PR_MENU_DOWN = 4,
    PR_MENU_VALUE_UP = 5,
    PR_MENU_VALUE_DOWN = 6,
};

// The menu as the television operates it.
void PR_open_tv_menu();
void PR_close_tv_menu();
void PR_tv_menu_up();          // selection up while above row 0
void PR_tv_menu_down();        // selection down while at most row 8 (9 highlights nothing)
void PR_tv_menu_value_up();    // value of the selected row + 1 (unbounded)
void PR_tv_menu_value_down();  // value of the selected row - 1 (unbounded)
// One of the PR_MENU_ actions; other numbers do nothing.
void PR_tv_menu_action(int action);

// The menu's language by menu_options[5]: 0 English, 1 Spanish, 2 Latin,
// -1 for any other value.
int PR_tv_menu_language();
// The title word of a language ("SETTINGS", "AJUSTES", "ELECTIO"), or nullptr.
const char* PR_tv_menu_title(int language);
// The label of a row in a language, or nullptr.
const char* PR_tv_menu_label(int language, int row);
// The value shown on a row: the language's table at 3 x row + value, or nullptr
// when the language is unknown, the value is negative (none) or the index
// passes the shown values.
const char* PR_tv_menu_value(int language, int row, int value);

// The option bar (label always in English, option_value bars), then the
// settings menu; an option index above 10 draws neither. Called by the
// television overlay.
void PR_draw_tv_menus();
void PR_draw_option_bar();
void PR_draw_tv_menu();
