// The offline mixer a video's sound is made with: what it sums, how it moves
// through its sources, the music handler driving it, the audio tap fed from
// it, and the encoder's command line. No window, no audio device, no ffmpeg.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "support.h"

namespace {

// The gain every voice gets in the middle of the field. The expected outputs below are source
// values times this.
constexpr float LEVEL = FR_MIX_CENTRE_LEVEL;

// count frames of `channels` channels, sample i of channel c = f(i, c).
template <class F>
FR_pcm_ref make_pcm(int64_t count, int channels, int rate, F f)
{
    // Samples are interleaved: channel c of frame i sits at i * channels + c.
    std::vector<float> s(static_cast<size_t>(count * channels));
    for (int64_t i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c) s[static_cast<size_t>(i * channels + c)] = f(i, c);
    return FR_pcm_from_samples(std::move(s), channels, rate);
}

std::vector<float> mix(int frames)
{
    // The output is stereo, so there are two floats per frame. The fill value is one no test
    // expects, so a sample the mixer fails to write shows up. Calls follow on from each other:
    // each starts where the last one stopped.
    std::vector<float> out(2 * static_cast<size_t>(frames), -99.0f);
    FR_mix(out.data(), frames);
    return out;
}

// Every test runs on a reset mixer with the music handler pointed at it. TearDown gives the
// handler back to raylib and sets the music up afresh, so tests elsewhere do not inherit tracks or
// the driver.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override
    {
        FR_mixer_reset(true);
        FR_init_music();
        FR_music_driver = FR_mixer_music_driver;
    }
    void TearDown() override
    {
        FR_mixer_reset(false);
        FR_music_use_raylib();
        FR_init_music();
    }
};

TEST(MixerClock, EveryVideoFrameGetsItsWholeShareOfSamples)
{
    // 48000 / 60 is whole: every frame gets 800, and no frame ever gets a fraction.
    for (int64_t n : {0L, 1L, 59L, 60L, 216000L, 100000000L}) EXPECT_EQ(FR_mix_frames_for(n), 800) << n;
    // Summed over any run of frames, the count is exactly the elapsed time's.
    int64_t total = 0;
    // 3600 frames are one minute at 60 a second: 3600 * 800 = 2880000 samples, the same as 3600 *
    // 48000 / 60.
    for (int64_t n = 0; n < 3600; ++n) total += FR_mix_frames_for(n);
    EXPECT_EQ(total, 3600 * FR_MIX_RATE / FR_MIX_FRAME_RATE);
}

TEST_F(Mixer, VoicesSumAtTheirVolumesInTheMiddleOfTheField)
{
    FR_mixer_set_sound(20, make_pcm(4000, 1, FR_MIX_RATE, [](int64_t, int) { return 0.5f; }));
    // Opposite signs on the two channels show that left and right are kept apart. At half volume
    // they add 0.125 on the left and take 0.125 off on the right, giving 0.625 and 0.375 before
    // the centre level.
    FR_mixer_set_sound(21, make_pcm(4000, 2, FR_MIX_RATE, [](int64_t, int c) { return c == 0 ? 0.25f : -0.25f; }));
    FR_mixer_set_sound_volume(21, 0.5f);
    const std::vector<float> silent = mix(10);
    for (float v : silent) EXPECT_EQ(v, 0.0f) << "nothing plays yet";

    FR_play_sfx(20, 1.0f);
    FR_play_sfx(21, 1.0f);
    const std::vector<float> out = mix(800);
    for (int k = 0; k < 800; ++k) {
        ASSERT_FLOAT_EQ(out[2 * k], (0.5f + 0.25f * 0.5f) * LEVEL) << k;
        ASSERT_FLOAT_EQ(out[2 * k + 1], (0.5f - 0.25f * 0.5f) * LEVEL) << k;
    }
    // A level set through the program's own call reaches the mixer, not raylib.
    FR_set_sfx_volume(20, 0.0f);
    // Both sounds are 4000 frames long and only 800 have been mixed, so slot 21 is still playing
    // and is all that is left to hear.
    const std::vector<float> quieter = mix(1);
    EXPECT_FLOAT_EQ(quieter[0], 0.25f * 0.5f * LEVEL);
}

TEST_F(Mixer, ASoundPlaysOnceToItsEndAndStartsOverWhenPlayedAgain)
{
    // Frame i holds i + 1, so an output value tells which frame was played, and even the first one
    // differs from silence.
    FR_mixer_set_sound(5, make_pcm(480, 1, FR_MIX_RATE, [](int64_t i, int) { return 1.0f + static_cast<float>(i); }));
    FR_mixer_play_sound(5, 1.0f);
    std::vector<float> out = mix(300);
    EXPECT_TRUE(FR_mixer_sound_playing(5));
    EXPECT_FLOAT_EQ(out[2 * 299], 300.0f * LEVEL);
    // 300 of the 480 frames are gone, so this block holds the last 180 and then zeros. Index 179
    // is frame 480 counted from one.
    out = mix(300);
    EXPECT_FLOAT_EQ(out[2 * 179], 480.0f * LEVEL) << "its last frame";
    EXPECT_EQ(out[2 * 180], 0.0f) << "then silence";
    EXPECT_FALSE(FR_mixer_sound_playing(5));

    FR_mixer_play_sound(5, 1.0f);
    mix(100);
    FR_mixer_play_sound(5, 1.0f);  // playing again while it plays restarts it
    out = mix(1);
    EXPECT_FLOAT_EQ(out[0], 1.0f * LEVEL);

    // A slot reloaded while it plays: the playing sound goes on, the next play is the new one.
    FR_mixer_set_sound(5, make_pcm(10, 1, FR_MIX_RATE, [](int64_t, int) { return -1.0f; }));
    out = mix(1);
    // One frame was mixed since the restart, so the old sound gives its second frame, 2. A playing
    // voice therefore has to keep its own samples when the slot is refilled.
    EXPECT_FLOAT_EQ(out[0], 2.0f * LEVEL);
    FR_mixer_play_sound(5, 1.0f);
    out = mix(1);
    EXPECT_FLOAT_EQ(out[0], -1.0f * LEVEL);
    // Slots outside the table and empty slots are ignored.
    FR_mixer_play_sound(300, 1.0f);
    FR_mixer_play_sound(-1, 1.0f);
    FR_mixer_play_sound(6, 1.0f);
    EXPECT_FALSE(FR_mixer_sound_playing(6));
}

TEST_F(Mixer, ResamplingFollowsTheSourceRateAndThePitch)
{
    struct Case {
        int rate;
        float pitch;
        float expected_step;  // source frames per output frame
    };
    // The step is the source rate over 48000, times the pitch: 24000 Hz at pitch 1 gives 0.5, and
    // 96000 Hz gives 2.
    const Case cases[] = {{24000, 1.0f, 0.5f}, {48000, 2.0f, 2.0f}, {48000, 0.5f, 0.5f}, {96000, 1.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz at pitch " + std::to_string(c.pitch));
        // A ramp: linear interpolation reproduces it exactly between frames.
        FR_mixer_set_sound(9, make_pcm(100000, 1, c.rate, [](int64_t i, int) { return static_cast<float>(i) / 65536.0f; }));
        FR_mixer_play_sound(9, c.pitch);
        const std::vector<float> out = mix(1000);
        // The early frames show the interpolation between source frames, and frame 999 shows that
        // the step has not drifted. The furthest source frame reached is 1998, well inside the
        // 100000.
        for (int k : {0, 1, 2, 3, 999}) EXPECT_NEAR(out[2 * k], k * c.expected_step / 65536.0f * LEVEL, 1e-6f) << k;
    }
}

TEST_F(Mixer, TenMinutesOfMusicStayOnTheirClock)
{
    // 44100 Hz into 48000 Hz: after a whole number of seconds the stream is
    // that many seconds into its source, to a small fraction of a frame.
    muzak[4].loaded = true;
    FR_mixer_set_music(4, make_pcm(44100 * 3, 2, 44100, [](int64_t, int) { return 0.0f; }));
    FR_start_music(4);
    std::vector<float> out(2 * FR_MIX_RATE);
    for (int second = 0; second < 600; ++second) FR_mix(out.data(), FR_MIX_RATE);
    EXPECT_EQ(FR_mixer.frames_mixed, 600LL * FR_MIX_RATE);
    // 600 s of a 3 s loop: back at its start.
    const double at = static_cast<double>(FR_mixer.music[4].position) / 4294967296.0;
    // A position slightly short of the start shows up near 132300 rather than near 0, so the
    // distance is measured round the loop both ways.
    EXPECT_LT(std::min(at, 44100.0 * 3 - at), 0.01) << at;
}

TEST_F(Mixer, MusicLoopsAndTheHandlerFadesPausesAndStopsIt)
{
    muzak[3].loaded = true;
    // The sample is the frame number, so the output below reads directly as the position in the
    // track.
    FR_mixer_set_music(3, make_pcm(1000, 2, FR_MIX_RATE, [](int64_t i, int) { return static_cast<float>(i); }));
    EXPECT_TRUE(FR_mixer_has_music(3));
    EXPECT_FALSE(FR_mixer_has_music(2));

    FR_start_music(3);
    FR_music_handler_by(1.0f / 60.0f);
    // 2500 frames are two loops of 1000 and 500 more. The last one mixed is frame 499, and the
    // time played counts within the current loop.
    std::vector<float> out = mix(2500);
    EXPECT_FLOAT_EQ(out[2 * 999], 999.0f * LEVEL);
    EXPECT_FLOAT_EQ(out[2 * 1000], 0.0f) << "it loops";
    EXPECT_FLOAT_EQ(out[2 * 2499], 499.0f * LEVEL);
    EXPECT_FLOAT_EQ(FR_mixer_music_driver.time_played(3), 500.0f / FR_MIX_RATE);
    EXPECT_FLOAT_EQ(FR_mixer_music_driver.time_length(3), 1000.0f / FR_MIX_RATE);

    // Fading out at 0.25 a frame: the level falls each frame, then it pauses where it is.
    muzak[3].fade_rate = 0.25f;
    FR_fade_music_out(3);
    FR_music_handler_by(1.0f / 60.0f);
    out = mix(1);
    // Frame 500 at 1 - 0.25 of full volume.
    EXPECT_FLOAT_EQ(out[0], 500.0f * 0.75f * LEVEL);
    // The level goes 0.5, 0.25, 0 in these calls, and the track is paused by the end of them.
    for (int i = 0; i < 4; ++i) FR_music_handler_by(1.0f / 60.0f);
    EXPECT_EQ(muzak[3].state, FR_MUSIC_PAUSED);
    FR_music_handler_by(1.0f / 60.0f);
    out = mix(10);
    EXPECT_EQ(out[0], 0.0f);
    // One frame was mixed during the fade, which puts the position at 501. The ten silent frames
    // mixed since did not move it.
    EXPECT_FLOAT_EQ(FR_mixer_music_driver.time_played(3), 501.0f / FR_MIX_RATE) << "a pause holds its place";

    // Resumed, it rises again from there.
    FR_resume_music(3);
    FR_music_handler_by(1.0f / 60.0f);
    out = mix(1);
    // The first step of the rise is 0.01, applied to frame 501 where the pause held it.
    EXPECT_FLOAT_EQ(out[0], 501.0f * 0.01f * LEVEL);
    // Stopped, it goes back to its start.
    muzak[3].state = FR_MUSIC_STOPPED;
    FR_music_handler_by(1.0f / 60.0f);
    EXPECT_FALSE(FR_mixer_music_driver.is_playing(3));
    EXPECT_FLOAT_EQ(FR_mixer_music_driver.time_played(3), 0.0f);
}

TEST_F(Mixer, ATrackThatDoesNotRepeatIsStoppedNearItsEnd)
{
    muzak[10].loaded = true;
    muzak[10].repeat = false;
    // One second of sound, which is 60 video frames of 800 samples. The level is steady, so
    // silence afterwards can only come from stopping.
    FR_mixer_set_music(10, make_pcm(FR_MIX_RATE, 2, FR_MIX_RATE, [](int64_t, int) { return 0.5f; }));
    FR_start_music(10);
    int frame = 0;
    // The handler runs before each frame's audio. After 59 frames the track is at 98.3%, just
    // short of the mark, so it is the 61st call that stops it. The limit of 120 keeps a track that
    // never stops from hanging the test.
    while (muzak[10].state == FR_MUSIC_PLAYING && frame < 120) {
        FR_music_handler_by(1.0f / 60.0f);
        mix(FR_mix_frames_for(frame++));
    }
    // 98.5% of 60 frames is reached after the 60th frame's audio.
    EXPECT_EQ(muzak[10].state, FR_MUSIC_STOPPED);
    EXPECT_EQ(frame, 61);
    EXPECT_EQ(mix(1)[0], 0.0f);
}

// A processor that keeps what it was handed and halves it.
std::vector<std::vector<float>> seen_blocks;
void keep_and_halve(void* buffer, unsigned int frames)
{
    float* f = static_cast<float*>(buffer);
    // The block is copied before it is halved in place, so the record holds what the mixer handed
    // over. The frame count is doubled because the samples are interleaved stereo.
    seen_blocks.emplace_back(f, f + 2 * frames);
    for (unsigned int i = 0; i < 2 * frames; ++i) f[i] *= 0.5f;
}

TEST_F(Mixer, AStreamProcessorSeesBlocksBeforeTheVolumeAndChangesWhatIsMixed)
{
    // The record is a global and would otherwise keep the blocks of an earlier run.
    seen_blocks.clear();
    muzak[7].loaded = true;
    // The left channel rises with the frame number and shows where a block starts. The right one
    // is steady and shows the gain.
    FR_mixer_set_music(7, make_pcm(5000, 2, FR_MIX_RATE, [](int64_t i, int c) { return c ? -0.5f : static_cast<float>(i) / 5000.0f; }));
    FR_mixer_set_processor(7, keep_and_halve);
    FR_start_music(7);
    FR_mixer_music_driver.set_volume(7, 0.5f);
    const std::vector<float> out = mix(800);
    // 800 frames reach the processor as two blocks of 400.
    ASSERT_EQ(seen_blocks.size(), 2u);
    for (const auto& b : seen_blocks) EXPECT_EQ(b.size(), 2u * FR_MIX_BLOCK);
    EXPECT_FLOAT_EQ(seen_blocks[1][0], 400.0f / 5000.0f) << "the second block starts where the first ended";
    EXPECT_FLOAT_EQ(seen_blocks[0][1], -0.5f) << "before the volume";
    // -0.5 from the source, halved by the processor, halved again by the volume, then the centre
    // level.
    EXPECT_FLOAT_EQ(out[1], -0.5f * 0.5f * 0.5f * LEVEL);
    FR_mixer_set_processor(7, nullptr);
    // The track is still playing, so more blocks would have been recorded if the processor were
    // still in place.
    mix(800);
    EXPECT_EQ(seen_blocks.size(), 2u) << "taken off";
}

TEST_F(Mixer, TheWaveformTapReadsTheMixedTrackAsItDoesTheDevicesBlocks)
{
    // The tap over the mixer's stream fills the rows exactly as the same
    // blocks handed to it straight would.
    const auto wave_at = [](int64_t i, int c) { return c ? 0.0f : std::sin(static_cast<float>(i) * 0.01f); };
    // Both runs have to start from the same tap state, the scroll marker included, or the rows
    // could not be compared value for value.
    const auto clear_tap = [] {
        for (auto& row : tap_rebuff)
            for (auto& v : row) v.store(0.0f);
        demo_vars.scrolly_update = 0;
    };
    PR_flags.smoothing = 3;
    // Called after the smoothing is changed, and again at the end when it is put back, so that the
    // tap works with the current setting.
    PR_sync_audio_tap();

    clear_tap();
    std::vector<float> block(2 * FR_MIX_BLOCK);
    // Ten blocks of 400 frames are the same 4000 frames as the five video frames of 800 mixed
    // further down.
    for (int b = 0; b < 10; ++b) {
        for (int k = 0; k < FR_MIX_BLOCK; ++k)
            for (int c = 0; c < 2; ++c) block[static_cast<size_t>(2 * k + c)] = wave_at(b * FR_MIX_BLOCK + k, c);
        AudioProcessEffectLPF(block.data(), FR_MIX_BLOCK);
    }
    // This copy has to be taken before the tap is cleared for the second run.
    std::vector<float> straight;
    for (auto& row : tap_rebuff)
        for (int k = 0; k < FR_MIX_BLOCK; ++k) straight.push_back(row[k].load());

    clear_tap();
    muzak[5].loaded = true;
    FR_mixer_set_music(5, make_pcm(48000, 2, FR_MIX_RATE, wave_at));
    FR_start_music(5);
    PR_detach_audio_tap(5);  // as a stage's end leaves it
    PR_attach_audio_tap(5);
    for (int n = 0; n < 5; ++n) mix(FR_mix_frames_for(n));
    std::vector<float> mixed;
    for (auto& row : tap_rebuff)
        for (int k = 0; k < FR_MIX_BLOCK; ++k) mixed.push_back(row[k].load());
    // The values match exactly, with no centre level to allow for, because a stream's processor
    // runs before the gains are applied.
    EXPECT_EQ(mixed, straight);
    // Two empty taps would also be equal, so the sum shows that something was recorded.
    EXPECT_NE(std::accumulate(mixed.begin(), mixed.end(), 0.0f), 0.0f);
    PR_detach_audio_tap(5);
    EXPECT_EQ(FR_mixer.music[5].processor, nullptr);
    PR_flags.smoothing = 0;
    PR_sync_audio_tap();
}

TEST(MixerOutput, SamplesBecomeSixteenBitsClippedAtFullScale)
{
    const float in[] = {0.0f, 0.25f, -0.25f, 1.0f, -1.0f, 1.5f, -7.0f};
    int16_t out[7];
    FR_mix_to_s16(in, out, 7);
    // Full scale is 32767 on both sides: 0.25 * 32767 = 8191.75 and rounds to 8192. Anything
    // beyond 1 or -1 is held at the limit, where a plain conversion could not represent it.
    const int16_t expected[] = {0, 8192, -8192, 32767, -32767, 32767, -32767};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(MixerInput, WavesAreCopiedAsFloatsAndUnusableOnesRefused)
{
    // Two stereo frames. 16384 of 32768 is one half, and 32767 falls short of 1 by less than the
    // tolerance.
    short data[] = {0, 16384, -16384, 32767};
    Wave w{};
    w.frameCount = 2;
    w.sampleRate = 22050;
    w.sampleSize = 16;
    w.channels = 2;
    w.data = data;
    const FR_pcm_ref p = FR_pcm_from_wave(w);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->frames, 2);
    EXPECT_EQ(p->channels, 2);
    EXPECT_EQ(p->rate, 22050);
    EXPECT_NEAR(p->samples[1], 0.5f, 1e-4f);
    EXPECT_NEAR(p->samples[3], 1.0f, 1e-4f);
    // The data still has only four samples, while two frames of three channels would take six, so
    // the refusal has to come before anything is copied.
    w.channels = 3;
    EXPECT_FALSE(FR_pcm_from_wave(w));
    EXPECT_FALSE(FR_pcm_from_wave(Wave{}));
    EXPECT_FALSE(FR_pcm_from_samples({}, 2, 48000));
    EXPECT_FALSE(FR_pcm_from_samples({1.0f}, 1, 0));
}

// --- the encoder -------------------------------------------------------------------

TEST(VideoEncoder, TheFileNameIsOneArgumentAndNeverAnOptionOrAProtocol)
{
    // A leading dash looks like an option, "http:", "pipe:" and "concat:" are protocols to ffmpeg,
    // and the spaces and semicolon would matter to a shell. With "file:" in front, each is just a
    // path.
    for (const std::string name : {"out.mp4", "-y.mp4", "http://example.invalid/x.mp4", "a b; rm -rf ~.mkv",
                                   "pipe:1", "concat:a|b.mp4"}) {
        const std::vector<std::string> args = FR_video_encoder_args(name, 1280, 720);
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args.front(), "ffmpeg");
        EXPECT_EQ(args.back(), "file:" + name);
        EXPECT_EQ(std::count(args.begin(), args.end(), "file:" + name), 1);
        // Every argument but the last is searched for the name, so it cannot turn up inside
        // another one either.
        for (size_t i = 0; i + 1 < args.size(); ++i) EXPECT_EQ(args[i].find(name), std::string::npos) << args[i];
    }
    const std::vector<std::string> args = FR_video_encoder_args("v.mp4", 1280, 720);
    // Gives the argument that follows an option, or an empty string when the option is absent or
    // comes last.
    const auto after = [&](const char* option) {
        const auto at = std::find(args.begin(), args.end(), option);
        return at == args.end() || at + 1 == args.end() ? std::string() : *(at + 1);
    };
    EXPECT_EQ(after("-video_size"), "1280x720");
    EXPECT_EQ(after("-framerate"), "60");
    EXPECT_EQ(after("-sample_rate"), "48000");
    EXPECT_EQ(after("-c:v"), "libx264");
    EXPECT_EQ(after("-pix_fmt"), "yuv420p");
    EXPECT_EQ(after("-c:a"), "aac");
}

TEST(VideoEncoder, TheProgramIsLookedUpOnThePathOnly)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("telemurk_path_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "other" / "ffmpeg");  // a folder of the name
    std::ofstream(root / "plain" ) << "x";
    fs::create_directories(root / "noexec");
    // A newly written file has no execute permission, so this one has the right name but cannot be
    // run. Only the one in "bin" is given it.
    std::ofstream(root / "noexec" / "ffmpeg") << "#!/bin/sh\n";
    std::ofstream(root / "bin" / "ffmpeg") << "#!/bin/sh\n";
    chmod((root / "bin" / "ffmpeg").c_str(), 0755);

    // The folders that must not match come first, so the search has to pass over both of them and
    // go on to the third.
    const std::string dirs = (root / "other").string() + ":" + (root / "noexec").string() + ":" + (root / "bin").string();
    EXPECT_EQ(FR_find_program("ffmpeg", dirs.c_str()), (root / "bin" / "ffmpeg").string());
    EXPECT_EQ(FR_find_program("ffmpeg", (root / "other").c_str()), "");
    EXPECT_EQ(FR_find_program("ffmpeg", (root / "noexec").c_str()), "");
    EXPECT_EQ(FR_find_program("ffmpeg", ""), "") << "an empty PATH names the current folder only";
    EXPECT_EQ(FR_find_program("ffmpeg", nullptr), "");
    // From "other" this path does lead to the real program in "bin", so only the slash in the name
    // can be what refuses it.
    EXPECT_EQ(FR_find_program("../bin/ffmpeg", dirs.c_str()), "") << "names with a slash are not looked up";
    fs::remove_all(root);
}

TEST(VideoOptions, VideoImpliesAFixedStepAndAWindowAndIsCheckedAtOnce)
{
    namespace fs = std::filesystem;
    const FR_options_struct saved = FR_options;
    const auto parse = [](std::vector<std::string> words, std::string* error) {
        words.insert(words.begin(), "telemurk");
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        error->clear();
        return FR_parse_options(static_cast<int>(argv.size()), argv.data(), error);
    };
    const fs::path dir = fs::temp_directory_path() / ("telemurk_video_opt_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string error;
    ASSERT_EQ(parse({"--video", (dir / "show.mp4").string()}, &error), FR_OPTIONS_OK) << error;
    EXPECT_EQ(FR_options.video_path, (dir / "show.mp4").string());
    // Neither setting was asked for on the command line, so both follow from --video alone.
    EXPECT_TRUE(FR_options.fixed_step);
    EXPECT_TRUE(FR_options.windowed);
    EXPECT_TRUE(FR_frame_locked());

    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // The word after --video is not taken as a file when it is another option. Unlike a capture
    // folder, a missing folder for the video is refused and not made.
    const Case cases[] = {
        {{"--video"}, "--video needs a file to write"},
        {{"--video", "--seed"}, "--video needs a file to write"},
        {{"--bench", "--video", "v.mp4"}, "--video does not work with --bench"},
        {{"--video", (dir / "gone" / "v.mp4").string()},
         "--video: cannot write \"" + (dir / "gone" / "v.mp4").string() + "\": its folder does not exist"},
        {{"--video", dir.string()}, "--video: cannot write \"" + dir.string() + "\": it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        EXPECT_EQ(parse(c.words, &error), FR_OPTIONS_BAD);
        EXPECT_EQ(error, c.error);
    }
    fs::remove_all(dir);
    // The accepted run above wrote to the global options, so the saved ones are put back for later
    // tests.
    FR_options = saved;
}

}  // namespace
