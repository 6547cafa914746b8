// Fuzzes the form reader and the synthesizer with libFuzzer. Each input is
// tried twice: as a whole form file, and laid over the header of a valid form
// of one of the three versions, so that any field value reaches synthesis.
// Invariants: a read form holds finite values in their ranges, and a render
// makes a well-formed WAVE file within the length bound.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "FRAMEWORK.h"

namespace {

unsigned char wav[FM_MAX_WAV_BYTES];

void require(bool ok)
{
    if (!ok) abort();
}

bool in_range(float v, float low, float high)
{
    return std::isfinite(v) && v >= low && v <= high;
}

void check_form()
{
    const FM_form& f = form;
    require(f.wave_type >= 0 && f.wave_type <= 3);
    require(in_range(fm.sound_vol, 0.0f, 16.0f));
    for (float v : {f.base_freq, f.freq_limit, f.duty, f.vib_strength, f.vib_speed, f.vib_delay, f.env_attack,
                    f.env_sustain, f.env_decay, f.env_punch, f.lpf_resonance, f.lpf_freq, f.hpf_freq, f.repeat_speed,
                    f.arp_speed})
        require(in_range(v, 0.0f, 1.0f));
    for (float v : {f.freq_ramp, f.freq_dramp, f.duty_ramp, f.lpf_ramp, f.hpf_ramp, f.pha_offset, f.pha_ramp, f.arp_mod})
        require(in_range(v, -1.0f, 1.0f));
}

uint32_t u32_at(size_t at)
{
    return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | static_cast<uint32_t>(wav[at + 3]) << 24;
}

void check_render()
{
    check_form();
    // Long envelopes only take time (the unit tests render them in full);
    // shortening them keeps the fuzzer fast on every other path.
    form.env_attack = std::fmin(form.env_attack, 0.25f);
    form.env_sustain = std::fmin(form.env_sustain, 0.25f);
    form.env_decay = std::fmin(form.env_decay, 0.25f);
    const int size = FM_render_wav(wav, sizeof wav);
    require(size >= FM_WAV_HEADER_BYTES && size <= FM_MAX_WAV_BYTES && size % 2 == 0);
    require(std::memcmp(wav, "RIFF", 4) == 0 && std::memcmp(wav + 36, "data", 4) == 0);
    require(u32_at(40) == static_cast<uint32_t>(size - FM_WAV_HEADER_BYTES));
    require(u32_at(4) == static_cast<uint32_t>(size - 8));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int n = size > 4096 ? 4096 : static_cast<int>(size);

    FM_reset_form();
    if (FM_parse_form(data, n, "fuzz.sfs")) check_render();

    if (size >= 1) {
        // The default form's file, its version picked by the first byte and
        // its fields overwritten by the rest.
        unsigned char file[FM_FORM_BYTES_102];
        FM_reset_form();
        FM_write_form(file);
        const int32_t version = 100 + data[0] % 3;
        std::memcpy(file, &version, 4);
        const size_t body = size - 1 < sizeof file - 4 ? size - 1 : sizeof file - 4;
        std::memcpy(file + 4, data + 1, body);
        FM_reset_form();
        if (FM_parse_form(file, static_cast<int>(sizeof file), "fuzz.sfs")) check_render();
    }
    return 0;
}
