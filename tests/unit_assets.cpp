// The asset registry's queue: which archive entry goes where, in which order,
// for the show and for the fighting game alone; a missing or mismatched archive.
#include "stack_catalogue.h"
#include "stack_offsets.h"
#include "support.h"

namespace {

// Checks the loading queue that PR_unstack_assets builds, comparing it entry by entry with lists
// written out here. Each list row pairs an archive entry with the global object it must be loaded
// into, and the lists are joined in loading order: the show's pictures, those loaded in both
// modes, sounds and music, then the fight's track. The fixture empties the global queue, points
// the program at the built archive and undoes both afterwards. Further tests hold the voice lines
// against the generator's table and try an absent and a truncated archive.
struct Row {
    // One of the FR_LOAD_ kinds; it also decides which pointer of the queue entry is compared.
    int type;
    // Index of the archive entry, also used to look up its file name in stack_manifest for failure
    // messages. It is not the sample or music slot.
    int slot;
    // Address of the destination, untyped so that one field serves textures, images, fonts, sounds
    // and music. It is compared, never followed.
    const void* target;
    // Meaningful for music rows; the others hold 0 and it is not compared for them.
    int muzak_slot;
};

// The object comes in by reference so that its address is that of the global itself; a parameter
// passed by value would give the address of a temporary copy.
Row tex(int slot, const Texture2D& t) { return {FR_LOAD_TEXTURE, slot, &t, 0}; }
Row img(int slot, const Image& i) { return {FR_LOAD_IMAGE, slot, &i, 0}; }
Row fon(int slot, const Font& f) { return {FR_LOAD_FONT, slot, &f, 0}; }
// The second number picks the element of sample that receives the sound and has no fixed relation
// to the archive index.
Row mp3(int slot, int s) { return {FR_LOAD_MP3, slot, &sample[s], 0}; }
Row wav(int slot, int s) { return {FR_LOAD_WAVE, slot, &sample[s], 0}; }
// The music number is used twice: to find the track inside muzak and as the slot number the queue
// entry must carry.
Row mus(int slot, int m) { return {FR_LOAD_MUSIC, slot, &muzak[m].track, m}; }

// Pictures loaded for the show but not for the game alone. The order counts, because the queue is
// compared position by position.
std::vector<Row> show_pictures()
{
    return {img(STACK_5X_TV, i_intro_font),       fon(STACK_7X_BUCK, font_7),
            fon(STACK_C_FONT, font_5),            fon(STACK_C_FONT2, font_6),
            fon(STACK_F_5X7_LCD, font_8),         fon(STACK_F_SCROLLY, font_11),
            fon(STACK_F_TV_01, font_9),           fon(STACK_F_TV_02, font_10),
            tex(STACK_T_ANSWERS, t_geo_answers),  tex(STACK_T_BRUSH, t_brush),
            tex(STACK_T_BUBBLE, t_bubble),        tex(STACK_T_CLOUDS, t_clouds),
            tex(STACK_T_DAGON, t_dagon),          tex(STACK_T_DESERT, t_desert),
            tex(STACK_T_FACES, t_geo_faces),      tex(STACK_T_GEO_PODIUM, t_geo_podium),
            tex(STACK_T_GEO_STAGE, t_geo_stage),  tex(STACK_T_GEO_TITLE, t_geo_title),
            tex(STACK_T_GRASS, t_grass),          tex(STACK_T_LEAVES, t_leaves),
            tex(STACK_T_LOAD_NARROW, t_load_narrow), tex(STACK_T_LOAD_WIDE, t_load_wide),
            tex(STACK_T_LOGO_01, t_logo_01),      tex(STACK_T_MEOW, t_meow),
            tex(STACK_T_MOFO, t_mofo),            tex(STACK_T_GLIM_BAND, t_glim_band),
            tex(STACK_T_GLIM_RETRO, t_glim),      tex(STACK_T_POP, t_pop),
            tex(STACK_T_PYTHAGORAS, t_pythagoras), tex(STACK_T_RAY, t_ray),
            tex(STACK_T_VEXPO, t_vexpo),          tex(STACK_T_VEXPO_LOGO, t_vexpo_logo),
            tex(STACK_T_VX1_LOGO, t_vx1_logo),    tex(STACK_T_SCROLL_LOGO, t_scroll_logo),
            tex(STACK_T_SHORELINE, t_shoreline),  tex(STACK_T_SOAP, t_soap),
            tex(STACK_T_SUMMON, t_summon),        tex(STACK_T_TENTACLE, t_tentacle),
            tex(STACK_T_TREES, t_trees),          tex(STACK_T_UP, t_up),
            tex(STACK_T_UPINTHIS, t_upinthis),    tex(STACK_T_VBAR, t_geo_vbar)};
}

std::vector<Row> always_pictures()
{
    // STACK_5X_TV is loaded here as font_3, and the show's own list loads the same entry as an
    // image. One archive entry may therefore stand in the queue twice with different kinds.
    return {tex(STACK_T_16X, t_16x),           tex(STACK_T_32X, t_32x),
            tex(STACK_T_48X, t_48x),           tex(STACK_T_64X, t_64x),
            tex(STACK_T_HAND, t_hand),         tex(STACK_T_PLATFORM_L, t_platform_l),
            tex(STACK_T_PLATFORM_S, t_platform_s), tex(STACK_T_SMASH_CLOUDS2, t_smash_clouds),
            tex(STACK_T_SMOKE, t_smoke),       tex(STACK_T_STAR, t_star),
            tex(STACK_T_BOX_TEX, t_box_tex),   tex(STACK_T_ZORB_01, t_zorb_01),
            img(STACK_I_SCROLLY_FONT, i_scrolly_font), img(STACK_I_WATER, i_water),
            fon(STACK_5X_TV, font_3),          fon(STACK_16X_45_ANGLE, font_4),
            fon(STACK_16X_BOBBLE, font_1),     tex(STACK_T_SEGMENT, t_segment),
            tex(STACK_T_BORDER, t_border),     tex(STACK_T_SUCKER, t_sucker)};
}

// Dialog of stages 2 to 8 counts from the stage's ten, so 07_01 goes to sample 70 and 07_10 to 79;
// from stage 10 on the last digit is the line's number, so 10_01 goes to 101. Music 14 is absent
// because both modes load it, and the tests append it themselves.
std::vector<Row> show_sounds_and_music()
{
    return {mp3(STACK_BUBBLE_POP, 7),     mp3(STACK_BUBBLES, 6),        mp3(STACK_CART_INSERT, 8),
            mp3(STACK_CONSOLE_SWITCH_ON, 9), mp3(STACK_DIALOG_02_01, 20), mp3(STACK_DIALOG_03_01, 30),
            mp3(STACK_DIALOG_04_01, 40),  mp3(STACK_DIALOG_04_02, 41),  mp3(STACK_DIALOG_05_01, 50),
            mp3(STACK_DIALOG_06_01, 60),  mp3(STACK_DIALOG_06_02, 61),  mp3(STACK_DIALOG_07_01, 70),
            mp3(STACK_DIALOG_07_02, 71),  mp3(STACK_DIALOG_07_03, 72),  mp3(STACK_DIALOG_07_04, 73),
            mp3(STACK_DIALOG_07_05, 74),  mp3(STACK_DIALOG_07_06, 75),  mp3(STACK_DIALOG_07_07, 76),
            mp3(STACK_DIALOG_07_08, 77),  mp3(STACK_DIALOG_07_09, 78),  mp3(STACK_DIALOG_07_10, 79),
            mp3(STACK_DIALOG_08_01, 80),  mp3(STACK_DIALOG_10_01, 101), mp3(STACK_DIALOG_10_02, 102),
            mp3(STACK_DIALOG_10_03, 103), mp3(STACK_DIALOG_10_04, 104), mp3(STACK_DIALOG_11_01, 111),
            mp3(STACK_DIALOG_11_02, 112), mp3(STACK_DIALOG_11_03, 113), mp3(STACK_DIALOG_11_04, 114),
            mp3(STACK_DIALOG_11_05, 115), mp3(STACK_DIALOG_11_06, 116), mp3(STACK_DIALOG_14_01, 141),
            mp3(STACK_DIALOG_14_02, 142), mp3(STACK_DIALOG_14_03, 143), mp3(STACK_DIALOG_14_04, 144),
            mp3(STACK_GAME_START, 10),    wav(STACK_POP_UP_TENTACLE, 5), wav(STACK_INTRO_1, 1),
            wav(STACK_INTRO_2, 2),        wav(STACK_INTRO_3, 3),        wav(STACK_INTRO_4, 4),
            mus(STACK_TEST_TONE, 9),      mus(STACK_MUSIC_01_01, 1),    mus(STACK_MUSIC_02_01, 2),
            mus(STACK_MUSIC_03_01, 3),    mus(STACK_MUSIC_04_01, 4),    mus(STACK_MUSIC_05_01, 5),
            mus(STACK_MUSIC_06_01, 6),    mus(STACK_MUSIC_07_01, 7),    mus(STACK_MUSIC_08_01, 8),
            mus(STACK_MUSIC_10_01, 10),   mus(STACK_MUSIC_11_01, 11),   mus(STACK_MUSIC_12_01, 12),
            mus(STACK_MUSIC_15_01, 15)};
}

// Picks the pointer that belongs to the entry's kind. MP3 and wave sounds share _snd, so both fall
// to the default.
const void* target_of(const FR_queue_entry& e)
{
    switch (e.type) {
    case FR_LOAD_TEXTURE: return e._tex;
    case FR_LOAD_IMAGE: return e._img;
    case FR_LOAD_FONT: return e._fon;
    case FR_LOAD_MUSIC: return e._mus;
    default: return e._snd;
    }
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        FR_init_queue();
        // The program receives a pointer into archive_'s buffer, not a copy made here. A test that
        // assigns a new name to archive_ has to set this pointer again.
        PR_archive_path = archive_.c_str();
    }
    void TearDown() override
    {
        PR_close_archive();
        // Without this the pointer would refer to the fixture's string after the fixture is gone.
        PR_archive_path = "stacker.sll";
        // The flag is global, so a test that sets it would otherwise change the queue seen by the
        // next one.
        PR_flags.GAME_ONLY = false;
        FR_init_queue();
    }
    // Compares the queue with the wanted rows. The last argument is what PR_unstack_assets
    // returned, the index of the final entry, so it is one less than the number of rows.
    void expect_queue(const std::vector<Row>& want, int last)
    {
        EXPECT_EQ(last, static_cast<int>(want.size()) - 1);
        EXPECT_EQ(queue.total_items, static_cast<int>(want.size()));
        for (size_t i = 0; i < want.size() && i < static_cast<size_t>(FR_MAX_QUEUE); ++i) {
            const FR_queue_entry& e = queue.entry[i];
            SCOPED_TRACE("queue entry " + std::to_string(i) + ", archive entry " + stack_manifest[want[i].slot]);
            EXPECT_TRUE(e.active);
            EXPECT_EQ(e.type, want[i].type);
            EXPECT_EQ(e.stack_slot, want[i].slot);
            EXPECT_EQ(target_of(e), want[i].target);
            if (e.type == FR_LOAD_MUSIC) {
                EXPECT_EQ(e.muzak_slot, want[i].muzak_slot);
            }
        }
        // The place after the final row must be unused, which catches a surplus entry even if the
        // count were right.
        EXPECT_FALSE(queue.entry[want.size()].active);
    }
    std::string archive_ = std::string(TELEMURK_DATA_DIR) + "/stacker.sll";
};

TEST_F(Registry, ShowQueuesEverythingInLoadingOrder)
{
    LogCapture capture;
    PR_flags.GAME_ONLY = false;
    // The expected rows below are joined in the order in which this call must queue them.
    const int last = PR_unstack_assets();
    std::vector<Row> want = show_pictures();
    for (const Row& r : always_pictures()) want.push_back(r);
    for (const Row& r : show_sounds_and_music()) want.push_back(r);
    want.push_back(mus(STACK_MUSIC_14_01, 14));
    expect_queue(want, last);
    // The archive stays open after queuing.
    EXPECT_NE(stacker_handle, nullptr);
    EXPECT_TRUE(capture.lines().empty()) << "the archive matches its table: " << capture.text();
}

// The generator voices each line for the slot its cue plays; the registry must
// load it into that slot, and load no line the generator leaves without one.
TEST_F(Registry, VoiceLinesGoIntoTheSlotsTheGeneratorMadeThemFor)
{
    PR_flags.GAME_ONLY = false;
    PR_unstack_assets();
    for (const StackVoiceLine& line : stack_voice_lines) {
        SCOPED_TRACE(stack_manifest[line.entry]);
        // Collects each job for the line and does not stop at the first, so a line queued twice
        // fails the size check below.
        std::vector<const FR_queue_entry*> jobs;
        for (int i = 0; i < queue.total_items && i < FR_MAX_QUEUE; ++i)
            if (queue.entry[i].stack_slot == line.entry) jobs.push_back(&queue.entry[i]);
        // A negative slot marks a line that the generator made for no sound slot; such a line must
        // not be queued at all.
        if (line.sample_slot < 0) {
            EXPECT_TRUE(jobs.empty()) << "a line with no sound slot is loaded";
            continue;
        }
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0]->type, FR_LOAD_MP3);
        EXPECT_EQ(jobs[0]->_snd, &sample[line.sample_slot]) << "the generator made it for sample[" << line.sample_slot << "]";
    }
}

TEST_F(Registry, GameAloneQueuesOnlyWhatTheGameUses)
{
    PR_flags.GAME_ONLY = true;
    const int last = PR_unstack_assets();
    std::vector<Row> want = always_pictures();
    // The fight's music is the one track loaded in this mode, and it closes the queue here just as
    // it does in the show.
    want.push_back(mus(STACK_MUSIC_14_01, 14));
    expect_queue(want, last);
}

TEST_F(Registry, MissingArchiveQueuesNothingAndSaysWhy)
{
    LogCapture capture;
    archive_ = "/nonexistent/telemurk/stacker.sll";
    // Set again because the assignment above may have moved the string's buffer.
    PR_archive_path = archive_.c_str();
    ::testing::internal::CaptureStderr();
    // -1 fits the rule that the result is the index of the last entry: with nothing queued there
    // is none.
    EXPECT_EQ(PR_unstack_assets(), -1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(stacker_handle, nullptr);
    EXPECT_FALSE(queue.active);
    EXPECT_EQ(queue.total_items, 0);
    EXPECT_NE(err.find(archive_), std::string::npos) << err;
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // line begins with the text and lets the system's reason follow.
    EXPECT_EQ(lines[0].rfind("[ ERROR ] : Cannot open the asset archive " + archive_, 0), 0u) << lines[0];
}

TEST_F(Registry, ArchiveOfTheWrongLengthIsReportedOnce)
{
    LogCapture capture;
    // The process number keeps test runs going on at the same time from sharing the file.
    archive_ = (std::filesystem::temp_directory_path() / ("telemurk_short_" + std::to_string(::getpid()) + ".sll")).string();
    // The temporary stream closes at the end of this statement, so all 13 bytes are in the file
    // before the program opens it.
    std::ofstream(archive_) << "far too short";
    PR_archive_path = archive_.c_str();
    PR_flags.GAME_ONLY = true;
    EXPECT_GT(PR_unstack_assets(), 0) << "the entries are still queued; those the file lacks fail one by one";
    const auto lines = capture.lines();
    // One line for the whole archive, however many entries lie beyond its end.
    ASSERT_EQ(lines.size(), 1u);
    // The last element of the offset table is the end of the last entry, and so the length the
    // program expects.
    EXPECT_NE(lines[0].find("holds 13 bytes but the program was built for " + std::to_string(stack_offsets[STACK_ENTRIES])),
              std::string::npos)
        << lines[0];
    std::filesystem::remove(archive_);
}

}  // namespace
