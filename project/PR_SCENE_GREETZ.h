// The greetings board the fight is staged in front of, the closing card with
// the picture switching off like an old tube, and the one-line interstitial.
#pragma once

#include "PROJECT.h"

// The greetings text scrolled over the board, upper case.
constexpr int PR_CREDIT_LENGTH = 374;
extern const char credit_scrolly[];

void PR_render_greetz();
void PR_board_letter(int letter, float offset, int position);
void PR_render_final_message(float factor, float blip);
void PR_render_message(int msg);
