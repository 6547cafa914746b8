// Loose files and command-line words as a user may get them wrong: named
// pipes and folders where files belong, WAV headers out of bounds, numbers
// that are not decimal, a capture folder that cannot be made.
#include <sys/stat.h>

#include <cstdint>

#include "support.h"

namespace {

// Each test gets an empty folder under the system's temporary folder, named with the process id so
// that test processes running side by side do not share one. Tests in one process run one after
// another and reuse the name, which is why the folder is wiped both before and after.
class Scratch : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("telemurk_loose_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string at(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

// --- regular files only -------------------------------------------------------

TEST_F(Scratch, OnlyRegularFilesAreOpenedAndNothingWaits)
{
    std::ofstream(at("form")) << "12345";
    // No one ever opens the pipe's writing end, so an ordinary blocking open for reading would
    // hang the whole test run here. The open below has to come back with a refusal instead.
    ASSERT_EQ(mkfifo(at("pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(at("folder"));
    struct Case {
        std::string path;
        int status;
        const char* logged;  // the log line, or nullptr for none
    };
    // A missing file is an expected outcome and stays out of the log. Something that exists but is
    // no regular file is refused with its kind named. /dev/zero matters because it never ends, so
    // a whole-file read of it would not finish by itself.
    const Case cases[] = {
        {at("form"), FR_FILE_OK, nullptr},
        {at("absent"), FR_FILE_MISSING, nullptr},
        {at("pipe"), FR_FILE_REFUSED, ": a named pipe"},
        {at("folder"), FR_FILE_REFUSED, ": a directory"},
        {"/dev/zero", FR_FILE_REFUSED, ": a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case keeps the lines of one path out of the count for the next.
        LogCapture capture;
        int status = -1;
        FILE* f = FR_open_regular_file(c.path.c_str(), &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(f != nullptr, c.status == FR_FILE_OK);
        if (f) {
            char buf[8] = {};
            // The buffer has room for 8 bytes and the file holds 5, so a count of 5 shows the file
            // was read to its end.
            EXPECT_EQ(fread(buf, 1, sizeof buf, f), 5u) << "reads block again once opened";
            fclose(f);
        }
        // The old content must be gone whatever the outcome: a refused or missing file leaves the
        // string empty, not stale.
        std::string bytes = "stale";
        EXPECT_EQ(FR_read_regular_file(c.path.c_str(), 100, &bytes), c.status);
        EXPECT_EQ(bytes, c.status == FR_FILE_OK ? "12345" : "");
        int quiet = -1;
        // This check returns null only for a usable file. A missing one is a problem here too,
        // although it is not logged.
        EXPECT_EQ(FR_regular_file_problem(c.path.c_str(), &quiet) == nullptr, c.status == FR_FILE_OK);
        EXPECT_EQ(quiet, c.status);

        const auto lines = capture.lines();
        if (c.logged) {
            // Once by the opener, once by the reader; the plain check logs nothing.
            ASSERT_EQ(lines.size(), 2u) << capture.text();
            EXPECT_EQ(lines[0], "[ ERROR ] : Not reading " + c.path + c.logged);
            EXPECT_EQ(lines[1], lines[0]);
        } else {
            EXPECT_TRUE(lines.empty()) << capture.text();
        }
    }
}

TEST_F(Scratch, AWholeFileReadStopsAtItsBound)
{
    std::ofstream(at("ten")) << "0123456789";
    std::string bytes;
    EXPECT_EQ(FR_read_regular_file(at("ten").c_str(), 10, &bytes), FR_FILE_OK);
    EXPECT_EQ(bytes, "0123456789");
    LogCapture capture;
    // The bound is inclusive: 10 bytes pass a limit of 10 and fail a limit of 9. The string still
    // holds the ten digits from the first read, so finding it empty shows that the refusal cleared
    // it.
    EXPECT_EQ(FR_read_regular_file(at("ten").c_str(), 9, &bytes), FR_FILE_TOO_LARGE);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(capture.text(), "[ ERROR ] : Not reading " + at("ten") + ": larger than 9 bytes\n");
}

// --- WAV headers --------------------------------------------------------------

struct WavSpec {
    // The defaults describe a valid file: 16-bit mono PCM, 2 bytes a frame, 100 frames and so 200
    // bytes of data. A case then changes only the fields it is about.
    uint16_t format = 1, channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    int block = -1;        // -1: channels * bits / 8
    uint32_t frames = 100;
    // Signed and wider than the 32-bit field it ends up in, so that -1 cannot be mistaken for a
    // size a case wants to claim.
    int64_t data_size = -1;  // -1: what the frames take
    bool fmt_first = true;
    bool extra_chunk = false;  // an odd-sized "LIST" chunk before the data
};

// Chunks are appended in order and the outer size is filled in last, once the length is known. The
// default file is 12 bytes of RIFF head, 24 of fmt chunk, 8 of data head and 200 of samples: 244
// in all.
std::vector<unsigned char> wav(const WavSpec& s)
{
    std::vector<unsigned char> b;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
    };
    // WAV numbers are stored low byte first: 44100 is 0xAC44 and is written as 44 AC 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    // The division is whole: 12-bit mono would give 12 / 8 = 1, and no channels would give 0 and
    // with it no data at all. Those cases set the block size themselves so that the field they
    // test is what gets refused.
    const uint32_t block = s.block >= 0 ? static_cast<uint32_t>(s.block) : s.channels * s.bits / 8u;
    const uint32_t bytes = s.frames * block;
    auto fmt = [&] {
        tag("fmt ");
        // The length of the fmt chunk's body: 2 + 2 + 4 + 4 + 2 + 2 bytes, without the tag and
        // this size.
        u32(16);
        u16(s.format);
        u16(s.channels);
        u32(s.rate);
        u32(s.rate * block);
        u16(block);
        u16(s.bits);
    };
    auto data = [&] {
        tag("data");
        // Only the claimed size can be overridden. The bytes that follow still come from the frame
        // count, so a claim of 100000 stands before just 200 real bytes.
        u32(s.data_size >= 0 ? static_cast<uint32_t>(s.data_size) : bytes);
        b.insert(b.end(), bytes, 0x10);
    };
    tag("RIFF");
    u32(0);
    tag("WAVE");
    if (s.extra_chunk) {
        tag("LIST");
        // The size says 3 while 4 bytes follow, because RIFF pads odd chunks without counting the
        // pad. A reader that skips only 3 lands on the pad byte and misses the next tag.
        u32(3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // padded to an even length
    }
    if (s.fmt_first) fmt();
    data();
    if (!s.fmt_first) fmt();
    // The RIFF size leaves out its own tag and size field, 8 bytes: 236 for the default file of
    // 244. It replaces the zero written at offset 4.
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>(riff >> (8 * i));
    return b;
}

TEST(WavHeader, OnlyHeadersRaylibCanReadWithinBoundsPass)
{
    auto with = [](auto change) {
        WavSpec s;
        change(s);
        return wav(s);
    };
    const std::vector<unsigned char> plain = wav({});
    // Prefixes of the default file. The fmt chunk fills bytes 12 to 35, so 12 bytes end before it,
    // 30 leave 10 of its 16 body bytes, and 36 end just before the data chunk.
    auto cut = [&](size_t n) { return std::vector<unsigned char>(plain.begin(), plain.begin() + static_cast<long>(n)); };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* why;  // nullptr: accepted
    };
    // Each rejected file is built to have one thing wrong, and the exact message shows which check
    // refused it. The rate limits are probed one step outside, at 7999 and 192001. The long file
    // has 8000 * 61 frames at 8000 Hz, which makes 61 seconds.
    const Case cases[] = {
        {"16-bit mono 44100 Hz", wav({}), nullptr},
        {"8-bit stereo 8000 Hz", with([](WavSpec& s) { s.bits = 8; s.channels = 2; s.rate = 8000; }), nullptr},
        {"float stereo 192000 Hz", with([](WavSpec& s) { s.format = 3; s.bits = 32; s.channels = 2; s.rate = 192000; }), nullptr},
        {"24-bit extensible", with([](WavSpec& s) { s.format = 0xFFFE; s.bits = 24; }), nullptr},
        {"a chunk of odd size first", with([](WavSpec& s) { s.extra_chunk = true; }), nullptr},
        {"claims 1 Hz", with([](WavSpec& s) { s.rate = 1; }), "sample rate 1 Hz (allowed 8000 to 192000)"},
        {"claims 7999 Hz", with([](WavSpec& s) { s.rate = 7999; }), "sample rate 7999 Hz (allowed 8000 to 192000)"},
        {"claims 192001 Hz", with([](WavSpec& s) { s.rate = 192001; }), "sample rate 192001 Hz (allowed 8000 to 192000)"},
        {"no channels", with([](WavSpec& s) { s.channels = 0; s.block = 2; }), "0 channels"},
        {"six channels", with([](WavSpec& s) { s.channels = 6; }), "6 channels"},
        {"12 bits", with([](WavSpec& s) { s.bits = 12; s.block = 2; }), "12 bits per sample"},
        {"16-bit float", with([](WavSpec& s) { s.format = 3; }), "16 bits per sample"},
        {"ADPCM", with([](WavSpec& s) { s.format = 2; }), "format 2 is not PCM or float"},
        {"block size off", with([](WavSpec& s) { s.block = 3; }), "the block size does not match channels and bits"},
        {"data runs past the end", with([](WavSpec& s) { s.data_size = 100000; }), "the data chunk runs past the end of the file"},
        {"no samples", with([](WavSpec& s) { s.frames = 0; }), "no samples"},
        {"over a minute", with([](WavSpec& s) { s.rate = 8000; s.bits = 8; s.frames = 8000 * 61; }), "61 seconds long (at most 60)"},
        {"data before fmt", with([](WavSpec& s) { s.fmt_first = false; }), "the data chunk comes before the fmt chunk"},
        {"not RIFF", std::vector<unsigned char>(64, 'x'), "not a RIFF/WAVE file"},
        {"header only", cut(12), "no fmt chunk"},
        {"fmt cut short", cut(30), "the fmt chunk is cut short"},
        {"no data chunk", cut(36), "no data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char* why = FR_check_wav_header(c.bytes.data(), c.bytes.size());
        // The message is streamed only when the comparison fails, and then the pointer is not
        // null.
        if (c.why) EXPECT_STREQ(why, c.why);
        else EXPECT_EQ(why, nullptr) << why;
    }
    // With no bytes at all the length has to be tested before the pointer is read.
    EXPECT_STREQ(FR_check_wav_header(nullptr, 0), "not a RIFF/WAVE file");
}

// --- command-line words -----------------------------------------------------------

int parse(std::vector<std::string> words, std::string* error)
{
    // The program name takes the place of argv[0]. It goes in before the pointers are collected,
    // since inserting moves the strings. The array has no null after the last word, so parsing has
    // to go by the count.
    words.insert(words.begin(), "telemurk");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    error->clear();
    return FR_parse_options(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, NumbersAreDecimalAndBadOnesSayWhatIsWrong)
{
    // Parsing writes to global state, so the options and the random generator are put back at the
    // end for the tests that run later.
    const FR_options_struct saved = FR_options;
    const FR_rand_struct saved_rand = fastR;
    struct Case {
        std::vector<std::string> words;
        uint64_t seed;       // when accepted
        const char* error;   // nullptr: accepted
    };
    // A leading zero does not mean octal: "0777" is 777, not 511, and "099" is valid. The largest
    // 64-bit value passes and one more is too large, so overflow has to be noticed rather than
    // wrapped to 0.
    const Case cases[] = {
        {{"--seed", "0777"}, 777, nullptr},
        {{"--seed", "099"}, 99, nullptr},
        {{"--seed", "0"}, 0, nullptr},
        {{"--seed", "18446744073709551615"}, UINT64_MAX, nullptr},
        {{"--seed", "0x10"}, 0, "--seed \"0x10\" is not a decimal whole number (digits 0-9 only); give a whole number from 0 to 18446744073709551615"},
        {{"--seed", "-1"}, 0, "--seed \"-1\" is not a decimal whole number (digits 0-9 only); give a whole number from 0 to 18446744073709551615"},
        {{"--seed", "1e3"}, 0, "--seed \"1e3\" is not a decimal whole number (digits 0-9 only); give a whole number from 0 to 18446744073709551615"},
        {{"--seed", " 5"}, 0, "--seed \" 5\" is not a decimal whole number (digits 0-9 only); give a whole number from 0 to 18446744073709551615"},
        {{"--seed", ""}, 0, "--seed \"\" is not a decimal whole number (it is empty); give a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, 0, "--seed \"18446744073709551616\" is too large; give a whole number from 0 to 18446744073709551615"},
        {{"--seed", "99999999999999999999999"}, 0, "--seed \"99999999999999999999999\" is too large; give a whole number from 0 to 18446744073709551615"},
        {{"--seed"}, 0, "--seed needs a whole number from 0 to 18446744073709551615"},
        {{"--frames", "0"}, 0, "--frames \"0\" is out of range; give a whole number from 1 to 1000000000"},
        {{"--frames", "010"}, 0, nullptr},
        {{"--frames", "+5"}, 0, "--frames \"+5\" is not a decimal whole number (digits 0-9 only); give a whole number from 1 to 1000000000"},
        {{"--every", "0x10", "--capture", "shots"}, 0, "--every \"0x10\" is not a decimal whole number (digits 0-9 only); give a whole number from 1 to 1000000"},
        {{"--every", "1000001"}, 0, "--every \"1000001\" is out of range; give a whole number from 1 to 1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        std::string error;
        const int r = parse(c.words, &error);
        if (c.error) {
            EXPECT_EQ(r, FR_OPTIONS_BAD);
            EXPECT_EQ(error, c.error);
        } else {
            EXPECT_EQ(r, FR_OPTIONS_OK) << error;
            // Only the seed rows carry a value to compare. The accepted --frames row is checked
            // after the loop.
            if (c.words[0] == "--seed") {
                EXPECT_EQ(FR_options.seed, c.seed);
            }
        }
    }
    std::string error;
    ASSERT_EQ(parse({"--frames", "010"}, &error), FR_OPTIONS_OK);
    // Read as octal, "010" would give 8.
    EXPECT_EQ(FR_options.frame_limit, 10);
    FR_options = saved;
    fastR = saved_rand;
}

TEST_F(Scratch, ACaptureFolderIsMadeAtStartOrRefused)
{
    const FR_options_struct saved = FR_options;
    std::string error;
    // Made, with its parents, before any frame.
    const std::string shots = at("run/shots");
    // Neither "run" nor "shots" exists yet, so the parent has to be made as well.
    ASSERT_EQ(parse({"--capture", shots}, &error), FR_OPTIONS_OK) << error;
    EXPECT_TRUE(std::filesystem::is_directory(shots));

    // A file stands where a parent folder should be: no folder can be made.
    std::ofstream(at("plain")) << "x";
    const std::string under_file = at("plain/shots");
    EXPECT_EQ(parse({"--capture", under_file}, &error), FR_OPTIONS_BAD);
    EXPECT_EQ(error, "--capture: cannot use the folder \"" + under_file + "\": Not a directory");
    // The name of a file.
    EXPECT_EQ(parse({"--capture", at("plain")}, &error), FR_OPTIONS_BAD);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves the system's reason open.
    EXPECT_EQ(error.rfind("--capture: cannot use the folder \"" + at("plain") + "\": ", 0), 0u) << error;
    // Two refused runs have named other folders since, yet the one from the accepted run is still
    // set.
    EXPECT_EQ(FR_options.capture_dir, shots) << "a refused run leaves the options as they were";
    FR_options = saved;
}

}  // namespace
