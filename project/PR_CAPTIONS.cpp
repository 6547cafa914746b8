#include <algorithm>
#include <cstring>

#include "PROJECT.h"

PR_caption_struct PR_caption;

const char* const cap_strings[PR_CAPTION_STRINGS] = {
    "DO NOT USE",
    "DO NOT BE ALARMED.",
    "WE CONTROL THE HORIZONTAL. WE CONTROL THE VERTICAL.",
    "YOUR BRAIN BELONGS TO THE ELDER CAT GODS NOW.",
    "CTHULHU AWAKENS FOR FRIED CHICKEN AND WAFFLES.",
    "LAME",
    "TOTAL LAMERS",
    "WISE UP. THIS DEMO IS TOTAL SHITE",
    "GET ME OUT OF THIS AWFUL PRODUCTION!",
    "NO. I WANT OUT OF THIS AWFUL PRODUCTION",
    "DOES THIS LOOK LIKE A NORMAL TV TO YOU?",  // 10
    "ORLY?",
    "I'LL PROVE YOUR TV IS POSSESSED",
    "NOW DO YOU GET IT?",
    "ARE YOU TRYING",
    "TO EXORCISE ME???",
    "WHAT KIND OF LATIN IS THAT?",
    "THEY'RE NOT THE SAME!",
    "HERE'S THE DEAL. I'M STUCK IN A GLIM DEMO.",
    "THEY CODED DEMOS ON A C64 IN THE 80S.",
    "THEY SWAPPED DISKS BY MAIL FOR YEARS.",  // 20
    "NOW THEY ARE OLD AND STILL AT IT.",
    "THESE PEOPLE GREW UP EATING LEAD PAINT CHIPS.",
    "NOW GET ME THE HELL OUT OF HERE, OR I'M FORCING",
    "YOU TO WATCH BORING STUFF FOR ALL ETERNITY!",
    "WOOD. EXCITING.",
    "SEE? EVEN HE KNOWS.",
    "WHOA... REALLY?",
    "WHAAAAT?? NO WAY!",
    "YOU KNOW I HAVE HIS AUTOGRAPH?",
    "YOU'RE NOT SO BAD FOR A HUMAN",  // 30
    "YOU LIKE TENTACLES AND MY BUDDY DAGON...",
    "BUT DO YOU LIKE",
    "FIGHTING GAMES???",
    "READY TO GET SMACKED DOWN?",
    "WHAT THE HELL WAS THAT?",
    "YOUR MOM",
    "HA! YOU SUCK",
    "", "",  // 38..49: free entries
    "", "", "", "", "", "", "", "", "", "",
};

static constexpr Color CAPTION_GLYPH_COLOR = {255, 161, 0, 255};
static constexpr Color EMBER_SHADOW = {127, 106, 79, 255};

static bool line_ok(int line, const char* function)
{
    if (line >= 0 && line < PR_CAPTION_LINES) return true;
    log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", function, line);
    return false;
}

// An index outside the table gives empty text, so drawing and measuring need no check of their
// own.
static const char* line_text(const PR_caption_line_struct& l)
{
    return (l.index >= 0 && l.index < PR_CAPTION_STRINGS) ? cap_strings[l.index] : "";
}

static float font_size(float scale)
{
    return static_cast<float>(font_9.baseSize) * scale;
}

// Text measured in the readable font at a caption scale.
static Vector2 measure(const char* text, float scale)
{
    return MeasureTextEx(font_9, text, font_size(scale), 4.0f * scale);
}

// A single character is measured without spacing, because MeasureTextEx adds spacing between
// characters only. Callers must add the gap themselves.
static float char_width(char c, float scale)
{
    const char one[2] = {c, '\0'};
    return measure(one, scale).x;
}

// PR_caption.enabled is left as it was; a max_lines of 0 is what stops drawing and the hold
// countdown.
void PR_init_captions()
{
    PR_caption.cur_line = 0;
    PR_caption.max_lines = 0;
    PR_caption.d_timer = PR_CAPTION_HOLD;
    for (PR_caption_line_struct& l : PR_caption.lines) {
        l = PR_caption_line_struct{};
        l.scale = 1;
        l.v_speed = 0.0f;
        l.color = WHITE;
    }
}

void PR_set_caption(int start, int num_lines, const float scales[PR_CAPTION_MAX_LINES])
{
    if (num_lines < 0 || num_lines > PR_CAPTION_MAX_LINES) {
        log("[ ERROR ] : Slot OOB in call to %s. Lines = %d", "PR_set_caption", num_lines);
        return;
    }
    // The whole range is checked before the first write, so a rejected caption leaves the one on
    // screen intact.
    for (int i = 0; i < num_lines; ++i) {
        if (start + i < 0 || start + i >= PR_CAPTION_STRINGS) {
            log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", "PR_set_caption", start + i);
            return;
        }
    }
    for (int i = 0; i < num_lines; ++i) {
        PR_caption_line_struct& l = PR_caption.lines[i];
        const char* text = cap_strings[start + i];
        l.strlen = static_cast<int>(std::strlen(text));
        l.index = start + i;
        l.scale = static_cast<int>(scales[i]);
        l.color = WHITE;
        // The pause equals the time the translation will take: a line of 10 characters stays in
        // sigils for 30 ticks, then needs 30 more to resolve.
        l.p_timer = PR_CAPTION_TICKS_PER_CHAR * l.strlen;
        l.e_timer = 0;
        l.exposed = 0;
        l.v_shift = 0;
        l.v_speed = 1.0f;
        const Vector2 size = measure(text, static_cast<float>(l.scale));
        l.height = static_cast<int>(size.y + 20.0f);
        // Each line starts with its box height ending at 97% of the screen height, so a new line
        // takes the place the older ones slide out of.
        l.pos.y = FR_flags.screen_h * 0.97f - static_cast<float>(l.height);
        // The remaining lines are prepared here but stay disabled until PR_update_captions reaches
        // them.
        l.enabled = i == 0;
    }
    // Lines of an earlier caption beyond this one stop at once.
    for (int i = num_lines; i < PR_CAPTION_LINES; ++i) PR_caption.lines[i].enabled = false;
    PR_caption.enabled = true;
    PR_caption.cur_line = 0;
    PR_caption.max_lines = num_lines;
    PR_caption.d_timer = PR_CAPTION_HOLD;
}

// The sparks of one resolving character at p: 5 embers per unit of scale.
static void throw_embers(Vector2 p, int scale)
{
    const float s = static_cast<float>(scale);
    for (int n = 0; n < 5 * scale; ++n) {
        PR_ember_struct& e = embers[PR_get_free_ember()];
        e.pos = Vector2{p.x - 30.0f * s + FR_quick_rand(static_cast<int>(60.0f * s) + 1),
                        p.y + 35.0f * s - FR_quick_rand(static_cast<int>(25.0f * s) + 1)};
        e.path = Vector2{0.5f, 1.0f};
        e.scale = 1.5f + FR_quick_rand(501) / 1000.0f;
        e.speed = 0.5f + FR_quick_rand(501) / 1000.0f;
        e.min_size = 2.0f;
        e.max_size = 16.0f;
        e.lifespan = 1.0f;
        e.main = CAPTION_GLYPH_COLOR;
        e.shadow = EMBER_SHADOW;
    }
}

void PR_update_captions()
{
    PR_caption_struct& c = PR_caption;

    // The current line's pause; when it runs out the next line appears and
    // the lines above slide up by its height.
    const int k = c.cur_line;
    if (k >= 0 && k < PR_CAPTION_LINES && c.lines[k].enabled) {
        c.lines[k].p_timer -= 1;
        // The next line appears on the tick this one's pause ends, so it shows its sigils while
        // the line above is being translated. On the last line the timer just runs on below zero,
        // which still counts as finished.
        if (c.lines[k].p_timer <= 0 && k + 1 < c.max_lines) {
            PR_caption_line_struct& next = c.lines[k + 1];
            c.cur_line = k + 1;
            next.enabled = true;
            // Scales are cut to whole numbers, so one below 1 becomes 0; using 1 instead avoids a
            // division by zero below.
            const int s = next.scale > 0 ? next.scale : 1;
            for (int i = 0; i <= k; ++i) {
                if (!c.lines[i].enabled) continue;
                c.lines[i].v_speed = static_cast<float>(s);
                // Speed times steps gives the new line's height, rounded down to a multiple of its
                // scale: height 71 at scale 2 makes 35 steps of 2 pixels, or 70.
                c.lines[i].v_shift = next.height / s;
            }
        }
    }

    for (int i = 0; i < PR_CAPTION_LINES; ++i) {
        PR_caption_line_struct& l = c.lines[i];
        if (!l.enabled) continue;
        if (l.exposed < l.strlen) {
            const int old = l.exposed;
            // Whole division reveals a letter every third tick: e_timer 3 to 5 gives one, 6 gives
            // two. As e_timer rises by at most one a tick, no more than one letter resolves at a
            // time, and `old` is its index.
            l.exposed = std::min(l.e_timer / PR_CAPTION_TICKS_PER_CHAR, l.strlen);
            if (l.exposed != old) {
                const Vector2 p = PR_locate_caption(i, old);
                PR_spawn_demon_glyph(p.x, p.y + 1064.0f, 1000.0f, static_cast<float>(l.scale));
                throw_embers(p, l.scale);
            }
        }
        // Two slide steps are taken per tick, and the check on v_shift stops an odd count exactly
        // at zero: 35 steps take 18 ticks.
        for (int step = 0; step < 2 && l.v_shift != 0; ++step) {
            l.v_shift -= 1;
            l.pos.y -= l.v_speed;
        }
        // This keeps counting after the last letter has resolved, since drawing uses e_timer to
        // fade the glow.
        if (l.p_timer <= 0) l.e_timer += 1;
    }

    if (c.max_lines > 0) {
        const PR_caption_line_struct& last = c.lines[c.max_lines - 1];
        // The hold waits for the last line alone; a line not yet shown has nothing exposed, so its
        // letters keep the countdown from starting early.
        if (last.exposed >= last.strlen) {
            c.d_timer -= 1;
            if (c.d_timer <= 0) PR_init_captions();
        }
    }
}

Vector2 PR_locate_caption(int line, int index)
{
    if (!line_ok(line, "PR_locate_caption")) return Vector2{0.0f, 0.0f};
    const PR_caption_line_struct& l = PR_caption.lines[line];
    if (index < 0) return Vector2{0.0f, l.pos.y};
    const char* text = line_text(l);
    const float s = static_cast<float>(l.scale);
    float x = FR_flags.screen_w * 0.5f - measure(text, s).x * 0.5f;
    for (int j = 0; j < index && text[j] != '\0'; ++j) x += char_width(text[j], s) + 4.0f;
    return Vector2{x, l.pos.y};
}

void PR_caption_helper(Vector2 pos, const char* text, int line, int index, float scale, float strength)
{
    if (!line_ok(line, "PR_caption_helper")) return;
    const Color color = PR_caption.lines[line].color;
    const float size = font_size(scale), spacing = 4.0f * scale;
    // Strength is e_timer, so a third of it is time measured in letters. Letter 10 resolves at
    // e_timer 33 with a glow of 1 - 1/28, about 0.96, is at half by 72 and gone by 114.
    const float effect = FR_rescale(strength / 3.0f, static_cast<float>(index), index + 28.0f, 1.0f, 0.0f);
    if (effect > 0.01f) {
        static const Vector2 glow[4] = {{-3.0f, -3.0f}, {3.0f, -3.0f}, {3.0f, 3.0f}, {-3.0f, 3.0f}};
        BeginBlendMode(BLEND_ADDITIVE);
        for (const Vector2& d : glow)
            DrawTextEx(font_9, text, Vector2{pos.x + d.x, pos.y + d.y}, size, spacing, Fade(color, effect));
        EndBlendMode();
    }
    // The plain letter goes on last, in normal blending, so it stays sharp over its four glowing
    // copies.
    DrawTextEx(font_9, text, pos, size, spacing, color);
}

void PR_draw_captions()
{
    const PR_caption_struct& c = PR_caption;
    // Both tests matter: after PR_init_captions clears a caption, enabled can still be true while
    // max_lines is 0.
    if (!c.enabled || c.max_lines < 1) return;
    const int last = std::min(c.max_lines, PR_CAPTION_LINES);
    int count = 0;
    // Lines are enabled in order from 0, so the count also marks where the enabled ones end, and
    // the loop below can index them directly.
    for (int q = 0; q < last; ++q)
        if (c.lines[q].enabled) ++count;

    for (int q = 0; q < count; ++q) {
        const PR_caption_line_struct& l = c.lines[q];
        // A new line waits until the lines above have finished sliding.
        if (q > 0 && l.v_shift == 0 && c.lines[q - 1].v_shift != 0) continue;
        const float s = static_cast<float>(l.scale);
        const char* text = line_text(l);
        const Vector2 size = measure(text, s);
        const float x0 = FR_flags.screen_w * 0.5f - size.x * 0.5f;
        // The box reaches 20 pixels past the text at each side and 10 above and below. Its height
        // matches the line's stored height, which is how far older lines move up.
        DrawRectangle(static_cast<int>(x0 - 20.0f), static_cast<int>(l.pos.y - 10.0f), static_cast<int>(size.x + 40.0f),
                      static_cast<int>(size.y + 20.0f), BLACK);
        float x_off = 0.0f;
        for (int j = 0; j < l.strlen && text[j] != '\0'; ++j) {
            const char one[2] = {text[j], '\0'};
            const Vector2 at{x0 + x_off, l.pos.y};
            if (j < l.exposed)
                PR_caption_helper(at, one, q, j, s, static_cast<float>(l.e_timer));
            else
                DrawTextEx(font_10, one, at, font_size(s), 4.0f * s, CAPTION_GLYPH_COLOR);
            // Both fonts advance by the font_9 width, so a letter keeps its place when it changes
            // from sigil to readable. The gap matches the spacing used in measure(), which keeps
            // the row centred.
            x_off += char_width(text[j], s) + 4.0f * s;
        }
    }
}
