#include <cmath>

#include "PROJECT.h"

namespace {

// ---- The opening stages ----

// ---- End of the opening stages ----

// ---- The quiz show ----

// ---- End of the quiz show ----

// ---- The creature stages ----

// ---- End of the creature stages ----

}  // namespace

void PR_check_channel_logic()
{
    // A stage that wants a fade sets it again this tick.
    PR_flags.force_fade = 0.0f;
    switch (PR_flags.demo_stage) {
    // Opening stages:
    // Quiz and creature stages:
    default:
        break;
    }
}
