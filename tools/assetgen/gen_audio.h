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
    const char* name;     // archive entry
    double min_seconds;   // it must play at least this long
    bool loop;
    Song (*compose)();
};
const MusicSpec* music_spec(const std::string& name);  // nullptr for no such track
// The whole track as composed and mastered.
Stereo compose_music(const MusicSpec& track);
Stereo compose_test_tone();

// --- voice (gen_audio_voice.cpp) ----------------------------------------------------------
struct DialogSpec {
    const char* name;     // archive entry
    int slot;             // sample slot the show loads it into; -1: packed, never loaded
    int stage;
    int count;            // stage-clock count of its cue; -1 with no slot
    double max_seconds;   // it must end before the stage's next dialog cue
    const char* line;     // what is said
    int voice;            // 0 the possessed television, 1 the quiz host
};
const DialogSpec* dialog_spec(const std::string& name);  // nullptr for no such line
// Every voice line, in archive order.
const DialogSpec* dialog_table(int* count);
Mono speak_dialog(const DialogSpec& line);
// A line in the television's voice (also used under the introduction's stingers).
Mono speak_line(const char* text, int voice, double max_seconds);
// "assetgen --speak VOICE STRETCH F0_MEAN F0_RANGE TEXT": speaks one phrase
// with a fresh engine and writes its sample rate (int) and 16-bit samples to
// stdout.
int speak_main(int argc, char** argv);
// "assetgen --voicecheck DIR": for tools/voicecheck, writes each dialog line's
// words as the plain engine voice speaks them (DIR/NAME.plain.wav, no pauses,
// no processing) and DIR/lines.tsv (entry, character, engine voice, stage, cue count,
// words).
int voicecheck_main(int argc, char** argv);

// --- effects (gen_audio_effects.cpp) --------------------------------------------------------
Mono make_effect(const std::string& name);  // empty for no such effect
Mono make_boot_sound();       // "sfx/8.wav": a television switching on

// --- sound-effect forms (gen_audio_forms.cpp) ---------------------------------------------------
// Writes every form as "sfx/NNN.sfs" under data_dir; returns how many.
int write_forms(const std::string& data_dir);

// --- timing -------------------------------------------------------------------------------------
void audio_time_add(double seconds);
double audio_time_total();
