// The load queue over small archives made here: every kind of job, a cut-off
// archive, garbage entries, a worker that cannot be started, slot checks.
// Built twice: into gfx_tests and, with AddressSanitizer, into loader_asan_tests.
#include <chrono>
#include <thread>

#include "gfx_support.h"
#include "stack_offsets.h"
#include "support.h"

namespace {

using Bytes = std::vector<unsigned char>;

// ExportImageToMemory hands back a buffer from raylib's allocator, so the bytes are copied into
// the vector and the buffer goes back through MemFree. The caller owns only the vector.
Bytes png_of(int w, int h, Color c)
{
    Image img = GenImageColor(w, h, c);
    int size = 0;
    unsigned char* data = ExportImageToMemory(img, ".png", &size);
    Bytes out(data, data + size);
    MemFree(data);
    UnloadImage(img);
    return out;
}

// A font sheet of `glyphs` 2x3 cells: magenta border and separators, white ink.
Bytes font_sheet_of(int glyphs)
{
    // Each glyph takes three columns, two of cell and one separator, after a single border column.
    // Three glyphs make a sheet 10 pixels wide; the five rows are three of cell between two of
    // border.
    Image img = GenImageColor(1 + glyphs * 3, 5, Color{255, 0, 255, 255});
    for (int g = 0; g < glyphs; ++g)
        for (int y = 1; y <= 3; ++y)
            for (int x = 0; x < 2; ++x) ImageDrawPixel(&img, 1 + 3 * g + x, y, x == 0 ? WHITE : BLANK);
    int size = 0;
    unsigned char* data = ExportImageToMemory(img, ".png", &size);
    Bytes out(data, data + size);
    MemFree(data);
    UnloadImage(img);
    return out;
}

// `frames` frames of a mono 16-bit tone, by default at 44100 Hz.
Bytes wav_of(int frames, uint32_t rate = 44100, uint16_t channels = 1)
{
    Bytes b;
    // RIFF numbers are little-endian, so both helpers push the low byte first, whatever the byte
    // order of the machine.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(static_cast<unsigned char>(v)); b.push_back(static_cast<unsigned char>(v >> 8)); };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first eight bytes: 36 bytes of header plus two per frame,
    // so 4410 frames give 8856. The rate and channel arguments change only the header, never the
    // samples written, which lets a test claim impossible values cheaply.
    u32(36 + frames * 2);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16); u16(1); u16(channels); u32(rate); u32(rate * 2 * channels); u16(static_cast<uint16_t>(2 * channels)); u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(frames * 2);
    // A sawtooth that climbs from 0 to 99 * 300 = 29700 and starts over every 100 frames, staying
    // within the range of a signed 16-bit sample.
    for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 100) * 300));
    return b;
}

// An entry from the real archive.
Bytes real_entry(int slot)
{
    // The check has to be an EXPECT, because a fatal assertion cannot be used in a function that
    // returns a value. An unreadable entry is therefore recorded as a failure and still returned
    // empty.
    Bytes out = archive_entry(slot);
    EXPECT_FALSE(out.empty()) << "archive entry " << slot << " could not be read";
    return out;
}

Bytes garbage()
{
    const std::string text = "this is no picture and no sound, only words where an asset should be";
    return Bytes(text.begin(), text.end());
}

// A scratch archive with its own offset table, handed to the loader. Until a
// test makes one, the loader has the program's table.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The archive table and the queue are globals that outlive a test, so each test starts by
        // setting both again.
        FR_set_archive(stack_offsets, stack_manifest, STACK_ENTRIES);
        FR_init_queue();
    }
    void TearDown() override
    {
        // The handle is null when a test made no archive or closed it itself, and fclose must not
        // be given null.
        if (stacker_handle) fclose(stacker_handle);
        stacker_handle = nullptr;
        // The scratch table lives in offsets_, which dies with the fixture, so the loader is
        // turned back to the program's table first.
        FR_set_archive(stack_offsets, stack_manifest, STACK_ENTRIES);
        // Undoes the replacement made by the test without a worker; otherwise later tests would
        // have no loading thread either.
        FR_thread_create = pthread_create;
        std::filesystem::remove(path_);
    }

    // Packs the parts; the file is cut to `keep` bytes when keep >= 0.
    void make_archive(const std::vector<Bytes>& parts, long keep = -1)
    {
        // N parts give N + 1 offsets, and entry i spans offsets_[i] up to offsets_[i + 1]. Parts
        // of 10 and 20 bytes give 0, 10, 30.
        offsets_.assign(1, 0);
        std::string all;
        for (const Bytes& p : parts) {
            all.append(p.begin(), p.end());
            offsets_.push_back(static_cast<int>(all.size()));
        }
        // Only the file is shortened. The offsets still describe the whole archive, which is what
        // makes the later entries reach past its end.
        if (keep >= 0) all.resize(static_cast<size_t>(keep));
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before fopen reads the file.
        std::ofstream(path_, std::ios::binary).write(all.data(), static_cast<std::streamsize>(all.size()));
        stacker_handle = fopen(path_.c_str(), "rb");
        ASSERT_NE(stacker_handle, nullptr);
        // There is no manifest to take names from, so the loader's messages show such an entry as
        // "(?)".
        FR_set_archive(offsets_.data(), nullptr, static_cast<int>(parts.size()));
    }

    // Steps the queue as boot loop 1 does until it is empty; returns the
    // number of the step on which each entry was finished.
    std::vector<int> run_queue()
    {
        std::vector<int> finished_at;
        int step = 0;
        int left = queue.items_left;
        // The step limit turns a queue that never empties into a failed check below instead of a
        // hang.
        while (queue.active && step < 200000) {
            const int index = queue.index;
            FR_process_queue();
            ++step;
            EXPECT_GE(queue.items_left, 0);
            EXPECT_LE(queue.items_left, left);
            left = queue.items_left;
            // A step that moves queue.index on has finished an entry. The step was already
            // counted, so the first call is step 1.
            if (queue.index != index) {
                EXPECT_EQ(queue.index, index + 1) << "entries are worked in order";
                finished_at.push_back(step);
            }
            // Without the pause this loop could burn through its step limit while a worker is
            // still busy. At 200 microseconds each, 200000 waiting steps last at least 40 seconds.
            if (queue.state == 1) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_FALSE(queue.active);
        EXPECT_EQ(queue.items_left, 0);
        return finished_at;
    }

    std::vector<int> offsets_;
    // The process id keeps two test programs running at the same time from writing the same
    // scratch file.
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("telemurk_stack_" + std::to_string(::getpid()) + ".sll");
};

int error_lines(const LogCapture& capture)
{
    int n = 0;
    // rfind with position 0 can match only at the start of the line, so the tag appearing later in
    // a message is not counted.
    for (const std::string& l : capture.lines()) n += l.rfind("[ ERROR ] : ", 0) == 0;
    return n;
}

TEST_F(LoaderTest, LoadsEveryKindInQueueOrder)
{
    LogCapture capture;
    // The order matters twice: these values are positions in the archive, and since the jobs are
    // queued in the same order they also equal the queue positions the calls return.
    enum { PICTURE, IMAGE, FONT, MP3_SOUND, WAV_SOUND, TUNE };  // this archive's entries
    make_archive({png_of(5, 3, RED), png_of(7, 2, GREEN), font_sheet_of(3), real_entry(STACK_TEST_TONE),
                  wav_of(4410), real_entry(STACK_TEST_TONE)});
    Texture2D tex{};
    Image img{};
    Font fon{};
    Sound mp3{}, wav{};
    Music& mus = muzak[20].track;  // a stream keeps its bytes: held by a global, as in the show
    EXPECT_EQ(FR_unstack_texture(PICTURE, &tex), 0);
    EXPECT_EQ(FR_unstack_image(IMAGE, &img), 1);
    EXPECT_EQ(FR_unstack_font(FONT, &fon), 2);
    EXPECT_EQ(FR_unstack_mp3(MP3_SOUND, &mp3), 3);
    EXPECT_EQ(FR_unstack_wave(WAV_SOUND, &wav), 4);
    EXPECT_EQ(FR_unstack_music(TUNE, 20, &mus), 5);
    EXPECT_EQ(queue.total_items, 6);
    EXPECT_EQ(queue.items_left, 6);
    // The slot is marked loaded as soon as the job is queued, before any step has run. A stream
    // that fails, or is abandoned, has the mark taken back.
    EXPECT_TRUE(muzak[20].loaded);

    const std::vector<int> finished = run_queue();
    ASSERT_EQ(finished.size(), 6u);
    // Measures the steps spent on each entry alone: finishing at steps 4 and 9 means 4 and then 5.
    for (size_t i = 0; i < finished.size(); ++i)
        EXPECT_GE(finished[i] - (i ? finished[i - 1] : 0), 3) << "entry " << i << " took fewer than three steps";

    EXPECT_EQ(error_lines(capture), 0) << capture.text();
    EXPECT_TRUE(IsTextureValid(tex));
    EXPECT_EQ(tex.width, 5);
    EXPECT_EQ(tex.height, 3);
    EXPECT_EQ(img.width, 7);
    EXPECT_EQ(img.height, 2);
    // 228 is the green channel of raylib's GREEN, and PNG is lossless, so the value must match
    // exactly.
    EXPECT_EQ(GetImageColor(img, 3, 1).g, 228);
    EXPECT_EQ(fon.glyphCount, 3);
    EXPECT_EQ(fon.baseSize, 3);
    EXPECT_TRUE(IsSoundValid(mp3));
    EXPECT_TRUE(IsSoundValid(wav));
    EXPECT_EQ(wav.frameCount, 4410u);
    EXPECT_TRUE(IsMusicValid(mus));
    EXPECT_TRUE(muzak[20].loaded);
    // Checks the whole entry array, not just the six used, for fields back at their idle values
    // and no buffer still held.
    for (const FR_queue_entry& e : queue.entry) {
        EXPECT_FALSE(e.active);
        EXPECT_EQ(e.type, -1);
        EXPECT_EQ(e.load_buffer, nullptr);
    }

    UnloadTexture(tex);
    UnloadImage(img);
    UnloadFont(fon);
    UnloadSound(mp3);
    UnloadSound(wav);
}

// A sound ten seconds long, loaded as the program loads a loose file.
Sound long_sound()
{
    // 441000 frames at 44100 Hz make the ten seconds, long enough that the sound is still playing
    // when the queue has been emptied.
    const Bytes bytes = wav_of(441000);
    Wave wave = LoadWaveFromMemory(".wav", bytes.data(), static_cast<int>(bytes.size()));
    Sound snd = LoadSoundFromWave(wave);
    UnloadWave(wave);
    return snd;
}

// A sound job's target may already hold a sound (the boot sound in slot 8):
// a stopped one is unloaded at once, a playing one plays on and is unloaded
// once it stops. (The sanitizer build reports a sound left behind.)
TEST_F(LoaderTest, ASoundJobReplacesTheSoundItsTargetHolds)
{
    LogCapture capture;
    enum { FOR_THE_STOPPED, FOR_THE_PLAYING };
    make_archive({wav_of(1000), wav_of(2000)});
    Sound stopped = long_sound(), playing = long_sound();
    ASSERT_TRUE(IsSoundValid(stopped));
    ASSERT_TRUE(IsSoundValid(playing));
    PlaySound(playing);
    // A Sound is a small struct of pointers, so this copy still reaches the old sound after the
    // job has overwritten `playing`.
    const Sound boot = playing;
    FR_unstack_wave(FOR_THE_STOPPED, &stopped);
    FR_unstack_wave(FOR_THE_PLAYING, &playing);
    run_queue();
    EXPECT_EQ(error_lines(capture), 0) << capture.text();
    EXPECT_EQ(stopped.frameCount, 1000u);
    EXPECT_EQ(playing.frameCount, 2000u);
    EXPECT_TRUE(IsSoundPlaying(boot)) << "the replaced sound is not cut short";
    // The result counts the replaced sounds still waiting: 1 while this one plays, 0 once it has
    // been stopped and released.
    EXPECT_EQ(FR_release_retired_sounds(), 1);
    StopSound(boot);
    FR_process_queue();  // an idle queue's step releases it
    EXPECT_EQ(FR_release_retired_sounds(), 0);
    // `boot` is not unloaded here, because the loader has already released it and a second unload
    // would free it twice.
    UnloadSound(stopped);
    UnloadSound(playing);
}

TEST_F(LoaderTest, CutOffArchiveLeavesTheMissingEntriesEmpty)
{
    LogCapture capture;
    const Bytes a = png_of(4, 4, BLUE), b = wav_of(2000), c = png_of(3, 3, RED);
    // The file ends inside the second entry; the third is not there at all.
    enum { WHOLE, CUT, MISSING };
    // The second entry is 44 + 4000 = 4044 bytes, so 2022 of them remain, while the third entry's
    // offset lies beyond the end of the file.
    make_archive({a, b, c}, static_cast<long>(a.size() + b.size() / 2));
    Texture2D first{}, third{};
    Sound second{};
    FR_unstack_texture(WHOLE, &first);
    FR_unstack_wave(CUT, &second);
    FR_unstack_texture(MISSING, &third);
    run_queue();

    EXPECT_TRUE(IsTextureValid(first));
    EXPECT_EQ(second.frameCount, 0u);
    EXPECT_EQ(second.stream.buffer, nullptr);
    EXPECT_EQ(third.id, 0u);
    EXPECT_EQ(error_lines(capture), 2) << capture.text();
    // The space after the number keeps entry 1 from matching a message about entry 10.
    EXPECT_NE(capture.text().find("Archive entry " + std::to_string(CUT) + " "), std::string::npos) << capture.text();
    EXPECT_NE(capture.text().find("Archive entry " + std::to_string(MISSING) + " "), std::string::npos)
        << capture.text();
    UnloadTexture(first);
}

TEST_F(LoaderTest, GarbageEntriesLoadAsEmptyObjects)
{
    struct Case {
        const char* kind;
        int (*queue_it)(void* target);
    };
    enum { GARBAGE };  // this archive's only entry
    Texture2D tex{};
    Image img{};
    Font fon{};
    Sound snd{};
    Music mus{};
    // The lambdas capture nothing, so they convert to plain function pointers; GARBAGE is a
    // constant and needs no capture.
    const Case cases[] = {
        {"texture", [](void* t) { return FR_unstack_texture(GARBAGE, static_cast<Texture2D*>(t)); }},
        {"image", [](void* t) { return FR_unstack_image(GARBAGE, static_cast<Image*>(t)); }},
        {"font", [](void* t) { return FR_unstack_font(GARBAGE, static_cast<Font*>(t)); }},
        {"mp3 sound", [](void* t) { return FR_unstack_mp3(GARBAGE, static_cast<Sound*>(t)); }},
        {"wav sound", [](void* t) { return FR_unstack_wave(GARBAGE, static_cast<Sound*>(t)); }},
        {"music", [](void* t) { return FR_unstack_music(GARBAGE, 21, static_cast<Music*>(t)); }},
    };
    // Runs parallel to the cases, so the two must keep the same order. Both sound kinds share one
    // target, which the first failure leaves empty.
    void* targets[] = {&tex, &img, &fon, &snd, &snd, &mus};
    make_archive({garbage()});
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].kind);
        LogCapture capture;
        // Starting the queue afresh makes every job the first one, hence the expected position 0.
        // The capture is also new in each round, so one error is counted per kind.
        FR_init_queue();
        ASSERT_EQ(cases[i].queue_it(targets[i]), 0);
        run_queue();
        EXPECT_EQ(error_lines(capture), 1) << capture.text();
    }
    EXPECT_EQ(tex.id, 0u);
    EXPECT_EQ(img.data, nullptr);
    EXPECT_EQ(fon.glyphCount, 0);
    EXPECT_EQ(snd.frameCount, 0u);
    EXPECT_EQ(mus.ctxData, nullptr);
    EXPECT_FALSE(muzak[21].loaded) << "a music slot whose stream failed is not marked loaded";
}

// raylib resamples a sound to the device's rate, so a WAV entry's header is
// checked before it is decoded: one claiming 1 Hz would otherwise become
// gigabytes. Each refusal names the entry and what is wrong with it.
TEST_F(LoaderTest, WavEntriesWithImpossibleHeadersAreRefusedBeforeDecoding)
{
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    Bytes cut = wav_of(4000);
    // The length field sits at byte 40, after 12 bytes of RIFF header, 24 of format chunk and the
    // "data" tag. Setting its two low bytes turns 8000 into 65535.
    cut[40] = 0xff;  // the data chunk's length runs past the entry
    cut[41] = 0xff;
    const Case cases[] = {
        {"one hertz", wav_of(6000, 1), "sample rate 1 Hz"},
        {"no channels", wav_of(100, 44100, 0), "0 channels"},
        {"data past the end", cut, "data"},
        {"an MP3 in a WAV entry", real_entry(STACK_TEST_TONE), "not a RIFF/WAVE file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        FR_init_queue();
        make_archive({c.bytes});
        Sound snd{};
        ASSERT_EQ(FR_unstack_wave(0, &snd), 0);
        run_queue();
        EXPECT_EQ(snd.frameCount, 0u);
        EXPECT_EQ(error_lines(capture), 1) << capture.text();
        EXPECT_NE(capture.text().find("Archive entry 0 (?) not loaded: "), std::string::npos) << capture.text();
        EXPECT_NE(capture.text().find(c.reason), std::string::npos) << capture.text();
        // make_archive overwrites the handle without closing it, so each round closes its own.
        // Clearing it afterwards keeps TearDown from closing it twice.
        fclose(stacker_handle);
        stacker_handle = nullptr;
    }
}

// A picture's claimed size is checked before it is decoded: a damaged entry
// claiming a huge picture would otherwise take gigabytes.
TEST_F(LoaderTest, PicturesClaimingHugeSizesAreRefusedBeforeDecoding)
{
    // In a PNG the width is at byte 16 and the height at byte 20, both big-endian; 100000 is
    // written as 00 01 86 a0. The pixel data stays that of a 4x4 picture.
    auto claiming = [](uint32_t w, uint32_t h) {
        Bytes b = png_of(4, 4, RED);
        for (int i = 0; i < 4; ++i) {
            b[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
            b[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
        }
        return b;
    };
    enum { WIDE, HUGE_AREA, ALL_ONES, FITS };  // this archive's entries
    // One claim is too wide, one has 36 million pixels, and one would slip through careless
    // arithmetic: 0xffffffff squared wraps to 1 in 32 bits, and as a signed number it is -1.
    make_archive({claiming(100000, 4), claiming(6000, 6000), claiming(0xffffffffu, 0xffffffffu), png_of(2048, 64, RED)});
    Texture2D wide{}, fits{};
    Image huge{};
    Font ones{};
    FR_unstack_texture(WIDE, &wide);
    FR_unstack_image(HUGE_AREA, &huge);
    FR_unstack_font(ALL_ONES, &ones);
    FR_unstack_texture(FITS, &fits);
    LogCapture capture;
    run_queue();
    EXPECT_EQ(wide.id, 0u);
    EXPECT_EQ(huge.data, nullptr);
    EXPECT_EQ(ones.glyphCount, 0);
    EXPECT_EQ(fits.width, 2048) << "the widest picture the show uses still loads";
    EXPECT_EQ(error_lines(capture), 3) << capture.text();
    const std::string why = "the picture claims more pixels than any the program uses";
    for (int entry : {WIDE, HUGE_AREA, ALL_ONES})
        EXPECT_NE(capture.text().find("Archive entry " + std::to_string(entry) + " (?) not loaded: " + why),
                  std::string::npos)
            << capture.text();
    UnloadTexture(fits);
}

// Has the signature of pthread_create so that it can stand in FR_thread_create. Like the real
// call, it reports failure through its return value, not errno.
int no_thread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)
{
    return EAGAIN;
}

TEST_F(LoaderTest, WithoutAWorkerThreadTheMainThreadLoads)
{
    LogCapture capture;
    enum { PICTURE, SOUND };
    make_archive({png_of(2, 2, RED), wav_of(1000)});
    FR_thread_create = no_thread;
    Texture2D tex{};
    Sound snd{};
    FR_unstack_texture(PICTURE, &tex);
    FR_unstack_wave(SOUND, &snd);
    const std::vector<int> finished = run_queue();
    ASSERT_EQ(finished.size(), 2u);
    // Loading on the main thread still goes through at least three steps per entry, as it does
    // with a worker.
    EXPECT_GE(finished[0], 3);
    EXPECT_GE(finished[1] - finished[0], 3);
    EXPECT_TRUE(IsTextureValid(tex));
    EXPECT_EQ(snd.frameCount, 1000u);
    EXPECT_NE(capture.text().find("[ WARNING ] : No loading thread for archive entry " + std::to_string(PICTURE)),
              std::string::npos);
    UnloadTexture(tex);
    UnloadSound(snd);
}

TEST_F(LoaderTest, AbandoningWaitsForTheWorkerAndDropsTheRest)
{
    LogCapture capture;
    enum { FIRST, SECOND, TUNE };
    make_archive({png_of(2, 2, RED), png_of(3, 3, RED), real_entry(STACK_TEST_TONE)});
    Texture2D a{}, b{};
    Music m{};
    FR_unstack_texture(FIRST, &a);
    FR_unstack_texture(SECOND, &b);
    FR_unstack_music(TUNE, 22, &m);
    FR_process_queue();  // the first worker is running
    FR_abandon_queue();
    EXPECT_FALSE(queue.active);
    EXPECT_EQ(queue.items_left, 0);
    EXPECT_EQ(queue.state, 0);
    EXPECT_TRUE(IsTextureValid(a)) << "the entry in hand is finished";
    EXPECT_EQ(b.id, 0u);
    // Queueing had marked this slot loaded, so abandoning must clear the mark for a tune that
    // never arrived.
    EXPECT_FALSE(muzak[22].loaded);
    EXPECT_NE(capture.text().find("2 archive entries not loaded"), std::string::npos) << capture.text();
    FR_process_queue();  // nothing left to do
    UnloadTexture(a);
}

TEST_F(LoaderTest, SlotsAreCheckedBeforeAnythingIsQueued)
{
    LogCapture capture;
    Texture2D tex{};
    Music mus{};
    // Slot 31 is next to the refused slot 32. It is emptied first so that the check below shows
    // the refused calls marked nothing there.
    muzak[31] = music_struct{};
    EXPECT_EQ(FR_unstack_texture(-1, &tex), -1);
    // STACK_ENTRIES is one past the last valid entry, the smallest number that must be refused at
    // the upper end.
    EXPECT_EQ(FR_unstack_font(STACK_ENTRIES, nullptr), -1);
    EXPECT_EQ(FR_unstack_music(STACK_MUSIC_07_01, 32, &mus), -1);
    EXPECT_EQ(FR_unstack_music(STACK_MUSIC_07_01, -1, &mus), -1);
    EXPECT_EQ(queue.total_items, 0);
    EXPECT_FALSE(queue.active);
    EXPECT_FALSE(muzak[31].loaded);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[ ERROR ] : Slot OOB in call to FR_unstack_texture. Slot = -1");
    EXPECT_EQ(lines[1], "[ ERROR ] : Slot OOB in call to FR_unstack_font. Slot = " + std::to_string(STACK_ENTRIES));
    EXPECT_EQ(lines[2], "[ ERROR ] : Slot OOB in call to FR_unstack_music. Slot = " + std::to_string(STACK_MUSIC_07_01));
    // The message names the archive entry and not the bad music slot, so slots 32 and -1 produce
    // the same line.
    EXPECT_EQ(lines[3], lines[2]);
}

TEST_F(LoaderTest, AFullQueueRefusesQuietly)
{
    LogCapture capture;
    Texture2D tex{};
    // The same entry and target may be queued repeatedly; each call returns the next position. No
    // step is run, so nothing is loaded.
    for (int i = 0; i < FR_MAX_QUEUE; ++i) ASSERT_EQ(FR_unstack_texture(STACK_T_BRUSH, &tex), i);
    EXPECT_EQ(FR_unstack_texture(STACK_T_BRUSH, &tex), -1);
    EXPECT_EQ(queue.total_items, FR_MAX_QUEUE);
    EXPECT_TRUE(capture.lines().empty());
    // The queued jobs point at the local `tex`, so they are dropped before it goes out of scope.
    FR_init_queue();
}

}  // namespace
