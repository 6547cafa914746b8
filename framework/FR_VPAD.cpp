/*
 * Once per frame FR_map_vpads turns real and injected presses into the pad fields of the actors
 * that have a type and a known controller. It reads through a replaceable table of callbacks,
 * picks a keyboard, gamepad or menu mapping by controller number, and passes each mapped direction
 * through set_dir and the pressable buttons through set_button. For players, though not for menus,
 * set_dir also feeds the double-tap detector, whose state lives in the actor. That detector counts
 * calls as frames, so mapping an actor twice in a frame would distort its timing.
 */
#include "FRAMEWORK.h"

// ---------------------------------------------------------------------------
// Input source

static bool raylib_key_down(int key)
{
    return IsKeyDown(key);
}
static bool raylib_pad_available(int pad)
{
    return IsGamepadAvailable(pad);
}
static bool raylib_pad_button_down(int pad, int button)
{
    return IsGamepadButtonDown(pad, button);
}
static float raylib_pad_axis(int pad, int axis)
{
    return GetGamepadAxisMovement(pad, axis);
}
static const char* raylib_pad_name(int pad)
{
    return GetGamepadName(pad);
}

static const FR_vpad_source_struct raylib_source = {raylib_key_down, raylib_pad_available, raylib_pad_button_down,
                                                     raylib_pad_axis, raylib_pad_name};
// Points at the caller's table without copying it, so an installed table must outlive its use. A
// null callback in it reads as released, unplugged or unnamed.
static const FR_vpad_source_struct* source = &raylib_source;

// Gamepads seen last frame, to log a pad being plugged in or pulled out.
static bool pad_seen[4];

void FR_set_vpad_source(const FR_vpad_source_struct* s)
{
    source = s ? s : &raylib_source;
    // Forgetting the pads makes the next mapping log those the new source already has as
    // connected.
    for (bool& seen : pad_seen) seen = false;
}

bool FR_pad_plugged(int pad)
{
    // The range test comes first, so an out-of-range number never reaches the source.
    return pad >= 0 && pad < 4 && source->pad_available && source->pad_available(pad);
}

static bool key(int k)
{
    return source->key_down && source->key_down(k);
}

// A gamepad that is missing reads as released.
static bool pad_button(int pad, int button)
{
    return source->pad_available && source->pad_available(pad) && source->pad_button_down &&
           source->pad_button_down(pad, button);
}

static float pad_axis(int pad, int axis)
{
    if (!source->pad_available || !source->pad_available(pad) || !source->pad_axis) return 0.0f;
    return source->pad_axis(pad, axis);
}

static void watch_gamepads()
{
    for (int pad = 0; pad < 4; ++pad) {
        const bool now = source->pad_available && source->pad_available(pad);
        // Only a change of state gets past here, which keeps the log to one line per plug or
        // unplug.
        if (now == pad_seen[pad]) continue;
        pad_seen[pad] = now;
        if (now) {
            const char* name = source->pad_name ? source->pad_name(pad) : nullptr;
            log("[FR VPAD] Gamepad %d connected: %s", pad, name ? name : "unnamed");
        } else {
            log("[FR VPAD] Gamepad %d disconnected", pad);
        }
    }
}

// ---------------------------------------------------------------------------
// Physical mapping

namespace {
// Marks a button without a key; map_keyboard skips it, so -1 is never looked up as a key.
constexpr int NO_KEY = -1;

// Keys of the two keyboard layouts: directions up, down, left, right; then
// buttons 0..7 (4 and 5 are not on the keyboard).
constexpr int layout_dirs[2][4] = {
    {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT},
    {KEY_W, KEY_S, KEY_A, KEY_D},
};
constexpr int layout_buttons[2][8] = {
    {KEY_K, KEY_J, KEY_L, KEY_I, NO_KEY, NO_KEY, KEY_U, KEY_O},
    {KEY_G, KEY_F, KEY_H, KEY_T, NO_KEY, NO_KEY, KEY_R, KEY_Y},
};

// Gamepad buttons for directions and buttons 0..7.
constexpr int pad_dirs[4] = {GAMEPAD_BUTTON_LEFT_FACE_UP, GAMEPAD_BUTTON_LEFT_FACE_DOWN, GAMEPAD_BUTTON_LEFT_FACE_LEFT,
                             GAMEPAD_BUTTON_LEFT_FACE_RIGHT};
// Entries 0 and 2 are the same face buttons that map_menu reads for confirm and back.
constexpr int pad_buttons[8] = {GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_RIGHT_FACE_LEFT,
                                GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, GAMEPAD_BUTTON_RIGHT_FACE_UP,
                                GAMEPAD_BUTTON_LEFT_TRIGGER_1, GAMEPAD_BUTTON_LEFT_TRIGGER_2,
                                GAMEPAD_BUTTON_RIGHT_TRIGGER_1, GAMEPAD_BUTTON_RIGHT_TRIGGER_2};

// Left stick past half way in a direction.
bool stick(int pad, int dir)
{
    // Up is negative on the Y axis. The comparisons are strict, so exactly 0.5 is still released,
    // and a missing pad's 0.0 holds no direction.
    switch (dir) {
    case FR_DIR_UP: return pad_axis(pad, GAMEPAD_AXIS_LEFT_Y) < -0.5f;
    case FR_DIR_DOWN: return pad_axis(pad, GAMEPAD_AXIS_LEFT_Y) > 0.5f;
    case FR_DIR_LEFT: return pad_axis(pad, GAMEPAD_AXIS_LEFT_X) < -0.5f;
    default: return pad_axis(pad, GAMEPAD_AXIS_LEFT_X) > 0.5f;
    }
}

bool gamepad_dir(int pad, int dir)
{
    return pad_button(pad, pad_dirs[dir]) || stick(pad, dir);
}

// Runs every frame, held or not, because the detector measures both the press and the gap.
// Releasing also clears the latch vpad_d_r, so a latch set during a press lasts no longer than
// that press.
void set_dir(FR_actor_struct& a, int who, int k, bool held, bool track_taps)
{
    if (held) {
        a.vpad_d[k] = 1;
        if (track_taps) FR_check_double_tap(who, k);
    } else {
        a.vpad_d[k] = 0;
        a.vpad_d_r[k] = 0;
        if (track_taps && a.vpad_last_d[0] == k) FR_check_untap(who, k);
    }
}

void set_button(FR_actor_struct& a, int k, bool held)
{
    if (held) {
        a.vpad_b[k] = 1;
    } else {
        a.vpad_b[k] = 0;
        a.vpad_b_r[k] = 0;
    }
}

void map_keyboard(int who, int layout)
{
    FR_actor_struct& a = actors[who];
    for (int k = 0; k < 4; ++k) set_dir(a, who, k, key(layout_dirs[layout][k]) || a.inject_d[k] != 0, true);
    for (int k = 0; k < 8; ++k) {
        if (layout_buttons[layout][k] == NO_KEY) continue;
        set_button(a, k, key(layout_buttons[layout][k]) || a.inject_b[k] != 0);
    }
}

// A gamepad that is not plugged in leaves its player the keyboard layout
// named by standin_keys, so a player without a gamepad can still play.
void map_gamepad(int who, int pad)
{
    FR_actor_struct& a = actors[who];
    const bool standin = (a.standin_keys == FR_PAD_KEYS_ARROWS || a.standin_keys == FR_PAD_KEYS_WASD) &&
                         !(source->pad_available && source->pad_available(pad));
    if (standin) {
        // Turns the controller number into a layout row: FR_PAD_KEYS_WASD gives 2 - 1 = 1, the
        // second row.
        map_keyboard(who, a.standin_keys - FR_PAD_KEYS_ARROWS);
        return;
    }
    for (int k = 0; k < 4; ++k) set_dir(a, who, k, gamepad_dir(pad, k) || a.inject_d[k] != 0, true);
    for (int k = 0; k < 8; ++k) set_button(a, k, pad_button(pad, pad_buttons[k]) || a.inject_b[k] != 0);
}

// The menu pad; without `physical` only the injected presses hold it.
void map_menu(int who, bool physical)
{
    FR_actor_struct& a = actors[who];
    for (int k = 0; k < 4; ++k) {
        const bool held = physical && (key(layout_dirs[0][k]) || gamepad_dir(0, k));
        set_dir(a, who, k, held || a.inject_d[k] != 0, false);
    }
    const bool ok = physical && (key(KEY_ENTER) || pad_button(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN));
    const bool back = physical && (key(KEY_BACKSPACE) || pad_button(0, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT));
    set_button(a, 0, ok || a.inject_b[0] != 0);
    set_button(a, 2, back || a.inject_b[2] != 0);
    a.vpad_b[1] = 0;
    // The menu has no use for these buttons, so they are forced up along with their latches, even
    // when injected.
    for (int k = 3; k < 8; ++k) {
        a.vpad_b[k] = 0;
        a.vpad_b_r[k] = 0;
    }
}
}  // namespace

void FR_map_vpads()
{
    watch_gamepads();
    for (int who = 0; who < FR_MAX_ACTORS; ++who) {
        const FR_actor_struct& a = actors[who];
        if (a.type == 0) continue;
        // Ranges are turned into indices by subtraction: controller 5 is gamepad 5 - 3 = 2. A
        // number that matches no branch leaves the actor's pad untouched.
        const int c = a.controller;
        if (c == FR_PAD_KEYS_ARROWS || c == FR_PAD_KEYS_WASD)
            map_keyboard(who, c - FR_PAD_KEYS_ARROWS);
        else if (c >= FR_PAD_GAMEPAD_0 && c <= FR_PAD_GAMEPAD_3)
            map_gamepad(who, c - FR_PAD_GAMEPAD_0);
        else if (c == FR_PAD_MENU)
            map_menu(who, true);
        else if (c == FR_PAD_INJECTED)
            map_menu(who, false);
    }
}

// ---------------------------------------------------------------------------
// Double taps: hold a direction 3 to 30 frames, let go, press it again within
// 30 frames; vpad_double names it while the second press lasts.

static void reset_tracker(FR_actor_struct& a)
{
    // Slot 0 is the tracked direction, -1 for none; slot 1 turns 1 once a valid first tap ends;
    // slot 2 counts held frames after the first; slot 3 counts released frames after the first.
    a.vpad_last_d[0] = -1;
    a.vpad_last_d[1] = 0;
    a.vpad_last_d[2] = 0;
    a.vpad_last_d[3] = 0;
}

// Called for each frame a direction is held. Holding left for 5 frames takes the tracker and then
// counts slot 2 up to 4; letting go sets slot 1, and 10 more released frames bring slot 3 to 10.
// The next press finds 10 < 30 and sets vpad_double to 2.
void FR_check_double_tap(int who, int dir)
{
    if (!FR_check_object(who, "FR_check_double_tap")) return;
    FR_actor_struct& a = actors[who];
    if (dir == a.vpad_last_d[0]) {
        if (a.vpad_last_d[1] == 0)
            a.vpad_last_d[2] += 1;
        else if (a.vpad_last_d[3] < FR_DOUBLE_TAP_FRAMES)
            a.vpad_double = dir;
    } else {
        // Another direction takes the tracker over and discards the unfinished tap. Two directions
        // held together keep taking it from each other, so neither builds up a count.
        a.vpad_last_d[0] = dir;
        a.vpad_last_d[1] = 0;
        a.vpad_last_d[2] = 0;
        a.vpad_last_d[3] = 0;
    }
}

void FR_check_untap(int who, int dir)
{
    if (!FR_check_object(who, "FR_check_untap")) return;
    FR_actor_struct& a = actors[who];
    if (dir != a.vpad_last_d[0]) return;
    if (a.vpad_last_d[1] != 0) {
        // Slot 3 is not cleared by the second press, so gaps between further taps add up until the
        // tracker resets at 30.
        a.vpad_last_d[3] += 1;
        if (a.vpad_last_d[3] >= FR_DOUBLE_TAP_FRAMES) reset_tracker(a);
    } else if (a.vpad_last_d[2] >= 2 && a.vpad_last_d[2] <= 29) {
        a.vpad_last_d[1] = 1;
    } else {
        reset_tracker(a);
    }
    a.vpad_double = -1;
}

void FR_check_human_input(int /*who*/) {}
