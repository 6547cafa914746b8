#include "PROJECT.h"

const char credit_scrolly[] = "";

void PR_render_greetz() {}
void PR_board_letter(int, float, int) {}
void PR_render_final_message(float, float) {}
void PR_render_message(int) {}
