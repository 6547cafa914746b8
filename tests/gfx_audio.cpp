// Audio through the real device (the tests' null sink): music streams and the
// handler, the audio tap on the mixing thread, synthesized sounds in slots.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "gfx_support.h"
#include "support.h"

namespace {

using Clock = std::chrono::steady_clock;

// A 16-bit stereo WAV: a sine on the left, silence on the right.
std::vector<unsigned char> tone_wav(double seconds, double hz, double amplitude)
{
    const int rate = 44100, frames = static_cast<int>(seconds * rate);
    std::vector<unsigned char> b(44 + static_cast<size_t>(frames) * 4);
    auto u32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    auto u16 = [&](size_t at, uint32_t v) {
        b[at] = static_cast<unsigned char>(v);
        b[at + 1] = static_cast<unsigned char>(v >> 8);
    };
    std::memcpy(&b[0], "RIFF", 4);
    u32(4, static_cast<uint32_t>(b.size() - 8));
    std::memcpy(&b[8], "WAVEfmt ", 8);
    u32(16, 16);
    u16(20, 1);
    u16(22, 2);
    u32(24, rate);
    u32(28, rate * 4);
    u16(32, 4);
    u16(34, 16);
    std::memcpy(&b[36], "data", 4);
    u32(40, static_cast<uint32_t>(frames * 4));
    for (int i = 0; i < frames; ++i) {
        const int v = static_cast<int>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
        u16(44 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(static_cast<uint16_t>(v)));
    }
    return b;
}

// A sound server may take a second or so to start pulling from a new device
// (a null sink waking up); timing checks wait until the mixer runs.
std::atomic<int> mixer_calls{0};
void count_mixer_call(void*, unsigned int)
{
    mixer_calls.fetch_add(1);
}
bool wait_for_mixer()
{
    static bool running = false;
    if (running) return true;
    AttachAudioMixedProcessor(count_mixer_call);
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (mixer_calls.load() < 3 && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    DetachAudioMixedProcessor(count_mixer_call);
    running = mixer_calls.load() >= 3;
    return running;
}

class Audio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsAudioDeviceReady()) << "the tests need an audio device (./test starts a null sink)";
        ASSERT_TRUE(wait_for_mixer()) << "the audio device does not pull any audio";
        FR_music_use_raylib();
        FR_init_music();
    }
    void TearDown() override
    {
        for (int slot : used_) {
            if (IsMusicValid(muzak[slot].track)) {
                StopMusicStream(muzak[slot].track);
                UnloadMusicStream(muzak[slot].track);
            }
            muzak[slot].track = Music{};
        }
        FR_init_music();
    }
    // A track in a music slot, as the load queue leaves it.
    void load_tone(int slot, double seconds, bool repeat)
    {
        static std::vector<unsigned char> bytes[FR_MAX_MUSIC];  // streamed from memory: kept alive
        bytes[slot] = tone_wav(seconds, 220.0, 0.5);
        muzak[slot].track = LoadMusicStreamFromMemory(".wav", bytes[slot].data(), static_cast<int>(bytes[slot].size()));
        ASSERT_TRUE(IsMusicValid(muzak[slot].track));
        muzak[slot].loaded = true;
        muzak[slot].repeat = repeat;
        used_.push_back(slot);
    }
    // Frames of the main loop, paced in real time.
    static void run_frames(double seconds, bool (*until)() = nullptr)
    {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            FR_music_handler_by(0.005f);
            PR_sync_audio_tap();
            if (until && until()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::vector<int> used_;
};

TEST_F(Audio, TapCapturesThePlayingTrack)
{
    load_tone(5, 3.0, true);
    for (auto& row : tap_rebuff)
        for (auto& v : row) v.store(0.0f);
    PR_flags.smoothing = 3;
    FR_start_music(5);
    PR_attach_audio_tap(5);
    PR_attach_audio_tap(5);  // once is enough
    run_frames(0.6);
    PR_detach_audio_tap(5);

    // A 220 Hz sine of amplitude 0.5 on the left: the last captured block
    // swings both ways, and the shown row is the mean of the last four blocks
    // (which may cancel, since the blocks start at any phase of the tone).
    float high = -1.0f, low = 1.0f;
    for (int k = 0; k < 361; ++k) {
        high = std::max(high, tap_rebuff[1][k].load());
        low = std::min(low, tap_rebuff[1][k].load());
        const float mean = (tap_rebuff[1][k].load() + tap_rebuff[2][k].load() + tap_rebuff[3][k].load() +
                            tap_rebuff[4][k].load()) * 0.25f;
        EXPECT_NEAR(tap_rebuff[0][k].load(), mean, 1e-6f) << k;
    }
    EXPECT_GT(high, 0.05f);
    EXPECT_LT(low, -0.05f);
    EXPECT_LE(high, 0.51f);
    EXPECT_GE(low, -0.51f);
    float raw_peak = 0.0f;
    for (int k = 0; k < 361; ++k) raw_peak = std::max(raw_peak, std::fabs(tap_rebuff[1][k].load()));
    EXPECT_GT(raw_peak, 0.3f);

    // Detached: the rows keep the last capture.
    const float kept = tap_rebuff[1][7];
    run_frames(0.2);
    EXPECT_EQ(tap_rebuff[1][7].load(), kept);
    PR_flags.smoothing = 0;
}

TEST_F(Audio, NonLoopingTrackStopsNearItsEnd)
{
    load_tone(11, 2.0, false);
    FR_start_music(11);
    // When it stops is the fake-clock music test's business; here the real
    // stream must be stopped along with the slot.
    run_frames(4.0, [] { return muzak[11].state == FR_MUSIC_STOPPED; });
    EXPECT_EQ(muzak[11].state, FR_MUSIC_STOPPED);
    EXPECT_FALSE(IsMusicStreamPlaying(muzak[11].track));
}

TEST_F(Audio, FadeOutPausesTheStream)
{
    load_tone(4, 3.0, true);
    muzak[4].fade_rate = 0.25f;
    FR_rewind_music(4);
    FR_fade_music_in(4);
    run_frames(0.1);
    EXPECT_TRUE(IsMusicStreamPlaying(muzak[4].track));
    FR_fade_music_out(4);
    run_frames(0.1);
    EXPECT_EQ(muzak[4].state, FR_MUSIC_PAUSED);
    EXPECT_FALSE(IsMusicStreamPlaying(muzak[4].track));
    const float held = GetMusicTimePlayed(muzak[4].track);
    run_frames(0.2);
    EXPECT_NEAR(GetMusicTimePlayed(muzak[4].track), held, 0.001f);
}

// --- synthesized sound effects -------------------------------------------------------

class Forms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsAudioDeviceReady());
        home_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() / ("fm_assets_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_ / "sfx");
        std::filesystem::current_path(dir_);
        for (int i : {240, 241, 242}) saved_[i - 240] = sample[i];
    }
    void TearDown() override
    {
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(dir_);
        FM_release_kept_forms();
        for (int i : {240, 241, 242}) {
            if (IsSoundValid(sample[i])) UnloadSound(sample[i]);
            sample[i] = Sound{};
        }
    }
    static void write(const char* name, const unsigned char* bytes, size_t size)
    {
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    std::filesystem::path home_, dir_;
    Sound saved_[3];
};

TEST_F(Forms, LoadAssetsFillsSlotsThatHaveAGoodForm)
{
    LogCapture log;
    unsigned char bytes[FM_FORM_BYTES_102];
    FM_reset_form();
    form.wave_type = 1;
    form.env_decay = 0.5f;  // 0 + 9000 + 25000 + 3 samples
    FM_write_form(bytes);
    write("sfx/240.sfs", bytes, sizeof bytes);
    write("sfx/241.sfs", bytes, 60);  // cut short

    // Slot 241 holds a sound already; a rejected form leaves it there.
    FM_reset_form();
    FM_reset_sample(false);
    sample[241] = FM_export_to_Sound();
    ASSERT_TRUE(IsSoundValid(sample[241]));
    const Sound before = sample[241];

    FM_load_assets();
    ASSERT_TRUE(IsSoundValid(sample[240]));
    // The device may mix at another rate than the form's 44100 Hz.
    const double frames_at_44100 = sample[240].frameCount * 44100.0 / sample[240].stream.sampleRate;
    EXPECT_NEAR(frames_at_44100, 34003.0, 2.0);
    EXPECT_EQ(sample[241].stream.buffer, before.stream.buffer);
    EXPECT_FALSE(IsSoundValid(sample[242]));  // no form, nothing there
    EXPECT_NE(log.text().find("sfx/241.sfs is too short for an FM form of version 102"), std::string::npos);

    FR_play_sfx(240, -1.0f);
    EXPECT_TRUE(IsSoundPlaying(sample[240]));
    StopSound(sample[240]);
}

TEST_F(Forms, AFormReplacedByTheArchiveComesBackWithoutASecondRender)
{
    LogCapture log;
    unsigned char bytes[FM_FORM_BYTES_102];
    FM_reset_form();
    form.env_decay = 0.5f;  // 34003 samples
    FM_write_form(bytes);
    write("sfx/240.sfs", bytes, sizeof bytes);
    write("sfx/241.sfs", bytes, sizeof bytes);
    FM_load_assets();
    ASSERT_TRUE(IsSoundValid(sample[240]));
    ASSERT_TRUE(IsSoundValid(sample[241]));
    const Sound kept_241 = sample[241];
    const Sound first_240 = sample[240];

    // The form files are gone by the second pass: it must not need them.
    std::filesystem::remove_all("sfx");
    // The archive puts a sound of its own in slot 240 (as "game_start.mp3" in slot 10).
    FM_reset_form();
    form.env_decay = 0.1f;
    FM_reset_sample(false);
    sample[240] = FM_export_to_Sound();
    const unsigned int archive_frames = sample[240].frameCount;
    ASSERT_TRUE(IsSoundValid(sample[240]));

    FM_reapply_assets();
    ASSERT_TRUE(IsSoundValid(sample[240]));
    EXPECT_NE(sample[240].frameCount, archive_frames);
    EXPECT_NEAR(sample[240].frameCount * 44100.0 / sample[240].stream.sampleRate, 34003.0, 2.0)
        << "the form's sound is back in its slot";
    EXPECT_EQ(sample[241].stream.buffer, kept_241.stream.buffer) << "a slot the archive left alone is untouched";
    EXPECT_TRUE(log.lines().empty()) << log.text();
    UnloadSound(first_240);  // the stand-in above overwrote it without unloading it

    // The kept waves are freed: a further pass restores nothing.
    const Sound after = sample[240];
    FM_reset_sample(false);
    sample[240] = FM_export_to_Sound();
    FM_reapply_assets();
    EXPECT_NE(sample[240].stream.buffer, after.stream.buffer);
    UnloadSound(after);
}

}  // namespace
