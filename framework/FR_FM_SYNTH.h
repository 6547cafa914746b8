// The sound-effect synthesizer: small parameter forms (".sfs" files) rendered
// once into 16-bit mono PCM at 44100 Hz and wrapped as RIFF/WAVE files.
// Everything up to the WAVE bytes is plain computation (no audio device), so
// the asset generator can render forms too; only FM_export_to_Sound,
// FM_load_assets and FM_reapply_assets hand the result to raylib.
#pragma once
#include "FRAMEWORK.h"

constexpr int FM_SAMPLE_RATE = 44100;
// The longest sound a form may make. The envelope alone ends every clamped
// form within 300003 samples (6.8 s); the bound guards the buffers anyway.
constexpr int FM_MAX_SAMPLES = 7 * FM_SAMPLE_RATE;
constexpr int FM_WAV_HEADER_BYTES = 44;
constexpr int FM_MAX_WAV_BYTES = FM_WAV_HEADER_BYTES + 2 * FM_MAX_SAMPLES;
// Form file sizes by version.
constexpr int FM_FORM_BYTES_100 = 89;
constexpr int FM_FORM_BYTES_101 = 101;
constexpr int FM_FORM_BYTES_102 = 105;

extern FM_form form;
extern struct FM_synth fm;

// form and the volume and output fields of fm to their defaults.
void FM_reset_form();
// Reads a form file into form (and fm.sound_vol). A file that cannot be read,
// has an unknown version, is too short for its version or holds a value that
// is not a finite number is logged and rejected: false, form unchanged.
bool FM_load_form(const char* filename);
// The same from the file's bytes; name is used in the log lines.
bool FM_parse_form(const unsigned char* bytes, int size, const char* name);
// The bytes of a version-102 form file holding the current form (105 bytes).
void FM_write_form(unsigned char out[FM_FORM_BYTES_102]);

// Prepares the synthesizer from form; restart keeps the phase and filters
// (used by the repeat).
void FM_reset_sample(bool restart);
// Renders up to length samples while the sound plays, storing 16-bit samples
// little-endian into buffer from byte offset (buffer null: only counts them).
// Returns the number of samples made.
int FM_synth(int length, unsigned char* buffer, int offset);
// Samples the current form makes (a counting pass).
int FM_count_samples();
// Renders the current form completely as a RIFF/WAVE file into out. Returns
// the file's size in bytes (44 + 2 per sample), or 0 when it does not fit.
int FM_render_wav(unsigned char* out, int capacity);

// The current form as a raylib Sound (needs the audio device).
Sound FM_export_to_Sound();
// For every slot 0..255 with a file "sfx/NNN.sfs" in the data folder
// (FR_data_file): the form into sample[slot].
// Slots without a form, or whose form is rejected, keep what they hold. The
// rendered waves are kept for FM_reapply_assets.
void FM_load_assets();
// After the archive has loaded: every slot whose form's sound the archive
// replaced gets the form's sound back, made from the kept wave (no second
// read of the form files, no second render). Then the kept waves are freed.
void FM_reapply_assets();
// Frees the waves kept by FM_load_assets (FM_reapply_assets does it too).
void FM_release_kept_forms();
