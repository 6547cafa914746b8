// The built archive's music, voices and effects, the loose boot sound and the
// sound-effect forms: each decodes with raylib (no audio device needed) and
// meets what the show asks of it.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "stack_offsets.h"
#include "support.h"

namespace {

// Decodes the built audio with raylib and measures it. Bytes come from the archive or from loose
// files, decode splits them into two channels of floats, and small helpers give peak and level in
// decibels. Tables hold each clip's limits and the tests walk through them, covering music, loop
// seams, speech over its music, and effects. The last tests read the sound-effect forms, first
// field by field and then through the program's own synthesizer, which keeps its form in global
// state and must be reset before each one.
std::filesystem::path data_dir()
{
    return test_data_dir();
}

// A file that cannot be opened gives an empty vector, not an error, so callers find it out through
// their size checks.
std::vector<unsigned char> read_all(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), {});
}

std::vector<unsigned char> entry(const char* name)
{
    return archive_entry(name);
}

// Samples split by channel. Left as it is here, with no samples and a rate of 0, it stands for a
// clip that did not decode.
struct Decoded {
    int rate = 0, channels = 0;
    std::vector<float> left, right;
    double seconds() const { return static_cast<double>(left.size()) / (rate ? rate : 1); }
};

// Turns a whole audio file in memory into floats. It reports failure by returning an empty result,
// so each caller first asserts that left has samples.
Decoded decode(const std::vector<unsigned char>& bytes, const char* ext)
{
    Decoded d;
    if (bytes.empty()) return d;
    // The extension, dot included, tells raylib which decoder to use.
    Wave w = LoadWaveFromMemory(ext, bytes.data(), static_cast<int>(bytes.size()));
    if (!w.data || w.frameCount == 0) return d;
    // raylib returns the channels interleaved, as floats between -1 and 1.
    float* s = LoadWaveSamples(w);
    d.rate = static_cast<int>(w.sampleRate);
    d.channels = static_cast<int>(w.channels);
    d.left.resize(w.frameCount);
    d.right.resize(w.frameCount);
    for (unsigned i = 0; i < w.frameCount; ++i) {
        d.left[i] = s[i * w.channels];
        // A mono clip is copied to both sides so later code can always read two channels. Frame 3
        // takes s[6] and s[7] in stereo, but s[3] twice in mono.
        d.right[i] = s[i * w.channels + (w.channels > 1 ? 1 : 0)];
    }
    // Both buffers belong to raylib and are released once the samples have been copied out.
    UnloadWaveSamples(s);
    UnloadWave(w);
    return d;
}

// Keeps the dot, since raylib wants it. The name must contain one, because strrchr returns null
// otherwise.
const char* ext_of(const char* name) { return std::strrchr(name, '.'); }

// The largest swing in either direction, where 1.0 is full scale; an empty vector gives 0.
double peak(const std::vector<float>& v)
{
    double p = 0;
    for (float x : v) p = std::max(p, static_cast<double>(std::fabs(x)));
    return p;
}

// Mean level in dB relative to full scale over the samples from the first index up to, but not
// including, the second. The defaults cover the whole clip. A constant 0.5 has a mean square of
// 0.25 and gives about -6 dB.
double rms_db(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX)
{
    to = std::min(to, v.size());
    double e = 0;
    for (size_t i = from; i < to; ++i) e += static_cast<double>(v[i]) * v[i];
    // The tiny addend turns pure silence into -200 dB instead of the logarithm of zero, and the
    // divisor of at least 1 covers an empty range.
    return 10.0 * std::log10(e / std::max<size_t>(1, to - from) + 1e-20);
}

// --- music ------------------------------------------------------------------------------------
struct MusicCase {
    const char* name;
    // Limits for the decoded length, both inclusive.
    double min_seconds, max_seconds;
    // Set for tracks that repeat; these alone go through the seam test.
    bool loop;
    double show_level;  // the slot's level in the show (the fight's at full menu level)
    bool waveform;      // drawn on screen: left channel peaks 0.3-0.5
};

const MusicCase music_cases[] = {
    {"music_01_01.mp3", 28, 40, true, 0.75, false},
    {"music_02_01.mp3", 4.5, 6.5, false, 1.0, false},
    {"music_02_03.mp3", 1.0, 10, false, 1.0, false},
    {"music_03_01.mp3", 34, 50, true, 0.25, false},
    {"music_04_01.mp3", 16, 40, true, 0.5, false},
    {"music_05_01.mp3", 30, 45, true, 0.5, true},
    {"music_06_01.mp3", 25, 40, true, 0.5, true},
    {"music_07_01.mp3", 58, 80, true, 0.25, false},
    {"music_08_01.mp3", 20, 35, true, 0.35, false},
    {"test_tone.mp3", 3, 10, true, 0.5, false},
    {"music_10_01.mp3", 56, 70, false, 1.0, false},
    {"music_11_01.mp3", 7.0, 8.5, false, 0.5, false},
    {"music_12_01.mp3", 65, 90, true, 0.25, false},
    {"music_14_01.mp3", 91, 120, true, 0.25, false},
    {"music_15_01.mp3", 30, 45, true, 0.4, false},
};

TEST(AudioAssets, MusicDecodesAtItsLengthAndLevel)
{
    for (const MusicCase& c : music_cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = decode(entry(c.name), ".mp3");
        ASSERT_GT(d.left.size(), 0u) << "does not decode";
        EXPECT_EQ(d.rate, 44100);
        EXPECT_EQ(d.channels, 2);
        EXPECT_GE(d.seconds(), c.min_seconds);
        EXPECT_LE(d.seconds(), c.max_seconds);
        // The louder of the two channels counts, so clipping on one side cannot hide behind the
        // other.
        const double p = std::max(peak(d.left), peak(d.right));
        EXPECT_LT(p, 0.99) << "touches full scale";
        // Loudness as heard in the show: the file's level times the slot's level
        // sits with the other tracks under the voice.
        const double heard = 0.5 * (rms_db(d.left) + rms_db(d.right)) + 20.0 * std::log10(c.show_level);
        EXPECT_GT(heard, -28.0);
        EXPECT_LT(heard, -18.0);
        if (c.waveform) {
            EXPECT_GE(peak(d.left), 0.3);
            EXPECT_LE(peak(d.left), 0.5);
        }
    }
}

// A loop must run on from its end into its start: no silence at either end
// (encoder delay or padding left in) and no step at the seam bigger than the
// music's own sharpest attack.
TEST(AudioAssets, LoopingMusicHasACleanSeam)
{
    for (const MusicCase& c : music_cases) {
        if (!c.loop) continue;
        SCOPED_TRACE(c.name);
        const Decoded d = decode(entry(c.name), ".mp3");
        // More than a second of sound also guarantees that the edge windows and the neighbouring
        // samples used below exist.
        ASSERT_GT(d.left.size(), 44100u);
        const size_t n = d.left.size(), edge = 441;  // 10 ms
        const double whole = rms_db(d.left);
        // The edge may be up to 24 dB below the track's mean, about a sixteenth of its amplitude,
        // which lets a soft start pass but not a gap.
        EXPECT_GT(rms_db(d.left, 0, edge), whole - 24.0) << "silence at the loop's start";
        EXPECT_GT(rms_db(d.left, n - edge, n), whole - 24.0) << "silence at the loop's end";
        for (const std::vector<float>* ch : {&d.left, &d.right}) {
            const std::vector<float>& x = *ch;
            double inside = 0;
            // This measures how sharply three neighbouring samples bend, not how far apart they
            // are. A steady rise of 0.1, 0.2, 0.3 gives 0, while 0.1, 0.2, 0.8 gives 0.5. The
            // largest bend inside the track is the yardstick for the seam.
            for (size_t i = 2; i < n; ++i) inside = std::max(inside, std::fabs(2.0 * x[i - 1] - x[i - 2] - x[i]));
            // The same measure for the two groups of three that straddle the join: the last two
            // samples with the first, and the last with the first two.
            const double seam = std::max(std::fabs(2.0 * x[n - 1] - x[n - 2] - x[0]), std::fabs(2.0 * x[0] - x[n - 1] - x[1]));
            // A fifth more than the track's own sharpest bend is allowed, and the small constant
            // keeps a very smooth track from failing on rounding.
            EXPECT_LE(seam, inside * 1.2 + 1e-4);
        }
    }
}

TEST(AudioAssets, TestToneIsASteadyKilohertz)
{
    const Decoded d = decode(entry("test_tone.mp3"), ".mp3");
    ASSERT_GT(d.left.size(), 0u);
    int crossings = 0;
    // Adds one whenever two neighbouring samples lie on different sides of zero.
    for (size_t i = 1; i < d.left.size(); ++i) crossings += (d.left[i - 1] < 0) != (d.left[i] < 0);
    // A sine crosses zero twice in each cycle, so 1000 Hz gives 2000 crossings a second; the
    // tolerance of 10 corresponds to 5 Hz.
    EXPECT_NEAR(crossings / d.seconds(), 2000.0, 10.0);
    // Steady: every 100 ms holds the same level.
    for (size_t at = 0; at + 4410 <= d.left.size(); at += 4410) EXPECT_NEAR(rms_db(d.left, at, at + 4410), rms_db(d.left), 0.5);
}

// --- voices -----------------------------------------------------------------------------------------
// Each clip must end before its stage's next dialog cue (or within the length
// the cue table allows, or before its stage ends): the window in seconds.
struct DialogCase {
    const char* name;
    double window;
};

const DialogCase dialog_cases[] = {
    {"dialog_02_01.mp3", 10.5},  {"dialog_03_01.mp3", 28.5}, {"dialog_04_01.mp3", 6.5},  {"dialog_04_02.mp3", 4.5},
    {"dialog_05_01.mp3", 13.5},  {"dialog_06_01.mp3", 17.5}, {"dialog_06_02.mp3", 5.0},  {"dialog_07_01.mp3", 7.5},
    {"dialog_07_02.mp3", 8.0},   {"dialog_07_03.mp3", 5.5},  {"dialog_07_04.mp3", 7.5},  {"dialog_07_05.mp3", 3.5},
    {"dialog_07_06.mp3", 8.0},   {"dialog_07_07.mp3", 6.0},  {"dialog_07_08.mp3", 6.0},  {"dialog_07_09.mp3", 19.5},
    {"dialog_07_10.mp3", 5.0},   {"dialog_08_01.mp3", 10.0}, {"dialog_10_01.mp3", 16.5}, {"dialog_10_02.mp3", 13.5},
    {"dialog_10_03.mp3", 11.0},  {"dialog_10_04.mp3", 10.5}, {"dialog_10_05.mp3", 60.0}, {"dialog_11_01.mp3", 3.0},
    {"dialog_11_02.mp3", 12.5},  {"dialog_11_03.mp3", 9.5},  {"dialog_11_04.mp3", 9.5},  {"dialog_11_05.mp3", 28.5},
    {"dialog_11_06.mp3", 7.0},   {"dialog_14_01.mp3", 27.0}, {"dialog_14_02.mp3", 5.0},  {"dialog_14_03.mp3", 13.5},
    {"dialog_14_04.mp3", 31.8},
};

TEST(AudioAssets, DialogDecodesAndFitsItsWindow)
{
    for (const DialogCase& c : dialog_cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = decode(entry(c.name), ".mp3");
        ASSERT_GT(d.left.size(), 0u) << "does not decode";
        EXPECT_EQ(d.rate, 44100);
        // The lower limit catches a clip that decodes but holds next to nothing.
        EXPECT_GE(d.seconds(), 0.8);
        EXPECT_LE(d.seconds(), c.window);
        EXPECT_LT(peak(d.left), 0.99);
        EXPECT_GT(rms_db(d.left), -30.0) << "too quiet to hear over the music";
    }
}

// Each line must sit clearly over the music that plays under it: its level
// over its spoken part (the 50 ms windows louder than -40 dBFS) against the
// music's level from the line's cue to its end, at the level the show plays
// the music at. Where a line plays in the track comes from its stage's clock
// (200 counts a second) and, for the summoning, the tunnel's run before it.
struct UnderMusicCase {
    const char* line;
    const char* music;
    double show_level;
    double at_seconds;  // into the track
    // Decides what plays once the line runs past the end of the track: its beginning again if set,
    // silence if not.
    bool loop;
};

const UnderMusicCase under_music_cases[] = {
    {"dialog_03_01.mp3", "music_03_01.mp3", 0.25, 5.0, true},   // the island turns its music up meanwhile
    {"dialog_04_01.mp3", "music_04_01.mp3", 0.5, 5.0, true},    {"dialog_04_02.mp3", "music_04_01.mp3", 0.5, 11.5, true},
    {"dialog_05_01.mp3", "music_05_01.mp3", 0.5, 16.5, true},   {"dialog_06_01.mp3", "music_06_01.mp3", 0.5, 2.5, true},
    {"dialog_06_02.mp3", "music_06_01.mp3", 0.5, 20.0, true},   {"dialog_07_01.mp3", "music_15_01.mp3", 0.4, 1.5, true},
    {"dialog_07_02.mp3", "music_15_01.mp3", 0.4, 9.0, true},    {"dialog_07_03.mp3", "music_15_01.mp3", 0.4, 17.0, true},
    {"dialog_07_04.mp3", "music_15_01.mp3", 0.4, 22.5, true},   {"dialog_07_05.mp3", "music_07_01.mp3", 0.25, 9.5, true},
    {"dialog_07_06.mp3", "music_07_01.mp3", 0.25, 13.0, true},  {"dialog_07_07.mp3", "music_07_01.mp3", 0.25, 21.0, true},
    {"dialog_07_08.mp3", "music_07_01.mp3", 0.25, 27.0, true},  {"dialog_07_09.mp3", "music_07_01.mp3", 0.25, 33.0, true},
    {"dialog_07_10.mp3", "music_07_01.mp3", 0.25, 52.5, true},  {"dialog_08_01.mp3", "music_08_01.mp3", 0.35, 10.0, true},
    {"dialog_10_01.mp3", "music_10_01.mp3", 1.0, 4.0, false},   {"dialog_10_02.mp3", "music_10_01.mp3", 1.0, 20.5, false},
    {"dialog_10_03.mp3", "music_10_01.mp3", 1.0, 34.0, false},  {"dialog_10_04.mp3", "music_10_01.mp3", 1.0, 45.0, false},
    {"dialog_11_01.mp3", "music_11_01.mp3", 0.5, 4.5, false},   {"dialog_11_02.mp3", "music_12_01.mp3", 0.25, 2.5, true},
    {"dialog_11_03.mp3", "music_12_01.mp3", 0.25, 15.0, true},  {"dialog_11_04.mp3", "music_12_01.mp3", 0.25, 24.5, true},
    {"dialog_11_05.mp3", "music_12_01.mp3", 0.25, 34.0, true},  {"dialog_14_01.mp3", "music_14_01.mp3", 0.25, 13.0, true},
    {"dialog_14_02.mp3", "music_14_01.mp3", 0.25, 40.0, true},  {"dialog_14_03.mp3", "music_14_01.mp3", 0.25, 45.0, true},
    {"dialog_14_04.mp3", "music_14_01.mp3", 0.25, 58.5, true},
};

TEST(AudioAssets, DialogSitsOverItsMusic)
{
    // Several lines play over the same track, so each track is decoded once and kept for the later
    // ones.
    std::map<std::string, Decoded> tracks;
    for (const UnderMusicCase& c : under_music_cases) {
        SCOPED_TRACE(c.line);
        const Decoded v = decode(entry(c.line), ".mp3");
        ASSERT_GT(v.left.size(), 0u);
        // 50 ms at 44100 samples a second.
        const size_t win = 2205;
        double e = 0;
        size_t n = 0;
        for (size_t i = 0; i + win <= v.left.size(); i += win)
            if (rms_db(v.left, i, i + win) > -40.0) {
                // Energy is summed over the spoken windows alone, so pauses between words do not
                // pull the voice's level down.
                for (size_t k = i; k < i + win; ++k) e += static_cast<double>(v.left[k]) * v.left[k];
                n += win;
            }
        ASSERT_GT(n, 0u) << "nothing spoken";
        // No floor is needed inside the logarithm: n is not zero, and each window counted was
        // louder than -40 dB.
        const double voice = 10.0 * std::log10(e / n);

        if (!tracks.count(c.music)) tracks[c.music] = decode(entry(c.music), ".mp3");
        const Decoded& m = tracks[c.music];
        ASSERT_GT(m.left.size(), 0u);
        double me = 0;
        // Seconds become a sample index at the track's own rate: 5.0 seconds at 44100 is 220500.
        const size_t from = static_cast<size_t>(c.at_seconds * m.rate);
        for (size_t i = 0; i < v.left.size(); ++i) {
            // Voice and track advance sample for sample, which relies on both having the same
            // rate; other tests here require 44100 of each.
            size_t at = from + i;
            if (c.loop) at %= m.left.size();
            else if (at >= m.left.size()) continue;  // the track has ended: silence
            // The mean of the two channels' energy, so the sum can be compared with that of a
            // single voice channel.
            me += 0.5 * (static_cast<double>(m.left[at]) * m.left[at] + static_cast<double>(m.right[at]) * m.right[at]);
        }
        // Divides by the full length of the line, so samples after the end of a track count as
        // silence. The slot's level is added in decibels: a track at -14 dB played at 0.25 counts
        // as about -26.
        const double music = 10.0 * std::log10(me / v.left.size() + 1e-20) + 20.0 * std::log10(c.show_level);
        // With that music a voice at -20 dB is 6 dB above it and passes, while one at -22 dB does
        // not.
        EXPECT_GT(voice - music, 5.0) << "voice " << voice << " dBFS, music " << music << " dBFS";
    }
}

// --- effects ------------------------------------------------------------------------------------------
struct EffectCase {
    const char* name;
    double min_seconds, max_seconds;
};

const EffectCase effect_cases[] = {
    {"bubble_pop.mp3", 0.05, 1.0},  {"bubbles.mp3", 1.2, 1.6},     {"cart_insert.mp3", 0.2, 2.0},
    {"console_switch_on.mp3", 0.3, 3.0}, {"game_start.mp3", 0.2, 2.0}, {"pop_up_tentacle.wav", 0.2, 3.0},
    {"8.wav", 0.02, 2.0},           {"081.wav", 0.02, 2.0},        {"intro_1.wav", 0.5, 3.4},
    {"intro_2.wav", 0.5, 3.5},      {"intro_3.wav", 0.5, 7.5},     {"intro_4.wav", 0.5, 13.0},
};

// A WAV entry is plain 16-bit PCM RIFF, which the loader's hint expects.
void expect_pcm16_wav(const std::vector<unsigned char>& b)
{
    // A plain header takes 44 bytes, and the checks below read up to byte 35. A fatal failure
    // leaves only this helper, so the calling test still goes on to decode.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVE", 4), 0);
    // Two-byte fields are stored low byte first: 1 and 0 make 1, the tag for PCM. The shift binds
    // before the or, so no brackets are needed.
    EXPECT_EQ(b[20] | b[21] << 8, 1) << "not PCM";
    EXPECT_EQ(b[34] | b[35] << 8, 16) << "not 16-bit";
}

TEST(AudioAssets, EffectsDecodeAndAreHeard)
{
    for (const EffectCase& c : effect_cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> bytes = entry(c.name);
        // strcmp returns 0 for equal strings, so the header check runs for WAV entries and MP3
        // entries skip it.
        if (!std::strcmp(ext_of(c.name), ".wav")) expect_pcm16_wav(bytes);
        const Decoded d = decode(bytes, ext_of(c.name));
        ASSERT_GT(d.left.size(), 0u) << "does not decode";
        EXPECT_EQ(d.rate, 44100);
        EXPECT_GE(d.seconds(), c.min_seconds);
        EXPECT_LE(d.seconds(), c.max_seconds);
        EXPECT_GT(peak(d.left), 0.1) << "silent";
        EXPECT_LT(peak(d.left), 0.99);
    }
}

TEST(AudioAssets, LooseBootSoundIsATelevisionSwitchingOn)
{
    // Read from the sfx folder, not from the archive, which has an entry of the same name with
    // limits of its own.
    const std::vector<unsigned char> bytes = read_all(data_dir() / "sfx" / "8.wav");
    expect_pcm16_wav(bytes);
    const Decoded d = decode(bytes, ".wav");
    ASSERT_GT(d.left.size(), 0u);
    EXPECT_GE(d.seconds(), 0.5);
    EXPECT_LE(d.seconds(), 4.0);
    EXPECT_GT(peak(d.left), 0.3);
    EXPECT_LT(peak(d.left), 0.99);
}

// --- sound-effect forms ----------------------------------------------------------------------------------
struct FormFile {
    // Field values in file order. The struct cannot be filled with one copy of the file's bytes:
    // there filter_on takes a single byte with a float right after it, while in memory the
    // compiler aligns the float that follows.
    int32_t version, wave_type;
    float sound_vol, base_freq, freq_limit, freq_ramp, freq_dramp;
    float duty, duty_ramp, vib_strength, vib_speed, vib_delay, env_attack, env_sustain, env_decay, env_punch;
    bool filter_on;
    float lpf_resonance, lpf_freq, lpf_ramp, hpf_freq, hpf_ramp, pha_offset, pha_ramp, repeat_speed;
    float arp_speed, arp_mod;
};

// Walks through the bytes with one running offset and does not check the length, so the caller
// must first make sure that all 105 are there: 8 for the integers, 56 for 14 floats, 1 for the
// flag and 40 for 10 floats.
FormFile parse_form(const std::vector<unsigned char>& b)
{
    FormFile f{};
    size_t at = 0;
    // memcpy is needed because values after the flag sit at odd offsets, where reading through a
    // float pointer would be misaligned. The bytes are taken in the machine's own order.
    auto i32 = [&](int32_t& v) { std::memcpy(&v, b.data() + at, 4); at += 4; };
    auto f32 = [&](float& v) { std::memcpy(&v, b.data() + at, 4); at += 4; };
    i32(f.version);
    i32(f.wave_type);
    // The order of this list is the order in the file; swapping two names would swap their values
    // without any error.
    for (float* v : {&f.sound_vol, &f.base_freq, &f.freq_limit, &f.freq_ramp, &f.freq_dramp, &f.duty, &f.duty_ramp,
                     &f.vib_strength, &f.vib_speed, &f.vib_delay, &f.env_attack, &f.env_sustain, &f.env_decay, &f.env_punch})
        f32(*v);
    // This is byte 64. Any non-zero value counts as true, and the offset moves on by one instead
    // of four.
    f.filter_on = b[at++] != 0;
    for (float* v : {&f.lpf_resonance, &f.lpf_freq, &f.lpf_ramp, &f.hpf_freq, &f.hpf_ramp, &f.pha_offset, &f.pha_ramp,
                     &f.repeat_speed, &f.arp_speed, &f.arp_mod})
        f32(*v);
    return f;
}

TEST(AudioAssets, EffectFormsAreVersion102WithSaneValues)
{
    const int slots[] = {11, 12, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215};
    for (int slot : slots) {
        char name[16];
        // The number is padded to three digits, so slot 11 is read from 011.sfs.
        snprintf(name, sizeof name, "%03d.sfs", slot);
        SCOPED_TRACE(name);
        const std::vector<unsigned char> b = read_all(data_dir() / "sfx" / name);
        // Fatal, because the parser reads all 105 bytes whatever the vector holds.
        ASSERT_EQ(b.size(), 105u);
        const FormFile f = parse_form(b);
        EXPECT_EQ(f.version, 102);
        EXPECT_GE(f.wave_type, 0);
        EXPECT_LE(f.wave_type, 3);
        EXPECT_GT(f.sound_vol, 0.0f);
        EXPECT_LT(f.sound_vol, 20.0f);
        // These settings have no negative side and run from 0 to 1.
        for (float v : {f.base_freq, f.freq_limit, f.env_attack, f.env_sustain, f.env_decay, f.lpf_freq, f.hpf_freq,
                        f.duty, f.vib_strength, f.vib_speed, f.lpf_resonance, f.repeat_speed, f.arp_speed}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
        // Ramps, offsets and the like may go either way, so their range is -1 to 1.
        for (float v : {f.freq_ramp, f.freq_dramp, f.duty_ramp, f.env_punch, f.lpf_ramp, f.hpf_ramp, f.pha_offset, f.pha_ramp, f.arp_mod}) {
            EXPECT_GE(v, -1.0f);
            EXPECT_LE(v, 1.0f);
        }
        // It makes a sound: some envelope, and a pitch above the inaudible.
        EXPECT_GT(f.env_attack + f.env_sustain + f.env_decay, 0.05f);
        EXPECT_GT(f.base_freq, 0.05f);
    }
    // No form sits on a slot that archive audio fills: the second synthesis
    // pass would replace that sound.
    for (const auto& file : std::filesystem::directory_iterator(data_dir() / "sfx")) {
        // The folder also holds the boot sound 8.wav, whose number would fall in the forbidden
        // range.
        if (file.path().extension() != ".sfs") continue;
        // atoi reads decimal even with leading zeros, so 011 gives 11.
        const int slot = std::atoi(file.path().stem().string().c_str());
        EXPECT_FALSE((slot >= 1 && slot <= 10) || (slot >= 20 && slot <= 144)) << file.path();
    }
}

}  // namespace

namespace {

// The forms as the program hears them: every generated form goes through the
// program's own synthesizer without a warning and reaches a clear level.
TEST(AudioAssets, EffectFormsRenderThroughTheProgramsSynthesizer)
{
    const int slots[] = {11, 12, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215};
    // Room for the 44-byte header and 8 seconds of 16-bit mono at 44100 samples a second, 705644
    // bytes. The buffer is reused for each form, so only the first size bytes belong to the
    // current one.
    std::vector<unsigned char> wav(44 + 2 * 44100 * 8);
    for (int slot : slots) {
        char name[16];
        snprintf(name, sizeof name, "%03d.sfs", slot);
        SCOPED_TRACE(name);
        const std::vector<unsigned char> b = read_all(data_dir() / "sfx" / name);
        // A new capture for each form, so a warning is reported under the name of the form that
        // caused it.
        LogCapture capture;
        // Parsing fills the synthesizer's global form and rendering reads it from there. The reset
        // comes first so that no setting of the previous slot carries over.
        FM_reset_form();
        ASSERT_TRUE(FM_parse_form(b.data(), static_cast<int>(b.size()), name));
        const int size = FM_render_wav(wav.data(), static_cast<int>(wav.size()));
        EXPECT_EQ(capture.lines().size(), 0u) << capture.text();
        // The size is in bytes and includes the header: 441 samples of two bytes make 10 ms.
        ASSERT_GT(size, 44 + 2 * 441);  // at least 10 ms
        int loudest = 0;
        // Starts after the header and joins two bytes, low one first. The cast to 16 bits restores
        // the sign: 0x00 and 0x80 give -32768, whose absolute value fits because it is taken as an
        // int.
        for (int i = 44; i + 1 < size; i += 2)
            loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<int16_t>(wav[i] | wav[i + 1] << 8))));
        // Dividing by 32768 puts the loudest sample on a scale where 1.0 is full level.
        EXPECT_GT(loudest / 32768.0, 0.3);
    }
}

}  // namespace
