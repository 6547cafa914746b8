// The fighting game inside the show: the fight channel (countdown, the fight's
// fixed step order, the knock-out, the end of the match) and the end of the
// show.
#pragma once

#include "PROJECT.h"

// The stage-14 branch of the channel logic, once per tick.
void PR_check_fight_logic();

// ---------------------------------------------------------------------------
// The game's title and menus (stage 16)

// The stage-16 branch of the channel logic, once per tick: stars, tentacle
// zoom, the fade between menus, the current menu, and in the show the
// scripted presses that lead to the match.
void PR_check_title_logic();
// One tick of a menu for the actor `who` (the menu cursor, player_1).
void PR_zorb_title_menu(int who);
void PR_zorb_main_menu(int who);
void PR_zorb_audio_menu(int who);
void PR_zorb_input_menu(int who, int player);
void PR_zorb_pending_menu(int who);
void PR_zorb_controls_menu(int who);
// One tick of the fade between menus in direction `dir` (0..3, 5..9).
void PR_toggle_menus(int dir);
// Draws the title and its menus (the frame composer's stage-16 picture).
void PR_render_zorblax_title();

// The title's menus (demo_vars.zorb_menu). Both input menus, both pending
// notices and both controls charts share one function each.
enum {
    PR_ZORB_MENU_TITLE = 0,
    PR_ZORB_MENU_MAIN = 1,
    PR_ZORB_MENU_AUDIO = 2,
    PR_ZORB_MENU_INPUT_P1 = 3,
    PR_ZORB_MENU_INPUT_P2 = 4,
    PR_ZORB_MENU_PENDING = 5,
    PR_ZORB_MENU_CONTROLS = 7,
};
// zorb_menu_swap from START on: the screen fades out and the match begins.
constexpr int PR_ZORB_MATCH_STARTING = 99;
// The menus' click: the loading screen's click form, pitched per action.
constexpr int PR_SFX_MENU_CLICK = 11;
