// Synthesizer speed: samples rendered per second, and how many times faster
// than real time (44100 samples a second) a form renders. Every form of the
// show is rendered twice at start-up (a counting pass and a writing pass per
// render, and the asset pass runs twice), so this is start-up time.
#include <benchmark/benchmark.h>

#include <vector>

#include "FRAMEWORK.h"

namespace {

struct BenchForm {
    const char* name;
    void (*shape)(FM_form&);
};

const BenchForm forms[] = {
    {"blip: short square", [](FM_form& f) { f.env_sustain = 0.1f; f.env_decay = 0.15f; f.base_freq = 0.5f; }},
    {"default square", [](FM_form&) {}},
    {"explosion: noise with punch and phaser",
     [](FM_form& f) {
         f.wave_type = 3; f.base_freq = 0.2f; f.freq_ramp = -0.2f; f.env_sustain = 0.3f; f.env_decay = 0.6f;
         f.env_punch = 0.6f; f.pha_offset = 0.3f; f.pha_ramp = -0.2f;
     }},
    {"sweep: saw through both filters, vibrato, repeat, arpeggio",
     [](FM_form& f) {
         f.wave_type = 1; f.env_attack = 0.2f; f.env_sustain = 0.8f; f.env_decay = 0.9f; f.freq_ramp = 0.3f;
         f.lpf_freq = 0.4f; f.lpf_resonance = 0.7f; f.lpf_ramp = 0.2f; f.hpf_freq = 0.1f; f.vib_strength = 0.4f;
         f.vib_speed = 0.5f; f.repeat_speed = 0.4f; f.arp_speed = 0.6f; f.arp_mod = 0.5f;
     }},
    {"longest: sine, every envelope stage at 1", [](FM_form& f) { f.wave_type = 2; f.env_attack = f.env_sustain = f.env_decay = 1.0f; }},
};

void render_form(benchmark::State& state)
{
    const BenchForm& bf = forms[state.range(0)];
    state.SetLabel(bf.name);
    FR_seed_rand(1);
    std::vector<unsigned char> wav(FM_MAX_WAV_BYTES);
    int64_t samples = 0;
    for (auto _ : state) {
        FM_reset_form();
        bf.shape(form);
        const int size = FM_render_wav(wav.data(), static_cast<int>(wav.size()));
        benchmark::DoNotOptimize(wav.data());
        samples += (size - FM_WAV_HEADER_BYTES) / 2;
    }
    state.SetItemsProcessed(samples);  // samples of output per second
    // Seconds of sound made per second of work: the real-time factor.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(samples) / FM_SAMPLE_RATE, benchmark::Counter::kIsRate);
    // Seconds of sound one render makes.
    state.counters["sound_s"] = static_cast<double>(samples) / FM_SAMPLE_RATE / static_cast<double>(state.iterations());
}
BENCHMARK(render_form)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void parse_form(benchmark::State& state)
{
    FM_reset_form();
    unsigned char bytes[FM_FORM_BYTES_102];
    FM_write_form(bytes);
    for (auto _ : state) benchmark::DoNotOptimize(FM_parse_form(bytes, sizeof bytes, "bench.sfs"));
}
BENCHMARK(parse_form);

}  // namespace

BENCHMARK_MAIN();
