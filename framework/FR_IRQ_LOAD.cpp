/*
 * Turns queued archive entries into textures, images, fonts, sounds and music, spreading each over
 * several calls of FR_process_queue. The FR_unstack functions fill a free place in the global
 * queue, and FR_process_queue then takes the entry at queue.index through three states: start a
 * worker, wait for it and join it, finish the result. The worker reads the bytes and decodes them,
 * leaving most results in the queue's load fields or in loaded_pcm, from where finish_entry puts
 * them in place. These fields have no lock: the is_finished flag and the join hand them from one
 * thread to the other, so one entry is in flight at a time.
 */
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "FRAMEWORK.h"

FR_queue_struct queue;

FILE* stacker_handle = nullptr;
const int* FR_archive_offsets = nullptr;
const char* const* FR_archive_names = nullptr;
int FR_archive_entries = 0;
FR_thread_create_fn FR_thread_create = pthread_create;
bool FR_queue_waits = false;

// Keeps the pointers and copies nothing, so both tables must outlive the loading. Without offsets
// or with a count of zero or less, all three are cleared together, which makes archive_slot_ok
// refuse every slot.
void FR_set_archive(const int* offsets, const char* const* names, int entries)
{
    const bool ok = offsets && entries > 0;
    FR_archive_offsets = ok ? offsets : nullptr;
    FR_archive_names = ok ? names : nullptr;
    FR_archive_entries = ok ? entries : 0;
}

// The registered name of an archive entry, or "?".
static const char* archive_name(int slot)
{
    if (!FR_archive_names || slot < 0 || slot >= FR_archive_entries || !FR_archive_names[slot]) return "?";
    return FR_archive_names[slot];
}

// Overwrites the state without joining a worker or freeing buffers and pictures, so it must not be
// called while an entry is in flight.
void FR_init_queue()
{
    queue.active = false;
    queue.index = 0;
    queue.load_size = 0;
    queue.total_items = 0;
    queue.items_left = 0;
    queue.items_failed = 0;
    queue.bar_last = 0.0f;
    queue.bar_len = 0.0f;
    queue.bar_gain = 4.0f;
    queue.state = 0;
    queue.thread_live = false;
    queue.load_image = Image{};
    queue.load_sound = Sound{};
    queue.load_error = nullptr;
    queue.is_loaded.store(false);
    queue.is_finished.store(false);
    for (FR_queue_entry& e : queue.entry) {
        e.active = false;
        // Type -1 marks a place without a job; the worker and finish_entry both test for it.
        e.type = -1;
        e.stack_slot = 0;
        e.muzak_slot = 0;
        e.load_buffer = nullptr;
        e.filename[0] = '\0';
        e._tex = nullptr;
        e._img = nullptr;
        e._mus = nullptr;
        e._snd = nullptr;
        e._fon = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Queueing

static bool archive_slot_ok(int slot, const char* caller)
{
    if (slot < 0 || slot >= FR_archive_entries) {
        log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", caller, slot);
        return false;
    }
    return true;
}

// The first free entry, filled with the job; -1 when all are taken.
static int queue_job(int type, int slot)
{
    // Places are reused as soon as finish_entry clears their active flag, so a full queue accepts
    // jobs again once an entry is done.
    for (int i = 0; i < FR_MAX_QUEUE; ++i) {
        FR_queue_entry& e = queue.entry[i];
        if (e.active) continue;
        queue.active = true;
        e.type = type;
        e.stack_slot = slot;
        e.muzak_slot = 0;
        e.load_buffer = nullptr;
        snprintf(e.filename, sizeof e.filename, "%s", FR_archive_names ? archive_name(slot) : "");
        e._tex = nullptr;
        e._img = nullptr;
        e._mus = nullptr;
        e._snd = nullptr;
        e._fon = nullptr;
        e.active = true;
        queue.total_items += 1;
        queue.items_left += 1;
        return i;
    }
    return -1;
}

int FR_unstack_texture(int slot, Texture2D* tex)
{
    if (!archive_slot_ok(slot, "FR_unstack_texture")) return -1;
    const int i = queue_job(FR_LOAD_TEXTURE, slot);
    // The target is set after the job is queued. This is in time because a worker starts only from
    // FR_process_queue, provided both are called on the same thread. The target must stay valid
    // until the entry is finished.
    if (i >= 0) queue.entry[i]._tex = tex;
    return i;
}

int FR_unstack_image(int slot, Image* img)
{
    if (!archive_slot_ok(slot, "FR_unstack_image")) return -1;
    const int i = queue_job(FR_LOAD_IMAGE, slot);
    if (i >= 0) queue.entry[i]._img = img;
    return i;
}

int FR_unstack_font(int slot, Font* fon)
{
    if (!archive_slot_ok(slot, "FR_unstack_font")) return -1;
    const int i = queue_job(FR_LOAD_FONT, slot);
    if (i >= 0) queue.entry[i]._fon = fon;
    return i;
}

int FR_unstack_wave(int slot, Sound* snd)
{
    if (!archive_slot_ok(slot, "FR_unstack_wave")) return -1;
    const int i = queue_job(FR_LOAD_WAVE, slot);
    if (i >= 0) queue.entry[i]._snd = snd;
    return i;
}

int FR_unstack_mp3(int slot, Sound* snd)
{
    if (!archive_slot_ok(slot, "FR_unstack_mp3")) return -1;
    const int i = queue_job(FR_LOAD_MP3, slot);
    if (i >= 0) queue.entry[i]._snd = snd;
    return i;
}

int FR_unstack_music(int slot, int muzak_slot, Music* mus)
{
    // The cast folds two tests into one: a negative slot such as -1 becomes a huge unsigned number
    // and fails the same comparison as one that is too large.
    if (static_cast<unsigned>(muzak_slot) >= static_cast<unsigned>(FR_MAX_MUSIC)) {
        log("[ ERROR ] : Slot OOB in call to %s. Slot = %d", "FR_unstack_music", slot);
        return -1;
    }
    if (!archive_slot_ok(slot, "FR_unstack_music")) return -1;
    const int i = queue_job(FR_LOAD_MUSIC, slot);
    // A full queue returns here, before the music slot's settings are touched, so whatever it held
    // stays as it was.
    if (i < 0) return -1;
    queue.entry[i]._mus = mus;
    queue.entry[i].muzak_slot = muzak_slot;
    music_struct& m = muzak[muzak_slot];
    m.state = 0;
    m.repeat = true;
    // Set when the job is queued, not when the track is ready. finish_entry takes it back if
    // loading fails, and FR_abandon_queue if the job is dropped.
    m.loaded = true;
    m.position = 0.0f;
    m.volume = 1.0f;
    m.max_volume = 1.0f;
    m.pitch = 1.0f;
    return i;
}

// ---------------------------------------------------------------------------
// The worker

// Reads the entry's bytes into its load_buffer; on failure returns the reason
// and leaves no buffer behind.
static const char* read_entry(FR_queue_entry& e)
{
    const int slot = e.stack_slot;
    if (slot < 0 || slot >= FR_archive_entries || !FR_archive_offsets) return "slot outside the archive";
    if (!stacker_handle) return "the archive is not open";
    // An entry's length is the distance to the next start. With offsets 0, 100, 250, slot 1 starts
    // at 100 and is 150 bytes long; the last slot needs the extra closing value. An empty entry is
    // refused.
    const int start = FR_archive_offsets[slot];
    const int end = FR_archive_offsets[slot + 1];
    if (start < 0 || end <= start) return "bad offsets";
    // Kept in the queue because decode_entry takes the byte count from there.
    queue.load_size = end - start;
    e.load_buffer = static_cast<unsigned char*>(malloc(static_cast<size_t>(queue.load_size)));
    if (!e.load_buffer) return "out of memory";
    // A failed seek counts as zero bytes read, so it ends in the same short-read branch.
    const size_t got = fseek(stacker_handle, start, SEEK_SET) == 0
                           ? fread(e.load_buffer, 1, static_cast<size_t>(queue.load_size), stacker_handle)
                           : 0;
    if (got != static_cast<size_t>(queue.load_size)) {
        // The handle is shared by all entries; clearing its end-of-file and error marks keeps this
        // failure from carrying over to the next one.
        clearerr(stacker_handle);
        free(e.load_buffer);
        e.load_buffer = nullptr;
        return "short read: the archive is shorter than its table";
    }
    return nullptr;
}

// A sound or track decoded for the offline mixer, handed over by the worker
// to the main thread, which puts it in place.
static FR_pcm_ref loaded_pcm;

// The sample slot a sound job's target is, or -1.
static int sample_slot_of(const Sound* target)
{
    // Only a pointer into the sample array has a slot number; a target of &sample[8] gives 8, and
    // a null or foreign pointer gives -1.
    if (!target || target < sample || target >= sample + FR_MAX_SAMPLES) return -1;
    return static_cast<int>(target - sample);
}

// A PNG's header before it is decoded: the decoder sizes its buffers by the
// picture's claimed width and height, so a damaged entry claiming a huge
// picture, whose compressed pixels expand a thousandfold, would take gigabytes.
// Returns the reason it is refused, or nullptr.
static const char* check_png_header(const unsigned char* bytes, int size)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes are the least that hold the fields read below: the signature at 0, the chunk name
    // at 12, the width at 16 and the height at 20.
    if (size < 24 || memcmp(bytes, signature, 8) != 0 || memcmp(bytes + 12, "IHDR", 4) != 0)
        return "not a PNG picture";
    // PNG stores numbers with the high byte first: 00 00 04 00 is 1024. Each byte is widened
    // before the shift, since a byte of 0x80 or more shifted by 24 would not fit a signed int.
    auto be32 = [](const unsigned char* p) {
        return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
    };
    const uint64_t w = be32(bytes + 16), h = be32(bytes + 20);
    // Both limits are needed: 8192 x 8192 passes the side test but has four times the pixels
    // allowed, while 8192 x 2048 is exactly at the limit and passes.
    if (w > static_cast<uint64_t>(FR_PICTURE_MAX_SIDE) || h > static_cast<uint64_t>(FR_PICTURE_MAX_SIDE) ||
        w * h > static_cast<uint64_t>(FR_PICTURE_MAX_PIXELS))
        return "the picture claims more pixels than any the program uses";
    return nullptr;
}

// Decodes the bytes by the job's type; returns the reason on failure.
static const char* decode_entry(FR_queue_entry& e)
{
    const int size = queue.load_size;
    switch (e.type) {
    case FR_LOAD_TEXTURE:
    case FR_LOAD_FONT:
        if (const char* why = check_png_header(e.load_buffer, size)) return why;
        // The picture stops here in main memory: making a texture or font needs the graphics
        // context, so finish_entry does it on the main thread.
        queue.load_image = LoadImageFromMemory(".png", e.load_buffer, size);
        return IsImageValid(queue.load_image) ? nullptr : "not a PNG picture";
    case FR_LOAD_IMAGE: {
        if (const char* why = check_png_header(e.load_buffer, size)) return why;
        Image img = LoadImageFromMemory(".png", e.load_buffer, size);
        if (!IsImageValid(img)) return "not a PNG picture";
        // An image needs no graphics context, so the worker writes the target itself. The main
        // thread must not read it before the entry is finished.
        if (e._img) *e._img = img;
        else UnloadImage(img);
        return nullptr;
    }
    case FR_LOAD_MUSIC: {
        if (FR_mixer.in_use) {
            // The offline mixer plays the whole track from memory.
            Wave wave = LoadWaveFromMemory(".mp3", e.load_buffer, size);
            loaded_pcm = FR_pcm_from_wave(wave);
            UnloadWave(wave);
            return loaded_pcm ? nullptr : "not an MP3 stream";
        }
        Music mus = LoadMusicStreamFromMemory(".mp3", e.load_buffer, size);
        // A failed load can still have built part of a stream, which is released here;
        // finish_entry then frees the bytes.
        if (!IsMusicValid(mus)) {
            if (mus.ctxData || mus.stream.buffer) UnloadMusicStream(mus);
            return "not an MP3 stream";
        }
        if (e._mus) *e._mus = mus;
        return nullptr;
    }
    case FR_LOAD_WAVE:
    case FR_LOAD_MP3: {
        // raylib resamples a sound to the device's rate: a WAV header claiming
        // a tiny rate would ask for gigabytes, so it is checked before decoding.
        if (e.type == FR_LOAD_WAVE) {
            if (const char* why = FR_check_wav_header(e.load_buffer, static_cast<size_t>(size))) return why;
        }
        Wave wave = LoadWaveFromMemory(e.type == FR_LOAD_WAVE ? ".wav" : ".mp3", e.load_buffer, size);
        if (!IsWaveValid(wave)) {
            UnloadWave(wave);
            return e.type == FR_LOAD_WAVE ? "not a WAV sound" : "not an MP3 sound";
        }
        if (FR_mixer.in_use) {
            loaded_pcm = FR_pcm_from_wave(wave);
            UnloadWave(wave);
            return loaded_pcm ? nullptr : "not a sound the mixer can play";
        }
        Sound snd = LoadSoundFromWave(wave);
        UnloadWave(wave);
        if (!IsSoundValid(snd)) {
            UnloadSound(snd);
            return "no audio device for the sound";
        }
        queue.load_sound = snd;  // the main thread puts it in place
        return nullptr;
    }
    default:
        return "unknown job type";
    }
}

// Also called directly on the main thread when no thread can be started, so it must not rely on
// running in one. FR_process_queue leaves queue.index alone until the entry is finished, so the
// reference stays right throughout.
void* FR_load_thread(void*)
{
    FR_queue_entry& e = queue.entry[queue.index];
    printf("filename = %s, type = %d\n", e.filename, e.type);
    queue.load_error = nullptr;
    if (e.type != -1) {
        queue.load_error = read_entry(e);
        if (!queue.load_error) queue.load_error = decode_entry(e);
        if (!queue.load_error) queue.is_loaded.store(true, std::memory_order_release);
    }
    // Must be the last store: its release pairs with the acquire in FR_process_queue, so whoever
    // sees the flag set also sees the result, the error and is_loaded. It is set on failure too,
    // or the queue would wait forever.
    queue.is_finished.store(true, std::memory_order_release);
    return nullptr;
}

// ---------------------------------------------------------------------------
// The main thread's side

// Sounds a sound job replaced while they were still playing.
static Sound retired_sounds[8];
// The kept sounds fill the front of the array without gaps.
static int retired_count = 0;

int FR_release_retired_sounds()
{
    // Closes gaps while walking: of three sounds where the second has stopped, the first stays,
    // the second is unloaded, the third moves to place 1, and 2 is returned. kept never passes i,
    // so no unread sound is overwritten.
    int kept = 0;
    for (int i = 0; i < retired_count; ++i) {
        if (IsSoundPlaying(retired_sounds[i])) retired_sounds[kept++] = retired_sounds[i];
        else UnloadSound(retired_sounds[i]);
    }
    retired_count = kept;
    return kept;
}

// Puts a loaded sound in its place; the sound there before is unloaded, or,
// while it still plays, kept until it stops (it is never cut short unless
// too many are waiting).
static void replace_sound(Sound* target, Sound snd)
{
    if (!target) {
        UnloadSound(snd);
        return;
    }
    // The old sound is copied out first because the new one takes its place at once, even while
    // the old one still plays.
    const Sound old = *target;
    *target = snd;
    if (!IsSoundValid(old)) return;
    if (IsSoundPlaying(old) && retired_count < static_cast<int>(std::size(retired_sounds)))
        retired_sounds[retired_count++] = old;
    else
        UnloadSound(old);
}

// Makes the graphics objects of a loaded entry and releases what it no longer needs.
static void finish_entry(FR_queue_entry& e)
{
    const bool loaded = queue.is_loaded.load(std::memory_order_acquire);
    if (loaded) {
        if (e.type == FR_LOAD_TEXTURE) {
            Texture2D tex = LoadTextureFromImage(queue.load_image);
            if (e._tex) *e._tex = tex;
            else UnloadTexture(tex);
        } else if (e.type == FR_LOAD_FONT) {
            Font fon = LoadFontFromImage(queue.load_image, Color{255, 0, 255, 255}, 32);
            if (e._fon) *e._fon = fon;
        } else if (FR_mixer.in_use && (e.type == FR_LOAD_WAVE || e.type == FR_LOAD_MP3)) {
            // The mixer knows sounds by slot number, so the target pointer is turned back into
            // one.
            FR_mixer_set_sound(sample_slot_of(e._snd), loaded_pcm);
        } else if (FR_mixer.in_use && e.type == FR_LOAD_MUSIC) {
            FR_mixer_set_music(e.muzak_slot, loaded_pcm);
        } else if (e.type == FR_LOAD_WAVE || e.type == FR_LOAD_MP3) {
            replace_sound(e._snd, queue.load_sound);
        }
    } else if (e.type != -1) {
        const int slot = e.stack_slot;
        log("[ ERROR ] : Archive entry %d (%s) not loaded: %s", slot, archive_name(slot),
            queue.load_error ? queue.load_error : "unknown failure");
        // A failed entry is counted and then cleaned up like any other, so one damaged entry does
        // not stop the queue.
        queue.items_failed += 1;
        if (e.type == FR_LOAD_MUSIC && static_cast<unsigned>(e.muzak_slot) < static_cast<unsigned>(FR_MAX_MUSIC))
            muzak[e.muzak_slot].loaded = false;
    }
    // Texture and font jobs leave their picture here, and it is no longer needed once the graphics
    // object exists. An image job's pixels went straight to its target and are not touched.
    if (queue.load_image.data) UnloadImage(queue.load_image);
    queue.load_image = Image{};
    // Only the handle is cleared; the sound itself now belongs to its target.
    queue.load_sound = Sound{};
    loaded_pcm.reset();
    // A playing stream decodes from its bytes for as long as it exists (the
    // offline mixer's tracks are decoded whole).
    if (!(loaded && e.type == FR_LOAD_MUSIC) || FR_mixer.in_use) free(e.load_buffer);
    e.load_buffer = nullptr;

    queue.is_loaded.store(false);
    queue.is_finished.store(false);
    queue.load_error = nullptr;
    queue.state = 0;
    if (queue.items_left > 0) queue.items_left -= 1;
    queue.index += 1;
    e.active = false;
    e.type = -1;
}

static void check_queue_empty()
{
    for (const FR_queue_entry& e : queue.entry)
        if (e.active) return;
    queue.active = false;
}

void FR_process_queue()
{
    if (retired_count > 0) FR_release_retired_sounds();
    if (!queue.active) return;
    // finish_entry only counts the index up, so after the last place it equals FR_MAX_QUEUE and
    // starts again at 0 here.
    if (static_cast<unsigned>(queue.index) >= static_cast<unsigned>(FR_MAX_QUEUE)) queue.index = 0;

    switch (queue.state) {
    case 0:
        queue.is_loaded.store(false);
        queue.is_finished.store(false);
        if (FR_thread_create(&queue.thread_id, nullptr, FR_load_thread, nullptr) != 0) {
            TraceLog(LOG_ERROR, "Error creating loading thread");
            log("[ WARNING ] : No loading thread for archive entry %d; loading it on the main thread",
                queue.entry[queue.index].stack_slot);
            // With no thread to join, the load runs to its end within this call. is_finished is
            // then already set, and the next step goes on without a join.
            queue.thread_live = false;
            FR_load_thread(nullptr);
        } else {
            TraceLog(LOG_INFO, "Loading thread initialized successfully");
            queue.thread_live = true;
        }
        queue.state = 1;
        break;
    case 1:
        // Without FR_queue_waits an unfinished worker costs only this check, and the frame goes
        // on. With it, control falls through to the join, which blocks until the worker ends.
        if (!queue.is_finished.load(std::memory_order_acquire) && !(FR_queue_waits && queue.thread_live)) break;
        if (queue.thread_live) {
            if (pthread_join(queue.thread_id, nullptr) != 0) TraceLog(LOG_ERROR, "Error joining loading thread");
            else TraceLog(LOG_INFO, "Loading thread terminated successfully");
            // A thread may be joined only once; FR_abandon_queue reads this flag as well.
            queue.thread_live = false;
        }
        queue.state = 2;
        break;
    default:
        // State 2: the worker has been joined, so the entry and the load fields belong to the main
        // thread alone.
        finish_entry(queue.entry[queue.index]);
        break;
    }

    check_queue_empty();
}

void FR_abandon_queue()
{
    if (!queue.active) return;
    if (queue.state != 0) {
        // The running worker still holds the archive: let it end, then keep
        // what it made.
        while (queue.state != 0) {
            // Joining here saves the loop from spinning on an unfinished worker. Clearing
            // thread_live keeps the FR_process_queue call below from joining again; from state 1,
            // two such calls bring the state back to 0.
            if (queue.state == 1 && !queue.is_finished.load(std::memory_order_acquire)) {
                if (queue.thread_live) pthread_join(queue.thread_id, nullptr);
                queue.thread_live = false;
            }
            FR_process_queue();
        }
    }
    int dropped = 0;
    // The entries still active were never started, so they hold no buffer or result to free;
    // clearing them is enough.
    for (FR_queue_entry& e : queue.entry) {
        if (!e.active) continue;
        if (e.type == FR_LOAD_MUSIC && static_cast<unsigned>(e.muzak_slot) < static_cast<unsigned>(FR_MAX_MUSIC))
            muzak[e.muzak_slot].loaded = false;
        e.active = false;
        e.type = -1;
        ++dropped;
    }
    // Dropped entries are not added to items_failed; they show up only in the log line below.
    queue.items_left = 0;
    queue.active = false;
    if (dropped > 0) log("[ WARNING ] : Loading stopped early; %d archive entries not loaded", dropped);
}
