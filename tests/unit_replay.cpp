// The program's side of replays: its header lines checked and read back, and
// the game's settings kept in memory while a replay plays.
#include "support.h"

#include "PR_REPLAY.h"

namespace {

// 64 hex digits spell the 32 bytes of a settings block, the size that settings() below builds.
const std::string kSettingsHex(64, 'a');

// A replay's text with the program's header lines as given, then a seed and
// one input line.
std::string replay_text(const std::vector<std::string>& header_lines)
{
    std::string text = "telemurk-replay 1\n";
    for (const std::string& line : header_lines) text += line + "\n";
    return text + "seed 5\n10 0 - - - -\nend 10\n";
}

// The order matters: the refusal cases replace or remove a line by its index here.
std::vector<std::string> good_header()
{
    return {std::string("program ") + PR_VERSION, "game zorb", "stage 14", "settings " + kSettingsHex};
}

TEST(ReplayHeader, WrittenLinesReadBackAsTheSameSetUp)
{
    // These are 32 raw bytes that merely look like hex digits; the header line carries them as 64
    // digits.
    const std::string settings = "0123456789abcdef0123456789ABCDEF";
    // The cases cover both values of each flag. The block of 32 zero bytes must come back at full
    // length and still count as present, unlike the case without settings.
    const PR_replay_setup_struct cases[] = {
        {true, 14, true, settings},
        {false, 0, false, ""},
        {false, 16, true, std::string(32, '\0')},
    };
    for (const PR_replay_setup_struct& c : cases) {
        SCOPED_TRACE(c.stage);
        FR_replay_struct r{};
        r.seed = 3;
        r.header = PR_replay_header(c);
        FR_replay_struct back{};
        std::string error;
        // The round trip goes through the text form and the header check, so what is written must
        // also be accepted. On failure the test ends before back is read.
        ASSERT_TRUE(FR_parse_replay(FR_replay_text(r), PR_replay_header_check(), &back, &error)) << error;
        const PR_replay_setup_struct got = PR_replay_setup(back);
        EXPECT_EQ(got.game_only, c.game_only);
        EXPECT_EQ(got.stage, c.stage);
        EXPECT_EQ(got.settings_present, c.settings_present);
        EXPECT_EQ(got.settings, c.settings);
        // The version is not part of the set-up struct, so the header pair is checked directly.
        EXPECT_EQ(back.header[0], (std::pair<std::string, std::string>{"program", PR_VERSION}));
    }
}

TEST(ReplayHeader, RefusesLinesThisProgramCannotPlay)
{
    struct Case {
        const char* what;
        size_t line;         // the header line replaced (0-based), or beyond: removed
        std::string text;    // its replacement; empty: the line is removed
        int at;              // the line named
        std::string message;
    };
    const Case cases[] = {
        {"another program version", 0, "program 0.11.9", 2,
         std::string("recorded by telemurk 0.11.9; this is telemurk ") + PR_VERSION},
        {"a game that is neither", 1, "game chess", 3, "game \"chess\" is neither zorb nor show"},
        {"stage 17", 2, "stage 17", 4, "stage \"17\" is not a stage"},
        {"stage with a sign", 2, "stage +1", 4, "stage \"+1\" is not a stage"},
        {"settings too short", 3, "settings " + kSettingsHex.substr(2), 5, "neither none nor 64 hex digits"},
        {"settings not hex", 3, "settings " + std::string(64, 'z'), 5, "neither none nor 64 hex digits"},
        {"no program line", 0, "", 6, "the input begins before a program line"},
        {"no settings line", 3, "", 6, "the input begins before a settings line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> header = good_header();
        if (c.text.empty()) header.erase(header.begin() + static_cast<std::ptrdiff_t>(c.line));
        else header[c.line] = c.text;
        FR_replay_struct r{};
        std::string error;
        ASSERT_FALSE(FR_parse_replay(replay_text(header), PR_replay_header_check(), &r, &error));
        // rfind from position 0 matches at the start or not at all, so the error must begin with
        // the line number.
        EXPECT_EQ(error.rfind("line " + std::to_string(c.at) + ": ", 0), 0u) << error;
        // A part of the message is enough, as some cases give just its ending.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// ---------------------------------------------------------------------------
// The settings during a replay

class ReplaySettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() / ("telemurk_replay_cfg_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "zorb.cfg").string();
        // The global points into path_, so path_ must not change or be destroyed while the global
        // is in use; TearDown puts the literal back first.
        PR_zorb_config_path = path_.c_str();
        // Ends the in-memory mode that a test may have switched on, since that state outlives the
        // fixture.
        PR_zorb_config_on_disk();
        defaults();
    }
    void TearDown() override
    {
        PR_zorb_config_on_disk();
        PR_zorb_config_path = "zorb.cfg";
        std::filesystem::remove_all(dir_);
    }
    // demo_vars is global, so known values are set before each test. They differ from the blocks
    // the tests load, which makes a load visible.
    static void defaults()
    {
        demo_vars.zorb_lives = 3;
        demo_vars.zorb_damage = 4;
        demo_vars.zorb_sfx = demo_vars.zorb_music = 1.0f;
        demo_vars.zorb_last_level = 0;
        demo_vars.zorb_input[0] = 2;
        demo_vars.zorb_input[1] = demo_vars.zorb_input[2] = 4;
    }
    // Builds the 32-byte block: two ints at byte 0, two floats at byte 8 and four ints from byte
    // 16, in the machine's own byte order.
    static std::string settings(int lives, int damage)
    {
        std::string b(32, '\0');
        const int ints[] = {lives, damage};
        const float levels[] = {0.5f, 0.25f};
        const int rest[] = {1, 0, 4, 4};
        memcpy(&b[0], ints, 8);
        memcpy(&b[8], levels, 8);
        memcpy(&b[16], rest, 16);
        return b;
    }
    void write(const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the next load. Earlier content is replaced.
        std::ofstream(path_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read() const
    {
        // A missing file reads as an empty string.
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(ReplaySettings, AReplayReadsItsOwnSettingsThenWhatItSavedAndNeverTheDisk)
{
    const std::string on_disk = settings(5, 5);
    write(on_disk);
    // Memory holds 2 and 1 while the disk holds 5 and 5, so the loaded values show which source
    // was used.
    PR_keep_zorb_config_in_memory(true, settings(2, 1));
    PR_load_zorb_config();
    EXPECT_EQ(demo_vars.zorb_lives, 2);
    EXPECT_EQ(demo_vars.zorb_damage, 1);
    EXPECT_EQ(demo_vars.zorb_input[0], 0);

    demo_vars.zorb_lives = 4;
    PR_save_zorb_config();
    // Sets the lives back to 3, so the 4 expected after the load can come from nowhere but the
    // save.
    defaults();
    PR_load_zorb_config();
    EXPECT_EQ(demo_vars.zorb_lives, 4) << "the save is what the next load reads";
    EXPECT_EQ(read(), on_disk) << "the player's file is left alone";
    // One entry in the directory is zorb.cfg itself; the save has left no second file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator{}), 1);
}

TEST_F(ReplaySettings, AReplayWithoutSettingsPlaysWithTheDefaults)
{
    write(settings(5, 5));
    PR_keep_zorb_config_in_memory(false, "");
    LogCapture capture;
    PR_load_zorb_config();
    // 3 and 4 come from defaults(); falling back on the file would have given 5 and 5.
    EXPECT_EQ(demo_vars.zorb_lives, 3);
    EXPECT_EQ(demo_vars.zorb_damage, 4);
    EXPECT_NE(capture.text().find("Cannot locate zorb.cfg"), std::string::npos);
}

TEST_F(ReplaySettings, ARecordingKeepsTheSettingsAsTheFirstLoadLeftThem)
{
    // Out of range on disk: the load clamps, and the clamped values are what the run used.
    write(settings(9, 2));
    EXPECT_TRUE(PR_zorb_config_first_read().empty()) << "nothing loaded yet";
    PR_load_zorb_config();
    const std::string first = PR_zorb_config_first_read();
    // The 9 lives on disk are clamped to 5, while the damage of 2 is in range and stays.
    EXPECT_EQ(first, settings(5, 2));
    // Valid values that differ from the first ones, so a second load that replaced the kept block
    // would show.
    write(settings(1, 1));
    PR_load_zorb_config();
    EXPECT_EQ(PR_zorb_config_first_read(), first) << "only the first load counts";
}

TEST_F(ReplaySettings, AFirstLoadWithoutAFileIsKeptAsNone)
{
    // SetUp left the directory empty, so this load finds no file.
    PR_load_zorb_config();
    write(settings(1, 1));
    PR_load_zorb_config();
    // Empty is also the answer before any load, so the first load must be remembered as done even
    // though it found nothing; otherwise the second would fill the block in.
    EXPECT_TRUE(PR_zorb_config_first_read().empty())
        << "the run began with the defaults; a replay must too, whatever came later";
}

}  // namespace
