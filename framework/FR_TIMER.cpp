/*
 * Turns frame time into whole timer steps and runs them on a fixed array of counters.
 * FR_update_timers_by works out how many steps a frame is worth, carries the unused fraction in
 * FR_flags.timing_leftover and calls FR_internal_update_timers that many times, which sends each
 * slot through step_one. The slot functions edit the fields that step_one reads, so a change takes
 * effect at the next step.
 */
#include <cmath>

#include "FRAMEWORK.h"

timer_struct timer[FR_MAX_TIMERS];
timer_struct snapshot_timer[FR_MAX_TIMERS];

// The cast makes a negative slot huge (-1 becomes 4294967295), so one comparison rejects both
// ends.
static bool slot_ok(int slot, const char* what)
{
    if (static_cast<unsigned>(slot) < static_cast<unsigned>(FR_MAX_TIMERS)) return true;
    log("[ ERROR ] : Slot OOB in call to %s timer. Slot = %d", what, slot);
    return false;
}

void FR_set_timer(int slot, int new_acc)
{
    if (!slot_ok(slot, "reset")) return;
    timer[slot].acc = new_acc;
}

// Restarts the count upwards from 0; span, delay and repeat mode stay. Clearing dn is what lets a
// finished timer run again.
void FR_reset_timer(int slot)
{
    if (!slot_ok(slot, "reset")) return;
    timer_struct& t = timer[slot];
    t.en = true;
    t.acc = 0;
    t.dn = false;
    t.tick = false;
    t.int_delay = 0;
    t.int_dir = 0;
}

void FR_adjust_timer(int slot, int span, int delay, int repeat_type)
{
    if (!slot_ok(slot, "adjust")) return;
    timer_struct& t = timer[slot];
    t.en = true;
    if (span != -1) t.span = span;
    if (delay != -1) t.delay = delay;
    switch (repeat_type) {
    case FR_TIMER_ONESHOT: t.repeat = false; t.pingpong = false; t.once = false; break;
    case FR_TIMER_REPEAT: t.repeat = true; t.pingpong = false; t.once = false; break;
    case FR_TIMER_PINGPONG: t.repeat = false; t.pingpong = true; t.once = false; break;
    case FR_TIMER_PINGPONG_ONCE: t.repeat = false; t.pingpong = true; t.once = true; break;
    default: break;  // only span and delay change
    }
}

// The span of -1 makes step_one skip the slot until FR_adjust_timer gives it a new one.
void FR_release_timer(int slot)
{
    if (!slot_ok(slot, "adjust")) return;
    timer_struct& t = timer[slot];
    t.tt = t.dn = t.tick = t.repeat = t.pingpong = false;
    t.acc = 0;
    t.span = -1;
    t.delay = 0;
    t.int_delay = 0;
    t.int_dir = 0;
}

// Starts a run the other way from its far end: from span when it turns to counting down, from 0
// when it turns up.
void FR_reverse_timer(int slot)
{
    if (!slot_ok(slot, "reverse")) return;
    timer_struct& t = timer[slot];
    t.tick = true;
    if (t.int_dir == 0) {
        t.acc = t.span;
        t.int_dir = 1;
    } else {
        t.acc = 0;
        t.int_dir = 0;
    }
    t.dn = false;
    t.int_delay = 0;
}

static void step_one(timer_struct& t)
{
    if (t.span < 0 || t.dn || !t.en) {
        t.tt = false;
        return;
    }
    t.tick = false;
    t.tt = true;
    t.int_delay += 1;
    // With delay 2, three steps give int_delay 1, 2 and 3, and only the third moves acc.
    if (t.int_delay <= t.delay) return;  // the prescaler holds the count

    if (t.int_dir != 0) {
        t.acc -= 1;
        if (t.pingpong && !t.once) {
            if (t.acc <= 0) {
                t.tick = true;
                t.acc = 0;
                t.int_dir = 0;
            }
        } else if (t.pingpong) {
            if (t.acc <= 0) t.dn = true;
        } else if (t.repeat) {
            if (t.acc > t.span) {
                t.tick = true;
                t.acc = 0;
            }
        } else if (t.acc <= 0) {
            t.dn = true;
        }
    } else {
        t.acc += 1;
        if (t.pingpong) {
            if (t.acc >= t.span) {
                t.tick = true;
                t.acc = t.span;
                t.int_dir = 1;
            }
        } else if (t.repeat) {
            // The test is past span, not at it: span 3 shows 0, 1, 2, 3 and then 0, so a tick
            // comes every 4 counted steps.
            if (t.acc > t.span) {
                t.tick = true;
                t.acc = 0;
            }
        } else if (t.acc >= t.span) {
            t.dn = true;
        }
    }
    t.int_delay = 0;
}

void FR_internal_update_timers()
{
    for (timer_struct& t : timer) step_one(t);
}

void FR_update_timers_by(float frame_seconds)
{
    // Steps per 60 Hz frame, times the frame's length in 60 Hz frames. Worked
    // in double so that whole frame lengths give whole step counts (0.5 s is
    // 100 steps, not 99 and a carried 0.99999).
    const double base = FR_TIMER_STEPS_PER_SECOND * static_cast<double>(FR_flags.global_speed) / 60.0;
    FR_flags.delta = frame_seconds;
    // A stored delta_factor of 0.01 or less makes this frame count as one 60 Hz frame, whatever
    // its length. At global_speed 1 such a frame is worth 3.33 steps: 3 run and 0.33 carries over.
    const double factor = FR_flags.delta_factor > 0.01f ? frame_seconds * 60.0 : 1.0;
    FR_flags.delta_factor = static_cast<float>(factor);
    const double updates = base * factor + FR_flags.timing_leftover;
    FR_flags.last_updates = static_cast<int>(updates);
    FR_flags.timing_leftover = static_cast<float>(std::fmod(updates, 1.0));
    for (int i = 0; i < FR_flags.last_updates; ++i) FR_internal_update_timers();
}

void FR_update_timers()
{
    FR_update_timers_by(FR_frame_time());
}
