// Music slots, sound effects and the audio tap, without an audio device: the
// music handler runs over simulated streams stepped by an injected frame clock.
#include <cstring>

#include "support.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A stream as raylib plays one: it loops at its end, a pause holds its place.
struct FakeStream {
    bool playing = false, paused = false;
    float pos = 0.0f, length = 10.0f;
    float volume = 1.0f;
    float volume_at_last_play = -1.0f;
    int plays = 0, stops = 0, pauses = 0, updates = 0;
};
FakeStream streams[FR_MAX_MUSIC];

const FR_music_driver_struct fake_driver = {
    [](int s) {
        streams[s].playing = true;
        streams[s].paused = false;
        streams[s].volume_at_last_play = streams[s].volume;
        streams[s].plays++;
    },
    [](int s) {
        streams[s].playing = false;
        streams[s].pos = 0.0f;
        streams[s].stops++;
    },
    [](int s) {
        streams[s].paused = true;
        streams[s].pauses++;
    },
    [](int s, float seconds) {
        FakeStream& f = streams[s];
        f.updates++;
        if (!f.playing || f.paused) return;
        f.pos += seconds;
        if (f.pos >= f.length) f.pos -= f.length;
    },
    [](int s) { streams[s].pos = 0.0f; },
    [](int s, float v) { streams[s].volume = v; },
    [](int s) { return streams[s].playing && !streams[s].paused; },
    [](int s) { return streams[s].pos; },
    [](int s) { return streams[s].length; },
};

class Music : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (FakeStream& f : streams) f = FakeStream{};
        FR_music_driver = fake_driver;
        FR_init_music();
        for (int i = 0; i < FR_MAX_MUSIC; ++i) muzak[i].loaded = true;
    }
    void TearDown() override { FR_music_use_raylib(); }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) FR_music_handler_by(FRAME);
    }
    LogCapture log_;
};

TEST_F(Music, InitialSlots)
{
    FR_init_music();
    for (const music_struct& m : muzak) {
        EXPECT_EQ(m.state, 0);
        EXPECT_TRUE(m.repeat);
        EXPECT_FALSE(m.loaded);
        EXPECT_EQ(m.volume, 1.0f);
        EXPECT_EQ(m.max_volume, 1.0f);
        EXPECT_EQ(m.fade_rate, 0.01f);
        EXPECT_EQ(m.pitch, 1.0f);
    }
}

TEST_F(Music, FadeInRisesForAHundredFramesThenPlays)
{
    muzak[3].max_volume = 0.5f;
    FR_fade_music_in(3);
    EXPECT_EQ(muzak[3].state, FR_MUSIC_FADING_IN);
    EXPECT_EQ(streams[3].volume_at_last_play, 0.0f);
    frames(1);
    EXPECT_NEAR(streams[3].volume, 0.005f, 1e-6f);
    frames(98);
    EXPECT_EQ(muzak[3].state, FR_MUSIC_FADING_IN);
    EXPECT_NEAR(muzak[3].volume, 0.99f, 1e-4f);
    // 0.01 a frame, rounded to a float each time: full level on the 100th or
    // 101st frame, never beyond it.
    frames(2);
    EXPECT_EQ(muzak[3].state, FR_MUSIC_PLAYING);
    EXPECT_EQ(muzak[3].volume, 1.0f);
    EXPECT_EQ(streams[3].volume, 0.5f);
    EXPECT_NEAR(streams[3].pos, 101 * FRAME, 1e-3f);  // fed every frame
    // The fade-in rate is fixed whatever fade_rate says.
    muzak[4].fade_rate = 0.5f;
    FR_fade_music_in(4);
    frames(50);
    EXPECT_NEAR(muzak[4].volume, 0.5f, 1e-4f);
}

TEST_F(Music, FadeOutPausesThenResumeRisesAgain)
{
    muzak[7].max_volume = 0.25f;
    muzak[7].fade_rate = 0.25f;
    FR_start_music(7);
    EXPECT_EQ(streams[7].volume_at_last_play, 0.25f);
    frames(30);
    FR_fade_music_out(7);
    frames(3);
    EXPECT_EQ(muzak[7].state, FR_MUSIC_FADING_OUT);
    EXPECT_NEAR(muzak[7].volume, 0.25f, 1e-6f);
    frames(1);  // the fourth frame reaches silence
    EXPECT_EQ(muzak[7].state, FR_MUSIC_PAUSED);
    EXPECT_EQ(muzak[7].volume, 0.0f);
    EXPECT_EQ(streams[7].volume, 0.0f);
    frames(1);
    EXPECT_EQ(streams[7].pauses, 1);
    const float held = streams[7].pos;
    frames(60);
    EXPECT_EQ(streams[7].pos, held);  // kept at its place
    EXPECT_EQ(streams[7].pauses, 1);

    FR_resume_music(7);
    frames(1);
    EXPECT_TRUE(streams[7].playing && !streams[7].paused);
    EXPECT_EQ(streams[7].volume_at_last_play, 0.0025f);
    EXPECT_GT(streams[7].pos, held);
    frames(100);
    EXPECT_EQ(muzak[7].state, FR_MUSIC_PLAYING);
}

TEST_F(Music, RewindPlaysFromTheStart)
{
    FR_start_music(2);
    frames(120);
    EXPECT_NEAR(streams[2].pos, 2.0f, 1e-3f);
    FR_start_music(2);  // start does not rewind
    EXPECT_NEAR(streams[2].pos, 2.0f, 1e-3f);
    muzak[2].state = FR_MUSIC_PAUSED;
    FR_rewind_music(2);
    EXPECT_EQ(streams[2].pos, 0.0f);
    EXPECT_EQ(muzak[2].state, FR_MUSIC_PLAYING);
    EXPECT_TRUE(streams[2].playing);
}

TEST_F(Music, RewindThenFadeInStartsFromSilence)
{
    FR_start_music(9);
    frames(200);
    FR_rewind_music(9);
    FR_fade_music_in(9);
    // Before the next frame's handler runs, the stream already plays silently.
    EXPECT_EQ(streams[9].volume, 0.0f);
    EXPECT_EQ(streams[9].volume_at_last_play, 0.0f);
    EXPECT_EQ(streams[9].pos, 0.0f);
    frames(1);
    EXPECT_NEAR(streams[9].volume, 0.01f, 1e-6f);
}

TEST_F(Music, NonLoopingTrackStopsAtNinetyEightAndAHalfPercent)
{
    streams[10].length = 2.0f;
    muzak[10].repeat = false;
    streams[11].length = 2.0f;  // slot 11 loops
    FR_start_music(10);
    FR_start_music(11);
    int frame = 0;
    float last_pos = 0.0f;
    while (muzak[10].state == FR_MUSIC_PLAYING && frame < 600) {
        last_pos = streams[10].pos;
        frames(1);
        ++frame;
    }
    ASSERT_EQ(muzak[10].state, FR_MUSIC_STOPPED);
    EXPECT_LT(last_pos / 2.0f, 0.985f);  // not a frame early
    EXPECT_EQ(frame, 119);               // 119 / 60 s = 0.9917 of 2 s
    EXPECT_FALSE(streams[10].playing);
    EXPECT_EQ(muzak[11].state, FR_MUSIC_PLAYING);
    frames(60);
    EXPECT_TRUE(streams[11].playing);  // past its end and round again
    EXPECT_EQ(streams[10].plays, 1);   // a stopped track stays stopped

    // While fading in the test is not made.
    muzak[12].repeat = false;
    streams[12].length = 2.0f;
    streams[12].pos = 1.99f;
    FR_fade_music_in(12);
    frames(1);
    EXPECT_EQ(muzak[12].state, FR_MUSIC_FADING_IN);
    EXPECT_TRUE(streams[12].playing);
}

TEST_F(Music, FadeAllMusicLeavesTracksStillFadingIn)
{
    FR_start_music(1);
    FR_fade_music_in(2);
    muzak[3].state = FR_MUSIC_PAUSED;
    frames(10);
    FR_fade_all_music();
    EXPECT_EQ(muzak[1].state, FR_MUSIC_FADING_OUT);
    EXPECT_EQ(muzak[2].state, FR_MUSIC_FADING_IN);
    EXPECT_EQ(muzak[3].state, FR_MUSIC_PAUSED);
    frames(91);
    EXPECT_EQ(muzak[2].state, FR_MUSIC_PLAYING);  // kept rising, plays on
}

TEST_F(Music, HandlerSkipsUnloadedSlotsAndIdleStates)
{
    muzak[5].loaded = false;
    muzak[5].state = FR_MUSIC_FADING_IN;
    muzak[5].volume = 0.5f;
    muzak[6].state = 1;
    muzak[8].state = 7;
    frames(5);
    EXPECT_EQ(muzak[5].volume, 0.5f);
    EXPECT_EQ(streams[5].updates, 0);
    EXPECT_EQ(streams[6].updates + streams[6].plays, 0);
    EXPECT_EQ(streams[8].updates + streams[8].plays, 0);
    // A stopped slot whose stream still plays is stopped.
    streams[4].playing = true;
    frames(1);
    EXPECT_FALSE(streams[4].playing);
}

TEST_F(Music, BadSlotsAreLoggedAndIgnored)
{
    struct Call {
        const char* name;
        void (*fn)(int);
    };
    const Call calls[] = {{"FR_start_music", FR_start_music},       {"FR_rewind_music", FR_rewind_music},
                          {"FR_fade_music_in", FR_fade_music_in},   {"FR_resume_music", FR_resume_music},
                          {"FR_fade_music_out", FR_fade_music_out}};
    for (const Call& c : calls) {
        for (int slot : {-1, 32}) {
            c.fn(slot);
            const std::string line =
                std::string("[ ERROR ] : Invalid track provided to ") + c.name + "  track = " + std::to_string(slot);
            EXPECT_EQ(log_.lines().back(), line);
        }
    }
    for (const music_struct& m : muzak) EXPECT_EQ(m.state, 0);
}

TEST(MusicOnRaylib, StreamsThatDidNotLoadAreLeftAlone)
{
    // The load queue marks a slot loaded before its stream loads; raylib
    // would dereference the missing stream when seeking it.
    LogCapture log;
    FR_music_use_raylib();
    FR_init_music();
    muzak[6].loaded = true;
    FR_rewind_music(6);
    FR_fade_music_in(6);
    for (int i = 0; i < 120; ++i) FR_music_handler_by(FRAME);
    EXPECT_EQ(muzak[6].state, FR_MUSIC_PLAYING);  // the state machine runs on
    muzak[6].repeat = false;
    FR_fade_music_out(6);
    for (int i = 0; i < 120; ++i) FR_music_handler_by(FRAME);
    EXPECT_EQ(muzak[6].state, FR_MUSIC_PAUSED);
    FR_init_music();
}

// --- sound effects and the fighting game's levels --------------------------------

TEST(Sfx, PitchRuleAndBadSlots)
{
    LogCapture log;
    EXPECT_EQ(FR_sfx_pitch(1.0f), 1.0f);
    EXPECT_EQ(FR_sfx_pitch(0.5f), 0.5f);
    float low = 2.0f, high = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float p = FR_sfx_pitch(-1.0f);
        low = std::min(low, p);
        high = std::max(high, p);
    }
    EXPECT_GE(low, 0.8f);
    EXPECT_LT(low, 0.82f);
    EXPECT_LT(high, 1.2f);
    EXPECT_GT(high, 1.18f);

    FR_play_sfx(256, 1.0f);
    EXPECT_EQ(log.lines().back(), "[ TRAP ] : FR_play_sfx called to play SFX from invalid slot. Slot = 256");
    FR_play_sfx(-1, 1.0f);
    EXPECT_EQ(log.lines().back(), "[ TRAP ] : FR_play_sfx called to play SFX from invalid slot. Slot = -1");
    FR_play_sfx(100, -1.0f);  // an empty slot: nothing to play, nothing logged
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(Sfx, ZorbLevelsSetTheFightMusic)
{
    FR_init_music();
    PR_set_zorb_sound_levels(0.6f, 0.8f);
    EXPECT_FLOAT_EQ(muzak[14].max_volume, 0.2f);
    EXPECT_EQ(muzak[14].fade_rate, 0.005f);
    EXPECT_EQ(muzak[13].max_volume, 1.0f);
}

// --- the audio tap ----------------------------------------------------------------

class Tap : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto& row : tap_rebuff)
            for (auto& v : row) v.store(0.0f);
        demo_vars.scrolly_update = 0;
        set_mode(0);
    }
    void TearDown() override { set_mode(0); }
    static void set_mode(int mode)
    {
        PR_flags.smoothing = mode;
        PR_sync_audio_tap();
    }
    // A block of frames with the left channel at left and the right at -left.
    static void block(float left, unsigned int frames = 256)
    {
        std::vector<float> b(2 * frames);
        for (unsigned int k = 0; k < frames; ++k) {
            b[2 * k] = left;
            b[2 * k + 1] = -left;
        }
        const std::vector<float> before = b;
        AudioProcessEffectLPF(b.data(), frames);
        EXPECT_EQ(b, before);  // the tap never changes what is played
    }
    static float shown(int k) { return tap_rebuff[0][k]; }
};

TEST_F(Tap, CapturesEverySecondBlockRaw)
{
    block(0.5f);
    EXPECT_EQ(shown(0), 0.0f);  // skipped
    block(0.7f);
    EXPECT_EQ(shown(0), 0.7f);
    EXPECT_EQ(shown(255), 0.7f);
    EXPECT_EQ(shown(256), 0.0f);  // beyond the block: as it was
    block(0.9f);
    EXPECT_EQ(shown(0), 0.7f);
    block(-0.3f, 128);
    EXPECT_EQ(shown(0), -0.3f);
    EXPECT_EQ(shown(200), 0.7f);  // a shorter block keeps the older values
    EXPECT_EQ(tap_rebuff[1][0].load(), -0.3f);
    EXPECT_EQ(tap_rebuff[2][0].load(), 0.7f);
}

TEST_F(Tap, SmoothingModesAverageTheLastCapturedBlocks)
{
    // Mode 3: a step from silence to 1.0 shows a quarter more each capture.
    set_mode(3);
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float e : expected) {
        block(1.0f);  // skipped
        block(1.0f);
        EXPECT_FLOAT_EQ(shown(10), e);
    }

    // The history is kept in every mode, so switching takes effect at once.
    set_mode(0);
    block(0.0f);
    block(0.3f);
    block(0.0f);
    block(0.6f);
    EXPECT_FLOAT_EQ(shown(0), 0.6f);
    set_mode(1);
    block(0.0f);
    block(0.9f);
    EXPECT_FLOAT_EQ(shown(0), (0.9f + 0.6f) * 0.5f);
    set_mode(2);
    block(0.0f);
    block(0.0f);
    EXPECT_FLOAT_EQ(shown(0), (0.9f + 0.0f + 0.6f) / 3.0f);
    set_mode(9);  // any other mode is raw
    block(0.0f);
    block(0.4f);
    EXPECT_FLOAT_EQ(shown(0), 0.4f);
    EXPECT_FLOAT_EQ(tap_rebuff[4][0].load(), 0.6f);
}

TEST_F(Tap, BlocksLongerThanTheRowAreClamped)
{
    block(0.0f, 40000);
    block(0.8f, 40000);
    EXPECT_EQ(shown(PR_TAP_LENGTH - 1), 0.8f);
}

TEST_F(Tap, AttachingToMusicThatDidNotLoadDoesNothing)
{
    LogCapture log;
    FR_init_music();
    muzak[5].loaded = true;  // queued, but the stream failed to load
    muzak[5].track = ::Music{};
    PR_attach_audio_tap(5);
    PR_detach_audio_tap(5);
    muzak[6].loaded = false;
    PR_attach_audio_tap(6);
    PR_attach_audio_tap(32);
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[ WARNING ] : PR_attach_audio_tap: music slot 5 holds no stream");
    EXPECT_EQ(lines[3], "[ ERROR ] : Slot OOB in call to PR_attach_audio_tap. Slot = 32");
    FR_init_music();
}

}  // namespace
