/*
 * Supplies random numbers, bit and range tests, geometry, rescaling curves and guarded reading of
 * files. The random draws all advance the one state in fastR, so their callers share a single
 * sequence. The curves first settle values at or beyond the ends of the source range and then
 * shape the position between them. The file functions get their descriptor from open_regular,
 * which hands one out only for a regular file, and differ in what they do with it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include "FRAMEWORK.h"

// Defined above clock_seed because objects in one source file are initialized in order: the
// seeding constructor must find this one ready.
FR_rand_struct fastR;

// Steps the state by an odd constant and scrambles the sum. Both parts are reversible, so
// successive calls give different values, and a state of 0 works like any other.
uint64_t FR_splitmix64(uint64_t* state)
{
    uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The four words come from successive SplitMix64 outputs and therefore differ, so they are never
// all zero, a state xoshiro could not leave. The same seed gives the same sequence again.
void FR_seed_rand(uint64_t seed)
{
    fastR.s0 = FR_splitmix64(&seed);
    fastR.s1 = FR_splitmix64(&seed);
    fastR.s2 = FR_splitmix64(&seed);
    fastR.s3 = FR_splitmix64(&seed);
}

namespace {
// Seeds the generator from the clock before main runs.
struct ClockSeed {
    ClockSeed()
    {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        FR_seed_rand(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    }
} clock_seed;

// k must be from 1 to 63; 0 would shift right by the full 64 bits, which is undefined.
uint64_t rotl(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}
}  // namespace

// The order matters: t must be taken before s1 changes, and the later XORs use words already
// updated by the earlier ones. The lowest bits of this generator are its weakest, so scale the
// result, as the functions below do, rather than take a remainder.
uint64_t FR_rand_next()
{
    const uint64_t result = fastR.s0 + fastR.s3;
    const uint64_t t = fastR.s1 << 17;
    fastR.s2 ^= fastR.s0;
    fastR.s3 ^= fastR.s1;
    fastR.s1 ^= fastR.s2;
    fastR.s0 ^= fastR.s3;
    fastR.s2 ^= t;
    fastR.s3 = rotl(fastR.s3, 45);
    return result;
}

// Scales a 64-bit draw to 0..1. The 1 can occur, because the largest draws round up to 2^64 when
// converted to double.
static constexpr double TWO_POW_MINUS_64 = 5.42101086242752217e-20;

// Scales a draw and cuts off the fraction: range 6 and a draw of 2^63 give 0.5 * 6 = 3. Range 0
// gives 0, and a negative range gives values from range up to 0.
int FR_quick_rand(int range)
{
    const double r = static_cast<double>(FR_rand_next());
    const int result = static_cast<int>(static_cast<float>(r * TWO_POW_MINUS_64 * range));
    // Draws within a rounding step of the top land on range itself; keep them
    // inside, since callers index arrays with the result.
    return range > 0 && result >= range ? range - 1 : result;
}

float FR_quick_rand_f(float range)
{
    const double r = static_cast<double>(FR_rand_next());
    const float result = static_cast<float>(range * r * TWO_POW_MINUS_64);
    // The largest float below range replaces a result that was rounded up to it, which keeps the
    // upper end exclusive for positive ranges.
    return range > 0 && result >= range ? std::nextafter(range, 0.0f) : result;
}

// Gives 1 for negative odd numbers too, where n % 2 would give -1.
int FR_is_odd(int n) { return n & 1; }

bool FR_check_object(int slot, const char* referrer)
{
    if (slot < 0) {
        log("[TRAP] : %s tried to access an object < 0!", referrer);
        return false;
    }
    if (slot > 2047) {
        log("[TRAP] : %s tried to access an object > MAX!", referrer);
        return false;
    }
    return true;
}

// Touching edges count as an intersection: a box at x 0 with width 10 meets one at x 10.
bool FR_check_box_intersect(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2)
{
    return x1 + w1 >= x2 && x2 + w2 >= x1 && y1 + h1 >= y2 && y2 + h2 >= y1;
}

bool FR_check_float(float v, float target, float tolerance)
{
    return target - tolerance <= v && v <= target + tolerance;
}

bool FR_check_deadband(float input, float target, float band)
{
    return FR_check_float(input, target, band);
}

// The squares are taken in double, so they cannot overflow an int. The result is cut, not rounded:
// (0,0) to (1,1) is 1.41 and gives 1.
int FR_2d_dist(int x1, int y1, int x2, int y2)
{
    const double dx = x1 - x2, dy = y1 - y2;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

int FR_3d_dist(int x1, int y1, int z1, int x2, int y2, int z2)
{
    const double dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

bool FR_char_to_bit(unsigned char value, short index)
{
    return index >= 0 && index < 8 && ((value >> index) & 1);
}

// a becomes bit 7 and h bit 0, so a is what FR_char_to_bit returns for index 7. Only a and h set
// gives 129.
unsigned char FR_bit_to_char(bool a, bool b, bool c, bool d, bool e, bool f, bool g, bool h)
{
    return static_cast<unsigned char>(a << 7 | b << 6 | c << 5 | d << 4 | e << 3 | f << 2 | g << 1 | h);
}

int FR_toggle_bit(int value, int offset) { return value ^ (1 << offset); }
bool FR_check_bit(int value, int offset) { return (value >> offset) & 1; }

// The upper limit is applied last, so it wins if low is greater than high.
void FR_clip_int(int* v, int low, int high)
{
    if (*v < low) *v = low;
    if (*v > high) *v = high;
}

bool FR_check_range(int* v, int low, int high) { return low <= *v && *v <= high; }

// With low above high the range wraps around: limits 350 and 10 accept 355 and 5 but not 100.
bool FR_lim(int v, int low, int high)
{
    if (low < high) return low <= v && v <= high;
    return v >= low || v <= high;
}

double FR_2d_dist_f(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// atan2 gives 0 for right, and adding 90 moves that 0 to up. A point up and to the left gives -135
// + 90 = -45, which becomes 315. Two equal points give 90.
float FR_2d_angle_360_f(float x1, float y1, float x2, float y2)
{
    float a = static_cast<float>(std::atan2(y2 - y1, x2 - x1) * 57.29577951308232) + 90.0f;
    if (a < 0) a += 360.0f;
    return a;
}

float FR_degrees_to_radians(float degrees)
{
    return static_cast<float>(degrees * static_cast<double>(0.017453293f));
}

// y is negated because screen y grows downwards: angle 0 with velocity 5 gives (0, -5).
Vector2 FR_advance(float angle, float velocity)
{
    const float r = FR_degrees_to_radians(angle);
    return Vector2{std::sin(r) * velocity, -std::cos(r) * velocity};
}

float FR_sine_wave(float angle, float amplitude)
{
    return std::sin(FR_degrees_to_radians(angle)) * amplitude;
}

Vector2 FR_add_v2(Vector2 a, Vector2 b) { return Vector2{a.x + b.x, a.y + b.y}; }

float FR_norm_f(float v, float min, float max) { return (v - min) / (max - min); }

float FR_rescale(float v, float s0, float s1, float d0, float d1)
{
    return (v - s0) / (s1 - s0) * (d1 - d0) + d0;
}

// Clamps v at the ends of the source range (either direction). Returns true
// with the end value in *out when v is at or beyond an end.
static bool clip_ends(float v, float s0, float s1, float d0, float d1, float* out)
{
    // A falling source range swaps the sides: with s0 = 10 and s1 = 0, v = 12 lies before the
    // start and gives d0.
    if (s0 < s1) {
        if (v <= s0) { *out = d0; return true; }
        if (v >= s1) { *out = d1; return true; }
    } else if (s0 > s1) {
        if (v >= s0) { *out = d0; return true; }
        if (v <= s1) { *out = d1; return true; }
    }
    return false;
}

// s0 and s1 must differ, since nothing is clipped when they are equal and FR_rescale divides by
// their difference.
float FR_rescale_clip(float v, float s0, float s1, float d0, float d1)
{
    float end;
    if (clip_ends(v, s0, s1, d0, d1, &end)) return end;
    return FR_rescale(v, s0, s1, d0, d1);
}

float FR_log_scale(float v, float s0, float s1, float d0, float d1)
{
    if (s1 - s0 == 0.0f) return 0.0f;
    float end;
    if (clip_ends(v, s0, s1, d0, d1, &end)) return end;
    const float p = (v - s0) / (s1 - s0);
    // Rises fast and then flattens: halfway, tanh(1.5) is about 0.905, so a target of 0..100 gets
    // 90.5. The constant is tanh(0.0003), the curve's value at p = 0.0001, held for anything
    // smaller.
    const long double t = p < 0.0001f ? 0.000299999991L : std::tanh(3.0L * p);
    return static_cast<float>(t * (static_cast<long double>(d1) - d0) + d0);
}

float FR_alog_scale(float v, float s0, float s1, float d0, float d1)
{
    if (s1 - s0 == 0.0f) return 0.0f;
    float end;
    if (clip_ends(v, s0, s1, d0, d1, &end)) return end;
    const float p = (v - s0) / (s1 - s0);
    const double b = 1.0 - p;
    // Starts slowly: p = 0 gives c = 100 and e = 0, p = 0.5 gives e of about 0.15, p = 0.9 gives c
    // = 10 and e = 0.5. The floor keeps log10 away from zero.
    const double c = b < 0.0001 ? 0.01 : 100.0 * b;
    const long double e = 1.0L - 0.5L * std::log10(static_cast<long double>(c));
    return static_cast<float>(e * (static_cast<long double>(d1) - d0) + d0);
}

float FR_easing_pop_in(float v, float s0, float s1, float d0, float d1, float pop)
{
    if (s1 - s0 == 0.0f) return 0.0f;
    float lo = s0 < s1 ? s0 : s1, hi = s0 < s1 ? s1 : s0;
    const float c = v < lo ? lo : (v > hi ? hi : v);
    const float p = (c - s0) / (s1 - s0);
    const long double q = p - 1.0L;
    // Goes from 0 at p = 0 to 1 at p = 1, and a positive pop overshoots on the way: pop 1.7 at p =
    // 0.5 gives -0.3375 + 1 + 0.425 = 1.0875. Pop 0 is a plain cubic ease-out.
    const float e = static_cast<float>((pop + 1.0L) * q * q * q + 1.0L + pop * q * q);
    return e * (d1 - d0) + d0;
}

// ---------------------------------------------------------------------------
// Loose files

namespace {

const char* kind_of(mode_t mode)
{
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// An open descriptor on path when it is a regular file, else -1 with *status
// and *why set. O_NONBLOCK keeps open() from waiting for a writer on a named
// pipe; it is cleared again for the reads.
int open_regular(const char* path, int* status, const char** why)
{
    *why = nullptr;
    if (!path || !*path) {
        *status = FR_FILE_MISSING;
        *why = "no file name";
        return -1;
    }
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // Only ENOENT counts as missing; a file without read permission, for example, is a refusal and
    // gets logged by the callers that read.
    if (fd < 0) {
        *status = errno == ENOENT ? FR_FILE_MISSING : FR_FILE_REFUSED;
        *why = strerror(errno);
        return -1;
    }
    struct stat st;
    // Asks about the open descriptor, not the path, so the file that was checked is the one that
    // gets read even if the path is replaced meanwhile.
    if (fstat(fd, &st) != 0) {
        *status = FR_FILE_REFUSED;
        *why = strerror(errno);
        close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *status = FR_FILE_REFUSED;
        *why = kind_of(st.st_mode);
        close(fd);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    *status = FR_FILE_OK;
    // The caller now owns the descriptor and must close it.
    return fd;
}

void log_refusal(const char* path, const char* why)
{
    log("[ ERROR ] : Not reading %s: %s", path ? path : "(null)", why ? why : "unknown reason");
}

}  // namespace

// Only looks and does not log. The text may be strerror's, so use it before another strerror call
// can overwrite it.
const char* FR_regular_file_problem(const char* path, int* status)
{
    int st = FR_FILE_OK;
    const char* why = nullptr;
    const int fd = open_regular(path, &st, &why);
    if (fd >= 0) close(fd);
    if (status) *status = st;
    return st == FR_FILE_OK ? nullptr : (st == FR_FILE_MISSING ? "missing" : why);
}

FILE* FR_open_regular_file(const char* path, int* status)
{
    int st = FR_FILE_OK;
    const char* why = nullptr;
    const int fd = open_regular(path, &st, &why);
    FILE* f = nullptr;
    if (fd >= 0) {
        // From here the stream owns the descriptor and fclose closes it; if fdopen fails, it still
        // has to be closed by hand.
        f = fdopen(fd, "rb");
        if (!f) {
            st = FR_FILE_REFUSED;
            why = strerror(errno);
            close(fd);
        }
    }
    if (st == FR_FILE_REFUSED) log_refusal(path, why);
    if (status) *status = st;
    return f;
}

int FR_read_regular_file(const char* path, size_t max_bytes, std::string* out)
{
    out->clear();
    int st = FR_FILE_OK;
    const char* why = nullptr;
    const int fd = open_regular(path, &st, &why);
    if (fd < 0) {
        if (st == FR_FILE_REFUSED) log_refusal(path, why);
        return st;
    }
    // Read one byte past the bound to tell a file of exactly max_bytes from a larger one.
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            st = FR_FILE_REFUSED;
            log_refusal(path, strerror(errno));
            break;
        }
        if (n == 0) break;
        out->append(chunk, static_cast<size_t>(n));
        // Checked after each chunk, so the string never grows more than 65536 bytes past the
        // bound, however large the file is.
        if (out->size() > max_bytes) {
            st = FR_FILE_TOO_LARGE;
            log("[ ERROR ] : Not reading %s: larger than %d bytes", path, static_cast<int>(max_bytes));
            break;
        }
    }
    close(fd);
    // A failed read leaves *out empty, so a caller cannot mistake the first part of a file for the
    // whole.
    if (st != FR_FILE_OK) out->clear();
    return st;
}
