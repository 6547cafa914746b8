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
