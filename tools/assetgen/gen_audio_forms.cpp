// The sound-effect forms ("sfx/NNN.sfs"): parameter sets the program renders at
// start-up with its own synthesizer. Each is authored below as a table row; the
// build writes the binary files (format version 102, 105 bytes, little-endian).
//
// Loudness: a row gives the peak it should reach instead of a raw volume (the
// fight plays its forms at a quarter of their level, so they are made loud); the
// volume stored in the file is found by rendering the form once with this
// program's own synthesizer and scaling to that peak. With TELEMURK_KEEP_WAV
// set the renders are kept as "sfx_NNN.wav" for listening.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "FRAMEWORK.h"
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

// --- the forms through the program's own synthesizer ------------------------------------------

// Loads a row into the synthesizer's form, at the given volume.
void load_row(const Form& f, float sound_vol)
{
    FM_reset_form();
    form.filter_on = f.filter_on;
    form.wave_type = f.wave_type;
    form.base_freq = f.base_freq;
    form.freq_limit = f.freq_limit;
    form.freq_ramp = f.freq_ramp;
    form.freq_dramp = f.freq_dramp;
    form.duty = f.duty;
    form.duty_ramp = f.duty_ramp;
    form.vib_strength = f.vib_strength;
    form.vib_speed = f.vib_speed;
    form.vib_delay = f.vib_delay;
    form.env_attack = f.env_attack;
    form.env_sustain = f.env_sustain;
    form.env_decay = f.env_decay;
    form.env_punch = f.env_punch;
    form.lpf_resonance = f.lpf_resonance;
    form.lpf_freq = f.lpf_freq;
    form.lpf_ramp = f.lpf_ramp;
    form.hpf_freq = f.hpf_freq;
    form.hpf_ramp = f.hpf_ramp;
    form.pha_offset = f.pha_offset;
    form.pha_ramp = f.pha_ramp;
    form.repeat_speed = f.repeat_speed;
    form.arp_speed = f.arp_speed;
    form.arp_mod = f.arp_mod;
    fm.sound_vol = sound_vol;
}

// The row as the program will hear it. The synthesizer draws its noise from the
// shared generator, seeded here per slot so the result never changes.
Mono render(const Form& f, float sound_vol)
{
    static std::vector<unsigned char> wav(FM_MAX_WAV_BYTES);
    load_row(f, sound_vol);
    FR_seed_rand(static_cast<uint64_t>(f.slot) * 7919u);
    const int size = FM_render_wav(wav.data(), static_cast<int>(wav.size()));
    Mono out;
    for (int i = FM_WAV_HEADER_BYTES; i + 1 < size; i += 2)
        out.push_back(static_cast<int16_t>(wav[i] | wav[i + 1] << 8) / 32000.0f);
    return out;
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
        const double p = peak_of(render(f, probe_vol));
        const float vol = p > 0 ? static_cast<float>(probe_vol * f.peak / p) : 0.5f;
        const Mono heard = render(f, vol);
        char name[32];
        snprintf(name, sizeof name, "sfx_%03d.wav", f.slot);
        keep_wav(name, heard, 1);
        if (heard.size() < SR / 50 || heard.size() > 4 * SR)
            fprintf(stderr, "assetgen: form %d (%s) renders %.2f s long\n", f.slot, f.what, heard.size() / double(SR));
        snprintf(name, sizeof name, "%03d.sfs", f.slot);
        std::ofstream out(dir / name, std::ios::binary);
        unsigned char bytes[FM_FORM_BYTES_102];
        load_row(f, vol);
        FM_write_form(bytes);
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
        if (out) ++written;
        else fprintf(stderr, "assetgen: cannot write %s\n", (dir / name).string().c_str());
    }
    return written;
}
