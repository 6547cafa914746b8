// The sequencer: songs as tracks of notes on a beat grid, written with small
// pattern strings, rendered through the instruments, a reverb and a delay bus,
// side-chain ducking and a mastering chain. Looping songs render circularly:
// notes and effect tails that run past the end continue at the start, so the
// loop point is seamless.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gen_audio_instruments.h"

struct Note {
    double beat;   // start, in beats from the song's start
    double len;    // held length in beats
    double pitch;  // MIDI note number (fractional allowed)
    float vel;
};

struct Track {
    std::string name;
    Inst inst;
    std::vector<Note> notes;
    float gain = 1.0f;
    float pan = 0.0f;    // -1 left .. 1 right
    float rev = 0.0f;    // reverb send
    float dly = 0.0f;    // delay send
    float duck = 0.0f;   // how much the side-chain pumps this track (0..1)
    float hp_hz = 0.0f;  // high-pass on the track (0 = none)
    float lp_hz = 0.0f;  // low-pass on the track (0 = none)
    // Per-note change of the instrument by song position (filter sweeps, swells).
    std::function<void(Inst&, double beat)> mod;
};

struct Song {
    const char* name = "";
    double bpm = 120.0;
    double beats = 64.0;      // length of the song (the loop length when looping)
    bool loop = true;
    double tail = 2.0;        // seconds kept after the end of a one-shot
    std::vector<Track> tracks;
    double rev_size = 0.6, rev_damp = 0.4, rev_pre = 0.02, rev_level = 1.0;
    double delay_beats = 0.75, delay_fb = 0.35, delay_tone = 3500.0;
    std::vector<double> duck_beats;  // side-chain triggers
    double duck_release = 0.18;      // seconds
    // Mastering: compressor, then a level, then the limiter.
    double comp_threshold = -20.0, comp_ratio = 2.0;
    double target_rms_db = -16.0;  // whole-song RMS the master aims at
    double left_peak = 0.0;        // when > 0: level so the left channel peaks here instead
    double ceiling = 0.84;         // limiter ceiling (MP3 decoding adds a little overshoot)

    double seconds_per_beat() const { return 60.0 / bpm; }
    size_t frames() const;
};

// --- writing notes ---------------------------------------------------------------------------
// MIDI number of a note name like "C4", "F#3", "Bb5" (C4 = 60); -1 for anything else.
int note_number(const std::string& name);
// Notes of a chord name ("Am", "F", "G7", "Cmaj7", "Dm9", "Esus4", "Bdim", "C5"),
// closely voiced with the root at or above MIDI `low`.
std::vector<int> chord_notes(const std::string& chord, int low);
// Root pitch class (0..11) of a chord name.
int chord_root(const std::string& chord);

// Drum hits: one character a step: 'x' hit, 'X' accent, 'o' medium, 'g' ghost, '.' rest.
void hits(Track& t, const std::string& steps, double step_beats, double at, int repeats = 1, double pitch = 60.0);
// A melody: space-separated tokens a step: note names, "-" to hold the previous
// note one more step, "." for a rest. A trailing '!' accents, '_' softens.
void melody(Track& t, const std::string& tokens, double step_beats, double at, float vel = 0.8f, int transpose = 0);
// Block chords, one chord name per `beats_each`; `len` is the held fraction.
void chords(Track& t, const std::string& names, double beats_each, double at, int low, double len = 1.0, float vel = 0.7f);
// Arpeggio over chords: `pattern` lists chord-tone indices a step (".": rest;
// indices past the chord climb an octave).
void arpeggio(Track& t, const std::string& names, double beats_each, double at, int low, const std::string& pattern,
              double step_beats, double len = 0.9, float vel = 0.7f);
// Bass over chords: a step each, 'R' root, '5' fifth, '8' octave, '3' third,
// '7' seventh, 'b' the note a semitone under the next chord's root, '-' hold, '.' rest.
void bassline(Track& t, const std::string& names, double beats_each, double at, int low, const std::string& pattern,
              double step_beats, float vel = 0.9f);
// Copies the notes of a track from [from, from+len) to `to` (any number of times).
void repeat_notes(Track& t, double from, double len, double to, int times = 1);

// Renders the song to a stereo buffer (exactly frames() long when looping).
Stereo render_song(const Song& song);
