/*
 * Turns a run's set-up into replay header lines and back, and refuses headers that do not fit this
 * build. At the end of a recorded run the set-up is gathered, written out as header lines and
 * joined to the recorded input. On reading, a checker passed to the framework's reader judges the
 * lines, and the set-up is then picked out of the accepted header. That last step reports no
 * errors, so it relies on the check having passed.
 */
#include "PR_REPLAY.h"

#include <memory>
#include <set>

namespace {

// Each of these must have come before the input begins. A new key also needs a branch in
// check_line and a line in PR_replay_header.
const char* const HEADER_KEYS[] = {"program", "game", "stage", "settings"};

int hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string to_hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Unsigned, so a byte of 0x80 or more cannot give a negative index into digits.
    for (unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// 64 hex digits as 32 bytes; false when they are not that.
bool from_hex(const std::string& text, std::string* bytes)
{
    if (text.size() != 64) return false;
    bytes->clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        // Two digits make a byte, high half first: "a7" is 10 * 16 + 7 = 167.
        const int hi = hex_value(text[i]), lo = hex_value(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        *bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// A stage number 0..16, or -1.
int stage_value(const std::string& text)
{
    // Two digits at most keep n within 99, so it cannot overflow; "07" passes as 7.
    if (text.empty() || text.size() > 2) return -1;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n <= PR_LAST_STAGE ? n : -1;
}

// Gives an empty string for an acceptable line, otherwise the reason it is refused.
std::string check_line(const std::string& key, const std::string& value)
{
    if (key == "program") {
        if (value != PR_VERSION)
            return "recorded by telemurk " + value + "; this is telemurk " + PR_VERSION +
                   ", which plays only replays recorded by the same version";
        return "";
    }
    if (key == "game") return value == "zorb" || value == "show" ? "" : "game \"" + value + "\" is neither zorb nor show";
    if (key == "stage") {
        return stage_value(value) >= 0
                   ? ""
                   : "stage \"" + value + "\" is not a stage (0 for none, or 1 to " + std::to_string(PR_LAST_STAGE) + ")";
    }
    if (key == "settings") {
        std::string bytes;
        return value == "none" || from_hex(value, &bytes) ? ""
                                                          : "settings \"" + value + "\" are neither none nor 64 hex digits";
    }
    return "unknown header line \"" + key + "\"";
}

}  // namespace

// Only settings of exactly 32 bytes yield the 64 digits that from_hex accepts back.
std::vector<std::pair<std::string, std::string>> PR_replay_header(const PR_replay_setup_struct& setup)
{
    return {
        {"program", PR_VERSION},
        {"game", setup.game_only ? "zorb" : "show"},
        {"stage", std::to_string(setup.stage)},
        {"settings", setup.settings_present ? to_hex(setup.settings) : "none"},
    };
}

FR_replay_header_check PR_replay_header_check()
{
    // Shared ownership lets copies of the returned function add to one set, which outlives this
    // call.
    auto seen = std::make_shared<std::set<std::string>>();
    return [seen](const std::string& key, const std::string& value) -> std::string {
        // An empty key stands for the header's end.
        if (!key.empty()) {
            const std::string why = check_line(key, value);
            if (why.empty()) seen->insert(key);
            return why;
        }
        for (const char* k : HEADER_KEYS)
            if (!seen->count(k)) return std::string("the input begins before a ") + k + " line";
        return "";
    };
}

PR_replay_setup_struct PR_replay_setup(const FR_replay_struct& replay)
{
    PR_replay_setup_struct s{};
    // "none" fails from_hex on its length, leaving settings_present false and settings empty.
    for (const auto& [key, value] : replay.header) {
        if (key == "game") s.game_only = value == "zorb";
        else if (key == "stage") s.stage = stage_value(value);
        else if (key == "settings") s.settings_present = from_hex(value, &s.settings);
    }
    return s;
}

bool PR_read_replay(const char* path, FR_replay_struct* out, std::string* error)
{
    return FR_read_replay(path, PR_replay_header_check(), out, error);
}

bool PR_finish_recording(long frames, bool game_only, int stage)
{
    // A run that is not recording counts as success.
    if (FR_replay_mode() != FR_REPLAY_RECORDING) return true;
    const std::string& settings = PR_zorb_config_first_read();
    const PR_replay_setup_struct setup = {game_only, stage, !settings.empty(), settings};
    const FR_replay_struct replay = FR_replay_recorded(frames, PR_replay_header(setup));
    // Stopped after the recording is fetched and before the write, so a failed write still leaves
    // it stopped.
    FR_replay_stop();
    const char* path = FR_options.record_path.c_str();
    std::string why;
    if (!FR_write_replay_file(path, FR_replay_text(replay), &why)) {
        log("[ ERROR ] : The recording could not be written to %s: %s", path, why.c_str());
        fprintf(stderr, "telemurk: the recording could not be written to \"%s\": %s\n", path, why.c_str());
        return false;
    }
    log("[PROJECT] Recorded %d frames into %s", static_cast<int>(frames), path);
    return true;
}
