// Shared declarations of the audio producers (music, voice, effects, forms).
#pragma once

#include <string>

#include "gen_audio_sequencer.h"

// --- encoding and listening copies ------------------------------------------------------
// Keeps a WAV copy when TELEMURK_KEEP_WAV is set, then encodes.
Blob finish_music(const std::string& name, const Stereo& s, bool loop);
Blob finish_mp3_mono(const std::string& name, const Mono& m);
Blob finish_wav(const std::string& name, const Mono& m);

// --- music (gen_audio_music.cpp) ----------------------------------------------------------
struct MusicSpec {
    int index;            // archive entry
    const char* name;     // entry name
    double min_seconds;   // it must play at least this long
    bool loop;
};
const MusicSpec* music_spec(int index);
// The whole track as composed and mastered.
Stereo compose_music(int index);
Stereo compose_test_tone();

// --- voice (gen_audio_voice.cpp) ----------------------------------------------------------
struct DialogSpec {
    int index;            // archive entry
    const char* name;
    int slot;             // sample slot
    int stage;
    int count;            // stage-clock count of its cue
    double max_seconds;   // it must end before the stage's next dialog cue
    const char* line;     // what is said
    int voice;            // 0 the possessed television, 1 the quiz host
};
const DialogSpec* dialog_spec(int index);
Mono speak_dialog(int index);
// A line in the television's voice (also used under the introduction's stingers).
Mono speak_line(const char* text, int voice, double max_seconds);

// --- effects (gen_audio_effects.cpp) --------------------------------------------------------
Mono make_effect(int index);  // 67..70, 104, 119..125
Mono make_boot_sound();       // "sfx/8.wav": a television switching on

// --- sound-effect forms (gen_audio_forms.cpp) ---------------------------------------------------
// Writes every form as "sfx/NNN.sfs" under data_dir; returns how many.
int write_forms(const std::string& data_dir);

// --- timing -------------------------------------------------------------------------------------
void audio_time_add(double seconds);
double audio_time_total();
