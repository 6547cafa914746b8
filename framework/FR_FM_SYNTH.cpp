/*
 * Turns a small set of synthesis parameters into 16-bit mono PCM, wraps it in memory as a WAVE
 * file and makes raylib sounds of it for the numbered sample slots. Parsing fills the global form,
 * FM_reset_sample derives the running state in fm from it, and FM_synth advances that state sample
 * by sample until the envelope or the frequency limit clears playing_sample. A render runs the
 * synth twice from a full reset, first to count the samples and then to write them. form, fm and
 * wav_work are shared, so one render must finish before the next starts. FM_load_assets must run
 * before FM_reapply_assets, which uses the waves it kept.
 */
#include <cmath>
#include <cstring>

#include "FRAMEWORK.h"

FM_form form;
struct FM_synth fm;

// ---------------------------------------------------------------------------
// Forms

void FM_reset_form()
{
    // Value-initialising first also covers any field the list below does not name.
    form = FM_form{};
    form.filter_on = false;
    form.wave_type = 0;
    form.base_freq = 0.3f;
    form.freq_limit = 0.0f;
    form.freq_ramp = 0.0f;
    form.freq_dramp = 0.0f;
    form.duty = 0.0f;
    form.duty_ramp = 0.0f;
    form.vib_strength = 0.0f;
    form.vib_speed = 0.0f;
    form.vib_delay = 0.0f;
    form.env_attack = 0.0f;
    form.env_sustain = 0.3f;
    form.env_decay = 0.4f;
    form.env_punch = 0.0f;
    form.lpf_resonance = 0.0f;
    form.lpf_freq = 1.0f;
    form.lpf_ramp = 0.0f;
    form.hpf_freq = 0.0f;
    form.hpf_ramp = 0.0f;
    form.pha_offset = 0.0f;
    form.pha_ramp = 0.0f;
    form.repeat_speed = 0.0f;
    form.arp_speed = 0.0f;
    form.arp_mod = 0.0f;

    fm.master_vol = 0.05f;
    fm.sound_vol = 0.5f;
    fm.wav_bits = 16;
    // Equal to FM_SAMPLE_RATE, so FM_synth stores each sample as made instead of averaging pairs.
    fm.wav_freq = FM_SAMPLE_RATE;
    fm.playing_sample = false;
    fm.filesample = 0.0f;
    fm.fileacc = 0;
}

namespace {

// The range each parameter's formula is made for; values outside are clamped.
struct FloatField {
    const char* name;
    float FM_form::*field;  // null: fm.sound_vol
    float low, high;
};

// FM_parse_form walks this table twice, once to refuse non-finite values and once to clamp. A
// float added to the form file needs a row here, or it skips both checks. filter_on and wave_type
// are not floats and are handled in the parser itself.
constexpr FloatField float_fields[] = {
    // The output stage clips at full scale, so a loud effect may go past 1;
    // 16 already clips nearly every sample.
    {"sound_vol", nullptr, 0.0f, 16.0f},
    {"base_freq", &FM_form::base_freq, 0.0f, 1.0f},
    {"freq_limit", &FM_form::freq_limit, 0.0f, 1.0f},
    {"freq_ramp", &FM_form::freq_ramp, -1.0f, 1.0f},
    {"freq_dramp", &FM_form::freq_dramp, -1.0f, 1.0f},
    {"duty", &FM_form::duty, 0.0f, 1.0f},
    {"duty_ramp", &FM_form::duty_ramp, -1.0f, 1.0f},
    {"vib_strength", &FM_form::vib_strength, 0.0f, 1.0f},
    {"vib_speed", &FM_form::vib_speed, 0.0f, 1.0f},
    {"vib_delay", &FM_form::vib_delay, 0.0f, 1.0f},
    {"env_attack", &FM_form::env_attack, 0.0f, 1.0f},
    {"env_sustain", &FM_form::env_sustain, 0.0f, 1.0f},
    {"env_decay", &FM_form::env_decay, 0.0f, 1.0f},
    {"env_punch", &FM_form::env_punch, 0.0f, 1.0f},
    {"lpf_resonance", &FM_form::lpf_resonance, 0.0f, 1.0f},
    {"lpf_freq", &FM_form::lpf_freq, 0.0f, 1.0f},
    {"lpf_ramp", &FM_form::lpf_ramp, -1.0f, 1.0f},
    {"hpf_freq", &FM_form::hpf_freq, 0.0f, 1.0f},
    {"hpf_ramp", &FM_form::hpf_ramp, -1.0f, 1.0f},
    {"pha_offset", &FM_form::pha_offset, -1.0f, 1.0f},
    {"pha_ramp", &FM_form::pha_ramp, -1.0f, 1.0f},
    {"repeat_speed", &FM_form::repeat_speed, 0.0f, 1.0f},
    {"arp_speed", &FM_form::arp_speed, 0.0f, 1.0f},
    {"arp_mod", &FM_form::arp_mod, -1.0f, 1.0f},
};

// Reads the little-endian fields of a form file in order.
struct FormReader {
    const unsigned char* bytes;
    // Nothing here checks bounds: the caller must know that enough bytes remain before each read.
    int pos;
    uint32_t word()
    {
        const unsigned char* p = bytes + pos;
        pos += 4;
        // The bytes are widened to unsigned before shifting, since a top byte of 128 or more
        // shifted by 24 would overflow an int. Assembling the word by hand also works at odd
        // positions, which occur for every field after the one-byte filter flag. Bytes 102, 0, 0,
        // 0 give 102.
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[3]) << 24;
    }
    int32_t i32() { return static_cast<int32_t>(word()); }
    float f32()
    {
        const uint32_t w = word();
        float f;
        // Copies the bit pattern; a pointer cast would break the aliasing rules.
        std::memcpy(&f, &w, sizeof f);
        return f;
    }
    unsigned char byte() { return bytes[pos++]; }
};

// The mirror of FormReader, low byte first. It does not check the room left in bytes either.
struct FormWriter {
    unsigned char* bytes;
    int pos;
    void word(uint32_t w)
    {
        for (int i = 0; i < 4; ++i) bytes[pos++] = static_cast<unsigned char>(w >> (8 * i));
    }
    void i32(int32_t v) { word(static_cast<uint32_t>(v)); }
    void f32(float f)
    {
        uint32_t w;
        std::memcpy(&w, &f, sizeof w);
        word(w);
    }
    void byte(unsigned char b) { bytes[pos++] = b; }
};

// Version 101 adds three floats to version 100 (freq_dramp, arp_speed, arp_mod), so 89 + 12 = 101
// bytes; version 102 adds sound_vol for 105. The result 0 marks an unknown version.
int form_size(int version)
{
    switch (version) {
    case 100: return FM_FORM_BYTES_100;
    case 101: return FM_FORM_BYTES_101;
    case 102: return FM_FORM_BYTES_102;
    default: return 0;
    }
}
}  // namespace

bool FM_parse_form(const unsigned char* bytes, int size, const char* name)
{
    if (!name) name = "(form)";
    // Four bytes are the least that hold the version word, which decides how many more are needed.
    if (!bytes || size < 4) {
        log("[ERROR] - %s is too short for an FM form (%d bytes)", name, bytes ? size : 0);
        return false;
    }
    FormReader in{bytes, 0};
    const int version = in.i32();
    const int needed = form_size(version);
    if (needed == 0) {
        log("[ERROR] - Version reported by file (%d) isn't 100, 101, or 102", version);
        log("[ERROR] - FM form %s rejected", name);
        return false;
    }
    if (size < needed) {
        log("[ERROR] - %s is too short for an FM form of version %d (%d bytes of %d)", name, version, size, needed);
        return false;
    }

    // Read into a copy: a rejected form leaves the current one as it was.
    FM_form f = form;
    // Used for versions 100 and 101, which store no volume.
    float sound_vol = 0.5f;
    // From here on the order of the reads is the file layout; moving one shifts every field after
    // it.
    const int wave_type = in.i32();
    if (version == 102) sound_vol = in.f32();
    f.base_freq = in.f32();
    f.freq_limit = in.f32();
    f.freq_ramp = in.f32();
    // In a version 100 file this field and the two arp fields are absent, so f keeps what form
    // held before the call.
    if (version >= 101) f.freq_dramp = in.f32();
    f.duty = in.f32();
    f.duty_ramp = in.f32();
    f.vib_strength = in.f32();
    f.vib_speed = in.f32();
    f.vib_delay = in.f32();
    f.env_attack = in.f32();
    f.env_sustain = in.f32();
    f.env_decay = in.f32();
    f.env_punch = in.f32();
    f.filter_on = in.byte() != 0;  // a byte on disk, whatever value it holds
    f.lpf_resonance = in.f32();
    f.lpf_freq = in.f32();
    f.lpf_ramp = in.f32();
    f.hpf_freq = in.f32();
    f.hpf_ramp = in.f32();
    f.pha_offset = in.f32();
    f.pha_ramp = in.f32();
    f.repeat_speed = in.f32();
    if (version >= 101) {
        f.arp_speed = in.f32();
        f.arp_mod = in.f32();
    }

    // Must come before the clamping loop: both of its comparisons are false for NaN, which would
    // pass through unchanged. As a separate loop it also refuses the file before any clamp warning
    // is logged.
    for (const FloatField& field : float_fields) {
        float& v = field.field ? f.*field.field : sound_vol;
        if (!std::isfinite(v)) {
            log("[ERROR] - %s holds a value that is not a finite number (%s)", name, field.name);
            return false;
        }
    }
    for (const FloatField& field : float_fields) {
        float& v = field.field ? f.*field.field : sound_vol;
        const float clamped = v < field.low ? field.low : (v > field.high ? field.high : v);
        if (clamped != v) {
            log("[ WARNING ] : FM form %s: %s = %f is out of range, clamped to %f", name, field.name,
                static_cast<double>(v), static_cast<double>(clamped));
            v = clamped;
        }
    }
    // The waveform number is clamped like the floats, so 7 becomes 3 and -1 becomes 0.
    f.wave_type = wave_type;
    if (wave_type < 0 || wave_type > 3) {
        f.wave_type = wave_type < 0 ? 0 : 3;
        log("[ WARNING ] : FM form %s: wave_type = %d is out of range, clamped to %d", name, wave_type, f.wave_type);
    }

    // The only place where the globals change, after every check has passed.
    form = f;
    fm.sound_vol = sound_vol;
    return true;
}

bool FM_load_form(const char* filename)
{
    int status = FR_FILE_OK;
    FILE* file = FR_open_regular_file(filename, &status);  // a pipe or a device is refused (logged)
    if (!file) {
        log("[ERROR] - %s was not accessible when loading FM form", filename ? filename : "(null)");
        return false;
    }
    // Forms are at most 105 bytes; anything after the fields is ignored.
    unsigned char bytes[2 * FM_FORM_BYTES_102];
    // A short read is no error here; the parser compares this count with the size the version
    // needs.
    const int size = static_cast<int>(fread(bytes, 1, sizeof bytes, file));
    fclose(file);
    return FM_parse_form(bytes, size, filename);
}

// Always writes the newest layout, in the same order FM_parse_form reads it. Twenty-six four-byte
// fields and the filter byte make 105 bytes, so the two must be changed together.
void FM_write_form(unsigned char out[FM_FORM_BYTES_102])
{
    FormWriter w{out, 0};
    w.i32(102);
    w.i32(form.wave_type);
    w.f32(fm.sound_vol);
    w.f32(form.base_freq);
    w.f32(form.freq_limit);
    w.f32(form.freq_ramp);
    w.f32(form.freq_dramp);
    w.f32(form.duty);
    w.f32(form.duty_ramp);
    w.f32(form.vib_strength);
    w.f32(form.vib_speed);
    w.f32(form.vib_delay);
    w.f32(form.env_attack);
    w.f32(form.env_sustain);
    w.f32(form.env_decay);
    w.f32(form.env_punch);
    w.byte(form.filter_on ? 1 : 0);
    w.f32(form.lpf_resonance);
    w.f32(form.lpf_freq);
    w.f32(form.lpf_ramp);
    w.f32(form.hpf_freq);
    w.f32(form.hpf_ramp);
    w.f32(form.pha_offset);
    w.f32(form.pha_ramp);
    w.f32(form.repeat_speed);
    w.f32(form.arp_speed);
    w.f32(form.arp_mod);
}

// ---------------------------------------------------------------------------
// Synthesis

namespace {
float signed_square(float v)
{
    // Squares the size but keeps the sign: -0.5 gives -0.25, so negative settings still sweep the
    // other way.
    return v < 0.0f ? -v * v : v * v;
}

float clamp_f(float v, float low, float high)
{
    return v < low ? low : (v > high ? high : v);
}

// Position within an envelope stage; a stage of length 0 is at its start.
float stage_fraction(int time, int length)
{
    return length > 0 ? static_cast<float>(time) / static_cast<float>(length) : 0.0f;
}

void draw_noise()
{
    // Noise reads this table once per period. Without a refill at each wrap the same values would
    // loop and be heard as a steady tone.
    for (float& n : fm.noise_buffer) n = static_cast<float>(FR_quick_rand(20000) - 10000) / 10000.0f;
}
}  // namespace

// Both modes set pitch, slide, duty and arpeggio anew. Only a full reset goes on to the filters,
// vibrato, envelope, phaser, noise and repeat timer, so a repeat retriggers the pitch while the
// envelope keeps running towards its end.
void FM_reset_sample(bool restart)
{
    if (!restart) fm.phase = 0;
    // Periods are counted in sub-samples, eight to an output sample. base_freq 0.3 gives 100 /
    // 0.091, about 1099 sub-samples or 137 samples, roughly 321 Hz. The 0.001 prevents a division
    // by zero and caps the period at 100000.
    fm.fperiod = 100.0 / (static_cast<double>(form.base_freq) * form.base_freq + 0.001);
    fm.period = static_cast<int>(fm.fperiod);
    fm.fmaxperiod = 100.0 / (static_cast<double>(form.freq_limit) * form.freq_limit + 0.001);
    // A factor applied to the period on each sample, so values below 1 raise the pitch. freq_ramp
    // 0.5 gives 1 - 0.125 * 0.01 = 0.99875; cubing keeps the sign and makes small settings gentle.
    fm.fslide = 1.0 - std::pow(static_cast<double>(form.freq_ramp), 3.0) * 0.01;
    fm.fdslide = -std::pow(static_cast<double>(form.freq_dramp), 3.0) * 0.000001;
    fm.square_duty = 0.5f - form.duty * 0.5f;
    fm.square_slide = -form.duty_ramp * 0.00005f;
    // Also a period factor: arp_mod 0.5 gives 0.775, a higher pitch, and -0.5 gives 3.5, a lower
    // one.
    if (form.arp_mod >= 0.0f) fm.arp_mod = 1.0 - std::pow(static_cast<double>(form.arp_mod), 2.0) * 0.9;
    else fm.arp_mod = 1.0 + std::pow(static_cast<double>(form.arp_mod), 2.0) * 10.0;
    fm.arp_time = 0;
    fm.arp_limit = static_cast<int>(std::pow(1.0f - form.arp_speed, 2.0f) * 20000.0f + 32.0f);
    // The formula would give 32 samples at full speed; 0 turns the arpeggio off instead.
    if (form.arp_speed == 1.0f) fm.arp_limit = 0;
    if (restart) return;

    fm.fltp = 0.0f;
    fm.fltdp = 0.0f;
    fm.fltw = std::pow(form.lpf_freq, 3.0f) * 0.1f;
    fm.fltw_d = 1.0f + form.lpf_ramp * 0.0001f;
    // Resonance lowers the damping so that the filter rings. With lpf_freq 0.5, fltw is 0.0125 and
    // the damping is 5 * 0.0225 = 0.1125 without resonance, but about 0.0054 at full resonance.
    fm.fltdmp = 5.0f / (1.0f + std::pow(form.lpf_resonance, 2.0f) * 20.0f) * (0.01f + fm.fltw);
    if (fm.fltdmp > 0.8f) fm.fltdmp = 0.8f;
    fm.fltphp = 0.0f;
    fm.flthp = std::pow(form.hpf_freq, 2.0f) * 0.1f;
    fm.flthp_d = 1.0f + form.hpf_ramp * 0.0003f;
    fm.vib_phase = 0.0f;
    fm.vib_speed = std::pow(form.vib_speed, 2.0f) * 0.01f;
    fm.vib_amp = form.vib_strength * 0.5f;
    fm.env_vol = 0.0f;
    fm.env_stage = 0;
    fm.env_time = 0;
    // Stage lengths in output samples grow with the square of the setting: 0.3 gives about 9000
    // samples, or 0.2 s, and 1 gives 100000.
    fm.env_length[0] = static_cast<int>(form.env_attack * form.env_attack * 100000.0f);
    fm.env_length[1] = static_cast<int>(form.env_sustain * form.env_sustain * 100000.0f);
    fm.env_length[2] = static_cast<int>(form.env_decay * form.env_decay * 100000.0f);
    fm.fphase = signed_square(form.pha_offset) * 1020.0f;
    fm.fdphase = signed_square(form.pha_ramp);
    fm.iphase = std::abs(static_cast<int>(fm.fphase));
    if (fm.iphase > 1023) fm.iphase = 1023;
    fm.ipp = 0;
    for (float& p : fm.phaser_buffer) p = 0.0f;
    draw_noise();
    fm.rep_time = 0;
    fm.rep_limit = static_cast<int>(std::pow(1.0f - form.repeat_speed, 2.0f) * 20000.0f + 32.0f);
    // The formula gives 20032 samples for speed 0; a limit of 0 means the sound never repeats.
    if (form.repeat_speed == 0.0f) fm.rep_limit = 0;
}

// All progress lives in fm, so a sound can be made in blocks of any size and each call resumes
// where the last one stopped. A sample during which playing_sample is cleared is still finished,
// stored and counted. The caller must provide two bytes per sample from offset on.
int FM_synth(int length, unsigned char* buffer, int offset)
{
    int made = 0;
    for (int i = 0; i < length && fm.playing_sample; ++i) {
        // Repeat.
        fm.rep_time += 1;
        if (fm.rep_limit != 0 && fm.rep_time >= fm.rep_limit) {
            // Cleared here because a restart leaves the repeat timer alone.
            fm.rep_time = 0;
            FM_reset_sample(true);
        }

        // Arpeggio: one change of pitch.
        fm.arp_time += 1;
        if (fm.arp_limit != 0 && fm.arp_time >= fm.arp_limit) {
            // Zero makes this a single change; a repeat sets the limit again and so arms it once
            // more.
            fm.arp_limit = 0;
            fm.fperiod *= fm.arp_mod;
        }

        // Frequency slide.
        fm.fslide += fm.fdslide;
        fm.fperiod *= fm.fslide;
        if (fm.fperiod > fm.fmaxperiod) {
            fm.fperiod = fm.fmaxperiod;
            // With no limit set, the pitch just rests at the longest period and the envelope ends
            // the sound.
            if (form.freq_limit > 0.0f) fm.playing_sample = false;
        }

        // Vibrato.
        double rfperiod = fm.fperiod;
        // The wobble goes into a local copy; written back to fperiod it would build up from sample
        // to sample.
        if (fm.vib_amp > 0.0f) {
            fm.vib_phase += fm.vib_speed;
            rfperiod = fm.fperiod * (1.0 + std::sin(fm.vib_phase) * fm.vib_amp);
        }
        // The slide keeps the period within [8, fmaxperiod * 1.5]; the test
        // below also catches anything else before it becomes an int.
        fm.period = rfperiod < 1.0e7 ? static_cast<int>(rfperiod) : 10000000;
        // Keeps the modulo and divisions below away from zero; 8 sub-samples make one whole cycle
        // per output sample.
        if (fm.period < 8) fm.period = 8;

        // Duty sweep.
        fm.square_duty = clamp_f(fm.square_duty + fm.square_slide, 0.0f, 0.5f);

        // Envelope.
        fm.env_time += 1;
        // Guards the index into env_length. Because a stage ends only when the time exceeds its
        // length, each one takes length + 1 samples, so even an empty stage lasts one sample.
        if (fm.env_stage > 2) {
            fm.playing_sample = false;
        } else if (fm.env_time > fm.env_length[fm.env_stage]) {
            fm.env_time = 0;
            fm.env_stage += 1;
            if (fm.env_stage == 3) fm.playing_sample = false;
        }
        // The attack climbs from 0 to 1, the sustain falls from 1 + 2 * env_punch to 1 (from 2
        // with a punch of 0.5), and the decay falls from 1 to 0.
        if (fm.env_stage == 0) fm.env_vol = stage_fraction(fm.env_time, fm.env_length[0]);
        else if (fm.env_stage == 1)
            fm.env_vol = 1.0f + (1.0f - stage_fraction(fm.env_time, fm.env_length[1])) * 2.0f * form.env_punch;
        else if (fm.env_stage == 2) fm.env_vol = 1.0f - stage_fraction(fm.env_time, fm.env_length[2]);

        // Phaser offset, kept inside the phaser buffer.
        fm.fphase += fm.fdphase;
        const float reach = std::fabs(fm.fphase);
        // The comparison is made as a float because a long sweep could grow too large to convert
        // to int.
        fm.iphase = reach < 1023.0f ? static_cast<int>(reach) : 1023;

        // High-pass sweep.
        if (fm.flthp_d != 0.0f) fm.flthp = clamp_f(fm.flthp * fm.flthp_d, 0.00001f, 0.1f);

        // Eight sub-samples.
        float ssample = 0.0f;
        // Wave, filters and phaser run at eight times the output rate and are averaged afterwards,
        // which softens the aliasing of the sharp wave edges.
        for (int si = 0; si < 8; ++si) {
            fm.phase += 1;
            if (fm.phase >= fm.period) {
                // A modulo and not one subtraction, since the period may have shrunk to less than
                // half the phase.
                fm.phase %= fm.period;
                if (form.wave_type == 3) draw_noise();
            }
            const float fp = static_cast<float>(fm.phase) / static_cast<float>(fm.period);
            float value = 0.0f;
            switch (form.wave_type) {
            case 0: value = fp < fm.square_duty ? 0.5f : -0.5f; break;
            case 1: value = 1.0f - fp * 2.0f; break;
            case 2: value = std::sin(fp * 2.0f * 3.1415927f); break;
            // phase stays below period, so the index runs from 0 to 31; the cap on the period
            // keeps phase * 32 within an int.
            case 3: value = fm.noise_buffer[fm.phase * 32 / fm.period]; break;
            default: break;
            }

            // Low-pass.
            const float pp = fm.fltp;
            fm.fltw = clamp_f(fm.fltw * fm.fltw_d, 0.0f, 0.1f);
            // lpf_freq of exactly 1 bypasses the low-pass. fltp is still set, because the
            // high-pass works on its change since the last sub-sample.
            if (form.lpf_freq != 1.0f) {
                fm.fltdp += (value - fm.fltp) * fm.fltw;
                fm.fltdp -= fm.fltdp * fm.fltdmp;
            } else {
                fm.fltp = value;
                fm.fltdp = 0.0f;
            }
            fm.fltp += fm.fltdp;

            // High-pass.
            fm.fltphp += fm.fltp - pp;
            // Each step leaks away part of the sum of changes, so a constant level fades to zero
            // while quick changes pass.
            fm.fltphp -= fm.fltphp * fm.flthp;
            value = fm.fltphp;

            // Phaser.
            fm.phaser_buffer[fm.ipp & 1023] = value;
            // Adds the value from iphase sub-samples ago; adding 1024 keeps the index positive, so
            // position 0 with a delay of 5 reads entry 1019. With no delay it reads the value just
            // stored and doubles it.
            value += fm.phaser_buffer[(fm.ipp - fm.iphase + 1024) & 1023];
            fm.ipp = (fm.ipp + 1) & 1023;

            ssample += value * fm.env_vol;
        }

        // Output.
        float x = ssample * 0.125f * fm.master_vol;
        x *= 2.0f * fm.sound_vol;
        x *= 4.0f;
        if (x > 1.0f) x = 1.0f;
        else if (x < -1.0f) x = -1.0f;
        else if (std::isnan(x)) x = 0.0f;  // never NaN into the integer conversion
        if (buffer) {
            fm.fileacc += 1;
            fm.filesample += x;
            if (fm.wav_freq == FM_SAMPLE_RATE || fm.fileacc == 2) {
                const float mean = fm.filesample / static_cast<float>(fm.fileacc);
                // Full scale maps to 32000, just inside the 16-bit range; 1.0 is stored as the
                // bytes 0x00, 0x7D.
                const int16_t v = static_cast<int16_t>(static_cast<int>(mean * 32000.0f));
                buffer[offset] = static_cast<unsigned char>(v & 0xFF);
                buffer[offset + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
                fm.fileacc = 0;
                fm.filesample = 0.0f;
            }
        }
        offset += 2;
        fm.file_sampleswritten += 1;
        made += 1;
    }
    return made;
}

namespace {
// Starts a pass over the current form.
void begin_pass()
{
    // FM_reset_sample does not touch these counters, and leftovers from the pass before would
    // falsify the sample count and the first stored value.
    fm.file_sampleswritten = 0;
    fm.filesample = 0.0f;
    fm.fileacc = 0;
    FM_reset_sample(false);
    fm.playing_sample = true;
}

void put_u32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void put_u16(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
}  // namespace

int FM_count_samples()
{
    begin_pass();
    while (fm.playing_sample && fm.file_sampleswritten < FM_MAX_SAMPLES) {
        // The last block is trimmed so that the count cannot go past FM_MAX_SAMPLES.
        const int left = FM_MAX_SAMPLES - fm.file_sampleswritten;
        FM_synth(left < 256 ? left : 256, nullptr, 0);
    }
    // A sound cut off by the bound would otherwise still count as playing.
    fm.playing_sample = false;
    return fm.file_sampleswritten;
}

int FM_render_wav(unsigned char* out, int capacity)
{
    const int n = FM_count_samples();
    const int bytes_per_sample = fm.wav_bits / 8;
    const int data_size = n * bytes_per_sample;
    const int total = FM_WAV_HEADER_BYTES + data_size;
    // Checked before the first byte is written, so a refused render leaves out untouched.
    if (!out || capacity < total) {
        log("[ERROR] - FM form needs %d bytes to render, %d given", total, capacity);
        return 0;
    }

    std::memcpy(out, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36. For 1000 samples this is
    // 2036 in a file of 2044 bytes.
    put_u32(out + 4, static_cast<uint32_t>(36 + data_size));
    std::memcpy(out + 8, "WAVE", 4);
    std::memcpy(out + 12, "fmt ", 4);
    put_u32(out + 16, 16);
    put_u16(out + 20, 1);  // PCM
    put_u16(out + 22, 1);  // mono
    put_u32(out + 24, static_cast<uint32_t>(fm.wav_freq));
    // Bytes per second: 44100 * 16 / 8 = 88200.
    put_u32(out + 28, static_cast<uint32_t>(fm.wav_freq * fm.wav_bits / 8));
    put_u16(out + 32, static_cast<uint32_t>(fm.wav_bits / 8));
    put_u16(out + 34, static_cast<uint32_t>(fm.wav_bits));
    std::memcpy(out + 36, "data", 4);
    put_u32(out + 40, static_cast<uint32_t>(data_size));

    // The writing pass makes the same number of samples (only the noise
    // differs); it is held to that number so it can never write past it.
    begin_pass();
    int offset = FM_WAV_HEADER_BYTES;
    while (fm.playing_sample && fm.file_sampleswritten < n) {
        const int left = n - fm.file_sampleswritten;
        offset += 2 * FM_synth(left < 256 ? left : 256, out, offset);
    }
    fm.playing_sample = false;
    // Should the pass end early, the rest of the data is silence.
    if (offset < total) std::memset(out + offset, 0, static_cast<size_t>(total - offset));
    return total;
}

// ---------------------------------------------------------------------------
// raylib sounds

namespace {
// Holds the longest possible file, 617444 bytes, which is large for a stack. Each render
// overwrites it, so its contents must be turned into a Wave before the next.
unsigned char wav_work[FM_MAX_WAV_BYTES];
}

Sound FM_export_to_Sound()
{
    const int size = FM_render_wav(wav_work, FM_MAX_WAV_BYTES);
    if (size == 0) return Sound{};
    Wave wave = LoadWaveFromMemory(".wav", wav_work, size);
    Sound sound = LoadSoundFromWave(wave);
    // The sound has its own copy of the samples by now. The caller owns the returned Sound and
    // must unload it.
    UnloadWave(wave);
    return sound;
}

namespace {
// What the start-up pass made for each slot: the rendered wave, and the sound
// put in the slot, to tell later whether the archive replaced it.
struct KeptForm {
    Wave wave;
    // Kept for comparison only: the slot in sample owns this sound, while the entry owns its wave.
    Sound sound;
};
KeptForm kept[FR_MAX_SAMPLES];

bool same_sound(const Sound& a, const Sound& b)
{
    // Copies of a Sound share the buffer pointer, so equal pointers mean the slot is untouched.
    // The length helps tell apart a new sound whose buffer landed at a freed address.
    return a.stream.buffer == b.stream.buffer && a.frameCount == b.frameCount;
}
}  // namespace

void FM_load_assets()
{
    // A second call would otherwise leak the waves of the first.
    FM_release_kept_forms();
    char name[32];
    for (int i = 0; i < FR_MAX_SAMPLES; ++i) {
        // Slot 7 reads sfx/007.sfs.
        snprintf(name, sizeof name, "sfx/%03d.sfs", i);
        const std::string path = FR_data_file(name);
        int status = FR_FILE_OK;
        FILE* file = FR_open_regular_file(path.c_str(), &status);
        if (!file) continue;  // no form for this slot, or refused (logged)
        // Forms are at most 105 bytes; anything after the fields is ignored.
        unsigned char bytes[2 * FM_FORM_BYTES_102];
        const int got = static_cast<int>(fread(bytes, 1, sizeof bytes, file));
        fclose(file);
        // Fields an older form version lacks must start from the defaults, not from the slot
        // before.
        FM_reset_form();
        if (!FM_parse_form(bytes, got, name)) continue;  // logged; the slot keeps its sound
        FM_reset_sample(false);
        const int size = FM_render_wav(wav_work, FM_MAX_WAV_BYTES);
        Wave wave = size > 0 ? LoadWaveFromMemory(".wav", wav_work, size) : Wave{};
        const Sound sound = IsWaveValid(wave) ? FR_sound_from_wave(i, wave) : Sound{};
        // Tested ahead of the sound's validity, because in this mode the wave is kept whatever
        // Sound came back.
        if (FR_mixer.in_use && IsWaveValid(wave)) {
            kept[i] = KeptForm{wave, sound};  // the mixer holds the slot's sound
            continue;
        }
        if (!IsSoundValid(sound)) {
            log("[ERROR] - %s could not be made into a sound", name);
            if (IsWaveValid(wave)) UnloadWave(wave);
            continue;
        }
        // The old sound goes only once its replacement is known to be good, so a failure leaves
        // the slot as it was.
        if (IsSoundValid(sample[i])) UnloadSound(sample[i]);
        sample[i] = sound;
        kept[i] = KeptForm{wave, sound};
    }
}

void FM_reapply_assets()
{
    for (int i = 0; i < FR_MAX_SAMPLES; ++i) {
        KeptForm& k = kept[i];
        // Slots without an accepted form have an empty wave and are left to the archive.
        if (!IsWaveValid(k.wave)) continue;
        if (FR_mixer.in_use) {
            // The form wins over whatever the archive put in the mixer's slot.
            FR_sound_from_wave(i, k.wave);
            continue;
        }
        if (same_sound(sample[i], k.sound)) continue;
        // The archive put its own sound here; the form's wins, made again from
        // the kept wave.
        const Sound sound = LoadSoundFromWave(k.wave);
        // On failure the slot keeps the archive's sound.
        if (!IsSoundValid(sound)) continue;
        if (IsSoundValid(sample[i])) UnloadSound(sample[i]);
        sample[i] = sound;
    }
    FM_release_kept_forms();
}

void FM_release_kept_forms()
{
    for (KeptForm& k : kept) {
        if (IsWaveValid(k.wave)) UnloadWave(k.wave);
        // Emptying the entry keeps a later call from unloading the same wave twice. The sound is
        // not unloaded here, since the slot may still be using it.
        k = KeptForm{};
    }
}
