// Bad input, tried as a user would: the real program, run once per case in a
// scratch copy of its runtime folder with one thing broken. Each case names
// what is broken, the exit status it must give and the message it must leave
// (on stderr or in the log). Every run is under a time limit, so a hang fails
// instead of blocking, and its peak memory is checked, so nothing balloons.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "prog_support.h"
#include "stack_offsets.h"

namespace fs = std::filesystem;
using prog::Outcome;
using prog::Scratch;
using prog::slurp;

namespace {

// Handed to run_program for each run; a run that reaches it comes back marked timed_out, and the
// tests check that mark before they look at the exit status or the messages.
constexpr int kTimeLimitSeconds = 60;
// Counted in kilobytes to match max_rss_kb, and peak memory must stay strictly below it. A picture
// of 60000 x 60000 pixels at four bytes each would take 14.4 GB, so a program that believed that
// header and filled the buffer would fail here.
constexpr long kMemoryLimitKb = 1024L * 1024L;  // 1 GB

// A WAV file whose header claims 1 Hz: 12 KB of 16-bit mono samples.
std::string one_hertz_wav()
{
    // 12000 bytes are 6000 two-byte samples, so a player that took the 1 Hz header at its word
    // would have 6000 seconds of sound, while the file itself stays small.
    const uint32_t data = 12000;
    // The four dots hold the place of the RIFF size, which is filled in at the end once the length
    // is known. The fields appended below must keep this order, since WAV readers find them by
    // position.
    std::string b = "RIFF....WAVEfmt ";
    // WAV numbers are little-endian, so the lowest byte goes first; the cast to char drops
    // everything above the low eight bits.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i)); };
    auto u16 = [&](uint32_t v) { b += static_cast<char>(v); b += static_cast<char>(v >> 8); };
    u32(16);
    u16(1);
    u16(1);
    u32(1);  // the sample rate
    // Bytes per second and bytes per frame follow from the other fields: 1 Hz x 1 channel x 2
    // bytes gives 2 for both. With the header consistent, the sample rate is the one odd thing in
    // it.
    u32(2);
    u16(2);
    u16(16);
    b += "data";
    u32(data);
    b.append(data, '\x11');
    // The RIFF size leaves out the tag and the size field themselves: 44 header bytes and 12000 of
    // data make 12044, so 12036 is written over the dots at offsets 4 to 7.
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<char>(riff >> (8 * i));
    return b;
}

// Each call reads the real archive afresh and returns its own copy, so a case can cut or overwrite
// the bytes without touching the file in the data folder or another case.
std::string archive_bytes()
{
    return slurp(fs::path(TELEMURK_DATA_DIR) / "stacker.sll");
}

// Chooses the text that is searched for the message. LOG together with exit status 0 also requires
// that stderr carries no complaint of the program's own.
enum Where { STDERR, LOG };

struct Case {
    const char* name;       // test name
    const char* broken;     // what is broken
    // Runs when the test runs, not when the tables are built, so reading the archive or asking for
    // the program's version costs nothing for cases that are filtered out.
    std::function<void(const Scratch&)> prepare;
    std::vector<std::string> args;
    // In the tables below, 0 means the run carried on despite the fault, 1 that the archive was
    // unusable, and 2 that the command line or the replay was refused.
    int status;             // the exit status it must give
    Where where;            // where the message must be
    // Splitting a message into pieces lets a case skip the parts that vary, such as the number of
    // entries that failed. The pieces are looked for separately, so their order is not checked.
    std::vector<std::string> message;  // pieces that must all be there; "$LOG" is the log's absolute path
    // The default lets most rows leave this out; when it is empty the log is not opened for this
    // check.
    std::vector<std::string> log_too = {};  // pieces the log must hold as well, when the message is on stderr
};

// The archive with bytes of one entry overwritten at `at` bytes into it.
std::string archive_patched(int entry, size_t at, const std::string& bytes)
{
    std::string a = archive_bytes();
    // As many bytes are replaced as are put in, so the archive keeps its length and the offsets of
    // later entries stay true. In a WAV entry offset 24 is the sample rate; in a PNG entry offset
    // 16 is the width, with the height right after it.
    a.replace(static_cast<size_t>(stack_offsets[entry]) + at, bytes.size(), bytes);
    return a;
}

// Lowest byte first, as WAV headers and the settings file here have it: 60000, or 0xEA60, becomes
// 60 EA 00 00.
std::string le32(uint32_t v)
{
    std::string b;
    for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
    return b;
}

// Highest byte first, as PNG has it: 60000 becomes 00 00 EA 60. With le32 in its place, the
// picture would claim a quite different size.
std::string be32(uint32_t v)
{
    std::string b;
    for (int i = 3; i >= 0; --i) b += static_cast<char>(v >> (8 * i));
    return b;
}

// A form file's first bytes from the real one, cut short.
std::string form_bytes(const char* name)
{
    // The whole file is returned and the caller does the cutting: FormCutShort keeps bytes 0 to 9.
    return slurp(fs::path(TELEMURK_DATA_DIR) / name);
}

// The game alone loads only what the fight needs, so loading ends within a
// hundred frames; runs that must finish loading get 150.
const std::vector<std::string> kLoad = {"zorb", "--windowed", "--fixed-step", "--frames", "150"};
// Five frames are for cases whose outcome does not wait for the archive to finish loading, such as
// a refused option or a broken shader.
const std::vector<std::string> kBrief = {"zorb", "--windowed", "--fixed-step", "--frames", "5"};
// The show loads every entry before its first stage: done well within 500 frames.
const std::vector<std::string> kShowLoad = {"--windowed", "--fixed-step", "--frames", "500"};

// The extra words go last, so passing "--stage" alone leaves that option at the very end of the
// command line with no value after it.
std::vector<std::string> brief_with(std::vector<std::string> extra)
{
    std::vector<std::string> a = kBrief;
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

// The argument lists are built at program start, which is why kLoad, kBrief and kShowLoad must
// stay defined above this table. A case that changes something inside sfx or shaders calls own on
// that folder first; keep to that order in new rows.
const Case kCases[] = {
    {"FormIsANamedPipe", "a named pipe in place of the effect form sfx/200.sfs",
     [](const Scratch& s) { s.own("sfx"); s.fifo("sfx/200.sfs"); }, kBrief, 0, LOG,
     {"[ ERROR ] : Not reading sfx/200.sfs: a named pipe"}},
    {"SettingsFileIsANamedPipe", "a named pipe in place of zorb.cfg, with the game alone",
     // The settings are read once the fight's title is entered; until then
     // the run must simply not wait on the pipe.
     [](const Scratch& s) { s.fifo("zorb.cfg"); }, kLoad, 0, LOG, {"Executing normal shutdown"}},
    {"BootSoundClaimsOneHertz", "a boot sound sfx/8.wav whose header claims 1 Hz",
     [](const Scratch& s) { s.own("sfx"); s.put("sfx/8.wav", one_hertz_wav()); }, kBrief, 0, LOG,
     {"[ ERROR ] : Boot sound sfx/8.wav not loaded: sample rate 1 Hz (allowed 8000 to 192000)"}},
    {"ArchiveTruncated", "the archive cut to half its length",
     [](const Scratch& s) {
         const std::string a = archive_bytes();
         // Entries stored beyond the cut are lost while those before it can still load, so the run
         // is expected to report a count and go on, unlike the random archive below, where none
         // loads.
         s.put("stacker.sll", a.substr(0, a.size() / 2));
     },
     kLoad, 0, STDERR, {"telemurk: ", " archive entries in \"stacker.sll\" did not load (see $LOG)"}},
    {"ArchiveOfRandomBytes", "an archive of random bytes of the right length",
     [](const Scratch& s) {
         std::string a = archive_bytes();
         // The fixed seed gives the same bytes on every run, so a failure can be repeated. The
         // length is kept, so only the content is at fault.
         std::mt19937 rng(20261213);
         for (char& c : a) c = static_cast<char>(rng());
         s.put("stacker.sll", a);
     },
     kLoad, 1, STDERR,
     {"telemurk: none of the ", " archive entries in \"stacker.sll\" loaded: the archive is damaged", "(see $LOG)"}},
    {"ArchiveSoundClaimsOneHertz", "the archive's first introduction sound with a header claiming 1 Hz",
     [](const Scratch& s) { s.put("stacker.sll", archive_patched(STACK_INTRO_1, 24, le32(1))); }, kShowLoad, 0,
     STDERR, {"telemurk: 1 of ", " archive entries in \"stacker.sll\" did not load (see $LOG)"},
     {"(intro_1.wav) not loaded: sample rate 1 Hz (allowed 8000 to 192000)"}},
    {"ArchivePictureClaimsAHugeSize", "the archive's fighters' picture claiming 60000 x 60000 pixels",
     [](const Scratch& s) { s.put("stacker.sll", archive_patched(STACK_T_ZORB_01, 16, be32(60000) + be32(60000))); },
     kLoad, 0, STDERR, {"telemurk: 1 of "},
     {"(t_zorb_01.png) not loaded: the picture claims more pixels than any the program uses"}},
    {"FormOfAnotherVersion", "an effect form sfx/200.sfs of words instead of fields",
     [](const Scratch& s) { s.own("sfx"); s.put("sfx/200.sfs", "words where the fields of a sound should be, and more"); },
     kBrief, 0, LOG, {"[ERROR] - FM form sfx/200.sfs rejected"}},
    {"FormCutShort", "the effect form sfx/201.sfs cut to 10 bytes",
     [](const Scratch& s) { s.own("sfx"); s.put("sfx/201.sfs", form_bytes("sfx/201.sfs").substr(0, 10)); }, kBrief, 0,
     LOG, {"[ERROR] - sfx/201.sfs is too short for an FM form"}},
    {"SettingsFileCutShort", "zorb.cfg of 7 bytes, with the game alone",
     [](const Scratch& s) { s.put("zorb.cfg", std::string("\x02\0\0\0abc", 7)); }, kLoad, 0, LOG,
     {"[ WARNING ] : zorb.cfg is damaged: 7 of its 8 settings were missing or out of range and were set within bounds",
      "Executing normal shutdown"}},
    {"SettingsFileOfOnes", "zorb.cfg of 32 bytes with every bit set (negative numbers, no levels)",
     [](const Scratch& s) { s.put("zorb.cfg", std::string(32, '\xff')); }, kLoad, 0, LOG,
     {"[ WARNING ] : zorb.cfg is damaged: 8 of its 8 settings", "Executing normal shutdown"}},
    {"LightingShaderBroken", "shaders/lighting.fs of words instead of a shader",
     [](const Scratch& s) { s.own("shaders"); s.put("shaders/lighting.fs", "this is not a shader { at all\n"); }, kBrief,
     0, LOG, {"[ ERROR ] : Shader lighting did not build from shaders/lighting.vs and shaders/lighting.fs"}},
    {"ArchiveIsANamedPipe", "a named pipe in place of the archive",
     [](const Scratch& s) { s.fifo("stacker.sll"); }, kBrief, 1, STDERR,
     {"telemurk: cannot open the asset archive \"stacker.sll\": a named pipe\n"}},
    {"LightingShaderMissing", "shaders/lighting.fs missing",
     [](const Scratch& s) { s.own("shaders"); fs::remove(s.dir() / "shaders/lighting.fs"); }, kBrief, 0, LOG,
     {"[ ERROR ] : Shader file shaders/lighting.fs not read (missing)"}},
    {"LogCannotBeOpened", "a folder where __LOG.txt should be (root writes into read-only folders)",
     [](const Scratch& s) { fs::create_directory(s.dir() / "__LOG.txt"); }, kBrief, 0, STDERR,
     {"telemurk: cannot open the log file \"__LOG.txt\": Is a directory; running without a log\n"}},
    {"CaptureUnderAFile", "--capture into a folder under a plain file",
     [](const Scratch& s) { s.put("plain", "x"); }, brief_with({"--capture", "plain/shots"}), 2, STDERR,
     {"telemurk: --capture: cannot use the folder \"plain/shots\": Not a directory (see --help)\n"}},
    {"CaptureUnderProc", "--capture into a folder under /proc",
     [](const Scratch&) {}, brief_with({"--capture", "/proc/telemurk_shots"}), 2, STDERR,
     {"telemurk: --capture: cannot use the folder \"/proc/telemurk_shots\": "}},
    {"SeedInHex", "--seed 0x10", [](const Scratch&) {}, brief_with({"--seed", "0x10"}), 2, STDERR,
     {"telemurk: --seed \"0x10\" is not a decimal whole number (digits 0-9 only)"}},
    {"SeedTooLarge", "--seed 99999999999999999999999", [](const Scratch&) {},
     brief_with({"--seed", "99999999999999999999999"}), 2, STDERR,
     {"telemurk: --seed \"99999999999999999999999\" is too large"}},
    {"SeedWithLeadingZero", "--seed 0777 (decimal 777, not octal)", [](const Scratch&) {},
     brief_with({"--seed", "0777"}), 0, LOG, {"Executing normal shutdown"}},
    {"SeedWithLeadingZeroAndNine", "--seed 099 (decimal 99)", [](const Scratch&) {},
     brief_with({"--seed", "099"}), 0, LOG, {"Executing normal shutdown"}},
    {"StageZero", "--stage 0", [](const Scratch&) {}, brief_with({"--stage", "0"}), 2, STDERR,
     {"telemurk: --stage \"0\" is not a stage; give a whole number from 1 to 16"}},
    {"StageSeventeen", "--stage 17", [](const Scratch&) {}, brief_with({"--stage", "17"}), 2, STDERR,
     {"telemurk: --stage \"17\" is not a stage; give a whole number from 1 to 16"}},
    {"StageWithoutANumber", "--stage at the end", [](const Scratch&) {}, brief_with({"--stage"}), 2, STDERR,
     {"telemurk: --stage needs a stage number from 1 to 16"}},
};

// This program's version, from the first line of its --help ("TELEMURK 0.12.0 - ...").
std::string program_version()
{
    std::string first;
    // The program under test is asked for its own version, so the replays below keep matching it
    // when the version changes. One line is enough, and the pipe is closed after it.
    if (FILE* p = popen(TELEMURK_BIN " --help", "r")) {
        char buf[256];
        if (fgets(buf, sizeof buf, p)) first = buf;
        pclose(p);
    }
    // In "TELEMURK 0.12.0 - ..." the first space is at 8, so from is 9, and " - " is at 15, which
    // leaves six characters, "0.12.0". If nothing was read, from wraps round to 0 and to is npos,
    // which gives "unknown".
    const size_t from = first.find(' ') + 1, to = first.find(" - ");
    return to == std::string::npos ? "unknown" : first.substr(from, to - from);
}

// The first lines of a replay this program plays, up to its stage line.
std::string replay_head()
{
    return "telemurk-replay 1\nprogram " + program_version() + "\ngame zorb\n";
}
const std::string kReplayTail = "settings none\nseed 3\n5 0 - - - -\nend 5\n";

// The word zorb is left out on purpose, since --replay refuses it; ReplayWithTheGameWord adds it
// back through extra to show that.
std::vector<std::string> replaying(const char* file, std::vector<std::string> extra = {})
{
    std::vector<std::string> a = {"--windowed", "--fixed-step", "--frames", "5", "--replay", file};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

// Several option clashes name r.replay without creating it. They expect the complaint about the
// options, so the program has to refuse those before it tries to read the file.
const Case kReplayCases[] = {
    {"ReplayMalformed", "a replay whose stage line says 99",
     [](const Scratch& s) { s.put("r.replay", replay_head() + "stage 99\n" + kReplayTail); }, replaying("r.replay"), 2,
     STDERR, {"telemurk: replay r.replay line 4: stage \"99\" is not a stage"}},
    {"ReplayCutShort", "a replay cut off before its end line",
     [](const Scratch& s) { s.put("r.replay", replay_head() + "stage 14\n" + "settings none\nseed 3\n5 0 - - - -\n"); },
     replaying("r.replay"), 2, STDERR, {"telemurk: replay r.replay line 7: ", "without its end line"}},
    {"ReplayOfAnotherFormat", "a replay of format version 2",
     [](const Scratch& s) { s.put("r.replay", "telemurk-replay 2\nwhatever comes next\n"); }, replaying("r.replay"), 2,
     STDERR, {"telemurk: replay r.replay line 1: a replay of format version 2; this program reads version 1 only"}},
    {"ReplayOfAnotherProgram", "a replay recorded by another version of the program",
     [](const Scratch& s) { s.put("r.replay", "telemurk-replay 1\nprogram 0.0.1\n"); }, replaying("r.replay"), 2,
     STDERR, {"telemurk: replay r.replay line 2: recorded by telemurk 0.0.1; this is telemurk "}},
    {"ReplayMissing", "--replay naming no file", [](const Scratch&) {}, replaying("none.replay"), 2, STDERR,
     {"telemurk: replay none.replay cannot be read: no such file\n"}},
    {"ReplayIsANamedPipe", "--replay naming a named pipe", [](const Scratch& s) { s.fifo("r.replay"); },
     replaying("r.replay"), 2, STDERR, {"telemurk: replay r.replay cannot be read: a named pipe\n"}},
    {"ReplayWithTheGameWord", "--replay with zorb", [](const Scratch&) {}, replaying("r.replay", {"zorb"}), 2, STDERR,
     {"telemurk: --replay takes the game and the stage from its file: leave out zorb (see --help)"}},
    {"ReplayWithAStage", "--replay with --stage", [](const Scratch&) {}, replaying("r.replay", {"--stage", "3"}), 2,
     STDERR, {"leave out --stage (see --help)"}},
    {"ReplayWithASeed", "--replay with --seed", [](const Scratch&) {}, replaying("r.replay", {"--seed", "3"}), 2,
     STDERR, {"telemurk: --replay takes the seed from its file: leave out --seed (see --help)"}},
    {"RecordAndReplay", "--record and --replay at once", [](const Scratch&) {},
     replaying("r.replay", {"--record", "out.replay"}), 2, STDERR,
     {"telemurk: --record and --replay cannot be used together (see --help)"}},
    {"RecordWithBench", "--record with --bench", [](const Scratch&) {}, {"--bench", "--record", "out.replay"}, 2,
     STDERR, {"telemurk: --record does not work with --bench (see --help)"}},
    {"RecordIntoAMissingFolder", "--record into a folder that does not exist", [](const Scratch&) {},
     brief_with({"--record", "gone/out.replay"}), 2, STDERR,
     {"telemurk: --record: cannot write \"gone/out.replay\": its folder does not exist (see --help)"}},
    {"RecordWithoutAFile", "--record at the end", [](const Scratch&) {}, brief_with({"--record"}), 2, STDERR,
     {"telemurk: --record needs a file to write (see --help)"}},
};

// Holds nothing of its own; it lets both tables run through the one test body below.
class BadInput : public ::testing::TestWithParam<Case> {};

TEST_P(BadInput, GivesItsStatusAndMessageWithoutHangingOrBallooning)
{
    const Case& c = GetParam();
    SCOPED_TRACE(c.broken);
    Scratch scratch(c.name);
    c.prepare(scratch);
    // A fatal failure inside prepare leaves only the function it happened in, so without this
    // check the program would be run in a half-prepared folder.
    if (HasFatalFailure()) return;
    const Outcome o = prog::run_program(scratch.dir(), c.args, kTimeLimitSeconds);

    // Fatal, because the status and output of a run that was stopped say nothing about the case.
    ASSERT_FALSE(o.timed_out) << "still running after " << kTimeLimitSeconds << " s";
    EXPECT_EQ(o.status, c.status) << "stderr:\n" << o.err;
    EXPECT_LT(o.max_rss_kb, kMemoryLimitKb) << "peak memory " << o.max_rss_kb << " KB";
    // The folder is made canonical first and the file name added after, because canonical throws
    // on a path that does not exist and the log may be absent. The result is the absolute path
    // that the program is expected to print.
    const fs::path log_file = fs::canonical(scratch.dir()) / "__LOG.txt";
    const std::string text = c.where == STDERR ? o.err : slurp(log_file);
    // Taken by copy because "$LOG" is replaced in it; the table itself is const. Only the first
    // "$LOG" in a piece is filled in.
    for (std::string piece : c.message) {
        const size_t at = piece.find("$LOG");
        if (at != std::string::npos) piece.replace(at, 4, log_file.string());
        EXPECT_NE(text.find(piece), std::string::npos)
            << "missing from " << (c.where == STDERR ? "stderr" : "the log") << ": " << piece << "\n--- got:\n" << text;
    }
    const std::string log_text = c.log_too.empty() ? "" : slurp(log_file);
    for (const std::string& piece : c.log_too)
        EXPECT_NE(log_text.find(piece), std::string::npos) << "missing from the log: " << piece << "\n--- got:\n" << log_text;
    // When the fault belongs in the log and the run succeeds, stderr must hold no line of the
    // program's own. Only its "telemurk: " prefix is looked for, so output from drivers or
    // libraries does not fail the test.
    if (c.status == 0 && c.where == LOG) {
        EXPECT_EQ(o.err.find("telemurk: "), std::string::npos) << "nothing to complain about on stderr:\n" << o.err;
    }
}

// A read-only working folder, with the game's settings in it: the run goes on
// without a log (saying so), the settings are read, and their save at the end
// fails on stderr, leaving the file whole and no temporary file behind. Root
// writes into read-only folders, so root runs the program without that power.
TEST(ReadOnlyFolder, RunsWithoutALogAndLeavesTheSettingsWhole)
{
    Scratch scratch("ReadOnlyFolder");
    // Eight four-byte fields, 32 bytes in all. The two levels are floats: 0.5 is 0x3F000000,
    // stored as 00 00 00 3F. The length 8 must be given, since without it the string would end at
    // its first zero byte and be empty.
    const std::string settings = le32(2) + le32(3) + std::string("\0\0\0\x3f\0\0\0\x3f", 8) + le32(1) + le32(4) +
                                 le32(4) + le32(4);  // lives 2, damage 3, levels 0.5, last level 1, computers
    // Must come before the folder loses its write permission.
    scratch.put("zorb.cfg", settings);
    std::vector<std::string> prefix;
    if (geteuid() == 0) {
        if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root without setpriv";
        // Root gets its capabilities back when a program is started, but no more than the bounding
        // set allows. Taking these two out makes the permission bits count for the program as they
        // do for an ordinary user.
        prefix = {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search"};
    }
    // This replaces the mode with read and execute for everyone. Execute has to stay, as without
    // it the files in the folder could not be reached at all.
    fs::permissions(scratch.dir(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The longer kLoad run is needed because the settings are read only once the fight's title is
    // entered; a five-frame run could end before that.
    const Outcome o = prog::run_program(scratch.dir(), kLoad, kTimeLimitSeconds, prefix);
    // Write permission returns before the first check that can leave the test, because files
    // cannot be removed from a folder that is not writable.
    fs::permissions(scratch.dir(), fs::perms::owner_all, fs::perm_options::add);

    ASSERT_FALSE(o.timed_out);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("telemurk: cannot open the log file \"__LOG.txt\": Permission denied; running without a log"),
              std::string::npos) << o.err;
    EXPECT_NE(o.err.find("telemurk: cannot save the game's settings to \"zorb.cfg\": Permission denied; the file is "
                         "left as it was"),
              std::string::npos) << o.err;
    // Compared byte for byte, so a save that emptied or partly rewrote the file would show.
    EXPECT_EQ(slurp(scratch.dir() / "zorb.cfg"), settings);
    // rfind from position 0 asks whether the name starts with "zorb.cfg."; the final dot keeps the
    // settings file itself from matching.
    for (const auto& e : fs::directory_iterator(scratch.dir()))
        EXPECT_EQ(e.path().filename().string().rfind("zorb.cfg.", 0), std::string::npos) << e.path();
}

// The case's name becomes the end of the test's name, so it must be unique within its table and
// made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Program, BadInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// A separate prefix lets the replay cases be chosen or left out with a test filter.
INSTANTIATE_TEST_SUITE_P(Replay, BadInput, ::testing::ValuesIn(kReplayCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
