#include "PROJECT.h"

void PR_asploded_letter(int, float, float, float, float, float, float, float, float, float, Color) {}
