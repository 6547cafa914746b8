/*
 * Turns one note of an instrument record into a stereo buffer. render_note() switches on the kind
 * and hands over to one renderer; the drum kinds share drum_note(), which gets no held time. A
 * renderer sizes its buffer from note_length(), then walks it sample by sample with t = i / SR.
 * Phases, filters and noise generators are locals of the renderer, so one note passes nothing on
 * to the next and the seed settles its random part. Envelope, velocity and level scale the signal
 * as the last step.
 */
#include "gen_audio_instruments.h"

namespace {

// ph is the position within one cycle, from 0 to 1, and dt the step per sample. A Noise shape
// draws from nz, so it also shifts the random values that later users of the same generator get.
double wave_at(Shape w, double ph, double dt, double pw, Noise& nz)
{
    switch (w) {
    case Shape::Saw: return osc_saw(ph, dt);
    case Shape::Square: return osc_pulse(ph, dt, 0.5);
    case Shape::Pulse: return osc_pulse(ph, dt, pw);
    case Shape::Tri: return osc_tri(ph);
    case Shape::Sine: return osc_sine(ph);
    case Shape::Noise: return nz.next();
    }
    return 0.0;
}

inline double wrap1(double p) { return p - std::floor(p); }

// Envelope factor for a plain exponential decay with time constant tau.
inline double expdec(double t, double tau) { return std::exp(-t / std::max(tau, 1e-5)); }

// Holds at least one sample, even for a length of zero. The fraction of a sample left by seconds *
// SR is dropped.
struct Buf {
    Stereo s;
    size_t n;
    explicit Buf(double seconds) : n(static_cast<size_t>(std::max(1.0, seconds * SR))) { s.resize(n); }
};

// --- subtractive -------------------------------------------------------------------------
Stereo sub_note(const Inst& in, double pitch, double held, double vel, uint32_t seed)
{
    Buf b(note_length(in, held));
    Noise nz(seed);
    const int uni = std::max(1, in.unison);
    std::vector<double> ph(uni), ph2(uni), det(uni), pan_l(uni), pan_r(uni);
    for (int u = 0; u < uni; ++u) {
        // Spaces the voices evenly from -1 to 1, so three voices get -1, 0 and 1. A single voice
        // is set apart because uni - 1 would divide by zero.
        const double frac = uni == 1 ? 0.0 : (static_cast<double>(u) / (uni - 1)) * 2.0 - 1.0;
        // Spread is in cents and reaches that far to both sides: at 12, the outer voices lie 24
        // cents apart.
        det[u] = std::pow(2.0, frac * in.spread / 100.0 / 12.0);
        const double pan = frac * in.width;
        // Equal-power panning: the squares of both gains add up to 1. Width must stay within 1, or
        // a root turns negative.
        pan_l[u] = std::sqrt(0.5 * (1.0 - pan));
        pan_r[u] = std::sqrt(0.5 * (1.0 + pan));
        // Unison voices start at random phases, so they don't peak together at the onset. A single
        // voice starts at 0 and has the same attack in each note.
        ph[u] = uni == 1 ? 0.0 : (nz.next() * 0.5 + 0.5);
        ph2[u] = ph[u];
    }
    double sub_ph = 0;
    Svf fl, fr;
    const double base_hz = midi_hz(pitch);
    // Middle C leaves the cutoff where it is. With keytrack 0.5, a note one octave higher raises
    // it by the root of 2, about 1.41.
    const double key = std::pow(base_hz / 261.63, in.keytrack);
    const double vel_cut = 0.55 + 0.45 * vel;
    // Detuned voices add up in power rather than in amplitude, so four voices are scaled by 0.5,
    // not 0.25.
    const double norm = 1.0 / std::sqrt(static_cast<double>(uni));
    const double ratio2 = std::pow(2.0, (in.semis2 + in.detune2 / 100.0) / 12.0);
    const bool moving = in.vib_depth > 0 || in.bend != 0 || in.arp_n > 0;
    double hz = base_hz;
    for (size_t i = 0; i < b.n; ++i) {
        const double t = static_cast<double>(i) / SR;
        // Filter coefficients are renewed every 16 samples, which spares a power per sample.
        // Sample 0 is included, so both filters are set before they first run. A fenv of 2 starts
        // the cutoff at four times its resting value.
        if ((i & 15) == 0) {
            const double oct = in.fenv * expdec(t, in.fdecay);
            const double fc = in.cutoff * key * vel_cut * std::pow(2.0, oct);
            fl.set(fc, in.reso);
            fr.set(fc, in.reso);
        }
        if (moving && (i & 3) == 0) {
            double semis = 0;
            // Vibrato stays off until vib_delay, then grows to full depth over 0.3 s.
            if (in.vib_depth > 0 && t > in.vib_delay)
                semis += in.vib_depth * std::min(1.0, (t - in.vib_delay) / 0.3) * std::sin(TAU * in.vib_rate * t);
            if (in.bend != 0) semis += in.bend * expdec(t, in.bend_time);
            // The min() keeps the index inside the four-entry array. At 50 steps a second with
            // arp_n 3, each offset lasts 20 ms and the cycle 60 ms.
            if (in.arp_n > 0) semis += in.arp[static_cast<int>(t * in.arp_rate) % std::min(in.arp_n, 4)];
            hz = base_hz * std::exp2(semis / 12.0);
        }
        // The clamp keeps the wobbling pulse from narrowing to nothing. The seed shifts the sine,
        // so notes wobble out of step.
        const double pw = in.pwm > 0 ? std::clamp(in.pw + in.pwm * std::sin(TAU * 0.7 * t + seed), 0.05, 0.95) : in.pw;
        double l = 0, r = 0;
        for (int u = 0; u < uni; ++u) {
            const double f = hz * det[u];
            const double dt = f / SR;
            double v = wave_at(in.wave, ph[u], dt, pw, nz);
            ph[u] = wrap1(ph[u] + dt);
            if (in.mix2 > 0) {
                // Derived from the detuned f, so the second oscillator keeps its interval to its
                // own unison voice.
                const double f2 = f * ratio2;
                const double dt2 = f2 / SR;
                v += in.mix2 * wave_at(in.wave2, ph2[u], dt2, pw, nz);
                ph2[u] = wrap1(ph2[u] + dt2);
            }
            l += v * pan_l[u];
            r += v * pan_r[u];
        }
        // Root 2 undoes the centre pan gain: a single centred voice has 0.7071 * 1.4142 = 1 on
        // each side.
        l *= norm * 1.41421356;
        r *= norm * 1.41421356;
        double extra = 0;
        // The sub oscillator follows the undetuned pitch and goes equally to both sides, which
        // keeps the low end centred.
        if (in.sub > 0) {
            const double dt = hz * 0.5 / SR;
            extra += in.sub * osc_pulse(sub_ph, dt, 0.5);
            sub_ph = wrap1(sub_ph + dt);
        }
        if (in.noise > 0) extra += in.noise * nz.next();
        l += extra;
        r += extra;
        double ol, ob, oh, orl, orb, orh;
        fl.run(l, ol, ob, oh);
        fr.run(r, orl, orb, orh);
        double yl = in.filter == 0 ? ol : in.filter == 1 ? ob : oh;
        double yr = in.filter == 0 ? orl : in.filter == 1 ? orb : orh;
        if (in.drive > 0) {
            // A drive of 0.5 gives k = 3, and the division by the root of k limits the peak to
            // about 0.58. Saturation comes before the envelope, so a fading note keeps its grit.
            const double k = 1.0 + in.drive * 4.0;
            yl = std::tanh(yl * k) / std::sqrt(k);
            yr = std::tanh(yr * k) / std::sqrt(k);
        }
        const double a = in.amp.at(t, held) * vel * in.level;
        b.s.l[i] = static_cast<float>(yl * a * 0.35);
        b.s.r[i] = static_cast<float>(yr * a * 0.35);
    }
    return b.s;
}

// --- FM ------------------------------------------------------------------------------------
Stereo fm_note(const Inst& in, double pitch, double held, double vel, uint32_t seed)
{
    Buf b(note_length(in, held));
    const double hz0 = midi_hz(pitch);
    // All phases start at 0 and no noise is drawn, so equal parameters give the same note whatever
    // the seed.
    double pc = 0, pm = 0, pm2 = 0, last = 0;
    (void)seed;
    for (size_t i = 0; i < b.n; ++i) {
        const double t = static_cast<double>(i) / SR;
        double semis = 0;
        if (in.vib_depth > 0 && t > in.vib_delay)
            semis += in.vib_depth * std::min(1.0, (t - in.vib_delay) / 0.3) * std::sin(TAU * in.vib_rate * t);
        if (in.bend != 0) semis += in.bend * expdec(t, in.bend_time);
        const double hz = hz0 * std::exp2(semis / 12.0);
        // The index falls from its full value to its held fraction: 2.0 with index_sus 0.2 settles
        // at 0.4.
        double idx = in.index * (in.index_sus + (1.0 - in.index_sus) * expdec(t, in.index_decay));
        if (in.index_attack > 0) idx *= std::min(1.0, t / in.index_attack);
        idx *= 0.6 + 0.4 * vel;
        // Feedback uses the modulator's previous sample, since the current one is not known yet.
        const double m = std::sin(TAU * pm + in.feedback * last);
        last = m;
        double mod = idx * m;
        if (in.ratio2 > 0) {
            mod += in.index2 * expdec(t, in.index_decay * 0.5) * std::sin(TAU * pm2);
            pm2 = wrap1(pm2 + hz * in.ratio2 / SR);
        }
        // The modulation is added to the phase that is read, not to pc itself, so the pitch of the
        // carrier does not drift.
        const double y = std::sin(TAU * pc + mod);
        pc = wrap1(pc + hz / SR);
        pm = wrap1(pm + hz * in.ratio / SR);
        const double a = in.amp.at(t, held) * vel * in.level * 0.4;
        b.s.l[i] = b.s.r[i] = static_cast<float>(y * a);
    }
    return b.s;
}

// --- plucked string ------------------------------------------------------------------------------
Stereo pluck_note(const Inst& in, double pitch, double held, double vel, uint32_t seed)
{
    Buf b(note_length(in, held));
    Noise nz(seed);
    const double hz = midi_hz(pitch);
    const double period = SR / hz;
    // The two extra cells leave room for the fractional read: a period of 100.25 samples gives a
    // line of 102.
    const size_t len = static_cast<size_t>(period) + 2;
    Mono line(len);
    // Excitation: noise coloured by brightness.
    OnePole ex;
    ex.set(500.0 + 12000.0 * in.brightness * (0.5 + 0.5 * vel));
    for (size_t i = 0; i < len; ++i) line[i] = static_cast<float>(ex.lp(nz.next()));
    // The mean is taken out because the averaging in the loop passes a constant offset, which
    // would die away only through the small loss.
    double mean = 0;
    for (float v : line) mean += v;
    mean /= len;
    for (float& v : line) v -= static_cast<float>(mean);
    const double frac = period - std::floor(period);
    const size_t ip = static_cast<size_t>(period);
    // Loss per round trip from the damping.
    const double loss = 0.9995 - 0.02 * in.damping;
    // Weight of the older sample in the loop's average: 0.05 at damping 0, and 0.5 at damping 1,
    // where high partials fade fastest.
    const double blend = 0.5 - 0.45 * (1.0 - in.damping);
    size_t w = 0;
    double prev = 0;
    Svf body;
    body.set(std::min(12000.0, hz * 6 + 1500), 0.1);
    for (size_t i = 0; i < b.n; ++i) {
        const double t = static_cast<double>(i) / SR;
        // Read at fractional distance `period` behind the write head.
        const double rpos = static_cast<double>(w) + static_cast<double>(len) - period;
        const size_t r0 = static_cast<size_t>(rpos) % len;
        const size_t r1 = (r0 + 1) % len;
        (void)frac;
        (void)ip;
        const double x = line[r0] + (line[r1] - line[r0]) * (rpos - std::floor(rpos));
        // The loop averages the current and the previous read, so the string is read before its
        // cell is overwritten. The body filter further down shapes only the output and leaves the
        // decay alone.
        const double y = loss * ((1.0 - blend) * x + blend * prev);
        prev = x;
        line[w] = static_cast<float>(y);
        w = (w + 1) % len;
        const double a = in.amp.at(t, held) * vel * in.level;
        const double out = body.lp(x) * a * 0.9;
        b.s.l[i] = b.s.r[i] = static_cast<float>(out);
    }
    return b.s;
}

// --- formant choir ---------------------------------------------------------------------------------
Stereo choir_note(const Inst& in, double pitch, double held, double vel, uint32_t seed)
{
    Buf b(note_length(in, held));
    Noise nz(seed);
    static const double F[5][3] = {{730, 1090, 2440}, {570, 840, 2410}, {300, 870, 2240}, {270, 2290, 3010}, {530, 1840, 2480}};
    static const double G[3] = {1.0, 0.5, 0.25};
    // Both row numbers are bounded by the table. Vowel 1.5 blends rows 1 and 2 equally, which puts
    // the first formant at 435 Hz.
    const int v0 = std::clamp(static_cast<int>(in.vowel), 0, 4), v1 = std::min(4, v0 + 1);
    const double vf = in.vowel - v0;
    Svf fl[3], fr[3];
    for (int k = 0; k < 3; ++k) {
        const double f = F[v0][k] * (1 - vf) + F[v1][k] * vf;
        fl[k].set(f, 0.85);
        // The right side's formants sit 3 % higher, which sets the two channels apart.
        fr[k].set(f * 1.03, 0.85);
    }
    const double hz0 = midi_hz(pitch);
    const int voices = 4;
    double ph[voices];
    double rate[voices];
    for (int u = 0; u < voices; ++u) {
        ph[u] = nz.next() * 0.5 + 0.5;
        rate[u] = 4.5 + 1.3 * u + 0.3 * nz.next();
    }
    for (size_t i = 0; i < b.n; ++i) {
        const double t = static_cast<double>(i) / SR;
        double l = 0, r = 0;
        for (int u = 0; u < voices; ++u) {
            // Fixed offsets of -0.12, -0.04, 0.04 and 0.12 semitones plus a slow wobble at each
            // voice's own rate. Even voices go left, odd ones right.
            const double det = (u - 1.5) * 0.08 + 0.06 * std::sin(TAU * rate[u] * t + u);
            const double hz = hz0 * std::exp2(det / 12.0);
            const double dt = hz / SR;
            const double v = osc_saw(ph[u], dt);
            ph[u] = wrap1(ph[u] + dt);
            (u & 1 ? r : l) += v;
        }
        l += 0.05 * nz.next();
        r += 0.05 * nz.next();
        double yl = 0, yr = 0;
        for (int k = 0; k < 3; ++k) {
            yl += G[k] * fl[k].bp(l);
            yr += G[k] * fr[k].bp(r);
        }
        const double a = in.amp.at(t, held) * vel * in.level * 0.5;
        b.s.l[i] = static_cast<float>(yl * a);
        b.s.r[i] = static_cast<float>(yr * a);
    }
    return b.s;
}

// --- drums ------------------------------------------------------------------------------------------------
Stereo drum_note(const Inst& in, double pitch, double vel, uint32_t seed)
{
    Buf b(note_length(in, 0.0));
    Noise nz(seed);
    // Pitch offset in semitones from the nominal note (60) retunes toms and kicks.
    const double tune = std::pow(2.0, (pitch - 60.0) / 12.0);
    double ph = 0;
    Svf f1, f2;
    OnePole hp1, hp2;
    switch (in.kind) {
    case Kind::Kick: {
        OnePole click_lp;
        click_lp.set(3000);
        for (size_t i = 0; i < b.n; ++i) {
            const double t = static_cast<double>(i) / SR;
            // Phase is accumulated from the momentary frequency, so the sweep has no jumps. From
            // 160 to 48 Hz, it has reached about 89 Hz after one p_decay.
            const double hz = (in.p_end + (in.p_start - in.p_end) * expdec(t, in.p_decay)) * tune;
            ph = wrap1(ph + hz / SR);
            double y = std::sin(TAU * ph) * expdec(t, in.decay);
            y += in.click * click_lp.lp(nz.next()) * expdec(t, 0.003);
            // Dividing by tanh of the same gain maps an input of 1 back to 1, so drive adds
            // density without raising the peak.
            if (in.drive > 0) y = std::tanh(y * (1 + 3 * in.drive)) / std::tanh(1 + 3 * in.drive);
            b.s.l[i] = b.s.r[i] = static_cast<float>(y * vel * in.level * 0.9);
        }
        break;
    }
    case Kind::Snare: {
        f1.set(in.bright, 0.2);
        hp1.set(900);
        for (size_t i = 0; i < b.n; ++i) {
            const double t = static_cast<double>(i) / SR;
            const double hz = (in.p_end + (in.p_start - in.p_end) * expdec(t, 0.02)) * tune;
            ph = wrap1(ph + hz / SR);
            const double body = (std::sin(TAU * ph) + 0.4 * std::sin(TAU * 1.6 * ph)) * expdec(t, in.decay * 0.4);
            const double n = hp1.hp(f1.lp(nz.next())) * expdec(t, in.decay);
            double y = in.tone * body + (1.0 - in.tone) * 1.6 * n;
            y += in.click * nz.next() * expdec(t, 0.002);
            b.s.l[i] = b.s.r[i] = static_cast<float>(y * vel * in.level * 0.8);
        }
        break;
    }
    case Kind::Hat: {
        // The ratios are not whole numbers, so the six squares blend into a clang without a clear
        // pitch.
        static const double ratios[6] = {1.0, 1.4471, 1.6170, 1.9265, 2.5028, 2.6637};
        double hp[6] = {0};
        f1.set(in.bright, 0.35);
        hp2.set(in.bright * 0.8);
        const double base = 330.0 * tune;
        for (size_t i = 0; i < b.n; ++i) {
            const double t = static_cast<double>(i) / SR;
            double m = 0;
            for (int k = 0; k < 6; ++k) {
                hp[k] = wrap1(hp[k] + base * ratios[k] / SR);
                m += hp[k] < 0.5 ? 1.0 : -1.0;
            }
            const double src = in.tone * m / 6.0 + (1 - in.tone) * nz.next();
            const double y = hp2.hp(hp2.hp(f1.bp(src))) * expdec(t, in.decay) * std::min(1.0, t / 0.0008);
            b.s.l[i] = b.s.r[i] = static_cast<float>(y * vel * in.level * 1.6);
        }
        break;
    }
    case Kind::Clap: {
        f1.set(in.bright, 0.4);
        for (size_t i = 0; i < b.n; ++i) {
            const double t = static_cast<double>(i) / SR;
            double e = 0;
            // Three bursts start at 0, 11 and 22 ms. Taking the maximum instead of the sum keeps
            // each at the same peak; the longer tail starts under the third.
            for (int k = 0; k < 3; ++k) {
                const double tk = t - 0.011 * k;
                if (tk >= 0) e = std::max(e, expdec(tk, 0.004));
            }
            if (t > 0.022) e = std::max(e, 0.55 * expdec(t - 0.022, in.decay));
            const double y = f1.bp(nz.next()) * e;
            b.s.l[i] = b.s.r[i] = static_cast<float>(y * vel * in.level * 2.2);
        }
        break;
    }
    case Kind::Tom: {
        for (size_t i = 0; i < b.n; ++i) {
            const double t = static_cast<double>(i) / SR;
            // The tom takes its frequency from the note itself, starting half as high again and
            // falling to it, so p_start and p_end play no part.
            const double hz = midi_hz(pitch) * (1.0 + 0.5 * expdec(t, in.p_decay));
            ph = wrap1(ph + hz / SR);
            double y = std::sin(TAU * ph) * expdec(t, in.decay);
            y += in.click * nz.next() * expdec(t, 0.004);
            b.s.l[i] = b.s.r[i] = static_cast<float>(y * vel * in.level * 0.8);
        }
        break;
    }
    case Kind::Shaker: {
        f1.set(in.bright, 0.3);
        for (size_t i = 0; i < b.n; ++i) {
            const double t = static_cast<double>(i) / SR;
            // Rises for 12 ms, then decays; max() holds the decay at 1 until the rise is over.
            const double e = std::min(1.0, t / 0.012) * expdec(std::max(0.0, t - 0.012), in.decay);
            const double y = f1.bp(nz.next()) * e;
            b.s.l[i] = b.s.r[i] = static_cast<float>(y * vel * in.level * 1.2);
        }
        break;
    }
    default: break;
    }
    return b.s;
}

}  // namespace

double note_length(const Inst& inst, double held)
{
    switch (inst.kind) {
    case Kind::Kick: case Kind::Snare: case Kind::Hat: case Kind::Clap: case Kind::Tom: case Kind::Shaker:
        // Drums ignore held. After seven time constants the decay is down to about 0.0009, so the
        // end is inaudible; a decay of 0.4 gives 2.85 s.
        return inst.decay * 7.0 + 0.05;
    case Kind::Pluck: return held + inst.amp.r + 0.01;
    default: return held + inst.amp.r + 0.01;
    }
}

Stereo render_note(const Inst& inst, double pitch, double held, double velocity, uint32_t seed)
{
    switch (inst.kind) {
    case Kind::Sub: return sub_note(inst, pitch, held, velocity, seed);
    case Kind::Fm: return fm_note(inst, pitch, held, velocity, seed);
    case Kind::Pluck: return pluck_note(inst, pitch, held, velocity, seed);
    case Kind::Choir: return choir_note(inst, pitch, held, velocity, seed);
    default: return drum_note(inst, pitch, velocity, seed);
    }
}
