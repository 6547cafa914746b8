// Music slots with fades.
#pragma once
#include "FRAMEWORK.h"

extern music_struct muzak[FR_MAX_MUSIC];
