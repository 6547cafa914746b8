#include "FRAMEWORK.h"

music_struct muzak[FR_MAX_MUSIC];
