/*
 * Turns short text patterns into timed notes, then mixes those notes into a finished stereo
 * buffer. The writers append to a track's note list and never sort it, so several calls can layer
 * on one track, and all times stay in beats until rendering. render_song takes the song as const
 * and works track by track: place the notes, filter, apply gain and ducking, then add to a dry mix
 * and two effect sends. The delay must run before the reverb because it feeds it, and the
 * mastering steps come last because they measure the whole mix.
 */
#include "gen_audio_sequencer.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

// A loop gets no tail, because its length must equal the musical length exactly. With the
// defaults, 64 beats at 120 bpm is 32 s; as a one-shot the same song gets 2 s more, 34 s. Rounding
// to the nearest frame keeps a tiny floating-point error from dropping one.
size_t Song::frames() const
{
    const double secs = beats * seconds_per_beat() + (loop ? 0.0 : tail);
    return static_cast<size_t>(std::llround(secs * SR));
}

// --- names ------------------------------------------------------------------------------------
static int pitch_class(char letter)
{
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
    }
}

// Accidentals add up and may push the pitch class outside 0..11, which is left unwrapped so the
// note lands in the right octave: "Cb4" is 60 - 1 = 59, the B below. "Bb5" gives 12 * 6 + 10 = 82.
int note_number(const std::string& name)
{
    if (name.empty()) return -1;
    int pc = pitch_class(name[0]);
    if (pc < 0) return -1;
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) pc += name[i++] == '#' ? 1 : -1;
    if (i >= name.size()) return -1;
    bool neg = false;
    if (name[i] == '-') {
        neg = true;
        ++i;
    }
    if (i >= name.size() || !isdigit(static_cast<unsigned char>(name[i]))) return -1;
    const int oct = (neg ? -1 : 1) * (name[i] - '0');
    return 12 * (oct + 1) + pc;
}

static std::vector<std::string> split(const std::string& s)
{
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string w; ss >> w;) out.push_back(w);
    return out;
}

int chord_root(const std::string& chord)
{
    int pc = pitch_class(chord.empty() ? 'C' : chord[0]);
    if (pc < 0) return 0;
    if (chord.size() > 1 && chord[1] == '#') ++pc;
    if (chord.size() > 1 && chord[1] == 'b') --pc;
    // Flats and sharps can step over the octave edge: "Cb" gives -1, which wraps to 11, and "B#"
    // gives 12, which wraps to 0.
    return (pc + 12) % 12;
}

// Splits the name into root, accidental and quality, looks up the intervals, then picks the root's
// octave. A quality not in the table is voiced as a major triad, so the result is never empty and
// callers can index its first note.
std::vector<int> chord_notes(const std::string& chord, int low)
{
    size_t q = 1;
    if (chord.size() > 1 && (chord[1] == '#' || chord[1] == 'b')) q = 2;
    std::string qual = chord.substr(std::min(q, chord.size()));
    // Whatever follows a slash is dropped, so "C/G" sounds as a plain C chord.
    const size_t slash = qual.find('/');
    if (slash != std::string::npos) qual.resize(slash);
    std::vector<int> iv;
    if (qual == "" ) iv = {0, 4, 7};
    else if (qual == "m") iv = {0, 3, 7};
    else if (qual == "7") iv = {0, 4, 7, 10};
    else if (qual == "maj7") iv = {0, 4, 7, 11};
    else if (qual == "m7") iv = {0, 3, 7, 10};
    else if (qual == "m9") iv = {0, 3, 7, 10, 14};
    else if (qual == "maj9") iv = {0, 4, 7, 11, 14};
    else if (qual == "add9") iv = {0, 4, 7, 14};
    else if (qual == "madd9") iv = {0, 3, 7, 14};
    else if (qual == "sus2") iv = {0, 2, 7};
    else if (qual == "sus4") iv = {0, 5, 7};
    else if (qual == "7sus4") iv = {0, 5, 7, 10};
    else if (qual == "dim") iv = {0, 3, 6};
    else if (qual == "dim7") iv = {0, 3, 6, 9};
    else if (qual == "m7b5") iv = {0, 3, 6, 10};
    else if (qual == "aug") iv = {0, 4, 8};
    else if (qual == "6") iv = {0, 4, 7, 9};
    else if (qual == "m6") iv = {0, 3, 7, 9};
    else if (qual == "5") iv = {0, 7, 12};
    else if (qual == "9") iv = {0, 4, 7, 10, 14};
    else if (qual == "7b9") iv = {0, 4, 7, 10, 13};
    else iv = {0, 4, 7};
    // Moves the root into the twelve semitones from `low` up. For "Am" with low 48, the root 9
    // climbs to 57 and the chord is 57, 60, 64. The upper notes may pass low + 12.
    int root = chord_root(chord);
    while (root < low) root += 12;
    while (root >= low + 12) root -= 12;
    std::vector<int> out;
    for (int i : iv) out.push_back(root + i);
    return out;
}

// --- writing notes -------------------------------------------------------------------------------
void hits(Track& t, const std::string& steps, double step_beats, double at, int repeats, double pitch)
{
    // Each repeat starts one whole pattern later: 16 steps of 0.25 beats span 4 beats, so the
    // second round begins at `at` + 4. Characters without a velocity still take up their step.
    const double span = step_beats * static_cast<double>(steps.size());
    for (int r = 0; r < repeats; ++r)
        for (size_t i = 0; i < steps.size(); ++i) {
            float v = 0;
            switch (steps[i]) {
            case 'X': v = 1.0f; break;
            case 'x': v = 0.8f; break;
            case 'o': v = 0.55f; break;
            case 'g': v = 0.3f; break;
            default: break;
            }
            if (v > 0) t.notes.push_back({at + r * span + i * step_beats, step_beats, pitch, v});
        }
}

void melody(Track& t, const std::string& tokens, double step_beats, double at, float vel, int transpose)
{
    double pos = at;
    // Points into t.notes, where a push_back can move the storage. It is set again straight after
    // each push, so it must not be kept across a push made anywhere else.
    Note* last = nullptr;
    for (std::string tok : split(tokens)) {
        if (tok == "|") continue;  // bar lines are for the reader
        if (tok == "-") {
            // After a rest, or before the first note, there is nothing to hold and the step stays
            // silent.
            if (last) last->len += step_beats;
        } else if (tok == ".") {
            last = nullptr;
        } else {
            float v = vel;
            while (!tok.empty() && (tok.back() == '!' || tok.back() == '_')) {
                // Works from `vel`, not from `v`, so repeated marks don't stack. At the default
                // 0.8 an accent gives 1.0 and a soft note 0.48.
                v = tok.back() == '!' ? std::min(1.0f, vel * 1.25f) : vel * 0.6f;
                tok.pop_back();
            }
            const int n = note_number(tok);
            if (n >= 0) {
                t.notes.push_back({pos, step_beats, static_cast<double>(n + transpose), v});
                last = &t.notes.back();
            }
        }
        // A token that is not a readable note still uses its step, so the rest of the line stays
        // in time. Bar lines skip this.
        pos += step_beats;
    }
}

void chords(Track& t, const std::string& names, double beats_each, double at, int low, double len, float vel)
{
    double pos = at;
    for (const std::string& c : split(names)) {
        if (c != "." && c != "-")
            for (int n : chord_notes(c, low)) t.notes.push_back({pos, beats_each * len, static_cast<double>(n), vel});
        else if (c == "-" && !t.notes.empty()) {
            // Hold the previous chord one more slot.
            const double prev = t.notes.back().beat;
            // The exact comparison works because all notes of a chord were stored with the same
            // `pos`. The hold adds a full slot whatever `len` is: 4 beats at 0.9 is 3.6, and one
            // hold makes it 7.6.
            for (Note& n : t.notes)
                if (n.beat == prev) n.len += beats_each;
        }
        pos += beats_each;
    }
}

void arpeggio(Track& t, const std::string& names, double beats_each, double at, int low, const std::string& pattern,
              double step_beats, double len, float vel)
{
    const std::vector<std::string> cs = split(names);
    const std::vector<std::string> pat = split(pattern);
    if (pat.empty()) return;
    size_t k = 0;
    for (size_t ci = 0; ci < cs.size(); ++ci) {
        const std::vector<int> notes = chord_notes(cs[ci], low);
        const double start = at + ci * beats_each;
        // The small margin stops rounding in the running sum from adding an extra step at the end
        // of the chord. `k` counts on across chords, so the pattern doesn't restart: with 8 steps
        // a chord and a 3-entry pattern, the second chord begins on entry 2.
        for (double b = 0; b < beats_each - 1e-9; b += step_beats, ++k) {
            const std::string& p = pat[k % pat.size()];
            if (p == "." || p == "-") continue;
            const int idx = std::atoi(p.c_str());
            const int n = static_cast<int>(notes.size());
            // Index 4 on a triad is tone 1 an octave up: for C at 60 that is 64 + 12 = 76.
            const int pitch = notes[idx % n] + 12 * (idx / n);
            t.notes.push_back({start + b, step_beats * len, static_cast<double>(pitch), vel * (k % 4 == 0 ? 1.0f : 0.82f)});
        }
    }
}

void bassline(Track& t, const std::string& names, double beats_each, double at, int low, const std::string& pattern,
              double step_beats, float vel)
{
    const std::vector<std::string> cs = split(names);
    const int steps = static_cast<int>(std::llround(beats_each / step_beats));
    for (size_t ci = 0; ci < cs.size(); ++ci) {
        const std::string& c = cs[ci];
        const int root = chord_notes(c, low)[0];
        const std::vector<int> tones = chord_notes(c, low);
        // The last chord looks ahead to the first, so an approach note leads back round the loop.
        // From C at 36 to F at 41, 'b' plays 40.
        const int next_root = chord_notes(cs[(ci + 1) % cs.size()], low)[0];
        Note* last = nullptr;
        for (int s = 0; s < steps; ++s) {
            // Unlike the arpeggio, the pattern starts again at each chord. `last` is reset there
            // too, so a hold can't stretch a note over a chord change.
            const char p = pattern[static_cast<size_t>(s) % pattern.size()];
            const double pos = at + ci * beats_each + s * step_beats;
            int n = -1;
            switch (p) {
            case 'R': n = root; break;
            case '5': n = root + 7; break;
            case '8': n = root + 12; break;
            case '3': n = tones.size() > 1 ? tones[1] : root + 4; break;
            // A chord of three tones has no fourth entry, so the minor seventh, 10 semitones up,
            // stands in.
            case '7': n = tones.size() > 3 ? tones[3] : root + 10; break;
            case 'b': n = next_root - 1; break;
            case '-': if (last) last->len += step_beats; continue;
            default: last = nullptr; continue;
            }
            // The note stops a little before the next step, leaving a gap between repeated notes.
            // A hold adds a whole step and keeps that gap at the end.
            t.notes.push_back({pos, step_beats * 0.92, static_cast<double>(n), vel * (s % 4 == 0 ? 1.0f : 0.85f)});
            last = &t.notes.back();
        }
    }
}

void repeat_notes(Track& t, double from, double len, double to, int times)
{
    // Collected first because appending to t.notes while walking it would invalidate the
    // iteration. The margins let a note that rounding put just before `from` count as inside, and
    // one just before the end belong to the next section.
    std::vector<Note> src;
    for (const Note& n : t.notes)
        if (n.beat >= from - 1e-9 && n.beat < from + len - 1e-9) src.push_back(n);
    for (int k = 0; k < times; ++k)
        for (Note n : src) {
            n.beat = n.beat - from + to + k * len;
            t.notes.push_back(n);
        }
}

// --- rendering ------------------------------------------------------------------------------------
static uint32_t mix_seed(uint32_t a, uint32_t b)
{
    // Packs both numbers into one 64-bit value and scrambles it in the manner of SplitMix64, so
    // neighbouring notes get unrelated seeds while the same track and note index give the same
    // seed on every run.
    uint64_t z = (static_cast<uint64_t>(a) << 32 | b) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

Stereo render_song(const Song& song)
{
    const size_t n = song.frames();
    const double spb = song.seconds_per_beat();
    Stereo dry = make_stereo(n), rev_bus = make_stereo(n), dly_bus = make_stereo(n);

    // Side-chain gain, shared by the tracks that duck.
    Mono duck(n, 1.0f);
    if (!song.duck_beats.empty()) {
        std::vector<double> trig;
        for (double b : song.duck_beats) trig.push_back(b * spb);
        // The sample loop below only moves `k` forward, so triggers must be in time order.
        std::sort(trig.begin(), trig.end());
        const double loop_s = song.beats * spb;
        size_t k = 0;  // triggers at or before the current time
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / SR;
            while (k < trig.size() && trig[k] <= t) ++k;
            double since = 1e9;
            if (k > 0) since = t - trig[k - 1];
            else if (song.loop) since = t + loop_s - trig.back();
            // A smooth curve from 0 at the trigger to 1 after duck_release: halfway through, x is
            // 0.5 and so is the gain.
            const double x = std::min(1.0, since / song.duck_release);
            duck[i] = static_cast<float>(x * x * (3 - 2 * x));
        }
    }

    for (size_t ti = 0; ti < song.tracks.size(); ++ti) {
        const Track& tr = song.tracks[ti];
        Stereo buf = make_stereo(n);
        // Equal-power panning: the squares of the two gains sum to 1. The factor 1.41421356
        // applied while mixing brings a centred track back to unity on both sides.
        const double pl = std::sqrt(0.5 * (1.0 - tr.pan)), pr = std::sqrt(0.5 * (1.0 + tr.pan));
        // Notes repeat a lot (drums, bass lines): a track without per-note
        // changes renders each distinct note in three takes and reuses them.
        std::map<std::tuple<long, long, long, uint32_t>, Stereo> takes;
        for (size_t ni = 0; ni < tr.notes.size(); ++ni) {
            const Note& note = tr.notes[ni];
            Inst inst = tr.inst;
            if (tr.mod) tr.mod(inst, note.beat);
            double start_b = note.beat;
            // The second fmod handles negative starts: beat -1 in a 64-beat loop becomes 63. The
            // modulation above gets the beat before this wrapping.
            if (song.loop) start_b = std::fmod(std::fmod(start_b, song.beats) + song.beats, song.beats);
            const uint32_t seed = mix_seed(static_cast<uint32_t>(ti), static_cast<uint32_t>(ni));
            Stereo fresh;
            const Stereo* vp = &fresh;
            if (tr.mod) {
                fresh = render_note(inst, note.pitch, note.len * spb, note.vel, seed);
            } else {
                // Rounded integers make a dependable key where doubles might differ in their last
                // bits: hundredths of a semitone, milliseconds and thousandths of velocity. The
                // last part rotates three takes so repeats don't sound identical.
                const auto key = std::make_tuple(std::lround(note.pitch * 100), std::lround(note.len * spb * 1000),
                                                 std::lround(note.vel * 1000), static_cast<uint32_t>(ni % 3));
                auto it = takes.find(key);
                if (it == takes.end()) it = takes.emplace(key, render_note(inst, note.pitch, note.len * spb, note.vel, seed)).first;
                // Map entries don't move when others are added, so the take is used in place
                // without a copy.
                vp = &it->second;
            }
            const Stereo& v = *vp;
            const size_t at = static_cast<size_t>(std::llround(start_b * spb * SR));
            for (size_t k = 0; k < v.size(); ++k) {
                size_t j = at + k;
                if (j >= n) {
                    if (!song.loop) break;
                    // The modulo, rather than one subtraction, also covers a note longer than the
                    // whole loop, which then overlaps itself.
                    j %= n;
                }
                buf.l[j] += static_cast<float>(v.l[k] * pl * 1.41421356);
                buf.r[j] += static_cast<float>(v.r[k] * pr * 1.41421356);
            }
        }
        // Track filters (looped so their state carries over the seam).
        if (tr.hp_hz > 0 || tr.lp_hz > 0) {
            Svf hl, hr, ll, lr;
            hl.set(tr.hp_hz > 0 ? tr.hp_hz : 20.0, 0.1);
            hr.set(tr.hp_hz > 0 ? tr.hp_hz : 20.0, 0.1);
            ll.set(tr.lp_hz > 0 ? tr.lp_hz : 20000.0, 0.1);
            lr.set(tr.lp_hz > 0 ? tr.lp_hz : 20000.0, 0.1);
            // A separate output keeps the filter's input unchanged, however often run_looped
            // visits a sample.
            Stereo out = make_stereo(n);
            run_looped(n, song.loop, [&](size_t i, bool) {
                double l = buf.l[i], r = buf.r[i];
                if (tr.hp_hz > 0) { l = hl.hp(l); r = hr.hp(r); }
                if (tr.lp_hz > 0) { l = ll.lp(l); r = lr.lp(r); }
                out.l[i] = static_cast<float>(l);
                out.r[i] = static_cast<float>(r);
            });
            buf = std::move(out);
        }
        for (size_t i = 0; i < n; ++i) {
            // `duck` sets the depth: at 0.6 the gain falls to 0.4 on the trigger and is 0.7 when
            // the curve is at half. The sends below use the result, so a track's effects follow
            // its gain, pan and ducking.
            const float g = tr.gain * (tr.duck > 0 ? 1.0f - tr.duck * (1.0f - duck[i]) : 1.0f);
            const float l = buf.l[i] * g, r = buf.r[i] * g;
            dry.l[i] += l;
            dry.r[i] += r;
            if (tr.rev > 0) {
                rev_bus.l[i] += l * tr.rev;
                rev_bus.r[i] += r * tr.rev;
            }
            if (tr.dly > 0) {
                dly_bus.l[i] += l * tr.dly;
                dly_bus.r[i] += r * tr.dly;
            }
        }
    }

    // Delay into the reverb as well, then the reverb.
    Delay dl;
    // Set in beats so the echoes follow the tempo: 0.75 beats at 120 bpm is 0.375 s.
    dl.init(song.delay_beats * spb, song.delay_fb, song.delay_tone, true);
    Stereo dly_out = make_stereo(n);
    run_looped(n, song.loop, [&](size_t i, bool) {
        float l, r;
        dl.process(dly_bus.l[i], dly_bus.r[i], l, r);
        dly_out.l[i] = l;
        dly_out.r[i] = r;
    });
    Reverb rv;
    rv.init(song.rev_size, song.rev_damp, song.rev_pre);
    for (size_t i = 0; i < n; ++i) {
        dry.l[i] += dly_out.l[i];
        dry.r[i] += dly_out.r[i];
        rev_bus.l[i] += dly_out.l[i] * 0.3f;
        rev_bus.r[i] += dly_out.r[i] * 0.3f;
    }
    const float rl = static_cast<float>(song.rev_level);
    Stereo wet = make_stereo(n);
    run_looped(n, song.loop, [&](size_t i, bool) {
        float l, r;
        rv.process(rev_bus.l[i], rev_bus.r[i], l, r);
        wet.l[i] = l * rl;
        wet.r[i] = r * rl;
    });
    for (size_t i = 0; i < n; ++i) {
        dry.l[i] += wet.l[i];
        dry.r[i] += wet.r[i];
    }

    // Master: remove DC and sub-sonic rumble, glue, level, limit.
    {
        Biquad hl, hr;
        hl.highpass(28.0, 0.707);
        hr.highpass(28.0, 0.707);
        Stereo out = make_stereo(n);
        run_looped(n, song.loop, [&](size_t i, bool) {
            out.l[i] = static_cast<float>(hl.run(dry.l[i]));
            out.r[i] = static_cast<float>(hr.run(dry.r[i]));
        });
        dry = std::move(out);
    }
    // Compress at a fixed working level, then set the final level.
    const double pre = stereo_rms(dry);
    // Without this step the amount of compression would depend on how many tracks were summed and
    // how loud they are. A silent mix is left alone to avoid dividing by zero.
    if (pre > 0) scale(dry, db_to_gain(-18.0) / pre);
    compress(dry, song.comp_threshold, song.comp_ratio, 0.01, 0.25, song.loop);
    if (song.left_peak > 0) {
        // Level so the left channel peaks at left_peak after the limiter.
        for (int pass = 0; pass < 3; ++pass) {
            const double p = peak_of(dry.l);
            // Both channels get the same factor, so the stereo balance holds while only the left
            // peak is measured. Limiting can shift that peak, hence the repeated passes.
            if (p > 0) scale(dry, song.left_peak / p);
            limit(dry, song.left_peak, 0.08, song.loop);
        }
    } else {
        // Limiting lowers the RMS, so a second pass raises it towards the target again. The
        // limiter comes last in each pass, so the ceiling takes priority over the exact loudness.
        for (int pass = 0; pass < 2; ++pass) {
            const double r = stereo_rms(dry);
            if (r > 0) scale(dry, db_to_gain(song.target_rms_db) / r);
            if (pass == 0 && std::getenv("TELEMURK_AUDIO_TIMES"))
                fprintf(stderr, "assetgen: %s: the limiter takes %.1f dB off the loudest peak\n", song.name,
                        gain_to_db(stereo_peak(dry) / song.ceiling));
            limit(dry, song.ceiling, 0.08, song.loop);
        }
    }
    return dry;
}
