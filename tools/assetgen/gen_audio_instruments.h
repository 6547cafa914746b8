// The instruments the music is played on: subtractive and FM voices, a plucked
// string, a formant choir and a drum kit. Each instrument is a plain parameter
// record; render_note() plays one note of it into a stereo buffer.
#pragma once

#include "gen_audio_dsp.h"

enum class Shape { Saw, Square, Pulse, Tri, Sine, Noise };

enum class Kind {
    Sub,    // oscillators -> filter -> amp
    Fm,     // two-operator FM with an index envelope (and optional second modulator)
    Pluck,  // plucked string (Karplus-Strong)
    Choir,  // pulse source through vowel formants
    Kick,
    Snare,
    Hat,    // metallic noise; decay sets closed or open
    Clap,
    Tom,
    Shaker,
};

struct Inst {
    Kind kind = Kind::Sub;
    // Amplitude envelope (seconds, sustain level).
    Adsr amp = {0.005, 0.25, 0.7, 0.15};
    float level = 1.0f;

    // Subtractive.
    Shape wave = Shape::Saw;
    Shape wave2 = Shape::Saw;
    float mix2 = 0.0f;      // level of the second oscillator
    float semis2 = 0.0f;    // its interval
    float detune2 = 0.0f;   // its detune in cents
    int unison = 1;         // voices of the first oscillator, spread in pitch and stereo
    float spread = 12.0f;   // unison spread in cents
    float width = 0.7f;     // unison stereo width
    float pw = 0.5f;        // pulse width
    float pwm = 0.0f;       // pulse-width wobble depth
    float sub = 0.0f;       // square one octave down
    float noise = 0.0f;
    float cutoff = 2500.0f; // filter cutoff in Hz at velocity 1
    float reso = 0.15f;
    float fenv = 0.0f;      // envelope sweep in octaves
    float fdecay = 0.2f;    // its decay time
    float keytrack = 0.5f;  // 1 = cutoff follows the pitch
    int filter = 0;         // 0 low-pass, 1 band-pass, 2 high-pass
    float drive = 0.0f;     // tanh saturation after the filter
    float vib_rate = 5.0f;
    float vib_depth = 0.0f; // semitones
    float vib_delay = 0.25f;
    float bend = 0.0f;      // semitones the note starts away from its pitch
    float bend_time = 0.05f;
    // Chip-style arpeggio: the pitch cycles through these offsets (semitones)
    // at arp_rate steps a second; arp_n = 0 turns it off.
    int arp_n = 0;
    float arp[4] = {0, 0, 0, 0};
    float arp_rate = 50.0f;

    // FM.
    float ratio = 1.0f;
    float index = 2.0f;
    float index_sus = 0.2f; // fraction of the index held after its decay
    float index_decay = 0.3f;
    float index_attack = 0.0f;
    float feedback = 0.0f;
    float ratio2 = 0.0f;    // second modulator (0 = none), into the carrier
    float index2 = 0.0f;

    // Pluck.
    float damping = 0.5f;   // 0 bright and long, 1 dull and short
    float brightness = 0.7f;

    // Choir vowel 0 "ah", 1 "oh", 2 "oo", 3 "ee", 4 "eh"; may be fractional.
    float vowel = 0.0f;

    // Drums.
    float p_start = 180.0f, p_end = 45.0f, p_decay = 0.04f;  // pitch sweep in Hz and seconds
    float decay = 0.4f;      // main decay
    float tone = 0.5f;       // body against noise
    float click = 0.3f;
    float bright = 6000.0f;  // noise colour
};

// Renders one note of `held` seconds (plus its release) at `pitch` (MIDI,
// fractional) into a buffer whose length is the sound's full length.
// `seed` varies noise and unison phases per note.
Stereo render_note(const Inst& inst, double pitch, double held, double velocity, uint32_t seed);

// Full length in seconds of a note held for `held` seconds.
double note_length(const Inst& inst, double held);
