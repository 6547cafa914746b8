// Random draws, geometry, rescaling curves and bit helpers.
#pragma once
#include "FRAMEWORK.h"

// xoshiro256+ state, seeded from the clock through SplitMix64 before main runs.
extern FR_rand_struct fastR;

uint64_t FR_splitmix64(uint64_t* state);
void FR_seed_rand(uint64_t seed);
uint64_t FR_rand_next();  // one xoshiro256+ step: s0 + s3 of the state before it

int FR_quick_rand(int range);
float FR_quick_rand_f(float range);

// Integer and bit helpers.
int FR_is_odd(int n);
bool FR_check_object(int slot, const char* referrer);
bool FR_check_box_intersect(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2);
bool FR_check_float(float v, float target, float tolerance);
bool FR_check_deadband(float input, float target, float band);
int FR_2d_dist(int x1, int y1, int x2, int y2);
int FR_3d_dist(int x1, int y1, int z1, int x2, int y2, int z2);
bool FR_char_to_bit(unsigned char value, short index);
unsigned char FR_bit_to_char(bool a, bool b, bool c, bool d, bool e, bool f, bool g, bool h);
int FR_toggle_bit(int value, int offset);
bool FR_check_bit(int value, int offset);
void FR_clip_int(int* v, int low, int high);
bool FR_check_range(int* v, int low, int high);
bool FR_lim(int v, int low, int high);

// Geometry. Angles in degrees, screen convention: 0 up, 90 right, 180 down.
double FR_2d_dist_f(double x1, double y1, double x2, double y2);
float FR_2d_angle_360_f(float x1, float y1, float x2, float y2);
Vector2 FR_advance(float angle, float velocity);
float FR_sine_wave(float angle, float amplitude);
float FR_degrees_to_radians(float degrees);
Vector2 FR_add_v2(Vector2 a, Vector2 b);

// Rescaling from [s0, s1] to [d0, d1].
float FR_norm_f(float v, float min, float max);
float FR_rescale(float v, float s0, float s1, float d0, float d1);  // extrapolates
float FR_rescale_clip(float v, float s0, float s1, float d0, float d1);
float FR_log_scale(float v, float s0, float s1, float d0, float d1);   // ease-out
float FR_alog_scale(float v, float s0, float s1, float d0, float d1);  // ease-in
float FR_easing_pop_in(float v, float s0, float s1, float d0, float d1, float pop);

// Loose files (forms, settings, the boot sound, shader sources). They are
// opened without blocking and read only when they are regular files, so a
// named pipe or a device in their place cannot stall start-up.
enum {
    FR_FILE_OK = 0,
    FR_FILE_MISSING = 1,   // no such file: not logged, the caller decides
    FR_FILE_REFUSED = 2,   // there, but not a readable regular file (logged)
    FR_FILE_TOO_LARGE = 3, // larger than the caller's bound (logged)
};
// What is at path, in a few words ("a named pipe", "a directory", ...), or
// nullptr for a regular file; *status gets one of the values above.
const char* FR_regular_file_problem(const char* path, int* status);
// Opens path for binary reading when it is a regular file; otherwise returns
// nullptr, logs the refusal with the path and why (except a missing file) and
// sets *status (may be null).
FILE* FR_open_regular_file(const char* path, int* status);
// Reads a whole regular file of at most max_bytes into *out. Returns a status
// as above; refusals and oversized files are logged.
int FR_read_regular_file(const char* path, size_t max_bytes, std::string* out);
