// The sound-effect forms ("sfx/NNN.sfs"): parameter sets the program renders at
// start-up with its own synthesizer. Each is authored below as a table row; the
// build writes the binary files (format version 102, 105 bytes, little-endian).
//
// Loudness: a row gives the peak it should reach instead of a raw volume (the
// fight plays its forms at a quarter of their level, so they are made loud); the
// volume stored in the file is found by rendering the form once with this
// file's preview of the synthesizer (the same formulas the program uses, with
// our own noise source) and scaling to that peak. With TELEMURK_KEEP_WAV set
// the previews are kept as "sfx_NNN.wav" for listening.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "gen_audio.h"

namespace {

struct Form {
    int slot;
    const char* what;
    float peak;  // loudest sample the rendered form should reach
    int wave_type = 0;  // 0 square, 1 sawtooth, 2 sine, 3 noise
    float base_freq = 0.3f, freq_limit = 0.0f, freq_ramp = 0.0f, freq_dramp = 0.0f;
    float duty = 0.0f, duty_ramp = 0.0f;
    float vib_strength = 0.0f, vib_speed = 0.0f, vib_delay = 0.0f;
    float env_attack = 0.0f, env_sustain = 0.3f, env_decay = 0.4f, env_punch = 0.0f;
    bool filter_on = false;
    float lpf_resonance = 0.0f, lpf_freq = 1.0f, lpf_ramp = 0.0f, hpf_freq = 0.0f, hpf_ramp = 0.0f;
    float pha_offset = 0.0f, pha_ramp = 0.0f;
    float repeat_speed = 0.0f;
    float arp_speed = 0.0f, arp_mod = 0.0f;
};

// Frequencies: base_freq f gives about 3528 (f^2 + 0.001) Hz; a positive
// freq_ramp rises, a negative one falls. Envelope stages last 100000 x^2
// samples (sustain 0.1 is 23 ms, 0.3 is 0.2 s, 0.5 is 0.57 s).
const Form k_forms[] = {
    // The loading screen's menu click: a tiny square tick.
    {.slot = 11, .what = "loading-screen click", .peak = 0.7f, .wave_type = 0, .base_freq = 0.62f, .duty = 0.35f,
     .env_sustain = 0.04f, .env_decay = 0.09f, .env_punch = 0.3f, .hpf_freq = 0.15f},
    // The introduction's sweeping bar: a bright laser sweep that rises and phases.
    {.slot = 12, .what = "sweep bar", .peak = 0.6f, .wave_type = 1, .base_freq = 0.22f, .freq_ramp = 0.14f,
     .freq_dramp = -0.05f, .vib_strength = 0.08f, .vib_speed = 0.5f, .env_attack = 0.08f, .env_sustain = 0.45f,
     .env_decay = 0.6f, .env_punch = 0.2f, .filter_on = true, .lpf_resonance = 0.4f, .lpf_freq = 0.55f,
     .lpf_ramp = 0.15f, .hpf_freq = 0.08f, .pha_offset = 0.25f, .pha_ramp = -0.08f},
    // Fight: a punch landing, falling noise with a hard front.
    {.slot = 200, .what = "hit", .peak = 0.95f, .wave_type = 3, .base_freq = 0.32f, .freq_ramp = -0.3f,
     .env_sustain = 0.09f, .env_decay = 0.26f, .env_punch = 0.65f, .filter_on = true, .lpf_freq = 0.75f,
     .lpf_ramp = -0.1f},
    // A dash: a short whoosh that falls away.
    {.slot = 201, .what = "dash", .peak = 0.72f, .wave_type = 3, .base_freq = 0.55f, .freq_ramp = -0.18f,
     .env_attack = 0.09f, .env_sustain = 0.12f, .env_decay = 0.22f, .filter_on = true, .lpf_resonance = 0.3f,
     .lpf_freq = 0.5f, .lpf_ramp = -0.15f, .hpf_freq = 0.12f},
    // A grenade thrown: a quick rising whip.
    {.slot = 202, .what = "grenade throw", .peak = 0.72f, .wave_type = 2, .base_freq = 0.3f, .freq_ramp = 0.32f,
     .vib_strength = 0.1f, .vib_speed = 0.6f, .env_sustain = 0.14f, .env_decay = 0.2f, .hpf_freq = 0.05f},
    // Diving: a falling whistle.
    {.slot = 203, .what = "dive", .peak = 0.72f, .wave_type = 0, .base_freq = 0.58f, .freq_ramp = -0.24f, .duty = 0.4f,
     .vib_strength = 0.12f, .vib_speed = 0.55f, .env_sustain = 0.35f, .env_decay = 0.25f, .filter_on = true,
     .lpf_freq = 0.7f},
    // The dive's slam into the platform: a low, punchy thud.
    {.slot = 204, .what = "dive slam", .peak = 0.95f, .wave_type = 3, .base_freq = 0.12f, .freq_ramp = -0.08f,
     .env_sustain = 0.1f, .env_decay = 0.42f, .env_punch = 0.8f, .filter_on = true, .lpf_resonance = 0.2f,
     .lpf_freq = 0.38f, .lpf_ramp = -0.08f},
    // A launch: a springy rise.
    {.slot = 205, .what = "launch", .peak = 0.72f, .wave_type = 0, .base_freq = 0.24f, .freq_ramp = 0.36f, .duty = 0.55f,
     .vib_strength = 0.15f, .vib_speed = 0.6f, .env_sustain = 0.2f, .env_decay = 0.3f, .env_punch = 0.3f,
     .hpf_freq = 0.03f},
    // A fighter thrown off the stage: a crackling shower of sparks.
    {.slot = 206, .what = "ring-out shower", .peak = 0.9f, .wave_type = 3, .base_freq = 0.58f, .freq_ramp = -0.05f,
     .env_sustain = 0.3f, .env_decay = 0.62f, .env_punch = 0.35f, .hpf_freq = 0.2f, .pha_offset = 0.12f,
     .pha_ramp = 0.05f, .repeat_speed = 0.48f},
    // A shot: the classic falling laser.
    {.slot = 207, .what = "shot", .peak = 0.66f, .wave_type = 0, .base_freq = 0.76f, .freq_limit = 0.18f,
     .freq_ramp = -0.34f, .duty = 0.25f, .duty_ramp = 0.2f, .env_sustain = 0.12f, .env_decay = 0.18f,
     .env_punch = 0.2f, .hpf_freq = 0.05f},
    // Shield up: a rising, shimmering hum.
    {.slot = 208, .what = "shield up", .peak = 0.66f, .wave_type = 2, .base_freq = 0.28f, .freq_ramp = 0.16f,
     .vib_strength = 0.3f, .vib_speed = 0.5f, .env_attack = 0.05f, .env_sustain = 0.22f, .env_decay = 0.3f,
     .pha_offset = 0.2f, .pha_ramp = 0.1f},
    // Unused by the program: a brighter shield variant.
    {.slot = 209, .what = "shield variant", .peak = 0.6f, .wave_type = 2, .base_freq = 0.36f, .freq_ramp = 0.12f,
     .vib_strength = 0.35f, .vib_speed = 0.6f, .env_attack = 0.04f, .env_sustain = 0.18f, .env_decay = 0.25f,
     .pha_offset = 0.3f, .pha_ramp = -0.1f},
    // A blow on the shield: a bright metallic clang that drops an interval.
    {.slot = 210, .what = "shield block", .peak = 0.84f, .wave_type = 0, .base_freq = 0.5f, .freq_ramp = -0.04f,
     .duty = 0.2f, .env_sustain = 0.03f, .env_decay = 0.34f, .env_punch = 0.7f, .hpf_freq = 0.18f,
     .pha_offset = 0.06f, .arp_speed = 0.78f, .arp_mod = 0.55f},
    // The shield breaking: shattering noise.
    {.slot = 211, .what = "shield break", .peak = 0.95f, .wave_type = 3, .base_freq = 0.68f, .freq_ramp = -0.14f,
     .env_sustain = 0.14f, .env_decay = 0.5f, .env_punch = 0.55f, .hpf_freq = 0.22f, .repeat_speed = 0.36f},
    // Stunned: a dizzy warble that repeats.
    {.slot = 212, .what = "stun", .peak = 0.6f, .wave_type = 2, .base_freq = 0.46f, .freq_ramp = 0.05f,
     .vib_strength = 0.5f, .vib_speed = 0.62f, .env_sustain = 0.4f, .env_decay = 0.3f, .repeat_speed = 0.32f},
    // A dodge: a light, quick swish.
    {.slot = 213, .what = "dodge", .peak = 0.54f, .wave_type = 3, .base_freq = 0.72f, .freq_ramp = 0.2f,
     .env_attack = 0.05f, .env_sustain = 0.08f, .env_decay = 0.2f, .filter_on = true, .lpf_freq = 0.7f,
     .hpf_freq = 0.3f},
    // The grenade's explosion, low layer: a deep boom.
    {.slot = 214, .what = "explosion (boom)", .peak = 0.95f, .wave_type = 3, .base_freq = 0.08f, .freq_ramp = -0.05f,
     .env_sustain = 0.3f, .env_decay = 0.65f, .env_punch = 0.7f, .filter_on = true, .lpf_resonance = 0.1f,
     .lpf_freq = 0.36f, .lpf_ramp = -0.1f},
    // The grenade's explosion, high layer: crackling debris.
    {.slot = 215, .what = "explosion (debris)", .peak = 0.72f, .wave_type = 3, .base_freq = 0.3f, .freq_ramp = -0.15f,
     .env_sustain = 0.2f, .env_decay = 0.5f, .env_punch = 0.4f, .pha_offset = 0.3f, .pha_ramp = -0.2f,
     .repeat_speed = 0.4f},
};

// Slots the archive's audio fills: a form there would be replaced, or would
// replace the archive's sound.
bool archive_slot(int slot) { return (slot >= 1 && slot <= 10) || (slot >= 20 && slot <= 144); }

// --- preview of the program's synthesizer ---------------------------------------------------------
struct Synth {
    const Form& f;
    float sound_vol;
    bool playing = true;
    int phase = 0;
    double fperiod = 0, fmaxperiod = 0, fslide = 0, fdslide = 0;
    int period = 0;
    float square_duty = 0, square_slide = 0;
    int env_stage = 0, env_time = 0, env_length[3] = {0, 0, 0};
    float env_vol = 0;
    float fphase = 0, fdphase = 0;
    int iphase = 0;
    float phaser_buffer[1024] = {};
    int ipp = 0;
    float noise_buffer[32] = {};
    float fltp = 0, fltdp = 0, fltw = 0, fltw_d = 0, fltdmp = 0, fltphp = 0, flthp = 0, flthp_d = 0;
    float vib_phase = 0, vib_speed = 0, vib_amp = 0;
    int rep_time = 0, rep_limit = 0, arp_time = 0, arp_limit = 0;
    double arp_mod = 0;
    GenRand rng;

    Synth(const Form& form, float vol) : f(form), sound_vol(vol), rng(static_cast<uint64_t>(form.slot) * 7919u) { reset(false); }

    float noise() { return static_cast<float>(rng.below(20000) - 10000) / 10000.0f; }

    void reset(bool restart)
    {
        if (!restart) phase = 0;
        fperiod = 100.0 / (f.base_freq * f.base_freq + 0.001);
        period = static_cast<int>(fperiod);
        fmaxperiod = 100.0 / (f.freq_limit * f.freq_limit + 0.001);
        fslide = 1.0 - std::pow(static_cast<double>(f.freq_ramp), 3.0) * 0.01;
        fdslide = -std::pow(static_cast<double>(f.freq_dramp), 3.0) * 0.000001;
        square_duty = 0.5f - f.duty * 0.5f;
        square_slide = -f.duty_ramp * 0.00005f;
        arp_mod = f.arp_mod >= 0.0f ? 1.0 - std::pow(static_cast<double>(f.arp_mod), 2.0) * 0.9
                                    : 1.0 + std::pow(static_cast<double>(f.arp_mod), 2.0) * 10.0;
        arp_time = 0;
        arp_limit = static_cast<int>(std::pow(1.0f - f.arp_speed, 2.0f) * 20000 + 32);
        if (f.arp_speed == 1.0f) arp_limit = 0;
        if (!restart) {
            fltp = fltdp = 0;
            fltw = std::pow(f.lpf_freq, 3.0f) * 0.1f;
            fltw_d = 1.0f + f.lpf_ramp * 0.0001f;
            fltdmp = std::min(0.8f, 5.0f / (1.0f + std::pow(f.lpf_resonance, 2.0f) * 20.0f) * (0.01f + fltw));
            fltphp = 0;
            flthp = std::pow(f.hpf_freq, 2.0f) * 0.1f;
            flthp_d = 1.0f + f.hpf_ramp * 0.0003f;
            vib_phase = 0;
            vib_speed = std::pow(f.vib_speed, 2.0f) * 0.01f;
            vib_amp = f.vib_strength * 0.5f;
            env_vol = 0;
            env_stage = env_time = 0;
            env_length[0] = static_cast<int>(f.env_attack * f.env_attack * 100000.0f);
            env_length[1] = static_cast<int>(f.env_sustain * f.env_sustain * 100000.0f);
            env_length[2] = static_cast<int>(f.env_decay * f.env_decay * 100000.0f);
            fphase = std::pow(f.pha_offset, 2.0f) * 1020.0f;
            if (f.pha_offset < 0) fphase = -fphase;
            fdphase = std::pow(f.pha_ramp, 2.0f) * 1.0f;
            if (f.pha_ramp < 0) fdphase = -fdphase;
            iphase = std::abs(static_cast<int>(fphase));
            ipp = 0;
            for (float& p : phaser_buffer) p = 0;
            for (float& n : noise_buffer) n = noise();
            rep_time = 0;
            rep_limit = static_cast<int>(std::pow(1.0f - f.repeat_speed, 2.0f) * 20000 + 32);
            if (f.repeat_speed == 0.0f) rep_limit = 0;
        }
    }

    float sample()
    {
        if (++rep_time, rep_limit != 0 && rep_time >= rep_limit) {
            rep_time = 0;
            reset(true);
        }
        if (++arp_time, arp_limit != 0 && arp_time >= arp_limit) {
            arp_limit = 0;
            fperiod *= arp_mod;
        }
        fslide += fdslide;
        fperiod *= fslide;
        if (fperiod > fmaxperiod) {
            fperiod = fmaxperiod;
            if (f.freq_limit > 0.0f) playing = false;
        }
        float rfperiod = static_cast<float>(fperiod);
        if (vib_amp > 0.0f) {
            vib_phase += vib_speed;
            rfperiod = static_cast<float>(fperiod * (1.0 + std::sin(vib_phase) * vib_amp));
        }
        period = std::max(8, static_cast<int>(rfperiod));
        square_duty = std::clamp(square_duty + square_slide, 0.0f, 0.5f);
        env_time++;
        if (env_time > env_length[env_stage]) {
            env_time = 0;
            env_stage++;
            if (env_stage == 3) playing = false;
        }
        if (env_stage == 0) env_vol = env_length[0] ? static_cast<float>(env_time) / env_length[0] : 0.0f;
        if (env_stage == 1)
            env_vol = 1.0f + std::pow(1.0f - static_cast<float>(env_time) / std::max(1, env_length[1]), 1.0f) * 2.0f * f.env_punch;
        if (env_stage == 2) env_vol = 1.0f - static_cast<float>(env_time) / std::max(1, env_length[2]);
        fphase += fdphase;
        iphase = std::min(1023, std::abs(static_cast<int>(fphase)));
        if (flthp_d != 0.0f) flthp = std::clamp(flthp * flthp_d, 0.00001f, 0.1f);
        float ssample = 0;
        for (int si = 0; si < 8; ++si) {
            float s = 0;
            phase++;
            if (phase >= period) {
                phase %= period;
                if (f.wave_type == 3)
                    for (float& n : noise_buffer) n = noise();
            }
            const float fp = static_cast<float>(phase) / period;
            switch (f.wave_type) {
            case 0: s = fp < square_duty ? 0.5f : -0.5f; break;
            case 1: s = 1.0f - fp * 2; break;
            case 2: s = std::sin(fp * 2 * 3.1415927f); break;
            default: s = noise_buffer[phase * 32 / period]; break;
            }
            const float pp = fltp;
            fltw = std::clamp(fltw * fltw_d, 0.0f, 0.1f);
            if (f.lpf_freq != 1.0f) {
                fltdp += (s - fltp) * fltw;
                fltdp -= fltdp * fltdmp;
            } else {
                fltp = s;
                fltdp = 0;
            }
            fltp += fltdp;
            fltphp += fltp - pp;
            fltphp -= fltphp * flthp;
            s = fltphp;
            phaser_buffer[ipp & 1023] = s;
            s += phaser_buffer[(ipp - iphase + 1024) & 1023];
            ipp = (ipp + 1) & 1023;
            ssample += s * env_vol;
        }
        const float master_vol = 0.05f;
        ssample = ssample / 8 * master_vol;
        ssample *= 2.0f * sound_vol;
        ssample *= 4.0f;
        return std::clamp(ssample, -1.0f, 1.0f);
    }
};

Mono preview(const Form& f, float sound_vol)
{
    Synth s(f, sound_vol);
    Mono out;
    while (s.playing && out.size() < static_cast<size_t>(10 * SR)) out.push_back(s.sample());
    return out;
}

void put32(std::string& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
}

void putf(std::string& b, float f)
{
    uint32_t v;
    static_assert(sizeof v == sizeof f);
    std::memcpy(&v, &f, 4);
    put32(b, v);
}

std::string form_bytes(const Form& f, float sound_vol)
{
    std::string b;
    put32(b, 102);
    put32(b, static_cast<uint32_t>(f.wave_type));
    putf(b, sound_vol);
    for (float v : {f.base_freq, f.freq_limit, f.freq_ramp, f.freq_dramp}) putf(b, v);
    for (float v : {f.duty, f.duty_ramp, f.vib_strength, f.vib_speed, f.vib_delay, f.env_attack, f.env_sustain,
                    f.env_decay, f.env_punch})
        putf(b, v);
    b.push_back(f.filter_on ? 1 : 0);
    for (float v : {f.lpf_resonance, f.lpf_freq, f.lpf_ramp, f.hpf_freq, f.hpf_ramp, f.pha_offset, f.pha_ramp, f.repeat_speed})
        putf(b, v);
    for (float v : {f.arp_speed, f.arp_mod}) putf(b, v);
    return b;
}

}  // namespace

int write_forms(const std::string& data_dir)
{
    const std::filesystem::path dir = std::filesystem::path(data_dir) / "sfx";
    std::filesystem::create_directories(dir);
    int written = 0;
    for (const Form& f : k_forms) {
        if (archive_slot(f.slot) || f.slot < 0 || f.slot > 255) {
            fprintf(stderr, "assetgen: form \"%s\" is on slot %d, which archive audio fills; skipped\n", f.what, f.slot);
            continue;
        }
        // Find the volume that gives the row's peak: the synthesizer's output
        // is linear in it below the clip, so probe quietly.
        const float probe_vol = 0.02f;
        const double p = peak_of(preview(f, probe_vol));
        const float vol = p > 0 ? static_cast<float>(probe_vol * f.peak / p) : 0.5f;
        const Mono heard = preview(f, vol);
        char name[32];
        snprintf(name, sizeof name, "sfx_%03d.wav", f.slot);
        keep_wav(name, heard, 1);
        if (heard.size() < SR / 50 || heard.size() > 4 * SR)
            fprintf(stderr, "assetgen: form %d (%s) renders %.2f s long\n", f.slot, f.what, heard.size() / double(SR));
        snprintf(name, sizeof name, "%03d.sfs", f.slot);
        std::ofstream out(dir / name, std::ios::binary);
        const std::string bytes = form_bytes(f, vol);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (out) ++written;
        else fprintf(stderr, "assetgen: cannot write %s\n", (dir / name).string().c_str());
    }
    return written;
}
