/*
 * Runs three kinds of on-screen panel: text boxes, a pop-up bubble and the television's settings
 * menu. A text box is started by trigger_textbox, stepped by check_textbox and painted by
 * draw_text_box; the pop-up follows the same path but takes its pace from a shared timer. Both lay
 * out their text by splitting it into words, measuring them and then wrapping them, in that order,
 * because each step reads what the one before stored in the layout. The menu keeps its state in
 * PR_flags and demo_vars.menu_options, and one of its own rows picks the language it is drawn in.
 */
#include <cstring>
#include <string>

#include "PROJECT.h"

// ---------------------------------------------------------------------------
// Tables

textbox_struct textbox[PR_TEXTBOX_SLOTS];
// Flips on each check_textbox call, so the background pattern moves on every second call only.
bool box_update = false;
// Scroll offset of the background pattern, shared by all boxes, so their patterns drift together.
float box_tex_x = 0.0f, box_tex_y = 0.0f;

// The message argument of trigger_textbox is a position in this table, so reordering entries
// changes what existing calls show. Number 8, for example, is "START".
const char* const textbox_messages[PR_TEXTBOX_MESSAGES] = {
    "P1",    "P2",    "P3",         "STAGE",     "LIVES",     "DAMAGE",    "AUDIO",
    "CONTROL", "START", "..",       "AUDIO LEVEL", "INPUT",   "ARROW KEYS", "WASD KEYS",
    "GAMEPAD 1", "GAMEPAD 2", "BOT", ".",        ".",         "FEATURE PENDING", ".",
};

// The single pop-up: starting another overwrites the one in progress.
PR_popup_struct pop_up;

// Indexed by the message number given to PR_start_popup.
const char* const t_messages[PR_POPUP_MESSAGES] = {
    "...",
    "Fact: Tentacles are muscular hydrostats...",
    "They change their color with their muscles...",
    "Fact: The purple ones are pretty friendly",
    "You should watch out for the green ones tho",
    "This is the second time a summoning has been filmed",
    "The first film crew was eaten",
    "Dagon is going through a chibi phase",
    "FACT: He has a bad case of resting bitch face",
    ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".",
};

// The position is the menu row and also the number in PR_flags.show_options, so the three language
// tables must keep the same order.
const char* const tv_options_e[PR_TV_LABELS] = {"INPUT", "SLEEP",    "SYNC",     "SAVER",    "AUDIO", "LANGUAGE",
                                                "TROMBULA", "QUASKI", "CAPTIONS", "...", "VOLUME"};
const char* const tv_options_s[PR_TV_LABELS] = {"APORTE",   "DORMIR", "SYNC",       "AHERRADOR", "AUDIO",  "IDIOMA",
                                                "TROMBULA", "QUASKI", "SUBTITULOS", "...",       "VOLUMEN"};
const char* const tv_options_l[PR_TV_LABELS] = {"INTRARE",   "SOMNUM",         "COORDINARE", "SALVARE", "SONUS", "LINGUA",
                                                "TROMBULUS", "UT ILLUD BONUM", "AMICA",      "...",     "MAGNA"};

// Three entries per menu row: the text for a row's value is at 3 * row + value. Row 4 (AUDIO) with
// value 2 reads entry 14, "STEREO". Rows with fewer choices are padded with "..." to keep later
// rows in step, and the other two languages follow the same layout.
const char* const tv_actual_e[PR_TV_VALUES] = {
    "VID-1", "VID-2",   "VID-3",   "OFF",     "ON",      "...",     "GREEN",   "WHITE", "AUTO",
    "OFF",   "ON",      "...",     "OFF",     "MONO",    "STEREO",  "ENGLISH", "SPANISH", "LATIN",
    "OFF",   "SOME",    "MAXIMUM", "OFF",     "YES PLZ", "...",     "OFF",     "ON",    "DEMONIC",
    "...",   "...",     "...",     "...",     "...",     "...",
};
const char* const tv_actual_s[PR_TV_VALUES] = {
    "VID-1", "VID-2",  "VID-3",  "OFF",   "ON",        "...",    "VERDE",   "BLANCA",  "AUTO",
    "OFF",   "ON",     "...",    "OFF",   "MONO",      "STEREO", "ENGLISH", "SPANISH", "LATIN",
    "OFF",   "MEDIO",  "MAXIMA", "OFF",   "POR FAVOR", "...",    "OFF",     "ON",      "DEMONIC",
    "...",   "...",    "...",    "...",   "...",       "...",
};
const char* const tv_actual_l[PR_TV_VALUES] = {
    "VID-I",       "VID-II",  "VID-III",    "DEBILITATUM", "POTEST", "...",     "VIRIDIS",  "ALBUM",   "AUTOMATICE",
    "DEBILITATUM", "POTEST",  "...",        "DEBILITATUM", "MONO",   "STEREO",  "ANGLICUS", "SPANISH", "LATIN",
    "DEBILITATUM", "QUIDAM",  "MAXIMUM",    "DEBILITATUM", "QUAESO", "...",     "DEBILITATUM", "POTEST", "DAEMONIUM",
    "...",         "...",     "...",        "...",         "...",    "...",
};

namespace {

constexpr Color BOX_BLUE = {0, 121, 241, 255};
constexpr Color TRIGGER_BLUE = {23, 72, 198, 255};
constexpr Color CYAN = {22, 230, 255, 255};

// Shared range check for calls that take a slot number. It logs the caller's name and returns
// false, and the caller then returns without touching the table.
bool slot_ok(int slot, const char* caller)
{
    if (slot >= 0 && slot < PR_TEXTBOX_SLOTS) return true;
    log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", caller, slot);
    return false;
}

// Measures every word of a split layout with font at size and spacing.
void measure_words(const char* text, PR_text_layout_struct* layout, Font font, float size, float spacing)
{
    // Words are stored as offsets into the text, without a terminator of their own, while
    // MeasureTextEx needs a terminated string. The one string is reused to save allocations. The
    // text must be the same one that was split, or the offsets point at the wrong letters.
    std::string word;
    for (int i = 0; i < layout->count; ++i) {
        PR_word_struct& w = layout->words[i];
        word.assign(text + w.start, static_cast<size_t>(w.length));
        w.width = MeasureTextEx(font, word.c_str(), size, spacing).x;
    }
}

// Draws one word at the place the caller worked out from the word's line and x. Size and spacing
// should match those used for measuring, or scale with them, or the gaps between words come out
// wrong.
void draw_word(const char* text, const PR_word_struct& w, Font font, Vector2 at, float size, float spacing,
               Color color)
{
    const std::string word(text + w.start, static_cast<size_t>(w.length));
    DrawTextEx(font, word.c_str(), at, size, spacing, color);
}

}  // namespace

// ---------------------------------------------------------------------------
// Text boxes

void init_textboxes()
{
    // PR_start_new_game calls this at every stage change, so no box survives into the next stage.
    // The font must be loaded by then, since its handle is stored here.
    for (textbox_struct& b : textbox) {
        b.pos = Rectangle{0.0f, 0.0f, 16.0f, 16.0f};
        b.font = font_1;
        b.background = b.hi_background = BOX_BLUE;
        // A box grows from scale 0, and nothing is drawn while it is disabled.
        b.scale = 0.0f;
        b.back_scale = 1.0f;
        b.text_scale = 1.0f;
        b.text_spacing = 1.0f;
        b.opacity = 0.75f;
        b.blend = 1.0f;
        b.viewable_text = 0;
        b.duration = 0;
        b.mode = 0;
        b.ticks = 0;
        b.border_style = 1;
        b.border_width = 3.0f;
        b.border_roundness = 0.05f;
        b.enabled = false;
        b.highlight = false;
        b.msg = textbox_messages[0];
    }
}

// Restarts the slot from the closed state even if a box is already showing there. x and y are the
// centre of the box, not its corner. The slot's type is left as it was, and that type decides
// which extras PR_draw_textbox_adders paints.
void trigger_textbox(int slot, int x, int y, int w, int h, int message, int delay, int duration)
{
    if (!slot_ok(slot, "trigger_textbox")) return;
    textbox_struct& b = textbox[slot];
    b.pos = Rectangle{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    b.font = font_4;
    b.background = b.hi_background = TRIGGER_BLUE;
    b.border = WHITE;
    b.hi_border = CYAN;
    b.scale = 0.0f;
    b.back_scale = 3.0f;
    b.text_scale = 3.0f;
    b.text_spacing = 3.0f;
    b.opacity = 0.4f;
    b.blend = 1.0f;
    b.viewable_text = 0;
    b.ticks = 0;
    b.duration = duration;
    // A negative mode is the waiting time: check_textbox adds one per call until it reaches zero.
    // A delay of 3 starts at -3 and has run out after three calls.
    b.mode = -delay;
    b.border_style = 2;
    b.border_width = 6.0f;
    b.border_roundness = 0.05f;
    b.hold = false;
    b.highlight = false;
    // A number outside the table gives a box without text rather than a bad read; the code that
    // uses msg tests it for null.
    b.msg = (message >= 0 && message < PR_TEXTBOX_MESSAGES) ? textbox_messages[message] : nullptr;
    b.enabled = true;
}

// Advances each enabled box by one tick through waiting, opening, open and closing. The branches
// are exclusive, so a box changes phase at most once per call and the new phase acts from the next
// call.
void check_textbox()
{
    for (textbox_struct& b : textbox) {
        if (!b.enabled) continue;
        if (b.mode < 0) {
            b.mode += 1;
        } else if (b.mode == PR_BOX_OPENING) {
            b.scale += PR_TEXTBOX_OPEN_STEP;
            // Clamped so that the box ends at exactly its full size whatever the step adds up to.
            if (b.scale >= 1.0f) {
                b.scale = 1.0f;
                b.mode = PR_BOX_OPEN;
            }
        } else if (b.mode == PR_BOX_OPEN) {
            // Without a message the duration is not counted, so such a box does not close by
            // itself.
            if (b.msg) {
                // One character per tick; the duration counts once the text is complete.
                if (b.viewable_text < static_cast<int>(std::strlen(b.msg))) {
                    // Held at zero while text is still appearing. "START" takes five ticks to
                    // complete, and the sixth is the first one counted.
                    b.ticks = 0;
                    b.viewable_text += 1;
                } else {
                    b.ticks += 1;
                }
                // A duration of -1 keeps the box open. Otherwise it closes once ticks exceeds the
                // duration, so 60 closes on the 61st counted tick. While hold is set the count
                // still runs on, so a box released after its time closes on the next tick.
                if (b.duration != -1 && b.duration < b.ticks && !b.hold) b.mode = PR_BOX_CLOSING;
            }
        } else if (b.mode == PR_BOX_CLOSING) {
            // Zeroed first so that the text disappears before the box shrinks; draw_text_box draws
            // text only when this is at least 1.
            b.viewable_text = 0;
            b.scale -= PR_TEXTBOX_OPEN_STEP;
            if (b.scale <= 0.0f) {
                b.scale = 0.0f;
                // Frees the slot: from here on both the stepping and the drawing skip it until it
                // is triggered again.
                b.enabled = false;
            }
        }
    }
    box_update = !box_update;
    if (box_update) {
        box_tex_x -= 0.5f;
        box_tex_y += 0.5f;
    }
}

// Records each word as a start and a length within text, without copying, so text must outlive the
// layout's use. Spaces and commas both separate words, and runs of them count as one; commas are
// therefore never drawn. "P1, P2" gives words at 0 and 4, each of length 2. Null text gives an
// empty layout.
int PR_split_words(const char* text, PR_text_layout_struct* layout)
{
    layout->count = 0;
    layout->lines = 0;
    if (!text) return 0;
    int i = 0;
    while (text[i] != '\0') {
        while (text[i] == ' ' || text[i] == ',') ++i;
        if (text[i] == '\0') break;
        const int start = i;
        while (text[i] != '\0' && text[i] != ' ' && text[i] != ',') ++i;
        // Words beyond the layout's capacity are dropped, though the scan still runs to the end of
        // the text.
        if (layout->count < PR_LAYOUT_WORDS) {
            PR_word_struct& w = layout->words[layout->count++];
            w = PR_word_struct{start, i - start, 0.0f, 0, 0.0f};
        }
    }
    return layout->count;
}

// With a spacing of 3 and a space measuring 8, the gap is 14.
float PR_word_gap(Font font, float size, float spacing)
{
    // Each word is drawn alone, without the spacing a whole line would put
    // after its last letter and after the space.
    return MeasureTextEx(font, " ", size, spacing).x + 2.0f * spacing;
}

void PR_wrap_words(PR_text_layout_struct* layout, float space_width, float max_width)
{
    layout->lines = 0;
    // An empty layout keeps zero lines, which PR_box_text_top treats like one.
    if (layout->count <= 0) return;
    int line = 0;
    float cursor = 0.0f;
    bool line_empty = true;
    layout->line_width[0] = 0.0f;
    for (int i = 0; i < layout->count; ++i) {
        PR_word_struct& w = layout->words[i];
        // A word wider than the limit still gets a line to itself, since an empty line is never
        // broken. The last test keeps line within line_width; once it fails, the remaining words
        // all go on the final line.
        if (!line_empty && cursor + w.width > max_width && line + 1 < PR_LAYOUT_WORDS) {
            line += 1;
            cursor = 0.0f;
            line_empty = true;
            layout->line_width[line] = 0.0f;
        }
        w.line = line;
        w.x = cursor;
        // Set before the gap is added, so the width ends at the last letter. Centring a line
        // relies on this.
        layout->line_width[line] = cursor + w.width;
        cursor += w.width + space_width;
        line_empty = false;
    }
    layout->lines = line + 1;
}

// Top of a block of lines centred on centre_y, with a quarter of a line between lines. Three lines
// of height 20 take 70, so around 200 the block starts at 165. The 1.25 line step in draw_text_box
// has to agree with this quarter.
float PR_box_text_top(float centre_y, int lines, float line_height)
{
    const int k = lines > 0 ? lines - 1 : 0;
    return centre_y - (0.25f * k * line_height + (k + 1) * line_height) / 2.0f;
}

// Paints the border, the patterned background, the extras and then the text, so that each lies
// over the one before. It changes no box state itself, though the extras may place the hand.
void draw_text_box(int slot)
{
    if (!slot_ok(slot, "draw_text_box")) return;
    const textbox_struct& b = textbox[slot];
    if (!b.enabled || b.mode < 0 || b.blend < 0.01f) return;

    const float w = b.pos.width * b.scale;
    const float h = b.pos.height * b.scale;
    // The stored position is the centre, so the box grows outwards evenly in all directions.
    const Rectangle r{b.pos.x - w / 2.0f, b.pos.y - h / 2.0f, w, h};
    const Color background = b.highlight ? b.hi_background : b.background;
    const Color border = b.highlight ? b.hi_border : b.border;

    if (b.border_style == 1)
        DrawRectangleLinesEx(r, b.border_width, Fade(border, b.blend));
    else if (b.border_style == 2)
        DrawRectangleRoundedLinesEx(r, b.border_roundness, 32, b.border_width, Fade(border, b.blend));

    const Rectangle inner{r.x + 3.0f, r.y + 3.0f, w - 6.0f, h - 6.0f};
    // Early in the opening the scaled box can be smaller than the 6 pixels the inset takes away,
    // and there is then nothing to fill.
    if (inner.width > 0.0f && inner.height > 0.0f)
        DrawTextureTiled(t_box_tex, Rectangle{box_tex_x, box_tex_y, 64.0f, 32.0f}, inner, Vector2{0.0f, 0.0f}, 0.0f,
                         b.back_scale, Fade(background, b.opacity * b.blend));

    // Extras appear only on a fully open box, which lets most of them use the unscaled size. Pass
    // 0 comes before the message so that the message lies on top.
    if (b.type != 0 && b.mode == PR_BOX_OPEN) PR_draw_textbox_adders(slot, 0);

    // This count is zero until the box has opened and again once closing begins, so the text needs
    // no scaling of its own.
    if (b.viewable_text >= 1 && b.msg) {
        const float size = b.font.baseSize * b.text_scale;
        const Vector2 space = MeasureTextEx(b.font, " ", size, b.text_spacing);
        PR_text_layout_struct layout;
        PR_split_words(b.msg, &layout);
        measure_words(b.msg, &layout, b.font, size, b.text_spacing);
        // The limit of 0.9 of the width matches the left margin of 0.05 used below for several
        // lines, leaving the same margin on the right. A single line is centred instead.
        PR_wrap_words(&layout, PR_word_gap(b.font, size, b.text_spacing), 0.9f * w);
        const float line_h = space.y;
        const float top = PR_box_text_top(r.y + h / 2.0f, layout.lines, line_h);
        const Color ink = Fade(WHITE, b.blend);
        for (int i = 0; i < layout.count; ++i) {
            const PR_word_struct& word = layout.words[i];
            float left;
            if (layout.lines == 1)
                left = r.x + (w - layout.line_width[0]) / 2.0f;
            else
                left = r.x + 0.05f * w;
            const Vector2 at{left + word.x, top + word.line * 1.25f * line_h};
            draw_word(b.msg, word, b.font, at, size, b.text_spacing, ink);
        }
    }

    if (b.type != 0 && b.mode == PR_BOX_OPEN) PR_draw_textbox_adders(slot, 1);
}

namespace {

// Key names of the controls chart for the chosen controller.
struct key_names_struct {
    const char* heading;
    const char* buttons[4];     // upper, lower, left, right
    const char* directions[4];  // upper, lower, left, right
    const char* shields[2];     // right, left
};

constexpr key_names_struct key_names[3] = {
    {"ARROW KEY SET", {"I", "K", "J", "L"}, {"U", "D", "L", "R"}, {"U", "O"}},
    {"WASD KEY SET", {"T", "G", "F", "H"}, {"W", "S", "A", "D"}, {"R", "Y"}},
    {"GAMEPAD SET", {nullptr, nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr}, {"TRIG", "TRIG"}},
};

// Lays the chart out in fractions of the box: four squares for directions on the left half, four
// rings for actions on the right half. The shapes and captions are the same for every controller;
// only the letters and heading depend on the choice.
void draw_controls_chart(const textbox_struct& b)
{
    const float x = b.pos.x, y = b.pos.y, W = b.pos.width, H = b.pos.height;
    const float f = b.blend;
    const Vector2 squares[4] = {{x - 0.35f * W, y}, {x - 0.15f * W, y}, {x - 0.25f * W, y + 0.25f * H},
                                {x - 0.25f * W, y - 0.25f * H}};
    for (const Vector2& c : squares)
        DrawRectangleLinesEx(Rectangle{c.x - 35.0f, c.y - 35.0f, 70.0f, 70.0f}, 5.0f, Fade(BLACK, f));
    DrawRing(Vector2{x + 0.35f * W, y}, 35.0f, 40.0f, 0.0f, 360.0f, 32, Fade(GREEN, f));
    DrawRing(Vector2{x + 0.15f * W, y}, 35.0f, 40.0f, 0.0f, 360.0f, 32, Fade(RED, f));
    DrawRing(Vector2{x + 0.25f * W, y + 0.25f * H}, 35.0f, 40.0f, 0.0f, 360.0f, 32, Fade(CYAN, f));
    DrawRing(Vector2{x + 0.25f * W, y - 0.25f * H}, 35.0f, 40.0f, 0.0f, 360.0f, 32, Fade(YELLOW, f));

    const Color label = Fade(WHITE, f);
    FR_justify_text_xy("LIGHT ATK", x + 0.15f * W, y - 70.0f, font_3, label, 4, 8);
    FR_justify_text_xy("DODGE", x + 0.35f * W, y + 55.0f, font_3, label, 4, 8);
    FR_justify_text_xy("JUMP", x + 0.25f * W, y - 0.25f * H - 70.0f, font_3, label, 4, 8);
    FR_justify_text_xy("HEAVY ATK", x + 0.25f * W, y + 0.25f * H + 60.0f, font_3, label, 4, 8);
    FR_justify_text_xy("SHIELD", x + 0.41f * W, y - 0.45f * H, font_3, label, 4, 8);
    FR_justify_text_xy("SHIELD", x - 0.41f * W, y - 0.45f * H, font_3, label, 4, 8);
    const Color note = Fade(PINK, f);
    FR_justify_text_xy("DOUBLE TAP L/R TO DASH", x - 0.3f * W, y + 0.4f * H, font_3, note, 3, 6);
    FR_justify_text_xy("U/D/L/R PLUS LIGHT/HEAVY ATTACK = SPEACIALS", x, y + 0.45f * H, font_3, note, 3, 6);

    const int sel = demo_vars.zorb_c_sel;
    // With no valid choice the chart is still shown, just without key names.
    if (sel < 0 || sel > 2) return;
    const key_names_struct& k = key_names[sel];
    const Color letter = Fade(ORANGE, f);
    FR_justify_text_xy(k.heading, x, y - 0.45f * H, font_3, letter, 5, 10);
    // Places for the action letters, in the order upper, lower, left, right. The direction letters
    // reuse them shifted left by half the box width.
    const Vector2 places[4] = {{x + 0.18f * W, y - 0.25f * H - 18.0f}, {x + 0.32f * W, y + 0.25f * H - 5.0f},
                               {x + 0.08f * W, y - 24.0f}, {x + 0.43f * W, y - 10.0f}};
    for (int i = 0; i < 4; ++i) {
        if (k.buttons[i]) FR_justify_text_xy(k.buttons[i], places[i].x, places[i].y, font_3, letter, 5, 10);
        if (k.directions[i])
            FR_justify_text_xy(k.directions[i], places[i].x - 0.5f * W, places[i].y, font_3, letter, 5, 10);
    }
    FR_justify_text_xy(k.shields[0], x + 0.43f * W, y - 0.38f * H, font_3, letter, 5, 10);
    FR_justify_text_xy(k.shields[1], x - 0.43f * W, y - 0.38f * H, font_3, letter, 5, 10);
}

// A row of n copies of a pip character.
std::string pips(char c, int n)
{
    // Zero or less gives an empty row, which also keeps a negative count from turning into a huge
    // size. The cap of 64 bounds the string.
    return n > 0 ? std::string(static_cast<size_t>(n < 64 ? n : 64), c) : std::string();
}

}  // namespace

// Draws what a box's type adds to its panel. Only pass 0 draws; the call made after the message
// returns at once.
void PR_draw_textbox_adders(int slot, int pass)
{
    if (!slot_ok(slot, "PR_draw_textbox_adders")) return;
    if (pass != 0) return;
    const textbox_struct& b = textbox[slot];
    const float x = b.pos.x, y = b.pos.y, W = b.pos.width;
    const float f = b.blend;
    const int text_scale = static_cast<int>(b.text_scale);
    const int text_spacing = static_cast<int>(b.text_spacing);
    switch (b.type) {
    case 1: {
        const float w = b.pos.width * b.scale, h = b.pos.height * b.scale;
        const Color tint = b.highlight ? b.hi_background : WHITE;
        DrawTexture(t_zorb_01, static_cast<int>(x - w / 2.0f + 3.0f), static_cast<int>(y - h / 2.0f + 3.0f),
                    Fade(tint, b.opacity * f));
        FR_justify_text_xy("F DIMENSION", x, y - 120.0f, b.font, Fade(WHITE, f), text_scale - 1, text_spacing - 1);
        // Uses the whole-number text scale, as the FR_justify calls do, so that all the texts in
        // the panel agree.
        const float size = static_cast<float>(b.font.baseSize * text_scale);
        DrawTextEx(b.font, pips('|', demo_vars.zorb_lives).c_str(), Vector2{x - 330.0f, y + 75.0f}, size,
                   static_cast<float>(text_spacing), Fade(WHITE, f));
        FR_justify_text_r_xy(pips('~', demo_vars.zorb_damage).c_str(), x + 330.0f, y + 75.0f, b.font, Fade(WHITE, f),
                             text_scale, text_spacing);
        break;
    }
    case 2:
    case 3: {
        const bool p1 = b.type == 2;
        FR_justify_text_xy(p1 ? "P1" : "P2", x, y - 100.0f, b.font, Fade(WHITE, f), text_scale, text_spacing);
        FR_blit_c(t_32x, 512, 0, static_cast<int>(x - 96.0f), static_cast<int>(y - 140.0f), 32, 32, 6,
                  Fade(p1 ? ORANGE : CYAN, f));
        PR_draw_input_type(slot, p1 ? 0 : 1);
        break;
    }
    case 4:
        FR_justify_text_xy("P3", x, y - 100.0f, b.font, Fade(WHITE, f), text_scale, text_spacing);
        break;
    case 5:
    case 6: {
        // Both volume sliders share this code and differ only in the symbol and the level they
        // show.
        const bool music = b.type == 5;
        DrawRectangleGradientH(static_cast<int>(x - 0.38f * W), static_cast<int>(y - 5.0f),
                               static_cast<int>(0.83f * W), 10, Fade(Color{115, 115, 115, 255}, f), Fade(WHITE, f));
        DrawTextEx(b.font, music ? "{" : "}", Vector2{x - 0.478f * W, y - 25.0f},
                   static_cast<float>(b.font.baseSize * text_scale), static_cast<float>(text_spacing), Fade(WHITE, f));
        const float level = music ? demo_vars.zorb_music : demo_vars.zorb_sfx;
        // The knob's two limits are the ends of the bar: from -0.38 W, a bar 0.83 W long ends at
        // +0.45 W. For W = 400 that is x - 152 to x + 180. Change the bar and these limits
        // together.
        const float knob_x = FR_rescale(level, 0.0f, 1.0f, x - 0.38f * W, x + 0.45f * W);
        DrawCircleV(Vector2{knob_x, y}, 20.0f, Fade(CYAN, f));
        // The hand is placed, not glided, so it stays beside the knob as the level changes.
        if (b.highlight) PR_place_hand(knob_x - 38.0f, y);
        break;
    }
    case 7: draw_controls_chart(b); break;
    default: break;
    }
}

// Draws the picture of the player's chosen controller, cut from a shared sheet at three times its
// size. An invalid slot, player or choice draws nothing and logs nothing.
void PR_draw_input_type(int slot, int player)
{
    if (slot < 0 || slot >= PR_TEXTBOX_SLOTS || player < 0 || player > 2) return;
    struct cell_struct {
        float sx, sy, w, h, offset;
        Color tint;
    };
    // Indexed by the PR_ZORB_INPUT values, so the order must match them. The offset is half the
    // tripled width and centres the picture: 38 * 3 / 2 = 57. Change it along with w.
    static constexpr cell_struct cells[5] = {
        {0.0f, 32.0f, 38.0f, 7.0f, 57.0f, ORANGE},   // arrow keys
        {0.0f, 39.0f, 26.0f, 7.0f, 39.0f, ORANGE},   // WASD
        {0.0f, 46.0f, 26.0f, 7.0f, 39.0f, YELLOW},    // gamepad 1
        {0.0f, 53.0f, 27.0f, 7.0f, 40.5f, YELLOW},    // gamepad 2
        {34.0f, 53.0f, 18.0f, 7.0f, 27.0f, WHITE},    // computer
    };
    const int input = demo_vars.zorb_input[player];
    if (input < 0 || input > 4) return;
    const textbox_struct& b = textbox[slot];
    const cell_struct& c = cells[input];
    // A note under the label lifts the label to keep both inside the panel.
    const char* note = PR_input_standin_note(player);
    const float y = b.pos.y + 80.0f - (note ? PR_STANDIN_NOTE_LIFT : 0.0f);
    DrawTexturePro(t_32x, Rectangle{c.sx, c.sy, c.w, c.h}, Rectangle{b.pos.x - c.offset, y, c.w * 3.0f, c.h * 3.0f},
                   Vector2{0.0f, 0.0f}, 0.0f, Fade(c.tint, b.blend));
    if (note)
        FR_justify_text_xy(note, b.pos.x, y + c.h * 3.0f + PR_STANDIN_NOTE_GAP, font_3, Fade(c.tint, b.blend),
                           PR_STANDIN_NOTE_SCALE, PR_STANDIN_NOTE_SPACING);
}

// Returns a note only in game-only mode, for player 0 or 1, when a gamepad is chosen but not
// plugged in; otherwise nullptr, which the caller takes as no note and no lift.
const char* PR_input_standin_note(int player)
{
    if (!PR_flags.GAME_ONLY || player < 0 || player > 1) return nullptr;
    const int input = demo_vars.zorb_input[player];
    if (input != PR_ZORB_INPUT_GAMEPAD_1 && input != PR_ZORB_INPUT_GAMEPAD_2) return nullptr;
    // Subtracting the first gamepad's choice turns choices 2 and 3 into pad numbers 0 and 1.
    if (FR_pad_plugged(input - PR_ZORB_INPUT_GAMEPAD_1)) return nullptr;
    // The fight hands a missing gamepad's player their side's keyboard layout.
    return player == 0 ? "NO PAD: ARROWS" : "NO PAD: WASD";
}

// Aims the hand a quarter of the width left of the box's centre and a quarter of the height below
// it. A box of 200 by 80 centred on (400, 300) gives (350, 320).
void PR_move_hand_to_box(int slot)
{
    if (!slot_ok(slot, "PR_move_hand_to_box")) return;
    const Rectangle& p = textbox[slot].pos;
    const double x = static_cast<double>(p.x) - static_cast<double>(p.width) * 0.25;
    const double y = static_cast<double>(p.y) + static_cast<double>(p.height) * 0.25;
    PR_move_hand(static_cast<float>(x), static_cast<float>(y));
}

// ---------------------------------------------------------------------------
// Pop-ups

void PR_start_popup(float x, float y, int message, int icon, int hold)
{
    FR_reset_timer(PR_POPUP_TIMER);
    // Must follow the reset. Starting below zero puts the delay ahead of the growth, because the
    // stage thresholds are compared with this count.
    FR_set_timer(PR_POPUP_TIMER, -PR_POPUP_DELAY_STEPS);
    pop_up.stage = PR_POPUP_IN;
    pop_up.ticks = 0;
    pop_up.message = message;
    pop_up.icon = icon;
    pop_up.hold_time = hold;
    pop_up.pos = Vector2{x, y};
    FR_play_sfx(PR_POPUP_SOUND, 1.0f);
}

// Moves the pop-up through growing, holding and shrinking, by at most one stage per call. It reads
// the timer but does not advance it.
void PR_update_popups()
{
    if (pop_up.stage == PR_POPUP_NONE) return;
    const int c = timer[PR_POPUP_TIMER].acc;
    pop_up.ticks = c;
    int next = pop_up.stage;
    if (pop_up.stage == PR_POPUP_IN && c >= PR_POPUP_GROW_STEPS)
        next = PR_POPUP_HOLD;
    else if (pop_up.stage == PR_POPUP_HOLD && c >= pop_up.hold_time)
        next = PR_POPUP_OUT;
    else if (pop_up.stage == PR_POPUP_OUT && c >= PR_POPUP_GROW_STEPS)
        next = PR_POPUP_NONE;
    if (next != pop_up.stage) {
        // Each stage measures its length from its own start, so the timer begins anew at every
        // change.
        FR_reset_timer(PR_POPUP_TIMER);
        pop_up.stage = next;
    } else {
        pop_up.ticks = c + 1;
    }
}

// Scale 2 is the bubble's full size; it grows to that from 0 and shrinks back to 0.
float PR_popup_scale()
{
    const float t = static_cast<float>(pop_up.ticks);
    switch (pop_up.stage) {
    case PR_POPUP_IN: return FR_easing_pop_in(t, 0.0f, PR_POPUP_GROW_STEPS, 0.0f, 2.0f, 2.0f);
    case PR_POPUP_HOLD: return 2.0f;
    case PR_POPUP_OUT: return FR_easing_pop_in(t, 0.0f, PR_POPUP_GROW_STEPS, 2.0f, 0.0f, 2.0f);
    default: return 0.0f;
    }
}

void PR_render_popup()
{
    if (pop_up.stage == PR_POPUP_NONE) return;
    const float s = PR_popup_scale();
    const float bw = static_cast<float>(t_bubble.width), bh = static_cast<float>(t_bubble.height);
    const Vector2 top{pop_up.pos.x - bw * s / 2.0f, pop_up.pos.y - bh * s / 2.0f};
    DrawTextureEx(t_bubble, top, 0.0f, s, WHITE);
    // Icons lie side by side in the sheet, 48 pixels each, so icon 2 starts at 96.
    DrawTexturePro(t_48x, Rectangle{pop_up.icon * 48.0f, 0.0f, 48.0f, 48.0f},
                   Rectangle{pop_up.pos.x - bw * s / 2.17f, pop_up.pos.y - bh * s / 2.7f, 48.0f * s, 48.0f * s},
                   Vector2{0.0f, 0.0f}, 0.0f, WHITE);

    // An out-of-range message still shows the bubble and its icon, only without text.
    if (pop_up.message < 0 || pop_up.message >= PR_POPUP_MESSAGES) return;
    const char* text = t_messages[pop_up.message];
    // Words are measured once at the size they have when the bubble is full, then positions, size
    // and spacing are all multiplied by s / 2. At s = 2 that factor is 1. This way the line breaks
    // stay the same while the bubble grows and shrinks.
    const float measure_size = static_cast<float>(font_6.baseSize);
    PR_text_layout_struct layout;
    PR_split_words(text, &layout);
    measure_words(text, &layout, font_6, measure_size, 4.0f);
    PR_wrap_words(&layout, PR_word_gap(font_6, measure_size, 4.0f), 320.0f);
    // Centres short texts within the height of three lines. Lines are 15 * s apart, so one line
    // moves down a full step and two lines half a step; three or more start at the top.
    const float offset = layout.lines == 1 ? 15.0f * s : layout.lines == 2 ? 7.5f * s : 0.0f;
    const float size = font_6.baseSize * s / 2.0f;
    for (int i = 0; i < layout.count; ++i) {
        const PR_word_struct& w = layout.words[i];
        const Vector2 at{top.x + 80.0f * s + w.x * s / 2.0f, top.y + 12.0f * s + offset + w.line * 15.0f * s};
        draw_word(text, w, font_6, at, size, 2.0f * s, BLACK);
    }
}

// ---------------------------------------------------------------------------
// The television's settings menu and option bar

void PR_open_tv_menu()
{
    PR_flags.show_config = 1;
}

void PR_close_tv_menu()
{
    // -1 is the closed state that PR_draw_tv_menu tests for; any other value shows the menu.
    PR_flags.show_config = -1;
}

void PR_tv_menu_up()
{
    if (PR_flags.config_selection > 0) PR_flags.config_selection -= 1;
}

void PR_tv_menu_down()
{
    // The selection can reach 9 but goes no further, and it does not wrap round.
    if (PR_flags.config_selection <= 8) PR_flags.config_selection += 1;
}

namespace {
// The selected row's value, or nullptr when the selection is off the table.
int* selected_value(const char* caller)
{
    const int row = PR_flags.config_selection;
    if (row < 0 || row >= PR_TV_MENU_ENTRIES) {
        log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", caller, row);
        return nullptr;
    }
    return &demo_vars.menu_options[row];
}
}  // namespace

void PR_tv_menu_value_up()
{
    if (int* v = selected_value("PR_tv_menu_value_up")) *v += 1;
}

void PR_tv_menu_value_down()
{
    if (int* v = selected_value("PR_tv_menu_value_down")) *v -= 1;
}

void PR_tv_menu_action(int action)
{
    switch (action) {
    case PR_MENU_OPEN: PR_open_tv_menu(); break;
    case PR_MENU_CLOSE: PR_close_tv_menu(); break;
    case PR_MENU_UP: PR_tv_menu_up(); break;
    case PR_MENU_DOWN: PR_tv_menu_down(); break;
    case PR_MENU_VALUE_UP: PR_tv_menu_value_up(); break;
    case PR_MENU_VALUE_DOWN: PR_tv_menu_value_down(); break;
    default: break;
    }
}

// A value outside 0..2 gives -1, for which PR_draw_tv_menu draws its bars but no text.
int PR_tv_menu_language()
{
    const int v = demo_vars.menu_options[PR_TV_LANGUAGE_ROW];
    return (v >= 0 && v <= 2) ? v : -1;
}

const char* PR_tv_menu_title(int language)
{
    static const char* const titles[3] = {"SETTINGS", "AJUSTES", "ELECTIO"};
    return (language >= 0 && language <= 2) ? titles[language] : nullptr;
}

const char* PR_tv_menu_label(int language, int row)
{
    static const char* const* const labels[3] = {tv_options_e, tv_options_s, tv_options_l};
    if (language < 0 || language > 2 || row < 0 || row >= PR_TV_LABELS) return nullptr;
    return labels[language][row];
}

// Looks up the text at 3 * row + value. Returns nullptr for an invalid language, a negative row or
// value, or a place past the shown values; the caller then leaves the value blank.
const char* PR_tv_menu_value(int language, int row, int value)
{
    static const char* const* const values[3] = {tv_actual_e, tv_actual_s, tv_actual_l};
    if (language < 0 || language > 2 || row < 0 || value < 0) return nullptr;
    const long k = static_cast<long>(value) + 3L * row;
    if (k >= PR_TV_SHOWN_VALUES) return nullptr;
    return values[language][k];
}

namespace {
// Nine times the font's base size. The callers pair it with a spacing of 9, so the two should
// change together.
float menu_size()
{
    return static_cast<float>(font_3.baseSize * 9);
}
}  // namespace

// Shows one option along the bottom of the screen as a label and a row of strokes, one per unit of
// its value. The label is English whatever language the menu uses.
void PR_draw_option_bar()
{
    const int label = PR_flags.show_options;
    if (label < 0 || label >= PR_TV_LABELS) return;
    const float y = static_cast<float>(FR_flags.screen_h - 60);
    DrawTextEx(font_3, tv_options_e[label], Vector2{20.0f, y}, menu_size(), 9.0f, GREEN);
    // The cap bounds the number of draw calls per frame; a negative value draws no strokes.
    const int bars = PR_flags.option_value < 200 ? PR_flags.option_value : 200;
    for (int i = 0; i < bars; ++i)
        DrawTextEx(font_3, "|", Vector2{360.0f + 20.0f * i, y}, menu_size(), 9.0f, GREEN);
}

void PR_draw_tv_menu()
{
    if (PR_flags.show_config == -1) return;
    const float W = static_cast<float>(FR_flags.screen_w);
    const float size = menu_size();
    DrawRectangle(static_cast<int>(W / 2.0f - 620.0f), 10, 1240, 66, BOX_BLUE);
    const int language = PR_tv_menu_language();
    for (int i = 0; i < PR_TV_ROWS; ++i) {
        // Rows are 66 pixels apart, with the text 10 below the top of its row's bar: row 2 has
        // text at 232 on a bar from 222 to 288.
        const float y = 100.0f + 66.0f * i;
        if (PR_flags.config_selection == i)
            DrawRectangle(static_cast<int>(W / 2.0f - 620.0f), 90 + 66 * i, 1240, 66, BOX_BLUE);
        if (language < 0) continue;
        const char* title = PR_tv_menu_title(language);
        DrawTextEx(font_3, title, Vector2{W * 0.5f - MeasureTextEx(font_3, title, size, 9.0f).x * 0.5f, 20.0f}, size,
                   9.0f, WHITE);
        DrawTextEx(font_3, PR_tv_menu_label(language, i), Vector2{60.0f, y}, size, 9.0f, GREEN);
        const char* value = PR_tv_menu_value(language, i, demo_vars.menu_options[i]);
        // The value is right-aligned, so its measured width is taken off the right margin.
        if (value)
            DrawTextEx(font_3, value, Vector2{W - 60.0f - MeasureTextEx(font_3, value, size, 9.0f).x, y}, size, 9.0f,
                       GREEN);
    }
}

void PR_draw_tv_menus()
{
    // A show_options above 10 hides the settings menu as well as the bar, while -1 hides only the
    // bar.
    if (PR_flags.show_options > 10) return;
    if (PR_flags.show_options != -1) PR_draw_option_bar();
    PR_draw_tv_menu();
}
