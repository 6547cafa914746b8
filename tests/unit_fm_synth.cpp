// The sound-effect synthesizer: form files in, 16-bit RIFF/WAVE bytes out.
#include <cmath>
#include <cstring>
#include <limits>

#include "support.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A form file written field by field, as the file format lays it out.
Bytes encode_form(int version, const FM_form& f, float sound_vol)
{
    // Sizes follow from the fields: version 100 gives 8 + 3 * 4 + 9 * 4 + 1 + 8 * 4 = 89 bytes,
    // 101 adds three floats for 101, and 102 adds the volume for 105.
    Bytes b;
    auto i32 = [&](int32_t v) {
        // Low byte first whatever the host's byte order: 102 becomes 66 00 00 00 in hex. The cast
        // to unsigned makes the shift well defined for negative values such as version -1.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    auto f32 = [&](float v) {
        uint32_t w;
        std::memcpy(&w, &v, 4);
        i32(static_cast<int32_t>(w));
    };
    i32(version);
    i32(f.wave_type);
    // The volume sits in the middle, not at the end, so every later field moves by four bytes:
    // base_freq is at byte 12 in version 102 and at byte 8 in 100 and 101.
    if (version == 102) f32(sound_vol);
    f32(f.base_freq);
    f32(f.freq_limit);
    f32(f.freq_ramp);
    if (version >= 101) f32(f.freq_dramp);
    for (float v : {f.duty, f.duty_ramp, f.vib_strength, f.vib_speed, f.vib_delay, f.env_attack, f.env_sustain,
                    f.env_decay, f.env_punch})
        f32(v);
    // The flag is a single byte, so all floats after it are unaligned and can only be reached with
    // memcpy.
    b.push_back(f.filter_on ? 1 : 0);
    for (float v : {f.lpf_resonance, f.lpf_freq, f.lpf_ramp, f.hpf_freq, f.hpf_ramp, f.pha_offset, f.pha_ramp,
                    f.repeat_speed})
        f32(v);
    if (version >= 101) {
        f32(f.arp_speed);
        f32(f.arp_mod);
    }
    return b;
}

// Resets the shared form as a side effect and returns a copy. A test that has set fields in the
// global form loses them by calling this, or patched(), which uses it.
FM_form default_form()
{
    FM_reset_form();
    return form;
}

bool same_form(const FM_form& a, const FM_form& b)
{
    // Covers the 23 floats in one compare, so they must lie together in FM_form from base_freq on;
    // a float added to the struct means changing the count. The compare is by bits: 0.0 and -0.0
    // differ. The volume lives in fm, not in the form, and has to be checked apart.
    return a.filter_on == b.filter_on && a.wave_type == b.wave_type &&
           std::memcmp(&a.base_freq, &b.base_freq, sizeof(float) * 23) == 0;
}

// Renders the global form into a buffer of the largest size and trims it to the count returned. A
// refused render, which returns 0, shows up as an empty vector.
Bytes render()
{
    Bytes out(FM_MAX_WAV_BYTES);
    const int size = FM_render_wav(out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<size_t>(size));
    return out;
}

uint32_t u32_at(const Bytes& b, size_t at)
{
    // The top byte is widened to unsigned before the shift; as a promoted int, a value of 0x80 or
    // more would run into the sign bit. No bounds are checked, so the caller must know that four
    // bytes exist at this offset.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t u16_at(const Bytes& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
std::string tag_at(const Bytes& b, size_t at)
{
    // The length is given because chunk tags have no terminating zero.
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}
std::vector<int16_t> samples_of(const Bytes& wav)
{
    // Needs at least the 44 header bytes: the subtraction is unsigned, and a shorter vector would
    // wrap to a huge count.
    std::vector<int16_t> s((wav.size() - 44) / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(u16_at(wav, 44 + 2 * i));
    return s;
}

// The form and the random generator are globals, so each test starts by putting both in a known
// state; otherwise results would depend on which tests ran before.
class Synth : public ::testing::Test {
protected:
    void SetUp() override
    {
        FR_seed_rand(1234);
        FM_reset_form();
    }
    LogCapture log_;
};

// --- length and header --------------------------------------------------------

struct LengthCase {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*shape)(FM_form&);
    int samples;  // the envelope's three lengths plus the three stage changes
};

const LengthCase length_cases[] = {
    {"defaults: 0 + 9000 + 16000 + 3", [](FM_form&) {}, 25003},
    {"attack, sustain, decay", [](FM_form& f) { f.env_attack = 0.1f; f.env_sustain = 0.2f; f.env_decay = 0.5f; }, 30003},
    {"no envelope at all still makes the three stage changes",
     [](FM_form& f) { f.env_sustain = 0.0f; f.env_decay = 0.0f; }, 3},
    {"longest envelope", [](FM_form& f) { f.env_attack = f.env_sustain = f.env_decay = 1.0f; }, 300003},
    {"repeat restarts the pitch, not the envelope",
     [](FM_form& f) { f.wave_type = 1; f.repeat_speed = 0.6f; f.freq_ramp = 0.4f; }, 25003},
    {"arpeggio, vibrato, phaser and filters leave the length",
     [](FM_form& f) {
         f.wave_type = 2; f.arp_speed = 0.5f; f.arp_mod = -0.7f; f.vib_strength = 0.8f; f.vib_speed = 0.6f;
         f.pha_offset = -0.9f; f.pha_ramp = 1.0f; f.lpf_freq = 0.3f; f.lpf_resonance = 0.9f; f.lpf_ramp = -1.0f;
         f.hpf_freq = 0.4f; f.hpf_ramp = 1.0f; f.duty_ramp = 1.0f; f.env_punch = 1.0f;
     },
     25003},
    {"noise", [](FM_form& f) { f.wave_type = 3; f.env_decay = 0.2f; }, 13003},
};

TEST_F(Synth, LengthAndHeaderFollowTheEnvelope)
{
    for (const LengthCase& c : length_cases) {
        SCOPED_TRACE(c.name);
        // Each shape sets only the fields it cares about, so without this reset the settings of
        // the previous case would leak into the next.
        FM_reset_form();
        c.shape(form);
        const Bytes wav = render();
        const uint32_t n = static_cast<uint32_t>(c.samples);
        // Fatal on purpose: the reads below use fixed header offsets and would run past the end of
        // an empty render.
        ASSERT_EQ(wav.size(), 44 + 2 * n);
        EXPECT_EQ(tag_at(wav, 0), "RIFF");
        // The RIFF size leaves out the tag and the size field itself, 8 bytes. For 25003 samples
        // the file has 50050 bytes, this field says 50042 and the data size says 50006.
        EXPECT_EQ(u32_at(wav, 4), 36 + 2 * n);
        EXPECT_EQ(tag_at(wav, 8), "WAVE");
        EXPECT_EQ(tag_at(wav, 12), "fmt ");
        EXPECT_EQ(u32_at(wav, 16), 16u);
        EXPECT_EQ(u16_at(wav, 20), 1);      // PCM
        EXPECT_EQ(u16_at(wav, 22), 1);      // mono
        EXPECT_EQ(u32_at(wav, 24), 44100u);
        EXPECT_EQ(u32_at(wav, 28), 88200u); // bytes per second
        EXPECT_EQ(u16_at(wav, 32), 2);      // block align
        EXPECT_EQ(u16_at(wav, 34), 16);
        EXPECT_EQ(tag_at(wav, 36), "data");
        EXPECT_EQ(u32_at(wav, 40), 2 * n);
        // The count must agree with what was really rendered, and rendering first must not change
        // it.
        EXPECT_EQ(FM_count_samples(), c.samples);
    }
}

TEST_F(Synth, FrequencyLimitEndsAFallingSoundEarly)
{
    form.base_freq = 0.3f;
    form.freq_limit = 0.2f;
    form.freq_ramp = -0.5f;  // the period grows by 0.125% a sample
    // The period is 100 / (f * f + 0.001), so it starts near 1098.9 and may grow to about 2439.0.
    // At a factor of 1.00125 a sample, ln(2.2195) / ln(1.00125) is about 638.2, rounded up to 639
    // samples, far short of the envelope's 25003.
    const double start = 100.0 / (0.3 * 0.3 + 0.001), limit = 100.0 / (0.2 * 0.2 + 0.001);
    const double expected = std::ceil(std::log(limit / start) / std::log(1.0 + 0.125 * 0.01));
    EXPECT_NEAR(FM_count_samples(), expected, 1.0);

    form.freq_limit = 0.0f;  // no limit: the envelope decides
    EXPECT_EQ(FM_count_samples(), 25003);
}

TEST_F(Synth, DefaultSquareHasItsPitchAndLevel)
{
    const std::vector<int16_t> s = samples_of(render());
    // Sustain (samples 1..9000) at full envelope: a square of +-0.5 summed over
    // eight sub-samples, doubled by the phaser at offset 0, scaled by
    // 0.125 * 0.05 * 2 * 0.5 * 4: +-0.2 full scale.
    int peak = 0, crossings = 0;
    // Stays inside the sustain stage, away from the onset and the decay, so that level and pitch
    // are both steady while measured.
    for (int i = 100; i < 9000; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    }
    // Eight sub-samples of 0.5 sum to 4, the phaser makes that 8, and the factors multiply to
    // 0.025: 8 * 0.025 = 0.2.
    EXPECT_GE(peak, 6000);
    EXPECT_LE(peak, 6500);  // the high-pass lets a square overshoot a little
    // Period 1098 sub-samples, 8 a sample: 44100 * 8 / 1098 = 321 Hz, two crossings a cycle.
    const double hz = crossings / 2.0 / (8900.0 / 44100.0);
    // The window is about 0.2 s, or some 130 crossings. One crossing more or less moves the result
    // by about 2.5 Hz, so the tolerance allows for two.
    EXPECT_NEAR(hz, 321.3, 6.0);
    // Decay falls to silence.
    EXPECT_LT(std::abs(static_cast<int>(s.back())), 10);
}

TEST_F(Synth, SameFormSameSamples)
{
    form.wave_type = 2;
    form.vib_strength = 0.5f;
    form.vib_speed = 0.5f;
    form.pha_offset = 0.3f;
    // Vibrato and phaser carry state from sample to sample; the two results match only if each
    // render starts that state afresh.
    const Bytes a = render(), b = render();
    EXPECT_EQ(a, b);

    // Noise draws from the shared generator: the same seed, the same sound;
    // another seed, another sound of the same length.
    form.wave_type = 3;
    // Seeded again before each render, because a noise render advances the generator and the next
    // one would otherwise continue from there.
    FR_seed_rand(7);
    const Bytes n1 = render();
    FR_seed_rand(7);
    const Bytes n2 = render();
    FR_seed_rand(8);
    const Bytes n3 = render();
    EXPECT_EQ(n1, n2);
    EXPECT_EQ(n1.size(), n3.size());
    EXPECT_NE(n1, n3);
}

TEST_F(Synth, RenderRefusesABufferTooSmall)
{
    // The default sound needs 50050 bytes. The fill value reveals a header written before the size
    // check, as the first byte would then be 'R'.
    Bytes small(1000, 0xAB);
    EXPECT_EQ(FM_render_wav(small.data(), static_cast<int>(small.size())), 0);
    EXPECT_EQ(small[0], 0xAB);
}

// --- form files ---------------------------------------------------------------

TEST_F(Synth, FormFilesOfEachVersionRead)
{
    FM_form f = default_form();
    f.wave_type = 2;
    f.base_freq = 0.7f;
    f.freq_dramp = -0.25f;
    f.env_attack = 0.125f;
    f.filter_on = true;
    f.lpf_freq = 0.5f;
    f.repeat_speed = 0.375f;
    f.arp_speed = 0.625f;
    f.arp_mod = 0.75f;

    for (int version : {100, 101, 102}) {
        SCOPED_TRACE(version);
        FM_reset_form();
        const Bytes bytes = encode_form(version, f, 0.875f);
        // A wrong size here means the encoder is at fault, so the test stops before blaming the
        // parser.
        ASSERT_EQ(bytes.size(), version == 100 ? 89u : version == 101 ? 101u : 105u);
        ASSERT_TRUE(FM_parse_form(bytes.data(), static_cast<int>(bytes.size()), "test.sfs"));
        EXPECT_EQ(form.wave_type, 2);
        EXPECT_EQ(form.base_freq, 0.7f);
        EXPECT_EQ(form.env_attack, 0.125f);
        EXPECT_TRUE(form.filter_on);
        EXPECT_EQ(form.lpf_freq, 0.5f);
        EXPECT_EQ(form.repeat_speed, 0.375f);
        // Fields an older version lacks keep their defaults.
        EXPECT_EQ(form.freq_dramp, version >= 101 ? -0.25f : 0.0f);
        EXPECT_EQ(form.arp_speed, version >= 101 ? 0.625f : 0.0f);
        EXPECT_EQ(form.arp_mod, version >= 101 ? 0.75f : 0.0f);
        EXPECT_EQ(fm.sound_vol, version == 102 ? 0.875f : 0.5f);
    }

    // What FM_write_form writes reads back the same.
    unsigned char written[FM_FORM_BYTES_102];
    FM_write_form(written);
    // Copied before the reset below wipes the global form, which still holds the version 102
    // values from the last pass of the loop.
    const FM_form before = form;
    FM_reset_form();
    ASSERT_TRUE(FM_parse_form(written, sizeof written, "written.sfs"));
    EXPECT_TRUE(same_form(before, form));
    // Compares with the test's own encoder as well, since a writer and a reader sharing the same
    // mistake would still pass the round trip.
    EXPECT_EQ(Bytes(written, written + 105), encode_form(102, form, fm.sound_vol));
}

struct BadForm {
    const char* name;
    Bytes bytes;
    const char* logged;  // part of the log line
};

// float_at is a byte offset into the file, not a field index, and the same field has different
// offsets in different versions.
Bytes patched(int version, size_t float_at, float value)
{
    Bytes b = encode_form(version, default_form(), 0.5f);
    std::memcpy(b.data() + float_at, &value, 4);
    return b;
}

TEST_F(Synth, MalformedFormsAreRejectedAndLeaveTheFormAsItWas)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Bytes good = encode_form(102, default_form(), 0.5f);
    auto cut = [&](int version, size_t size) {
        Bytes b = encode_form(version, default_form(), 0.5f);
        b.resize(size);
        return b;
    };
    // Only the version changes; the rest stays a complete 105-byte file, so the version alone can
    // be the reason for the refusal.
    auto with_version = [&](int32_t v) {
        Bytes b = good;
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    // Offsets follow encode_form. In version 101, env_decay comes after 8 bytes of integers, three
    // pitch floats, freq_dramp and seven more floats: byte 52. arp_mod is the last float, 101 - 4
    // = 97. Building the table resets the global form, so it has to come before the loop sets it.
    const BadForm cases[] = {
        {"empty", {}, "is too short for an FM form (0 bytes)"},
        {"three bytes", {102, 0, 0}, "is too short"},
        {"version 99", with_version(99), "Version reported by file (99) isn't 100, 101, or 102"},
        {"version 103", with_version(103), "Version reported by file (103)"},
        {"negative version", with_version(-1), "Version reported by file (-1)"},
        {"version 100, one byte short", cut(100, 88), "of version 100 (88 bytes of 89)"},
        {"version 101, one byte short", cut(101, 100), "of version 101 (100 bytes of 101)"},
        {"version 102, one byte short", cut(102, 104), "of version 102 (104 bytes of 105)"},
        {"NaN base frequency", patched(102, 12, nan), "not a finite number (base_freq)"},
        {"infinite decay", patched(101, 8 + 12 + 4 + 7 * 4, inf), "not a finite number (env_decay)"},
        {"minus infinite volume", patched(102, 8, -inf), "not a finite number (sound_vol)"},
        {"NaN arpeggio", patched(101, 97, nan), "not a finite number (arp_mod)"},
    };
    for (const BadForm& c : cases) {
        SCOPED_TRACE(c.name);
        FM_reset_form();
        // Differs from the default, so a parser that resets the form before failing is caught too.
        form.base_freq = 0.123f;  // a form in progress, to be left alone
        fm.sound_vol = 0.25f;
        const FM_form before = form;
        // For the empty case data() may be null, so the size has to be checked before any byte is
        // read.
        EXPECT_FALSE(FM_parse_form(c.bytes.data(), static_cast<int>(c.bytes.size()), "sfx/077.sfs"));
        EXPECT_TRUE(same_form(before, form));
        EXPECT_EQ(fm.sound_vol, 0.25f);
        const std::string text = log_.text();
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        EXPECT_NE(text.find("sfx/077.sfs"), std::string::npos) << text;
    }
}

// Finite values out of range are accepted, clamped and logged as warnings, unlike NaN and
// infinity, which reject the whole file.
TEST_F(Synth, OutOfRangeValuesAreClampedAndRenderBounded)
{
    FM_form f = default_form();
    f.env_attack = 1e30f;
    f.env_sustain = 7.0f;
    f.env_decay = 3e9f;
    f.base_freq = -5.0f;
    f.freq_ramp = -1e20f;
    f.freq_dramp = 1e20f;
    f.pha_offset = -1e9f;
    f.pha_ramp = 1e9f;
    f.vib_strength = 1e6f;
    f.vib_speed = 1e6f;
    f.lpf_resonance = 1e6f;
    f.lpf_freq = -2.0f;
    f.lpf_ramp = 50.0f;
    f.hpf_freq = 9.0f;
    f.hpf_ramp = -9.0f;
    f.duty = 4.0f;
    f.duty_ramp = -4.0f;
    f.repeat_speed = 2.0f;
    f.arp_speed = -3.0f;
    f.arp_mod = 1e10f;
    f.env_punch = 1e10f;
    f.wave_type = 9;
    Bytes bytes = encode_form(102, f, 100.0f);
    // Byte 64: three 4-byte fields, four pitch floats and nine more floats come before the flag.
    bytes[4 * 3 + 4 * 4 + 9 * 4] = 0x7F;  // filter_on: any byte but 0 is true

    ASSERT_TRUE(FM_parse_form(bytes.data(), static_cast<int>(bytes.size()), "sfx/200.sfs"));
    EXPECT_EQ(form.env_attack, 1.0f);
    EXPECT_EQ(form.base_freq, 0.0f);
    EXPECT_EQ(form.freq_ramp, -1.0f);
    EXPECT_EQ(form.pha_offset, -1.0f);
    EXPECT_EQ(form.lpf_freq, 0.0f);
    EXPECT_EQ(form.arp_speed, 0.0f);
    EXPECT_EQ(form.wave_type, 3);
    EXPECT_EQ(fm.sound_vol, 16.0f);
    EXPECT_TRUE(form.filter_on);
    const std::string text = log_.text();
    EXPECT_NE(text.find("[ WARNING ] : FM form sfx/200.sfs: env_attack = "), std::string::npos) << text;
    EXPECT_NE(text.find("wave_type = 9 is out of range, clamped to 3"), std::string::npos) << text;

    // Every wave at the extremes renders within the bound, all samples made.
    for (int wave = 0; wave < 4; ++wave) {
        SCOPED_TRACE(wave);
        // Set directly in the form, so the other fields keep the clamped extremes from the parse
        // above.
        form.wave_type = wave;
        const Bytes wav = render();
        ASSERT_GT(wav.size(), 44u);
        EXPECT_LE(wav.size(), static_cast<size_t>(FM_MAX_WAV_BYTES));
        EXPECT_EQ(u32_at(wav, 40), wav.size() - 44);
    }

    bytes = encode_form(100, f, 0.5f);
    const int32_t low_wave = -4;
    // wave_type is at byte 4 in every version. This checks the lower end of the clamp, where 9
    // above checked the upper.
    std::memcpy(bytes.data() + 4, &low_wave, 4);
    ASSERT_TRUE(FM_parse_form(bytes.data(), static_cast<int>(bytes.size()), "sfx/201.sfs"));
    EXPECT_EQ(form.wave_type, 0);
}

TEST_F(Synth, FormFilesOnDisk)
{
    // The process id keeps test runs at the same time out of each other's files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("fm_forms_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.sfs").string(), bad = (dir / "bad.sfs").string();
    FM_form f = default_form();
    f.base_freq = 0.55f;
    const Bytes bytes = encode_form(101, f, 0.5f);
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 101);
    // Fifty bytes still hold the whole version field, which is why the error can name version 101.
    std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 50);

    FM_reset_form();
    EXPECT_TRUE(FM_load_form(good.c_str()));
    EXPECT_EQ(form.base_freq, 0.55f);
    EXPECT_FALSE(FM_load_form(bad.c_str()));
    // Still the value from the good file: a failed load leaves the form alone.
    EXPECT_EQ(form.base_freq, 0.55f);
    const std::string missing = (dir / "missing.sfs").string();
    EXPECT_FALSE(FM_load_form(missing.c_str()));
    const std::string text = log_.text();
    EXPECT_NE(text.find("[ERROR] - " + bad + " is too short for an FM form of version 101"), std::string::npos);
    EXPECT_NE(text.find("[ERROR] - " + missing + " was not accessible when loading FM form"), std::string::npos);
    // The checks above are all EXPECT, so a failed one still gets here and the directory is
    // removed.
    std::filesystem::remove_all(dir);
}

}  // namespace
