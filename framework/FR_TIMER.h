// Soft timers: 148 counters stepped at 200 steps per second of real time.
#pragma once
#include "FRAMEWORK.h"

constexpr float FR_TIMER_STEPS_PER_SECOND = 200.0f;

// Repeat types for FR_adjust_timer.
enum { FR_TIMER_ONESHOT = 0, FR_TIMER_REPEAT = 1, FR_TIMER_PINGPONG = 2, FR_TIMER_PINGPONG_ONCE = 3 };

extern timer_struct timer[FR_MAX_TIMERS];
extern timer_struct snapshot_timer[FR_MAX_TIMERS];

void FR_set_timer(int slot, int new_acc);
void FR_reset_timer(int slot);
void FR_adjust_timer(int slot, int span, int delay, int repeat_type);
void FR_release_timer(int slot);
void FR_reverse_timer(int slot);

// Once per frame: runs as many steps as the frame's duration calls for.
void FR_update_timers();
// The same with the frame duration given, in seconds (used by FR_update_timers).
void FR_update_timers_by(float frame_seconds);
// One step of every timer.
void FR_internal_update_timers();
