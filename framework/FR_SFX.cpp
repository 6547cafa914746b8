#include "FRAMEWORK.h"

Sound sample[FR_MAX_SAMPLES];
