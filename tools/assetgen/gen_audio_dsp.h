// Small signal-processing kit for the generated sound: oscillators, filters,
// envelopes, delay, reverb, dynamics and measuring. Everything runs at 44.1 kHz
// on float buffers and is deterministic.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "assetgen.h"

constexpr int SR = 44100;
constexpr double TAU = 6.283185307179586476925;
constexpr double PI_D = 3.141592653589793238463;

using Mono = std::vector<float>;

// Two separate channels of equal length.
struct Stereo {
    Mono l, r;
    size_t size() const { return l.size(); }
    void resize(size_t n)
    {
        l.resize(n, 0.0f);
        r.resize(n, 0.0f);
    }
};

Stereo make_stereo(size_t frames);
std::vector<float> interleave(const Stereo& s);
Stereo mono_to_stereo(const Mono& m);

inline double midi_hz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }
inline double db_to_gain(double db) { return std::pow(10.0, db / 20.0); }
inline double gain_to_db(double g) { return 20.0 * std::log10(std::max(g, 1e-12)); }
inline double seconds_to_frames(double s) { return s * SR; }

// Band-limited step correction for saw and square oscillators.
inline double poly_blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Phase in [0,1), increment dt = hz / SR.
inline double osc_saw(double ph, double dt) { return 2.0 * ph - 1.0 - poly_blep(ph, dt); }
inline double osc_pulse(double ph, double dt, double width)
{
    double v = ph < width ? 1.0 : -1.0;
    v += poly_blep(ph, dt);
    double p2 = ph - width;
    if (p2 < 0.0) p2 += 1.0;
    v -= poly_blep(p2, dt);
    return v;
}
inline double osc_tri(double ph) { return ph < 0.5 ? 4.0 * ph - 1.0 : 3.0 - 4.0 * ph; }
inline double osc_sine(double ph) { return std::sin(TAU * ph); }

// White noise from a small xorshift; values in [-1, 1).
struct Noise {
    uint32_t s = 0x9E3779B9u;
    explicit Noise(uint32_t seed = 1) : s(seed * 2654435761u + 12345u) { if (!s) s = 1; }
    float next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(static_cast<int32_t>(s)) * (1.0f / 2147483648.0f);
    }
};

// Topology-preserving state-variable filter (low, band and high outputs).
struct Svf {
    double ic1 = 0, ic2 = 0, g = 0.1, k = 1.4, a1 = 0, a2 = 0, a3 = 0;
    void set(double hz, double q_res)  // q_res 0..1 (1 = near self-oscillation)
    {
        hz = std::clamp(hz, 10.0, SR * 0.45);
        g = std::tan(PI_D * hz / SR);
        k = 2.0 - 1.95 * std::clamp(q_res, 0.0, 1.0);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void run(double x, double& lp, double& bp, double& hp)
    {
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        lp = v2;
        bp = v1;
        hp = x - k * v1 - v2;
    }
    double lp(double x) { double l, b, h; run(x, l, b, h); return l; }
    double bp(double x) { double l, b, h; run(x, l, b, h); return b; }
    double hp(double x) { double l, b, h; run(x, l, b, h); return h; }
};

// One-pole low-pass; high-pass as the input less the low-pass.
struct OnePole {
    double z = 0, a = 0.5;
    void set(double hz) { a = 1.0 - std::exp(-TAU * std::clamp(hz, 1.0, SR * 0.49) / SR); }
    double lp(double x) { return z += a * (x - z); }
    double hp(double x) { return x - lp(x); }
};

// RBJ biquad (peaking and shelving for mixing).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void peak(double hz, double q, double db);
    void low_shelf(double hz, double db);
    void high_shelf(double hz, double db);
    void lowpass(double hz, double q);
    void highpass(double hz, double q);
    void bandpass(double hz, double q);
    double run(double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Linear attack, exponential-ish decay to sustain, linear release.
struct Adsr {
    double a = 0.005, d = 0.2, s = 0.7, r = 0.2;
    // Level at time t (seconds) of a note held for `held` seconds.
    double at(double t, double held) const
    {
        auto sustain_phase = [&](double tt) {
            if (tt < a) return a > 0 ? tt / a : 1.0;
            const double td = tt - a;
            return s + (1.0 - s) * std::exp(-td / std::max(d, 1e-4) * 3.0);
        };
        if (t < held) return sustain_phase(t);
        const double lv = sustain_phase(held);
        const double tr = t - held;
        if (tr >= r) return 0.0;
        return lv * (1.0 - tr / std::max(r, 1e-4));
    }
};

// Freeverb-style stereo reverb.
struct Reverb {
    struct Comb { Mono buf; size_t i = 0; float store = 0; };
    struct Allpass { Mono buf; size_t i = 0; };
    Comb cl[8], cr[8];
    Allpass al[4], ar[4];
    float feedback = 0.84f, damp = 0.3f;
    Mono pre;
    size_t pre_i = 0;
    OnePole in_lp, in_hp;
    void init(double size, double damping, double predelay_s = 0.015, double bright_hz = 7000.0);
    void process(float in_l, float in_r, float& out_l, float& out_r);
};

// Stereo delay with optional ping-pong and a low-pass in the feedback.
struct Delay {
    Mono bl, br;
    size_t i = 0, len = 1;
    float fb = 0.35f;
    bool ping_pong = true;
    OnePole lp_l, lp_r;
    void init(double seconds, double feedback, double tone_hz = 4000.0, bool ping = true);
    void process(float in_l, float in_r, float& out_l, float& out_r);
};

// Runs a stateful effect over a looping buffer twice so the state at the start
// of the loop is the state its end leaves behind; keeps the second pass.
template <class F>
void run_looped(size_t frames, bool loop, F&& step)
{
    if (loop)
        for (size_t i = 0; i < frames; ++i) step(i, false);
    for (size_t i = 0; i < frames; ++i) step(i, true);
}

// Dynamics on a whole stereo buffer.
// Feed-forward compressor on the sum (threshold dBFS, ratio, attack and release s).
void compress(Stereo& s, double threshold_db, double ratio, double attack, double release, bool loop, double makeup_db = 0.0);
// Look-ahead peak limiter: nothing passes above ceiling.
void limit(Stereo& s, double ceiling, double release_s, bool loop);
void soft_clip(Mono& m, double drive);

// Measuring.
double peak_of(const Mono& m, size_t from = 0, size_t to = SIZE_MAX);
double rms_of(const Mono& m, size_t from = 0, size_t to = SIZE_MAX);
double stereo_rms(const Stereo& s, size_t from = 0, size_t to = SIZE_MAX);
double stereo_peak(const Stereo& s);
void scale(Stereo& s, double g);
void scale(Mono& m, double g);

// Linear-phase-ish resampling by windowed sinc (for speech at 22.05 kHz).
Mono resample(const Mono& in, double in_rate, double out_rate);

// Fades at the ends of a one-shot sound.
void fade_edges(Mono& m, double in_s, double out_s);
void fade_edges(Stereo& s, double in_s, double out_s);

// Writes a float buffer as a listening copy when TELEMURK_KEEP_WAV names a folder.
void keep_wav(const std::string& name, const std::vector<float>& interleaved, int channels);
