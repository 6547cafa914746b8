/*
 * Signal processing for the generated audio, written for repeatable offline rendering rather than
 * live playback. Stereo sound is kept as two separate sample arrays and becomes interleaved frames
 * only for encoding or writing. Filters, the reverb and the delay hold state, so they are set up
 * first and then fed one sample at a time in time order. Compression, limiting, clipping, scaling
 * and fades rewrite a whole buffer in place, while resampling returns a new one.
 */
#include "gen_audio_dsp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

Stereo make_stereo(size_t frames)
{
    Stereo s;
    s.resize(frames);
    return s;
}

// Frames come out as left, right, left, right. The left channel's length sets the count, so the
// right must be at least as long.
std::vector<float> interleave(const Stereo& s)
{
    std::vector<float> out(s.size() * 2);
    for (size_t i = 0; i < s.size(); ++i) {
        out[2 * i] = s.l[i];
        out[2 * i + 1] = s.r[i];
    }
    return out;
}

Stereo mono_to_stereo(const Mono& m)
{
    Stereo s;
    s.l = m;
    s.r = m;
    return s;
}

// --- biquads (RBJ cookbook) ---------------------------------------------------------
static void bq_set(Biquad& q, double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Dividing everything by a0 lets the filter run with five coefficients and an implied leading
    // 1.
    q.b0 = b0 / a0;
    q.b1 = b1 / a0;
    q.b2 = b2 / a0;
    q.a1 = a1 / a0;
    q.a2 = a2 / a0;
}

// A is the square root of the linear gain, because the numerator is raised by A and the
// denominator lowered by it. For +6 dB, A is about 1.41 and the gain at hz is A squared, about 2.
// At 0 dB both halves are equal and the sound passes unchanged.
void Biquad::peak(double hz, double q, double db)
{
    const double A = std::pow(10.0, db / 40.0), w = TAU * hz / SR, al = std::sin(w) / (2 * q), c = std::cos(w);
    bq_set(*this, 1 + al * A, -2 * c, 1 - al * A, 1 + al / A, -2 * c, 1 - al / A);
}

// The sqrt(2) fixes the shelf slope at 1, the steepest that does not overshoot. Gain is A squared
// at 0 Hz and 1 at the top of the band; high_shelf mirrors this.
void Biquad::low_shelf(double hz, double db)
{
    const double A = std::pow(10.0, db / 40.0), w = TAU * hz / SR, c = std::cos(w);
    const double al = std::sin(w) / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(A) * al;
    bq_set(*this, A * ((A + 1) - (A - 1) * c + sa), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - sa),
           (A + 1) + (A - 1) * c + sa, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - sa);
}

void Biquad::high_shelf(double hz, double db)
{
    const double A = std::pow(10.0, db / 40.0), w = TAU * hz / SR, c = std::cos(w);
    const double al = std::sin(w) / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(A) * al;
    bq_set(*this, A * ((A + 1) + (A - 1) * c + sa), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - sa),
           (A + 1) - (A - 1) * c + sa, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - sa);
}

// Gain is 1 at 0 Hz and equals q at the corner, so q above about 0.707 adds a resonant bump there.
void Biquad::lowpass(double hz, double q)
{
    const double w = TAU * hz / SR, al = std::sin(w) / (2 * q), c = std::cos(w);
    bq_set(*this, (1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}

void Biquad::highpass(double hz, double q)
{
    const double w = TAU * hz / SR, al = std::sin(w) / (2 * q), c = std::cos(w);
    bq_set(*this, (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}

// The gain at hz is 1 whatever q is, so a narrower band does not get louder.
void Biquad::bandpass(double hz, double q)
{
    const double w = TAU * hz / SR, al = std::sin(w) / (2 * q), c = std::cos(w);
    bq_set(*this, al, 0, -al, 1 + al, -2 * c, 1 - al);
}

// --- reverb ----------------------------------------------------------------------------
void Reverb::init(double size, double damping, double predelay_s, double bright_hz)
{
    static const int comb_len[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int ap_len[4] = {556, 441, 341, 225};
    // The right channel's lines are 23 samples longer, so the two tails differ and a mono input
    // spreads out in stereo.
    const int spread = 23;
    for (int i = 0; i < 8; ++i) {
        cl[i].buf.assign(comb_len[i], 0.0f);
        cr[i].buf.assign(comb_len[i] + spread, 0.0f);
        cl[i].i = cr[i].i = 0;
        cl[i].store = cr[i].store = 0;
    }
    for (int i = 0; i < 4; ++i) {
        al[i].buf.assign(ap_len[i], 0.0f);
        ar[i].buf.assign(ap_len[i] + spread, 0.0f);
        al[i].i = ar[i].i = 0;
    }
    // Clamping size keeps feedback between 0.70 and 0.98. It must stay below 1 or the tail would
    // never die away; size 0.5 gives 0.84.
    feedback = static_cast<float>(0.7 + 0.28 * std::clamp(size, 0.0, 1.0));
    damp = static_cast<float>(std::clamp(damping, 0.0, 1.0) * 0.4);
    // At least one sample is kept, since process() takes the index modulo this length.
    pre.assign(std::max<size_t>(1, static_cast<size_t>(predelay_s * SR)), 0.0f);
    pre_i = 0;
    in_lp.set(bright_hz);
    in_hp.set(120.0);
}

// Returns only the reverberated sound; the caller mixes in the dry signal. The input is summed to
// mono, passes through the pre-delay and tone filters, then eight combs in parallel and four
// allpasses in series.
void Reverb::process(float in_l, float in_r, float& out_l, float& out_r)
{
    float x = 0.5f * (in_l + in_r);
    const float delayed = pre[pre_i];
    pre[pre_i] = x;
    pre_i = (pre_i + 1) % pre.size();
    // The small factor leaves headroom for the combs: at feedback 0.98 each can build a steady
    // input up to 50 times, and eight are added.
    x = static_cast<float>(in_hp.hp(in_lp.lp(delayed))) * 0.03f;
    float ol = 0, or_ = 0;
    for (int i = 0; i < 8; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            Comb& c = ch ? cr[i] : cl[i];
            const float y = c.buf[c.i];
            // A one-pole lowpass inside the loop, so high frequencies fade faster than low ones
            // with each pass. With damp 0 it passes y unchanged.
            c.store = y * (1.0f - damp) + c.store * damp;
            c.buf[c.i] = x + c.store * feedback;
            if (++c.i >= c.buf.size()) c.i = 0;
            (ch ? or_ : ol) += y;
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            Allpass& a = ch ? ar[i] : al[i];
            float& v = ch ? or_ : ol;
            const float b = a.buf[a.i];
            // The buffer must be written before v is replaced, as both lines need the allpass
            // input.
            a.buf[a.i] = v + b * 0.5f;
            v = b - v;
            if (++a.i >= a.buf.size()) a.i = 0;
        }
    }
    out_l = ol;
    out_r = or_;
}

// --- delay -------------------------------------------------------------------------------
void Delay::init(double seconds, double feedback, double tone_hz, bool ping)
{
    len = std::max<size_t>(1, static_cast<size_t>(seconds * SR));
    bl.assign(len, 0.0f);
    br.assign(len, 0.0f);
    i = 0;
    fb = static_cast<float>(feedback);
    ping_pong = ping;
    lp_l.set(tone_hz);
    lp_r.set(tone_hz);
}

// Outputs echoes only, without the dry input. Feedback is not clamped here, so callers must keep
// it below 1 for the echoes to die out.
void Delay::process(float in_l, float in_r, float& out_l, float& out_r)
{
    // Both lines are read before either is written, so the cross-feed below uses values exactly
    // len samples old.
    const float yl = bl[i], yr = br[i];
    if (ping_pong) {
        // The mono sum enters on the left only and each side feeds the other. Ignoring the tone
        // filter, feedback 0.5 gives a full echo left, then 0.5 right, then 0.25 left. The filter
        // sits in the loop, so each repeat is duller.
        bl[i] = static_cast<float>(lp_l.lp(0.5f * (in_l + in_r) + yr * fb));
        br[i] = static_cast<float>(lp_r.lp(yl * fb));
    } else {
        bl[i] = static_cast<float>(lp_l.lp(in_l + yl * fb));
        br[i] = static_cast<float>(lp_r.lp(in_r + yr * fb));
    }
    if (++i >= len) i = 0;
    out_l = yl;
    out_r = yr;
}

// --- dynamics ----------------------------------------------------------------------------
void compress(Stereo& s, double threshold_db, double ratio, double attack, double release, bool loop, double makeup_db)
{
    const double ga = std::exp(-1.0 / (attack * SR)), gr = std::exp(-1.0 / (release * SR));
    const double makeup = db_to_gain(makeup_db);
    double env = 0.0;
    std::vector<float> gain(s.size());
    run_looped(s.size(), loop, [&](size_t i, bool) {
        // The louder channel drives one shared gain, which keeps the stereo image from shifting.
        const double x = std::max(std::fabs(s.l[i]), std::fabs(s.r[i]));
        const double level = x * x;
        env = level > env ? ga * env + (1 - ga) * level : gr * env + (1 - gr) * level;
        // env holds squared amplitude, hence 10 and not 20. The small offset avoids log10(0) in
        // silence.
        const double db = 10.0 * std::log10(env + 1e-12);
        const double over = db - threshold_db;
        // With threshold -20 dB and ratio 4, a level of -8 dB is 12 over, is cut by 9 and leaves
        // at -11 dB before makeup.
        const double red = over > 0 ? over * (1.0 - 1.0 / ratio) : 0.0;
        // Only the gain is stored here and the samples stay untouched, so the detector always sees
        // the original signal.
        gain[i] = static_cast<float>(db_to_gain(-red));
    });
    for (size_t i = 0; i < s.size(); ++i) {
        s.l[i] = static_cast<float>(s.l[i] * gain[i] * makeup);
        s.r[i] = static_cast<float>(s.r[i] * gain[i] * makeup);
    }
}

void limit(Stereo& s, double ceiling, double release_s, bool loop)
{
    const size_t n = s.size();
    if (!n) return;
    const size_t look = 66;  // 1.5 ms
    // Required gain per sample, then a running minimum over the look-ahead window
    // and a smooth release.
    std::vector<float> need(n);
    for (size_t i = 0; i < n; ++i) {
        const double p = std::max(std::fabs(s.l[i]), std::fabs(s.r[i]));
        need[i] = p > ceiling ? static_cast<float>(ceiling / p) : 1.0f;
    }
    // Running minimum of the next `look` samples (monotonic queue over the
    // buffer, read circularly when the sound loops).
    std::vector<float> win(n);
    // Entries are only appended and the head only advances, so the queue needs no wrap-around: at
    // most n + look indices are ever pushed.
    std::vector<size_t> q(n + look + 2);
    size_t qh = 0, qt = 0;
    auto val = [&](size_t j) { return need[j < n ? j : (loop ? j - n : n - 1)]; };
    const size_t span = n + look;
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        while (next <= i + look && next < span) {
            // Without looping nothing follows the end, so these positions are skipped and the
            // window simply shrinks.
            if (next >= n && !loop) { ++next; continue; }
            while (qt > qh && val(q[qt - 1]) >= val(next)) --qt;
            q[qt++] = next++;
        }
        while (q[qh] < i) ++qh;
        // Needs rise from head to tail, so the head is the lowest in i to i + look. With ceiling
        // 0.9, a peak of 1.2 needs 0.75, and win already shows 0.75 from 66 samples before it.
        win[i] = val(q[qh]);
    }
    const double rel = std::exp(-1.0 / (release_s * SR));
    const double att = std::exp(-1.0 / (0.0005 * SR));
    double g = 1.0;
    std::vector<float> gain(n);
    run_looped(n, loop, [&](size_t i, bool) {
        const double target = win[i];
        g = target < g ? att * g + (1 - att) * target : rel * g + (1 - rel) * target;
        // The lower of g and the window's need is kept, so the gain never exceeds win; g governs
        // the slow return once a peak has left the window.
        gain[i] = static_cast<float>(std::min(g, target > g ? g : target));
    });
    for (size_t i = 0; i < n; ++i) {
        const float gi = std::min(gain[i], need[i]);  // never let a sample through above the ceiling
        s.l[i] *= gi;
        s.r[i] *= gi;
    }
}

void soft_clip(Mono& m, double drive)
{
    // Scales so that an input of 1 still gives 1. Quieter samples are lifted: at drive 2, 0.5
    // becomes about 0.79. Drive must not be zero.
    const double norm = 1.0 / std::tanh(drive);
    for (float& x : m) x = static_cast<float>(std::tanh(x * drive) * norm);
}

// --- measuring ------------------------------------------------------------------------------
double peak_of(const Mono& m, size_t from, size_t to)
{
    double p = 0;
    to = std::min(to, m.size());
    for (size_t i = from; i < to; ++i) p = std::max(p, static_cast<double>(std::fabs(m[i])));
    return p;
}

double rms_of(const Mono& m, size_t from, size_t to)
{
    to = std::min(to, m.size());
    if (to <= from) return 0;
    double e = 0;
    for (size_t i = from; i < to; ++i) e += static_cast<double>(m[i]) * m[i];
    return std::sqrt(e / static_cast<double>(to - from));
}

// Averages the channels' power, not their amplitudes: 1.0 on one side and silence on the other
// gives about 0.707.
double stereo_rms(const Stereo& s, size_t from, size_t to)
{
    const double a = rms_of(s.l, from, to), b = rms_of(s.r, from, to);
    return std::sqrt(0.5 * (a * a + b * b));
}

double stereo_peak(const Stereo& s) { return std::max(peak_of(s.l), peak_of(s.r)); }

void scale(Stereo& s, double g)
{
    scale(s.l, g);
    scale(s.r, g);
}

void scale(Mono& m, double g)
{
    for (float& x : m) x = static_cast<float>(x * g);
}

Mono resample(const Mono& in, double in_rate, double out_rate)
{
    // Windowed-sinc interpolation from a table of 256 fractional positions.
    const double ratio = in_rate / out_rate;
    const size_t n = static_cast<size_t>(std::floor(in.size() / ratio));
    Mono out(n);
    constexpr int taps = 16, phases = 256;
    // When the rate goes down, the cutoff falls with it to prevent aliasing: halving the rate
    // gives 0.475 of the input's band. The 0.95 leaves room for the filter's slope.
    const double cutoff = std::min(1.0, 1.0 / ratio) * 0.95;
    std::vector<float> table(static_cast<size_t>(phases + 1) * 2 * taps);
    // The extra row at 256 is needed because rounding a fraction such as 0.999 selects it.
    for (int p = 0; p <= phases; ++p) {
        const double frac = static_cast<double>(p) / phases;
        double wsum = 0;
        float* row = &table[static_cast<size_t>(p) * 2 * taps];
        for (int k = 0; k < 2 * taps; ++k) {
            const double x = frac + (taps - 1 - k);  // distance from the sample at c - taps + 1 + k
            const double sx = x * cutoff;
            const double sinc = std::fabs(sx) < 1e-9 ? 1.0 : std::sin(PI_D * sx) / (PI_D * sx);
            const double w = 0.5 + 0.5 * std::cos(PI_D * x / taps);
            row[k] = static_cast<float>(sinc * w);
            wsum += sinc * w;
        }
        // Each row is made to sum to 1, so a constant level passes unchanged and loudness does not
        // ripple with the fractional position.
        for (int k = 0; k < 2 * taps; ++k) row[k] = static_cast<float>(row[k] / wsum);
    }
    for (size_t i = 0; i < n; ++i) {
        const double pos = i * ratio;
        const long c = static_cast<long>(std::floor(pos));
        const int p = static_cast<int>(std::lround((pos - c) * phases));
        const float* row = &table[static_cast<size_t>(p) * 2 * taps];
        double acc = 0;
        for (int k = 0; k < 2 * taps; ++k) {
            const long j = c - taps + 1 + k;
            // Neighbours beyond either end count as silence.
            if (j >= 0 && j < static_cast<long>(in.size())) acc += in[static_cast<size_t>(j)] * row[k];
        }
        out[i] = static_cast<float>(acc);
    }
    return out;
}

// Linear ramps that bring the first and last samples to exactly 0. A fade longer than the sound is
// cut to its length, and overlapping fades multiply. A zero-length fade runs no loop, so nothing
// is divided by zero.
void fade_edges(Mono& m, double in_s, double out_s)
{
    const size_t fi = std::min(m.size(), static_cast<size_t>(in_s * SR));
    const size_t fo = std::min(m.size(), static_cast<size_t>(out_s * SR));
    for (size_t i = 0; i < fi; ++i) m[i] *= static_cast<float>(i) / fi;
    for (size_t i = 0; i < fo; ++i) m[m.size() - 1 - i] *= static_cast<float>(i) / fo;
}

void fade_edges(Stereo& s, double in_s, double out_s)
{
    fade_edges(s.l, in_s, out_s);
    fade_edges(s.r, in_s, out_s);
}

// The extension is replaced, so "test_tone.mp3" is kept as "test_tone.wav", and names differing
// only in extension share one file. A failed write is reported but does not stop generation.
void keep_wav(const std::string& name, const std::vector<float>& interleaved, int channels)
{
    const char* dir = std::getenv("TELEMURK_KEEP_WAV");
    if (!dir || !*dir) return;
    std::string stem = name;
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.resize(dot);
    std::filesystem::create_directories(dir);
    const Blob wav = wav_bytes(interleaved, channels, SR);
    const std::filesystem::path path = std::filesystem::path(dir) / (stem + ".wav");
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    if (!out) fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
}
