#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PROJECT.h"

namespace {

// The cloud layers' speeds, back to front.
constexpr float cloud_speeds[7] = {0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 3.0f, 4.0f};

constexpr int countdown_ticks = 400;
constexpr int fade_out_start = 240;  // ticks after the knock-out
constexpr int fade_out_end = 300;
constexpr int title_after = 301;

// Rockets cross the sky from the far left to the right; the flash on the
// clouds peaks as one passes x = -800.
constexpr float rocket_flash_start = -1450.0f;
constexpr float rocket_flash_peak = -800.0f;
constexpr float rocket_flash_end = -650.0f;
// Rockets fly right and sink. One that has crossed the arena or sunk below it
// is gone: the fight camera never shows anything beyond where a fighter is
// out of bounds.
constexpr float rocket_gone_x = 2600.0f;
constexpr float rocket_gone_z = -1200.0f;
constexpr int max_rockets = 3;

// The show is cut short once its running time reaches 7:48 (minutes above 6
// and seconds above 47); the stage then has 2070 steps, about 10 s, left.
constexpr int early_exit_minutes = 6;
constexpr int early_exit_seconds = 47;
constexpr int early_exit_count = 16000;

void scroll_clouds()
{
    const float width = static_cast<float>(t_smash_clouds.width);
    for (int i = 0; i < 7; ++i) {
        float& offset = demo_vars.smash_layers[i];
        offset += 2.0f * cloud_speeds[i];
        const float wrap = (i + 1) * 0.5f * width;
        if (wrap > 0.0f && offset >= wrap) offset -= wrap;
    }
}

void reset_board()
{
    PR_demo_struct& d = demo_vars;
    for (auto& column : d.smash_board_s)
        for (float& dot : column) dot = 0.0f;
    d.smash_glory = 0.0f;
    d.smash_sanity = 100.0f;
    d.smash_insanity = 0.00035f;
    d.smash_board_x += 0.5f;
    d.smash_board_angle += 2.0f;
}

// Launches now and then a rocket, moves the flash it throws on the clouds and
// removes the rockets that have left the sky.
void fly_rockets()
{
    const bool launch = FR_quick_rand(400) < 1;
    float glory = 0.0f;
    int flying = 0;
    for (int i = 0; i < FR_MAX_ACTORS; ++i) {
        const FR_actor_struct& a = actors[i];
        if (!a.active || a.type != 88) continue;
        flying += 1;
        const float x = a.pos.x;
        if (x > rocket_gone_x || a.pos.z < rocket_gone_z) {
            FR_destroy_actor(i);
            continue;
        }
        float flash = 0.0f;
        if (x >= rocket_flash_peak && x < rocket_flash_end)
            flash = FR_rescale(x, rocket_flash_end, rocket_flash_peak, 0.0f, 0.5f);
        else if (x >= rocket_flash_start && x < rocket_flash_peak)
            flash = FR_rescale(x, rocket_flash_peak, rocket_flash_start, 0.5f, 0.0f);
        if (flash > glory) glory = flash;
    }
    demo_vars.smash_glory = glory;
    // Each rocket trails a long plume of smoke puffs; a few rockets at once
    // keep the pool's room for the fight's own effects.
    if (launch && flying < max_rockets) PR_spawn_rocket();
}

void count_down()
{
    PR_demo_struct& d = demo_vars;
    const int c = d.smash_countdown;
    for (int who : {d.player_1, d.player_2})
        if (who >= 0) actors[who].frame_x = PR_CEL_IDLE;
    // From black over the first 50 ticks.
    PR_flags.force_fade = FR_rescale(static_cast<float>(c), countdown_ticks, 350.0f, 1.0f, 0.0f);
    d.smash_countdown = c - 1;
    // Zooms in while it counts; from then on the fight camera takes over.
    camera_2d.zoom = FR_rescale(static_cast<float>(c - 1), countdown_ticks, 150.0f, 0.5f, 0.9f);
}

void fight()
{
    PR_demo_struct& d = demo_vars;
    PR_track_laggy_cam();
    if (d.zorb_input[0] == PR_ZORB_INPUT_BOT) PR_artificial_stupidity(d.player_1);
    if (d.zorb_input[1] == PR_ZORB_INPUT_BOT) PR_artificial_stupidity(d.player_2);
    FR_map_vpads();
    PR_movement_model(d.player_1);
    PR_movement_model(d.player_2);
}

bool knocked_out(int who)
{
    return who >= 0 && who < FR_MAX_ACTORS && actors[who].model == 0;
}

// A knock-out: the other fighter wins; both on one tick is player 1's win.
bool check_knock_out()
{
    PR_demo_struct& d = demo_vars;
    bool over = false;
    if (knocked_out(d.player_1)) {
        d.smash_over = 1;
        d.smash_winner = 1;
        over = true;
    }
    if (knocked_out(d.player_2)) {
        d.smash_over = 1;
        d.smash_winner = 0;
        over = true;
    }
    return over;
}

// The show's last act: it ends when the stage's clock runs out, sooner when
// it has run long.
void check_end_of_show()
{
    if (!PR_flags.EARLY_EXIT && FR_flags.run_mins > early_exit_minutes && FR_flags.run_secs > early_exit_seconds) {
        FR_set_timer(34, early_exit_count);
        PR_flags.EARLY_EXIT = true;
        log("[PR ZORB] The show has run long: the fight ends early");
    }
    if (timer[34].dn) PR_end_of_show();
}

}  // namespace

void PR_check_fight_logic()
{
    PR_demo_struct& d = demo_vars;
    scroll_clouds();
    reset_board();
    fly_rockets();

    if (d.smash_over >= 1) {
        // The match is over: fade to black, then back to the title.
        d.smash_over += 1;
        PR_flags.force_fade = FR_rescale_clip(static_cast<float>(d.smash_over), fade_out_start, fade_out_end, 0.0f, 1.0f);
        if (PR_flags.GAME_ONLY && d.smash_over >= title_after) {
            PR_flags.demo_stage = 15;
            PR_next_stage();
            return;
        }
    } else {
        if (d.smash_countdown > 0) count_down();
        else fight();
        if (check_knock_out() && PR_flags.GAME_ONLY) return;
    }
    if (!PR_flags.GAME_ONLY) check_end_of_show();
}

// ---------------------------------------------------------------------------
// The game's title and menus: the tick

namespace {

// Text boxes of the menus.
enum {
    BOX_P1 = 0,
    BOX_P2 = 1,
    BOX_P3 = 2,
    BOX_STAGE = 3,
    BOX_LIVES = 4,
    BOX_DAMAGE = 5,
    BOX_AUDIO = 6,
    BOX_CONTROL = 7,
    BOX_START = 8,
    BOX_MUSIC = 10,
    BOX_SOUND = 11,
    BOX_FIRST_CHOICE = 13,  // "ARROW KEYS" .. "BOT"
    BOX_LAST_CHOICE = 17,
    BOX_LAST_HIGHLIGHTED = 17,
};

constexpr int PAD_OK = 0;    // vpad_b: Enter / gamepad A
constexpr int PAD_BACK = 2;  // vpad_b: Backspace / gamepad B
constexpr int NO_BOX = -1;

constexpr int MENU_FADE_TIMER = 67;
constexpr int START_FADE_TIMER = 68;
constexpr int STAGE_CLOCK = 69;
constexpr float START_FADE_STEPS = 55.0f;
constexpr float MENU_FADE_STEPS = 50.0f;
constexpr float SLIDER_STEP = 0.01f;

// Fades (zorb_menu_swap values).
enum {
    FADE_TO_AUDIO = 1,
    FADE_FROM_AUDIO = 2,
    FADE_TO_INPUT = 3,
    FADE_FROM_INPUT = 4,
    FADE_TO_PENDING = 5,
    FADE_FROM_PENDING = 6,
    FADE_TO_CONTROLS = 7,
    FADE_FROM_CONTROLS = 8,
    FADE_TITLE_TO_MAIN = 9,
};

// Where each direction leads from the main menu's boxes 0..8, indexed by
// FR_DIR_UP, FR_DIR_DOWN, FR_DIR_LEFT, FR_DIR_RIGHT.
constexpr int main_moves[9][4] = {
    {NO_BOX, 3, NO_BOX, 1},  // P1
    {NO_BOX, 3, 0, 2},       // P2
    {NO_BOX, 3, 1, 4},       // P3
    {0, NO_BOX, NO_BOX, 8},  // stage panel
    {NO_BOX, 5, 2, NO_BOX},  // LIVES
    {4, 6, 2, NO_BOX},       // DAMAGE
    {5, 7, 2, NO_BOX},       // AUDIO
    {6, 8, 2, NO_BOX},       // CONTROL
    {7, NO_BOX, 2, NO_BOX},  // START
};

// The menus' sounds: one click form, pitched and levelled by what happened.
enum Feedback { MOVED, CHOSEN, OPENED, CLOSED, STARTED, SLIDER_TICK };
struct FeedbackSound {
    float pitch, level;
};
constexpr FeedbackSound feedback_sounds[] = {
    {1.0f, 1.0f},   // MOVED: the selection moved
    {1.25f, 1.0f},  // CHOSEN: a value or choice changed
    {1.5f, 1.0f},   // OPENED: a menu opens
    {0.8f, 1.0f},   // CLOSED: back to the main menu
    {0.6f, 1.0f},   // STARTED: the match begins
    {1.0f, 0.5f},   // SLIDER_TICK: a held slider passes a tenth
};
// The click's level at full sound, the level the show gives it.
constexpr float click_level = 0.3f;

void play_feedback(Feedback f)
{
    const FeedbackSound& s = feedback_sounds[f];
    FR_set_sfx_volume(PR_SFX_MENU_CLICK, click_level * demo_vars.zorb_sfx * s.level);
    FR_play_sfx(PR_SFX_MENU_CLICK, s.pitch);
}

bool cursor_ok(int who)
{
    return who >= 0 && who < FR_MAX_ACTORS && actors[who].type != 0;
}

// A press not acted on yet: held, its release latch clear.
bool fresh_dir(const FR_actor_struct& a, int dir)
{
    return a.vpad_d[dir] != 0 && a.vpad_d_r[dir] == 0;
}
bool fresh_button(const FR_actor_struct& a, int button)
{
    return a.vpad_b[button] != 0 && a.vpad_b_r[button] == 0;
}

// The selection moves to `box` on a press of `dir`.
void move_to(FR_actor_struct& a, int dir, int box)
{
    a.vpad_d_r[dir] = 1;
    demo_vars.zorb_s_sel = box;
    PR_move_hand_to_box(box);
    play_feedback(MOVED);
}

// A press of `button` changes to `menu` with `fade`; the fade restarts.
void change_menu(FR_actor_struct& a, int button, int menu, int fade, Feedback sound)
{
    a.vpad_b_r[button] = 1;
    FR_reset_timer(MENU_FADE_TIMER);
    demo_vars.zorb_menu = menu;
    demo_vars.zorb_menu_swap = fade;
    play_feedback(sound);
}

void advance_sequencer(float& value, float step)
{
    value = std::min(1.0f, value + step);
}

// The selected box highlighted, its background pulsing brighter.
void highlight_selection()
{
    const int sel = demo_vars.zorb_s_sel;
    for (int slot = 0; slot <= BOX_LAST_HIGHLIGHTED; ++slot) textbox[slot].highlight = slot == sel;
    if (sel < 0 || sel > BOX_LAST_HIGHLIGHTED) return;
    textbox_struct& b = textbox[sel];
    Vector3 hsv = ColorToHSV(b.background);
    if (std::isnan(hsv.x)) hsv.x = 0.0f;  // black has no hue
    const float pulse = FR_advance(timer[3].acc * 2.0f, 0.2f).x;
    Color c = ColorFromHSV(hsv.x, hsv.y, std::clamp(hsv.z + pulse, 0.0f, 1.0f));
    c.a = b.background.a;
    b.hi_background = c;
}

// The level under a slider's selection moves while left or right is held.
void slide(float& level, bool left, bool right)
{
    const int tenth_before = static_cast<int>(level * 10.0f + 0.5f);
    bool right_applies = right;
    if (left) {
        level -= SLIDER_STEP;
        if (level < 0.0f) {
            level = right ? SLIDER_STEP : 0.0f;
            right_applies = false;
        }
    }
    if (right_applies) level = std::min(1.0f, level + SLIDER_STEP);
    if (static_cast<int>(level * 10.0f + 0.5f) != tenth_before) play_feedback(SLIDER_TICK);
}

// The ghost player of the show: a press held while timer 69 is inside its
// window, let go on the first tick at the window's end.
struct ScriptedPress {
    bool button;  // vpad_b, else vpad_d
    int index;
    int from, until;  // held from `from` up to `until` - 1
};
constexpr ScriptedPress scripted_presses[] = {
    {true, PAD_OK, 701, 721},         // leaves the title
    {false, FR_DIR_DOWN, 1001, 1021}, // down to the stage panel
    {false, FR_DIR_RIGHT, 1201, 1221}, // right to START
    {true, PAD_OK, 1501, 1521},       // starts the match
};
constexpr int scripted_steps = static_cast<int>(sizeof scripted_presses / sizeof scripted_presses[0]);

void press_for_the_show(int who)
{
    PR_demo_struct& d = demo_vars;
    if (d.zorb_stage < 0 || d.zorb_stage >= scripted_steps) return;
    const ScriptedPress& p = scripted_presses[d.zorb_stage];
    const int t = timer[STAGE_CLOCK].acc;
    if (t >= p.until) {
        PR_clear_injections(who);
        d.zorb_stage += 1;
    } else if (t >= p.from) {
        PR_clear_injections(who);
        (p.button ? actors[who].inject_b : actors[who].inject_d)[p.index] = 1;
    }
}

void circle_stars()
{
    const Vector2 centre{FR_flags.screen_w * 0.5f, FR_flags.screen_h / 3.0f};
    for (int i = 0; i < PR_MAX_STARS; ++i) {
        star_polar[i].x += 0.025f;
        if (star_polar[i].x >= 360.0f) star_polar[i].x -= 360.0f;
        const Vector2 at = FR_advance(star_polar[i].x, star_polar[i].y);
        stars[i].x = at.x + centre.x;
        stars[i].y = at.y + centre.y;
    }
}

// One tick of the fade between menus, and its last tick once timer 67 is done.
void fade_menus()
{
    PR_demo_struct& d = demo_vars;
    // The fade's direction for each zorb_menu_swap value 1..9.
    static constexpr int fade_dir[10] = {-1, 0, 1, 2, 3, 5, 6, 7, 8, 9};
    const int swap = d.zorb_menu_swap;
    if (swap < FADE_TO_AUDIO || swap > FADE_TITLE_TO_MAIN) return;
    PR_toggle_menus(fade_dir[swap]);
    if (timer[MENU_FADE_TIMER].dn) {
        PR_toggle_menus(fade_dir[swap]);
        d.zorb_menu_swap = 0;
    }
}

}  // namespace

void PR_check_title_logic()
{
    PR_demo_struct& d = demo_vars;
    timer[45].en = timer[46].dn;  // the hand wiggles once it has arrived
    for (int slot = 0; slot < 37; ++slot)
        if (tentacles[slot]) tentacles[slot]->zoom = d.zorb_seq[0];
    circle_stars();

    fade_menus();
    if (d.zorb_menu_swap == PR_ZORB_MATCH_STARTING && timer[START_FADE_TIMER].dn) {
        PR_flags.demo_stage = 13;
        PR_next_stage();  // into the match, stage 14
        return;
    }
    if (timer[START_FADE_TIMER].en) {
        PR_flags.force_fade = FR_rescale(static_cast<float>(timer[START_FADE_TIMER].acc), 0.0f, START_FADE_STEPS, 0.0f, 1.0f);
        PR_flags.force_color = Color{0, 0, 0, 255};
    }

    const int who = d.player_1;
    if (!cursor_ok(who)) return;
    // One after another: a menu that opens a later one lets it run this tick.
    if (d.zorb_menu == PR_ZORB_MENU_TITLE) PR_zorb_title_menu(who);
    if (d.zorb_menu == PR_ZORB_MENU_MAIN) PR_zorb_main_menu(who);
    if (d.zorb_menu == PR_ZORB_MENU_AUDIO) PR_zorb_audio_menu(who);
    if (d.zorb_menu == PR_ZORB_MENU_INPUT_P1) PR_zorb_input_menu(who, 0);
    if (d.zorb_menu == PR_ZORB_MENU_INPUT_P2) PR_zorb_input_menu(who, 1);
    if (d.zorb_menu == PR_ZORB_MENU_PENDING || d.zorb_menu == PR_ZORB_MENU_PENDING + 1) PR_zorb_pending_menu(who);
    if (d.zorb_menu == PR_ZORB_MENU_CONTROLS || d.zorb_menu == PR_ZORB_MENU_CONTROLS + 1) PR_zorb_controls_menu(who);

    if (!PR_flags.GAME_ONLY) press_for_the_show(who);
}

void PR_zorb_title_menu(int who)
{
    if (!cursor_ok(who)) return;
    PR_demo_struct& d = demo_vars;
    advance_sequencer(d.zorb_seq[0], 0.01f);
    FR_actor_struct& a = actors[who];
    if (fresh_button(a, PAD_OK)) change_menu(a, PAD_OK, PR_ZORB_MENU_MAIN, FADE_TITLE_TO_MAIN, OPENED);
}

void PR_zorb_main_menu(int who)
{
    if (!cursor_ok(who)) return;
    PR_demo_struct& d = demo_vars;
    advance_sequencer(d.zorb_seq[0], 0.01f);
    advance_sequencer(d.zorb_seq[1], 0.02f);
    for (int slot = BOX_LIVES; slot <= BOX_START; ++slot) textbox[slot].border_roundness = 0.1f;
    if (d.zorb_menu_swap == PR_ZORB_MATCH_STARTING) return;

    FR_actor_struct& a = actors[who];
    const int sel = d.zorb_s_sel;
    if (sel < BOX_P1 || sel > BOX_START) return;
    bool moved = false;
    for (int dir = FR_DIR_UP; dir <= FR_DIR_RIGHT && !moved; ++dir) {
        const int to = main_moves[sel][dir];
        if (to != NO_BOX && fresh_dir(a, dir)) {
            move_to(a, dir, to);
            moved = true;
        }
    }
    if (!moved && fresh_button(a, PAD_OK)) {
        switch (sel) {
        case BOX_P1:
        case BOX_P2: {
            const int choice = std::clamp(d.zorb_input[sel], static_cast<int>(PR_ZORB_INPUT_ARROWS), static_cast<int>(PR_ZORB_INPUT_BOT));
            d.zorb_s_sel = BOX_FIRST_CHOICE + choice;
            PR_move_hand_to_box(d.zorb_s_sel);
            change_menu(a, PAD_OK, PR_ZORB_MENU_INPUT_P1 + sel, FADE_TO_INPUT, OPENED);
            break;
        }
        case BOX_P3:
        case BOX_STAGE: change_menu(a, PAD_OK, PR_ZORB_MENU_PENDING, FADE_TO_PENDING, OPENED); break;
        case BOX_LIVES:
        case BOX_DAMAGE: {
            int& value = sel == BOX_LIVES ? d.zorb_lives : d.zorb_damage;
            value = value >= 5 || value < 1 ? 1 : value + 1;
            a.vpad_b_r[PAD_OK] = 1;
            play_feedback(CHOSEN);
            break;
        }
        case BOX_AUDIO:
            d.zorb_s_sel = BOX_MUSIC;
            change_menu(a, PAD_OK, PR_ZORB_MENU_AUDIO, FADE_TO_AUDIO, OPENED);
            break;
        case BOX_CONTROL: change_menu(a, PAD_OK, PR_ZORB_MENU_CONTROLS, FADE_TO_CONTROLS, OPENED); break;
        default:  // START
            a.vpad_b_r[PAD_OK] = 1;
            d.zorb_menu_swap = PR_ZORB_MATCH_STARTING;
            FR_reset_timer(START_FADE_TIMER);
            PR_set_zorb_sound_levels(d.zorb_sfx, d.zorb_music);
            if (PR_flags.GAME_ONLY) PR_save_zorb_config();
            play_feedback(STARTED);
            return;
        }
    }
    highlight_selection();
}

void PR_zorb_audio_menu(int who)
{
    if (!cursor_ok(who)) return;
    PR_demo_struct& d = demo_vars;
    FR_actor_struct& a = actors[who];
    if (d.zorb_s_sel != BOX_MUSIC && d.zorb_s_sel != BOX_SOUND) d.zorb_s_sel = BOX_MUSIC;
    if (d.zorb_s_sel == BOX_MUSIC && fresh_dir(a, FR_DIR_DOWN)) move_to(a, FR_DIR_DOWN, BOX_SOUND);
    else if (d.zorb_s_sel == BOX_SOUND && fresh_dir(a, FR_DIR_UP)) move_to(a, FR_DIR_UP, BOX_MUSIC);
    // The sliders act on every tick a direction is held.
    slide(d.zorb_s_sel == BOX_MUSIC ? d.zorb_music : d.zorb_sfx, a.vpad_d[FR_DIR_LEFT] != 0,
          a.vpad_d[FR_DIR_RIGHT] != 0);
    if (fresh_button(a, PAD_BACK)) {
        d.zorb_s_sel = BOX_AUDIO;
        PR_move_hand_to_box(BOX_AUDIO);
        change_menu(a, PAD_BACK, PR_ZORB_MENU_MAIN, FADE_FROM_AUDIO, CLOSED);
    }
    highlight_selection();
}

void PR_zorb_input_menu(int who, int player)
{
    if (!cursor_ok(who) || player < 0 || player > 1) return;
    PR_demo_struct& d = demo_vars;
    FR_actor_struct& a = actors[who];
    int& sel = d.zorb_s_sel;
    if (sel < BOX_FIRST_CHOICE || sel > BOX_LAST_CHOICE) sel = BOX_FIRST_CHOICE;
    if (sel > BOX_FIRST_CHOICE && fresh_dir(a, FR_DIR_UP)) {
        move_to(a, FR_DIR_UP, sel - 1);
    } else if (sel < BOX_LAST_CHOICE && fresh_dir(a, FR_DIR_DOWN)) {
        move_to(a, FR_DIR_DOWN, sel + 1);
    } else if (fresh_button(a, PAD_OK)) {
        a.vpad_b_r[PAD_OK] = 1;
        d.zorb_input[player] = sel - BOX_FIRST_CHOICE;
        play_feedback(CHOSEN);
    } else if (fresh_button(a, PAD_BACK)) {
        sel = BOX_P1 + player;
        PR_move_hand_to_box(sel);
        change_menu(a, PAD_BACK, PR_ZORB_MENU_MAIN, FADE_FROM_INPUT, CLOSED);
    }
    // The current choice in orange, the others in blue.
    for (int slot = BOX_FIRST_CHOICE; slot <= BOX_LAST_CHOICE; ++slot) {
        textbox_struct& b = textbox[slot];
        if (slot == BOX_FIRST_CHOICE + d.zorb_input[player]) {
            b.background = Color{255, 145, 0, 255};
            b.border = Color{255, 161, 0, 255};
            b.hi_border = Color{255, 161, 0, 255};
        } else {
            b.background = Color{23, 72, 198, 255};
            b.border = WHITE;
            b.hi_border = Color{22, 230, 255, 255};
        }
    }
    highlight_selection();
}

void PR_zorb_pending_menu(int who)
{
    if (!cursor_ok(who)) return;
    FR_actor_struct& a = actors[who];
    for (int button : {PAD_OK, PAD_BACK}) {
        if (!fresh_button(a, button)) continue;
        change_menu(a, button, PR_ZORB_MENU_MAIN, FADE_FROM_PENDING, CLOSED);
        return;
    }
}

void PR_zorb_controls_menu(int who)
{
    if (!cursor_ok(who)) return;
    PR_demo_struct& d = demo_vars;
    FR_actor_struct& a = actors[who];
    for (int button : {PAD_OK, PAD_BACK}) {
        if (!fresh_button(a, button)) continue;
        change_menu(a, button, PR_ZORB_MENU_MAIN, FADE_FROM_CONTROLS, CLOSED);
        return;
    }
    // Three charts: arrow keys, WASD keys, gamepad.
    if (fresh_dir(a, FR_DIR_RIGHT)) {
        a.vpad_d_r[FR_DIR_RIGHT] = 1;
        d.zorb_c_sel = d.zorb_c_sel >= 2 ? 0 : d.zorb_c_sel + 1;
        play_feedback(MOVED);
    } else if (fresh_dir(a, FR_DIR_LEFT)) {
        a.vpad_d_r[FR_DIR_LEFT] = 1;
        d.zorb_c_sel = d.zorb_c_sel <= 0 ? 2 : d.zorb_c_sel - 1;
        play_feedback(MOVED);
    }
}

void PR_toggle_menus(int dir)
{
    const float t = static_cast<float>(timer[MENU_FADE_TIMER].acc);
    const float out = FR_log_scale(t, 0.0f, MENU_FADE_STEPS, 1.0f, 0.1f);
    const float in = FR_log_scale(t, 0.0f, MENU_FADE_STEPS, 0.0f, 1.0f);
    const float back = FR_log_scale(t, 0.0f, MENU_FADE_STEPS, 0.1f, 1.0f);
    const float away = FR_log_scale(t, 0.0f, MENU_FADE_STEPS, 1.0f, 0.0f);
    // The main menu's boxes dim behind a sub-menu that fades in, and come
    // back as it fades away.
    struct Fade {
        int dir;
        float main;
        int first, last;  // the sub-menu's boxes
        float other;
    };
    const Fade fades[] = {
        {0, out, 9, 11, in},   {1, back, 9, 11, away}, {2, out, 12, 17, in}, {3, back, 12, 17, away},
        {5, out, 19, 19, in},  {6, back, 19, 19, away}, {7, out, 18, 18, in}, {8, back, 18, 18, away},
        {9, in, 0, -1, 0.0f},  // the title's main menu fades in
    };
    for (const Fade& f : fades) {
        if (f.dir != dir) continue;
        for (int slot = BOX_P1; slot <= BOX_START; ++slot) textbox[slot].blend = f.main;
        for (int slot = f.first; slot <= f.last; ++slot) textbox[slot].blend = f.other;
        return;
    }
}

// ---------------------------------------------------------------------------
// The game's title and menus: the picture

namespace {

constexpr Color title_sky = {0, 55, 100, 255};
constexpr int logo_arms = 37;         // tentacles 0..36 grow from the logo's letters
constexpr float logo_rise = 210.0f;   // pixels the logo climbs as the main menu opens
constexpr int prompt_timer = 41;      // the prompt's blink
constexpr int wiggle_timer = 45;      // the hand's tap
constexpr int glide_timer = 46;       // the hand's glide
constexpr int twinkle_timer = 6;

// The stars' alpha falls from the top of the screen to nothing 1100 pixels
// down; their size beats on timer 6.
void draw_title_stars()
{
    const float t6 = static_cast<float>(timer[twinkle_timer].acc);
    const float w = static_cast<float>(t_star.width);
    const float screen_w = static_cast<float>(FR_flags.screen_w), screen_h = static_cast<float>(FR_flags.screen_h);
    for (int i = 0; i < PR_MAX_STARS; ++i) {
        const Vector4& s = stars[i];
        const float alpha = FR_norm_f(s.y, 1100.0f, 0.0f);
        if (alpha <= 0.0f) continue;
        const float scale = s.z + FR_sine_wave(t6 + s.w, 0.1f);
        const float size = w * scale;
        const Vector2 at{s.x - size * 0.5f, s.y - size * 0.5f};
        if (at.x > screen_w || at.y > screen_h || at.x + size < 0.0f || at.y + size < 0.0f) continue;
        DrawTextureEx(t_star, at, 0.0f, scale, Fade(WHITE, alpha));
    }
}

void draw_fog()
{
    BeginShaderMode(fog);
    DrawRectangle(0, 0, FR_flags.screen_w, FR_flags.screen_h, WHITE);
    EndShaderMode();
}

// The logo's tentacles, lifted with the logo for this frame only.
void draw_logo_arms(float rise)
{
    for (int i = 0; i < logo_arms; ++i) {
        ARM_tentacle* t = tentacles[i];
        if (!t) continue;
        t->pos.y = t->f_data[0] - rise;
        ARM_calc_tentacle(t);
        ARM_draw_tentacle(t);
        ARM_wave_tentacle(t);
        t->pos.y = t->f_data[0];
    }
}

// The logo's picture is rebuilt only when its progress has moved (or the
// stage made a new picture): once written it stays as it is.
void draw_logo(float rise)
{
    static float built_at = -1.0f;
    static unsigned int built_id = 0;
    const float progress = demo_vars.zorb_seq[0];
    if (progress != built_at || t_zorb_logo.id != built_id) {
        gen_logo(progress, false);
        built_at = progress;
        built_id = t_zorb_logo.id;
    }
    const Vector2 at{FR_flags.screen_w / 2.0f - t_zorb_logo.width * 3.0f / 2.0f - 2.0f, FR_flags.screen_h / 3.0f - rise};
    DrawTextureEx(t_zorb_logo, at, 0.0f, 3.0f, WHITE);
}

void draw_prompt()
{
    static const char* const prompt = "- PRESS BUTTON / ENTER -";
    const float a = FR_rescale(static_cast<float>(timer[prompt_timer].acc), 0.0f, 100.0f, 0.1f, 1.0f);
    const float size = static_cast<float>(font_3.baseSize * 4);
    const float width = MeasureTextEx(font_3, prompt, size, 8.0f).x;
    const float x = FR_flags.screen_w / 2.0f - width / 2.0f;
    const float y = static_cast<float>(FR_flags.screen_h - 250);
    DrawTextEx(font_3, prompt, Vector2{x + 4.0f, y + 4.0f}, size, 8.0f, Fade(BLACK, a));
    DrawTextEx(font_3, prompt, Vector2{x, y}, size, 8.0f, Fade(WHITE, a));
}

// Lines of key help, right-aligned at the top right, 20 pixels apart.
void draw_key_help(const char* const* lines, int count)
{
    const float right = FR_flags.screen_w * 0.98f;
    for (int i = 0; i < count; ++i)
        FR_justify_text_r_xy(lines[i], right, 10.0f + 20.0f * i, font_3, WHITE, 2, 4);
}

void draw_hand()
{
    const PR_demo_struct& d = demo_vars;
    const float t45 = static_cast<float>(timer[wiggle_timer].acc);
    const float t46 = static_cast<float>(timer[glide_timer].acc);
    const Vector2 at{FR_log_scale(t46, 0.0f, 60.0f, d.hand_last.x, d.hand_dest.x) + FR_log_scale(t45, 0.0f, 40.0f, 0.0f, 8.0f),
                     FR_log_scale(t46, 0.0f, 60.0f, d.hand_last.y, d.hand_dest.y) +
                         FR_log_scale(t45, 0.0f, 40.0f, 0.0f, -6.0f)};
    DrawTextureEx(t_hand, at, 0.0f, 3.0f, WHITE);
}

}  // namespace

void PR_render_zorblax_title()
{
    ClearBackground(title_sky);
    draw_title_stars();
    draw_fog();
    const float rise = FR_rescale(demo_vars.zorb_seq[1], 0.0f, 1.0f, 0.0f, logo_rise);
    draw_logo_arms(rise);
    draw_logo(rise);
    const bool title = demo_vars.zorb_menu == 0;
    if (title) draw_prompt();
    for (int slot = 0; slot <= 19; ++slot) draw_text_box(slot);
    if (title) {
        // The game alone answers the player's own keys on its title; in the
        // show the menus are driven for the viewer.
        static const char* const title_keys[] = {"OK: ENTER", "QUIT: ESC"};
        if (PR_flags.GAME_ONLY) draw_key_help(title_keys, 2);
        return;
    }
    static const char* const menu_keys[] = {"MOVE: ARROWS", "OK: ENTER", "BACK: BACKSPC"};
    draw_key_help(menu_keys, 3);
    draw_hand();
}
