// Recorded-style sound effects, synthesized: bubbles, the cartridge and the
// console, the game's start, the pop-up tentacle, the introduction's stingers
// and the boot sound of a television switching on.
#include "gen_audio.h"

namespace {

Mono silence(double seconds) { return Mono(static_cast<size_t>(seconds * SR), 0.0f); }

void mix_at(Mono& dst, const Mono& src, double at_s, double gain = 1.0)
{
    const size_t at = static_cast<size_t>(at_s * SR);
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += static_cast<float>(src[i] * gain);
}

void normalise_peak(Mono& m, double peak)
{
    const double p = peak_of(m);
    if (p > 0) scale(m, peak / p);
}

// One bubble: a sine whose pitch rises quickly as it closes (the Minnaert
// resonance of a shrinking bubble), with a soft click at its start.
Mono bubble(double hz, double len, double rise, uint32_t seed)
{
    Mono m = silence(len);
    Noise nz(seed);
    double ph = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const double f = hz * (1.0 + rise * t / len);
        ph += f / SR;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / (len * 0.3));
        m[i] = static_cast<float>(std::sin(TAU * ph) * env + 0.15 * nz.next() * std::exp(-t / 0.001));
    }
    return m;
}

Mono bubble_pop()
{
    Mono m = bubble(520, 0.12, 2.2, 7);
    // The pop: a bright, short snap on top.
    Mono snap = silence(0.03);
    Noise nz(3);
    Svf bp;
    bp.set(3500, 0.5);
    for (size_t i = 0; i < snap.size(); ++i) snap[i] = static_cast<float>(bp.bp(nz.next()) * std::exp(-static_cast<double>(i) / (0.004 * SR)));
    mix_at(m, snap, 0.0, 0.8);
    mix_at(m, bubble(900, 0.08, 1.5, 9), 0.05, 0.4);
    fade_edges(m, 0.0005, 0.01);
    normalise_peak(m, 0.8);
    return m;
}

Mono bubbles()
{
    // About 1.4 s of rising bubbles, thickest in the middle, over a muffled swell.
    Mono m = silence(1.4);
    GenRand r(68);
    for (int i = 0; i < 70; ++i) {
        const double at = std::pow(r.unit(), 0.8) * 1.25;
        const double hz = 300 + r.unit() * 900;
        mix_at(m, bubble(hz, 0.04 + r.unit() * 0.08, 1.0 + r.unit() * 2.0, static_cast<uint32_t>(i)), at, 0.25 + 0.35 * r.unit());
    }
    Noise nz(680);
    Svf lp;
    lp.set(600, 0.3);
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const double swell = std::sin(PI_D * std::min(1.0, t / 1.4));
        m[i] += static_cast<float>(lp.lp(nz.next()) * 0.5 * swell);
    }
    m.resize(static_cast<size_t>(1.4 * SR));
    fade_edges(m, 0.01, 0.12);
    normalise_peak(m, 0.75);
    return m;
}

// A plastic click: a short resonant knock.
Mono clack(double hz, double decay, uint32_t seed)
{
    Mono m = silence(decay * 6);
    Noise nz(seed);
    Svf b1, b2;
    b1.set(hz, 0.85);
    b2.set(hz * 2.7, 0.8);
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const double x = nz.next() * std::exp(-t / 0.0015);
        m[i] = static_cast<float>((b1.bp(x) + 0.6 * b2.bp(x)) * std::exp(-t / decay) * 3.0);
    }
    return m;
}

Mono cart_insert()
{
    // The cartridge slides in (friction), seats with a clack, and the lever snaps.
    Mono m = silence(0.9);
    Noise nz(69);
    Svf bp;
    for (size_t i = 0; i < static_cast<size_t>(0.32 * SR); ++i) {
        const double t = static_cast<double>(i) / SR;
        if ((i & 31) == 0) bp.set(900 + 1400 * t / 0.32, 0.5);
        const double env = std::sin(PI_D * t / 0.32) * (0.6 + 0.4 * std::sin(TAU * 37 * t));
        m[i] += static_cast<float>(bp.bp(nz.next()) * env * 0.5);
    }
    mix_at(m, clack(1100, 0.02, 1), 0.3, 1.0);
    mix_at(m, clack(700, 0.03, 2), 0.34, 0.8);
    mix_at(m, clack(1600, 0.015, 3), 0.62, 0.9);
    mix_at(m, clack(450, 0.04, 4), 0.64, 0.7);
    fade_edges(m, 0.005, 0.05);
    normalise_peak(m, 0.85);
    return m;
}

Mono console_switch_on()
{
    // A heavy switch, the power supply's hum swelling in, and the start chime.
    Mono m = silence(1.6);
    mix_at(m, clack(300, 0.05, 5), 0.0, 1.0);
    mix_at(m, clack(2200, 0.01, 6), 0.005, 0.6);
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const double env = std::min(1.0, t / 0.25) * std::exp(-std::max(0.0, t - 0.4) / 0.5);
        const double hum = std::sin(TAU * 60 * t) + 0.5 * std::sin(TAU * 120 * t) + 0.25 * std::sin(TAU * 180 * t);
        m[i] += static_cast<float>(0.12 * hum * env);
    }
    // Two-note chime.
    Inst chime;
    chime.kind = Kind::Fm;
    chime.ratio = 2.0f;
    chime.index = 1.5f;
    chime.index_sus = 0.1f;
    chime.index_decay = 0.2f;
    chime.amp = {0.002, 0.6, 0.0, 0.3};
    const Stereo a = render_note(chime, 76, 0.2, 0.8, 1);
    const Stereo b = render_note(chime, 83, 0.5, 0.8, 2);
    mix_at(m, a.l, 0.35, 1.2);
    mix_at(m, b.l, 0.5, 1.2);
    m.resize(static_cast<size_t>(1.6 * SR));
    fade_edges(m, 0.001, 0.2);
    normalise_peak(m, 0.85);
    return m;
}

Mono game_start()
{
    // A chip fanfare: a quick climb and a held top note with vibrato.
    Inst ch;
    ch.wave = Shape::Pulse;
    ch.pw = 0.25f;
    ch.cutoff = 9000;
    ch.keytrack = 0;
    ch.amp = {0.001, 0.15, 0.7, 0.03};
    Mono m = silence(0.9);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) mix_at(m, render_note(ch, notes[i], 0.06, 0.8, i).l, i * 0.06, 1.0);
    Inst top = ch;
    top.vib_depth = 0.3f;
    top.vib_delay = 0.05f;
    top.vib_rate = 9;
    top.amp = {0.001, 0.3, 0.8, 0.2};
    mix_at(m, render_note(top, 91, 0.35, 0.9, 9).l, 0.3, 1.0);
    mix_at(m, render_note(top, 79, 0.35, 0.6, 10).l, 0.3, 0.7);
    fade_edges(m, 0.001, 0.05);
    normalise_peak(m, 0.8);
    return m;
}

Mono pop_up_tentacle()
{
    // A wet slurp up out of the screen and a rubbery boing.
    Mono m = silence(1.0);
    Noise nz(119);
    Svf bp;
    double ph = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        if ((i & 15) == 0) bp.set(300 + 2200 * std::min(1.0, t / 0.25), 0.8);
        const double slurp = t < 0.3 ? bp.bp(nz.next()) * std::sin(PI_D * t / 0.3) * (0.7 + 0.3 * std::sin(TAU * 23 * t)) : 0.0;
        double boing = 0;
        if (t > 0.22) {
            const double tb = t - 0.22;
            const double f = 180 * (1 + 0.6 * std::exp(-tb / 0.05)) * (1 + 0.08 * std::sin(TAU * 11 * tb) * std::exp(-tb / 0.3));
            ph += f / SR;
            boing = std::sin(TAU * ph + 1.5 * std::sin(TAU * ph * 2)) * std::exp(-tb / 0.22);
        }
        m[i] = static_cast<float>(0.8 * slurp + 0.7 * boing);
    }
    fade_edges(m, 0.002, 0.1);
    normalise_peak(m, 0.85);
    return m;
}

// A low stinger: a sub drop, a dark metallic swell and a reversed crash.
Mono stinger(double len, double hz, uint32_t seed)
{
    Mono m = silence(len);
    Noise nz(seed);
    Svf lp;
    lp.set(900, 0.2);
    double ph = 0, ph2 = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const double f = hz * (1.0 + 1.5 * std::exp(-t / 0.08));
        ph += f / SR;
        ph2 += hz * 3.01 / SR;
        const double boom = std::sin(TAU * ph) * std::exp(-t / (len * 0.35));
        const double metal = std::sin(TAU * ph2 + 2.0 * std::sin(TAU * ph * 1.414)) * std::exp(-t / (len * 0.25)) * 0.25;
        const double air = lp.lp(nz.next()) * std::exp(-t / (len * 0.2)) * 0.4;
        m[i] = static_cast<float>(boom * 0.9 + metal + air);
    }
    fade_edges(m, 0.004, 0.2);
    return m;
}

Mono intro_sound(int k)
{
    // Under the typed lines: a stinger, and the television's voice low beneath it.
    static const char* lines[4] = {"Do not adjust your set.", "We control the horizontal.", "And the vertical.", "Stay tuned."};
    static const double lens[4] = {3.2, 3.3, 3.3, 5.0};
    Mono m = stinger(lens[k], k == 3 ? 36 : 44 - 2 * k, 122 + k);
    if (k == 3) mix_at(m, stinger(4.0, 55, 9), 0.0, 0.5);
    const Mono v = speak_line(lines[k], 0, lens[k] - 0.5);
    mix_at(m, v, k == 3 ? 0.9 : 0.25, 0.9);
    m.resize(static_cast<size_t>(lens[k] * SR));
    fade_edges(m, 0.002, 0.3);
    normalise_peak(m, 0.85);
    return m;
}

}  // namespace

Mono make_effect(const std::string& name)
{
    struct Maker {
        const char* name;
        Mono (*make)();
    };
    static const Maker makers[] = {
        {"bubble_pop.mp3", bubble_pop},
        {"bubbles.mp3", bubbles},
        {"cart_insert.mp3", cart_insert},
        {"console_switch_on.mp3", console_switch_on},
        {"game_start.mp3", game_start},
        {"pop_up_tentacle.wav", pop_up_tentacle},
        {"8.wav", [] {  // packed, never loaded: a short click
             Mono m = clack(900, 0.02, 120);
             normalise_peak(m, 0.5);
             return m;
         }},
        {"081.wav", [] {  // packed, never loaded: a short blip
             Mono m = bubble(700, 0.1, 1.0, 121);
             normalise_peak(m, 0.5);
             return m;
         }},
        {"intro_1.wav", [] { return intro_sound(0); }},
        {"intro_2.wav", [] { return intro_sound(1); }},
        {"intro_3.wav", [] { return intro_sound(2); }},
        {"intro_4.wav", [] { return intro_sound(3); }},
    };
    for (const Maker& m : makers)
        if (name == m.name) return m.make();
    return {};
}

Mono make_boot_sound()
{
    // A television switching on: the relay's thunk, the degaussing coil's
    // "bwoong", the line transformer's whine settling in, and a wash of static.
    const double len = 2.2;
    Mono m = silence(len);
    mix_at(m, clack(220, 0.06, 80), 0.0, 1.0);
    mix_at(m, clack(1800, 0.012, 81), 0.003, 0.5);
    Noise nz(8);
    Svf st;
    st.set(5000, 0.2);
    double ph = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // Degauss: a 50 Hz buzz rich in harmonics, loud at first and dying away.
        double buzz = 0;
        for (int h = 1; h <= 6; ++h) buzz += std::sin(TAU * 50 * h * t + h) / h;
        const double deg = t > 0.05 ? std::exp(-(t - 0.05) / 0.35) * std::min(1.0, (t - 0.05) / 0.02) : 0.0;
        // The 15.7 kHz whine gliding up to pitch.
        const double wf = 15734 * (1.0 - 0.08 * std::exp(-t / 0.3));
        ph += wf / SR;
        const double whine = t > 0.2 ? std::sin(TAU * ph) * std::min(1.0, (t - 0.2) / 0.5) * 0.05 : 0.0;
        // Static swelling with the picture and fading as it settles.
        const double stat = st.lp(nz.next()) * (t > 0.3 ? std::sin(PI_D * std::min(1.0, (t - 0.3) / 1.8)) : 0.0) * 0.35;
        m[i] += static_cast<float>(0.45 * buzz * deg + whine + stat);
    }
    fade_edges(m, 0.001, 0.3);
    normalise_peak(m, 0.8);
    return m;
}
