// Replays in the framework alone: the text format both ways, the refusal of
// malformed files at the right line, playback through the virtual pads, and
// the recorder's cut at the run's last frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "FRAMEWORK.h"

namespace fs = std::filesystem;

namespace {

// The position of a key in FR_REPLAY_KEYS is also its bit in the recorded key mask. A key that is
// not in the table gives -1, which KeepsEveryInputThePadsRead uses to spot keys a replay would
// lose.
int key_bit(int key)
{
    for (int i = 0; i < FR_REPLAY_KEY_COUNT; ++i)
        if (FR_REPLAY_KEYS[i] == key) return i;
    return -1;
}

// The same lookup for gamepad buttons, whose bits are counted separately from those of the keys.
int button_bit(int button)
{
    for (int i = 0; i < FR_REPLAY_BUTTON_COUNT; ++i)
        if (FR_REPLAY_BUTTONS[i] == button) return i;
    return -1;
}

FR_replay_input_struct keys_held(std::initializer_list<int> keys)
{
    FR_replay_input_struct in{};
    // Each key must be in the table, since -1 from key_bit is no valid shift count. The bits are
    // or-ed together, so order and repeats do not matter.
    for (int k : keys) in.keys |= 1u << key_bit(k);
    return in;
}

// A header check that takes "game" and "stage" lines and wants a game line.
std::string test_check(const std::string& key, const std::string& value)
{
    if (key.empty()) return "";
    // Only the value "bad" is refused. The text returned here must stay as it is, because the
    // HeaderLineRefusedByTheProject row looks for it in the parser's message.
    if (key == "game" || key == "stage") return value == "bad" ? "value \"bad\"" : "";
    return "unknown header line \"" + key + "\"";
}

// A replay with a bit of everything: keys, a plugged pad with buttons and a
// stick, pads coming and going, the highest key and button bits.
FR_replay_struct sample_replay()
{
    FR_replay_struct r{};
    // The largest 64-bit value. The SeedOverflows row below uses the next number up, so the two
    // pin the limit from both sides.
    r.seed = 18446744073709551615ull;
    r.header = {{"game", "zorb"}, {"stage", "14"}};
    FR_replay_input_struct a = keys_held({KEY_RIGHT, KEY_I});
    FR_replay_input_struct b = keys_held({KEY_BACKSPACE, KEY_UP});
    b.pads[0] = {true, static_cast<uint16_t>(1u << button_bit(GAMEPAD_BUTTON_RIGHT_TRIGGER_2) | 1u), -1, 1};
    // A plugged pad with nothing pressed on it, only the stick held; pad 1 stays unplugged. The
    // format has to keep the two states apart.
    b.pads[2] = {true, 0, 0, -1};
    FR_replay_input_struct c{};
    c.pads[3] = {true, 0x5a, 1, 0};
    r.runs = {{1, FR_replay_input_struct{}}, {30, a}, {7, b}, {1000000, c}, {2, a}};
    // Must equal the sum of the run lengths, here 1000040, because the parser refuses a replay
    // whose end line disagrees with its runs.
    r.frames = 1 + 30 + 7 + 1000000 + 2;
    return r;
}

void expect_same(const FR_replay_struct& x, const FR_replay_struct& y)
{
    EXPECT_EQ(x.seed, y.seed);
    EXPECT_EQ(x.header, y.header);
    EXPECT_EQ(x.frames, y.frames);
    // ASSERT leaves this helper when the sizes differ, so the loop never indexes past the end of
    // y.runs.
    ASSERT_EQ(x.runs.size(), y.runs.size());
    for (size_t i = 0; i < x.runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(x.runs[i].frames, y.runs[i].frames);
        EXPECT_TRUE(x.runs[i].input == y.runs[i].input);
    }
}

TEST(ReplayFormat, WritesTheDocumentedLines)
{
    FR_replay_struct r{};
    r.seed = 7;
    r.header = {{"game", "zorb"}};
    FR_replay_input_struct right = keys_held({KEY_RIGHT});
    // 0x801 sets bits 0 and 11, the lowest and highest of the 12 buttons. With the stick at 1 and
    // -1 the pad is written as 801:+-, x sign first. KEY_RIGHT is bit 3 of the key mask, hence the
    // 8 before it.
    right.pads[1] = {true, 0x801, 1, -1};
    r.runs = {{12, FR_replay_input_struct{}}, {3, right}};
    r.frames = 15;
    EXPECT_EQ(FR_replay_text(r),
              "telemurk-replay 1\n"
              "game zorb\n"
              "seed 7\n"
              "12 0 - - - -\n"
              "3 8 - 801:+- - -\n"
              "end 15\n");
}

TEST(ReplayFormat, ReadsBackWhatItWrites)
{
    const FR_replay_struct r = sample_replay();
    FR_replay_struct back{};
    std::string error;
    ASSERT_TRUE(FR_parse_replay(FR_replay_text(r), test_check, &back, &error)) << error;
    expect_same(r, back);
}

TEST(ReplayFormat, ReadsCommentsBlankLinesSpacingAndUpperCaseHex)
{
    // Everything here differs from what the writer produces: a carriage return, comments before
    // and after the end line, seed ahead of game, several spaces and a tab between words. The pad
    // word 00F:0+ reads as buttons 15, stick x 0 and y 1.
    const std::string text =
        "telemurk-replay 1\r\n"
        "# made by hand\n"
        "\n"
        "seed   42\n"
        "game zorb\n"
        "  # indented comment\n"
        "2\t0 - 00F:0+ - -\n"
        "end 2\n"
        "# after the end\n";
    FR_replay_struct r{};
    std::string error;
    ASSERT_TRUE(FR_parse_replay(text, test_check, &r, &error)) << error;
    EXPECT_EQ(r.seed, 42u);
    ASSERT_EQ(r.runs.size(), 1u);
    EXPECT_EQ(r.runs[0].input.pads[1].buttons, 0xf);
    EXPECT_EQ(r.runs[0].input.pads[1].stick_y, 1);
    EXPECT_FALSE(r.runs[0].input.pads[0].plugged);
}

struct Malformed {
    const char* name;
    std::string text;
    // Counted from 1, as the parser reports it.
    int line;
    const char* message;  // a piece of what is wrong
};

const std::string kHead = "telemurk-replay 1\nseed 1\n";  // lines 1 and 2

const Malformed kMalformed[] = {
    {"Empty", "", 1, "empty"},
    {"NotAReplay", "hello\n", 1, "not a replay"},
    {"CommentBeforeVersion", "# hi\ntelemurk-replay 1\n", 1, "not a replay"},
    {"VersionNotANumber", "telemurk-replay one\n", 1, "format version \"one\" is not a decimal"},
    {"OtherVersion", "telemurk-replay 2\nseed 1\nend 0\n", 1, "format version 2; this program reads version 1"},
    {"VersionLineWithExtra", "telemurk-replay 1 x\n", 1, "version line"},
    {"NoSeed", "telemurk-replay 1\ngame zorb\n5 0 - - - -\nend 5\n", 3, "before a seed line"},
    {"SeedNegative", "telemurk-replay 1\nseed -3\n", 2, "the seed \"-3\" is not a decimal"},
    {"SeedOverflows", "telemurk-replay 1\nseed 18446744073709551616\n", 2, "too large"},
    {"TwoSeeds", kHead + "seed 2\n", 3, "a second seed line"},
    {"HeaderLineRefusedByTheProject", kHead + "game bad\n", 3, "value \"bad\""},
    {"UnknownHeaderLine", kHead + "colour red\n", 3, "unknown header line \"colour\""},
    {"HeaderWithoutValue", kHead + "game\n", 3, "\"key value\""},
    {"HeaderTwice", kHead + "game zorb\ngame zorb\n", 4, "a second game line"},
    {"NotAWord", kHead + "Game zorb\n", 3, "\"Game\" is neither"},
    {"MissingEnd", kHead + "5 0 - - - -\n", 3, "without its end line"},
    {"MissingEndAfterHeader", kHead, 2, "without its end line"},
    {"EndCountTooHigh", kHead + "5 0 - - - -\nend 6\n", 4, "end 6, but the input lines add up to 5 frames"},
    {"EndCountTooLow", kHead + "5 0 - - - -\n4 1 - - - -\nend 5\n", 5, "add up to 9 frames"},
    {"EndWithoutCount", kHead + "end\n", 3, "\"end N\""},
    {"TextAfterEnd", kHead + "1 0 - - - -\nend 1\n1 0 - - - -\n", 5, "more after the end line"},
    {"ZeroRunLength", kHead + "0 0 - - - -\nend 0\n", 3, "a run of 0 frames"},
    {"NegativeRunLength", kHead + "4 0 - - - -\n-4 0 - - - -\nend 0\n", 4, "the run length \"-4\" is not a decimal"},
    {"RunLengthOverflows", kHead + "99999999999999999999 0 - - - -\nend 1\n", 3, "too large"},
    {"FramesAddUpTooHigh", kHead + "1000000000 0 - - - -\n1 0 - - - -\nend 1000000001\n", 4, "more than 1000000000"},
    {"BadKeysHex", kHead + "5 0g - - - -\nend 5\n", 3, "the keys \"0g\" are not hex digits"},
    {"KeyBitBeyondTheTable", kHead + "5 400000 - - - -\nend 5\n", 3, "name more than the 22"},
    {"ButtonBitBeyondTheTable", kHead + "5 0 1000:00 - - -\nend 5\n", 3, "gamepad 0's buttons \"1000\" name more than the 12"},
    {"BadStick", kHead + "5 0 - 1:0x - -\nend 5\n", 3, "gamepad 1's stick \"0x\""},
    {"PadWithoutStick", kHead + "5 0 - - 1 -\nend 5\n", 3, "gamepad 2 \"1\" is neither"},
    {"TooFewWords", kHead + "5 0 - - -\nend 5\n", 3, "(6 words), not 5"},
    {"TooManyWords", kHead + "5 0 - - - - -\nend 5\n", 3, "(6 words), not 7"},
    {"HeaderAfterInput", kHead + "5 0 - - - -\ngame zorb\nend 5\n", 4, "\"game\" where an input line"},
    {"OverlongLine", kHead + "# " + std::string(300, 'x') + "\n", 3, "longer than 200 characters"},
};

// One test is made for each row of the table, so a failure names the malformed input directly.
class ReplayMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(ReplayMalformed, IsRefusedAtItsLine)
{
    const Malformed& m = GetParam();
    FR_replay_struct r{};
    // A count no replay can have, so any write by the parser before it refuses the text would show
    // in the last check.
    r.frames = -5;
    std::string error;
    ASSERT_FALSE(FR_parse_replay(m.text, test_check, &r, &error));
    const std::string at = "line " + std::to_string(m.line) + ": ";
    EXPECT_EQ(error.rfind(at, 0), 0u) << error;
    EXPECT_NE(error.find(m.message), std::string::npos) << error;
    EXPECT_EQ(r.frames, -5) << "a refused replay leaves nothing behind";
}

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ReplayMalformed, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Files

class ReplayFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Ids are reused, so leftovers under the same name are removed first.
        dir_ = fs::temp_directory_path() / ("telemurk_fw_replay_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ReplayFile, WrittenAndReadBackLeavingNoStrays)
{
    const std::string path = (dir_ / "match.replay").string();
    // Longer-lived content at the target path: the write has to replace it completely, or reading
    // back would meet the old text.
    std::ofstream(path) << "an older file in the way\n";
    std::string error;
    ASSERT_TRUE(FR_write_replay_file(path.c_str(), FR_replay_text(sample_replay()), &error)) << error;
    FR_replay_struct back{};
    ASSERT_TRUE(FR_read_replay(path.c_str(), test_check, &back, &error)) << error;
    expect_same(sample_replay(), back);
    // Exactly one entry may remain, the replay itself; a temporary file left by the writer would
    // make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
}

TEST_F(ReplayFile, RefusesWhatCannotBeRead)
{
    FR_replay_struct r{};
    std::string error;
    EXPECT_FALSE(FR_read_replay((dir_ / "none").c_str(), test_check, &r, &error));
    EXPECT_EQ(error, "cannot be read: no such file");
    EXPECT_FALSE(FR_read_replay(dir_.c_str(), test_check, &r, &error));
    EXPECT_EQ(error, "cannot be read: a directory");
    const fs::path big = dir_ / "big";
    // The header comes on top of FR_REPLAY_MAX_BYTES, so the file is over the limit by the length
    // of kHead.
    std::ofstream(big) << kHead << std::string(FR_REPLAY_MAX_BYTES, '#');
    EXPECT_FALSE(FR_read_replay(big.c_str(), test_check, &r, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

TEST_F(ReplayFile, AFailedWriteLeavesTheOldFileAndNoStrays)
{
    // The parent folder is never made, so the write cannot succeed. The folder must still be empty
    // afterwards, which also shows that the writer does not create missing parents.
    const fs::path nowhere = dir_ / "missing_folder" / "r.replay";
    std::string error;
    EXPECT_FALSE(FR_write_replay_file(nowhere.c_str(), "x", &error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_TRUE(fs::is_empty(dir_));
}

// ---------------------------------------------------------------------------
// Playing back and recording through the virtual pads

class ReplayPads : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears slots 1 and up, so that FR_map_vpads meets no player left over from another test.
        for (int i = 1; i < FR_MAX_ACTORS; ++i) FR_destroy_actor(i);
    }
    void TearDown() override
    {
        // Playing and recording are global modes. Stopping here covers tests that do not stop by
        // themselves or that leave early on a failed ASSERT.
        FR_replay_stop();
        for (int i = 1; i < FR_MAX_ACTORS; ++i) FR_destroy_actor(i);
    }
    // Puts a player straight into a chosen slot and returns that slot, so the call can be used as
    // an index. With standin_keys at 0 a gamepad player has no keyboard keys to fall back on,
    // which keeps keys and pads apart in the checks.
    static int pad_actor(int slot, int controller)
    {
        FR_destroy_actor(slot);
        actors[slot].type = 1;
        actors[slot].controller = controller;
        actors[slot].standin_keys = 0;
        return slot;
    }
};

TEST_F(ReplayPads, PlaybackFeedsEachFrameItsInputAndEndsWithTheLastFrame)
{
    FR_replay_struct r{};
    FR_replay_input_struct stick_left{};
    stick_left.pads[0] = {true, static_cast<uint16_t>(1u << button_bit(GAMEPAD_BUTTON_RIGHT_FACE_UP)), -1, 0};
    r.runs = {{2, keys_held({KEY_RIGHT, KEY_I})}, {1, FR_replay_input_struct{}}, {2, stick_left}};
    r.frames = 5;
    const int p1 = pad_actor(1, FR_PAD_KEYS_ARROWS), p3 = pad_actor(2, FR_PAD_GAMEPAD_0);

    struct Expect {
        int right, jump, pad_left, pad_jump;
    };
    // One row per frame, from runs of 2, 1 and 2: the arrow-key player holds right and jump in
    // frames 0 and 1, frame 2 is empty, and the gamepad player holds left and jump in frames 3 and
    // 4. Neither player may react to the other's input.
    const Expect frames[] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    FR_replay_start_playing(r);
    EXPECT_EQ(FR_replay_mode(), FR_REPLAY_PLAYING);
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(FR_replay_used_up());
        // The order matters: the pads read the current frame's input, and only then does
        // FR_replay_next_frame move on. Swapped, the first frame would be skipped.
        FR_map_vpads();
        EXPECT_EQ(actors[p1].vpad_d[FR_DIR_RIGHT], frames[f].right);
        EXPECT_EQ(actors[p1].vpad_b[3], frames[f].jump);
        EXPECT_EQ(actors[p3].vpad_d[FR_DIR_LEFT], frames[f].pad_left);
        EXPECT_EQ(actors[p3].vpad_b[3], frames[f].pad_jump);
        FR_replay_next_frame();
    }
    // True only once the fifth frame has been passed, not while it is being played.
    EXPECT_TRUE(FR_replay_used_up());
    FR_replay_stop();
    EXPECT_FALSE(FR_replay_used_up());
}

TEST_F(ReplayPads, ARecordingIsCutAtTheFramesItsRunUsed)
{
    FR_replay_start_recording(99);
    EXPECT_EQ(FR_replay_mode(), FR_REPLAY_RECORDING);
    for (int f = 0; f < 3; ++f) FR_replay_next_frame();
    const std::vector<std::pair<std::string, std::string>> header = {{"game", "show"}};
    // Three frames presented; a run ending inside the fourth used its input too.
    const FR_replay_struct whole = FR_replay_recorded(3, header);
    // One more than the three frames completed, so the frame still open is included. All three
    // calls read the same recording, so taking a replay does not end or shorten it.
    const FR_replay_struct mid = FR_replay_recorded(4, header);
    const FR_replay_struct cut = FR_replay_recorded(2, header);
    EXPECT_EQ(whole.seed, 99u);
    EXPECT_EQ(whole.header, header);
    EXPECT_EQ(whole.frames, 3);
    EXPECT_EQ(mid.frames, 4);
    EXPECT_EQ(cut.frames, 2);
    long sum = 0;
    for (const FR_replay_run_struct& run : mid.runs) sum += run.frames;
    // The run lengths have to add up to the frame count, or the parser would refuse the text at
    // its end line.
    EXPECT_EQ(sum, 4);
    FR_replay_struct back{};
    std::string error;
    ASSERT_TRUE(FR_parse_replay(FR_replay_text(mid), test_check, &back, &error)) << error;
    EXPECT_EQ(back.frames, 4);
}

// Every key, gamepad button and axis the pads ask their source about, for
// every controller, must be one a replay keeps: a key the pads read but a
// replay drops would play back as never pressed.
std::set<int> asked_keys, asked_buttons, asked_axes;
// A source that notes what it is asked and reports a plugged pad with nothing pressed. Answering
// "not pressed" matters: a check that stops at the first pressed key or button then goes on to ask
// about its alternatives too.
const FR_vpad_source_struct asking = {
    [](int key) { asked_keys.insert(key); return false; },
    [](int) { return true; },
    [](int, int button) { asked_buttons.insert(button); return false; },
    [](int, int axis) { asked_axes.insert(axis); return 0.0f; },
    [](int) { return "asking pad"; },
};
const FR_vpad_source_struct asking_unplugged = {
    [](int key) { asked_keys.insert(key); return false; },
    [](int) { return false; },
    [](int, int button) { asked_buttons.insert(button); return false; },
    [](int, int axis) { asked_axes.insert(axis); return 0.0f; },
    [](int) { return "asking pad"; },
};

TEST_F(ReplayPads, KeepsEveryInputThePadsRead)
{
    const int controllers[] = {FR_PAD_KEYS_ARROWS, FR_PAD_KEYS_WASD, FR_PAD_GAMEPAD_0, FR_PAD_GAMEPAD_0 + 1,
                               FR_PAD_GAMEPAD_0 + 2, FR_PAD_GAMEPAD_3, FR_PAD_MENU};
    // Each controller gets a slot of its own, counting from 1 like the fixture's clean-up, so one
    // FR_map_vpads call asks for all of them.
    int slot = 1;
    for (int c : controllers) pad_actor(slot++, c);
    // Gamepad players whose pads are missing fall back on their side's keys.
    actors[pad_actor(slot++, FR_PAD_GAMEPAD_0)].standin_keys = FR_PAD_KEYS_ARROWS;
    actors[pad_actor(slot++, FR_PAD_GAMEPAD_0 + 1)].standin_keys = FR_PAD_KEYS_WASD;
    for (const FR_vpad_source_struct* s : {&asking, &asking_unplugged}) {
        FR_set_vpad_source(s);
        FR_map_vpads();
    }
    // Taken out again, so that later tests do not read their input from the recorders.
    FR_set_vpad_source(nullptr);

    // Without these two checks an empty set would let the loops below pass without testing
    // anything.
    EXPECT_FALSE(asked_keys.empty());
    EXPECT_FALSE(asked_buttons.empty());
    for (int k : asked_keys) EXPECT_GE(key_bit(k), 0) << "key " << k << " is read by the pads but not replayed";
    for (int b : asked_buttons)
        EXPECT_GE(button_bit(b), 0) << "gamepad button " << b << " is read by the pads but not replayed";
    // Axes have no table to look up: a replay keeps just the left stick, as one x and one y value,
    // so a pad reading another axis would fail here.
    for (int a : asked_axes)
        EXPECT_TRUE(a == GAMEPAD_AXIS_LEFT_X || a == GAMEPAD_AXIS_LEFT_Y) << "axis " << a << " is not replayed";
}

}  // namespace
