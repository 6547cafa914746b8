// Fuzzes the archive reader: the program's own table of entries and its own
// registry of what each entry becomes (picture, image, font, sound, music),
// over archive bytes that are anything. The input's first two bytes name the
// entry where the rest begins; the rest are the archive's bytes from there
// on, and the file ends where they end (so later entries are cut off). Every
// entry the bytes reach is read and decoded as the load queue's worker does,
// without a window: the finished pictures are checked and released here
// instead of being made into textures. With an audio device, sounds are made
// as in the program (raylib resamples them to the device's rate).
//
// Invariants: an entry either loads into a valid object or says why not; no
// buffer is left behind; nothing is read outside the archive's bytes.
#include <unistd.h>

#include <cstring>
#include <vector>

#include "PROJECT.h"
#include "fuzz_support.h"
#include "stack_offsets.h"

namespace {

std::vector<unsigned char> archive;  // the whole archive's length, zeros where the input is not

// Reads and decodes queue entry i as the worker does, checks what came of it
// and releases it.
void load_entry(int i)
{
    FR_queue_entry& e = queue.entry[i];
    queue.index = i;
    FR_load_thread(nullptr);
    fuzz::require(queue.is_finished.load(), "the worker says it has finished");
    const bool loaded = queue.is_loaded.load();
    fuzz::require(loaded || queue.load_error, "a failure says why");
    if (loaded) {
        switch (e.type) {
        case FR_LOAD_TEXTURE:
        case FR_LOAD_FONT:
            fuzz::require(IsImageValid(queue.load_image), "a valid picture");
            break;
        case FR_LOAD_IMAGE:
            fuzz::require(e._img && IsImageValid(*e._img), "a valid image");
            UnloadImage(*e._img);
            *e._img = Image{};
            break;
        case FR_LOAD_MUSIC:
            fuzz::require(e._mus && IsMusicValid(*e._mus), "a valid stream");
            UnloadMusicStream(*e._mus);
            *e._mus = Music{};
            break;
        default:
            fuzz::require(IsSoundValid(queue.load_sound), "a valid sound");
            UnloadSound(queue.load_sound);
            break;
        }
    } else {
        fuzz::require(!queue.load_image.data, "no picture left from a failure");
    }
    if (queue.load_image.data) UnloadImage(queue.load_image);
    queue.load_image = Image{};
    queue.load_sound = Sound{};
    free(e.load_buffer);  // a stream's bytes too: the stream is gone
    e.load_buffer = nullptr;
    queue.is_loaded.store(false);
    queue.is_finished.store(false);
    queue.load_error = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The worker prints each entry's name; the fuzzer's own output is on stderr.
    if (!freopen("/dev/null", "w", stdout)) return 1;
    SetTraceLogLevel(LOG_NONE);
    FR_set_archive(stack_offsets, stack_manifest, STACK_ENTRIES);
    archive.assign(static_cast<size_t>(stack_offsets[STACK_ENTRIES]), 0);

    const std::string real = fuzz::read_file(std::filesystem::path(TELEMURK_DATA_DIR) / "stacker.sll");
    const std::filesystem::path seeds = fuzz::corpus_to_seed(*argc, *argv);
    if (!seeds.empty() && real.size() == archive.size()) {
        // Each entry at its own place, cut to 64 KB, and then laid where the
        // next kind of entry is expected (a PNG where a sound should be, ...).
        for (int s = 0; s < STACK_ENTRIES; ++s) {
            const size_t from = static_cast<size_t>(stack_offsets[s]);
            const size_t n = std::min<size_t>(static_cast<size_t>(stack_offsets[s + 1]) - from, 65536 - 2);
            for (int at : {s, (s * 37 + 11) % STACK_ENTRIES}) {
                std::string input = {static_cast<char>(at & 0xff), static_cast<char>(at >> 8)};
                input += real.substr(from, n);
                fuzz::write_seed(seeds, std::string(stack_manifest[s]) + "@" + std::to_string(at), input);
            }
        }
    }

    // The registry queues every entry the show loads. The queue is filled
    // from an empty file in place of the archive, then worked here entry by
    // entry over the fuzzer's bytes.
    static std::string empty = "/tmp/telemurk_fuzz_archive_" + std::to_string(getpid()) + ".sll";
    fclose(fopen(empty.c_str(), "wb"));
    PR_archive_path = empty.c_str();
    PR_flags.GAME_ONLY = false;
    FR_init_queue();
    PR_unstack_assets();
    PR_close_archive();
    unlink(empty.c_str());
    fuzz::require(queue.total_items > 0, "the registry queued the show's entries");

    InitAudioDevice();  // sounds are made as in the program, when there is a device
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const int first = (data[0] | data[1] << 8) % STACK_ENTRIES;
    const size_t start = static_cast<size_t>(stack_offsets[first]);
    const size_t n = std::min(size - 2, archive.size() - start);
    const size_t length = start + n;
    if (length == 0) return 0;
    std::memcpy(archive.data() + start, data + 2, n);
    stacker_handle = fmemopen(archive.data(), length, "rb");
    fuzz::require(stacker_handle != nullptr, "the archive's bytes open as a file");

    for (int i = 0; i < FR_MAX_QUEUE; ++i) {
        const FR_queue_entry& e = queue.entry[i];
        if (!e.active) continue;
        const size_t from = static_cast<size_t>(stack_offsets[e.stack_slot]);
        const size_t to = static_cast<size_t>(stack_offsets[e.stack_slot + 1]);
        if (from < length && to > start) load_entry(i);
    }

    fclose(stacker_handle);
    stacker_handle = nullptr;
    std::memset(archive.data() + start, 0, n);
    return 0;
}
