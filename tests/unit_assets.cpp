// The asset registry's queue: which archive entry goes where, in which order,
// for the show and for the fighting game alone; a missing or mismatched archive.
#include "stack_offsets.h"
#include "support.h"

namespace {

struct Row {
    int type;
    int slot;
    const void* target;
    int muzak_slot;
};

Row tex(int slot, const Texture2D& t) { return {FR_LOAD_TEXTURE, slot, &t, 0}; }
Row img(int slot, const Image& i) { return {FR_LOAD_IMAGE, slot, &i, 0}; }
Row fon(int slot, const Font& f) { return {FR_LOAD_FONT, slot, &f, 0}; }
Row mp3(int slot, int s) { return {FR_LOAD_MP3, slot, &sample[s], 0}; }
Row wav(int slot, int s) { return {FR_LOAD_WAVE, slot, &sample[s], 0}; }
Row mus(int slot, int m) { return {FR_LOAD_MUSIC, slot, &muzak[m].track, m}; }

std::vector<Row> show_pictures()
{
    return {img(2, i_intro_font), fon(3, font_7), fon(6, font_5), fon(7, font_6), fon(8, font_8), fon(9, font_11),
            fon(10, font_9), fon(11, font_10), tex(18, t_geo_answers), tex(21, t_brush), tex(22, t_bubble),
            tex(23, t_clouds), tex(24, t_dagon), tex(25, t_desert), tex(26, t_geo_faces), tex(27, t_geo_podium),
            tex(28, t_geo_stage), tex(29, t_geo_title), tex(30, t_grass), tex(34, t_leaves), tex(35, t_load_narrow),
            tex(36, t_load_wide), tex(37, t_logo_01), tex(38, t_meow), tex(39, t_mofo), tex(42, t_glim_band),
            tex(43, t_glim), tex(46, t_pop), tex(47, t_pythagoras), tex(48, t_ray), tex(49, t_vexpo),
            tex(50, t_vexpo_logo), tex(51, t_vx1_logo), tex(52, t_scroll_logo), tex(54, t_shoreline), tex(57, t_soap),
            tex(60, t_summon), tex(61, t_tentacle), tex(62, t_trees), tex(63, t_up), tex(64, t_upinthis),
            tex(65, t_geo_vbar)};
}

std::vector<Row> always_pictures()
{
    return {tex(14, t_16x), tex(15, t_32x), tex(16, t_48x), tex(17, t_64x), tex(31, t_hand), tex(44, t_platform_l),
            tex(45, t_platform_s), tex(55, t_smash_clouds), tex(56, t_smoke), tex(58, t_star), tex(20, t_box_tex),
            tex(40, t_zorb_01), img(12, i_scrolly_font), img(13, i_water), fon(2, font_3), fon(4, font_4),
            fon(5, font_1), tex(53, t_segment), tex(19, t_border), tex(59, t_sucker)};
}

std::vector<Row> show_sounds_and_music()
{
    std::vector<Row> r = {mp3(67, 7), mp3(68, 6), mp3(69, 8), mp3(70, 9), mp3(71, 20), mp3(72, 30), mp3(73, 40),
                          mp3(74, 41), mp3(75, 50), mp3(76, 60), mp3(77, 61)};
    for (int i = 78; i <= 88; ++i) r.push_back(mp3(i, i - 8));
    for (int i = 89; i <= 92; ++i) r.push_back(mp3(i, i + 12));
    for (int i = 94; i <= 99; ++i) r.push_back(mp3(i, i + 17));
    for (int i = 100; i <= 103; ++i) r.push_back(mp3(i, i + 41));
    r.push_back(mp3(104, 10));
    r.push_back(wav(119, 5));
    for (int i = 122; i <= 125; ++i) r.push_back(wav(i, i - 121));
    r.push_back(mus(66, 9));
    r.push_back(mus(105, 1));
    r.push_back(mus(106, 2));
    for (int i = 108; i <= 113; ++i) r.push_back(mus(i, i - 105));
    r.push_back(mus(114, 10));
    r.push_back(mus(115, 11));
    r.push_back(mus(116, 12));
    r.push_back(mus(118, 15));
    return r;
}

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
        PR_archive_path = archive_.c_str();
    }
    void TearDown() override
    {
        PR_close_archive();
        PR_archive_path = "stacker.sll";
        PR_flags.GAME_ONLY = false;
        FR_init_queue();
    }
    void expect_queue(const std::vector<Row>& want, int last)
    {
        EXPECT_EQ(last, static_cast<int>(want.size()) - 1);
        EXPECT_EQ(queue.total_items, static_cast<int>(want.size()));
        for (size_t i = 0; i < want.size() && i < static_cast<size_t>(FR_MAX_QUEUE); ++i) {
            const FR_queue_entry& e = queue.entry[i];
            SCOPED_TRACE("queue entry " + std::to_string(i) + ", archive entry " + std::to_string(want[i].slot));
            EXPECT_TRUE(e.active);
            EXPECT_EQ(e.type, want[i].type);
            EXPECT_EQ(e.stack_slot, want[i].slot);
            EXPECT_EQ(target_of(e), want[i].target);
            if (e.type == FR_LOAD_MUSIC) {
                EXPECT_EQ(e.muzak_slot, want[i].muzak_slot);
            }
        }
        EXPECT_FALSE(queue.entry[want.size()].active);
    }
    std::string archive_ = std::string(TELEMURK_DATA_DIR) + "/stacker.sll";
};

TEST_F(Registry, ShowQueuesEverythingInLoadingOrder)
{
    LogCapture capture;
    PR_flags.GAME_ONLY = false;
    const int last = PR_unstack_assets();
    std::vector<Row> want = show_pictures();
    for (const Row& r : always_pictures()) want.push_back(r);
    for (const Row& r : show_sounds_and_music()) want.push_back(r);
    want.push_back(mus(117, 14));
    expect_queue(want, last);
    EXPECT_NE(stacker_handle, nullptr);
    EXPECT_TRUE(capture.lines().empty()) << "the archive matches its table: " << capture.text();
}

TEST_F(Registry, GameAloneQueuesOnlyWhatTheGameUses)
{
    PR_flags.GAME_ONLY = true;
    const int last = PR_unstack_assets();
    std::vector<Row> want = always_pictures();
    want.push_back(mus(117, 14));
    expect_queue(want, last);
}

TEST_F(Registry, MissingArchiveQueuesNothingAndSaysWhy)
{
    LogCapture capture;
    archive_ = "/nonexistent/telemurk/stacker.sll";
    PR_archive_path = archive_.c_str();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PR_unstack_assets(), -1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(stacker_handle, nullptr);
    EXPECT_FALSE(queue.active);
    EXPECT_EQ(queue.total_items, 0);
    EXPECT_NE(err.find(archive_), std::string::npos) << err;
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("[ ERROR ] : Cannot open the asset archive " + archive_, 0), 0u) << lines[0];
}

TEST_F(Registry, ArchiveOfTheWrongLengthIsReportedOnce)
{
    LogCapture capture;
    archive_ = (std::filesystem::temp_directory_path() / ("telemurk_short_" + std::to_string(::getpid()) + ".sll")).string();
    std::ofstream(archive_) << "far too short";
    PR_archive_path = archive_.c_str();
    PR_flags.GAME_ONLY = true;
    EXPECT_GT(PR_unstack_assets(), 0) << "the entries are still queued; those the file lacks fail one by one";
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("holds 13 bytes but the program was built for " + std::to_string(stack_offsets[126])),
              std::string::npos)
        << lines[0];
    std::filesystem::remove(archive_);
}

}  // namespace
