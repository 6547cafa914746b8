// The background load queue: archive entries read and decoded on a short-lived
// worker thread, one entry at a time; textures and fonts made on the main thread.
#pragma once
#include "FRAMEWORK.h"

// Job types.
enum {
    FR_LOAD_TEXTURE = 100,  // PNG -> Texture2D (uploaded on the main thread)
    FR_LOAD_IMAGE = 101,    // PNG -> Image
    FR_LOAD_MUSIC = 103,    // MP3 -> Music; the bytes stay for the stream's life
    FR_LOAD_FONT = 104,     // PNG font sheet -> Font (made on the main thread)
    FR_LOAD_WAVE = 105,     // WAV -> Sound
    FR_LOAD_MP3 = 106,      // MP3 -> Sound
};

extern FR_queue_struct queue;

// The largest picture an entry may claim to be; larger ones are refused
// before they are decoded.
constexpr int FR_PICTURE_MAX_SIDE = 8192;
constexpr long FR_PICTURE_MAX_PIXELS = 4096L * 4096L;

// The archive the worker reads: the open file, which the project opens and
// closes, and the table the project registers with FR_set_archive: where each
// entry starts (entries + 1 values, the last one the file's length), the
// entries' names and their count. Empty until registered: every slot is then
// out of range.
extern FILE* stacker_handle;
extern const int* FR_archive_offsets;
extern const char* const* FR_archive_names;
extern int FR_archive_entries;

// Registers the archive's table; names may be null (the entries go unnamed).
void FR_set_archive(const int* offsets, const char* const* names, int entries);

// How the worker thread is started; pthread_create unless a test says otherwise.
using FR_thread_create_fn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
extern FR_thread_create_fn FR_thread_create;
// When set, a queue step waits for its worker instead of polling it, so an
// entry always takes the same number of steps (runs with a fixed step set it:
// a capture of the boot then repeats frame for frame).
extern bool FR_queue_waits;

void FR_init_queue();

// Queue one archive entry; each returns the queue entry's index, or -1 when
// the slot is out of range or the queue is full.
int FR_unstack_texture(int slot, Texture2D* tex);
int FR_unstack_image(int slot, Image* img);
int FR_unstack_music(int slot, int muzak_slot, Music* mus);
int FR_unstack_font(int slot, Font* fon);
int FR_unstack_wave(int slot, Sound* snd);
int FR_unstack_mp3(int slot, Sound* snd);

// One step of the queue, once per frame: start a worker, join it, or finish
// its entry. Every entry takes at least three steps, in queue order. Each step,
// also on an idle queue, first releases the replaced sounds that have stopped.
void FR_process_queue();
// A sound job whose target already holds a sound unloads that sound; one that
// is still playing (the boot sound in slot 8) is kept until it stops. Unloads
// those that have stopped and returns how many are still kept.
int FR_release_retired_sounds();
// Ends loading early (a close request during the boot screen): waits for the
// running worker, finishes its entry and drops the entries not yet started.
void FR_abandon_queue();

// The worker: reads and decodes the entry at queue.index.
void* FR_load_thread(void* arg);
