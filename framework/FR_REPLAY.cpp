/*
 * Records the input of each frame, writes it as run-length text, reads that text back and plays it
 * to the virtual pads. When recording, FR_replay_read_raylib fills `current`, FR_replay_next_frame
 * appends it to `recorded`, and FR_replay_recorded builds the replay that FR_replay_text turns
 * into text. When playing, a parsed replay is copied into `playing`, and each frame's input is
 * loaded into `current`. The pads read `current` through snapshot_source in both cases. One set of
 * file-level variables holds all this, so there is one session at a time, and FR_replay_next_frame
 * must be called once per presented frame.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "FRAMEWORK.h"

// ---------------------------------------------------------------------------
// The text

namespace {

constexpr const char* MAGIC = "telemurk-replay";

// Blanks in a row count as one separator, so no returned word is empty; the parser relies on this
// when it looks at w[0][0]. A line of blanks gives no words at all.
std::vector<std::string> split_words(const std::string& line)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        // Trailing blanks end here; without this check an empty word would be added.
        if (at >= line.size()) break;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string quoted(const std::string& word)
{
    return "\"" + word + "\"";
}

// A decimal whole number of at most `high`: digits only. Empty when fine,
// else what is wrong, naming `what`.
std::string decimal(const std::string& word, unsigned long long high, const char* what, unsigned long long* out)
{
    if (word.empty()) return std::string(what) + " is missing";
    unsigned long long v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::string(what) + " " + quoted(word) + " is not a decimal whole number";
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tests v * 10 + digit > high without computing it, so nothing can overflow even when high
        // is UINT64_MAX. With high 255 and v 25, digit 5 passes as (255 - 5) / 10 is 25, while
        // digit 6 gives 24 and is refused. The subtraction is unsigned, so high must be at least
        // 9.
        if (v > (high - digit) / 10) return std::string(what) + " " + quoted(word) + " is too large (at most " +
                                            std::to_string(high) + ")";
        v = v * 10 + digit;
    }
    *out = v;
    return "";
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex digits naming bits 0..bits-1 only.
std::string hex_bits(const std::string& word, int bits, const char* what, uint32_t* out)
{
    if (word.empty()) return std::string(what) + " are missing";
    uint64_t v = 0;
    for (char c : word) {
        const int d = hex_digit(c);
        if (d < 0) return std::string(what) + " " + quoted(word) + " are not hex digits";
        v = (v << 4) | static_cast<uint64_t>(d);
        // Checked after each digit, so v never grows far past `bits` and cannot overflow its 64
        // bits however long the word is. With 12 bits, fff passes, while 1000 leaves a 1 after the
        // shift and is refused. Leading zeros do no harm.
        if (v >> bits) return std::string(what) + " " + quoted(word) + " name more than the " + std::to_string(bits) +
                              " there are";
    }
    *out = static_cast<uint32_t>(v);
    return "";
}

// No leading zeros, and zero is written as "0", because hex_bits refuses an empty word.
std::string hex(uint32_t v)
{
    char text[16];
    snprintf(text, sizeof text, "%x", v);
    return text;
}

char stick_char(int8_t v)
{
    return v < 0 ? '-' : (v > 0 ? '+' : '0');
}

// The inverse of stick_char. An unknown character leaves *v as it was.
bool stick_value(char c, int8_t* v)
{
    switch (c) {
    case '-': *v = -1; return true;
    case '0': *v = 0; return true;
    case '+': *v = 1; return true;
    default: return false;
    }
}

// Buttons 0x1a with the stick right and centred in y become "1a:+0"; parse_pad reads exactly this
// form.
std::string pad_text(const FR_replay_pad_struct& p)
{
    if (!p.plugged) return "-";
    return hex(p.buttons) + ":" + stick_char(p.stick_x) + stick_char(p.stick_y);
}

// "-", or buttons in hex, a colon and the stick's x and y as -, 0 or +.
std::string parse_pad(const std::string& word, int pad, FR_replay_pad_struct* out)
{
    *out = FR_replay_pad_struct{};
    if (word == "-") return "";
    const std::string name = "gamepad " + std::to_string(pad);
    const size_t colon = word.find(':');
    // Exactly two characters must follow the colon: in "1a:+0" the colon is at 2 and the size is
    // 5. This also keeps the two stick reads below inside the word.
    if (colon == std::string::npos || word.size() != colon + 3)
        return name + " " + quoted(word) + " is neither - nor buttons:stick (like 1a:+0)";
    uint32_t buttons = 0;
    const std::string what = name + "'s buttons";
    std::string why = hex_bits(word.substr(0, colon), FR_REPLAY_BUTTON_COUNT, what.c_str(), &buttons);
    if (!why.empty()) return why;
    if (!stick_value(word[colon + 1], &out->stick_x) || !stick_value(word[colon + 2], &out->stick_y))
        return name + "'s stick " + quoted(word.substr(colon + 1)) + " is not two of -, 0 and +";
    // Set only once buttons and stick have both parsed, so a refused word never leaves a pad
    // marked as plugged in.
    out->plugged = true;
    out->buttons = static_cast<uint16_t>(buttons);
    return "";
}

// The first character must be a letter, which keeps keys apart from input lines (a digit or a
// sign) and from comment lines (#).
bool is_header_key(const std::string& word)
{
    if (word.empty() || word[0] < 'a' || word[0] > 'z') return false;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

// Header values are written as they stand, and FR_parse_replay wants exactly two words on such a
// line, so each value must be one word without blanks.
std::string FR_replay_text(const FR_replay_struct& replay)
{
    std::string text = std::string(MAGIC) + " " + std::to_string(FR_REPLAY_VERSION) + "\n";
    for (const auto& [key, value] : replay.header) text += key + " " + value + "\n";
    text += "seed " + std::to_string(replay.seed) + "\n";
    // Summed from the runs rather than taken from replay.frames, so the end line agrees with the
    // input lines above it.
    long total = 0;
    for (const FR_replay_run_struct& run : replay.runs) {
        text += std::to_string(run.frames) + " " + hex(run.input.keys);
        for (const FR_replay_pad_struct& p : run.input.pads) text += " " + pad_text(p);
        text += "\n";
        total += run.frames;
    }
    text += "end " + std::to_string(total) + "\n";
    return text;
}

bool FR_parse_replay(const std::string& text, const FR_replay_header_check& check, FR_replay_struct* out,
                     std::string* error)
{
    // `part` only moves forward, one stage at a time, and decides which lines are allowed. The
    // replay is built in r and moved to *out at the very end, so a refused text leaves *out
    // untouched.
    enum { VERSION, HEADER, INPUT, DONE } part = VERSION;
    FR_replay_struct r{};
    bool seeded = false;
    std::set<std::string> keys;
    long line_no = 0;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(line_no) + ": " + why;
        return false;
    };

    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a newline is still read; `at` then lands past the end and stops the
        // loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++line_no;
        // Lines ending in CR LF are accepted, and the CR does not count towards the length limit.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > FR_REPLAY_MAX_LINE)
            return fail("longer than " + std::to_string(FR_REPLAY_MAX_LINE) + " characters");
        const std::vector<std::string> w = split_words(line);

        // Handled before blank and comment lines are skipped, so the version line must be the very
        // first one.
        if (part == VERSION) {
            if (w.empty() || w[0] != MAGIC)
                return fail(std::string("not a replay (the first line must be \"") + MAGIC + " " +
                            std::to_string(FR_REPLAY_VERSION) + "\")");
            unsigned long long v = 0;
            const std::string why = w.size() == 2 ? decimal(w[1], 1000000, "the format version", &v)
                                                  : std::string("the version line is not \"") + MAGIC + " N\"";
            if (!why.empty()) return fail(why);
            if (v != static_cast<unsigned long long>(FR_REPLAY_VERSION))
                return fail("a replay of format version " + std::to_string(v) + "; this program reads version " +
                            std::to_string(FR_REPLAY_VERSION) + " only");
            part = HEADER;
            continue;
        }
        // From the second line on, blank lines and # comments are allowed anywhere, even after the
        // end line.
        if (w.empty() || w[0][0] == '#') continue;
        if (part == DONE) return fail("more after the end line");

        // A run length, or something meant as one (a sign is refused below).
        const bool is_input = (w[0][0] >= '0' && w[0][0] <= '9') || w[0][0] == '-' || w[0][0] == '+';
        if (part == HEADER && !is_input && w[0] != "end") {
            if (!is_header_key(w[0])) return fail(quoted(w[0]) + " is neither a header line, an input line nor end");
            if (w.size() != 2) return fail("a header line is \"key value\": " + quoted(line));
            // insert reports whether the key was new. It runs before seed is singled out, so a
            // second seed line is refused too.
            if (!keys.insert(w[0]).second) return fail("a second " + w[0] + " line");
            if (w[0] == "seed") {
                unsigned long long seed = 0;
                const std::string why = decimal(w[1], UINT64_MAX, "the seed", &seed);
                if (!why.empty()) return fail(why);
                r.seed = seed;
                seeded = true;
                continue;
            }
            // Without a check function, seed is the only header key accepted.
            const std::string why = check ? check(w[0], w[1]) : "unknown header line " + quoted(w[0]);
            if (!why.empty()) return fail(why);
            r.header.emplace_back(w[0], w[1]);
            continue;
        }
        // The first input line or the end line closes the header, and the same line is then
        // handled further down. A replay with no input lines is therefore valid if it says "end
        // 0".
        if (part == HEADER) {
            // The header ends here: everything it needs must have come.
            if (!seeded) return fail("the input begins before a seed line");
            // The call with an empty key is the project's chance to refuse a header that lacks a
            // line it needs.
            const std::string why = check ? check("", "") : "";
            if (!why.empty()) return fail(why);
            part = INPUT;
        }

        if (w[0] == "end") {
            unsigned long long total = 0;
            const std::string why = w.size() == 2 ? decimal(w[1], FR_REPLAY_MAX_FRAMES, "the frame count", &total)
                                                  : "the end line is \"end N\"";
            if (!why.empty()) return fail(why);
            // Catches an input line that was lost or changed: runs of 5 and 4 frames need "end 9".
            if (static_cast<long>(total) != r.frames)
                return fail("end " + w[1] + ", but the input lines add up to " + std::to_string(r.frames) + " frames");
            part = DONE;
            continue;
        }
        if (!is_input) return fail(quoted(w[0]) + " where an input line or the end line was expected");
        if (w.size() != 2 + FR_REPLAY_PADS)
            return fail("an input line is \"frames keys pad0 pad1 pad2 pad3\" (6 words), not " +
                        std::to_string(w.size()));
        FR_replay_run_struct run{};
        unsigned long long frames = 0;
        std::string why = decimal(w[0], FR_REPLAY_MAX_FRAMES, "the run length", &frames);
        // Playback would still show a run of 0 frames for one frame, which the total would not
        // count, so it is refused.
        if (why.empty() && frames == 0) why = "a run of 0 frames";
        uint32_t keys_held = 0;
        if (why.empty()) why = hex_bits(w[1], FR_REPLAY_KEY_COUNT, "the keys", &keys_held);
        // Each step runs only while `why` is empty, so the first fault on the line is the one
        // reported.
        for (int p = 0; why.empty() && p < FR_REPLAY_PADS; ++p) why = parse_pad(w[2 + p], p, &run.input.pads[p]);
        if (!why.empty()) return fail(why);
        // Written as a subtraction so that the sum is not formed before it is known to fit. With
        // 999999990 frames so far, a run of 20 is compared with 999999980 and refused.
        if (r.frames > FR_REPLAY_MAX_FRAMES - static_cast<long>(frames))
            return fail("the input lines add up to more than " + std::to_string(FR_REPLAY_MAX_FRAMES) + " frames");
        run.frames = static_cast<long>(frames);
        run.input.keys = keys_held;
        r.runs.push_back(run);
        r.frames += run.frames;
    }
    if (part == VERSION) {
        line_no = 1;
        return fail("empty, not a replay");
    }
    if (part != DONE) return fail("the replay stops here, without its end line");
    *out = std::move(r);
    return true;
}

bool FR_read_replay(const char* path, const FR_replay_header_check& check, FR_replay_struct* out, std::string* error)
{
    int status = FR_FILE_OK;
    const char* problem = FR_regular_file_problem(path, &status);
    if (problem) {
        *error = status == FR_FILE_MISSING ? std::string("cannot be read: no such file")
                                           : std::string("cannot be read: ") + problem;
        return false;
    }
    std::string text;
    // The file can change or vanish after the check above, so the read's own status is tested as
    // well.
    status = FR_read_regular_file(path, FR_REPLAY_MAX_BYTES, &text);
    if (status == FR_FILE_TOO_LARGE) {
        *error = "larger than " + std::to_string(FR_REPLAY_MAX_BYTES) + " bytes, not a replay";
        return false;
    }
    if (status != FR_FILE_OK) {
        *error = "cannot be read";
        return false;
    }
    return FR_parse_replay(text, check, out, error);
}

bool FR_write_replay_file(const char* path, const std::string& text, std::string* error)
{
    // Written beside its place and renamed over it; mkstemp makes the file
    // itself, so nothing placed at a guessable name is followed.
    std::string tmp = std::string(path) + ".XXXXXX";
    // mkstemp replaces the X's inside tmp, so tmp holds the real name for the rename and unlink
    // below. Being in the same directory as path keeps the rename within one file system.
    const int fd = mkstemp(tmp.data());
    if (fd < 0) {
        *error = strerror(errno);
        return false;
    }
    // mkstemp gives access to the owner alone; this lets others read the replay too.
    fchmod(fd, 0644);
    int failure = 0;
    size_t done = 0;
    while (!failure && done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes makes no progress and would loop forever, so it counts as an I/O
        // error. A short write just goes round again from `done`.
        if (n <= 0) failure = n < 0 ? errno : EIO;
        else done += static_cast<size_t>(n);
    }
    // The data is flushed before the rename, so that after a crash path does not name a file whose
    // contents never reached the disk.
    if (!failure && fsync(fd) != 0) failure = errno;
    // Closed even after a failure, but the first error is the one kept for the message.
    if (close(fd) != 0 && !failure) failure = errno;
    if (!failure && rename(tmp.c_str(), path) != 0) failure = errno;
    if (failure) {
        unlink(tmp.c_str());
        *error = strerror(failure);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Recording and playing back

namespace {

int mode = FR_REPLAY_OFF;
// The snapshot the pads read this frame. While recording it is not yet in `recorded`;
// FR_replay_next_frame puts it there once the frame has been presented.
FR_replay_input_struct current{};

uint64_t recording_seed = 0;
// Kept by FR_replay_stop and emptied when the next recording starts.
std::vector<FR_replay_run_struct> recorded;

FR_replay_struct playing;
size_t play_run = 0;      // the run the current frame is in
long play_in_run = 0;     // frames of that run already presented
long play_presented = 0;  // frames of the replay presented

// Equal input in a row lengthens the last run instead of adding one, so a key held for 60 frames
// costs one line of text.
void append(std::vector<FR_replay_run_struct>* runs, const FR_replay_input_struct& input, long frames)
{
    if (!runs->empty() && runs->back().input == input) runs->back().frames += frames;
    else runs->push_back({frames, input});
}

int index_of(const int* table, int count, int value)
{
    for (int i = 0; i < count; ++i)
        if (table[i] == value) return i;
    return -1;
}

// A key that is not in FR_REPLAY_KEYS reads as up, even if it is held on the real keyboard.
bool snapshot_key_down(int key)
{
    const int i = index_of(FR_REPLAY_KEYS, FR_REPLAY_KEY_COUNT, key);
    return i >= 0 && (current.keys >> i & 1u);
}

bool snapshot_pad_available(int pad)
{
    return pad >= 0 && pad < FR_REPLAY_PADS && current.pads[pad].plugged;
}

bool snapshot_pad_button_down(int pad, int button)
{
    const int i = index_of(FR_REPLAY_BUTTONS, FR_REPLAY_BUTTON_COUNT, button);
    return snapshot_pad_available(pad) && i >= 0 && (current.pads[pad].buttons >> i & 1u);
}

float snapshot_pad_axis(int pad, int axis)
{
    // The stick comes back as exactly -1, 0 or 1, and any axis other than the left stick's two
    // reads as centred.
    if (!snapshot_pad_available(pad)) return 0.0f;
    if (axis == GAMEPAD_AXIS_LEFT_X) return current.pads[pad].stick_x;
    if (axis == GAMEPAD_AXIS_LEFT_Y) return current.pads[pad].stick_y;
    return 0.0f;
}

// Names are not part of a snapshot, so the real one is asked for while recording and a fixed one
// stands in during playback.
const char* snapshot_pad_name(int pad)
{
    return mode == FR_REPLAY_RECORDING ? GetGamepadName(pad) : "replayed gamepad";
}

const FR_vpad_source_struct snapshot_source = {snapshot_key_down, snapshot_pad_available, snapshot_pad_button_down,
                                               snapshot_pad_axis, snapshot_pad_name};

// Past the last run the input is empty: no keys held and no gamepads plugged in.
void load_play_frame()
{
    current = play_run < playing.runs.size() ? playing.runs[play_run].input : FR_replay_input_struct{};
}

// Both comparisons are strict, so exactly 0.5 counts as centred, 0.6 gives 1 and -0.7 gives -1.
int8_t quantise(float axis)
{
    return axis < -0.5f ? -1 : (axis > 0.5f ? 1 : 0);
}

}  // namespace

FR_replay_input_struct FR_replay_read_raylib()
{
    FR_replay_input_struct in{};
    for (int i = 0; i < FR_REPLAY_KEY_COUNT; ++i)
        if (IsKeyDown(FR_REPLAY_KEYS[i])) in.keys |= 1u << i;
    for (int p = 0; p < FR_REPLAY_PADS; ++p) {
        FR_replay_pad_struct& pad = in.pads[p];
        // An absent pad stays all zero, so two frames without it compare equal and fall into one
        // run.
        if (!IsGamepadAvailable(p)) continue;
        pad.plugged = true;
        for (int b = 0; b < FR_REPLAY_BUTTON_COUNT; ++b)
            if (IsGamepadButtonDown(p, FR_REPLAY_BUTTONS[b])) pad.buttons = static_cast<uint16_t>(pad.buttons | 1u << b);
        pad.stick_x = quantise(GetGamepadAxisMovement(p, GAMEPAD_AXIS_LEFT_X));
        pad.stick_y = quantise(GetGamepadAxisMovement(p, GAMEPAD_AXIS_LEFT_Y));
    }
    return in;
}

int FR_replay_mode()
{
    return mode;
}

void FR_replay_start_recording(uint64_t seed)
{
    mode = FR_REPLAY_RECORDING;
    recording_seed = seed;
    recorded.clear();
    // Read before the pads switch to the snapshots, so the first frame already has its input.
    current = FR_replay_read_raylib();
    FR_set_vpad_source(&snapshot_source);
}

void FR_replay_start_playing(const FR_replay_struct& replay)
{
    mode = FR_REPLAY_PLAYING;
    playing = replay;
    play_run = 0;
    play_in_run = 0;
    play_presented = 0;
    load_play_frame();
    FR_set_vpad_source(&snapshot_source);
}

void FR_replay_stop()
{
    // A call while nothing is running leaves the pads' source as it is.
    if (mode != FR_REPLAY_OFF) FR_set_vpad_source(nullptr);
    mode = FR_REPLAY_OFF;
    current = FR_replay_input_struct{};
}

void FR_replay_next_frame()
{
    if (mode == FR_REPLAY_RECORDING) {
        // The order matters: `current` is the input the presented frame used, and taking the new
        // snapshot first would record every input one frame early.
        append(&recorded, current, 1);
        current = FR_replay_read_raylib();
    } else if (mode == FR_REPLAY_PLAYING) {
        ++play_presented;
        // play_in_run counts only while a run is left. With runs of 2 and 1 frames, the first call
        // stays in run 0, the second moves to run 1 and the third goes past the end.
        if (play_run < playing.runs.size() && ++play_in_run >= playing.runs[play_run].frames) {
            ++play_run;
            play_in_run = 0;
        }
        load_play_frame();
    }
}

// A replay of 0 frames is used up as soon as it starts. While recording or off the answer is
// false.
bool FR_replay_used_up()
{
    return mode == FR_REPLAY_PLAYING && play_presented >= playing.frames;
}

// Takes its last frame from `current`, which FR_replay_stop clears, so a run that ended inside a
// frame must call this before stopping.
FR_replay_struct FR_replay_recorded(long frames, const std::vector<std::pair<std::string, std::string>>& header)
{
    FR_replay_struct r{};
    r.seed = recording_seed;
    r.header = header;
    for (const FR_replay_run_struct& run : recorded) {
        // Cuts the recording to the frames asked for: from runs of 5 and 4, a request for 7 takes
        // 5 and then 2.
        const long take = std::min(run.frames, frames - r.frames);
        if (take <= 0) break;
        append(&r.runs, run.input, take);
        r.frames += take;
    }
    // A run that ends in the middle of a frame has used that frame's input too.
    if (r.frames < frames) {
        append(&r.runs, current, frames - r.frames);
        r.frames = frames;
    }
    return r;
}

// Refers to the live snapshot, which changes at the next frame, start or stop; copy it to keep it.
const FR_replay_input_struct& FR_replay_current()
{
    return current;
}
