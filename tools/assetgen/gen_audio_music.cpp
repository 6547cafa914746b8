// The show's music, composed for our own sequencer and instruments.
//
// Levels: the show plays each track at its own level (music slot levels 0.1 to
// 1.0), so every track is mastered to a loudness that, after that level, sits
// near the others under the voice; tracks the show plays quietly are mastered
// hot, the jingle and the quiz theme (played at full level) soft. The scroller
// and spiral tracks are levelled by their left-channel peak instead, because
// their waveform is drawn on screen.
#include "gen_audio.h"

namespace {

// --- the instrument shelf ---------------------------------------------------------------------
Inst kick(float decay = 0.28f, float p_start = 160.0f, float p_end = 48.0f, float click = 0.35f, float drive = 0.3f)
{
    // Drum length depends on decay alone, so the 0.25-beat lengths of the drum notes in these
    // songs do not shorten the sound in render_note(). The pitch sweep is fixed at 35 ms, whatever
    // the decay.
    Inst i;
    i.kind = Kind::Kick;
    i.decay = decay;
    i.p_start = p_start;
    i.p_end = p_end;
    i.p_decay = 0.035f;
    i.click = click;
    i.drive = drive;
    return i;
}

Inst snare(float decay = 0.16f, float tone = 0.35f, float bright = 5000.0f)
{
    // The snare's drop from 240 to 185 Hz runs at a fixed 20 ms in drum_note(), which does not
    // read p_decay for this kind.
    Inst i;
    i.kind = Kind::Snare;
    i.decay = decay;
    i.tone = tone;
    i.bright = bright;
    i.p_start = 240;
    i.p_end = 185;
    i.click = 0.25f;
    return i;
}

Inst clap(float decay = 0.12f)
{
    // For a clap, bright is the frequency of the band-pass the noise runs through; tone and click
    // are not read.
    Inst i;
    i.kind = Kind::Clap;
    i.decay = decay;
    i.bright = 1300;
    return i;
}

Inst hat(float decay = 0.035f, float bright = 9000.0f)
{
    // A tone of 0.55 mixes 55 % square-wave metal with 45 % noise. The high-pass is set to 0.8 of
    // bright, here 7200 Hz by default.
    Inst i;
    i.kind = Kind::Hat;
    i.decay = decay;
    i.bright = bright;
    i.tone = 0.55f;
    return i;
}

Inst shaker(float decay = 0.05f)
{
    // The 12 ms rise is built into the renderer, so decay counts from the end of that rise.
    Inst i;
    i.kind = Kind::Shaker;
    i.decay = decay;
    i.bright = 7000;
    return i;
}

Inst tom(float decay = 0.25f, float click = 0.2f)
{
    // The drum sounds at the pitch of its notes, so one recipe serves both the low drums around
    // note 40 and the woody knocks around 90 in the songs below.
    Inst i;
    i.kind = Kind::Tom;
    i.decay = decay;
    i.p_decay = 0.05f;
    i.click = click;
    return i;
}

Inst bass_saw(float cutoff = 650.0f, float fenv = 1.8f, float drive = 0.4f)
{
    // Kind stays at the default, the subtractive voice. With fenv 1.8 the filter opens at about
    // 3.5 times the cutoff, so 650 Hz starts near 2260 Hz before velocity and key tracking.
    Inst i;
    i.wave = Shape::Saw;
    i.sub = 0.7f;
    i.cutoff = cutoff;
    i.reso = 0.25f;
    i.fenv = fenv;
    i.fdecay = 0.12f;
    i.keytrack = 0.3f;
    i.drive = drive;
    i.amp = {0.002, 0.25, 0.8, 0.05};
    return i;
}

Inst pad(float cutoff = 1800.0f, float attack = 0.4f, float release = 0.8f, int unison = 5)
{
    // The level is halved here, so songs that use the pad for a drone of one or two notes set it
    // back to 1. Release is added to each note's length, and long values make neighbouring notes
    // overlap.
    Inst i;
    i.wave = Shape::Saw;
    i.unison = unison;
    i.spread = 14;
    i.width = 0.9f;
    i.cutoff = cutoff;
    i.reso = 0.1f;
    i.keytrack = 0.2f;
    i.amp = {attack, 1.0, 0.85, release};
    i.level = 0.5f;
    return i;
}

Inst lead(float cutoff = 3200.0f)
{
    // Vibrato waits 0.22 s and then takes 0.3 s to grow, so quick notes stay straight and only
    // held ones sing.
    Inst i;
    i.wave = Shape::Saw;
    i.wave2 = Shape::Square;
    i.mix2 = 0.5f;
    i.detune2 = 7;
    i.unison = 2;
    i.spread = 10;
    i.width = 0.4f;
    i.cutoff = cutoff;
    i.reso = 0.2f;
    i.fenv = 1.0f;
    i.fdecay = 0.15f;
    i.keytrack = 0.6f;
    i.vib_depth = 0.18f;
    i.vib_rate = 5.5f;
    i.vib_delay = 0.22f;
    i.amp = {0.01, 0.3, 0.75, 0.12};
    return i;
}

Inst synth_pluck(float cutoff = 1600.0f, float decay = 0.18f)
{
    // Sustain is 0, so the note dies away by itself even when held longer. The filter falls in 0.6
    // of the amplitude's decay time, so the sound darkens before it fades.
    Inst i;
    i.wave = Shape::Saw;
    i.wave2 = Shape::Pulse;
    i.mix2 = 0.6f;
    i.pw = 0.3f;
    i.cutoff = cutoff;
    i.reso = 0.3f;
    i.fenv = 2.2f;
    i.fdecay = decay * 0.6f;
    i.keytrack = 0.5f;
    i.amp = {0.001, decay, 0.0, 0.06};
    return i;
}

Inst fm_bell(float ratio = 3.5f, float index = 3.0f, float decay = 1.2f)
{
    // The default ratio of 3.5 puts partials off the harmonic series, which gives the bell its
    // clang; callers pass 1, 2 or 3 for a purer tone. The index decays in half the amplitude's
    // decay time, so the tail is close to a sine.
    Inst i;
    i.kind = Kind::Fm;
    i.ratio = ratio;
    i.index = index;
    i.index_sus = 0.05f;
    i.index_decay = decay * 0.5f;
    i.amp = {0.001, decay, 0.0, decay * 0.5f};
    return i;
}

Inst marimba()
{
    // All modulation is gone after a few hundredths of a second: the first modulator decays in 30
    // ms, the second in 15 ms. What remains is a plain sine at the note's pitch.
    Inst i;
    i.kind = Kind::Fm;
    i.ratio = 4.0f;
    i.index = 1.6f;
    i.index_sus = 0.0f;
    i.index_decay = 0.03f;
    i.ratio2 = 10.0f;
    i.index2 = 0.6f;
    i.amp = {0.001, 0.35, 0.0, 0.2};
    return i;
}

Inst fm_epiano()
{
    // The second modulator, 14 times the pitch, decays in 0.2 s and colours just the onset. The
    // main index then settles at 1.8 * 0.15 = 0.27, a mellow tone.
    Inst i;
    i.kind = Kind::Fm;
    i.ratio = 1.0f;
    i.index = 1.8f;
    i.index_sus = 0.15f;
    i.index_decay = 0.4f;
    i.ratio2 = 14.0f;
    i.index2 = 0.5f;
    i.amp = {0.002, 1.4, 0.2, 0.4};
    return i;
}

Inst fm_brass()
{
    // Brightness swells over the first 50 ms instead of starting full, and the pitch begins 0.6
    // semitones flat and slides up, as a lip would. Songs that want slow swells replace the
    // amplitude envelope.
    Inst i;
    i.kind = Kind::Fm;
    i.ratio = 1.0f;
    i.index = 3.2f;
    i.index_sus = 0.7f;
    i.index_decay = 0.2f;
    i.index_attack = 0.05f;
    i.feedback = 0.3f;
    i.vib_depth = 0.12f;
    i.vib_rate = 5.5f;
    i.vib_delay = 0.3f;
    i.bend = -0.6f;
    i.bend_time = 0.03f;
    i.amp = {0.03, 0.3, 0.8, 0.12};
    return i;
}

Inst fm_bass()
{
    // The index drops from 2.2 to 0.55 with a time constant of 80 ms, so each note has a hard
    // front and a rounder body.
    Inst i;
    i.kind = Kind::Fm;
    i.ratio = 1.0f;
    i.index = 2.2f;
    i.index_sus = 0.25f;
    i.index_decay = 0.08f;
    i.feedback = 0.2f;
    i.amp = {0.002, 0.3, 0.6, 0.05};
    return i;
}

Inst string_pluck(float damping = 0.4f, float bright = 0.7f)
{
    // Sustain is 1 because the string loop does the fading itself. The envelope only has to damp
    // the string over 0.15 s once the note is let go.
    Inst i;
    i.kind = Kind::Pluck;
    i.damping = damping;
    i.brightness = bright;
    i.amp = {0.001, 1.0, 1.0, 0.15};
    return i;
}

Inst choir(float vowel = 0.0f, float attack = 0.6f, float release = 1.0f)
{
    // The vowel may lie between two whole numbers; choir_note() then blends the neighbouring
    // formants.
    Inst i;
    i.kind = Kind::Choir;
    i.vowel = vowel;
    i.amp = {attack, 1.0, 0.9, release};
    return i;
}

Inst chip(float pw = 0.25f, float decay = 0.25f, float sustain = 0.6f)
{
    // With no key tracking and no resonance, the filter sits at 9000 Hz for every pitch and hardly
    // colours the sound. The wobble moves the default pulse width between 0.10 and 0.40.
    Inst i;
    i.wave = Shape::Pulse;
    i.pw = pw;
    i.pwm = 0.15f;
    i.cutoff = 9000;
    i.reso = 0.0f;
    i.keytrack = 0.0f;
    i.amp = {0.001, decay, sustain, 0.03};
    return i;
}

Track& add(Song& s, const char* name, const Inst& inst, float gain, float pan = 0.0f, float rev = 0.0f, float dly = 0.0f)
{
    // The returned reference points into s.tracks and dies if that vector grows past its capacity.
    // Each song therefore reserves room before its first add() and must stay within it, since it
    // goes on writing through the references after later tracks are added.
    Track t;
    t.name = name;
    t.inst = inst;
    t.gain = gain;
    t.pan = pan;
    t.rev = rev;
    t.dly = dly;
    s.tracks.push_back(t);
    return s.tracks.back();
}

// Four-on-the-floor and friends, bar by bar.
void four_floor(Track& k, int bar0, int bars, Song* duck_into = nullptr)
{
    for (int b = bar0; b < bar0 + bars; ++b)
        for (int q = 0; q < 4; ++q) {
            // The downbeat is slightly louder than the other three. When a song is passed, the
            // same beat also goes into its duck_beats, so kick and ducking can't drift apart.
            k.notes.push_back({b * 4.0 + q, 0.25, 60, q == 0 ? 1.0f : 0.92f});
            if (duck_into) duck_into->duck_beats.push_back(b * 4.0 + q);
        }
}

// --- 105: introduction — eerie, tense --------------------------------------------------------------
Song song_intro()
{
    // At 60 beats a minute one beat is one second, so the beat positions in this song can be read
    // as seconds.
    Song s;
    s.name = "intro";
    s.bpm = 60;
    s.beats = 32;  // 8 bars, 32 s
    s.tracks.reserve(16);
    s.rev_size = 0.92;
    s.rev_damp = 0.5;
    s.rev_pre = 0.04;
    s.delay_beats = 0.75;
    s.delay_fb = 0.45;
    s.target_rms_db = -20.0;

    // A low drone on C#, breathing through its filter.
    Inst drone = pad(260, 3.0f, 3.0f, 4);
    drone.sub = 0.5f;
    drone.level = 1.0f;
    Track& d = add(s, "drone", drone, 0.9f, 0.0f, 0.3f);
    d.notes.push_back({0, 16, 37, 0.9f});   // C#2, its sub an octave under
    // Struck again at the half instead of being held for 32 beats: the 3 s release of the first
    // note overlaps the 3 s attack of the second, which blends them.
    d.notes.push_back({16, 16, 37, 0.9f});
    d.notes.push_back({0, 16, 44, 0.6f});   // G#2
    d.notes.push_back({16, 12, 43, 0.6f});  // G2: a tritone's shadow
    // The fifth returns for the last bar, so the loop ends on the interval it begins with.
    d.notes.push_back({28, 4, 44, 0.5f});
    // Replaces the cutoff given to pad() with a sweep between 60 and 380 Hz. One cycle takes about
    // 31.4 beats, close to the loop's 32, so the filter is almost back where it began at the seam.
    d.mod = [](Inst& i, double beat) { i.cutoff = static_cast<float>(220 + 160 * std::sin(beat * 0.2)); };

    // Dissonant string cluster that swells every four bars.
    Inst str = pad(1400, 4.0f, 3.0f, 6);
    str.vib_depth = 0.08f;
    str.vib_rate = 4.2f;
    Track& c = add(s, "cluster", str, 0.45f, 0.0f, 0.7f);
    const int cl1[] = {61, 64, 68, 69};  // C#4 E4 G#4 A4
    const int cl2[] = {61, 62, 67, 70};  // C#4 D4 G4 A#4
    // The 14 beats plus 3 s of release reach about one second into the next chord, while that one
    // is still fading in.
    for (int n : cl1) c.notes.push_back({0, 14, static_cast<double>(n), 0.55f});
    for (int n : cl2) c.notes.push_back({16, 14, static_cast<double>(n), 0.6f});

    // The heartbeat: a doubled low thump every bar, quickening in the second half.
    Track& hb = add(s, "heart", kick(0.35f, 90, 42, 0.05f, 0.1f), 0.95f, 0.0f, 0.25f);
    for (int b = 0; b < 8; ++b) {
        // Note 60 is the kick's neutral pitch: the sweep runs from 90 to 42 Hz exactly as given.
        // Other notes would scale it.
        hb.notes.push_back({b * 4.0, 0.25, 60, 0.9f});
        hb.notes.push_back({b * 4.0 + 0.45, 0.25, 60, 0.6f});
        // From bar 4 a second pair of thumps falls halfway through the bar, so the pulse doubles
        // while the tempo stays the same.
        if (b >= 4) {
            hb.notes.push_back({b * 4.0 + 2.0, 0.25, 60, 0.7f});
            hb.notes.push_back({b * 4.0 + 2.45, 0.25, 60, 0.45f});
        }
    }

    // Music-box bell motif, far away: a falling minor phrase with a flattened second.
    Track& bell = add(s, "bell", fm_bell(3.5f, 2.0f, 2.5f), 0.32f, 0.35f, 0.6f, 0.5f);
    melody(bell, "G#5 . . E5 . . D5 . C#5 - - - . . . .", 0.5, 4.0, 0.6f);
    melody(bell, "G#5 . . E5 . . D5 . C#5 . D5 . G5 - - -", 0.5, 12.0, 0.6f);
    melody(bell, "A5 . . G#5 . . E5 . D5 . . C#5 - - - .", 0.5, 20.0, 0.65f);
    melody(bell, "C#6 . . G5 . . E5 . D5 - - - C#5 - - -", 0.5, 28.0, 0.55f);

    // A ticking clock, high and dry.
    Inst tick = hat(0.012f, 12000);
    Track& tk = add(s, "tick", tick, 0.25f, -0.3f, 0.15f);
    // The ticks fall between the beats, with every other one softer. Note 72 is an octave above
    // the hat's neutral 60, so its metal tones start from 660 Hz instead of 330.
    for (int b = 0; b < 32; ++b) tk.notes.push_back({static_cast<double>(b) + 0.5, 0.1, 72, b % 2 ? 0.5f : 0.8f});

    // Breath of noise rising into each half.
    Inst riser;
    // Plain noise through the band-pass, so the pitch of the sound is the filter's. The attack of
    // 3.5 s makes the swell.
    riser.wave = Shape::Noise;
    riser.cutoff = 400;
    riser.fenv = 0;
    riser.filter = 1;
    riser.reso = 0.6f;
    riser.amp = {3.5, 1.0, 1.0, 0.3};
    Track& rs = add(s, "riser", riser, 0.25f, 0.0f, 0.5f);
    // The swell is full at beat 15.5, and 3.7 beats plus 0.3 s of release end exactly at 16, where
    // the second half enters. Note 60 leaves the cutoff unscaled by key tracking.
    rs.notes.push_back({12, 3.7, 60, 0.7f});
    rs.notes.push_back({28, 3.7, 60, 0.8f});
    // The second riser is brighter than the first. Any beat between the two notes would do as the
    // switch point.
    rs.mod = [](Inst& i, double beat) { i.cutoff = beat < 20 ? 900.0f : 1300.0f; };

    // Low piano-like FM stabs on the bar line of bars 5 and 7.
    Track& st = add(s, "stab", fm_epiano(), 0.4f, -0.2f, 0.5f);
    for (int n : {37, 44, 50}) st.notes.push_back({16.0, 2.0, static_cast<double>(n), 0.7f});
    // The second stab lowers its middle note from 44 to 43; the outer notes, thirteen semitones
    // apart, stay as they were.
    for (int n : {37, 43, 50}) st.notes.push_back({24.0, 2.0, static_cast<double>(n), 0.7f});
    return s;
}

// --- 106: the makers' logo — a bright jingle ----------------------------------------------------------
Song song_jingle(int variant)
{
    Song s;
    s.name = "jingle";
    s.bpm = 120;
    // At 120 beats a minute the full jingle is 4 s of music and the variant 2 s.
    s.beats = variant ? 4 : 8;
    s.loop = false;
    s.tail = variant ? 1.0 : 1.2;
    s.tracks.reserve(12);
    s.rev_size = 0.75;
    s.rev_damp = 0.3;
    s.target_rms_db = -21.0;
    const int tr = variant ? 5 : 0;  // the spare sting sits a fourth higher

    // A rising sparkle of bells up the E major arpeggio.
    Track& sp = add(s, "sparkle", fm_bell(3.0f, 2.2f, 1.2f), 0.5f, 0.2f, 0.5f, 0.35f);
    const int up[] = {64, 68, 71, 76, 80, 83, 88};
    // Seven bells a quarter beat apart put the last at beat 1.5, just where the variant's hit
    // falls. Velocity climbs from 0.55 to 0.91 on the way.
    for (int i = 0; i < 7; ++i) sp.notes.push_back({i * 0.25, 0.25, static_cast<double>(up[i] + tr), 0.55f + 0.06f * i});
    // Plucked answer.
    Track& pl = add(s, "pluck", synth_pluck(2600, 0.3f), 0.45f, -0.25f, 0.35f, 0.3f);
    // Eight quarter steps from beat 2 lead straight into the full version's hit at beat 4. In the
    // variant, whose hit comes at 1.5, the same figure answers after it.
    melody(pl, "B5 - G#5 - E5 F#5 G#5 B5", 0.25, 2.0, 0.7f, tr);
    // The chord: a wide pad and brass on the downbeat of bar 2.
    Track& pd = add(s, "pad", pad(3200, 0.05f, 1.6f, 6), 0.5f, 0.0f, 0.5f);
    Track& br = add(s, "brass", fm_brass(), 0.4f, 0.0f, 0.35f);
    // Pad, brass, bass, kick, crash and glint are all placed from this beat, so they move
    // together. The brass and bass turn that leads up to it has fixed beats that suit only the
    // value 4.
    const double hit = variant ? 1.5 : 4.0;
    // The lengths are chosen to end inside the song: 1.5 + 2 = 3.5 of 4 beats, or 4 + 3.5 = 7.5 of
    // 8.
    for (int n : chord_notes("Emaj9", 52)) pd.notes.push_back({hit, variant ? 2.0 : 3.5, static_cast<double>(n + tr), 0.7f});
    for (int n : chord_notes("E", 64)) br.notes.push_back({hit, variant ? 1.5 : 2.5, static_cast<double>(n + tr), 0.75f});
    if (!variant) {
        // A turn before the hit: C#m, A, B.
        for (int n : chord_notes("C#m", 61)) br.notes.push_back({2.5, 0.4, static_cast<double>(n), 0.55f});
        for (int n : chord_notes("A", 57)) br.notes.push_back({3.0, 0.4, static_cast<double>(n), 0.6f});
        for (int n : chord_notes("B", 59)) br.notes.push_back({3.5, 0.4, static_cast<double>(n), 0.65f});
    }
    Track& bs = add(s, "bass", bass_saw(900, 1.5f, 0.3f), 0.7f);
    bs.notes.push_back({hit, 2.5, 40.0 + tr, 0.9f});
    if (!variant) {
        // Roots of the brass turn C#m, A, B, at the same beats and lengths as those chords.
        bs.notes.push_back({2.5, 0.4, 37, 0.7f});
        bs.notes.push_back({3.0, 0.4, 33, 0.7f});
        bs.notes.push_back({3.5, 0.4, 35, 0.75f});
    }
    Track& k = add(s, "kick", kick(0.4f), 0.8f, 0.0f, 0.1f);
    k.notes.push_back({hit, 0.25, 60, 1.0f});
    // A crash is a hat with a long decay: 0.9 gives a buffer of 6.35 s. The lower tone setting
    // below moves the mix from metal towards noise.
    Inst crash = hat(0.9f, 7000);
    crash.tone = 0.35f;
    Track& cr = add(s, "crash", crash, 0.35f, 0.15f, 0.3f);
    cr.notes.push_back({hit, 0.25, 60, 0.9f});
    // Final glint.
    Track& gl = add(s, "glint", fm_bell(7.0f, 1.2f, 1.6f), 0.3f, 0.4f, 0.6f, 0.4f);
    // Both glints follow the hit, the second a quarter beat later and a fifth higher.
    gl.notes.push_back({hit + 0.5, 1.0, 88.0 + tr, 0.6f});
    gl.notes.push_back({hit + 0.75, 1.0, 95.0 + tr, 0.5f});
    return s;
}

// --- 108: the island — calm and sunny, drifting into night ------------------------------------------------
Song song_island()
{
    Song s;
    s.name = "island";
    s.bpm = 96;
    s.beats = 56;  // 14 bars, 35 s: 8 bars of day, 6 of dusk and night
    s.tracks.reserve(16);
    s.rev_size = 0.7;
    s.rev_damp = 0.45;
    s.delay_beats = 0.75;
    s.delay_fb = 0.3;
    s.target_rms_db = -12.0;
    s.comp_threshold = -22;
    s.comp_ratio = 2.5;

    // Eight day chords and six night chords of four beats each fill 32 + 24 = 56 beats. Pad,
    // arpeggios and bass read the same two strings, and the night parts start at a fixed beat 32,
    // so a change in the number of chords means moving those starts too.
    const char* day = "Fmaj7 Em7 Dm7 C Bbmaj7 Am7 Gm7 C7sus4";
    const char* night = "Dm9 Bbmaj7 Gm7 Am7 Bbmaj7 C7sus4";

    Track& pd = add(s, "pad", pad(1500, 0.6f, 1.2f, 5), 0.42f, 0.0f, 0.45f);
    chords(pd, day, 4, 0, 53, 1.0, 0.55f);
    chords(pd, night, 4, 32, 50, 1.0, 0.6f);
    // The filter closes in one step at nightfall, from 1700 to 900 Hz, so the same pad turns from
    // sunny to dim.
    pd.mod = [](Inst& i, double beat) { i.cutoff = beat < 32 ? 1700.0f : 900.0f; };

    // Marimba figure in the day, bells at night.
    Track& mr = add(s, "marimba", marimba(), 0.55f, -0.3f, 0.3f, 0.15f);
    // Eight half-beat steps fill exactly one bar, so the figure starts afresh with each chord.
    arpeggio(mr, day, 4, 0, 65, "0 2 1 3 2 . 1 2", 0.5, 0.8, 0.7f);
    Track& nb = add(s, "nightbell", fm_bell(3.5f, 1.5f, 2.0f), 0.35f, 0.3f, 0.55f, 0.4f);
    arpeggio(nb, night, 4, 32, 69, "2 . . 1 . . 0 .", 0.5, 1.5, 0.55f);

    // A steel-drum-like lead sings the day tune.
    Inst steel = fm_bell(2.0f, 1.4f, 0.7f);
    // fm_bell() would give an index decay of 0.35 s here. Cutting it to 0.12 s and holding a fifth
    // of the index leaves a short metallic strike over a warmer ring.
    steel.index_decay = 0.12f;
    steel.index_sus = 0.2f;
    Track& ld = add(s, "steel", steel, 0.5f, 0.15f, 0.35f, 0.25f);
    // The tune enters after two bars of accompaniment. Each call covers sixteen half-beat steps,
    // eight beats, so the three join up and end at nightfall on beat 32.
    melody(ld, "A5 - G5 A5 C6 - A5 . | G5 - E5 - D5 . E5 G5", 0.5, 8, 0.7f);
    melody(ld, "F5 - E5 D5 C5 - D5 . | E5 - - - . . C5 D5", 0.5, 16, 0.7f);
    melody(ld, "F5 - E5 F5 A5 - C6 . | A5 - G5 F5 E5 - C5 .", 0.5, 24, 0.7f);
    // Night: a slow, soft answer.
    Inst flute = lead(2000);
    // Turns the bright lead into a flute: one triangle voice, no second oscillator, and a little
    // noise for breath. The filter envelope and the late vibrato of lead() are kept.
    flute.wave = Shape::Tri;
    flute.mix2 = 0.0f;
    flute.unison = 1;
    flute.noise = 0.03f;
    flute.amp = {0.08, 0.4, 0.8, 0.4};
    Track& fl = add(s, "flute", flute, 0.55f, -0.1f, 0.55f, 0.3f);
    // Two phrases of eight beats each, from 40 to 56; the first two bars of the night are left
    // without a tune.
    melody(fl, "A5 - - - G5 - F5 - | E5 - - - - - - -", 0.5, 40, 0.6f);
    melody(fl, "D5 - - - E5 - F5 - | G5 - - - - - - -", 0.5, 48, 0.55f);

    Inst bass = fm_bass();
    // Just over half the usual index makes the bass rounder than fm_bass() by itself.
    bass.index = 1.2f;
    Track& bs = add(s, "bass", bass, 0.75f, 0.0f, 0.05f);
    // Sixteen quarter-beat steps make one bar; the night pattern below names far fewer notes in
    // the same space.
    bassline(bs, day, 4, 0, 36, "R-.R..5.R-.8..5.", 0.25, 0.85f);
    bassline(bs, night, 4, 32, 36, "R-------5---R---", 0.25, 0.75f);

    // Light percussion by day; crickets by night.
    Track& k = add(s, "kick", kick(0.25f, 120, 50, 0.15f, 0.1f), 0.55f);
    for (int b = 0; b < 8; ++b) {
        // The second kick falls on 2.5, between the beats, which gives the bar its sway.
        k.notes.push_back({b * 4.0, 0.25, 60, 0.8f});
        k.notes.push_back({b * 4.0 + 2.5, 0.25, 60, 0.55f});
    }
    Track& sh = add(s, "shaker", shaker(0.04f), 0.3f, 0.35f, 0.1f);
    // Eight repeats of a four-beat pattern end at beat 32, so the shaker is silent at night.
    hits(sh, "gxgxgxgxgxgxgxgx", 0.25, 0, 8);
    Inst rim = tom(0.05f, 0.6f);
    Track& rm = add(s, "rim", rim, 0.3f, -0.2f, 0.2f);
    // Note 84 turns the very short tom into a knock, since the tom sounds at the pitch of its
    // note.
    hits(rm, "....x.....x.x...", 0.25, 0, 8, 84);
    Inst cricket = fm_bell(1.0f, 6.0f, 0.05f);
    cricket.vib_depth = 0;
    Track& ck = add(s, "crickets", cricket, 0.08f, 0.6f, 0.3f);
    // Each chirp is three pulses 0.08 beats apart, 50 ms at this tempo. Odd beats are shifted by
    // half a beat, so the gaps between chirps alternate between 1.5 and 0.5 beats and do not tick
    // like a clock.
    for (int b = 32; b < 56; ++b)
        for (int k2 = 0; k2 < 3; ++k2) ck.notes.push_back({b + 0.08 * k2 + (b % 2) * 0.5, 0.04, 103, 0.5f});
    return s;
}

// --- 109: a home-computer loader tune -----------------------------------------------------------------
Song song_loader()
{
    Song s;
    s.name = "loader";
    s.bpm = 150;
    s.beats = 64;  // 16 bars, 25.6 s
    s.tracks.reserve(12);
    s.rev_size = 0.3;
    s.rev_damp = 0.6;
    s.rev_level = 0.5;
    s.delay_beats = 0.5;
    s.delay_fb = 0.2;
    s.target_rms_db = -16.0;

    // The same sixteen chords appear again in the vector of the arpeggio. The bass reads this
    // string, so both lists have to be changed together.
    const char* prog = "Em Em C C G G D D Em Em C C Am Am B7 B7";
    // Chip arpeggios: one note a chord, stepping through its tones 50 times a second.
    Track& ar = add(s, "arp", chip(0.25f, 0.2f, 0.7f), 0.35f, 0.25f, 0.1f);
    {
        const std::vector<std::string> cs = {"Em", "Em", "C", "C", "G", "G", "D", "D", "Em", "Em", "C", "C", "Am", "Am", "B7", "B7"};
        for (size_t b = 0; b < cs.size(); ++b) {
            const std::vector<int> n = chord_notes(cs[b], 64);
            // Only the first chord tone is written as a note, four times a bar. The others are
            // reached by the pitch offsets that ar.mod sets, so one voice is enough for a chord.
            for (int h = 0; h < 4; ++h) ar.notes.push_back({b * 4.0 + h, 0.9, static_cast<double>(n[0]), 0.7f});
        }
        // The list is captured by copy, because the vector above goes out of scope before the song
        // is rendered. The beat picks the bar: beat 9 gives entry 2, a C chord. The modulo keeps
        // the index inside the list.
        ar.mod = [cs](Inst& i, double beat) {
            const std::vector<int> n = chord_notes(cs[static_cast<size_t>(beat / 4) % cs.size()], 64);
            i.arp_n = 3;
            i.arp[0] = 0;
            // Offsets count in semitones from the written note, so they are differences to n[0].
            // Three steps are used, which leaves out the fourth tone of B7; a chord needs at least
            // three tones here.
            i.arp[1] = static_cast<float>(n[1] - n[0]);
            i.arp[2] = static_cast<float>(n[2] - n[0]);
        };
    }
    // Triangle-ish bass pumping eighths.
    Inst tb = chip(0.5f, 0.15f, 0.8f);
    // A triangle has no pulse width, so clearing the wobble loses nothing and spares sub_note() a
    // sine per sample.
    tb.wave = Shape::Tri;
    tb.pwm = 0;
    Track& bs = add(s, "bass", tb, 0.9f);
    // Eight half-beat steps, one bar per chord.
    bassline(bs, prog, 4, 0, 40, "R.R8R.R8", 0.5, 0.9f);
    // The lead: a narrow pulse with vibrato, in two phrases.
    Inst ld = chip(0.18f, 0.4f, 0.75f);
    // Deeper and earlier vibrato than in lead(): a quarter semitone, starting after 0.15 s, so
    // that even notes of one beat, 0.4 s here, begin to shake.
    ld.vib_depth = 0.25f;
    ld.vib_rate = 6.0f;
    ld.vib_delay = 0.15f;
    Track& le = add(s, "lead", ld, 0.45f, -0.15f, 0.15f, 0.3f);
    // Each of these calls holds four bars of eight half-beat steps, 16 beats, and the starts 0,
    // 16, 32 and 48 follow without a gap. Adding a step to one phrase would push it into the next.
    melody(le, "E5 - G5 - B5 - A5 G5 | E5 - - - D5 - E5 - | C5 - E5 - G5 - F#5 E5 | C5 - - - B4 - C5 -", 0.5, 0, 0.75f);
    melody(le, "D5 - G5 - B5 - D6 - | C6 - B5 - A5 - G5 - | A5 - F#5 - D5 - E5 - | F#5 - - - - - . .", 0.5, 16, 0.75f);
    melody(le, "E5 - G5 - B5 - E6 - | D6 - B5 - G5 - E5 - | C6 - B5 - G5 - E5 - | G5 - - - A5 - B5 -", 0.5, 32, 0.75f);
    melody(le, "C6 - B5 - A5 - E5 - | A5 - C6 - E6 - - - | D#6 - B5 - F#5 - A5 - | B5 - - - D#5 - F#5 -", 0.5, 48, 0.8f);
    // Noise drums.
    Inst nk = kick(0.12f, 200, 60, 0.5f, 0.5f);
    Track& k = add(s, "kick", nk, 0.7f);
    // The last hit falls on the sixteenth step, a quarter beat before the next bar, and pushes
    // into it.
    hits(k, "x...x...x...x..x", 0.25, 0, 16);
    Inst ns;
    // Little tone and a short decay make this snare mostly a burst of noise, in keeping with the
    // chip sound.
    ns.kind = Kind::Snare;
    ns.decay = 0.09f;
    ns.tone = 0.2f;
    ns.bright = 7000;
    ns.p_start = 300;
    ns.p_end = 250;
    Track& sn = add(s, "snare", ns, 0.5f);
    // Fifteen bars of the plain pattern; the sixteenth, at beat 60, is left to the fill below.
    hits(sn, "....x.......x...", 0.25, 0, 15);
    hits(sn, "....x.....x.xxxx", 0.25, 60, 1);
    Track& hh = add(s, "hat", hat(0.02f, 10000), 0.22f, 0.3f);
    hits(hh, "x.x.x.x.x.x.x.x.", 0.25, 0, 16);
    return s;
}

// --- 110: the scroller — driving, with a bass you can see ------------------------------------------------------
Song song_scroller()
{
    Song s;
    s.name = "scroller";
    s.bpm = 124;
    s.beats = 64;  // 16 bars, 31 s
    s.tracks.reserve(16);
    s.rev_size = 0.55;
    s.rev_damp = 0.4;
    s.delay_beats = 0.75;
    s.delay_fb = 0.35;
    s.left_peak = 0.45;
    s.comp_threshold = -20;
    s.comp_ratio = 3.0;
    s.duck_release = 0.16;

    const char* prog = "Am F C G Am F C G Am F C G Am F C G";
    Track& k = add(s, "kick", kick(0.3f, 170, 47, 0.4f, 0.35f), 0.85f);
    // Passing the song records all 64 kicks in duck_beats as well.
    four_floor(k, 0, 16, &s);
    // The bass: octave eighths, loud and low, leading every bar.
    Track& bs = add(s, "bass", bass_saw(600, 2.0f, 0.5f), 0.85f);
    // Octave jumps in half-beat steps, sixteen chords of one bar each for the whole loop.
    bassline(bs, prog, 4, 0, 45, "R8R8R8R8", 0.5, 0.95f);
    // The ducking amount is set for each track by itself: 0.3 here, 0.7 on the pad and 0.5 on the
    // arpeggio.
    bs.duck = 0.3f;
    Track& pd = add(s, "pad", pad(1600, 0.2f, 0.6f, 5), 0.5f, 0.0f, 0.4f);
    chords(pd, prog, 4, 0, 57, 1.0, 0.6f);
    pd.duck = 0.7f;
    Track& ar = add(s, "arp", synth_pluck(1500, 0.16f), 0.5f, 0.3f, 0.2f, 0.3f);
    // The arpeggio waits four bars, so its string has only twelve chords: 16 + 12 * 4 = 64. It
    // stays in step with prog because the progression repeats every four bars.
    arpeggio(ar, "Am F C G Am F C G Am F C G", 4, 16, 69, "0 1 2 3 2 1 0 1", 0.25, 0.7, 0.7f);
    ar.duck = 0.5f;
    // Opens the filter steadily from 900 Hz at beat 16 to 3780 Hz at the end of the loop. The 16
    // is the arpeggio's entry and has to move with it.
    ar.mod = [](Inst& i, double beat) { i.cutoff = static_cast<float>(900 + 60 * (beat - 16)); };
    Track& ld = add(s, "lead", lead(3000), 0.9f, -0.1f, 0.3f, 0.3f);
    // Two phrases of 16 beats, from 16 to 48; the last four bars are left to the band.
    melody(ld, "A4 - C5 E5 - D5 C5 D5 | C5 - A4 C5 - F5 E5 C5 | E5 - G5 E5 - D5 C5 D5 | D5 - B4 D5 - G5 F5 D5", 0.5, 16, 0.8f);
    melody(ld, "E5 - A5 G5 - E5 D5 C5 | A4 - C5 D5 - C5 A4 G4 | G4 - C5 E5 - G5 E5 C5 | D5 - - - B4 - D5 E5", 0.5, 32, 0.8f);
    // Drums on top.
    Track& cp = add(s, "clap", clap(0.14f), 0.65f, 0.0f, 0.2f);
    // Offsets 1 and 3 are the second and fourth beat of the bar. The first four bars stay without
    // claps.
    for (int b = 4; b < 16; ++b) {
        cp.notes.push_back({b * 4.0 + 1, 0.25, 60, 0.9f});
        cp.notes.push_back({b * 4.0 + 3, 0.25, 60, 0.9f});
    }
    Track& sn = add(s, "roll", snare(0.12f, 0.3f, 6000), 0.5f, 0.0f, 0.2f);
    // A crescendo of eight quarter-beat hits from 62 to 63.75, with velocity from 0.35 to 0.91,
    // that drives across the loop point.
    for (int i = 0; i < 8; ++i) sn.notes.push_back({62.0 + i * 0.25, 0.25, 60, 0.35f + 0.08f * i});
    Track& hh = add(s, "hat", hat(0.03f), 0.4f, 0.25f);
    // Start and number of bars belong together: 8 + 14 * 4 = 64 here and 16 + 12 * 4 = 64 for the
    // open hat, so both stop with the loop.
    hits(hh, "gxoxgxoxgxoxgxox", 0.25, 8, 14);
    Track& oh = add(s, "openhat", hat(0.16f, 8000), 0.22f, -0.25f, 0.1f);
    hits(oh, "..x...x...x...x.", 0.25, 16, 12);
    return s;
}

// --- 111: the spiral — hypnotic, rolling bass -------------------------------------------------------------------
Song song_spiral()
{
    Song s;
    s.name = "spiral";
    s.bpm = 138;
    s.beats = 64;  // 16 bars, 27.8 s
    s.tracks.reserve(16);
    s.rev_size = 0.6;
    s.rev_damp = 0.35;
    s.delay_beats = 0.75;
    s.delay_fb = 0.4;
    s.left_peak = 0.45;
    s.comp_threshold = -20;
    s.comp_ratio = 3.0;

    // Each chord is named twice because every entry lasts one bar and the harmony changes only
    // every second bar.
    const char* prog = "Dm Dm Bb Bb Gm Gm A A Dm Dm Bb Bb Gm Gm A A";
    Track& k = add(s, "kick", kick(0.28f, 180, 46, 0.4f, 0.4f), 0.85f);
    // The kick fills every beat, and the bass below leaves just those steps free.
    four_floor(k, 0, 16, &s);
    // Rolling bass: off-beat sixteenths.
    Track& bs = add(s, "bass", bass_saw(520, 2.4f, 0.6f), 0.85f);
    bassline(bs, prog, 4, 0, 50, ".RRR.RRR.RRR.R8R", 0.25, 0.95f);
    bs.duck = 0.25f;
    // An acid line that slowly opens.
    Inst acid = bass_saw(400, 3.0f, 0.6f);
    acid.sub = 0;
    acid.reso = 0.8f;
    acid.fdecay = 0.09f;
    acid.amp = {0.002, 0.2, 0.5, 0.04};
    Track& ac = add(s, "acid", acid, 0.6f, 0.2f, 0.15f, 0.35f);
    melody(ac, "D4 D3 . D4 F4 . D3 C4 | D4 . A3 D4 . F3 G3 A3", 0.25, 16, 0.8f);
    // The melody has to be on the track before it can be repeated. The numbers fit the loop: five
    // repeats of eight beats from 24 end at 64.
    repeat_notes(ac, 16, 8, 24, 5);
    // A slow rise on top of each note's own sweep: the resting cutoff climbs from 300 Hz at beat
    // 16 to 2460 Hz at beat 64.
    ac.mod = [](Inst& i, double beat) { i.cutoff = static_cast<float>(300 + 45 * (beat - 16)); };
    // Supersaw stabs on the off-beats.
    Track& st = add(s, "stab", pad(2800, 0.005f, 0.12f, 7), 0.55f, 0.0f, 0.35f, 0.25f);
    for (int b = 8; b < 16; ++b) {
        // Works out the chord from the bar number, two bars for each: bar 13 gives 13 % 8 = 5 and
        // so Gm. This repeats the second half of prog by hand and must follow any change there.
        const std::vector<int> c = chord_notes(std::string(b % 8 < 2 ? "Dm" : b % 8 < 4 ? "Bb" : b % 8 < 6 ? "Gm" : "A"), 62);
        // Three stabs fall on the half beats; the fourth comes at 3.25, a quarter early, which
        // breaks the even rhythm.
        for (double off : {0.5, 1.5, 2.5, 3.25})
            for (int n : c) st.notes.push_back({b * 4.0 + off, 0.2, static_cast<double>(n), 0.7f});
    }
    st.duck = 0.6f;
    // Spiralling bell sequence: a 3-against-4 pattern.
    Track& bl = add(s, "bell", fm_bell(3.01f, 2.5f, 0.6f), 0.4f, -0.35f, 0.3f, 0.4f);
    // Integer division gives 256 / 3 = 85 notes, the last at beat 63, inside the loop. The six
    // notes of seq last 4.5 beats, so each round starts half a beat later in the bar than the one
    // before.
    for (int i = 0; i < 64 * 4 / 3; ++i) {
        static const int seq[] = {74, 77, 81, 76, 79, 72};
        bl.notes.push_back({i * 0.75, 0.5, static_cast<double>(seq[i % 6]), 0.6f});
    }
    Track& cp = add(s, "clap", clap(0.12f), 0.5f, 0.0f, 0.25f);
    // As in the scroller, claps on the second and fourth beat start with bar 4, when the kick and
    // bass have settled.
    for (int b = 4; b < 16; ++b) {
        cp.notes.push_back({b * 4.0 + 1, 0.25, 60, 0.85f});
        cp.notes.push_back({b * 4.0 + 3, 0.25, 60, 0.85f});
    }
    Track& hh = add(s, "hat", hat(0.025f), 0.4f, 0.3f);
    hits(hh, "xgoxxgoxxgoxxgox", 0.25, 0, 16);
    Track& oh = add(s, "openhat", hat(0.14f, 8000), 0.22f, -0.25f);
    hits(oh, "..x...x...x...x.", 0.25, 16, 12);
    return s;
}

// --- 118: the desert of cats — Phrygian dominant, hand drums, a charmer's reed ------------------------------------------
Song song_desert()
{
    Song s;
    s.name = "desert";
    s.bpm = 104;
    s.beats = 56;  // 14 bars, 32.3 s
    s.tracks.reserve(16);
    s.rev_size = 0.65;
    s.rev_damp = 0.5;
    s.delay_beats = 0.75;
    s.delay_fb = 0.3;
    s.target_rms_db = -14.5;

    // Drone on E and B.
    Inst dr = pad(700, 1.5f, 1.5f, 3);
    // A square in place of the pad's saw has only odd harmonics, which makes the drone hollow.
    dr.wave = Shape::Square;
    Track& d = add(s, "drone", dr, 0.35f, 0.0f, 0.3f);
    // Root and fifth, struck anew at beat 28. The release and attack of 1.5 s each carry the drone
    // across that point.
    d.notes.push_back({0, 28, 40, 0.7f});
    d.notes.push_back({0, 28, 47, 0.5f});
    d.notes.push_back({28, 28, 40, 0.7f});
    d.notes.push_back({28, 28, 47, 0.5f});
    // Darbuka: dum (low) and tek (high), the maqsum rhythm.
    Track& dum = add(s, "dum", tom(0.22f, 0.15f), 0.8f, -0.1f, 0.15f);
    Track& tek = add(s, "tek", tom(0.05f, 0.8f), 0.28f, 0.15f, 0.15f);
    for (int b = 0; b < 14; ++b) {
        // The last argument sets the pitch of the drum: 43 for the low stroke and 76 for the high
        // one, on two tracks so that each has its own decay and place in the stereo field.
        hits(dum, "x.....x.o.......", 0.25, b * 4.0, 1, 43);
        hits(tek, "...x.x....x.x.xg", 0.25, b * 4.0, 1, 76);
    }
    // A roll through the last bar, two semitones below the usual strokes. It is added to the
    // pattern the loop has already written there.
    hits(tek, "xxxxxxxxxxxxxxxx", 0.25, 52.0, 1, 74);
    Inst zil = hat(0.4f, 11000);
    // Almost pure metal with hardly any noise. The notes at 84 lie two octaves above the hat's
    // neutral 60, so the lowest square runs at 1320 Hz.
    zil.tone = 0.9f;
    Track& z = add(s, "zills", zil, 0.15f, 0.4f, 0.3f);
    for (int b = 2; b < 14; b += 2) z.notes.push_back({b * 4.0, 0.25, 84, 0.7f});
    // Oud-like plucks: the bass figure E F G# A B.
    Track& ou = add(s, "oud", string_pluck(0.35f, 0.6f), 0.6f, -0.25f, 0.25f);
    // Bars 3, 7 and 11 take the variant that falls to B2, a turn at the end of each group of four.
    // Both strings have sixteen quarter steps, so either fills one bar.
    for (int b = 0; b < 14; ++b) melody(ou, b % 4 == 3 ? "E3 . F3 . E3 . D3 . E3 . . . B2 . . ." : "E3 . . E3 F3 . E3 . G#3 . F3 . E3 . . .", 0.25, b * 4.0, 0.75f);
    // The charmer's reed: a nasal pulse through a band-pass, with vibrato and slides.
    Inst reed = lead(2200);
    reed.wave = Shape::Pulse;
    reed.pw = 0.2f;
    reed.mix2 = 0.0f;
    reed.unison = 1;
    // The band-pass cuts the fundamental of high and low notes alike, because key tracking of 0.8
    // moves the band along with the pitch.
    reed.filter = 1;
    reed.reso = 0.45f;
    reed.keytrack = 0.8f;
    reed.vib_depth = 0.3f;
    reed.vib_rate = 6.5f;
    // Each note starts a semitone low and slides up with a time constant of 40 ms, which gives the
    // slurred attack.
    reed.bend = -1.0f;
    reed.bend_time = 0.04f;
    Track& rd = add(s, "reed", reed, 0.9f, 0.1f, 0.4f, 0.25f);
    // The reed enters after two bars. Three phrases of 16 beats start at 8, 24 and 40 and end with
    // the song at 56.
    melody(rd, "B4 - C5 - B4 A4 G#4 A4 | B4 - - - - - . . | G#4 A4 B4 C5 D5 C5 B4 A4 | G#4 - - - E4 - - -", 0.5, 8, 0.75f);
    melody(rd, "E5 - F5 - E5 D5 C5 D5 | E5 - - - - - . . | F5 E5 D5 C5 B4 C5 A4 B4 | G#4 - - - - - - -", 0.5, 24, 0.75f);
    melody(rd, "B4 C5 D5 E5 F5 - E5 D5 | C5 D5 C5 B4 A4 - G#4 A4 | B4 - A4 G#4 F4 - G#4 - | E4 - - - - - - -", 0.5, 40, 0.8f);
    // Harmony moves under the second and third phrases: F - E, Dm - E.
    Track& hm = add(s, "harm", pad(1100, 0.3f, 0.6f, 4), 0.3f, 0.0f, 0.4f);
    // Twelve bars from beat 8, the same span as the three reed phrases, so a phrase spans four
    // chords.
    chords(hm, "E F E E Dm Dm E E Am F E E", 4, 8, 52, 1.0, 0.55f);
    return s;
}

// --- 112: geometry and chains — hypnotic, glassy, patient -----------------------------------------------------------------
Song song_geometry()
{
    Song s;
    s.name = "geometry";
    s.bpm = 120;
    s.beats = 120;  // 30 bars, 60 s
    s.tracks.reserve(16);
    s.rev_size = 0.8;
    s.rev_damp = 0.35;
    s.delay_beats = 0.75;
    s.delay_fb = 0.45;
    s.target_rms_db = -12.0;
    s.comp_threshold = -22;
    s.comp_ratio = 2.5;

    // B minor to G Lydian colours: Bm - Gmaj7 - Em9 - F#7sus4, twice per eight bars.
    const char* prog = "Bm Bm Gmaj7 Gmaj7 Em9 Em9 F#7sus4 F#7";
    // Three rounds of eight bars and one of six make the song's 30 bars. The last round takes one
    // bar each of Em9 and F#7 instead of two for each harmony.
    const std::string all = std::string(prog) + " " + prog + " " + prog + " Bm Bm Gmaj7 Gmaj7 Em9 F#7";
    // Glassy FM arpeggio in fives against the four: the geometry of it.
    Inst glass = fm_bell(2.0f, 1.6f, 0.5f);
    // Holds a tenth of the index, twice what fm_bell() leaves, so that the notes stay glassy while
    // they ring.
    glass.index_sus = 0.1f;
    Track& gl = add(s, "glass", glass, 0.35f, -0.3f, 0.35f, 0.4f);
    // Five quarter steps last 1.25 beats, which does not divide a four-beat bar.
    arpeggio(gl, all, 4, 0, 59, "0 1 2 3 1", 0.25, 0.8, 0.6f);
    // Warm pad all through.
    Track& pd = add(s, "pad", pad(1300, 1.0f, 1.5f, 5), 0.4f, 0.0f, 0.5f);
    chords(pd, all, 4, 0, 54, 1.0, 0.55f);
    // Bass and beat from bar 8; the choir (a nod to the Latin) in bars 16-23.
    Track& bs = add(s, "bass", fm_bass(), 0.8f);
    // Sixteen chords from beat 32 and six from beat 96 reach the end at 120. They repeat bars 8 to
    // 29 of the full progression and have to change with it.
    bassline(bs, "Bm Bm Gmaj7 Gmaj7 Em9 Em9 F#7sus4 F#7 Bm Bm Gmaj7 Gmaj7 Em9 Em9 F#7sus4 F#7", 4, 32, 35, "R..R..R.R.8.R.5.", 0.25, 0.8f);
    bassline(bs, "Bm Bm Gmaj7 Gmaj7 Em9 F#7", 4, 96, 35, "R..R..R.R.8.R.5.", 0.25, 0.8f);
    Track& k = add(s, "kick", kick(0.26f, 150, 48, 0.25f, 0.2f), 0.75f);
    // The kick leaves out bars 16 to 23, where the choir sings; the second loop brings it back.
    for (int b = 8; b < 16; ++b) hits(k, "x.....x...x.....", 0.25, b * 4.0);
    for (int b = 24; b < 30; ++b) hits(k, "x.....x...x.....", 0.25, b * 4.0);
    Inst rim = tom(0.04f, 0.7f);
    Track& rm = add(s, "rim", rim, 0.3f, 0.25f, 0.3f, 0.2f);
    // The rim keeps going under the choir, but thinned to one hit a bar.
    for (int b = 8; b < 30; ++b) hits(rm, b < 16 || b >= 24 ? "....x..x....x..." : "....x...........", 0.25, b * 4.0, 1, 88);
    Track& hh = add(s, "hat", hat(0.025f, 10000), 0.22f, 0.35f);
    for (int b = 8; b < 30; ++b) hits(hh, "g.x.g.x.gxx.g.x.", 0.25, b * 4.0);
    Track& ch = add(s, "choir", choir(1.0f, 1.2f, 2.0f), 0.5f, 0.0f, 0.7f);
    // Eight bars from beat 64. Em and F# replace the pad's Em9 and F#7, so the choir has plain
    // triads and fewer voices to muddy.
    chords(ch, "Bm Bm Gmaj7 Gmaj7 Em Em F#7sus4 F#", 4, 64, 54, 1.0, 0.7f);
    // A slow lead enters in the last third.
    Inst ld = lead(2400);
    // One voice with a softer second oscillator, and an envelope with a longer attack and release
    // than lead() has, so that slow notes run into each other.
    ld.unison = 1;
    ld.mix2 = 0.3f;
    ld.amp = {0.06, 0.5, 0.8, 0.5};
    Track& le = add(s, "lead", ld, 0.35f, 0.1f, 0.45f, 0.4f);
    melody(le, "F#5 - - - - - E5 D5 | D5 - - - B4 - - - | E5 - - - G5 - F#5 E5 | C#5 - - - - - - -", 0.5, 96, 0.6f);
    melody(le, "D5 - - - F#5 - B5 - | A#5 - - - G5 - F#5 - | D5 - - - - - - -", 0.5, 112, 0.6f);
    return s;
}

// --- 113: the forest — a pastoral waltz, a little too pleased with itself -----------------------------------------------------
Song song_forest()
{
    Song s;
    s.name = "forest";
    s.bpm = 132;
    s.beats = 48;  // 16 bars of 3/4, 21.8 s
    s.tracks.reserve(12);
    s.rev_size = 0.6;
    s.rev_damp = 0.5;
    s.delay_beats = 1.0;
    s.delay_fb = 0.25;
    s.target_rms_db = -14.0;

    // Pizzicato chords use a second copy of this list below; bass and pad read this one.
    const char* prog = "G G Em Em C C D D G G Em Em C D G G";
    // Waltz: bass on one, chords on two and three.
    Inst pz = string_pluck(0.55f, 0.5f);
    Track& bs = add(s, "bass", pz, 1.2f, -0.1f, 0.15f);
    // Three steps of one beat make a bar of the waltz. The chord length given is 3 here, where the
    // songs in four have 4.
    bassline(bs, prog, 3, 0, 40, "R..", 1.0, 0.85f);
    Track& ch = add(s, "pizz", string_pluck(0.6f, 0.6f), 0.45f, 0.2f, 0.25f);
    {
        const std::vector<std::string> cs = {"G", "G", "Em", "Em", "C", "C", "D", "D", "G", "G", "Em", "Em", "C", "D", "G", "G"};
        // Bars are three beats long, so b * 3 is the downbeat; the chord notes go on the two beats
        // after it.
        for (size_t b = 0; b < cs.size(); ++b)
            for (int beat = 1; beat < 3; ++beat)
                for (int n : chord_notes(cs[b], 55)) ch.notes.push_back({b * 3.0 + beat, 0.5, static_cast<double>(n), 0.6f});
    }
    // Breathy flute melody.
    Inst fl = lead(2600);
    fl.wave = Shape::Tri;
    fl.mix2 = 0.15f;
    fl.wave2 = Shape::Sine;
    // The second oscillator is a faint sine one octave up, which adds an overtone to the triangle
    // instead of thickening it with detune.
    fl.semis2 = 12;
    fl.unison = 1;
    fl.noise = 0.05f;
    fl.vib_depth = 0.15f;
    fl.amp = {0.04, 0.3, 0.8, 0.15};
    Track& f = add(s, "flute", fl, 0.6f, 0.0f, 0.35f, 0.2f);
    // Eight bars of three one-beat steps each, so the two calls cover 0 to 24 and 24 to 48.
    melody(f, "B5 - D6 | G5 - - | E5 F#5 G5 | B5 - - | C6 B5 A5 | G5 - E5 | F#5 - - | A5 - -", 1.0, 0, 0.7f);
    melody(f, "B5 - D6 | G6 - - | E6 D6 B5 | G5 - - | E5 - G5 | A5 - F#5 | G5 - - | - - .", 1.0, 24, 0.7f);
    // Woodblock on the one, a cuckoo-like bell answer.
    Inst wb = tom(0.03f, 0.3f);
    Track& w = add(s, "wood", wb, 0.35f, 0.3f, 0.2f);
    // Note 91 makes the tom a small wooden click. Every other bar is softer, which pairs the bars.
    for (int b = 0; b < 16; ++b) w.notes.push_back({b * 3.0, 0.25, 91, b % 2 ? 0.5f : 0.8f});
    Track& ck = add(s, "cuckoo", fm_bell(1.0f, 0.6f, 0.5f), 0.3f, -0.35f, 0.4f);
    // Placed in bars 7 and 15, the last of each flute phrase, where the flute only holds its note.
    melody(ck, "D6 B5 -", 1.0, 21, 0.6f);
    melody(ck, "D6 B5 -", 1.0, 45, 0.6f);
    Track& pd = add(s, "pad", pad(1200, 0.5f, 1.0f, 4), 0.25f, 0.0f, 0.4f);
    // The pad holds the harmony over all 16 bars and hides the gaps between the plucked notes.
    chords(pd, prog, 3, 0, 55, 1.0, 0.5f);
    return s;
}

// --- 114: the quiz show — a big-band game-show theme ------------------------------------------------------------------
Song song_quiz()
{
    Song s;
    s.name = "quiz";
    s.bpm = 132;
    s.beats = 128;  // 32 bars, 58.2 s
    s.loop = false;
    s.tail = 1.5;
    s.tracks.reserve(16);
    s.rev_size = 0.55;
    s.rev_damp = 0.4;
    s.target_rms_db = -22.0;

    // Sections: fanfare (bars 0-1), theme (2-9), thinking music (10-17),
    // theme a tone higher (18-25), bridge (26-29), the big finish (30-31).
    const char* themeA = "Bb Gm Cm7 F7 Bb Gm Cm7 F7";
    const char* think = "Gm7 Gm7 Ebmaj7 Ebmaj7 Cm7 Cm7 D7 D7";
    const char* themeC = "C Am Dm7 G7 C Am Dm7 G7";
    const char* bridge = "F G Em Am";

    Track& br = add(s, "brass", fm_brass(), 0.5f, -0.15f, 0.3f);
    Track& br2 = add(s, "brass2", fm_brass(), 0.35f, 0.2f, 0.3f);
    // Fanfare: stabs rising to the dominant.
    for (int n : chord_notes("Bb", 58)) br.notes.push_back({0, 0.4, static_cast<double>(n), 0.8f});
    for (int n : chord_notes("Bb", 58)) br.notes.push_back({0.75, 0.4, static_cast<double>(n), 0.7f});
    for (int n : chord_notes("Eb", 58)) br.notes.push_back({1.5, 0.9, static_cast<double>(n), 0.8f});
    // Held for 4.5 beats to 7.5, which leaves half a beat of air before the theme comes in at 8.
    for (int n : chord_notes("F7", 60)) br.notes.push_back({3.0, 4.5, static_cast<double>(n), 0.9f});
    // Theme melody on brass, stabs on the second brass.
    melody(br, "F5 - D5 Bb4 - - F5 - | G5 - - - Bb5 - G5 - | Eb5 - C5 - G5 - Eb5 - | F5 - - - - - . .", 0.5, 8, 0.8f);
    // The second half begins like the first, but climbs to D6 and closes on the tonic.
    melody(br, "F5 - D5 Bb4 - - F5 - | G5 - - - Bb5 - D6 - | C6 - Bb5 A5 G5 - A5 - | Bb5 - - - - - . .", 0.5, 24, 0.85f);
    for (int b = 2; b < 10; ++b) {
        const std::vector<std::string> cs = {"Bb", "Gm", "Cm7", "F7"};
        // The bar number minus the section's first bar picks the chord: bar 7 gives 5 % 4 = 1, so
        // Gm. The stabs fall on 1.5 and 3.5, between the beats of the tune.
        for (int n : chord_notes(cs[(b - 2) % 4], 62)) {
            br2.notes.push_back({b * 4.0 + 1.5, 0.3, static_cast<double>(n), 0.6f});
            br2.notes.push_back({b * 4.0 + 3.5, 0.3, static_cast<double>(n), 0.6f});
        }
    }
    // The same a tone higher.
    melody(br, "G5 - E5 C5 - - G5 - | A5 - - - C6 - A5 - | F5 - D5 - A5 - F5 - | G5 - - - - - . .", 0.5, 72, 0.85f);
    // The higher theme is written out in full rather than transposed, so a change to the tune has
    // to be made in both places, and in the glockenspiel part as well.
    melody(br, "G5 - E5 C5 - - G5 - | A5 - - - C6 - E6 - | D6 - C6 B5 A5 - B5 - | C6 - - - - - . .", 0.5, 88, 0.9f);
    for (int b = 18; b < 26; ++b) {
        const std::vector<std::string> cs = {"C", "Am", "Dm7", "G7"};
        for (int n : chord_notes(cs[(b - 18) % 4], 62)) {
            br2.notes.push_back({b * 4.0 + 1.5, 0.3, static_cast<double>(n), 0.65f});
            br2.notes.push_back({b * 4.0 + 3.5, 0.3, static_cast<double>(n), 0.65f});
        }
    }
    // Bridge: hits on every beat rising, then the finish.
    for (int b = 26; b < 30; ++b) {
        // The index b - 26 has no modulo, so the loop's four bars and the four chords must stay
        // equal in number.
        const std::vector<std::string> cs = {"F", "G", "Em", "Am"};
        // Hits come on beats 0 and 2 of the bar and last 1.5 beats each.
        for (int q = 0; q < 4; q += 2)
            for (int n : chord_notes(cs[b - 26], 60)) br.notes.push_back({b * 4.0 + q, 1.5, static_cast<double>(n), 0.75f});
    }
    for (int n : chord_notes("G7", 62)) br.notes.push_back({118.0, 2.0, static_cast<double>(n), 0.85f});
    // The finish takes up the rhythm of the opening fanfare: short, short, long, at 0, 0.75 and
    // here 2 beats. The last chord ends at 127, inside the song.
    for (int n : chord_notes("C", 60)) br.notes.push_back({120.0, 0.4, static_cast<double>(n), 0.9f});
    for (int n : chord_notes("C", 60)) br.notes.push_back({120.75, 0.4, static_cast<double>(n), 0.9f});
    for (int n : chord_notes("Cmaj9", 60)) br.notes.push_back({122.0, 5.0, static_cast<double>(n), 1.0f});
    // Glockenspiel doubles the theme an octave up; vibraphone carries the thinking music.
    Track& gk = add(s, "glock", fm_bell(3.5f, 1.8f, 0.8f), 0.25f, 0.35f, 0.35f);
    // The glockenspiel joins only the first four bars of each theme; the 12 at the end lifts the
    // notes by an octave.
    melody(gk, "F5 - D5 Bb4 - - F5 - | G5 - - - Bb5 - G5 - | Eb5 - C5 - G5 - Eb5 - | F5 - - - - - . .", 0.5, 8, 0.6f, 12);
    melody(gk, "G5 - E5 C5 - - G5 - | A5 - - - C6 - A5 - | F5 - D5 - A5 - F5 - | G5 - - - - - . .", 0.5, 72, 0.6f, 12);
    Track& vb = add(s, "vibes", fm_epiano(), 0.45f, -0.2f, 0.4f, 0.2f);
    // Two phrases of 16 beats fill the thinking section from 40 to 72.
    melody(vb, "D5 . Bb4 . G4 . . . | . . D5 C5 Bb4 . A4 . | G4 . Bb4 . Eb5 . . . | . . D5 . C5 . Bb4 .", 0.5, 40, 0.6f);
    melody(vb, "C5 . Eb5 . G5 . . . | F5 . Eb5 . C5 . . . | A4 . C5 . F#5 . . . | A5 . . . . . . .", 0.5, 56, 0.6f);
    Track& tk = add(s, "clock", tom(0.03f, 0.6f), 0.35f, 0.3f, 0.2f);
    // Alternates between notes 88 and 93 from bar to bar, tick and tock, while the drums are out.
    for (int b = 10; b < 18; ++b) hits(tk, "x.o.x.o.", 0.5, b * 4.0, 1, b % 2 ? 93 : 88);
    // Walking bass and swinging drums through it all.
    Inst wb = string_pluck(0.5f, 0.45f);
    Track& bs = add(s, "bass", wb, 0.9f);
    bassline(bs, "Bb F7", 4, 0, 34, "R...", 1.0, 0.8f);
    // One note on each beat makes the walking line. The thinking music has two notes a bar
    // instead.
    bassline(bs, themeA, 4, 8, 34, "R358", 1.0, 0.8f);
    bassline(bs, think, 4, 40, 31, "R.5.", 1.0, 0.75f);
    bassline(bs, themeC, 4, 72, 36, "R358", 1.0, 0.8f);
    bassline(bs, bridge, 4, 104, 36, "R358", 1.0, 0.8f);
    bassline(bs, "G7 C", 4, 116, 36, "R...", 1.0, 0.85f);
    Track& pn = add(s, "keys", fm_epiano(), 0.3f, 0.1f, 0.3f);
    chords(pn, themeA, 4, 8, 58, 0.5, 0.5f);
    chords(pn, themeC, 4, 72, 58, 0.5, 0.5f);
    chords(pn, bridge, 4, 104, 58, 0.5, 0.55f);
    Track& k = add(s, "kick", kick(0.25f, 120, 50, 0.2f, 0.15f), 0.6f);
    Track& sn = add(s, "snare", snare(0.15f, 0.4f), 0.45f, 0.05f, 0.2f);
    Inst ride = hat(0.25f, 7500);
    // More metal than noise lets the ride ping; the crash further down goes the other way with
    // 0.35.
    ride.tone = 0.8f;
    Track& rd = add(s, "ride", ride, 0.2f, 0.3f, 0.15f);
    for (int b = 2; b < 30; ++b) {
        // Kick, snare and ride rest through the thinking music, where the clock keeps time.
        if (b >= 10 && b < 18) continue;
        hits(k, "x.......x.......", 0.25, b * 4.0);
        hits(sn, "....x.......x..g", 0.25, b * 4.0);
        // Swing: the off-beat eighth falls two thirds through the beat.
        for (int q = 0; q < 4; ++q) {
            // A ride stroke on each beat, and the swung extra stroke only after the second and
            // fourth.
            rd.notes.push_back({b * 4.0 + q, 0.25, 60, 0.7f});
            if (q % 2) rd.notes.push_back({b * 4.0 + q + 0.667, 0.25, 60, 0.45f});
        }
    }
    hits(sn, "x.x.x.x.xxxxxxxx", 0.25, 116, 1);
    Inst crash = hat(1.2f, 7000);
    crash.tone = 0.35f;
    Track& cr = add(s, "crash", crash, 0.3f, -0.2f, 0.3f);
    // Crashes mark the opening, both themes, the bridge and two points of the finish. The thinking
    // music at 40 starts without one.
    for (double at : {0.0, 8.0, 72.0, 104.0, 120.0, 122.0}) cr.notes.push_back({at, 0.25, 60, 0.8f});
    k.notes.push_back({122.0, 0.25, 60, 1.0f});
    return s;
}

// --- 115: the pop-up tentacle — sneak, surprise, silly dance, bubbles -----------------------------------------------------
Song song_popup()
{
    Song s;
    s.name = "popup";
    s.bpm = 150;
    s.beats = 18.5;  // 7.4 s; the tentacle pops up on beat 4
    s.loop = false;
    s.tail = 0.25;
    s.tracks.reserve(12);
    s.rev_size = 0.5;
    s.rev_damp = 0.4;
    s.target_rms_db = -17.0;

    // Tiptoe: staccato low pizzicato in C minor.
    Track& pz = add(s, "pizz", string_pluck(0.7f, 0.45f), 0.8f, -0.1f, 0.2f);
    // Sixteen quarter steps lead exactly up to beat 4, where the surprise falls.
    melody(pz, "C3 . G2 . Eb3 . G2 . D3 . G2 . B2 . G2 .", 0.25, 0, 0.8f);
    // Surprise: a stab and a cymbal.
    Track& st = add(s, "stab", fm_brass(), 0.6f, 0.0f, 0.35f);
    // Stacked minor thirds, a diminished seventh chord, which has no clear root and so sounds like
    // a shock.
    for (int n : {60, 63, 66, 69}) st.notes.push_back({4.0, 0.6, static_cast<double>(n), 0.9f});
    Inst crash = hat(0.8f, 7000);
    crash.tone = 0.35f;
    Track& cr = add(s, "crash", crash, 0.35f, 0.1f, 0.3f);
    // One crash goes with the surprise and a second with the ta-da at beat 16.
    cr.notes.push_back({4.0, 0.25, 60, 0.9f});
    cr.notes.push_back({16.0, 0.25, 60, 0.8f});
    // Silly polka: tuba on one and three, chords on the off-beats, a reedy tune.
    Inst tuba = fm_bass();
    tuba.ratio = 1.0f;
    tuba.index = 1.4f;
    // A slower attack and a lower index than in fm_bass() blunt the front of each note.
    tuba.amp = {0.01, 0.2, 0.6, 0.06};
    Track& tb = add(s, "tuba", tuba, 0.85f);
    // Chords last two beats and the polka starts at beat 5, so its bars begin on the odd beats 5,
    // 7, 9 and so on.
    bassline(tb, "C G7 C G7 C G7", 2, 5, 36, "R.5.", 0.5, 0.85f);
    Track& oom = add(s, "oompah", synth_pluck(1800, 0.12f), 0.35f, 0.2f, 0.2f);
    {
        const char* cs[] = {"C", "G7", "C", "G7", "C", "G7"};
        // These chords repeat the tuba's string; the start of 5 and the two beats per chord must
        // match it too.
        for (int b = 0; b < 6; ++b)
            for (double off : {0.5, 1.5})
                for (int n : chord_notes(cs[b], 60)) oom.notes.push_back({5.0 + b * 2 + off, 0.25, static_cast<double>(n), 0.6f});
    }
    Inst clar = lead(1800);
    // A square wave has only odd harmonics, much like the low notes of a real clarinet.
    clar.wave = Shape::Square;
    clar.mix2 = 0.0f;
    clar.unison = 1;
    clar.vib_depth = 0.12f;
    Track& cl = add(s, "clarinet", clar, 0.45f, -0.15f, 0.3f);
    melody(cl, "E5 G5 E5 C5 | D5 F5 D5 B4 | E5 G5 C6 G5 | F5 D5 B4 G4 | C5 E5 G5 E5 | D5 B4 G4 B4", 0.5, 5, 0.75f);
    // Ta-da at beat 16, as the bubbles rise.
    for (int n : {60, 64, 67, 72}) st.notes.push_back({16.0, 2.0, static_cast<double>(n), 0.85f});
    Track& tbb = tb;
    tbb.notes.push_back({16.0, 2.0, 36, 0.9f});
    Track& sn = add(s, "snare", snare(0.12f), 0.4f, 0.0f, 0.15f);
    hits(sn, "..x...x...x...x...x...x.", 0.5, 5);
    // Four hits an eighth of a beat apart, from 15.5 to 15.875, roll into the ta-da at 16.
    hits(sn, "xxxx", 0.125, 15.5);
    Track& k = add(s, "kick", kick(0.25f), 0.55f);
    k.notes.push_back({4.0, 0.25, 60, 1.0f});
    k.notes.push_back({16.0, 0.25, 60, 1.0f});
    // A slide whistle up into the surprise.
    Inst whistle;
    whistle.wave = Shape::Sine;
    whistle.cutoff = 8000;
    // The whistle starts two octaves below its note and rises towards it with a time constant of
    // 0.25 s.
    whistle.bend = -24;
    whistle.bend_time = 0.25f;
    whistle.amp = {0.02, 0.3, 0.9, 0.05};
    Track& wh = add(s, "whistle", whistle, 0.25f, 0.3f, 0.3f);
    // 0.75 beats are 0.3 s, in which the bend shrinks from 24 to about 7 semitones, so the pitch
    // is still climbing when the note is let go at 3.95, just ahead of the surprise.
    wh.notes.push_back({3.2, 0.75, 84, 0.7f});
    return s;
}

// --- 116: the deep — dark and oceanic, rising with the god --------------------------------------------------------------
Song song_deep()
{
    Song s;
    s.name = "deep";
    s.bpm = 70;
    s.beats = 80;  // 20 bars, 68.6 s
    s.tracks.reserve(16);
    s.rev_size = 0.95;
    s.rev_damp = 0.6;
    s.rev_pre = 0.05;
    s.delay_beats = 1.5;
    s.delay_fb = 0.5;
    s.delay_tone = 1800;
    s.target_rms_db = -11.5;
    s.comp_threshold = -24;
    s.comp_ratio = 2.0;

    // D Phrygian: Dm - Eb - Dm - C, then Bb - Eb - Gm - A.
    const char* prog = "Dm Dm Eb Eb Dm Dm C C Bb Bb Eb Eb Gm Gm A A Dm Eb Dm Dm";
    // Sub drone and a moving, filtered undertow.
    Inst sub;
    sub.wave = Shape::Sine;
    sub.cutoff = 400;
    sub.amp = {2.0, 1.0, 1.0, 2.0};
    Track& sb = add(s, "sub", sub, 0.5f);
    // One root for each bar, with an attack and a release of 2 s that melt the notes into a drone.
    bassline(sb, prog, 4, 0, 26, "R---------------", 0.25, 0.9f);
    Inst under = pad(300, 2.0f, 2.0f, 4);
    under.sub = 0.3f;
    // Makes up for the halved level of pad(), since this part plays single notes. It lies an
    // octave above the sub drone.
    under.level = 1.0f;
    Track& un = add(s, "undertow", under, 0.55f, 0.0f, 0.3f);
    bassline(un, prog, 4, 0, 38, "R---------------", 0.25, 0.8f);
    // The cutoff drifts between 250 and 450 Hz, one cycle in about 42 beats, so the loop holds
    // nearly two.
    un.mod = [](Inst& i, double beat) { i.cutoff = static_cast<float>(250 + 200 * (0.5 + 0.5 * std::sin(beat * 0.15))); };
    // Choir "oo", deep in the water.
    Track& ch = add(s, "choir", choir(2.0f, 2.5f, 3.0f), 0.55f, 0.0f, 0.8f);
    // Ten chords of eight beats fill the song, so the choir changes at most half as often as the
    // bass.
    chords(ch, "Dm Eb Dm C Bb Eb Gm A Dm Dm", 8, 0, 50, 1.0, 0.6f);
    // Whale song: slow FM glides.
    Inst whale = fm_bell(1.0f, 1.5f, 3.0f);
    // The index rises over 0.5 s and keeps 60 % of its value, so the call opens up slowly instead
    // of striking like the bell it is made from.
    whale.index_sus = 0.6f;
    whale.index_attack = 0.5f;
    whale.amp = {0.8, 2.0, 0.7, 1.5};
    whale.vib_depth = 0.5f;
    whale.vib_rate = 0.6f;
    whale.vib_delay = 0.0f;
    // Each call starts five semitones high and sinks to its note with a time constant of 0.6 s.
    // The vibrato, half a semitone at 0.6 Hz, is slow enough to be heard as a glide.
    whale.bend = 5.0f;
    whale.bend_time = 0.6f;
    Track& wh = add(s, "whale", whale, 0.35f, -0.4f, 0.9f, 0.4f);
    // The calls come 16 beats apart, except that none sounds at 54.
    wh.notes.push_back({6, 5, 62, 0.7f});
    wh.notes.push_back({22, 4, 65, 0.6f});
    wh.notes.push_back({38, 5, 60, 0.7f});
    wh.notes.push_back({70, 5, 62, 0.6f});
    // Sonar pings.
    Track& pg = add(s, "ping", fm_bell(1.0f, 0.3f, 1.5f), 0.22f, 0.4f, 0.6f, 0.6f);
    // With an index of only 0.3 the ping is close to a pure sine. It comes every second bar, one
    // beat after the bar line.
    for (int b = 0; b < 20; b += 2) pg.notes.push_back({b * 4.0 + 1.0, 0.5, 86, 0.6f});
    // The rise: a heartbeat from bar 8, war drums and brass swells from bar 12.
    Track& hb = add(s, "pulse", kick(0.45f, 80, 38, 0.05f, 0.2f), 0.9f, 0.0f, 0.3f);
    // The pulse ends with bar 17, as the drums do, so the last two bars sink back to the calm in
    // which the loop begins.
    for (int b = 8; b < 18; ++b) {
        hb.notes.push_back({b * 4.0, 0.25, 60, 0.9f});
        hb.notes.push_back({b * 4.0 + 2.0, 0.25, 60, 0.7f});
    }
    Track& tm = add(s, "taiko", tom(0.4f, 0.3f), 0.7f, 0.0f, 0.45f);
    // Bar 17 is the last with drums and gets a denser pattern as its climax.
    for (int b = 12; b < 18; ++b) hits(tm, b == 17 ? "x.x.x.xxx.xxxxxx" : "x.....x.x...x...", 0.25, b * 4.0, 1, 38);
    Inst horn = fm_brass();
    // An attack of 0.8 s, close to a whole beat, turns the brass stab into a swell.
    horn.amp = {0.8, 0.5, 0.9, 1.0};
    horn.index = 2.0f;
    horn.vib_depth = 0.05f;
    Track& hn = add(s, "horns", horn, 0.4f, 0.0f, 0.6f);
    // Four chords from beat 48 and two from 64 follow the main progression and end at beat 72 with
    // the drums.
    chords(hn, "Bb Eb Gm A", 4, 48, 46, 0.95, 0.7f);
    chords(hn, "Dm Eb", 4, 64, 50, 0.95, 0.75f);
    // Bubbles: quick rising blips scattered through.
    Inst bub = fm_bell(1.0f, 0.5f, 0.08f);
    // Each blip starts a fifth low and shoots up within its first tenth of a second.
    bub.bend = -7;
    bub.bend_time = 0.05f;
    Track& bb = add(s, "bubbles", bub, 0.15f, 0.3f, 0.5f);
    GenRand r(116);
    // The fixed seed gives the same bubbles on every run. Values inside braces are evaluated from
    // left to right, so the draws keep their order; adding or moving one changes the bubbles that
    // follow. Pitches run from 72 to 95.
    for (int i = 0; i < 60; ++i) bb.notes.push_back({r.range(0, 80), 0.05, 72.0 + r.below(24), static_cast<float>(r.range(0.3, 0.7))});
    return s;
}

// --- 117: the fight — energetic, loops for match after match ---------------------------------------------------------------
Song song_fight()
{
    Song s;
    s.name = "fight";
    s.bpm = 160;
    s.beats = 248;  // 62 bars, 93 s
    s.tracks.reserve(20);
    s.rev_size = 0.5;
    s.rev_damp = 0.4;
    s.delay_beats = 0.75;
    s.delay_fb = 0.3;
    s.target_rms_db = -11.0;
    s.comp_threshold = -20;
    s.comp_ratio = 3.0;

    // Layout in bars: intro 0-3, A 4-19, B (half-time) 20-27, C 28-43, D bridge 44-51, A' 52-61.
    const char* riffA = "Em Em C D Em Em C B";   // two-bar units below are one bar each
    const char* riffC = "G D Em C G D C D";
    const char* riffD = "Am Am Em Em F F B B";

    Track& k = add(s, "kick", kick(0.22f, 190, 50, 0.45f, 0.5f), 0.85f);
    Track& sn = add(s, "snare", snare(0.17f, 0.35f, 5500), 0.75f, 0.0f, 0.2f);
    Track& hh = add(s, "hat", hat(0.03f), 0.4f, 0.3f);
    Track& rd = add(s, "ride", hat(0.2f, 8000), 0.2f, -0.3f, 0.1f);
    Inst crash = hat(1.1f, 7000);
    crash.tone = 0.35f;
    Track& cr = add(s, "crash", crash, 0.35f, -0.15f, 0.25f);
    // Writes one bar of the full beat. It holds references to tracks inside s, which stay good
    // only while s.tracks has room for the tracks added later. The fill changes the snare and
    // leaves kick and hat alone.
    auto drive_bar = [&](int b, bool fill) {
        hits(k, "x.x...x.x.x...x.", 0.25, b * 4.0);
        hits(sn, fill ? "....x.....xxXxXX" : "....x.......x..g", 0.25, b * 4.0);
        hits(hh, "xgxgxgxgxgxgxgxg", 0.25, b * 4.0);
    };
    // Half time at the same tempo: the snare falls once, in the middle of the bar, instead of on
    // beats two and four, and the ride takes over from the hat.
    auto half_bar = [&](int b, bool fill) {
        hits(k, "x.....x...x.....", 0.25, b * 4.0);
        hits(sn, fill ? "........x.x.xxxx" : "........x.......", 0.25, b * 4.0);
        hits(rd, "x.x.x.x.x.x.x.x.", 0.25, b * 4.0);
    };
    for (int b = 0; b < 4; ++b) hits(k, b < 2 ? "x.......x......." : "x...x...x...x.x.", 0.25, b * 4.0);
    hits(sn, "x.x.x.x.xxxxXXXX", 0.25, 12.0);
    for (int b = 4; b < 20; ++b) drive_bar(b, b % 8 == 7);
    // Bar 27 is the last of the half-time section, so its fill leads into section C.
    for (int b = 20; b < 28; ++b) half_bar(b, b == 27);
    for (int b = 28; b < 44; ++b) drive_bar(b, b % 8 == 7);
    for (int b = 44; b < 52; ++b) { hits(k, "x...x...x...x...", 0.25, b * 4.0); hits(rd, "x.x.x.x.x.x.x.x.", 0.25, b * 4.0); }
    // The bridge has no snare until its last two bars; there it builds up, denser in bar 51,
    // towards the return at 52.
    hits(sn, "x...x...x.x.xxxx", 0.25, 50 * 4.0);
    hits(sn, "xxxxxxxxXXXXXXXX", 0.25, 51 * 4.0);
    for (int b = 52; b < 62; ++b) drive_bar(b, b == 59 || b == 61);
    for (int b : {4, 12, 20, 28, 36, 44, 52}) cr.notes.push_back({b * 4.0, 0.25, 60, 0.9f});
    // Has to come after the last kick is written, or later kicks would be missing from the
    // ducking. Unlike in four_floor(), the off-beat kicks are taken over as well.
    for (const Note& n : k.notes) s.duck_beats.push_back(n.beat);

    // Bass: driving eighths with a pickup.
    Inst fb = bass_saw(800, 1.6f, 0.7f);
    // The lowest notes are around 40 Hz, and a square an octave below them would sit near 20 Hz,
    // where it takes up level without being heard.
    fb.sub = 0.0f;
    Track& bs = add(s, "bass", fb, 0.7f);
    std::string a2, c2, d2;
    // Sections A and C last 16 bars, so their eight-bar riffs are joined twice. The blank keeps
    // the last chord of one round apart from the first of the next.
    for (int r = 0; r < 2; ++r) { a2 += std::string(riffA) + " "; c2 += std::string(riffC) + " "; }
    d2 = riffD;
    bassline(bs, "Em Em Em Em", 4, 0, 28, "R.......R.......", 0.25, 0.9f);
    bassline(bs, a2, 4, 16, 28, "R.RRR.R8R.RRR5RR", 0.25, 0.9f);
    bassline(bs, riffA, 4, 80, 28, "R.......R...R...", 0.25, 0.9f);
    bassline(bs, c2, 4, 112, 31, "R.RRR.R8R.RRR5RR", 0.25, 0.9f);
    bassline(bs, d2, 4, 176, 28, "R.R.R.R.R.R.R.R.", 0.25, 0.85f);
    // The return lasts ten bars: the eight of the riff and two more of Em, from 208 to the end at
    // 248.
    bassline(bs, std::string(riffA) + " Em Em", 4, 208, 28, "R.RRR.R8R.RRR5RR", 0.25, 0.9f);
    bs.duck = 0.2f;

    // Power-chord guitar: saw pair, driven hard, palm-muted chugs.
    Inst gtr = bass_saw(1800, 1.2f, 0.9f);
    gtr.sub = 0;
    gtr.mix2 = 0.8f;
    gtr.wave2 = Shape::Saw;
    // The second oscillator sounds a fifth above the first, so a single root already makes a power
    // chord. That is why bassline() can write the guitar part.
    gtr.semis2 = 7;
    gtr.detune2 = 8;
    gtr.unison = 2;
    gtr.spread = 12;
    gtr.width = 0.8f;
    gtr.amp = {0.002, 0.1, 0.7, 0.05};
    Track& gt = add(s, "guitar", gtr, 0.6f, 0.0f, 0.15f);
    // Plays the bass progression with a base note of 40 against 28, an octave higher, in sections
    // A, C and the return only.
    bassline(gt, a2, 4, 16, 40, "R.RRR.R-R.RRR.R-", 0.25, 0.8f);
    bassline(gt, c2, 4, 112, 43, "R.RRR.R-R.RRR.R-", 0.25, 0.8f);
    bassline(gt, std::string(riffA) + " Em Em", 4, 208, 40, "R.RRR.R-R.RRR.R-", 0.25, 0.8f);
    gt.duck = 0.3f;

    // The lead: the hero's theme, then its answer in the relative major.
    Track& ld = add(s, "lead", lead(3800), 0.8f, -0.05f, 0.25f, 0.3f);
    const char* themeA1 = "E5 - - B4 E5 - G5 - | F#5 - E5 - D5 - B4 - | C5 - - E5 G5 - C6 - | B5 - A5 - G5 - F#5 -";
    const char* themeA2 = "E5 - - B4 E5 - G5 - | A5 - G5 - F#5 - E5 - | C6 - B5 - A5 - G5 - | F#5 - - - A5 - - -";
    // Section A begins at beat 16, but the lead holds back for four bars. Each phrase lasts 16
    // beats, so the fourth, at 80, already sounds over the half-time section.
    melody(ld, themeA1, 0.5, 32, 0.8f);
    melody(ld, themeA2, 0.5, 48, 0.8f);
    melody(ld, themeA1, 0.5, 64, 0.85f);
    melody(ld, "E5 - - B4 E5 - G5 - | A5 - B5 - C6 - D6 - | E6 - - - B5 - G5 - | E5 - - - - - . .", 0.5, 80, 0.85f);
    const char* themeC1 = "B5 - D6 - B5 A5 G5 - | A5 - F#5 - D5 - - - | G5 - B5 - E6 - D6 - | C6 - B5 - A5 - G5 -";
    // In section C, too, the lead waits four bars and then plays three phrases up to the bridge at
    // 176.
    melody(ld, themeC1, 0.5, 128, 0.85f);
    melody(ld, "B5 - D6 - G6 - F#6 - | E6 - D6 - B5 - - - | C6 - B5 - A5 - B5 - | A5 - - - - - . .", 0.5, 144, 0.85f);
    melody(ld, themeC1, 0.5, 160, 0.85f);
    melody(ld, themeA2, 0.5, 208, 0.9f);
    melody(ld, themeA1, 0.5, 224, 0.9f);
    // The closing phrase has just two bars, from 240 to 248, because the return is ten bars long.
    melody(ld, "G5 - F#5 - E5 - B4 - | E5 - - - - - . .", 0.5, 240, 0.85f);
    // Half-time section: a wide pad and an arpeggio.
    Track& pd = add(s, "pad", pad(2000, 0.3f, 0.8f, 6), 0.45f, 0.0f, 0.45f);
    chords(pd, "Em Em C D Em Em C B", 4, 80, 52, 1.0, 0.6f);
    // The pad has only two entries, in the half-time section and in the bridge, the two sections
    // without guitar.
    chords(pd, riffD, 4, 176, 52, 1.0, 0.6f);
    pd.duck = 0.5f;
    Track& ar = add(s, "arp", synth_pluck(2200, 0.14f), 0.45f, 0.35f, 0.2f, 0.35f);
    arpeggio(ar, "Em Em C D Em Em C B", 4, 80, 64, "0 1 2 3 2 1 2 3", 0.25, 0.7, 0.7f);
    arpeggio(ar, riffD, 4, 176, 64, "0 1 2 1 3 2 1 2", 0.25, 0.7, 0.7f);
    // A steady 2200 Hz in the half-time section; in the bridge the filter opens from 900 Hz at
    // beat 176 to 2820 Hz at 208, along with the snare's build-up.
    ar.mod = [](Inst& i, double beat) { i.cutoff = static_cast<float>(beat >= 176 ? 900 + 60 * (beat - 176) : 2200); };
    // Brass hits at the section starts.
    Track& bh = add(s, "hits", fm_brass(), 0.4f, 0.0f, 0.3f);
    for (double at : {16.0, 112.0, 208.0})
        for (int n : chord_notes("Em", 52)) bh.notes.push_back({at, 0.8, static_cast<double>(n), 0.85f});
    for (int n : chord_notes("G", 55)) bh.notes.push_back({112.0, 0.8, static_cast<double>(n), 0.85f});
    return s;
}

// Entry name, least length (s), loop, the composition.
const MusicSpec k_music[] = {
    {"music_01_01.mp3", 28.0, true, song_intro},
    {"music_02_01.mp3", 4.5, false, [] { return song_jingle(0); }},
    {"music_02_03.mp3", 2.0, false, [] { return song_jingle(1); }},
    {"music_03_01.mp3", 34.0, true, song_island},
    {"music_04_01.mp3", 16.0, true, song_loader},
    {"music_05_01.mp3", 30.0, true, song_scroller},
    {"music_06_01.mp3", 25.0, true, song_spiral},
    {"music_07_01.mp3", 58.0, true, song_geometry},
    {"music_08_01.mp3", 20.0, true, song_forest},
    {"music_10_01.mp3", 56.0, false, song_quiz},
    {"music_11_01.mp3", 7.0, false, song_popup},
    {"music_12_01.mp3", 65.0, true, song_deep},
    {"music_14_01.mp3", 91.0, true, song_fight},
    {"music_15_01.mp3", 30.0, true, song_desert},
};

}  // namespace

// Compares the full entry name. The result points into the constant table, so it stays valid and
// must not be freed; an unknown name gives a null pointer, which the caller has to check.
const MusicSpec* music_spec(const std::string& name)
{
    for (const MusicSpec& m : k_music)
        if (name == m.name) return &m;
    return nullptr;
}

Stereo compose_music(const MusicSpec& track)
{
    // Builds the song afresh on each call and keeps nothing, so a second call does the whole
    // composing and rendering again.
    return render_song(track.compose());
}

// A steady 1 kHz sine: 4 s holds exactly 4000 cycles, so it loops without a seam.
Stereo compose_test_tone()
{
    const size_t n = 4 * SR;
    Stereo s = make_stereo(n);
    for (size_t i = 0; i < n; ++i) {
        // The phase is worked out from i each time instead of being summed up, so rounding errors
        // don't build up towards the seam. The peak of 0.25 is about 12 dB below full scale.
        const float v = static_cast<float>(0.25 * std::sin(TAU * 1000.0 * static_cast<double>(i) / SR));
        s.l[i] = s.r[i] = v;
    }
    return s;
}
