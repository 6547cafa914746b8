// Sound-effect slots.
#pragma once
#include "FRAMEWORK.h"

extern Sound sample[FR_MAX_SAMPLES];
